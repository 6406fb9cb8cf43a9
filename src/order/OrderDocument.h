#pragma once
// The open order of one table, running bill, quick-service order, take-out
// order or delivery while this terminal works on it: the order data with its
// seats (line blocks) and bills, what the server already holds of each line,
// the order screen's working areas, the void log and the two bills that bill
// building fills. One global document, g_orderDoc; its large parts live on
// the heap. Copies share the document's scratch buffer and never free it.
#include "billing/Bill.h"
#include "billing/ReversedPayment.h"
#include "order/OrderRecords.h"
#include "tables/VoidLogRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The order screen's fields kept in the document between its calls (the
// pending item, the queue, the pre-answers, the preset payment and the flags
// that other screens read).
struct OrderScreenArea {
    static constexpr int32_t kQueueSlots = 100;
    static constexpr int32_t kAutoItems = 11;

    int32_t closeRequest[2] = {};
    int32_t discountAsked = 0;
    int32_t memberInvoice = 0;
    int32_t copyHeld = 0; // survives Clear
    // The payment the settlement starts with, set by a payment key of the
    // order screen, the queue lane or a ticket sale: payment mode + 1, 0 =
    // none; 1,000,000,000 = ask the amount, 0 = the whole balance.
    int32_t presetPaymentMode = 0;
    double presetAmount = 0; // survives Clear
    int32_t noPrint = 0;
    int16_t pendingItem = 0; // item id + 1, 0 = none
    float pendingQuantity = 0;
    int32_t pendingForced = 0;
    double pendingPrice = 0;
    uint8_t pendingLevel = 0;
    int16_t popupPreAnswers[2][10] = {};
    int16_t remarkPreAnswers[5] = {};
    int32_t popupPreAnswered[2] = {};
    int32_t remarkPreAnswered[5] = {};
    int16_t queueItem[kQueueSlots] = {}; // item id + 1, 0 = free
    float queueQuantity[kQueueSlots] = {};
    int32_t queueMerge[kQueueSlots] = {};
    int32_t queueForced[kQueueSlots] = {};
    double queuePrice[kQueueSlots] = {};
    uint8_t queueLevel[kQueueSlots] = {};
    int32_t queueFlag[kQueueSlots] = {};
    int32_t promoCardUsed = 0;
    int32_t comboLineFlag = 0;
    int32_t tareGrams = 0;
    // Read and set by the main loop, the settlement and the bill separation.
    int32_t autoItemAdded[kAutoItems] = {};
    int32_t pendingFlag = 0;
    int32_t pendingValue = 0;
    int32_t pendingCount = 0;
    int32_t discountRequested = 0;
    int32_t withDiscount = 0;
    int32_t recorderSkip = 0;
    int32_t directSettlement = 0;
    int32_t directSettlementInvoice = 0;
    int32_t barMode = 0;

    // Empties the area except the copied-order flag and the amounts.
    void Clear();
};

// A float for every line of every seat, with a record of the seats written
// since the last Clear, so that clearing zeroes those rows alone. Rows are
// read in place; every write goes through Row, which records the seat.
class CSeatLineTable {
public:
    static constexpr int32_t kSeats = OrderDataRecord::kBlocks;
    static constexpr int32_t kLines = OrderLineBlock::kLines;

    const float* operator[](int32_t seat) const { return m_values[seat]; }
    float* Row(int32_t seat) {
        m_written[seat] = 1;
        return m_values[seat];
    }
    void Clear();

private:
    float m_values[kSeats][kLines] = {};
    uint8_t m_written[kSeats] = {};
};

class COrderDocument {
public:
    static constexpr int32_t kBlocks = OrderDataRecord::kBlocks;
    static constexpr int32_t kLines = OrderLineBlock::kLines;
    static constexpr int32_t kBills = OrderDataRecord::kBills;
    static constexpr int32_t kDataSize = OrderDataRecord::kSize;
    static constexpr int32_t kBillLines = 1000;
    static constexpr int32_t kPageHistorySize = 9999;
    static constexpr int32_t kKeyCacheEntries = 2000;
    static constexpr int32_t kKeyCaptionSize = 40;
    static constexpr int32_t kMemberEntries = 100;
    static constexpr int32_t kMemberEntrySize = 5;
    static constexpr int32_t kReplyWordSize = 50;
    static constexpr int32_t kClosedBillSize = 19236;
    // The price argument of AddLine that leaves the line's price as it is.
    static constexpr double kKeepPrice = -99999.0;
    // The order number that asks the server for a new delivery.
    static constexpr int32_t kNewDelivery = -9999;
    static constexpr const char* kTagPrefix = "*(!@";
    static constexpr const char* kTextMarker = "~!@#$%^&*(_+~!@#";

