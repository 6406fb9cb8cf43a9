// Finishing a print job: the spool records of "file93.dat" and the direct
// device file.
#include "base/DataFiles.h"
#include "data/IdStore.h"
#include "delivery/DeliverySettings.h"
#include "display/MessageBox.h"
#include "printing/PrintJob.h"
#include "printing/SpoolRecord.h"
#include "resources/StringIds.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSpoolFile = "file93.dat";
constexpr int32_t kOpenSeconds = 30;

// A device path names a file inside the common folder: never an absolute
// path, a drive or a way out of the folder.
bool IsDevicePathAllowed(const char* path) {
    if (path[0] == 0 || path[0] == '/' || path[0] == '\\')
        return false;
    if (std::strchr(path, ':') != nullptr)
        return false;
    return std::strstr(path, "..") == nullptr;
}

int32_t OpenShared(const char* name) {
    return OpenDataFile(name, 1, 0, 1, 0, kOpenSeconds, 0, 1);
}

// The spool is only ever appended to, so a share without it gets an empty
// one. A spool that cannot be opened refuses the job with the open's message
// and lets the caller go on: it may hold a table locked that must still be
// released.
int32_t OpenSpool() {
    const int32_t handle = CreateDataFile(kSpoolFile, 1, 0, 1, 0, kOpenSeconds, 1, 1);
    if (!IsFileHandleValid(handle)) {
        char text[64];
        std::snprintf(text, sizeof text, "ERROR OPENING %s FILE", kSpoolFile);
        ShowMessage(text, -1);
    }
    return handle;
}

} // namespace

int32_t CPrintJob::OpenDevice() {
    char path[PrinterDefinition::kTextFieldSize + 1];
    m_definition.CopyDevicePath(path, sizeof path);
    if (!IsDevicePathAllowed(path) || DataFileExists(path, 1) == 0) {
        ShowMessageRes(kResPrinterNotAccessible, 0);
        return 0;
    }
    m_deviceHandle = OpenShared(path);
    return IsFileHandleValid(m_deviceHandle) ? 1 : 0;
}

int32_t CPrintJob::WriteSpool(const uint8_t* text, int32_t length, int32_t controlValue,
                              bool control) {
    // The records' headers are built first; header, text and zero fill of
    // every record then go out in one gathered write, so that the records
    // follow one another whole without copying the text.
    static const uint8_t kZeros[SpoolRecord::kChunkSize] = {};
    DataFilePiece pieces[kSpoolRecords * 3];
    int32_t pieceCount = 0;
    int32_t records = 0;
    int32_t position = 0;
    do {
        int32_t n = length - position;
        if (n > SpoolRecord::kChunkSize)
            n = SpoolRecord::kChunkSize;
        SpoolRecord& record = m_spoolRecords[records++];
        uint8_t* bytes = record.Bytes();
        std::memset(bytes, 0, SpoolRecord::kText);
        record.SetUInt8(SpoolRecord::kStation, static_cast<uint8_t>(g_idStore.GetStationNumber()));
        if (control) {
            record.SetInt16(SpoolRecord::kReference, static_cast<int16_t>(controlValue));
            record.SetUInt8(SpoolRecord::kSelector, SpoolRecord::kSelectorControl);
        } else if (m_logicalPrinter != 0) {
            int32_t index = m_logicalPrinter - 1;
            record.SetInt16(SpoolRecord::kReference, static_cast<int16_t>(m_spoolReference));
            record.SetUInt16(SpoolRecord::kTextLength, static_cast<uint16_t>(n));
            record.SetUInt8(SpoolRecord::kSelector, static_cast<uint8_t>(index));
            record.SetUInt8(SpoolRecord::kSpoolByte, static_cast<uint8_t>(m_spoolByte));
            record.SetUInt8(SpoolRecord::kSpoolFlag, m_spoolFlag != 0 ? 1 : 0);
            record.SetUInt8(SpoolRecord::kDeliveryFlag,
                            index == 3 && g_deliverySettings.IsByte3Clear() == 0 ? 1 : 0);
        } else {
            record.SetInt16(SpoolRecord::kReference, SpoolRecord::kDefaultReference);
            record.SetInt16(SpoolRecord::kDefaultPrinter, static_cast<int16_t>(m_defaultPrinter));
            record.SetUInt16(SpoolRecord::kTextLength, static_cast<uint16_t>(n));
            record.SetUInt8(SpoolRecord::kSelector, SpoolRecord::kSelectorDefault);
            record.SetUInt8(SpoolRecord::kForDefaultPrinter, 1);
        }
        pieces[pieceCount++] = {bytes, static_cast<uint32_t>(SpoolRecord::kText)};
        if (n > 0)
            pieces[pieceCount++] = {text + position, static_cast<uint32_t>(n)};
        if (n < SpoolRecord::kChunkSize)
            pieces[pieceCount++] = {kZeros, static_cast<uint32_t>(SpoolRecord::kChunkSize - n)};
        position += n;
    } while (position < length && records < kSpoolRecords);
    static_assert(kSpoolRecords * 3 <= kMaxWritePieces);
    int32_t handle = OpenSpool();
    if (!IsFileHandleValid(handle))
        return 0;
    int32_t total = records * SpoolRecord::kSize;
    int32_t written = WriteDataFilePieces(handle, pieces, pieceCount);
    if (written != total) {
        // A partial record would shift every later station's records: the
        // file goes back to its length before this job. The open holds the
        // file alone and appends, so that length is the present one less
        // what this write added.
        int64_t lengthBefore = GetDataFileSize(handle) - (written > 0 ? written : 0);
        SetDataFileLength(handle, lengthBefore);
        CloseDataFile(handle);
        // The printer is not at fault: the spool file is named (a full disk).
        ShowMessage(WriteFailureText(kSpoolFile, 0), 0);
        return 0;
    }
    CloseDataFile(handle);
    return 1;
}

int32_t CPrintJob::EndJob() {
    // Only the job begun by the last successful BeginJob is written: a
    // refused job leaves the previous text, which must not go out again.
    if (m_begun == 0)
        return 1;
    m_begun = 0;
    if (m_logicalPrinter != 0) {
        if (m_textLength == 0)
            return 1;
        return WriteSpool(m_text.get(), m_textLength, 0, false);
    }
    if (m_printerKind == kKindSpool) {
        if (m_textLength == 0 || m_defaultPrinter == 0)
            return 1;
        return WriteSpool(m_text.get(), m_textLength, 0, false);
    }
    if (m_printerKind == kKindDirect) {
        if (m_deviceHandle == -1)
            return 1;
        int32_t written =
            WriteDataFile(m_deviceHandle, m_text.get(), static_cast<uint32_t>(m_textLength));
        CloseDataFile(m_deviceHandle);
        m_deviceHandle = -1;
        if (written != m_textLength) {
            ShowMessageRes(kResPrinterNotAccessible, 0);
            return 0;
        }
        return 1;
    }
    return 0;
}

int32_t CPrintJob::SpoolControlRecord(int32_t value) {
    return WriteSpool(nullptr, 0, value, true);
}
