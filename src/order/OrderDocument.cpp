// The order document itself: construction and copies, Clear, the server
// snapshot, the changed marks, line deletion, owners, price levels, the
// scheduled-date tag and the kinds of order.
#include "order/OrderDocument.h"

#include "base/Numbers.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "inventory/BarConfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Keeps one order in a store: the live record with its lines and, by the same block and line, the
// quantities already sent and those used by combos. TakeServerSnapshot copies the live quantities
// to the sent table, and the questions about new, changed or reduced lines are answered by
// comparing the two. The setters here raise no changed mark, so a caller that edits a line must
// call MarkBillChanged itself. The kind of order is not stored but worked out from the order's
// number, mode and state.
void OrderScreenArea::Clear() {
    // These two values outlive a cleared screen; they must be read before the assignment below
    // resets every field.
    const int32_t keptCopyHeld = copyHeld;
    const double keptPreset = presetAmount;
    *this = OrderScreenArea{};
    copyHeld = keptCopyHeld;
    presetAmount = keptPreset;
}

// Only seats marked as written are zeroed, which spares the untouched ones. A write that left the
// mark unset would therefore survive Clear, so writers in this code go through Row and readers
// through the index operator.
void CSeatLineTable::Clear() {
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (m_written[seat] == 0)
            continue;
        std::memset(m_values[seat], 0, sizeof m_values[seat]);
        m_written[seat] = 0;
    }
}

COrderDocument::COrderDocument(bool isCopy) : m_store(std::make_unique<Store>()) {
    // The constructor reads no other object: the bar mode of a cleared
    // document is 0 until the first Clear, as a zeroed bar configuration
    // gives.
    Live().SetOwnerEmployee(OrderDataRecord::kNoOwner);
    m_showStatusPanel = 1;
    // A copy gets no buffer of its own, since CopyFrom lends it the source's. A failed allocation
    // leaves a null pointer, which the destructor and CopyFrom accept, so users of the buffer must
    // test for it.
    if (!isCopy)
        m_scratchBuffer = new (std::nothrow) uint8_t[static_cast<size_t>(kDataSize)]();
}

// A borrowed scratch buffer belongs to the document it was copied from and must not be freed here
// as well.
COrderDocument::~COrderDocument() {
    if (m_scratchBuffer != nullptr && m_sharesScratch == 0)
        delete[] m_scratchBuffer;
}

// The store is copied by value, but the scratch buffer is shared: afterwards this document only
// borrows it, so the source must live as long as the copy uses it.
void COrderDocument::CopyFrom(const COrderDocument& source) {
    if (this == &source)
        return;
    // An own buffer is released before its pointer is overwritten, or it would leak; a borrowed
    // one is just dropped.
    if (m_scratchBuffer != nullptr && m_sharesScratch == 0)
        delete[] m_scratchBuffer;
    *m_store = *source.m_store;
    m_phoneBuffer = source.m_phoneBuffer;
    m_lockedAtRegion = source.m_lockedAtRegion;
    m_newDeliveryCreated = source.m_newDeliveryCreated;
    m_openedEmpty = source.m_openedEmpty;
    m_showStatusPanel = source.m_showStatusPanel;
    m_obligatoryPressed = source.m_obligatoryPressed;
    m_billFirstLine = source.m_billFirstLine;
    m_clientNumber = source.m_clientNumber;
    m_serviceNumber = source.m_serviceNumber;
    m_startKeyPage = source.m_startKeyPage;
    m_region = source.m_region;
    m_modified = source.m_modified;
    m_planSection = source.m_planSection;
    m_builtBill.CopyFrom(source.m_builtBill);
    m_printBill.CopyFrom(source.m_printBill);
    m_scratchBuffer = source.m_scratchBuffer;
    m_sharesScratch = 1;
}

