/*
 * Maps a bill onto named byte offsets in one raw record and gives the fields typed getters and
 * setters. An indexed accessor clamps its index, multiplies it by the element width, adds the
 * field offset and leaves the read or write to the record base class. One bill line is spread over
 * parallel arrays that share a line index, and payments and taxes work the same way. The setters
 * keep no fields in step with each other: totals, taxes and the discount rate agree just when the
 * caller, such as CBill::Recalculate, computes them in order.
 */
#pragma once
// The bill itself: the 19,370-byte packed block that the order document and
// the rentals keep raw, that bill building fills in a work copy and that the
// paid-in sends whole. Every field is reached through the typed accessors
// below; index arguments are clamped into their arrays, so no accessor ever
// leaves the block.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class BillDataBlock : public CByteRecord<19370> {
public:
    // The offsets below are literal numbers and do not follow this count. Raising it alone would
    // let each per-line array run into the field behind it.
    static constexpr int32_t kLines = 1000;
    // One slot index selects the transaction id, mode, amount and reference of the same payment.
    static constexpr int32_t kSlots = 5;
    // Also the row width of the tax-on-tax table, whose accessors spell it out as 5.
    static constexpr int32_t kTaxes = 5;
    static constexpr int32_t kRemarkLines = 25;
    // 25 lines of 20 bytes take 500 bytes, from 15330 up to the next field at 15830.
    static constexpr int32_t kRemarkLineSize = 20;
    static constexpr int32_t kRedistributions = 100;
    static constexpr int32_t kSeats = 100;
    static constexpr int32_t kTransfers = 100;
    static constexpr size_t kDiscountReferenceSize = 20;
    // All 16 bytes may be characters, so a reader has to stop at the size and not wait for a zero.
    static constexpr size_t kRoomGuestNameSize = 16;
    static constexpr size_t kRunningBillNameSize = 25;
    static constexpr size_t kRoomNumberSize = 17;

    // Field offsets from the start of the block.
    static constexpr size_t kEmployee = 0;                // int16
    static constexpr size_t kGuestCount = 2;              // int16
    // Byte 4 before it belongs to no named field. The odd offset also means that the number is not
    // aligned for an int32 pointer; go through the accessor.
    static constexpr size_t kBillNumber = 5;              // int32
    // 1000 floats take 4000 bytes, so the array ends at 9 + 4000 = 4009, exactly where the
    // discount number begins.
    static constexpr size_t kLineQuantity = 9;            // float[1000]
    // 1 to 29 name an entry of the discount table, which is indexed from 0; 0 stands for no
    // discount and gives a rate of 0 in Recalculate.
    static constexpr size_t kDiscountNumber = 4009;       // uint8
    static constexpr size_t kItemCountTotal = 4010;       // int16
    static constexpr size_t kSegment = 4012;              // uint8
    // An item id on item lines, but a packed popup qualifier and choice on lines flagged
    // kNonItemLine. Check the flag before looking the value up.
    static constexpr size_t kLineItemId = 4013;           // uint16[1000]
    static constexpr size_t kLineFlags = 6013;            // uint8[1000]
    static constexpr size_t kLineAmount = 7013;           // float[1000]
    static constexpr size_t kPaymentAdjustment = 11013;   // float
    static constexpr size_t kPaymentTrxId = 11017;        // int16[5]
    static constexpr size_t kPaymentMode = 11027;         // uint8[5]
    // An amount of 0 marks a slot that GetChangeDue and GetPaidAmount pass over.
    static constexpr size_t kPaymentAmount = 11032;       // float[5]
    static constexpr size_t kPaymentReference = 11052;    // int32[5]
    static constexpr size_t kDiscountReference = 11072;   // char[20]
    // Holds whole cents after Recalculate, which stores unrounded taxes here in between and rounds
    // them as its last step.
    static constexpr size_t kTaxAmount = 11092;           // float[5]
    // Written both by CBill::GetSubtotal, from the billable lines, and by Recalculate, from all
    // lines.
    static constexpr size_t kSubtotal = 11112;            // float
    static constexpr size_t kTableNumber = 11116;         // int16
    static constexpr size_t kTime = 11118;                // int32
    // The four bytes from 11122 to 11125, behind the time, have no name here.
    static constexpr size_t kCopyCount = 11126;           // uint8
    // A fraction of the subtotal and not a percentage: 0.1 on a subtotal of 50 is a discount of
    // 5.00. It may include a share for covered taxes.
    static constexpr size_t kDiscountRate = 11127;        // float
    static constexpr size_t kDepartment = 11131;          // uint8
    static constexpr size_t kKind = 11132;                // uint8
    static constexpr size_t kGuestNumber = 11133;         // int16
    static constexpr size_t kFolioNumber = 11135;         // int16
    static constexpr size_t kKeyPageRef = 11137;          // uint16
    static constexpr size_t kTicketNumber = 11139;        // uint8
    // Counts from 1, with 0 for no tip line; the tip settings are indexed by this value minus 1.
    static constexpr size_t kTipLine = 11140;             // uint8
    static constexpr size_t kTipAmount = 11141;           // float
    static constexpr size_t kReservedAmount = 11145;      // float
    static constexpr size_t kItemFlag163 = 11149;         // uint8
    // Bytes 11150 to 11153 before it are unnamed.
    static constexpr size_t kMemberNumber = 11154;        // int32
    static constexpr size_t kTrainingFlag = 11158;        // uint8
    static constexpr size_t kClientNumber = 11159;        // int32
    static constexpr size_t kZoneNumber = 11163;          // int16
    static constexpr size_t kCarried = 11165;             // int16
    static constexpr size_t kCustomerCount = 11171;       // int16
    static constexpr size_t kRoomGuestName = 11173;       // char[16]
    static constexpr size_t kSubKind = 11189;             // uint8
    static constexpr size_t kPaidInReferenceFlag = 11190; // uint8
    static constexpr size_t kSavedAmount = 11191;         // float
    static constexpr size_t kShowSavings = 11195;         // uint8
    static constexpr size_t kDiscountableAmount = 11196;  // float
    static constexpr size_t kStationNumber = 11200;       // uint8
    static constexpr size_t kByEmployee = 11201;          // int16
    static constexpr size_t kStatusFlags = 11203;         // uint8
    // Stored row by row, 25 floats in 100 bytes. The table ends at 11304, and the five bytes up to
    // the price level are unnamed.
    static constexpr size_t kTaxOnTax = 11204;            // float[5][5]
    static constexpr size_t kPriceLevel = 11309;          // uint8
    // Input to Recalculate, which works on a copy, so the taxable tip and the exemptions do not
    // show up here.
    static constexpr size_t kTaxBase = 11310;             // float[5]
    static constexpr size_t kLineSecondAmount = 11330;    // float[1000]
    static constexpr size_t kRemarkLineText = 15330;      // char[25][20]
    static constexpr size_t kLineRemarkIndex = 15830;     // uint8[1000]
    static constexpr size_t kRunningBillName = 16830;     // char[25]
    // Names the popup for a kNonItemLine line; together with the code in the id field it leads
    // Recalculate to the choice and its division.
    static constexpr size_t kLinePopupNumber = 16855;     // uint8[1000]
    // The popup numbers end at 17855, so two unnamed bytes lie in between.
    static constexpr size_t kRedistribution = 17857;      // int32[100]
    static constexpr size_t kRecorderTime = 18257;        // int32
    static constexpr size_t kRecorderAmount = 18261;      // float
    static constexpr size_t kSeatList = 18265;            // uint8[100]
    static constexpr size_t kClosedMarker = 18365;        // uint8
    static constexpr size_t kRecorderSlotByte = 18366;    // uint8[5]
    static constexpr size_t kRecorderSlotValue = 18371;   // int32[5]
    // The slot values end at 18391; the 40 bytes up to here are unnamed.
    static constexpr size_t kRecorderValueA = 18431;      // int32
    static constexpr size_t kRecorderValueB = 18435;      // int32
    static constexpr size_t kFidelityResult = 18439;      // int32
    static constexpr size_t kRoomNumber = 18443;          // char[17]
    // 100 entries of 8 bytes end at 19320, which leaves 50 bytes at the end of the block. They
    // still count in its size.
    static constexpr size_t kReceivedTransfer = 18520;    // {int32, float}[100]

    // Status flag bits.
    static constexpr uint8_t kFidelityAssigned = 0x08;
    static constexpr uint8_t kCancelled = 0x10;
    static constexpr uint8_t kPromoAssigned = 0x20;
    // Line flag bits.
    static constexpr uint8_t kModifierLine = 0x10;
    // ComputeTipAmount adds the amount of such a line to the tip basis without asking the item
    // table.
    static constexpr uint8_t kNonItemLine = 0x20;

    // Index clamps, inline: the per-line accessors run for every line of
    // every bill built.
    static constexpr int32_t Line(int32_t line) { return Clamp(line, kLines - 1); }
    // Slot 7 becomes 4 and slot -1 becomes 0.
    static constexpr int32_t Slot(int32_t slot) { return Clamp(slot, kSlots - 1); }
    static constexpr int32_t Tax(int32_t tax) { return Clamp(tax, kTaxes - 1); }

    // Per line.
    float GetLineQuantity(int32_t line) const { return GetFloat(kLineQuantity + 4 * Line(line)); }
    void SetLineQuantity(int32_t line, float v) { SetFloat(kLineQuantity + 4 * Line(line), v); }
    // Unsigned, so ids above 32767 stay positive when widened to int32.
    uint16_t GetLineItemId(int32_t line) const { return GetUInt16(kLineItemId + 2 * Line(line)); }
    void SetLineItemId(int32_t line, uint16_t v) { SetUInt16(kLineItemId + 2 * Line(line), v); }
    uint8_t GetLineFlags(int32_t line) const { return GetUInt8(kLineFlags + Line(line)); }
    // Replaces the whole byte. To change one bit, read the flags first and combine, or the other
    // bits are lost.
    void SetLineFlags(int32_t line, uint8_t v) { SetUInt8(kLineFlags + Line(line), v); }
    float GetLineAmount(int32_t line) const { return GetFloat(kLineAmount + 4 * Line(line)); }
    void SetLineAmount(int32_t line, float v) { SetFloat(kLineAmount + 4 * Line(line), v); }
    float GetLineSecondAmount(int32_t line) const {
        return GetFloat(kLineSecondAmount + 4 * Line(line));
    }
    void SetLineSecondAmount(int32_t line, float v) {
        SetFloat(kLineSecondAmount + 4 * Line(line), v);
    }
    uint8_t GetLineRemarkIndex(int32_t line) const {
        return GetUInt8(kLineRemarkIndex + Line(line));
    }
    void SetLineRemarkIndex(int32_t line, uint8_t v) { SetUInt8(kLineRemarkIndex + Line(line), v); }
    uint8_t GetLinePopupNumber(int32_t line) const {
        return GetUInt8(kLinePopupNumber + Line(line));
    }
    void SetLinePopupNumber(int32_t line, uint8_t v) { SetUInt8(kLinePopupNumber + Line(line), v); }

    // Per payment slot.
    int16_t GetPaymentTrxId(int32_t slot) const { return GetInt16(kPaymentTrxId + 2 * Slot(slot)); }
    void SetPaymentTrxId(int32_t slot, int16_t v) { SetInt16(kPaymentTrxId + 2 * Slot(slot), v); }
    uint8_t GetPaymentMode(int32_t slot) const { return GetUInt8(kPaymentMode + Slot(slot)); }
    void SetPaymentMode(int32_t slot, uint8_t v) { SetUInt8(kPaymentMode + Slot(slot), v); }
    float GetPaymentAmount(int32_t slot) const { return GetFloat(kPaymentAmount + 4 * Slot(slot)); }
    void SetPaymentAmount(int32_t slot, float v) { SetFloat(kPaymentAmount + 4 * Slot(slot), v); }
    int32_t GetPaymentReference(int32_t slot) const {
        return GetInt32(kPaymentReference + 4 * Slot(slot));
    }
    void SetPaymentReference(int32_t slot, int32_t v) {
        SetInt32(kPaymentReference + 4 * Slot(slot), v);
    }
    uint8_t GetRecorderSlotByte(int32_t slot) const {
        return GetUInt8(kRecorderSlotByte + Slot(slot));
    }
    void SetRecorderSlotByte(int32_t slot, uint8_t v) {
        SetUInt8(kRecorderSlotByte + Slot(slot), v);
    }
    int32_t GetRecorderSlotValue(int32_t slot) const {
        return GetInt32(kRecorderSlotValue + 4 * Slot(slot));
    }
    void SetRecorderSlotValue(int32_t slot, int32_t v) {
        SetInt32(kRecorderSlotValue + 4 * Slot(slot), v);
    }

    // Per tax; tax-on-tax element [t][k] is the amount of tax k that bears tax t.
    float GetTaxAmount(int32_t tax) const { return GetFloat(kTaxAmount + 4 * Tax(tax)); }
    // Narrows to single precision, so callers round in double first and convert last.
    void SetTaxAmount(int32_t tax, float v) { SetFloat(kTaxAmount + 4 * Tax(tax), v); }
    float GetTaxBase(int32_t tax) const { return GetFloat(kTaxBase + 4 * Tax(tax)); }
    void SetTaxBase(int32_t tax, float v) { SetFloat(kTaxBase + 4 * Tax(tax), v); }
    // Element [2][1] is number 5 * 2 + 1 = 11 and lies at 11204 + 44 = 11248. Both indexes are
    // clamped separately, so a too large k stays in its own row.
    float GetTaxOnTax(int32_t t, int32_t k) const {
        return GetFloat(kTaxOnTax + 4 * (5 * Tax(t) + Tax(k)));
    }
    void SetTaxOnTax(int32_t t, int32_t k, float v) {
        SetFloat(kTaxOnTax + 4 * (5 * Tax(t) + Tax(k)), v);
    }

    // Lists.
    int32_t GetRedistribution(int32_t i) const;
    void SetRedistribution(int32_t i, int32_t v);
    uint8_t GetSeat(int32_t i) const;
    void SetSeat(int32_t i, uint8_t v);
    int32_t GetTransferReference(int32_t i) const;
    float GetTransferAmount(int32_t i) const;
    // Writes both halves of an entry at once, so a reference is not left beside the amount of
    // another transfer.
    void SetTransfer(int32_t i, int32_t reference, float amount);
    // Remark line i (0..24), 20 bytes of which 19 characters.
    const uint8_t* GetRemarkLineBytes(int32_t i) const;
    void SetRemarkLine(int32_t i, const char* text);

    // Single fields.
    int16_t GetEmployee() const { return GetInt16(kEmployee); }
    void SetEmployee(int16_t v) { SetInt16(kEmployee, v); }
    int16_t GetGuestCount() const { return GetInt16(kGuestCount); }
    void SetGuestCount(int16_t v) { SetInt16(kGuestCount, v); }
    int32_t GetBillNumber() const { return GetInt32(kBillNumber); }
    void SetBillNumber(int32_t v) { SetInt32(kBillNumber, v); }
    uint8_t GetDiscountNumber() const { return GetUInt8(kDiscountNumber); }
    void SetDiscountNumber(uint8_t v) { SetUInt8(kDiscountNumber, v); }
    int16_t GetItemCountTotal() const { return GetInt16(kItemCountTotal); }
    void SetItemCountTotal(int16_t v) { SetInt16(kItemCountTotal, v); }
    uint8_t GetSegment() const { return GetUInt8(kSegment); }
    void SetSegment(uint8_t v) { SetUInt8(kSegment, v); }
    float GetPaymentAdjustment() const { return GetFloat(kPaymentAdjustment); }
    void SetPaymentAdjustment(float v) { SetFloat(kPaymentAdjustment, v); }
    void SetDiscountReference(const char* text) {
        SetText(kDiscountReference, kDiscountReferenceSize, text);
    }
    float GetSubtotal() const { return GetFloat(kSubtotal); }
    // Does not touch the cache flag of CBill: while that flag is 0, the next GetSubtotal there
    // overwrites the value with its own sum.
    void SetSubtotal(float v) { SetFloat(kSubtotal, v); }
    int16_t GetTableNumber() const { return GetInt16(kTableNumber); }
    void SetTableNumber(int16_t v) { SetInt16(kTableNumber, v); }
    int32_t GetTime() const { return GetInt32(kTime); }
    void SetTime(int32_t v) { SetInt32(kTime, v); }
    uint8_t GetCopyCount() const { return GetUInt8(kCopyCount); }
    void SetCopyCount(uint8_t v) { SetUInt8(kCopyCount, v); }
    float GetDiscountRate() const { return GetFloat(kDiscountRate); }
    // Recalculate goes on with its double after storing the rate, so later steps use more digits
    // than a reader of this field gets.
    void SetDiscountRate(float v) { SetFloat(kDiscountRate, v); }
    uint8_t GetDepartment() const { return GetUInt8(kDepartment); }
    void SetDepartment(uint8_t v) { SetUInt8(kDepartment, v); }
    uint8_t GetKind() const { return GetUInt8(kKind); }
    void SetKind(uint8_t v) { SetUInt8(kKind, v); }
    int16_t GetGuestNumber() const { return GetInt16(kGuestNumber); }
    void SetGuestNumber(int16_t v) { SetInt16(kGuestNumber, v); }
    int16_t GetFolioNumber() const { return GetInt16(kFolioNumber); }
    void SetFolioNumber(int16_t v) { SetInt16(kFolioNumber, v); }
    uint16_t GetKeyPageRef() const { return GetUInt16(kKeyPageRef); }
    void SetKeyPageRef(uint16_t v) { SetUInt16(kKeyPageRef, v); }
    uint8_t GetTicketNumber() const { return GetUInt8(kTicketNumber); }
    void SetTicketNumber(uint8_t v) { SetUInt8(kTicketNumber, v); }
    uint8_t GetTipLine() const { return GetUInt8(kTipLine); }
    void SetTipLine(uint8_t v) { SetUInt8(kTipLine, v); }
    float GetTipAmount() const { return GetFloat(kTipAmount); }
    void SetTipAmount(float v) { SetFloat(kTipAmount, v); }
    float GetReservedAmount() const { return GetFloat(kReservedAmount); }
    void SetReservedAmount(float v) { SetFloat(kReservedAmount, v); }
    uint8_t GetItemFlag163() const { return GetUInt8(kItemFlag163); }
    void SetItemFlag163(uint8_t v) { SetUInt8(kItemFlag163, v); }
    int32_t GetMemberNumber() const { return GetInt32(kMemberNumber); }
    void SetMemberNumber(int32_t v) { SetInt32(kMemberNumber, v); }
    uint8_t GetTrainingFlag() const { return GetUInt8(kTrainingFlag); }
    void SetTrainingFlag(uint8_t v) { SetUInt8(kTrainingFlag, v); }
    int32_t GetClientNumber() const { return GetInt32(kClientNumber); }
    void SetClientNumber(int32_t v) { SetInt32(kClientNumber, v); }
    int16_t GetZoneNumber() const { return GetInt16(kZoneNumber); }
    void SetZoneNumber(int16_t v) { SetInt16(kZoneNumber, v); }
    int16_t GetCarried() const { return GetInt16(kCarried); }
    void SetCarried(int16_t v) { SetInt16(kCarried, v); }
    int16_t GetCustomerCount() const { return GetInt16(kCustomerCount); }
    void SetCustomerCount(int16_t v) { SetInt16(kCustomerCount, v); }
    // Goes through SetTextField, unlike the other texts, because this name may use its full size
    // without a terminator.
    void SetRoomGuestName(const char* text) {
        SetTextField(kRoomGuestName, kRoomGuestNameSize, text);
    }
    uint8_t GetSubKind() const { return GetUInt8(kSubKind); }
    void SetSubKind(uint8_t v) { SetUInt8(kSubKind, v); }
    uint8_t GetPaidInReferenceFlag() const { return GetUInt8(kPaidInReferenceFlag); }
    void SetPaidInReferenceFlag(uint8_t v) { SetUInt8(kPaidInReferenceFlag, v); }
    float GetSavedAmount() const { return GetFloat(kSavedAmount); }
    void SetSavedAmount(float v) { SetFloat(kSavedAmount, v); }
    uint8_t GetShowSavings() const { return GetUInt8(kShowSavings); }
    void SetShowSavings(uint8_t v) { SetUInt8(kShowSavings, v); }
    float GetDiscountableAmount() const { return GetFloat(kDiscountableAmount); }
    void SetDiscountableAmount(float v) { SetFloat(kDiscountableAmount, v); }
    uint8_t GetStationNumber() const { return GetUInt8(kStationNumber); }
    void SetStationNumber(uint8_t v) { SetUInt8(kStationNumber, v); }
    int16_t GetByEmployee() const { return GetInt16(kByEmployee); }
    void SetByEmployee(int16_t v) { SetInt16(kByEmployee, v); }
    uint8_t GetStatusFlags() const { return GetUInt8(kStatusFlags); }
    // Replaces all status bits at once, so keep the bits already set when adding one.
    void SetStatusFlags(uint8_t v) { SetUInt8(kStatusFlags, v); }
    uint8_t GetPriceLevel() const { return GetUInt8(kPriceLevel); }
    void SetPriceLevel(uint8_t v) { SetUInt8(kPriceLevel, v); }
    void SetRunningBillName(const char* text) {
        SetText(kRunningBillName, kRunningBillNameSize, text);
    }
    int32_t GetRecorderTime() const { return GetInt32(kRecorderTime); }
    void SetRecorderTime(int32_t v) { SetInt32(kRecorderTime, v); }
    float GetRecorderAmount() const { return GetFloat(kRecorderAmount); }
    void SetRecorderAmount(float v) { SetFloat(kRecorderAmount, v); }
    uint8_t GetClosedMarker() const { return GetUInt8(kClosedMarker); }
    void SetClosedMarker(uint8_t v) { SetUInt8(kClosedMarker, v); }
    int32_t GetRecorderValueA() const { return GetInt32(kRecorderValueA); }
    void SetRecorderValueA(int32_t v) { SetInt32(kRecorderValueA, v); }
    int32_t GetRecorderValueB() const { return GetInt32(kRecorderValueB); }
    void SetRecorderValueB(int32_t v) { SetInt32(kRecorderValueB, v); }
    int32_t GetFidelityResult() const { return GetInt32(kFidelityResult); }
    void SetFidelityResult(int32_t v) { SetInt32(kFidelityResult, v); }
    void SetRoomNumber(const char* text) { SetText(kRoomNumber, kRoomNumberSize, text); }

private:
    // A text field without a terminator of its own (the room guest name):
    // up to size characters, zero-filled behind.
    void SetTextField(size_t offset, size_t size, const char* text);
    // Checks the lower end first and takes the highest valid index, not the count; hence the - 1
    // in the callers.
    static constexpr int32_t Clamp(int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }
};

// Stops the build when a data member, a virtual function or padding changes the size. It does not
// check single offsets, so a moved field has to be checked against its neighbours by hand.
static_assert(sizeof(BillDataBlock) == 19370, "BillDataBlock is 19,370 bytes");
