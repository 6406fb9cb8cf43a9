// The inventory, kept by the test server for as long as it runs, starting
// from the sample's stock (sampledata/SampleStock.h). Every note decodes the
// fields the terminal sent.
//   "GETFOURNISSEURS", "GETINDEXREQUISITION", "GETINVENTORYGROUPS",
//     "GETLOCATIONNAMES" (0, 0): the whole table.
//   "GETINVENTAIREITEMNUM": int16 number in; the item (zero when unknown).
//   "GETINVENTAIREITEMPLU": 15-byte order code in; int16 number, the item.
//   "PUTINVENTAIREITEM": int16 number and the item in; stored.
//   "AJUSTEINVENTAIRE" (item, location): float in; the stock there.
//   "TRANSFERTINVENTAIRE" (item, from x 100 + to): float in; moved.
//   "GETSPECIALINVENTORY" (0, location): the location's sheet.
//   "GETINVENTAIREPOSITEM" and the seven changes of a sale item's stock.
//   "GETREQUISITION": int32 number in; the record, int16 status. Switch
//     "getrequisition-status N" answers N (-1 refuses).
//   "PUTREQUISITION" (0, transfer): the record in; int8 status. Switch
//     "putrequisition-status N" (default 0).
//   "RECHERCHEREQUISITION": int32 time in; 120 entries and an int16 count.
//     Switch "requisition-search-count N" sends N (the entries stay the
//     sample's three, the rest numbered from 200).
//   "QUERYINFOINVENTORY": the 300-slot block both ways; wanted slots filled.
//   "GETRECETTEITEM": int32 sale item in; count, 40 items, 40 quantities.
//     Switch "recipe-count N" sends N as the count.
//   "RECHERCHEINV" (1, kind): 20-byte text in; 500 entries and a count.
//     Switch "inventory-search-count N" sends N as the count.
//   "GETACHATINVENTAIRE", "ADDACHATINVENTAIRE": a supplier's invoice.
#include "Commands.h"
#include "Session.h"
#include "base/Numbers.h"
#include "inventory/InventoryRecords.h"
#include "sampledata/SampleStock.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds what the handlers below read and change, so an item stored or a quantity moved by one
// request is seen by later ones, while a restart brings the sample back. A handler receives the
// fields of its request first, then looks up or changes this state through State(), notes the
// decoded values and sends its reply, if it has one. The sale items' stock begins empty and is
// filled by PosStock on demand; items, requisitions and the purchase are built in the constructor.
struct InventoryState {
    std::map<int32_t, InventoryItemRecord> items; // by low 16 bits of the number
    // Keyed by the full int32 number, unlike the items.
    std::map<int32_t, RequisitionRecord> requisitions;
    // Keyed by the sign-extended int16 id of the request. A row appears the first time PosStock is
    // asked for its id.
    std::map<int32_t, PosInventoryItemRecord> posStock;
    PurchaseRecord purchase;
    bool purchaseSaved = false;
    InventoryState() {
        for (int32_t i = 0; i < SampleStockItemCount(); ++i) {
            const int32_t n = SampleStockItemNumber(i);
            // operator[] creates the record in the map and the builder fills it in place. The mask
            // must match the uint16_t casts in the handlers, or lookups would miss.
            BuildSampleStockItem(n, items[n & 0xFFFF]);
        }
        // Walks the numbers from the plain to the locked requisition, both included, so the
        // sample's constants must stay consecutive and in that order.
        for (int32_t n = kSamplePlainRequisition; n <= kSampleLockedRequisition; ++n)
            BuildSampleRequisition(n, requisitions[n]);
        BuildSamplePurchase(purchase);
    }
};

// The state is built on the first call, not at program start, and lives until the process ends.
// The reference is to the one shared object, so changes made through it last.
InventoryState& State() {
    static InventoryState state;
    return state;
}