// True when at least one bit of the mask is set, so a mask of two bits does not ask for both.
bool COrderDocument::Flag(int32_t block, int32_t line, uint8_t mask) const {
    return (Live().GetLineFlags(Block(block), Line(line)) & mask) != 0;
}

void COrderDocument::Clear() {
    ClearState();
    m_store->liveData.Clear();
    // Written after the record is cleared, so that HasOwner answers false for an empty order.
    m_store->liveData.SetOwnerEmployee(OrderDataRecord::kNoOwner);
}

// Resets everything around the live record but leaves its lines alone. The line counts and sent
// quantities are then empty even if lines remain; TakeServerSnapshot rebuilds them from the
// record.
void COrderDocument::ClearState() {
    Store& s = *m_store;
    m_modified = 0;
    s.memberEntryCount = 0;
    m_newDeliveryCreated = 0;
    m_openedEmpty = 0;
    m_obligatoryPressed = 0;
    m_clientNumber = 0;
    m_serviceNumber = 0;
    s.screen.Clear();
    std::memset(s.orderMessage, 0, sizeof s.orderMessage);
    std::memset(s.lineCount, 0, sizeof s.lineCount);
    s.sentQuantity.Clear();
    s.comboUsedQuantity.Clear();
    s.heldVoids.Clear();
    m_showStatusPanel = 1;
    // Must follow the screen's Clear, which resets the bar mode with the other fields.
    s.screen.barMode = g_barConfig.GetMode();
    ClearPageHistory();
}

// Makes the live quantities the new baseline: right afterwards GetNewQuantity gives 0 for each
// line and HasReducedSentLine finds none. The order message is wiped too, and with it a time set
// by SetTagTime.
void COrderDocument::TakeServerSnapshot() {
    Store& s = *m_store;
    m_modified = 0;
    std::memset(s.orderMessage, 0, sizeof s.orderMessage);
    std::memset(s.lineCount, 0, sizeof s.lineCount);
    // Emptied first because the loop skips lines of quantity 0, which would otherwise keep an old
    // sent value.
    s.sentQuantity.Clear();
    s.comboUsedQuantity.Clear();
    for (int32_t b = 0; b < kBlocks; ++b) {
        for (int32_t l = 0; l < kLines; ++l) {
            const float q = s.liveData.GetLineQuantity(b, l);
            if (q == 0.0f)
                continue;
            // A received line of quantity 0 before the last line stays
            // counted, so that no later added line lands on a held one.
            s.lineCount[b] = l + 1;
            // Quantities 2, 0, 1 give a line count of 3 and sent values 2, 0, 1.
            s.sentQuantity.Row(b)[l] = q;
        }
    }
}

// Marks each block in which a line differs from what was sent. With takeSent the live quantity
// also becomes the sent one, so a second call finds no difference; quick service orders, except
// those of mode 6, keep the difference.
void COrderDocument::MarkChangedBills(bool takeSent) {
    Store& s = *m_store;
    const bool keepUnsent = !takeSent || IsQuickService() || IsQuickServiceMode5();
    for (int32_t b = 0; b < kBlocks; ++b) {
        for (int32_t l = 0; l < kLines; ++l) {
            const float q = s.liveData.GetLineQuantity(b, l);
            // An exact comparison works here because the snapshot stores the very same float.
            if (s.sentQuantity[b][l] == q)
                continue;
            MarkBillChanged(b, 1);
            if (!keepUnsent)
                s.sentQuantity.Row(b)[l] = q;
        }
    }
}

// Clears the marks of the blocks only; m_modified stays set until ClearState or
// TakeServerSnapshot.
void COrderDocument::ClearChangeLog() {
    for (int32_t b = 0; b < kBlocks; ++b)
        Live().SetBlockChanged(b, 0);
}

