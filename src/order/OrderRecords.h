/*
 * Gives names to byte positions in an order and reads and writes them through the typed accessors
 * of CByteRecord. The classes for a seat and a bill supply sizes and inner offsets;
 * OrderDataRecord adds where each seat or bill starts, so its accessors work on the whole order.
 * Indexes are not checked here, so callers bring them into range first. Several fields hold a
 * number plus 1, which leaves 0 to mean none. An offset cannot be moved alone: its neighbours, the
 * sizes and the checks at the end depend on it.
 */
#pragma once
// The fixed layouts of an order: the 351,481-byte order data with its header,
// 25 names, 100 bill records and 100 line blocks (seats) of 200 lines, and the
// reference tables. The record travels unchanged through the central relay,
// so every offset is fixed; the bytes described as carried are kept as
// received. Offsets are written here once; every reader goes through them.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

// One seat of the order, 3,035 bytes: one column per line field, line i of a
// column at column offset + i x width.
class OrderLineBlock : public CByteRecord<3035> {
public:
    static constexpr int32_t kLines = 200;
    static constexpr size_t kBlockUsed = 0;         // int16, 1 once a line was added
    // The columns follow one another without gaps: 200 items of 2 bytes end at 402, 200 packed
    // bytes end at 602, and 200 prices of 4 bytes end at 1402. Changing the width of one would
    // shift those after it.
    static constexpr size_t kLineItem = 2;          // uint16 [200]
    // Three values share the byte: the mode in the low three bits, the percent bit with value 8,
    // and the service number in the upper four. A byte of 43 is 2 x 16 + 8 + 3, so service 2, a
    // percentage, mode 3.
    static constexpr size_t kLinePacked = 402;      // uint8 [200]: mode, percent, service
    static constexpr size_t kLinePrice = 602;       // float32 [200]
    static constexpr size_t kLineQuantity = 1402;   // float32 [200]
    static constexpr size_t kLineName = 2202;       // uint8 [200]
    static constexpr size_t kBlockChanged = 2402;   // uint8
    // Menu 2 and page 4 are stored as 205. The added 1 keeps menu 0, page 0 apart from an
    // untouched 0.
    static constexpr size_t kInvoicePage = 2403;    // int16: menu x 100 + page + 1
    static constexpr size_t kLineFlags = 2405;      // uint8 [200]: 1, 16, 32, 64, 128
    // One byte is enough because the order's settled tables have 250 entries, which leaves 0 free
    // for none.
    static constexpr size_t kLineSettledRef = 2605; // uint8 [200]: 1..250, 0 = none
    static constexpr size_t kSettledTime = 2805;    // int32
    static constexpr size_t kSettledAmount = 2809;  // float32
    static constexpr size_t kSettledId = 2813;      // int32
    static constexpr size_t kLineFlags2 = 2817;     // uint8 [200]
    static constexpr size_t kPairValue = 3017;      // 4 bytes
    static constexpr size_t kPairAmount = 3021;     // float32

    // Line flags.
    static constexpr uint8_t kFlagCombo = 1;
    static constexpr uint8_t kFlagOwnPrice = 16;
    static constexpr uint8_t kFlagModifier = 32;
    static constexpr uint8_t kFlagPopupChoice = 64;
    static constexpr uint8_t kFlag128 = 128;
    // Bit 3 of the packed byte: the line's price is a percentage.
    static constexpr uint8_t kPackedPercent = 8;
};
// The fields are reached by offset in raw bytes, so a data member or padding added to the class
// would change what is exchanged. This stops the build if that happens.
static_assert(sizeof(OrderLineBlock) == 3035, "OrderLineBlock is 3,035 bytes");