    // A copy owns no scratch buffer; the original allocates one.
    explicit COrderDocument(bool isCopy = false);
    virtual ~COrderDocument();
    COrderDocument(const COrderDocument&) = delete;
    COrderDocument& operator=(const COrderDocument&) = delete;

    // Copies the whole document from source. This document then points at
    // the source's scratch buffer and is marked as sharing it, so that it
    // never frees it; a scratch buffer of its own is freed first.
    void CopyFrom(const COrderDocument& source);
    bool SharesScratch() const { return m_sharesScratch != 0; }
    uint8_t* GetScratchBuffer() const { return m_scratchBuffer; }

    // The order data, as edited, as opened and as held for pasting.
    OrderDataRecord& LiveData() { return m_store->liveData; }
    const OrderDataRecord& LiveData() const { return m_store->liveData; }
    OrderDataRecord& OpenedData() { return m_store->openedData; }
    OrderDataRecord& CopyData() { return m_store->copyData; }
    OrderScreenArea& ScreenArea() { return m_store->screen; }
    const OrderScreenArea& ScreenArea() const { return m_store->screen; }

    // ----- The document (order document basics). -----
    void Clear();
    // Records what the server holds: the snapshot of every line with a
    // quantity, and each block's line count the index after its last such
    // line, so that a later added line overwrites nothing received.
    void TakeServerSnapshot();
    // Marks the seats whose lines differ from what the server holds and,
    // unless told not to, takes their quantities as sent.
    void MarkChangedBills(bool takeSent = true);
    // Clears every block's changed flag.
    void ClearChangeLog();
    int32_t DeleteLine(int32_t block, int32_t line, int32_t removeUnsent, int32_t* removed);
    void MarkBillChanged(int32_t block, int32_t flag);
    void NegateAllQuantities();

    bool HasOwner() const;
    int32_t GetOwnerEmployee() const;
    int32_t SetOwnerEmployee(int32_t employee);
    int32_t GetLastEmployee() const;
    int32_t SetLastEmployee(int32_t employee);
    int32_t GetTableNumber() const;
    bool HasQuantity(int32_t block, int32_t line) const;
    double GetQuantity(int32_t block, int32_t line) const;
    // The quantity not yet sent; with withCombo also less what combos took.
    double GetNewQuantity(int32_t block, int32_t line, int32_t withCombo) const;
    bool HasAnyQuantity() const;
    bool IsSnapshotEmpty() const;
    int32_t GetTagTime() const;
    void SetTagTime(int32_t time);
    void SetPlanSection(int32_t value) { m_planSection = static_cast<int16_t>(value); }
    int32_t GetPlanSection() const { return m_planSection; }
    int32_t SetKeyPage(int32_t page);
    int32_t GetKeyPage() const { return m_startKeyPage; }
    int32_t GetRegion() const { return m_region; }
    void SetRegion(int32_t region) { m_region = static_cast<int16_t>(region); }
    char* GetBillText(int32_t bill);
    int32_t GetPriceLevel();
    void SetPriceLevel(int32_t level);
    int32_t GetBillPriceLevel(int32_t bill);
    void SetBillPriceLevel(int32_t bill, int32_t level);
    void SetNewState(int32_t isNew);
    void SetOrderMode1();
    void SetOrderMode3();
    bool HasRegularName() const;
    bool HasReducedSentLine(int32_t strict) const;
    int32_t GetServiceKind(int32_t distinguish) const;

    // Kinds of order.
    bool IsQuickService() const;
    bool IsQuickServiceMode5() const;
    bool IsQuickServiceMode6() const;
    bool IsDelivery() const;
    bool IsDeliveryMode1() const;
    bool IsDispatchedDelivery() const;
    bool IsExistingTableOrder() const;
    bool IsExistingRunningBill() const;
    bool IsNewTableOrder() const;

    // Line counts and the server snapshot, by block and line.
    int32_t GetLineCount(int32_t block) const { return m_store->lineCount[Block(block)]; }
    void SetLineCount(int32_t block, int32_t count);
    float GetSentQuantity(int32_t block, int32_t line) const;
    void SetSentQuantity(int32_t block, int32_t line, float quantity);
    float GetComboUsedQuantity(int32_t block, int32_t line) const;
    // The combo replacement declined: the used quantities of the block's
    // lines join what combos already took, so that the same units are not
    // offered again.
    void AddComboUsedQuantities(int32_t block, const double* used);