// Formats a quantity or cost for the notes with four decimals: 0.5 gives "0.5000". Even the
// largest float needs fewer than 50 characters, so one fits in the 64 bytes.
std::string Num(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// Turns a fixed-size text field into a string. A field filled to its last byte has no NUL, so the
// scan must also stop at size; a code of 15 characters in a 15-byte field comes back whole.
std::string Text(const char* bytes, size_t size) {
    size_t n = 0;
    while (n < size && bytes[n] != 0)
        ++n;
    return std::string(bytes, n);
}

// Answers with a whole table as one field. The buffer starts as zeros, the sample is built into
// it, and a fixture, when there is one, is laid over it; hence the order of the two calls, and the
// unused result of LoadFixture. The builder gets no length, so size must cover all it writes.
bool SendTable(CSession& session, void (*build)(uint8_t*), int32_t size) {
    std::vector<uint8_t> reply(static_cast<size_t>(size));
    build(reply.data());
    session.LoadFixture(reply.data(), size);
    return session.SendField(reply.data(), size);
}

std::string DescribeRequisition(const RequisitionRecord& r) {
    std::string out = "station " + std::to_string(r.GetStation()) + " employee " +
                      std::to_string(r.GetEmployee()) + " edited " +
                      std::to_string(r.GetLastEdit()) + " date " + std::to_string(r.GetDate()) +
                      " from " + std::to_string(r.GetSource()) + " to " +
                      std::to_string(r.GetDestination()) + " lines";
    for (int32_t j = 0; j < RequisitionRecord::kLines; ++j)
        if (r.GetLineQuantity(j) != 0)
            out += " " + std::to_string(j) + ":" + std::to_string(r.GetLineItem(j)) + "x" +
                   Num(r.GetLineQuantity(j));
    out += " recipes";
    for (int32_t k = 0; k < RequisitionRecord::kRecipeLines; ++k)
        if (r.GetRecipeQuantity(k) != 0)
            out += " " + std::to_string(k) + ":" + std::to_string(r.GetRecipeItem(k)) + "x" +
                   Num(r.GetRecipeQuantity(k));
    out += " update " + std::to_string(r.GetUInt8(RequisitionRecord::kIsUpdate)) + " number " +
           std::to_string(r.GetUpdatedNumber()) + " nocheck " +
           std::to_string(r.GetUInt8(RequisitionRecord::kStockCheckOff)) + " transfer " +
           std::to_string(r.GetUInt8(RequisitionRecord::kIsTransfer));
    return out;
}

// Finds the stock row of a sale item, or creates it with the starting values below, so no id is
// ever unknown. The reference stays valid when other rows are added, since std::map does not move
// its elements; changes made through it are kept.
PosInventoryItemRecord& PosStock(int32_t id) {
    auto found = State().posStock.find(id);
    if (found != State().posStock.end())
        return found->second;
    PosInventoryItemRecord& r = State().posStock[id];
    r.SetQuantity(12.5f);
    r.SetCost(1.20f);
    r.SetMinimum(5);
    r.SetMaximum(40);
    return r;
}

// The id of a change request, then its floats or int32s.
bool ReceivePosChange(CSession& session, int32_t values, bool asInt) {
    // The handlers for integer, float and purchase changes all come through here; the keyword, not
    // asInt, decides what is changed.
    int16_t id = 0;
    if (!session.ReceiveField(&id, sizeof id))
        return false;
    // Room for two 4-byte values, so values must not exceed 2.
    uint8_t fields[8] = {};
    for (int32_t i = 0; i < values; ++i)
        if (!session.ReceiveField(fields + 4 * i, 4))
            return false;
    // Looked up only after every field has arrived, so a request that breaks off neither creates
    // nor changes a row.
    PosInventoryItemRecord& r = PosStock(id);
    float f0 = 0;
    float f1 = 0;
    int32_t i0 = 0;
    // The same first four bytes are read both as a float and as an int32; only the reading that
    // suits the keyword is used. memcpy avoids reading the byte array through a pointer of another
    // type. With a single value f1 stays 0.
    std::memcpy(&f0, fields, 4);
    std::memcpy(&f1, fields + 4, 4);
    std::memcpy(&i0, fields, 4);
    // Minimum, maximum, cost and adjustment replace the old value; purchase adds; waste and return
    // subtract. From the starting 12.5, a purchase of 3 gives 15.5 and a waste of 2 then gives
    // 13.5. Nothing stops the quantity from going below zero.
    const std::string& k = session.Keyword();
    if (k == "MNINVENTAIREPOSITEM")
        r.SetMinimum(i0);
    else if (k == "MXINVENTAIREPOSITEM")
        r.SetMaximum(i0);
    else if (k == "COSTINVENTAIREPOSITEM")
        r.SetCost(f0);
    else if (k == "ADJUSTINVENTAIREPOSITEM")
        r.SetQuantity(f0);
    else if (k == "PURCHASEINVENTAIREPOSITEM")
        r.SetQuantity(r.GetQuantity() + f0);
    else if (k == "WASTEINVENTAIREPOSITEM" || k == "RETURNINVENTAIREPOSITEM")
        r.SetQuantity(r.GetQuantity() - f0);
    // The second value of a purchase is only noted as the price; the row's cost stays as it was.
    session.Note("item " + std::to_string(id) + " value " +
                 (asInt ? std::to_string(i0) : Num(f0)) + (values > 1 ? " price " + Num(f1) : ""));
    return true;
}

} // namespace

