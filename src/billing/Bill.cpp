/*
 * Loads, copies, rounds and reads a bill whose fields lie in one raw data block, with flags and
 * caches kept beside it. LoadData and CopyFrom bring a block in and round its main amounts to
 * cents. The line tests decide what is billable; CountItemLines walks those lines, and the two
 * Store methods write the counts to the cache members and back into the block. Code that changes
 * lines through Data must call RefreshCounts before relying on counts already taken. The getters
 * bring raw fields into their ranges, and the kind-of-sale tests combine kind with sub-kind or
 * table number.
 */
#include "billing/Bill.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/MoneyRounding.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// The one program-wide save slot of the pending message.
char s_savedPendingMessage[CBill::kPendingMessageSize];

// A copy of the text field that ends within it, in a scratch buffer.
const char* FieldText(const uint8_t* field, size_t size) {
    // The field needs no terminator of its own: the copy stops at a NUL, at the field's size or at
    // 499 characters, whichever comes first. The result lives in the scratch ring and is
    // overwritten when the ring comes round.
    char* out = NextScratchBuffer();
    size_t n = 0;
    while (n < size && n + 1 < static_cast<size_t>(kScratchBufferSize) && field[n] != 0)
        ++n;
    std::memcpy(out, field, n);
    out[n] = 0;
    return out;
}

// The catalogue record of an item, read where it lies (the same slot
// CItemTable::GetItem copies); nullptr without a catalogue.
const uint8_t* CatalogueRecord(int32_t id) {
    if (!g_itemTable.HasStorage())
        return nullptr;
    return g_itemTable.GetRecord(ClampInt(0, id & 0xFFFF, CItemTable::kItemCount));
}

// Whether line i (0..999) holds neither a quantity nor an amount, read
// straight from the block: such a line is never billable.
bool IsBlankLine(const BillDataBlock& data, int32_t i) {
    float quantity, amount;
    // The floats are copied out with memcpy because the block is a byte array, which may not be
    // read through a float pointer.
    std::memcpy(&quantity, data.Bytes() + BillDataBlock::kLineQuantity + 4 * i, sizeof quantity);
    std::memcpy(&amount, data.Bytes() + BillDataBlock::kLineAmount + 4 * i, sizeof amount);
    return quantity == 0.0f && amount == 0.0f;
}

// Whether line (0..999) holds a quantity or an amount: a billable line,
// once its service passes the bill's filter.
inline bool HasQuantityOrAmount(const BillDataBlock& data, int32_t line) {
    double quantity = data.GetLineQuantity(line);
    // Quantities closer to zero than 0.0009 count as none, so 0.0005 with no amount is not
    // billable while 0.001 is. Negative quantities qualify too, which keeps returned or negated
    // lines billable.
    if (quantity <= -0.0009 || quantity >= 0.0009)
        return true;
    return data.GetLineAmount(line) != 0;
}

// Rounds a stored amount to cents unless it is 0.
inline void RoundStored(BillDataBlock& data, size_t offset) {
    float v = data.GetFloat(offset);
    if (v != 0)
        data.SetFloat(offset, RoundFloatToCents(v));
}

// Changes the sign of a stored amount, or zeroes it.
inline void NegateStored(BillDataBlock& data, size_t offset, bool zero) {
    // Negating a stored 0 gives -0.0f, which still compares equal to 0, so the zero tests on lines
    // keep working.
    data.SetFloat(offset, zero ? 0.0f : -data.GetFloat(offset));
}

} // namespace

CBill::CBill() {
    Clear();
}

int32_t CBill::Clear() {
    m_data.Clear();
    ClearHeader();
    return 1;
}