// One bill of the order, 411 bytes.
class OrderBillRecord : public CByteRecord<411> {
public:
    static constexpr int32_t kEntries = 100;
    static constexpr int32_t kPayments = 5;
    static constexpr int16_t kEntryWithoutLines = 10000;
    // A reader stops at the first 0, so the entries must stay without gaps or the later ones would
    // be lost. A full list has no closing 0, so the loop must also stop at kEntries.
    static constexpr size_t kBillEntries = 0; // int16 [100], ended by the first 0
    static constexpr size_t kByte200 = 200;
    static constexpr size_t kCallNumber = 201;
    static constexpr size_t kInvoiceNumber = 202; // int32
    static constexpr size_t kTime = 206;          // int32
    static constexpr size_t kByte214 = 214;
    static constexpr size_t kDiscountNumber = 215; // 1..29, 0 = none
    static constexpr size_t kDiscountValue = 216;  // float32
    // Modes, amounts, references and words are parallel columns with one position for each of the
    // five payments. Payment 2 has its mode at 222, its amount at 233, its reference at 253 and
    // its word at 295.
    static constexpr size_t kPaymentModes = 220;   // uint8 [5]
    static constexpr size_t kPaymentAmounts = 225; // float32 [5]
    static constexpr size_t kPaymentRefs = 245;    // int32 [5]
    static constexpr size_t kDiscountRef = 265;    // 20 bytes
    static constexpr size_t kDiscountRefSize = 20;
    static constexpr size_t kAdjustment = 285;   // float32
    static constexpr size_t kMemberNumber = 289; // int16
    static constexpr size_t kPaymentWords = 291; // int16 [5]
    static constexpr size_t kBillText = 301;     // 50 bytes
    static constexpr size_t kBillTextSize = 50;
    // The room, guest number, folio and guest name lie inside the 50 bytes of the bill text at
    // 301..350. A bill can hold one or the other: writing the text overwrites these fields, and
    // the reverse.
    static constexpr size_t kRoomNumber = 301;      // 16 bytes
    static constexpr size_t kGuestNumberText = 320; // up to 5 bytes
    static constexpr size_t kFolioText = 325;       // up to 6 bytes
    static constexpr size_t kGuestName = 331;       // 16 bytes
    static constexpr size_t kRoomTextSize = 16;
    static constexpr size_t kGuestNumberSize = 5;
    static constexpr size_t kFolioSize = 6;
    static constexpr size_t kTipLine = 351;   // 1..5, 0 = none
    static constexpr size_t kFlags = 352;     // 0x08: fixed taxes
    static constexpr size_t kValue353 = 353;  // 4 bytes
    static constexpr size_t kAmount357 = 357; // float32
    static constexpr size_t kLocalByte = 361;
    static constexpr size_t kPriceLevel = 362; // int8: 1..4, 0 = the order's
    static constexpr size_t kCarried363 = 363; // three int32
    // Five values that end at byte 395. The last 16 bytes of the record have no name here but
    // still count in its size.
    static constexpr size_t kFixedTaxes = 375; // float32 [5]

    static constexpr uint8_t kFlagFixedTaxes = 0x08;
};
static_assert(sizeof(OrderBillRecord) == 411, "OrderBillRecord is 411 bytes");

// The whole order, 351,481 bytes.
class OrderDataRecord : public CByteRecord<351481> {
public:
    // Table numbers from here on are running bills.
    static constexpr int32_t kFirstRunningBill = 10000;
    // Added to a bill entry's reference once its bill is settled.
    static constexpr int32_t kSettledMark = 3000;
    static constexpr int32_t kBlocks = 100;
    static constexpr int32_t kBills = 100;
    static constexpr int32_t kNames = 25;
    static constexpr int32_t kNameSize = 20;
    // Small enough for a line or a bill to point to an entry with a single byte, with 0 kept for
    // none.
    static constexpr int32_t kReferences = 250;
    // Lies outside the 0..199 that OpenTable allows for an employee, so it cannot be taken for a
    // real owner.
    static constexpr int16_t kNoOwner = 255;