bool HandleSuppliers(CSession& session) {
    return SendTable(session, BuildSampleSuppliers, 10710);
}
bool HandleRequisitionIndex(CSession& session) {
    return SendTable(session, BuildSampleRequisitionIndex, 31000);
}
bool HandleInventoryGroups(CSession& session) {
    return SendTable(session, BuildSampleInventoryGroups, 48000);
}
bool HandleLocationNames(CSession& session) {
    return SendTable(session, BuildSampleLocationNames, 1250);
}

// The reply carries no status: for an unknown number the terminal gets the freshly constructed
// record.
bool HandleGetInventoryItem(CSession& session) {
    int16_t number = 0;
    if (!session.ReceiveField(&number, sizeof number))
        return false;
    // Going through uint16_t undoes the sign of numbers above 32767: 40000 arrives as -25536 and
    // becomes 40000 again, the key used in the map.
    const int32_t key = static_cast<uint16_t>(number);
    InventoryItemRecord item;
    auto found = State().items.find(key);
    if (found != State().items.end())
        item = found->second;
    session.Note("number " + std::to_string(key) + " code " + item.GetCode());
    return session.SendField(item.Bytes(), InventoryItemRecord::kSize);
}

// Compares the code with each item's order code in full, not by prefix. Without a match the number
// stays -1, and the record is still sent after it so that the reply keeps its length.
bool HandleGetInventoryItemByCode(CSession& session) {
    char code[15] = {};
    if (!session.ReceiveField(code, sizeof code))
        return false;
    const std::string wanted = Text(code, sizeof code);
    int16_t number = -1;
    InventoryItemRecord item;
    // The loop does not stop at a match, so when two items share an order code the one with the
    // higher key is answered.
    for (auto& [key, record] : State().items)
        if (wanted == record.GetOrderCode()) {
            number = static_cast<int16_t>(key);
            item = record;
        }
    session.Note("order code " + wanted + " number " + std::to_string(number));
    return session.SendField(&number, sizeof number) &&
           session.SendField(item.Bytes(), InventoryItemRecord::kSize);
}

// Replaces the whole record under its number, or adds it when the number is new. Both fields are
// received before the map is touched, and nothing is answered.
bool HandlePutInventoryItem(CSession& session) {
    int16_t number = 0;
    InventoryItemRecord item;
    if (!session.ReceiveField(&number, sizeof number) ||
        !session.ReceiveField(item.Bytes(), InventoryItemRecord::kSize))
        return false;
    const int32_t key = static_cast<uint16_t>(number);
    State().items[key] = item;
    session.Note("number " + std::to_string(key) + " code " + item.GetCode() + " description " +
                 item.GetDescription() + " minimum " + Num(item.GetMinimum()) + " supplier " +
                 std::to_string(item.GetSupplier()) + " category " +
                 std::to_string(item.GetCategory()) + " position0 " + item.GetPosition(0));
    return true;
}

// Sets the stock at the location to the quantity sent rather than adding to it. An unknown item
// changes nothing, yet the request still succeeds and is noted.
bool HandleAdjustInventory(CSession& session) {
    float quantity = 0;
    if (!session.ReceiveField(&quantity, sizeof quantity))
        return false;
    const int32_t key = static_cast<uint16_t>(session.A());
    // Keeps the location within 0 to 49; the note below shows the value as it was sent.
    const int32_t location = ClampInt(0, session.B(), 49);
    auto found = State().items.find(key);
    if (found != State().items.end())
        found->second.SetStock(location, quantity);
    session.Note("item " + std::to_string(key) + " location " + std::to_string(session.B()) +
                 " quantity " + Num(quantity));
    return true;
}