// Resets flags rather than all the data behind them: the proposed amount and the last payment
// reference keep their old contents. The fixed discount, member charge reference, request
// employee, invoice cursor, bill index and bill count are not touched, so they survive Clear and
// LoadData.
void CBill::ClearHeader() {
    // The line remarks are read only while the present flag is set, and
    // FetchLineRemarks empties them before it fills them, so clearing the flag
    // empties them for every reader.
    m_lineRemarksPresent = 0;
    m_pendingMessage[0] = 0;
    m_lastPaymentSlot = 0;
    m_recalled = 0;
    m_proposedAmountSet = 0;
    m_tipSharesValid = 0;
    m_detailed = 0;
    m_serviceFilter = 0;
    m_receivedFlagByte = 0;
    m_subtotalValid = 0;
    m_voidCopy = 0;
    m_customerCountCache = 0;
    m_customerCountValid = 0;
    m_itemCountCache = 0;
    m_itemCountValid = 0;
}

void CBill::LoadData(const BillDataBlock& block) {
    LoadData(block.Bytes());
}

// A non-null block must hold BillDataBlock::kSize bytes, since the length is not passed. A null
// block leaves an empty bill.
void CBill::LoadData(const uint8_t* block) {
    // Clear, without zeroing the block that the copy then overwrites.
    if (block != nullptr) {
        ClearHeader();
        std::memcpy(m_data.Bytes(), block, BillDataBlock::kSize);
    } else {
        Clear();
    }
    // Has to follow the copy, because it rounds the amounts in place in this bill's own block.
    Normalize();
}

void CBill::CopyFrom(const CBill& source) {
    if (&source == this) {
        // Copying a bill onto itself only rounds it; the recalled mark and the proposed amount,
        // which a real copy resets, stay set.
        Normalize();
        return;
    }
    // Clear, then copy: written field by field so that the block and the
    // remarks are copied once instead of zeroed first. The pending message,
    // the last payment reference and the bill index and count stay this
    // bill's own.
    m_lastPaymentSlot = 0;
    // The copy starts as not recalled and without a proposed amount, even when the source has
    // both. Its tip shares are marked invalid because they are not copied.
    m_recalled = 0;
    m_proposedAmountSet = 0;
    m_proposedAmount = 0;
    m_tipSharesValid = 0;
    std::memcpy(m_data.Bytes(), source.m_data.Bytes(), BillDataBlock::kSize);
    // The valid flags can travel with the caches because the block copied above is the one those
    // cached values were worked out from.
    m_subtotalValid = source.m_subtotalValid;
    m_customerCountCache = source.m_customerCountCache;
    m_itemCountCache = source.m_itemCountCache;
    m_customerCountValid = source.m_customerCountValid;
    m_itemCountValid = source.m_itemCountValid;
    m_serviceFilter = source.m_serviceFilter;
    m_fixedDiscount = source.m_fixedDiscount;
    m_detailed = source.m_detailed;
    m_receivedFlagByte = source.m_receivedFlagByte;
    m_serverFlag = source.m_serverFlag;
    m_requestEmployee = source.m_requestEmployee;
    m_lastInList = source.m_lastInList;
    m_invoiceCursor = source.m_invoiceCursor;
    m_voidCopy = source.m_voidCopy;
    std::memcpy(m_memberChargeReference, source.m_memberChargeReference,
                sizeof m_memberChargeReference);
    m_lineRemarksPresent = source.m_lineRemarksPresent;
    if (m_lineRemarksPresent != 0)
        std::memcpy(m_lineRemarks, source.m_lineRemarks, sizeof m_lineRemarks);
    // The line amounts are rounded from the source's, in one pass.
    NormalizeExceptLines();
    // Must come after the block copy, which would otherwise put the unrounded line amounts back.
    RoundStoredFloatsToCents(source.m_data.Bytes() + BillDataBlock::kLineAmount,
                             m_data.Bytes() + BillDataBlock::kLineAmount, BillDataBlock::kLines);
}