    static constexpr size_t kRequestedTime = 0; // int32
    static constexpr size_t kOrderMode = 4;     // int8
    // Name 24 starts at 485 and ends at 505, where the count begins; a 26th name would overwrite
    // the count.
    static constexpr size_t kNames0 = 5;        // 25 x 20 bytes
    static constexpr size_t kNameCount = 505;   // int8 0..25
    static constexpr size_t kCarried506 = 506;
    static constexpr size_t kLastEmployee = 507;  // int16
    static constexpr size_t kOwnerEmployee = 509; // int16, 255 = none
    static constexpr size_t kReprintFlag = 511;
    static constexpr size_t kReferenceOffset = 512; // int16
    static constexpr size_t kOrderNumber = 514;     // int16
    // The 25 bytes include the terminator, so the name prompt stops at 24 characters.
    static constexpr size_t kOrderName = 516;       // 25 bytes
    static constexpr size_t kOrderNameSize = 25;
    static constexpr size_t kOrderState = 541;              // int32
    // The two large arrays lie back to back: 545 + 100 x 411 = 41645, and 41645 + 100 x 3,035 =
    // 345145, where the client reference starts.
    static constexpr size_t kBillRecords = 545;             // 100 x 411
    static constexpr size_t kLineBlocks = 41645;            // 100 x 3,035
    static constexpr size_t kClientRef = 345145;            // int32: client id + 1
    static constexpr size_t kHeldServiceNumber = 345149;    // int8
    static constexpr size_t kHighestServiceNumber = 345150; // int8
    static constexpr size_t kOpeningTime = 345151;          // int32
    static constexpr size_t kCarried345155 = 345155;
    static constexpr size_t kBillPrintState = 345159;
    static constexpr size_t kPriceLevel = 345160;       // 1..4, 0 = unset
    static constexpr size_t kRegionMark = 345161;       // int16
    static constexpr size_t kPostedRegion = 345163;     // int16: region + 1
    // The settled tables are parallel: entry i of each lies at its own start plus 4 x i, so an
    // entry's id, amount and time share one index.
    static constexpr size_t kSettledRefId = 345165;     // int32 [250]
    static constexpr size_t kSettledRefAmount = 346165; // float32 [250]
    static constexpr size_t kSettledRefTime = 347165;   // int32 [250]
    static constexpr size_t kCarried348165 = 348165;
    static constexpr size_t kEmailAddress = 348166; // 40 bytes
    static constexpr size_t kEmailAddressSize = 40;
    static constexpr size_t kBillRefValue = 348206;  // int32 [250]
    static constexpr size_t kBillRefAmount = 349206; // float32 [250]
    static constexpr size_t kBillRefTime = 350206;   // int32 [250]
    // One byte for each of the 250 bill references. Bill 99 is stored as 100, so the highest bill
    // fits and 0 stays free.
    static constexpr size_t kBillRefOwner = 351206;  // uint8 [250]: bill + 1
    static constexpr size_t kCarried351456 = 351456; // int16
    // The last named field. The 22 bytes after it belong to the record and count in its size.
    static constexpr size_t kOrderFlags = 351458;    // 0x01 print, 0x02 delay time

    static constexpr uint8_t kOrderFlagPrint = 0x01;
    static constexpr uint8_t kOrderFlagDelayTime = 0x02;

    // Where bill b, block b and the cells of a block's columns lie; the
    // arguments are already in range.
    static constexpr size_t BillAt(int32_t bill) {
        return kBillRecords +
               static_cast<size_t>(OrderBillRecord::kSize) * static_cast<size_t>(bill);
    }
    // Block 1 starts at 41645 + 3,035 = 44680.
    static constexpr size_t BlockAt(int32_t block) {
        return kLineBlocks +
               static_cast<size_t>(OrderLineBlock::kSize) * static_cast<size_t>(block);
    }
    static constexpr size_t LineAt(int32_t block, size_t column, int32_t line, size_t width) {
        return BlockAt(block) + column + width * static_cast<size_t>(line);
    }
    // Name 3 starts at 5 + 3 x 20 = 65.
    static constexpr size_t NameAt(int32_t index) {
        return kNames0 + static_cast<size_t>(kNameSize) * static_cast<size_t>(index);
    }

