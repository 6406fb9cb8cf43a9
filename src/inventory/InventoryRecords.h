/*
 * Lays typed accessors over raw byte blocks, so that a record can be received into and sent from
 * its own storage without conversion. The classes add constants and methods but no data members to
 * CByteRecord, and the assertions hold their sizes to the byte count of the message. A getter
 * works out an offset and reads there; a setter writes there at once, with nothing cached.
 * Repeated data is kept as parallel arrays, where the same index in each array describes the same
 * line, slot or location.
 */
#pragma once
// The records of the inventory screens as they travel between the terminal
// and the server: one inventory item, one requisition, the entries of the
// requisition and item searches, the query block of the requisition and
// purchase screens, one purchase and the stock of a sale item at the point
// of sale. Bytes the terminal does not read travel back unchanged. Location,
// line and slot indexes are clamped into their ranges; texts are read within
// their fields, so a server text without its NUL never reads beyond it.
#include "link/ByteRecord.h"

#include <cstdint>

// A text field of a record, copied into a scratch buffer: at most width
// characters, up to the first NUL.
const char* InventoryFieldText(const uint8_t* field, int32_t width);

// Part of the wire layout and not just a limit: in the item record 50 floats from 400 end at 600,
// where the recipe factor starts, so another value would need new offsets.
constexpr int32_t kInventoryLocations = 50;

// Stock, positions and references each have one entry per location and share the index from
// Location. Byte ranges without a constant, such as 0 to 9 and 12 to 359, have no accessor here
// and keep what was received.
class InventoryItemRecord : public CByteRecord<1155> {
public:
    static constexpr int32_t kSupplier = 10;        // int16
    static constexpr int32_t kDescription = 360;    // 40
    static constexpr int32_t kStock = 400;          // float[50]
    static constexpr int32_t kRecipeFactor = 600;   // float
    static constexpr int32_t kRecipeUnit = 604;     // 10
    static constexpr int32_t kPurchaseFactor = 614; // float
    static constexpr int32_t kInventoryUnit = 618;  // 10
    static constexpr int32_t kPurchaseUnit = 628;   // 10
    // This and the next four constants mark floats; the gaps at 646 and 658 belong to no accessor.
    static constexpr int32_t kMinimum = 638;
    static constexpr int32_t kMaximum = 642;
    static constexpr int32_t kPreparationCost = 650;
    static constexpr int32_t kWaste = 654;
    static constexpr int32_t kEnergy = 662;
    static constexpr int32_t kCode = 666;      // 20
    // Four bytes per location: location 3 starts at 686 + 12 = 698. A position may fill all four
    // and then has no NUL.
    static constexpr int32_t kPositions = 686; // char[50][4]
    static constexpr int32_t kOrderCode = 886; // 15
    static constexpr int32_t kWeighed = 902;
    static constexpr int32_t kCategory = 904;
    static constexpr int32_t kTare = 920;           // int16
    static constexpr int32_t kGramsPerUnit = 924;   // int16
    static constexpr int32_t kTolerance = 926;      // float
    static constexpr int32_t kReference = 930;      // float[50]
    static constexpr int32_t kDescriptionSize = 40;
    static constexpr int32_t kUnitSize = 10;
    static constexpr int32_t kCodeSize = 20;
    static constexpr int32_t kPositionSize = 4;
    static constexpr int32_t kOrderCodeSize = 15;

    // An index of 60 becomes 49 and -1 becomes 0. A wrong location therefore reads or overwrites
    // the data of a real one without any error, so callers must check indexes themselves.
    static int32_t Location(int32_t location);