// Covers the 16 single amounts and the received transfers. Tax bases, line quantities, second
// amounts and the recorder amount are left as stored; GetRecorderAmount rounds when it is read.
void CBill::NormalizeExceptLines() {
    using B = BillDataBlock;
    // The single amounts together, and the transfer amounts unless all are 0.
    static constexpr size_t kSingles[] = {
        B::kTaxAmount,          B::kTaxAmount + 4,     B::kTaxAmount + 8,
        B::kTaxAmount + 12,     B::kTaxAmount + 16,    B::kTipAmount,
        B::kPaymentAdjustment,  B::kSubtotal,          B::kPaymentAmount,
        B::kPaymentAmount + 4,  B::kPaymentAmount + 8, B::kPaymentAmount + 12,
        B::kPaymentAmount + 16, B::kReservedAmount,    B::kSavedAmount,
        B::kDiscountableAmount,
    };
    constexpr int32_t kSingleCount = static_cast<int32_t>(std::size(kSingles));
    uint8_t singles[4 * kSingleCount];
    // The amounts lie scattered through the block, so they are gathered into one array, rounded in
    // a single call and written back to the same offsets.
    for (int32_t i = 0; i < kSingleCount; ++i)
        std::memcpy(singles + 4 * i, m_data.Bytes() + kSingles[i], 4);
    RoundStoredFloatsToCents(singles, singles, kSingleCount);
    for (int32_t i = 0; i < kSingleCount; ++i)
        std::memcpy(m_data.Bytes() + kSingles[i], singles + 4 * i, 4);
    // The transfer entries are mostly all 0.
    static const uint8_t kNoTransfers[8 * B::kTransfers] = {};
    uint8_t* bytes = m_data.Bytes();
    // Each transfer entry is 8 bytes with its amount in the last four, hence the + 4. Comparing
    // the whole area with zeros first skips the loop for a bill without transfers.
    if (std::memcmp(bytes + B::kReceivedTransfer, kNoTransfers, sizeof kNoTransfers) != 0)
        for (int32_t i = 0; i < B::kTransfers; ++i)
            RoundStored(m_data, B::kReceivedTransfer + 8 * i + 4);
}

int32_t CBill::Normalize() {
    return NormalizeUsedLines(BillDataBlock::kLines);
}

int32_t CBill::NormalizeUsedLines(int32_t usedLines) {
    NormalizeExceptLines();
    uint8_t* lines = m_data.Bytes() + BillDataBlock::kLineAmount;
    // The clamp keeps the count within the line array; a negative usedLines rounds no lines.
    RoundStoredFloatsToCents(lines, lines, std::clamp(usedLines, 0, BillDataBlock::kLines));
    return 1;
}

int32_t CBill::SetPendingMessage(const char* text) {
    // Longer texts are cut at 198 characters, and a null text empties the message.
    std::snprintf(m_pendingMessage, sizeof m_pendingMessage, "%.198s", text == nullptr ? "" : text);
    return 1;
}

void CBill::ClearPendingMessage() {
    m_pendingMessage[0] = 0;
}

// The slot is shared by all bills, so a save from another bill replaces this one. It is a copy,
// and the bill keeps its own message.
void CBill::SavePendingMessage() const {
    std::memcpy(s_savedPendingMessage, m_pendingMessage, sizeof s_savedPendingMessage);
}

// May be called on a different bill from the one that saved. Before any save the slot is all
// zeros, which restores an empty message.
void CBill::RestorePendingMessage() {
    std::memcpy(m_pendingMessage, s_savedPendingMessage, sizeof m_pendingMessage);
    m_pendingMessage[kPendingMessageSize - 1] = 0;
}

void CBill::MarkSeparatedDelivery() {
    // 99 is the sub-kind that IsSeparatedDelivery looks for. The kind is left alone, so the
    // kind-of-sale tests answer as before.
    m_data.SetSubKind(99);
}

double CBill::SetProposedAmount(double amount) {
    m_proposedAmount = RoundMoney(amount);
    // A separate flag marks the amount as set, so a proposal of 0 is distinct from no proposal.
    m_proposedAmountSet = 1;
    return m_proposedAmount;
}