    // Line columns; block in 0..99 and line in 0..199, kept in range by the
    // caller.
    uint16_t GetLineItem(int32_t b, int32_t l) const {
        return GetUInt16(LineAt(b, OrderLineBlock::kLineItem, l, 2));
    }
    void SetLineItem(int32_t b, int32_t l, uint16_t v) {
        SetUInt16(LineAt(b, OrderLineBlock::kLineItem, l, 2), v);
    }
    uint8_t GetLinePacked(int32_t b, int32_t l) const {
        return GetUInt8(LineAt(b, OrderLineBlock::kLinePacked, l, 1));
    }
    // Replaces the whole byte, so a caller that changes the mode alone has to put the percent bit
    // and the service number back.
    void SetLinePacked(int32_t b, int32_t l, uint8_t v) {
        SetUInt8(LineAt(b, OrderLineBlock::kLinePacked, l, 1), v);
    }
    float GetLinePrice(int32_t b, int32_t l) const {
        return GetFloat(LineAt(b, OrderLineBlock::kLinePrice, l, 4));
    }
    // The price is kept as a float32; the document's GetLinePrice widens it to double but gains no
    // precision by that.
    void SetLinePrice(int32_t b, int32_t l, float v) {
        SetFloat(LineAt(b, OrderLineBlock::kLinePrice, l, 4), v);
    }
    float GetLineQuantity(int32_t b, int32_t l) const {
        return GetFloat(LineAt(b, OrderLineBlock::kLineQuantity, l, 4));
    }
    void SetLineQuantity(int32_t b, int32_t l, float v) {
        SetFloat(LineAt(b, OrderLineBlock::kLineQuantity, l, 4), v);
    }
    uint8_t GetLineName(int32_t b, int32_t l) const {
        return GetUInt8(LineAt(b, OrderLineBlock::kLineName, l, 1));
    }
    void SetLineName(int32_t b, int32_t l, uint8_t v) {
        SetUInt8(LineAt(b, OrderLineBlock::kLineName, l, 1), v);
    }
    uint8_t GetLineFlags(int32_t b, int32_t l) const {
        return GetUInt8(LineAt(b, OrderLineBlock::kLineFlags, l, 1));
    }
    // Writes the flags as a whole: to add one, read them, combine the bit and write the result, or
    // the other flags are lost.
    void SetLineFlags(int32_t b, int32_t l, uint8_t v) {
        SetUInt8(LineAt(b, OrderLineBlock::kLineFlags, l, 1), v);
    }
    uint8_t GetLineSettledRef(int32_t b, int32_t l) const {
        return GetUInt8(LineAt(b, OrderLineBlock::kLineSettledRef, l, 1));
    }
    void SetLineSettledRef(int32_t b, int32_t l, uint8_t v) {
        SetUInt8(LineAt(b, OrderLineBlock::kLineSettledRef, l, 1), v);
    }
    uint8_t GetLineFlags2(int32_t b, int32_t l) const {
        return GetUInt8(LineAt(b, OrderLineBlock::kLineFlags2, l, 1));
    }
    void SetLineFlags2(int32_t b, int32_t l, uint8_t v) {
        SetUInt8(LineAt(b, OrderLineBlock::kLineFlags2, l, 1), v);
    }