    int32_t GetSupplier() const { return GetInt16(kSupplier); }
    void SetSupplier(int32_t s) { SetInt16(kSupplier, static_cast<int16_t>(s)); }
    const char* GetDescription() const { return Text(kDescription, kDescriptionSize); }
    void SetDescription(const char* t) { SetText(kDescription, kDescriptionSize, t); }
    float GetStock(int32_t location) const { return GetFloat(kStock + 4 * Location(location)); }
    void SetStock(int32_t location, float q) { SetFloat(kStock + 4 * Location(location), q); }
    float GetRecipeFactor() const { return GetFloat(kRecipeFactor); }
    void SetRecipeFactor(float f) { SetFloat(kRecipeFactor, f); }
    const char* GetRecipeUnit() const { return Text(kRecipeUnit, kUnitSize); }
    void SetRecipeUnit(const char* t) { SetText(kRecipeUnit, kUnitSize, t); }
    float GetPurchaseFactor() const { return GetFloat(kPurchaseFactor); }
    void SetPurchaseFactor(float f) { SetFloat(kPurchaseFactor, f); }
    const char* GetInventoryUnit() const { return Text(kInventoryUnit, kUnitSize); }
    void SetInventoryUnit(const char* t) { SetText(kInventoryUnit, kUnitSize, t); }
    const char* GetPurchaseUnit() const { return Text(kPurchaseUnit, kUnitSize); }
    void SetPurchaseUnit(const char* t) { SetText(kPurchaseUnit, kUnitSize, t); }
    float GetMinimum() const { return GetFloat(kMinimum); }
    void SetMinimum(float v) { SetFloat(kMinimum, v); }
    float GetMaximum() const { return GetFloat(kMaximum); }
    void SetMaximum(float v) { SetFloat(kMaximum, v); }
    float GetPreparationCost() const { return GetFloat(kPreparationCost); }
    void SetPreparationCost(float v) { SetFloat(kPreparationCost, v); }
    float GetWaste() const { return GetFloat(kWaste); }
    void SetWaste(float v) { SetFloat(kWaste, v); }
    float GetEnergy() const { return GetFloat(kEnergy); }
    void SetEnergy(float v) { SetFloat(kEnergy, v); }
    const char* GetCode() const { return Text(kCode, kCodeSize); }
    void SetCode(const char* t) { SetText(kCode, kCodeSize, t); }
    bool HasCode() const { return !IsTextEmpty(kCode); }
    const char* GetPosition(int32_t location) const {
        return Text(kPositions + kPositionSize * Location(location), kPositionSize);
    }
    void SetPosition(int32_t location, const char* t) {
        SetText(kPositions + kPositionSize * Location(location), kPositionSize, t);
    }
    const char* GetOrderCode() const { return Text(kOrderCode, kOrderCodeSize); }
    void SetOrderCode(const char* t) { SetText(kOrderCode, kOrderCodeSize, t); }
    bool HasOrderCode() const { return !IsTextEmpty(kOrderCode); }
    bool IsWeighed() const { return GetUInt8(kWeighed) != 0; }
    void SetWeighed(bool on) { SetUInt8(kWeighed, on ? 1 : 0); }
    int32_t GetCategory() const { return GetUInt8(kCategory); }
    // One unsigned byte: 255 is the highest category that comes back unchanged, and 256 would be
    // stored as 0.
    void SetCategory(int32_t c) { SetUInt8(kCategory, static_cast<uint8_t>(c)); }
    int32_t GetTare() const { return GetInt16(kTare); }
    void SetTare(int32_t g) { SetInt16(kTare, static_cast<int16_t>(g)); }
    int32_t GetGramsPerUnit() const { return GetInt16(kGramsPerUnit); }
    void SetGramsPerUnit(int32_t g) { SetInt16(kGramsPerUnit, static_cast<int16_t>(g)); }
    float GetTolerance() const { return GetFloat(kTolerance); }
    void SetTolerance(float t) { SetFloat(kTolerance, t); }
    float GetReference(int32_t location) const {
        return GetFloat(kReference + 4 * Location(location));
    }
    void SetReference(int32_t location, float q) {
        SetFloat(kReference + 4 * Location(location), q);
    }

private:
    // The width must be that of the field itself. Fields can follow one another without padding:
    // the recipe unit fills 604 to 613 and the purchase factor starts at 614, so a larger width
    // would show its bytes as text.
    const char* Text(int32_t offset, int32_t width) const {
        return InventoryFieldText(Bytes() + offset, width);
    }
};
// Fails to build if a data member or virtual method makes the object larger than the message,
// which would break the match between the object and the bytes on the link.
static_assert(sizeof(InventoryItemRecord) == 1155);