void CBill::SetLastPayment(int32_t slot, const char* reference) {
    m_lastPaymentSlot = slot;
    std::snprintf(m_lastPaymentReference, sizeof m_lastPaymentReference, "%.19s",
                  reference == nullptr ? "" : reference);
}

const char* CBill::GetLastPaymentReference() const {
    return FieldText(reinterpret_cast<const uint8_t*>(m_lastPaymentReference), 19);
}

// The area is taken as 50 raw bytes, so a non-null pointer must have that many readable even when
// its text is shorter.
int32_t CBill::SetMemberChargeReference(const uint8_t* area) {
    if (area == nullptr)
        std::memset(m_memberChargeReference, 0, sizeof m_memberChargeReference);
    else
        std::memcpy(m_memberChargeReference, area, sizeof m_memberChargeReference);
    return 1;
}

// Turns the bill into its opposite. Saved and discountable amounts, line quantities and second
// amounts always change sign; with zeroAmounts the line amounts, taxes, payments, adjustment, tip
// and subtotal become 0 instead. A line of 2 for 10.00 becomes -2 for -10.00, or -2 for 0, and
// stays billable through its quantity. Counts already cached keep their old sign until
// RefreshCounts.
void CBill::NegateAmounts(int32_t keepRecorderAmount, bool zeroAmounts) {
    using B = BillDataBlock;
    NegateStored(m_data, B::kSavedAmount, false);
    NegateStored(m_data, B::kDiscountableAmount, false);
    if (keepRecorderAmount == 0)
        NegateStored(m_data, B::kRecorderAmount, false);
    for (int32_t i = 0; i < B::kLines; ++i) {
        NegateStored(m_data, B::kLineQuantity + 4 * i, false);
        NegateStored(m_data, B::kLineSecondAmount + 4 * i, false);
        NegateStored(m_data, B::kLineAmount + 4 * i, zeroAmounts);
    }
    for (int32_t t = 0; t < B::kTaxes; ++t) {
        NegateStored(m_data, B::kTaxBase + 4 * t, zeroAmounts);
        // Tax on tax is a 5 by 5 table stored row by row: t = 2 and k = 3 is float 13, at byte
        // offset 52.
        for (int32_t k = 0; k < B::kTaxes; ++k)
            NegateStored(m_data, B::kTaxOnTax + 4 * (5 * t + k), zeroAmounts);
        NegateStored(m_data, B::kTaxAmount + 4 * t, zeroAmounts);
    }
    for (int32_t s = 0; s < B::kSlots; ++s)
        NegateStored(m_data, B::kPaymentAmount + 4 * s, zeroAmounts);
    NegateStored(m_data, B::kPaymentAdjustment, zeroAmounts);
    NegateStored(m_data, B::kTipAmount, zeroAmounts);
    NegateStored(m_data, B::kSubtotal, zeroAmounts);
}

bool CBill::IsLineBillable(int32_t line) const {
    line = BillDataBlock::Line(line);
    // Each of the filter's last three decimal digits names a service plus one. Filter 13 has the
    // digits 3, 1 and 0, so it accepts services 2 and 0. The digit 0 matches nothing because
    // service + 1 is at least 1, while a filter of 0 as a whole turns the test off.
    if (m_serviceFilter != 0) {
        int32_t service = GetLineService(line) + 1;
        int32_t units = m_serviceFilter % 10;
        int32_t tens = (m_serviceFilter / 10) % 10;
        int32_t hundreds = (m_serviceFilter / 100) % 10;
        if (service != units && service != tens && service != hundreds)
            return false;
    }
    return HasQuantityOrAmount(m_data, line);
}

bool CBill::HasBillableLine() const {
    for (int32_t i = 0; i < BillDataBlock::kLines; ++i)
        if (IsLineBillable(i))
            return true;
    return false;
}