    // ----- The wire form. -----
    // Writes the sent form into buffer (351,481 bytes); length receives the
    // number of bytes written.
    int32_t PackOrder(uint8_t* buffer, int32_t* length) const;
    // Clears the document and fills it from the received form; a section
    // that does not lie wholly within length ends the reading.
    int32_t UnpackOrder(const uint8_t* bytes, int32_t length);

    // ----- Opening and locking. -----
    int32_t OpenTable(int32_t table, int32_t employee, int32_t openKind, int32_t openRequest,
                      uint8_t* closedBill, int32_t relay, int32_t silent);
    // Receives an int32 length and that many bytes of a received order; a
    // length outside 0..351,481 is a broken transfer and nothing is read.
    int32_t ReceiveOrder(int32_t takeSnapshot);
    // The phone buffer (11 bytes) of the main loop, offered by the client
    // prompt; null for none.
    void SetPhoneBuffer(char* phone) { m_phoneBuffer = phone; }
    int32_t IsOpenedEmpty() const { return m_openedEmpty; }
    int32_t IsLockedAtRegion() const { return m_lockedAtRegion; }
    int32_t IsNewDeliveryCreated() const { return m_newDeliveryCreated; }
    // The order screen's status panel and obligatory keys of an empty table.
    int32_t GetShowStatusPanel() const { return m_showStatusPanel; }
    void SetShowStatusPanel(int32_t on) { m_showStatusPanel = on; }
    int32_t GetObligatoryPressed() const { return m_obligatoryPressed; }
    void SetObligatoryPressed(int32_t count) { m_obligatoryPressed = count; }
    // The service number (course) given to new lines, 0..9.
    int32_t GetServiceNumber() const { return m_serviceNumber; }
    void SetServiceNumber(int32_t number);
    // The free message or the scheduled-date tag sent with the order.
    char* GetOrderMessage() { return m_store->orderMessage; }

    // ----- Saving and releasing. -----
    // The order's fields into the open request; 0 when not all were sent.
    [[nodiscard]] int32_t SendOrder();
    // The saves: 1 when the whole order reached the server, else 0.
    [[nodiscard]] int32_t PutTable(int32_t unlock, int32_t log);
    [[nodiscard]] int32_t PutTableNoCommand(int32_t unlock, int32_t update);
    [[nodiscard]] int32_t PutTableNoCommandUpdate();
    int32_t ReleaseTable();
    int32_t ClearKitchenScreen();
    int32_t SendToKitchenScreen();

    // ----- Checks before an item is added. -----
    int32_t CheckIncludedItem(int32_t item, int32_t seat, float quantity);
    int32_t CheckItemAvailable(int32_t item, float quantity);

    // ----- Queries, page history and the combo queue. -----
    bool HasBillLines(int32_t block) const;
    uint16_t GetLineItem(int32_t block, int32_t line) const;
    double GetLinePrice(int32_t block, int32_t line) const;
    int32_t GetLinePriceMode(int32_t block, int32_t line) const;
    int32_t GetLineNumberHigh(int32_t block, int32_t line) const;
    bool IsLineFlag1(int32_t block, int32_t line) const { return Flag(block, line, 1); }
    bool IsLineFlag16(int32_t block, int32_t line) const { return Flag(block, line, 16); }
    bool IsLineFlag32(int32_t block, int32_t line) const { return Flag(block, line, 32); }
    bool IsLineFlag64(int32_t block, int32_t line) const { return Flag(block, line, 64); }
    bool IsLineFlag128(int32_t block, int32_t line) const { return Flag(block, line, 128); }
    bool IsLineMarked(int32_t block, int32_t line) const;
    bool IsFollowedByRemark(int32_t block, int32_t line) const;
    int32_t FindMainLine(int32_t block, int32_t n) const;
    int32_t MarkBlockUsed(int32_t block);
    // Inline: bill building and the table operations test all 100 bills.
    bool IsBillUsed(int32_t bill, int32_t excludeSpecial) const {
        const int32_t first = Live().GetBillEntry(Bill(bill), 0);
        return first > 0 && (excludeSpecial == 0 || first < 1000);
    }
    // Name index, clamped to the names there are (and below 25); the name
    // ends within its 20 bytes.
    char* GetName(int32_t index);
    bool HasRunningBillName() const;
    char* GetRunningBillName();
    int32_t GetOpeningTime() const;
    int32_t GetElapsedMinutes() const;
    bool IsDeliveryMode3(int32_t ignoreDispatch) const;
    int32_t PushPage(int32_t page, int32_t keep, int32_t subPage);
    int32_t GetPageDepth() const;
    int32_t GetTopPage() const;
    int32_t GetCurrentKeyPage() const;
    int32_t PopPage();
    int32_t ClearPageHistory();
    int32_t GetTopKeep() const;
    int32_t GetTopSubPage() const;
    int32_t SetTopSubPage(int32_t subPage);
    int32_t QueueComboComponents(int32_t combo, float factor, int32_t tag, int32_t simpleOnly,
                                 int32_t unused);