// Removes a line in one of two ways. With removeUnsent, a line of which nothing was sent is closed
// up and later lines move down one index, so a caller looping over lines must visit the same index
// again; removed tells it so. Otherwise the line is emptied in place. Without removeUnsent,
// removed is not written.
int32_t COrderDocument::DeleteLine(int32_t block, int32_t line, int32_t removeUnsent,
                                   int32_t* removed) {
    const int32_t b = Block(block);
    const int32_t l = Line(line);
    OrderDataRecord& d = Live();
    if (removeUnsent != 0 && m_store->sentQuantity[b][l] == 0.0f) {
        if (removed != nullptr)
            *removed = 1;
        // The eight line columns move one place up from line + 1.
        static constexpr struct {
            // Offset of the column in the block, and the bytes one line takes in it.
            size_t column;
            size_t width;
        } kColumns[] = {{OrderLineBlock::kLineItem, 2},       {OrderLineBlock::kLinePacked, 1},
                        {OrderLineBlock::kLinePrice, 4},      {OrderLineBlock::kLineQuantity, 4},
                        {OrderLineBlock::kLineName, 1},       {OrderLineBlock::kLineFlags, 1},
                        {OrderLineBlock::kLineSettledRef, 1}, {OrderLineBlock::kLineFlags2, 1}};
        uint8_t* bytes = d.Bytes();
        for (const auto& c : kColumns) {
            // For a column 4 bytes wide the tail is 4 bytes for each line after l. For the last
            // line it is 0 and only the memset below has an effect.
            const size_t at = OrderDataRecord::LineAt(b, c.column, l, c.width);
            const size_t tail = c.width * static_cast<size_t>(kLines - 1 - l);
            // Source and target overlap, so memcpy would not do.
            std::memmove(bytes + at, bytes + at + c.width, tail);
            // The last line was copied up, not moved, and would otherwise stand there twice.
            std::memset(bytes + OrderDataRecord::LineAt(b, c.column, kLines - 1, c.width), 0,
                        c.width);
        }
        if (m_store->lineCount[b] > 0)
            --m_store->lineCount[b];
        return 1;
    }
    if (removeUnsent != 0 && removed != nullptr)
        *removed = 0;
    // The index stays taken, so later lines still match their sent quantities, and a line that had
    // been sent now counts as reduced: 0 against, say, 2.
    d.SetLineItem(b, l, 0);
    d.SetLinePacked(b, l, 0);
    d.SetLinePrice(b, l, 0.0f);
    d.SetLineQuantity(b, l, 0.0f);
    d.SetLineName(b, l, 0);
    d.SetLineFlags(b, l, 0);
    d.SetLineSettledRef(b, l, 0);
    d.SetLineFlags2(b, l, 0);
    return 1;
}

// A block of -1 marks the order as modified without marking a block. A flag of 0 clears the
// block's mark but still sets m_modified.
void COrderDocument::MarkBillChanged(int32_t block, int32_t flag) {
    if (block != -1)
        Live().SetBlockChanged(Block(block), static_cast<uint8_t>(flag));
    m_modified = 1;
}

// Turns only the live quantities round; the sent ones stay. A sent line of 2 becomes -2, and
// GetNewQuantity then gives -4. A second call restores the signs.
void COrderDocument::NegateAllQuantities() {
    for (int32_t b = 0; b < kBlocks; ++b) {
        for (int32_t l = 0; l < kLines; ++l) {
            const float q = Live().GetLineQuantity(b, l);
            if (q != 0.0f)
                Live().SetLineQuantity(b, l, -q);
        }
    }
}

bool COrderDocument::HasOwner() const {
    return Live().GetOwnerEmployee() != OrderDataRecord::kNoOwner;
}

// The result is forced into 0 to 199, so it looks like an employee even when there is no owner;
// ask HasOwner first.
int32_t COrderDocument::GetOwnerEmployee() const {
    return ClampInt(0, Live().GetOwnerEmployee(), 199);
}

// Numbers outside 0 to 199 are moved to the nearer end, not refused, and the result is 1 either
// way.
int32_t COrderDocument::SetOwnerEmployee(int32_t employee) {
    Live().SetOwnerEmployee(static_cast<int16_t>(ClampInt(0, employee, 199)));
    return 1;
}