// One billable item line whose division has the flag is enough. Special and non-item lines are
// passed over before the catalogue is asked, and so is an item that does not load.
bool CBill::NeedsMember() const {
    CSaleItem item;
    for (int32_t i = 0; i < BillDataBlock::kLines; ++i) {
        if (!IsLineBillable(i) || !IsItemLine(i))
            continue;
        g_itemTable.GetItem(GetLineItemId(i), item);
        if (item.IsLoaded() && g_divisionTable.IsByte75Set(item.GetDivision()))
            return true;
    }
    return false;
}

// Gathers both counts in one walk, without touching the caches. The result depends on the service
// filter in force at the time, and setting a new filter does not invalidate counts already stored.
CBill::LineCounts CBill::CountItemLines(int32_t lineCount) const {
    LineCounts counts;
    const int32_t lines = std::clamp(lineCount, 0, BillDataBlock::kLines);
    // The two bytes read of each item's record, looked up once per item in
    // a slot of its id modulo the cache size (lines repeat items); the
    // catalogue does not change during the count.
    constexpr int32_t kCached = 64;
    struct CachedItem {
        // Starts at -1, which no line can hold because item ids are unsigned, so an unused slot
        // never looks like a match.
        int32_t id = -1;
        bool present = false;
        uint8_t countPerUnit = 0;
        uint8_t type = 0;
    } cache[kCached];
    double items = 0.0;
    for (int32_t i = 0; i < lines; ++i) {
        // Without a service filter a line is billable by its quantity or
        // amount alone.
        const bool billable =
            m_serviceFilter != 0 ? IsLineBillable(i) : HasQuantityOrAmount(m_data, i);
        if (IsBlankLine(m_data, i) || !billable || !IsItemLine(i))
            continue;
        const int32_t id = GetLineItemId(i);
        // Ids 64 apart share a slot: 5 and 69 both use slot 5 and replace each other, which costs
        // another lookup but cannot mix up their data. An item without a record is remembered as
        // absent too.
        CachedItem& item = cache[id % kCached];
        if (item.id != id) {
            const uint8_t* record = CatalogueRecord(id);
            item.id = id;
            item.present = record != nullptr;
            item.countPerUnit = record != nullptr ? record[ItemRecord::kCountPerUnit] : 0;
            item.type = record != nullptr ? record[ItemRecord::kType] : 0;
        }
        if (!item.present)
            continue;
        const float quantity = m_data.GetLineQuantity(i);
        // A quantity of 2 of an item that counts 3 per unit adds 6. Negative quantities subtract.
        items += quantity * static_cast<float>(item.countPerUnit);
        if (item.type == kItemTypeCustomerCounter) {
            int32_t n = static_cast<int32_t>(quantity);
            // The quantity is cut to a whole number and counts as at least one customer: 2.7 adds
            // 2, while 0.5 and -1 each add 1.
            counts.customers += n >= 1 ? n : 1;
        }
    }
    counts.items = items;
    return counts;
}

// Const because the caches and the block are mutable. The cache keeps the fraction, while the
// block gets a 16-bit whole number: 12.5 is stored there as 12.
void CBill::StoreItemCount(double sum) const {
    m_itemCountCache = sum;
    m_itemCountValid = 1;
    m_data.SetItemCountTotal(static_cast<int16_t>(TruncateToInt32(sum)));
}

void CBill::StoreCustomerCount(int32_t count) const {
    // Used when no customer-counter item was found: a quick-service bill counts as one customer,
    // other bills take their guest count. A table bill with 4 guests and no such item gives 4;
    // with two counted customers it gives 2.
    const int32_t fallback = IsQuickServiceBill() ? 1 : m_data.GetGuestCount();
    m_customerCountCache = count != 0 ? count : fallback;
    m_customerCountValid = 1;
    m_data.SetCustomerCount(static_cast<int16_t>(m_customerCountCache));
}

double CBill::GetItemCountTotal() const {
    if (m_itemCountValid != 0)
        return m_itemCountCache;
    // The walk yields both counts but only the item count is stored here; RefreshCounts saves the
    // second walk when both are needed.
    StoreItemCount(CountItemLines().items);
    return m_itemCountCache;
}