    // Block fields.
    int16_t GetBlockUsed(int32_t b) const {
        return GetInt16(BlockAt(b) + OrderLineBlock::kBlockUsed);
    }
    void SetBlockUsed(int32_t b, int16_t v) {
        SetInt16(BlockAt(b) + OrderLineBlock::kBlockUsed, v);
    }
    uint8_t GetBlockChanged(int32_t b) const {
        return GetUInt8(BlockAt(b) + OrderLineBlock::kBlockChanged);
    }
    void SetBlockChanged(int32_t b, uint8_t v) {
        SetUInt8(BlockAt(b) + OrderLineBlock::kBlockChanged, v);
    }
    int16_t GetBlockInvoicePage(int32_t b) const {
        return GetInt16(BlockAt(b) + OrderLineBlock::kInvoicePage);
    }
    void SetBlockInvoicePage(int32_t b, int16_t v) {
        SetInt16(BlockAt(b) + OrderLineBlock::kInvoicePage, v);
    }
    int32_t GetBlockPairValue(int32_t b) const {
        return GetInt32(BlockAt(b) + OrderLineBlock::kPairValue);
    }
    float GetBlockPairAmount(int32_t b) const {
        return GetFloat(BlockAt(b) + OrderLineBlock::kPairAmount);
    }
    // Value and amount describe one pair and have no separate setters, so one cannot be changed
    // while the other stays old.
    void SetBlockPair(int32_t b, int32_t value, float amount) {
        SetInt32(BlockAt(b) + OrderLineBlock::kPairValue, value);
        SetFloat(BlockAt(b) + OrderLineBlock::kPairAmount, amount);
    }

    // Bill fields; bill in 0..99, entry in 0..99, payment in 0..4.
    int16_t GetBillEntry(int32_t bill, int32_t e) const {
        return GetInt16(BillAt(bill) + OrderBillRecord::kBillEntries + 2 * static_cast<size_t>(e));
    }
    void SetBillEntry(int32_t bill, int32_t e, int16_t v) {
        SetInt16(BillAt(bill) + OrderBillRecord::kBillEntries + 2 * static_cast<size_t>(e), v);
    }
    // In this and the following general accessors, field is an offset inside the bill, one of the
    // OrderBillRecord constants, not a position in the order. The type must fit the field: an
    // int32 written at kMemberNumber, which is an int16, would run into the first payment word.
    uint8_t GetBillByte(int32_t bill, size_t field) const { return GetUInt8(BillAt(bill) + field); }
    void SetBillByte(int32_t bill, size_t field, uint8_t v) { SetUInt8(BillAt(bill) + field, v); }
    int16_t GetBillInt16(int32_t bill, size_t field) const {
        return GetInt16(BillAt(bill) + field);
    }
    void SetBillInt16(int32_t bill, size_t field, int16_t v) { SetInt16(BillAt(bill) + field, v); }
    int32_t GetBillInt32(int32_t bill, size_t field) const {
        return GetInt32(BillAt(bill) + field);
    }
    void SetBillInt32(int32_t bill, size_t field, int32_t v) { SetInt32(BillAt(bill) + field, v); }
    float GetBillFloat(int32_t bill, size_t field) const { return GetFloat(BillAt(bill) + field); }
    void SetBillFloat(int32_t bill, size_t field, float v) { SetFloat(BillAt(bill) + field, v); }
    // Modes are one byte wide, so the payment index is added as it is; the amounts and references
    // below multiply it by 4 and the words by 2.
    uint8_t GetBillPaymentMode(int32_t bill, int32_t p) const {
        return GetUInt8(BillAt(bill) + OrderBillRecord::kPaymentModes + static_cast<size_t>(p));
    }
    float GetBillPaymentAmount(int32_t bill, int32_t p) const {
        return GetFloat(BillAt(bill) + OrderBillRecord::kPaymentAmounts +
                        4 * static_cast<size_t>(p));
    }
    int32_t GetBillPaymentRef(int32_t bill, int32_t p) const {
        return GetInt32(BillAt(bill) + OrderBillRecord::kPaymentRefs + 4 * static_cast<size_t>(p));
    }
    int16_t GetBillPaymentWord(int32_t bill, int32_t p) const {
        return GetInt16(BillAt(bill) + OrderBillRecord::kPaymentWords + 2 * static_cast<size_t>(p));
    }
    float GetBillFixedTax(int32_t bill, int32_t t) const {
        return GetFloat(BillAt(bill) + OrderBillRecord::kFixedTaxes + 4 * static_cast<size_t>(t));
    }

