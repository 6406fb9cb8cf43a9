// The bill's wire form. The line arrays lie end to end in both layouts, so
// each travels as one byte copy; the single fields are copied one by one.
#include "billing/Bill.h"
#include "billing/BillWireRecord.h"
#include "billing/MoneyRounding.h"
#include "catalogue/DiscountTable.h"

#include <array>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using B = BillDataBlock;
using W = BillWireRecord;

// One field that travels both ways: data block offset, wire offset, size.
struct WireField {
    size_t data;
    size_t wire;
    size_t size;
};

constexpr WireField kBothWays[] = {
    {B::kEmployee, W::kEmployee, 2},
    {B::kBillNumber, W::kBillNumber, 4},
    {B::kPaymentMode, W::kPaymentMode, 5},
    {B::kPaymentAmount, W::kPaymentAmount, 20},
    {B::kPaymentReference, W::kPaymentReference, 20},
    {B::kDiscountReference, W::kDiscountReference, 20},
    {B::kLineQuantity, W::kLineQuantity, 4000},
    {B::kDiscountNumber, W::kDiscountNumber, 1},
    {B::kLineItemId, W::kLineItemId, 2000},
    {B::kClosedMarker, W::kClosedMarker, 1},
    {B::kLineFlags, W::kLineFlags, 1000},
    {B::kLineAmount, W::kLineAmount, 4000},
    {B::kPaymentAdjustment, W::kPaymentAdjustment, 4},
    {B::kTaxAmount, W::kTaxAmount, 20},
    {B::kSubtotal, W::kSubtotal, 4},
    {B::kDiscountRate, W::kDiscountRate, 4},
    {B::kTableNumber, W::kTableNumber, 2},
    {B::kPaymentTrxId, W::kPaymentTrxId, 10},
    {B::kGuestNumber, W::kGuestNumber, 2},
    {B::kFolioNumber, W::kFolioNumber, 2},
    {B::kTicketNumber, W::kTicketNumber, 1},
    {B::kTipLine, W::kTipLine, 1},
    {B::kTipAmount, W::kTipAmount, 4},
    {B::kTrainingFlag, W::kTrainingFlag, 1},
    {B::kClientNumber, W::kClientNumber, 4},
    {B::kZoneNumber, W::kZoneNumber, 2},
    {B::kCarried, W::kCarried, 2},
    {B::kRoomGuestName, W::kRoomGuestName, 16},
    {B::kSubKind, W::kSubKind, 1},
    {B::kMemberNumber, W::kMemberNumber, 4},
    {B::kTime, W::kTime, 4},
    {B::kDepartment, W::kDepartment, 1},
    {B::kCopyCount, W::kCopyCount, 1},
    {B::kLineSecondAmount, W::kLineSecondAmount, 4000},
    {B::kLineRemarkIndex, W::kLineRemarkIndex, 1000},
    {B::kLinePopupNumber, W::kLinePopupNumber, 1000},
    {B::kRedistribution, W::kRedistribution, 400},
    {B::kRecorderTime, W::kRecorderTime, 4},
    {B::kRecorderAmount, W::kRecorderAmount, 4},
    {B::kRecorderValueA, W::kRecorderValueA, 4},
    {B::kRecorderValueB, W::kRecorderValueB, 4},
    {B::kRecorderSlotByte, W::kRecorderSlotByte, 5},
    {B::kRecorderSlotValue, W::kRecorderSlotValue, 20},
    {B::kStatusFlags, W::kStatusFlags, 1},
    {B::kFidelityResult, W::kFidelityResult, 4},
    {B::kReceivedTransfer, W::kReceivedTransfer, 800},
};

// Fields the server sends that the handheld never sends back.
constexpr WireField kToHandheld[] = {
    {B::kTaxBase, W::kTaxBase, 20},    {B::kTaxOnTax, W::kTaxOnTax, 100},
    {B::kKind, W::kKind, 1},           {B::kRemarkLineText, W::kRemarkLineText, 500},
    {B::kSeatList, W::kSeatList, 100}, {B::kGuestCount, W::kGuestCount, 2},
};

// A copy of a field: the small sizes of the layout inline, the line arrays
// through memcpy.
inline void CopyField(uint8_t* to, const uint8_t* from, size_t size) {
    switch (size) {
    case 1:
        *to = *from;
        return;
    case 2:
        std::memcpy(to, from, 2);
        return;
    case 4:
        std::memcpy(to, from, 4);
        return;
    case 5:
        std::memcpy(to, from, 5);
        return;
    case 10:
        std::memcpy(to, from, 10);
        return;
    case 16:
        std::memcpy(to, from, 16);
        return;
    case 20:
        std::memcpy(to, from, 20);
        return;
    default:
        std::memcpy(to, from, size);
    }
}

inline void ZeroField(uint8_t* at, size_t size) {
    if (size <= 8) {
        for (size_t i = 0; i < size; ++i)
            at[i] = 0;
        return;
    }
    std::memset(at, 0, size);
}