    // ----- Bill building. -----
    // Rebuilds builtBill from the order: mode 0 bill record bill, 1 the whole
    // order, 2 block bill alone. Returns the document's bill.
    CBill* BuildBill(int32_t mode, int32_t bill);
    CBill& GetBuiltBill() { return m_builtBill; }
    CBill& GetPrintBill() { return m_printBill; }
    // Net and gross amounts of the last built bill's lines, and the index of
    // its first line from the block numbered as the bill argument.
    double GetBillLineNet(int32_t line) const;
    double GetBillLineGross(int32_t line) const;
    int32_t GetBillFirstLine() const { return m_billFirstLine; }

    // ----- The order-taking screen (OrderScreen*.cpp). -----
    // Runs the screen on one seat; the result tells the caller what next.
    int32_t RunOrderScreen(int32_t seat);
    // Empties entry k of the key caption cache.
    void ClearKeyCacheEntry(int32_t k);
    // Holds the whole order (names, line counts and line blocks) for
    // pasting; the order then counts as unmodified (SpecialMenu.cpp).
    void CopyOrderForPaste();
    // Puts the held order back, into every seat or into seat 0 alone, with
    // the current price mode on its lines.
    void PasteCopiedOrder(bool seatZeroOnly, int32_t priceMode);
    // Appends seat 0 of this order to the existing running bill number of
    // owner; when a line finds no room the running bill is unlocked and the
    // order restored. 1 appended, 0 not opened, -1 restored
    // (OrderScreenLeave.cpp).
    int32_t MergeIntoRunningBill(int32_t number, int32_t owner);

    // ----- Line helpers and order state (tables). -----
    int32_t AddLine(int32_t block, int32_t item, int32_t packed, float quantity, int32_t nameIndex,
                    double price, const uint8_t* flags, int32_t reserve);
    int32_t InsertLineGap(int32_t block, int32_t line, int32_t n);
    int32_t AddName(const char* text);
    // Prices each run of popup-choice lines; each result goes to the line of
    // the code it prices.
    int32_t EvaluateBillPopups(int32_t priceLevel, int32_t block, double amounts[kLines]);
    int32_t GetBillBlockRef(int32_t bill, int32_t entry) const;
    bool IsOrderMode10() const;
    int32_t SetReferenceOffset();
    int32_t GetOrderTime() const;
    bool IsPrintFlagSet() const;
    bool IsPrintFlagClear() const;
    int32_t GetOrderState() const;
    bool IsBillPrintUnset() const;
    bool IsBillPrintMode2() const;
    void SetBillPrintMode(int32_t flag);
    int32_t SetPendingValue(int32_t value);
    // The payments of a closed invoice that this order, its refund, gave
    // back in their own modes already; the refund's bill takes them when it
    // is settled, so the drawer pays back only the rest. Cleared when an
    // order is opened.
    void HoldRefundPayments(const ReversedPayment* payments, int32_t count);
    int32_t GetHeldRefundCount() const { return m_heldRefundCount; }
    const ReversedPayment& GetHeldRefund(int32_t k) const { return m_heldRefunds[k]; }
    int32_t GetPendingCount() const;
    int32_t SetSaleKind(int32_t n);
    void SetNoPrintText();
    int32_t IsAutoItemAdded(int32_t index) const;
    int32_t MarkAutoItemAdded(int32_t index);
    bool HasRegionMark() const;
    bool HasUsedBillAtTable() const;
    bool IsLineBlockReferenced(int32_t block) const;
    int32_t GetLineCopyBits(int32_t block, int32_t line) const;
    bool IsModified() const { return m_modified != 0; }
    bool HasNonZeroLine() const;
    bool HasSentLines() const;
    bool HasClient() const;
    int32_t GetClientNumber() const { return m_clientNumber; }
    void SetClientNumber(int32_t number) { m_clientNumber = number; }
    // Copies the item lines of the current client's history into the order.
    int32_t LoadClientItems();