// Takes the quantity from one location and adds it to the other without checking that enough is
// there, so the source can go negative.
bool HandleTransferInventory(CSession& session) {
    float quantity = 0;
    if (!session.ReceiveField(&quantity, sizeof quantity))
        return false;
    const int32_t key = static_cast<uint16_t>(session.A());
    // One header value carries both locations: 305 means from 3 to 5.
    const int32_t from = ClampInt(0, session.B() / 100, 49);
    const int32_t to = ClampInt(0, session.B() % 100, 49);
    auto found = State().items.find(key);
    if (found != State().items.end()) {
        found->second.SetStock(from, found->second.GetStock(from) - quantity);
        // Reads the stock again after the subtraction. With from equal to to, this puts back what
        // was just taken instead of adding the quantity on top.
        found->second.SetStock(to, found->second.GetStock(to) + quantity);
    }
    session.Note("item " + std::to_string(key) + " from " + std::to_string(from) + " to " +
                 std::to_string(to) + " quantity " + Num(quantity));
    return true;
}

// Builds the sheet from the current stock, so earlier adjustments and transfers show in it. Two
// special lines and then the fixture go over the items' lines, in that order.
bool HandleSpecialInventory(CSession& session) {
    std::unique_ptr<SpecialInventoryReply> reply(new SpecialInventoryReply);
    const int32_t location = ClampInt(0, session.B(), 49);
    // The sheet numbers locations from 1, the request from 0.
    reply->SetLocation(location + 1);
    int32_t line = 0;
    for (auto& [key, item] : State().items) {
        char text[64];
        // At most 12 characters of the description, then the stock with three decimals in nine
        // columns: 2.5 is printed as "    2.500".
        std::snprintf(text, sizeof text, "%.12s %9.3f ____", item.GetDescription(),
                      static_cast<double>(item.GetStock(location)));
        reply->SetLine(line, text);
        line += 2; // a gap between items: empty lines are skipped
    }
    // A line that fills its 30 bytes without a NUL, and one with markup.
    std::memset(reply->Bytes() + 1 + 30 * 10, 'X', 30);
    reply->SetLine(12, "Sel [CUTTER] fin");
    session.LoadFixture(reply->Bytes(), SpecialInventoryReply::kSize);
    session.Note("location " + std::to_string(session.B()));
    return session.SendField(reply->Bytes(), SpecialInventoryReply::kSize);
}

// Works on a copy, as the reply needs no change to the row. An id not seen before is answered with
// the starting values of PosStock and is kept from then on.
bool HandleGetPosItem(CSession& session) {
    int16_t id = 0;
    if (!session.ReceiveField(&id, sizeof id))
        return false;
    PosInventoryItemRecord r = PosStock(id);
    session.Note("item " + std::to_string(id) + " quantity " + Num(r.GetQuantity()));
    return session.SendField(r.Bytes(), PosInventoryItemRecord::kSize);
}
bool HandlePosChangeInt(CSession& session) {
    return ReceivePosChange(session, 1, true);
}
bool HandlePosChangeFloat(CSession& session) {
    return ReceivePosChange(session, 1, false);
}
bool HandlePosPurchase(CSession& session) {
    return ReceivePosChange(session, 2, false);
}

// Sends the record and then the status in every case; a number not found gives a fresh record and
// -1.
bool HandleGetRequisition(CSession& session) {
    int32_t number = 0;
    if (!session.ReceiveField(&number, sizeof number))
        return false;
    RequisitionRecord record;
    auto found = State().requisitions.find(number);
    int16_t status = found != State().requisitions.end() ? 0 : -1;
    if (found != State().requisitions.end())
        record = found->second;
    // Replaces only the status. With N = -1 a known requisition is refused although its record is
    // still sent.
    status = static_cast<int16_t>(session.Switch("getrequisition-status", status));
    session.Note("number " + std::to_string(number) + " status " + std::to_string(status));
    return session.SendField(record.Bytes(), RequisitionRecord::kSize) &&
           session.SendField(&status, sizeof status);
}