int32_t COrderDocument::GetLastEmployee() const {
    return ClampInt(0, Live().GetLastEmployee(), 199);
}

int32_t COrderDocument::SetLastEmployee(int32_t employee) {
    Live().SetLastEmployee(static_cast<int16_t>(ClampInt(0, employee, 199)));
    return 1;
}

// Gives the order number as it stands, so it is a table only for some orders: quick service has 50
// and deliveries are negative.
int32_t COrderDocument::GetTableNumber() const {
    return Live().GetOrderNumber();
}

// Negative quantities count as well; only an exact 0 makes a line empty.
bool COrderDocument::HasQuantity(int32_t block, int32_t line) const {
    return Live().GetLineQuantity(Block(block), Line(line)) != 0.0f;
}

double COrderDocument::GetQuantity(int32_t block, int32_t line) const {
    return Live().GetLineQuantity(Block(block), Line(line));
}

// With 5 on the line, 2 sent and 1 used by combos, the result is 3, or 2 with withCombo. It is
// negative when the line was reduced below what was sent.
double COrderDocument::GetNewQuantity(int32_t block, int32_t line, int32_t withCombo) const {
    const int32_t b = Block(block);
    const int32_t l = Line(line);
    // The unsent part in float, as the line holds it, then widened.
    const float unsent = Live().GetLineQuantity(b, l) - m_store->sentQuantity[b][l];
    double q = static_cast<double>(unsent);
    if (withCombo != 0)
        q -= static_cast<double>(m_store->comboUsedQuantity[b][l]);
    return q;
}

bool COrderDocument::HasAnyQuantity() const {
    for (int32_t b = 0; b < kBlocks; ++b)
        for (int32_t l = 0; l < kLines; ++l)
            if (Live().GetLineQuantity(b, l) != 0.0f)
                return true;
    return false;
}

// Looks at the sent quantities, not the live ones: an order with new lines only still has an empty
// snapshot.
bool COrderDocument::IsSnapshotEmpty() const {
    for (int32_t b = 0; b < kBlocks; ++b)
        for (int32_t l = 0; l < kLines; ++l)
            if (m_store->sentQuantity[b][l] != 0.0f)
                return false;
    return true;
}

// Returns 0 when the message does not start with the prefix or holds no valid time, so 0 stands
// for no time set.
int32_t COrderDocument::GetTagTime() const {
    const char* m = m_store->orderMessage;
    if (std::memcmp(m, kTagPrefix, 4) != 0)
        return 0;
    // The digits are read within the 30-byte field.
    char digits[27];
    // The field need not end in a zero byte, so the 26 bytes after the 4-byte prefix are copied
    // and terminated before strtol reads them.
    std::memcpy(digits, m + 4, 26);
    digits[26] = 0;
    const long t = std::strtol(digits, nullptr, 10);
    if (t < 0 || t > INT32_MAX || IsValidTime(static_cast<int32_t>(t)) == 0)
        return 0;
    return static_cast<int32_t>(t);
}

// Replaces the whole message, whatever it held. An invalid time leaves it empty, which GetTagTime
// reads back as 0.
void COrderDocument::SetTagTime(int32_t time) {
    char* m = m_store->orderMessage;
    std::memset(m, 0, sizeof m_store->orderMessage);
    if (IsValidTime(time) != 0)
        std::snprintf(m, sizeof m_store->orderMessage, "%s%ld", kTagPrefix,
                      static_cast<long>(time));
}

int32_t COrderDocument::SetKeyPage(int32_t page) {
    // A page number is menu * 100 + page: with 3 menus the highest is 299, and 512 becomes 299.
    m_startKeyPage = ClampInt(0, page, g_settings.GetMenuCount() * 100 - 1);
    return m_startKeyPage;
}

