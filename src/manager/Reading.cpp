// The reading object, its "READING" exchange and the accessors of the lists
// of the reading record.
#include "manager/Reading.h"

#include "base/Text.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "staff/EmployeeTable.h"

#include <cstring>
#include <new>

namespace {

// For these kinds the second number of the request is the employee; for the others it packs
// department and mode. Only these kinds can ask for the shift count.
bool ReadsEmployee(int32_t kind) {
    return kind == 0 || kind == 1 || kind == 2 || kind == 7;
}

} // namespace

// The nothrow form leaves a null pointer instead of throwing, which is why RequestReading tests
// m_reading before it opens anything.
CReading::CReading()
    : m_statTable(new (std::nothrow) StatTableRecord), m_reading(new (std::nothrow) ReadingRecord) {
}

CReading::~CReading() = default;

int32_t CReading::RequestReading(int32_t kind, int32_t employee, int32_t department,
                                 int32_t modeCode, int32_t daysBack, int32_t value1,
                                 int32_t value2) {
    // Cleared before the early returns, so that a -99 from a request never made is not taken for
    // an earlier refusal.
    m_refusedByServer = false;
    if (!m_reading || g_serverLink == nullptr)
        return kFailed;
    // Department 3 with mode 2 gives 103. The two can be told apart again only while the
    // department stays below 50.
    const int32_t second = ReadsEmployee(kind) ? employee : department + 50 * modeCode;
    CServerLink& link = *g_serverLink;
    if (link.OpenRequest("READING", static_cast<int16_t>(kind), static_cast<int16_t>(second)) == 0)
        return kFailed;
    // Travels as one byte, so only 0 to 255 arrive unchanged.
    const uint8_t back = static_cast<uint8_t>(daysBack);
    const int16_t read = static_cast<int16_t>(employee);
    const uint8_t current = static_cast<uint8_t>(g_employeeTable.GetCurrent());
    const uint8_t shiftCount =
        ReadsEmployee(kind) && g_employeeTable.ReadingShowsShiftCount(CEmployeeTable::kCurrent) ? 1
                                                                                                : 0;
    // Six blocks of 1, 2, 1, 4, 4 and 1 bytes, 13 in all. They carry no tags, so order and sizes
    // are the agreement with the server.
    link.SendBlock(&back, 1);
    link.SendBlock(&read, 2);
    link.SendBlock(&current, 1);
    link.SendBlock(&value1, 4);
    link.SendBlock(&value2, 4);
    link.SendBlock(&shiftCount, 1);
    int16_t status = 0;
    link.ReceiveBlock(&status, 2);
    // The two records are read only after a status other than -99, the reading first and then the
    // totals.
    if (status != kFailed) {
        link.ReceiveBlock(m_reading->Bytes(), ReadingRecord::kSize);
        link.ReceiveBlock(m_totals.Bytes(), ReadingTotalsRecord::kSize);
    } else {
        m_refusedByServer = true;
    }
    // Reached on both branches, so an opened request is closed after a refusal too.
    link.CloseRequest();
    return status;
}

// Fields are read at byte offsets because the entry is packed: 2 + 4 + 4 + 1 + 1 bytes, without
// padding.
ReadingItemEntry ReadingRecord::GetItem(int32_t i) const {
    const size_t at = At(kItems, ReadingItemEntry::kSize, i, kItemSlots);
    return {GetUInt16(at), GetFloat(at + 2), GetFloat(at + 6), GetInt8(at + 10), GetInt8(at + 11)};
}

ReadingPaymentEntry ReadingRecord::GetPayment(int32_t i) const {
    const size_t at = At(kPayments, ReadingPaymentEntry::kSize, i, kPaymentSlots);
    return {GetUInt8(at), GetFloat(at + 1), GetInt32(at + 5)};
}

// The last field starts at the odd offset 9, so a plain struct laid over these bytes would not
// match.
ReadingInvoiceEntry ReadingRecord::GetInvoice(int32_t i) const {
    const size_t at = At(kInvoices, ReadingInvoiceEntry::kSize, i, kInvoiceSlots);
    return {GetInt32(at), GetFloat(at + 4), GetInt8(at + 8), GetInt16(at + 9)};
}

ReadingDepositEntry ReadingRecord::GetDeposit(int32_t i) const {
    const size_t at = At(kDeposits, ReadingDepositEntry::kSize, i, kDepositSlots);
    return {GetDouble(at), GetInt32(at + 8)};
}

// Takes a byte offset already worked out, not an index, and reads 32 bytes from it: three doubles,
// then two integers.
ReadingLevelFigures ReadingRecord::Level(size_t at) const {
    return {GetDouble(at), GetDouble(at + 8), GetDouble(at + 16), GetInt32(at + 24),
            GetInt32(at + 28)};
}

// The text lies in a scratch buffer that the caller does not own and must not free.
const char* ReadingRecord::GetDispatchText(int32_t i) const {
    char* out = NextScratchBuffer();
    const size_t at = At(kDispatch, kDispatchSize, i, kDispatchSlots);
    // An offset outside the record gives an empty text instead of a read past its end.
    if (at >= static_cast<size_t>(kSize)) {
        out[0] = 0;
        return out;
    }
    CopyText(at + kDispatchText, kDispatchTextSize, out, kScratchBufferSize);
    return out;
}