    // Header fields.
    int32_t GetRequestedTime() const { return GetInt32(kRequestedTime); }
    void SetRequestedTime(int32_t v) { SetInt32(kRequestedTime, v); }
    int8_t GetOrderMode() const { return GetInt8(kOrderMode); }
    void SetOrderMode(int8_t v) { SetInt8(kOrderMode, v); }
    int8_t GetNameCount() const { return GetInt8(kNameCount); }
    // The count is stored without a limit, so readers limit it themselves, as GetName does with
    // 0..25.
    void SetNameCount(int8_t v) { SetInt8(kNameCount, v); }
    int16_t GetLastEmployee() const { return GetInt16(kLastEmployee); }
    void SetLastEmployee(int16_t v) { SetInt16(kLastEmployee, v); }
    int16_t GetOwnerEmployee() const { return GetInt16(kOwnerEmployee); }
    // The int16 holds employee numbers as well as the 255 that stands for no owner.
    void SetOwnerEmployee(int16_t v) { SetInt16(kOwnerEmployee, v); }
    uint8_t GetReprintFlag() const { return GetUInt8(kReprintFlag); }
    void SetReprintFlag(uint8_t v) { SetUInt8(kReprintFlag, v); }
    int16_t GetReferenceOffset() const { return GetInt16(kReferenceOffset); }
    void SetReferenceOffset(int16_t v) { SetInt16(kReferenceOffset, v); }
    int16_t GetOrderNumber() const { return GetInt16(kOrderNumber); }
    // An int16 holds local tables, server tables and the running bills from 10000, up to 32767.
    void SetOrderNumber(int16_t v) { SetInt16(kOrderNumber, v); }
    int32_t GetOrderState() const { return GetInt32(kOrderState); }
    void SetOrderState(int32_t v) { SetInt32(kOrderState, v); }
    int32_t GetClientRef() const { return GetInt32(kClientRef); }
    // Takes the client id plus 1, as AskClientPhone passes it; the bare id would point to the
    // client before, and id 0 would read as none.
    void SetClientRef(int32_t v) { SetInt32(kClientRef, v); }
    int8_t GetHeldServiceNumber() const { return GetInt8(kHeldServiceNumber); }
    void SetHeldServiceNumber(int8_t v) { SetInt8(kHeldServiceNumber, v); }
    int8_t GetHighestServiceNumber() const { return GetInt8(kHighestServiceNumber); }
    void SetHighestServiceNumber(int8_t v) { SetInt8(kHighestServiceNumber, v); }
    int32_t GetOpeningTime() const { return GetInt32(kOpeningTime); }
    void SetOpeningTime(int32_t v) { SetInt32(kOpeningTime, v); }
    uint8_t GetBillPrintState() const { return GetUInt8(kBillPrintState); }
    void SetBillPrintState(uint8_t v) { SetUInt8(kBillPrintState, v); }
    uint8_t GetPriceLevelByte() const { return GetUInt8(kPriceLevel); }
    void SetPriceLevelByte(uint8_t v) { SetUInt8(kPriceLevel, v); }
    int16_t GetRegionMark() const { return GetInt16(kRegionMark); }
    void SetRegionMark(int16_t v) { SetInt16(kRegionMark, v); }
    int16_t GetPostedRegion() const { return GetInt16(kPostedRegion); }
    void SetPostedRegion(int16_t v) { SetInt16(kPostedRegion, v); }
    uint8_t GetOrderFlags() const { return GetUInt8(kOrderFlags); }
    // Sets the print and delay-time bits together, so changing one means carrying the other over.
    void SetOrderFlags(uint8_t v) { SetUInt8(kOrderFlags, v); }
};
static_assert(sizeof(OrderDataRecord) == 351481, "OrderDataRecord is 351,481 bytes");
// Ties the start of the line blocks to the number and size of the bills, so the arrays can neither
// overlap nor leave a gap.
static_assert(OrderDataRecord::BillAt(100) == OrderDataRecord::kLineBlocks);
// The same check for the end of the blocks: the first header field after them must start right
// where block 99 ends.
static_assert(OrderDataRecord::BlockAt(100) == OrderDataRecord::kClientRef);