// Copies text of at most maxChars characters from a field of fieldSize bytes
// into a field of the same size, ended by a NUL and zero-filled behind.
void CopyCutText(uint8_t* to, const uint8_t* from, size_t fieldSize, size_t maxChars) {
    size_t n = 0;
    while (n < maxChars && n < fieldSize && from[n] != 0)
        ++n;
    std::memset(to, 0, fieldSize);
    std::memcpy(to, from, n);
}

// The byte ranges of a record of size bytes that none of the given ranges
// covers: what packing or unpacking must zero, since everything else is
// written over.
struct Gap {
    size_t offset;
    size_t size;
};

template <size_t N>
std::vector<Gap> FindGaps(size_t size, const std::array<std::pair<size_t, size_t>, N>& covered) {
    std::vector<bool> written(size, false);
    for (const auto& [offset, length] : covered)
        for (size_t i = offset; i < offset + length && i < size; ++i)
            written[i] = true;
    std::vector<Gap> gaps;
    for (size_t i = 0; i < size;) {
        if (written[i]) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < size && !written[i])
            ++i;
        gaps.push_back({start, i - start});
    }
    return gaps;
}

constexpr size_t kBothCount = std::size(kBothWays);
constexpr size_t kToHandheldCount = std::size(kToHandheld);

// Unpacking writes every field of both tables and the two cut texts.
const std::vector<Gap>& DataGaps() {
    static const std::vector<Gap> gaps = [] {
        std::array<std::pair<size_t, size_t>, kBothCount + kToHandheldCount + 2> covered{};
        size_t n = 0;
        for (const WireField& f : kBothWays)
            covered[n++] = {f.data, f.size};
        for (const WireField& f : kToHandheld)
            covered[n++] = {f.data, f.size};
        covered[n++] = {B::kRoomNumber, B::kRoomNumberSize};
        covered[n++] = {B::kRunningBillName, B::kRunningBillNameSize};
        return FindGaps(B::kSize, covered);
    }();
    return gaps;
}

// Packing writes the fields of both ways, the room number and the flag byte.
const std::vector<Gap>& WireGaps() {
    static const std::vector<Gap> gaps = [] {
        std::array<std::pair<size_t, size_t>, kBothCount + 2> covered{};
        size_t n = 0;
        for (const WireField& f : kBothWays)
            covered[n++] = {f.wire, f.size};
        covered[n++] = {W::kRoomNumber, B::kRoomNumberSize};
        covered[n++] = {W::kFlagByte, 1};
        return FindGaps(W::kSize, covered);
    }();
    return gaps;
}

} // namespace

int32_t CBill::ConvertWireRecord(CBill& bill, BillWireRecord& record, int32_t unpack) {
    uint8_t* data = bill.m_data.Bytes();
    uint8_t* wire = record.Bytes();
    if (unpack != 0) {
        // Clear, with the block zeroed only where the record writes nothing.
        bill.ClearHeader();
        for (const Gap& gap : DataGaps())
            ZeroField(data + gap.offset, gap.size);
        // The line amounts are rounded on their way in; the other amounts
        // after the copy.
        for (const WireField& f : kBothWays)
            if (f.data != B::kLineAmount)
                CopyField(data + f.data, wire + f.wire, f.size);
        RoundStoredFloatsToCents(wire + W::kLineAmount, data + B::kLineAmount, B::kLines);
        for (const WireField& f : kToHandheld)
            CopyField(data + f.data, wire + f.wire, f.size);
        CopyCutText(data + B::kRoomNumber, wire + W::kRoomNumber, B::kRoomNumberSize, 16);
        CopyCutText(data + B::kRunningBillName, wire + W::kRunningBillName, B::kRunningBillNameSize,
                    24);
        bill.m_serverFlag = record.GetInt8(W::kFlagByte);
        bill.m_receivedFlagByte = bill.m_serverFlag;
        bill.m_invoiceCursor = record.GetInt32(W::kInvoiceCursor);
        bill.m_lastInList = record.GetInt8(W::kLastInList);
        bill.NormalizeExceptLines();
        int32_t discount = bill.GetDiscountNumber();
        if (discount != 0)
            bill.m_fixedDiscount =
                g_discountTable.ComputeBillDiscount(discount - 1, bill, bill.GetDiscountAmount());
        return 1;
    }
    for (const Gap& gap : WireGaps())
        ZeroField(wire + gap.offset, gap.size);
    for (const WireField& f : kBothWays)
        CopyField(wire + f.wire, data + f.data, f.size);
    CopyCutText(wire + W::kRoomNumber, data + B::kRoomNumber, B::kRoomNumberSize, 16);
    record.SetUInt8(W::kFlagByte, static_cast<uint8_t>(bill.m_receivedFlagByte & 0xFF));
    bill.m_tipSharesValid = 0;
    bill.m_customerCountCache = 0;
    bill.m_customerCountValid = 0;
    // The record holds the line amounts as they were: they are rounded from
    // there into the bill.
    bill.NormalizeExceptLines();
    RoundStoredFloatsToCents(wire + W::kLineAmount, data + B::kLineAmount, B::kLines);
    return 1;
}