// A negative status refuses the requisition: it is noted and answered but not stored, so a later
// "GETREQUISITION" won't find the change.
bool HandlePutRequisition(CSession& session) {
    RequisitionRecord record;
    if (!session.ReceiveField(record.Bytes(), RequisitionRecord::kSize))
        return false;
    const int8_t status = static_cast<int8_t>(session.Switch("putrequisition-status", 0));
    if (status >= 0) {
        // An update keeps its own number; a new requisition gets 200 plus the number of those
        // held. With the sample's three, the first new one becomes 203 and the next 204.
        const int32_t number = record.IsUpdate() ? record.GetUpdatedNumber()
                                                 : 200 + static_cast<int32_t>(
                                                             State().requisitions.size());
        State().requisitions[number] = record;
    }
    session.Note("transfer " + std::to_string(session.B()) + " status " +
                 std::to_string(status) + " " + DescribeRequisition(record));
    return session.SendField(&status, sizeof status);
}

// Lists the requisitions held, stored ones included, in ascending order of number. The time
// received does not filter them; it only dates the filler entries and appears in the note.
bool HandleSearchRequisitions(CSession& session) {
    int32_t t = 0;
    if (!session.ReceiveField(&t, sizeof t))
        return false;
    RequisitionSearchEntry entries[120];
    int32_t n = 0;
    for (auto& [number, record] : State().requisitions) {
        if (n >= 120)
            break;
        entries[n].SetNumber(number);
        entries[n].SetTime(record.GetDate());
        char label[32];
        std::snprintf(label, sizeof label, "Req %ld", static_cast<long>(number));
        entries[n].SetLabel(label);
        entries[n].SetMarked(number == kSampleMarkedRequisition);
        ++n;
    }
    // Fills the rest so that a count raised by the switch still meets readable entries. With three
    // held, entry 3 is "Req 203", dated t + 180.
    for (int32_t i = n; i < 120; ++i) {
        entries[i].SetNumber(200 + i);
        entries[i].SetTime(t + 60 * i);
        entries[i].SetLabel(("Req " + std::to_string(200 + i)).c_str());
    }
    const int16_t count = static_cast<int16_t>(session.Switch("requisition-search-count", n));
    session.Note("time " + std::to_string(t) + " count " + std::to_string(count));
    // The array goes out as raw memory, so the entry type must hold nothing but its wire bytes.
    // All 120 entries are sent whatever the count says.
    return session.SendField(entries, static_cast<int32_t>(sizeof entries)) &&
           session.SendField(&count, sizeof count);
}

// The block received is filled and sent back, so slots not marked as wanted return just as they
// came.
bool HandleQueryInventory(CSession& session) {
    std::unique_ptr<InventoryQueryBlock> block(new InventoryQueryBlock);
    if (!session.ReceiveField(block->Bytes(), InventoryQueryBlock::kSize))
        return false;
    std::string wanted;
    for (int32_t s = 0; s < InventoryQueryBlock::kSlots; ++s) {
        if (!block->IsWanted(s))
            continue;
        wanted += " " + std::to_string(s) + ":" + std::to_string(block->GetItem(s));
        FillSampleQuerySlot(*block, s, block->GetItem(s));
    }
    session.Note("wanted" + wanted);
    return session.SendField(block->Bytes(), InventoryQueryBlock::kSize);
}

// Only the sample's recipe item has ingredients; any other gets count 0 and zeroed arrays. An item
// and its quantity share the same index, and both arrays are sent in full.
bool HandleInventoryRecipe(CSession& session) {
    int32_t saleItem = 0;
    if (!session.ReceiveField(&saleItem, sizeof saleItem))
        return false;
    int32_t items[40] = {};
    float quantities[40] = {};
    int32_t count = 0;
    if (saleItem == SampleRecipeSaleItem()) {
        count = 3;
        items[0] = kSampleFlourItem;
        quantities[0] = 0.5f;
        items[1] = kSampleWineItem;
        quantities[1] = 0.25f;
        items[2] = kSampleLemonItem;
        quantities[2] = 2.0f;
    }
    // Changes only the count: with "recipe-count 5", entries 3 and 4 are zeros.
    count = static_cast<int32_t>(session.Switch("recipe-count", count));
    session.Note("sale item " + std::to_string(saleItem) + " count " + std::to_string(count));
    return session.SendField(&count, sizeof count) && session.SendField(items, sizeof items) &&
           session.SendField(quantities, sizeof quantities);
}