    // ----- The void log (tables). -----
    int32_t LogVoidedLine(int32_t block, int32_t item, int32_t priceMode, float quantity,
                          double price);
    int32_t FlushVoidLog();
    void LogLineGroupVoid(double quantity, int32_t block, int32_t line, int32_t includeLine);
    // Enters a main line's fall from before to after: the units the server
    // never had go to the void log at once; those it holds are held back
    // until the order is saved (a release leaves them on the server).
    void LogLineReduction(int32_t block, int32_t line, int32_t item, int32_t priceMode,
                          float before, float after, double price);
    const VoidLogRecord& GetVoidLog() const { return m_store->voidLog; }
    const VoidLogRecord& GetHeldVoids() const { return m_store->heldVoids; }
    // Forgets the held-back units: the server keeps them.
    void DropHeldVoids();

    // ----- Transfer locks (tables). -----
    int32_t LockTransferTables(int32_t from, int32_t to);
    int32_t UnlockTransferTables(int32_t from, int32_t to);

    // ----- Table transfers and combinations (tables). -----
    // The pickers give 0 nothing done, 1 done (no table loaded), 2 done and
    // the resulting table loaded; the executors 1 done, 0 not.
    static constexpr int32_t kOwnTable = -99999;
    int32_t RunTransferTable(int32_t openAfter, int32_t source);
    int32_t TransferTable(int32_t source, int32_t target, int32_t openAfter, int32_t employee);
    int32_t RunTransferSeats(int32_t seat, int32_t openAfter);
    int32_t TransferSeat(int32_t source, int32_t seat, int32_t target, int32_t targetSeat,
                         int32_t openAfter, int32_t employee);
    int32_t RunCombineTables(int32_t openAfter);
    int32_t CombineTables(int32_t source, int32_t target, int32_t openAfter, int32_t employee);
    int32_t IsEmployeeAllowed(int32_t employee);

    // ----- Split by percentage (tables). -----
    int32_t RunSplitByPercent(int32_t unused);

    // ----- Table order operations (tables). -----
    int32_t AttachClient(int32_t loadItems, int32_t asDelivery);
    void ApplyDeliveryDelay();
    int32_t AskDeliveryDiscount();
    void AskVisitorMembers();
    int32_t AddMemberEntry(int32_t member, int32_t byte);
    int32_t SendMemberAssignment(int32_t employee, int32_t invoice);
    int32_t GetMemberEntryCount() const { return m_store->memberEntryCount; }
    int32_t CheckBillDivisions();
    int32_t SaveIfModified();

    // ----- Table void and payment voids (tables). -----
    int32_t VoidTable(int32_t number, int32_t employee, int32_t mode);
    int32_t VoidAllPayments();
    int32_t VoidBillPayments(int32_t bill);
    int32_t VoidAllPaymentsAndOffsets();
    int32_t VoidFirstPaymentAndOffsets(int32_t bill);
    int32_t BillHasQuantity(int32_t bill) const;
    int32_t VoidPaymentsOfEmptyBills();

    // ----- Delivery review and line list (tables). -----
    int32_t RunBillPicker(int32_t showBills, int32_t driver);
    int32_t RunBillLineList(int32_t mode, int32_t okAllowed);

    // ----- Earlier invoices and bill compaction (billing). -----
    // Reference lists are three parallel arrays of 100 entries: invoice
    // numbers, times and amounts; a missing array is a missing list.
    int32_t CollectEarlierInvoices(int32_t bill, int32_t count, int32_t* invoices, int32_t* times,
                                   double* amounts, int32_t mode);
    int32_t StoreBillReferences(int32_t bill, const int32_t* invoices, const int32_t* times,
                                const double* amounts);
    int32_t LoadBillReferences(int32_t bill, int32_t* invoices, int32_t* times, double* amounts);
    void ClearBillReferenceTable();
    int32_t CompactBills();
    int32_t RemoveEmptyLines();

private:
    // Everything large, on the heap.
    struct Store {
        OrderDataRecord liveData;
        OrderDataRecord openedData;
        OrderDataRecord copyData;
        VoidLogRecord voidLog;
        // Units taken off that the server holds, and the line of each.
        VoidLogRecord heldVoids;
        int32_t heldVoidLines[VoidLogRecord::kEntries] = {};
        OrderScreenArea screen;
        int32_t lineCount[kBlocks] = {};
        int32_t copyLineCount[kBlocks] = {};
        CSeatLineTable sentQuantity;
        CSeatLineTable comboUsedQuantity;
        double billLineNet[kBillLines] = {};
        double billLineGross[kBillLines] = {};
        // The leading lines of both tables that may be non-zero; the rest are.
        int32_t billLinesWritten = 0;
        char keyCaptions[kKeyCacheEntries][kKeyCaptionSize] = {};
        int32_t keyValues[kKeyCacheEntries] = {};
        int32_t separationTable[kBlocks][kBlocks] = {};
        int32_t redistributionLists[kBlocks][kBlocks] = {};
        int32_t pagePage[kPageHistorySize] = {};
        int32_t pageKeep[kPageHistorySize] = {};
        int32_t pageSubPage[kPageHistorySize] = {};
        int32_t pageCount = 0;
        uint8_t memberEntries[kMemberEntries * kMemberEntrySize] = {};
        int32_t memberEntryCount = 0;
        char orderMessage[30] = {};
    };