// Holds two independent lists, 200 item lines and 50 recipe lines, each as an array of numbers
// beside an array of quantities, with the header fields in front and the flags behind.
class RequisitionRecord : public CByteRecord<1668> {
public:
    static constexpr int32_t kLines = 200;
    static constexpr int32_t kRecipeLines = 50;
    static constexpr int32_t kStation = 0;      // int16
    static constexpr int32_t kEmployee = 2;     // int16
    // This field and the date start at 6 and 10, which are not multiples of four, so read them
    // through the accessors and not through an int32 pointer.
    static constexpr int32_t kLastEdit = 6;     // int32
    static constexpr int32_t kDate = 10;        // int32
    static constexpr int32_t kDestination = 14; // int16
    static constexpr int32_t kSource = 16;      // int16
    // The arrays meet without gaps: 18 + 200 * 2 = 418, 418 + 200 * 4 = 1218, 1218 + 50 * 4 =
    // 1418, and the last ends at 1618, where the flags begin.
    static constexpr int32_t kLineItems = 18;   // int16[200]
    static constexpr int32_t kLineQuantities = 418;   // float[200]
    static constexpr int32_t kRecipeItems = 1218;     // int32[50]
    static constexpr int32_t kRecipeQuantities = 1418; // float[50]
    static constexpr int32_t kLocked = 1618;
    static constexpr int32_t kIsUpdate = 1619;
    static constexpr int32_t kUpdatedNumber = 1620; // int32
    static constexpr int32_t kStockCheckOff = 1624;
    static constexpr int32_t kIsTransfer = 1625;

    static int32_t Line(int32_t line);
    static int32_t RecipeLine(int32_t line);

    int32_t GetStation() const { return GetInt16(kStation); }
    void SetStation(int32_t s) { SetInt16(kStation, static_cast<int16_t>(s)); }
    int32_t GetEmployee() const { return GetInt16(kEmployee); }
    void SetEmployee(int32_t e) { SetInt16(kEmployee, static_cast<int16_t>(e)); }
    int32_t GetLastEdit() const { return GetInt32(kLastEdit); }
    void SetLastEdit(int32_t t) { SetInt32(kLastEdit, t); }
    int32_t GetDate() const { return GetInt32(kDate); }
    void SetDate(int32_t t) { SetInt32(kDate, t); }
    int32_t GetDestination() const { return GetInt16(kDestination); }
    void SetDestination(int32_t l) { SetInt16(kDestination, static_cast<int16_t>(l)); }
    int32_t GetSource() const { return GetInt16(kSource); }
    void SetSource(int32_t l) { SetInt16(kSource, static_cast<int16_t>(l)); }
    // The item number of a line, read as unsigned 16 bits (zero-extended).
    int32_t GetLineItem(int32_t line) const { return GetUInt16(kLineItems + 2 * Line(line)); }
    // Unsigned storage keeps item 40000 intact; read as a signed value it would turn into -25536.
    void SetLineItem(int32_t line, int32_t item) {
        SetUInt16(kLineItems + 2 * Line(line), static_cast<uint16_t>(item));
    }
    float GetLineQuantity(int32_t line) const { return GetFloat(kLineQuantities + 4 * Line(line)); }
    void SetLineQuantity(int32_t line, float q) { SetFloat(kLineQuantities + 4 * Line(line), q); }
    int32_t GetRecipeItem(int32_t k) const { return GetInt32(kRecipeItems + 4 * RecipeLine(k)); }
    void SetRecipeItem(int32_t k, int32_t id) { SetInt32(kRecipeItems + 4 * RecipeLine(k), id); }
    float GetRecipeQuantity(int32_t k) const {
        return GetFloat(kRecipeQuantities + 4 * RecipeLine(k));
    }
    void SetRecipeQuantity(int32_t k, float q) {
        SetFloat(kRecipeQuantities + 4 * RecipeLine(k), q);
    }
    bool IsLocked() const { return GetUInt8(kLocked) != 0; }
    // Only the value 1 means an update, and the same holds for IsTransfer; IsLocked and
    // IsStockCheckOff accept any non-zero byte. Keep the difference when handling bytes from the
    // server.
    bool IsUpdate() const { return GetUInt8(kIsUpdate) == 1; }
    int32_t GetUpdatedNumber() const { return GetInt32(kUpdatedNumber); }
    // Marks the record as the update of requisition number.
    void MarkUpdateOf(int32_t number) {
        // Flag and number are set together so that neither stands alone; no method of this class
        // clears the flag again.
        SetUInt8(kIsUpdate, 1);
        SetInt32(kUpdatedNumber, number);
    }
    bool IsStockCheckOff() const { return GetUInt8(kStockCheckOff) != 0; }
    void SetStockCheckOff(bool off) { SetUInt8(kStockCheckOff, off ? 1 : 0); }
    bool IsTransfer() const { return GetUInt8(kIsTransfer) == 1; }
    void SetTransfer(bool on) { SetUInt8(kIsTransfer, on ? 1 : 0); }
};
static_assert(sizeof(RequisitionRecord) == 1668);