// The pointer leads straight into the live record, so text written through it changes the order
// without setting a changed mark.
char* COrderDocument::GetBillText(int32_t bill) {
    return reinterpret_cast<char*>(Live().Bytes() + OrderDataRecord::BillAt(Bill(bill)) +
                                   OrderBillRecord::kBillText);
}

// The byte holds the level plus one, 0 meaning not chosen yet. The first call then stores the
// configured default, so a later change of that setting does not move this order. A byte of 3
// gives level 2; a 9 is corrected to 4 and gives level 3.
int32_t COrderDocument::GetPriceLevel() {
    const int32_t stored = Live().GetPriceLevelByte();
    if (stored >= 1) {
        const int32_t level = ClampInt(1, stored, 4);
        Live().SetPriceLevelByte(static_cast<uint8_t>(level));
        return level - 1;
    }
    const int32_t level = ClampInt(0, g_commerceSetup.GetOrderTypeOption592(), 3);
    Live().SetPriceLevelByte(static_cast<uint8_t>(level + 1));
    return level;
}

void COrderDocument::SetPriceLevel(int32_t level) {
    Live().SetPriceLevelByte(static_cast<uint8_t>(ClampInt(0, level, 3) + 1));
}

int32_t COrderDocument::GetBillPriceLevel(int32_t bill) {
    const int32_t stored = Live().GetBillByte(Bill(bill), OrderBillRecord::kPriceLevel);
    // Read as a signed byte, so values from 128 up count as unset, just like 0. The bill then
    // follows the order's level, and nothing is stored in the bill.
    const int32_t level = static_cast<int8_t>(stored);
    if (level < 1)
        return GetPriceLevel();
    return ClampInt(0, level - 1, 3);
}

// Once set, the bill no longer follows the order: level 2 is stored as 3, and a level above 3 as
// 4.
void COrderDocument::SetBillPriceLevel(int32_t bill, int32_t level) {
    Live().SetBillByte(Bill(bill), OrderBillRecord::kPriceLevel,
                       static_cast<uint8_t>(ClampInt(0, level, 3) + 1));
}

void COrderDocument::SetNewState(int32_t isNew) {
    // The state -1 is what IsNewTableOrder looks for; the tests for existing orders need another
    // value.
    Live().SetOrderState(isNew != 0 ? -1 : 0);
}

void COrderDocument::SetOrderMode1() {
    Live().SetOrderMode(1);
}

void COrderDocument::SetOrderMode3() {
    Live().SetOrderMode(3);
}

bool COrderDocument::HasRegularName() const {
    const uint8_t* name = Live().Bytes() + OrderDataRecord::kOrderName;
    // Only a name equal to the marker is not regular; a longer name that merely begins with it is.
    const size_t markerSize = std::strlen(kTextMarker);
    // The marker and its terminator, read within the 25-byte field.
    return std::memcmp(name, kTextMarker, markerSize) != 0 || name[markerSize] != 0;
}

// Finds a line that now holds less than was sent, such as 2 against 3. Unless strict is set, the
// option can limit this to lines whose high number plus one is within the held service number:
// with 3 held, high numbers up to 2 count.
bool COrderDocument::HasReducedSentLine(int32_t strict) const {
    const bool anyLine = strict != 0 || !g_settings.IsOption24And15Bit16();
    const int32_t held = Live().GetHeldServiceNumber();
    for (int32_t b = 0; b < kBlocks; ++b) {
        for (int32_t l = 0; l < kLines; ++l) {
            if (!(Live().GetLineQuantity(b, l) < m_store->sentQuantity[b][l]))
                continue;
            if (anyLine || GetLineNumberHigh(b, l) + 1 <= held)
                return true;
        }
    }
    return false;
}

