/*
 * Keeps the terminal's small persistent values in memory and moves them to and from three data
 * files. One table of runs, kIdsFileRuns, drives both the encoding and the decoding of the stamps,
 * so the two directions cannot drift apart. Load has to run before the stamps are compared with
 * the server's, since until then each one is -1. The pending payment is written at once by
 * SavePendingPayment, not by Save.
 */
#include "data/IdStore.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "display/StatusBanner.h"

#include <cstring>

namespace {

// One run of int16 stamps in "ids.dat": where it lies and where it is kept.
struct StampRun {
    int32_t offset;
    int32_t count;
    int16_t* (*field)(CIdStore::Stamps& s);
};

// The runs lie end to end: with 16 menus of 10 groups the second run takes 320 bytes from offset
// 2, and the menu stamp follows at 322. The last stamp ends at 1832, the file size. A stamp
// without a run here is not kept.
const StampRun kIdsFileRuns[] = {
    {0, 1, [](CIdStore::Stamps& s) { return &s.spare; }},
    {2, CIdStore::kMenus* CIdStore::kKeyPageGroupsPerMenu,
     [](CIdStore::Stamps& s) { return &s.keyPageGroups[0][0]; }},
    {322, 1, [](CIdStore::Stamps& s) { return &s.menu; }},
    {324, CIdStore::kItemChunks, [](CIdStore::Stamps& s) { return &s.itemChunks[0]; }},
    {524, CIdStore::kMenus* CIdStore::kPositionChunksPerMenu,
     [](CIdStore::Stamps& s) { return &s.positionChunks[0][0]; }},
    {1804, 1, [](CIdStore::Stamps& s) { return &s.employees; }},
    {1806, 1, [](CIdStore::Stamps& s) { return &s.payModes; }},
    {1808, CIdStore::kEmployeeChunks, [](CIdStore::Stamps& s) { return &s.employeeChunks[0]; }},
    {1828, 1, [](CIdStore::Stamps& s) { return &s.settings; }},
    {1830, 1, [](CIdStore::Stamps& s) { return &s.popups; }},
};

} // namespace

CIdStore::CIdStore() {
    ResetStamps();
}

void CIdStore::ResetStamps() {
    // Stamps holds nothing but int16 members, so it can be filled as one flat array; a member of
    // another type would break this.
    int16_t* all = reinterpret_cast<int16_t*>(&m_stamps);
    static_assert(sizeof(Stamps) % sizeof(int16_t) == 0);
    for (size_t i = 0; i < sizeof(Stamps) / sizeof(int16_t); ++i)
        all[i] = -1;
}

void CIdStore::EncodeIdsFile(CByteRecord<kIdsFileSize>& file) const {
    // The run accessors take a writable reference; the values are only read here.
    Stamps& stamps = const_cast<Stamps&>(m_stamps);
    for (const StampRun& run : kIdsFileRuns) {
        const int16_t* values = run.field(stamps);
        for (int32_t i = 0; i < run.count; ++i)
            file.SetInt16(static_cast<size_t>(run.offset + 2 * i), values[i]);
    }
}

void CIdStore::DecodeIdsFile(const CByteRecord<kIdsFileSize>& file, int32_t count) {
    for (const StampRun& run : kIdsFileRuns) {
        int16_t* values = run.field(m_stamps);
        for (int32_t i = 0; i < run.count; ++i) {
            int32_t offset = run.offset + 2 * i;
            // A stamp cut off by a short file keeps its value: with 1829 bytes read, settings at
            // 1828 would end at 1830 and is left alone.
            if (offset + 2 <= count)
                values[i] = file.GetInt16(static_cast<size_t>(offset));
        }
    }
}

void CIdStore::Load() {
    int32_t file = OpenDataFile("file1.dat", 1, 0, 0, 1, -1, 0, 0);
    if (file != kNoFile) {
        ReadDataFile(file, &m_stationNumber, 1);
        CloseDataFile(file);
    }

    // Both files are nearly always there: the creating open, which looks the
    // name up in the folder first, is only needed for a fresh station.
    file = OpenCacheFile("ids.dat", 1, 0);
    if (file == kNoFile)
        file = CreateDataFile("ids.dat", 1, 0, 0, 0, -1, 0, 0);
    if (file != kNoFile) {
        CByteRecord<kIdsFileSize> ids;
        if (GetDataFileSize(file) > 0) {
            int32_t got = ReadDataFile(file, ids.Bytes(), kIdsFileSize);
            DecodeIdsFile(ids, got);
        } else {
            EncodeIdsFile(ids);
            WriteDataFile(file, ids.Bytes(), kIdsFileSize);
        }
        CloseDataFile(file);
    }

    file = OpenCacheFile("trxpaym.dat", 1, 1);
    if (file == kNoFile)
        file = CreateDataFile("trxpaym.dat", 1, 0, 0, 1, -1, 0, 0);
    if (file != kNoFile) {
        // Cleared first, so that a short file leaves nothing of an earlier payment.
        m_pendingPayment.Clear();
        ReadDataFile(file, m_pendingPayment.Bytes(), kPendingPaymentSize);
        CloseDataFile(file);
    }
}

void CIdStore::Save() {
    if (g_statusBanner != nullptr)
        g_statusBanner->Show("IDS");
    int32_t file = OpenDataFile("ids.dat", 1, 0, 0, 0, -1, 0, 0);
    if (file != kNoFile) {
        CByteRecord<kIdsFileSize> ids;
        EncodeIdsFile(ids);
        WriteDataFile(file, ids.Bytes(), kIdsFileSize);
        CloseDataFile(file);
    }
    if (g_statusBanner != nullptr)
        g_statusBanner->Hide(1);
}

bool CIdStore::IsDeviceFlagSet(int32_t n) const {
    // ClampInt takes its value in the middle: n = 200 reads flag 95, and only bit 0 counts.
    return (m_deviceFlags[ClampInt(0, n, kDeviceFlags - 1)] & 0x01) != 0;
}

int32_t CIdStore::SavePendingPayment(double amount, int32_t value) {
    m_pendingPayment.Clear();
    m_pendingPayment.SetFloat(0, static_cast<float>(RoundMoney(amount)));
    m_pendingPayment.SetInt32(4, value);
    int32_t file = OpenDataFile("trxpaym.dat", 1, 0, 0, 0, -1, 0, 0);
    if (file != kNoFile) {
        WriteDataFile(file, m_pendingPayment.Bytes(), kPendingPaymentSize);
        CloseDataFile(file);
    }
    return 1;
}

int32_t CIdStore::GetPendingPaymentValue() const {
    int32_t value = m_pendingPayment.GetInt32(4);
    return value < 0 ? 0 : value;
}

double CIdStore::GetPendingPaymentAmount() const {
    // A float holds most decimal amounts inexactly: 12.34 comes back slightly larger, so it is
    // rounded again.
    return RoundMoney(static_cast<double>(m_pendingPayment.GetFloat(0)));
}