int32_t CBill::GetCustomerCount(int32_t defaultOnly) const {
    if (m_customerCountValid != 0 && defaultOnly == 0)
        return m_customerCountCache;
    // With defaultOnly set, the lines and the cache are ignored and nothing is stored, so the
    // answer can differ from the cached count.
    if (defaultOnly != 0)
        return IsQuickServiceBill() ? 1 : m_data.GetGuestCount();
    StoreCustomerCount(CountItemLines().customers);
    return m_customerCountCache;
}

void CBill::RefreshCounts() const {
    RefreshCounts(BillDataBlock::kLines);
}

void CBill::RefreshCounts(int32_t usedLines) const {
    // Ignores the valid flags and recounts, which makes it the call to use after lines have been
    // changed in place.
    const LineCounts counts = CountItemLines(usedLines);
    StoreItemCount(counts.items);
    StoreCustomerCount(counts.customers);
}

int32_t CBill::GetLineService(int32_t line) const {
    // Bits 0x01-0x02 of the flags; the other bits mark the line's kind.
    return m_data.GetLineFlags(line) & 0x03;
}

bool CBill::IsModifierLine(int32_t line) const {
    return (m_data.GetLineFlags(line) & BillDataBlock::kModifierLine) != 0;
}

bool CBill::IsNonItemLine(int32_t line) const {
    return (m_data.GetLineFlags(line) & BillDataBlock::kNonItemLine) != 0;
}

// Together with IsNonItemLine and IsSpecialLine this sorts each line into exactly one group: the
// non-item flag is looked at first, then ids below 64000 are catalogue items and the rest special
// lines.
bool CBill::IsItemLine(int32_t line) const {
    return !IsNonItemLine(line) && m_data.GetLineItemId(line) < 64000;
}

bool CBill::IsSpecialLine(int32_t line) const {
    return !IsNonItemLine(line) && m_data.GetLineItemId(line) >= 64000;
}

int32_t CBill::GetSpecialLineNumber(int32_t line) const {
    // Numbers start at 0 for id 64001, so 64005 gives 4. Id 64000 is also a special line; its -1
    // is brought up to 0. The line is not checked here, so ask IsSpecialLine first.
    return ClampInt(0, m_data.GetLineItemId(line) - 64001, 99);
}

int32_t CBill::GetLineRemarkIndex(int32_t line) const {
    return ClampInt(0, m_data.GetLineRemarkIndex(line), 25);
}

const char* CBill::GetRemarkLine(int32_t i) const {
    // The last byte of the field is left out as the place of its terminator, so the text is at
    // most kRemarkLineSize - 1 characters long.
    return FieldText(m_data.GetRemarkLineBytes(i), BillDataBlock::kRemarkLineSize - 1);
}

int32_t CBill::GetEmployeeNumber() const {
    return ClampInt(0, m_data.GetEmployee(), 199);
}

int32_t CBill::GetEmployeeIndex() const {
    return ClampInt(0, m_data.GetEmployee(), 199);
}

int32_t CBill::GetDiscountNumber() const {
    int32_t d = m_data.GetDiscountNumber();
    // A number of 30 or more becomes 0 instead of the highest valid one, so a damaged field does
    // not select discount 29.
    return d < 30 ? d : 0;
}

const char* CBill::GetDiscountReference() const {
    // Here the whole field may be text, last byte included, unlike the room number and the running
    // bill name, where the last byte is left out.
    return FieldText(m_data.Bytes() + BillDataBlock::kDiscountReference,
                     BillDataBlock::kDiscountReferenceSize);
}

int32_t CBill::GetPaymentMode(int32_t slot) const {
    return ClampInt(0, m_data.GetPaymentMode(slot), 39);
}

int32_t CBill::GetTime() const {
    return ClampInt(kFirstValidTime, m_data.GetTime(), kLastValidTime);
}

int32_t CBill::GetDepartment() const {
    return ClampInt(0, m_data.GetDepartment(), 39);
}