// No order passes two of these tests, as they differ in number, state or mode, so their sequence
// does not affect the result. Without distinguish, an existing running bill counts as kind 1 and
// quick service of mode 5 as kind 2. Numbers that fit no test, such as 51 to 99, give 0.
int32_t COrderDocument::GetServiceKind(int32_t distinguish) const {
    if (IsExistingTableOrder())
        return 0;
    if (IsQuickService() || IsQuickServiceMode6())
        return 1;
    if (IsExistingRunningBill())
        return distinguish != 0 ? 5 : 1;
    if (IsNewTableOrder())
        return 2;
    if (IsQuickServiceMode5())
        return distinguish != 0 ? 4 : 2;
    if (IsDelivery())
        return 3;
    return 0;
}

// Number 50 is shared by three kinds of order; modes 5 and 6 have their own tests, and this one
// takes the remaining modes.
bool COrderDocument::IsQuickService() const {
    const int32_t mode = Live().GetOrderMode();
    return Live().GetOrderNumber() == 50 && mode != 5 && mode != 6;
}

bool COrderDocument::IsQuickServiceMode5() const {
    return Live().GetOrderNumber() == 50 && Live().GetOrderMode() == 5;
}

bool COrderDocument::IsQuickServiceMode6() const {
    return Live().GetOrderNumber() == 50 && Live().GetOrderMode() == 6;
}

bool COrderDocument::IsDelivery() const {
    return Live().GetOrderNumber() < 0;
}

bool COrderDocument::IsDeliveryMode1() const {
    return Live().GetOrderMode() == 1 && IsDelivery();
}

bool COrderDocument::IsDispatchedDelivery() const {
    return IsDelivery() && g_deliverySettings.IsDispatchMode() != 0;
}

// Numbers 100 to 9999 belong to tables, and from 10000 on to running bills.
bool COrderDocument::IsExistingTableOrder() const {
    const int32_t n = Live().GetOrderNumber();
    return n >= 100 && n < 10000 && Live().GetOrderState() != -1;
}

bool COrderDocument::IsExistingRunningBill() const {
    return Live().GetOrderNumber() >= 10000 && Live().GetOrderState() != -1;
}

// There is no upper limit here, so a new order numbered 10000 or more counts as well.
bool COrderDocument::IsNewTableOrder() const {
    return Live().GetOrderNumber() >= 100 && Live().GetOrderState() == -1;
}

void COrderDocument::SetLineCount(int32_t block, int32_t count) {
    m_store->lineCount[Block(block)] = ClampInt(0, count, kLines);
}

float COrderDocument::GetSentQuantity(int32_t block, int32_t line) const {
    return m_store->sentQuantity[Block(block)][Line(line)];
}

void COrderDocument::SetSentQuantity(int32_t block, int32_t line, float quantity) {
    m_store->sentQuantity.Row(Block(block))[Line(line)] = quantity;
}

float COrderDocument::GetComboUsedQuantity(int32_t block, int32_t line) const {
    return m_store->comboUsedQuantity[Block(block)][Line(line)];
}

// The array must hold kLines values. They are added without a lower limit, so the caller must keep
// the sum from going below 0: PressLess takes off 0.5, not 1, when only 0.5 was used.
void COrderDocument::AddComboUsedQuantities(int32_t block, const double* used) {
    if (used == nullptr)
        return;
    float* row = m_store->comboUsedQuantity.Row(Block(block));
    for (int32_t l = 0; l < kLines; ++l)
        row[l] += static_cast<float>(used[l]);
}

void COrderDocument::SetServiceNumber(int32_t number) {
    // AssignCourse shifts this number into the upper four bits of a byte, so it has to stay small:
    // 9 becomes 0x90.
    m_serviceNumber = ClampInt(0, number, 9);
}

// A line outside the bill gives the value of the first or last line, not 0.
double COrderDocument::GetBillLineNet(int32_t line) const {
    return m_store->billLineNet[ClampInt(0, line, kBillLines - 1)];
}

double COrderDocument::GetBillLineGross(int32_t line) const {
    return m_store->billLineGross[ClampInt(0, line, kBillLines - 1)];
}