    // Index clamps, inline: every per-line accessor and loop of the
    // document runs through them.
    static constexpr int32_t Block(int32_t block) { return ClampIndex(block, kBlocks - 1); }
    static constexpr int32_t Line(int32_t line) { return ClampIndex(line, kLines - 1); }
    static constexpr int32_t Bill(int32_t bill) { return ClampIndex(bill, kBills - 1); }
    static constexpr int32_t ClampIndex(int32_t v, int32_t hi) {
        return v < 0 ? 0 : v > hi ? hi : v;
    }
    bool Flag(int32_t block, int32_t line, uint8_t mask) const;
    // Clear without the order data, which its caller empties.
    void ClearState();
    const OrderDataRecord& Live() const { return m_store->liveData; }
    OrderDataRecord& Live() { return m_store->liveData; }

    // Opening, in OrderOpening.cpp. OpenFromServer gives 1 with the order
    // received, 2 with a closed invoice copied out, 0 when refused.
    int32_t OpenFromServer(int32_t& table, int32_t employee, int32_t openKind, int32_t openRequest,
                           uint8_t* closedBill, int32_t silent);
    int32_t LockAtRegion(int32_t table);
    int32_t CompleteNewOrder(int32_t table, int32_t employee, int32_t newDelivery);
    int32_t ReleaseOnCancel();
    // One cover line of the item in each of the first guests seats, none
    // after them.
    void SetGuestCovers(int32_t coverItem, int32_t guests);
    // The prompts of the opening, in OrderPrompts.cpp: 1 (or the guest
    // count) to go on, 0 when the user gave up.
    int32_t AskClientPhone();
    int32_t AskOrderName();
    int32_t AskGuests();
    int32_t AskRetryAtBranch();
    // A void log entry, with the log's header as the order stands.
    int32_t AddVoidEntry(VoidLogRecord& log, int32_t block, int32_t item, int32_t priceMode,
                         float quantity, double price);
    // The held-back units the save loses, into the void log.
    void MoveHeldVoids();
    // Saving, in OrderSaving.cpp: the relay log of a save.
    void LogToRegion();
    // "TRANSFERTABLEUNLOCK" of the two numbers, in TransferLocks.cpp.
    int32_t SendTableUnlock(int32_t first, int32_t second);
    // The release after a refused transfer: only the target when the
    // caller loads a table afterwards, else both (TableTransfer.cpp).
    void ReleaseForOpenAfter(int32_t source, int32_t target, int32_t openAfter);
    // One build of a bill, the state its steps share (BillBuilding.cpp).
    struct BillBuild;

    std::unique_ptr<Store> m_store;
    char* m_phoneBuffer = nullptr;
    int32_t m_sharesScratch = 0;
    int32_t m_lockedAtRegion = 0;
    ReversedPayment m_heldRefunds[5];
    int32_t m_heldRefundCount = 0;
    int32_t m_newDeliveryCreated = 0;
    int32_t m_openedEmpty = 0;
    int32_t m_showStatusPanel = 0;
    int32_t m_obligatoryPressed = 0;
    int32_t m_billFirstLine = 0;
    int32_t m_clientNumber = 0;
    int32_t m_serviceNumber = 0;
    int32_t m_startKeyPage = 0;
    int16_t m_region = 0;
    int32_t m_modified = 0;
    int16_t m_planSection = -1;
    uint8_t* m_scratchBuffer = nullptr;
    CBill m_builtBill;
    CBill m_printBill;
};

extern COrderDocument g_orderDoc;