// Kind 1 answers one fixed sale item whatever the text, kind 2 searches by category, and any other
// kind by the start of the item's code. Matches come in key order.
bool HandleInventorySearch(CSession& session) {
    char text[20] = {};
    if (!session.ReceiveField(text, sizeof text))
        return false;
    const std::string wanted = Text(text, sizeof text);
    std::vector<InventorySearchEntry> entries(500);
    int32_t n = 0;
    const int32_t kind = session.B();
    if (kind == 1) {
        // The accented letter is the single byte F4, as in Latin-1. The escape ends at the "t"
        // because that is no hex digit; a letter from a to f there would be read as part of it.
        entries[n].SetEntryText("Entrec\xF4te");
        entries[n++].SetNumber(SampleRecipeSaleItem());
    } else {
        for (auto& [key, item] : State().items) {
            // The category must equal the text in full, so "1" does not find category 12. A code
            // need only begin with the text, so an empty text finds every item.
            const bool match = kind == 2 ? std::to_string(item.GetCategory()) == wanted
                                         : std::string(item.GetCode()).rfind(wanted, 0) == 0;
            if (!match)
                continue;
            entries[n].SetEntryText(item.GetDescription());
            entries[n++].SetNumber(key);
        }
    }
    const int16_t count = static_cast<int16_t>(session.Switch("inventory-search-count", n));
    session.Note("kind " + std::to_string(kind) + " text " + wanted + " count " +
                 std::to_string(count));
    // Sends all 500 entries, the unused ones as constructed, which requires the entry type to be
    // exactly kSize bytes.
    return session.SendField(entries.data(), 500 * InventorySearchEntry::kSize) &&
           session.SendField(&count, sizeof count);
}

// Supplier and invoice must both match the sample's purchase. Otherwise -1 is the whole reply, so
// the terminal may read a record only after another number.
bool HandleGetPurchase(CSession& session) {
    int32_t supplier = 0;
    char invoice[20] = {};
    if (!session.ReceiveField(&supplier, sizeof supplier) ||
        !session.ReceiveField(invoice, sizeof invoice))
        return false;
    const std::string typed = Text(invoice, sizeof invoice);
    const bool known = supplier == kSampleMetroSupplier && typed == kSamplePurchaseInvoice;
    const int32_t number = known ? kSamplePurchaseNumber : -1;
    session.Note("supplier " + std::to_string(supplier) + " invoice " + typed + " number " +
                 std::to_string(number));
    if (!session.SendField(&number, sizeof number))
        return false;
    return !known || session.SendField(State().purchase.Bytes(), PurchaseRecord::kSize);
}

// Decodes the invoice into the note and answers with a number; the purchase that
// "GETACHATINVENTAIRE" returns is left as it is.
bool HandleAddPurchase(CSession& session) {
    int32_t number = 0;
    int32_t location = 0;
    std::unique_ptr<PurchaseRecord> record(new PurchaseRecord);
    if (!session.ReceiveField(&number, sizeof number) ||
        !session.ReceiveField(&location, sizeof location) ||
        !session.ReceiveField(record->Bytes(), PurchaseRecord::kSize))
        return false;
    std::string lines;
    // Lines with item 0 count as empty and are left out. The others read index:item x quantity =
    // amount.
    for (int32_t i = 0; i < PurchaseRecord::kUsableLines; ++i)
        if (record->GetLineItem(i) != 0)
            lines += " " + std::to_string(i) + ":" + std::to_string(record->GetLineItem(i)) +
                     "x" + Num(record->GetLineQuantity(i)) + "=" +
                     Num(record->GetLineAmount(i));
    session.Note("number " + std::to_string(number) + " location " + std::to_string(location) +
                 " invoice " + record->GetInvoice() + " supplier " +
                 std::to_string(record->GetSupplier()) + " date " +
                 std::to_string(record->GetDate()) + " lines" + lines);
    // A new purchase, sent as -1, is given the fixed number 78; an existing one gets its own
    // number back.
    const int32_t result = number == -1 ? 78 : number;
    return session.SendField(&result, sizeof result);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kInventorySwitches[] = {
    {"inventory-search-count", "N", "the inventory's counts and statuses"},
    {"requisition-search-count", "N", nullptr},
    {"recipe-count", "N", nullptr},
    {"getrequisition-status", "N", nullptr},
    {"putrequisition-status", "N", nullptr},
};
// Being at namespace scope, it is constructed at program start-up and passes the table on. A
// switch newly read by a handler above needs a row in that table as well.
const CSwitchRegistration kInventorySwitchesRegistration("CmdInventory", kInventorySwitches);