// Number at 0, time at 6, label from 10 to 34 and the mark in the last byte, 35; bytes 4 and 5
// have no accessor.
class RequisitionSearchEntry : public CByteRecord<36> {
public:
    static constexpr int32_t kLabel = 10;
    static constexpr int32_t kLabelSize = 25;
    int32_t GetNumber() const { return GetInt32(0); }
    void SetNumber(int32_t n) { SetInt32(0, n); }
    int32_t GetTime() const { return GetInt32(6); }
    void SetTime(int32_t t) { SetInt32(6, t); }
    const char* GetLabel() const { return InventoryFieldText(Bytes() + kLabel, kLabelSize); }
    void SetLabel(const char* t) { SetText(kLabel, kLabelSize, t); }
    bool IsMarked() const { return GetUInt8(35) != 0; }
    void SetMarked(bool on) { SetUInt8(35, on ? 1 : 0); }
};
static_assert(sizeof(RequisitionSearchEntry) == 36);

// The text comes first, so the number starts at byte 25. Entries have no padding, so an array of
// them can be filled by one receive, as the inventory search does.
class InventorySearchEntry : public CByteRecord<29> {
public:
    static constexpr int32_t kTextSize = 25;
    const char* GetText() const { return InventoryFieldText(Bytes(), kTextSize); }
    void SetEntryText(const char* t) { SetText(0, kTextSize, t); }
    int32_t GetNumber() const { return GetInt32(25); }
    void SetNumber(int32_t n) { SetInt32(25, n); }
};
static_assert(sizeof(InventorySearchEntry) == 29);

// The 300-slot block of "QUERYINFOINVENTORY". It lives on the heap (member
// of the inventory object, 81,600 bytes).
class InventoryQueryBlock : public CByteRecord<81600> {
public:
    static constexpr int32_t kSlots = 300;
    static constexpr int32_t kTemplateSlots = 50;
    // Each field has its own array over all slots, and each starts where the one before ends: 300
    // * 4 = 1200 for the items, 300 more bytes for the marks up to 1500, then 300 * 50 * 4 = 60000
    // of stock up to 61500.
    static constexpr int32_t kItems = 0;           // int32[300]
    static constexpr int32_t kWanted = 1200;       // uint8[300]
    static constexpr int32_t kStock = 1500;        // float[300][50]
    static constexpr int32_t kNames = 61500;       // char[300][25]
    static constexpr int32_t kDisplayUnits = 69000; // char[300][10]
    static constexpr int32_t kDisplayFactors = 72000;
    static constexpr int32_t kPurchaseUnits = 73200;
    static constexpr int32_t kPurchaseFactors = 76200;
    static constexpr int32_t kInventoryUnits = 77400;
    static constexpr int32_t kPurchaseCosts = 80400;
    static constexpr int32_t kNameSize = 25;
    static constexpr int32_t kUnitSize = 10;

    static int32_t Slot(int32_t slot);

    int32_t GetItem(int32_t slot) const { return GetInt32(kItems + 4 * Slot(slot)); }
    bool IsWanted(int32_t slot) const { return GetUInt8(kWanted + Slot(slot)) != 0; }
    // Asks the server about item in slot.
    void Want(int32_t slot, int32_t item) {
        // An index above 299 is clamped and would overwrite the request in slot 299, so count the
        // slots before calling. Other fields of the slot are left as they are.
        SetInt32(kItems + 4 * Slot(slot), item);
        SetUInt8(kWanted + Slot(slot), 1);
    }
    float GetStock(int32_t slot, int32_t location) const;
    void SetStock(int32_t slot, int32_t location, float q);
    const char* GetName(int32_t slot) const { return Text(kNames, kNameSize, slot); }
    const char* GetDisplayUnit(int32_t slot) const { return Text(kDisplayUnits, kUnitSize, slot); }
    float GetDisplayFactor(int32_t slot) const { return Float(kDisplayFactors, slot); }
    const char* GetPurchaseUnit(int32_t slot) const {
        return Text(kPurchaseUnits, kUnitSize, slot);
    }
    float GetPurchaseFactor(int32_t slot) const { return Float(kPurchaseFactors, slot); }
    const char* GetInventoryUnit(int32_t slot) const {
        return Text(kInventoryUnits, kUnitSize, slot);
    }
    float GetPurchaseCost(int32_t slot) const { return Float(kPurchaseCosts, slot); }