int32_t CBill::GetKind() const {
    return ClampInt(0, m_data.GetKind(), 3);
}

int32_t CBill::GetKeyPageRef() const {
    return ClampInt(0, m_data.GetKeyPageRef(), 1600);
}

int32_t CBill::GetTicketNumber() const {
    // Ticket numbers start at 1, so a block that was never given one, holding 0, reads as ticket
    // 1.
    return ClampInt(1, m_data.GetTicketNumber(), 99);
}

int32_t CBill::GetTipLine() const {
    return ClampInt(0, m_data.GetTipLine(), 5);
}

int32_t CBill::GetZoneNumber() const {
    return ClampInt(0, m_data.GetZoneNumber(), 9999);
}

const char* CBill::GetRoomGuestName() const {
    return FieldText(m_data.Bytes() + BillDataBlock::kRoomGuestName,
                     BillDataBlock::kRoomGuestNameSize);
}

const char* CBill::GetRoomNumber() const {
    return FieldText(m_data.Bytes() + BillDataBlock::kRoomNumber,
                     BillDataBlock::kRoomNumberSize - 1);
}

double CBill::GetSavedAmount() const {
    // Rounded again in double on reading, since a 32-bit float cannot hold most cent values
    // exactly: 0.10 widens to about 0.1000000015.
    return RoundMoney(m_data.GetSavedAmount());
}

double CBill::GetDiscountableAmount() const {
    return RoundMoney(m_data.GetDiscountableAmount());
}

int32_t CBill::GetByEmployeeNumber() const {
    return ClampInt(0, m_data.GetByEmployee(), 199);
}

int32_t CBill::GetPriceLevel() const {
    return ClampInt(0, m_data.GetPriceLevel(), 3);
}

const char* CBill::GetRunningBillName() const {
    return FieldText(m_data.Bytes() + BillDataBlock::kRunningBillName,
                     BillDataBlock::kRunningBillNameSize - 1);
}

bool CBill::IsRedistributed() const {
    // Only values above 0 count as a redistribution; zero and negative entries are ignored.
    for (int32_t i = 0; i < BillDataBlock::kRedistributions; ++i)
        if (m_data.GetRedistribution(i) > 0)
            return true;
    return false;
}

double CBill::GetRecorderAmount() const {
    // Normalize does not round this amount, so the rounding here is what brings it to cents.
    return RoundMoney(m_data.GetRecorderAmount());
}

bool CBill::IsTakeOutBill() const {
    // Kind 2 is split by sub-kind: 5 is the queue lane and anything else is take-out. These tests
    // read the raw kind, not the one limited by GetKind.
    return m_data.GetKind() == 2 && m_data.GetSubKind() != 5;
}

bool CBill::IsDeliveryBill() const {
    return m_data.GetKind() == 3;
}

bool CBill::IsQueueLaneBill() const {
    return m_data.GetKind() == 2 && m_data.GetSubKind() == 5;
}

bool CBill::IsRunningBill() const {
    // Kind 1 is split by table number: 9999 is still quick service, 10000 is a running bill.
    return m_data.GetKind() == 1 && m_data.GetTableNumber() >= 10000;
}

bool CBill::IsTableBill() const {
    return m_data.GetKind() == 0 && m_data.GetTableNumber() >= 100;
}

bool CBill::IsQuickServiceBill() const {
    return m_data.GetKind() == 1 && m_data.GetTableNumber() < 10000;
}

// The tests exclude one another, so their order does not affect the result. The final 1 covers
// quick service and also bills that match no test, such as kind 0 with table number 50 or a kind
// above 3.
int32_t CBill::GetServiceType() const {
    if (IsTakeOutBill())
        return 2;
    if (IsDeliveryBill())
        return 3;
    if (IsQueueLaneBill())
        return 4;
    if (IsRunningBill())
        return 5;
    if (IsTableBill())
        return 0;
    return 1;
}