    // The server's side of a slot (test equipment and fixtures).
    void SetSlotData(int32_t slot, const char* name, const char* displayUnit, float displayFactor,
                     const char* purchaseUnit, float purchaseFactor, const char* inventoryUnit,
                     float purchaseCost);

private:
    // The clamped slot picks the entry: name 4 starts at 61500 + 25 * 4 = 61600.
    const char* Text(int32_t offset, int32_t width, int32_t slot) const {
        return InventoryFieldText(Bytes() + offset + width * Slot(slot), width);
    }
    float Float(int32_t offset, int32_t slot) const { return GetFloat(offset + 4 * Slot(slot)); }
};
static_assert(sizeof(InventoryQueryBlock) == 81600);

// Item, quantity and amount of a line share one index. The offsets count 500 entries (500 * 2 =
// 1000, then 2000 bytes for each float array), so they must not be derived from kUsableLines.
class PurchaseRecord : public CByteRecord<5020> {
public:
    // Line 499 exists in the record but is never used.
    static constexpr int32_t kUsableLines = 499;
    // Fits the unsigned 16-bit field; a signed read would give -536.
    static constexpr int32_t kNotInventory = 65000;
    static constexpr int32_t kLineItems = 0;         // uint16[500]
    static constexpr int32_t kLineQuantities = 1000; // float[500]
    static constexpr int32_t kLineAmounts = 3000;    // float[500]
    static constexpr int32_t kInvoice = 5000;        // 10
    static constexpr int32_t kInvoiceSize = 10;
    static constexpr int32_t kDate = 5010;
    static constexpr int32_t kSupplier = 5014;

    static int32_t Line(int32_t line);

    // Item number + 1; 0 a free line; 65000 a line that is no inventory item.
    int32_t GetLineItem(int32_t line) const { return GetUInt16(kLineItems + 2 * Line(line)); }
    // Stores v as given, so the caller adds the 1: item 41 goes in as 42, which keeps 0 free for
    // an unused line.
    void SetLineItem(int32_t line, int32_t v) {
        SetUInt16(kLineItems + 2 * Line(line), static_cast<uint16_t>(v));
    }
    float GetLineQuantity(int32_t line) const { return GetFloat(kLineQuantities + 4 * Line(line)); }
    void SetLineQuantity(int32_t line, float q) { SetFloat(kLineQuantities + 4 * Line(line), q); }
    float GetLineAmount(int32_t line) const { return GetFloat(kLineAmounts + 4 * Line(line)); }
    void SetLineAmount(int32_t line, float a) { SetFloat(kLineAmounts + 4 * Line(line), a); }
    const char* GetInvoice() const { return InventoryFieldText(Bytes() + kInvoice, kInvoiceSize); }
    void SetInvoice(const char* t) { SetText(kInvoice, kInvoiceSize, t); }
    int32_t GetDate() const { return GetInt32(kDate); }
    void SetDate(int32_t t) { SetInt32(kDate, t); }
    int32_t GetSupplier() const { return GetInt16(kSupplier); }
    void SetSupplier(int32_t s) { SetInt16(kSupplier, static_cast<int16_t>(s)); }
};
static_assert(sizeof(PurchaseRecord) == 5020);

// The limits are whole numbers, quantity and cost are floats, and the change requests of the stock
// screen send the same types. Bytes 8 to 11 and 20 to 41 have no accessor.
class PosInventoryItemRecord : public CByteRecord<42> {
public:
    float GetQuantity() const { return GetFloat(0); }
    void SetQuantity(float q) { SetFloat(0, q); }
    float GetCost() const { return GetFloat(4); }
    void SetCost(float c) { SetFloat(4, c); }
    int32_t GetMinimum() const { return GetInt32(12); }
    void SetMinimum(int32_t m) { SetInt32(12, m); }
    int32_t GetMaximum() const { return GetInt32(16); }
    void SetMaximum(int32_t m) { SetInt32(16, m); }
};
static_assert(sizeof(PosInventoryItemRecord) == 42);

// The location sheet of "GETSPECIALINVENTORY": a signed location number and
// 200 lines of 30 bytes.
class SpecialInventoryReply : public CByteRecord<6001> {
public:
    static constexpr int32_t kLines = 200;
    static constexpr int32_t kLineSize = 30;
    // Sign-extended, so a byte of 0xFF is read as location -1 and not 255.
    int32_t GetLocation() const { return GetInt8(0); }
    void SetLocation(int32_t l) { SetInt8(0, static_cast<int8_t>(l)); }
    // A line read within its 30 bytes; printing cuts it to 29.
    const char* GetLine(int32_t line) const;
    void SetLine(int32_t line, const char* t);
};
static_assert(sizeof(SpecialInventoryReply) == 6001);
