// The catalogue maintenance requests of the stations (CmdCatalogueEdit.h).
// Connections are served one at a time, so the edited tables are plain
// statics, rebuilt at the first use from the changes the durable store
// keeps in order ("catalogue-edits").
#include "CmdCatalogueEdit.h"
#include "Commands.h"

#include "CmdDownloadStamps.h"
#include "SampleTables.h"
#include "Session.h"
#include "Store.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/SaleItem.h"
#include "data/ReferenceData.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleTaxes.h"

#include <array>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// Applies the stations' edits of items, menu positions, key pages and divisions to tables in
// memory and lets downloads pick them up. A handler reads its fields, checks the numbers, calls an
// Apply function and then logs the change with Keep. The first call to State replays that log
// through the same Apply functions, which rebuilds both tables and counters. A table stays null
// until something asks for it, and the Overlay and Served functions take null as nothing to show.
// The counters are added to the download stamps.
struct Edits {
    std::unique_ptr<CItemTable> items;
    std::unique_ptr<CDivisionTable> divisions;
    std::array<std::unique_ptr<CKeyPageSet>, download::kMenus> keyPages;
    // Goes up with every counter below, and also for division edits, which have no counter of
    // their own.
    int16_t menuMoves = 0;
    int64_t revision = 0; // every change, for the download's kept tables
    std::array<int16_t, download::kItemChunks> itemMoves{};
    std::array<int16_t, download::kMenus * download::kPositionChunks> positionMoves{};
    std::array<int16_t, download::kMenus * download::kKeyPageGroups> keyPageMoves{};
};

// Declared ahead because State calls it, while the Apply functions it runs call State in turn.
void ReplayEdits();

Edits& State() {
    static Edits s_edits;
    static bool replayed = false;
    if (!replayed) {
        // Set before the replay: the Apply functions come back through State, and with the flag
        // still false they would start the replay again without end.
        replayed = true;
        ReplayEdits();
    }
    return s_edits;
}

// Creates the table from the sample on first use. Code that only wants to know whether there is an
// edited table must test State().items instead, as the Overlay and Served functions do.
CItemTable& Items() {
    Edits& e = State();
    if (e.items == nullptr) {
        e.items = std::make_unique<CItemTable>();
        BuildSampleItems(*e.items);
    }
    return *e.items;
}

CDivisionTable& Divisions() {
    Edits& e = State();
    if (e.divisions == nullptr) {
        e.divisions = std::make_unique<CDivisionTable>();
        BuildSampleDivisions(*e.divisions);
    }
    return *e.divisions;
}

// The menu is used as an index without a check, so callers test it against download::kMenus first.
CKeyPageSet& KeyPages(int32_t menu) {
    std::unique_ptr<CKeyPageSet>& set = State().keyPages[static_cast<size_t>(menu)];
    if (set == nullptr) {
        set = std::make_unique<CKeyPageSet>(menu);
        BuildSampleKeyPages(*set);
    }
    return *set;
}

// The id must already be within the table, as the chunk number is a plain division used as an
// index.
void MoveItemChunk(int32_t id) {
    ++State().itemMoves[static_cast<size_t>(id / download::kItemsPerChunk)];
    ++State().menuMoves;
    ++State().revision;
}

// Takes a position counted across all menus. The counters lie menu after menu, so the first
// position of menu 1 gives chunk 0 and index kPositionChunks.
void MovePositionChunk(int32_t position) {
    const int32_t menu = position / CItemTable::kPositionsPerMenu;
    const int32_t chunk = (position % CItemTable::kPositionsPerMenu) / download::kPositionsPerChunk;
    ++State().positionMoves[static_cast<size_t>(menu * download::kPositionChunks + chunk)];
    ++State().menuMoves;
    ++State().revision;
}

// One change as the store keeps it: its kind, two numbers and the record.
enum EditKind : int32_t { kPutItem = 1, kClearPosition, kDeleteItem, kPutPage, kPutDivision };

// A row is three int32 words in the machine's byte order, 12 bytes, followed by the record. The
// kind's number is stored, so the existing EditKind values must keep their meaning or older rows
// replay as something else.
void Keep(EditKind kind, int32_t a, int32_t b, const uint8_t* record, size_t size) {
    std::vector<uint8_t> row(12 + size);
    const int32_t words[3] = {kind, a, b};
    std::memcpy(row.data(), words, sizeof words);
    // Clearing a position passes a null record with size 0, and memcpy must not be given a null
    // pointer even for no bytes.
    if (size > 0)
        std::memcpy(row.data() + 12, record, size);
    serverstore::Append("catalogue-edits", row.data(), row.size());
}

// Stores an item under id at position (-1: none) and moves the stamps of
// the chunks it touched.
void ApplyPutItem(int32_t id, int32_t position, const uint8_t* record) {
    CItemTable& items = Items();
    // The positions that lose the item when it is stored deleted.
    std::vector<uint8_t> before(static_cast<size_t>(CItemTable::kIndexAreaSize));
    // Copied before StoreItem changes the index, so that the loop below can tell which chunks
    // differ.
    std::memcpy(before.data(), items.GetIndexEntry(0), before.size());
    items.StoreItem(record, id, position);
    MoveItemChunk(id);
    // Compares the index one whole chunk at a time, which needs kPositionCount to be a multiple of
    // kPositionsPerChunk. A put that alters two position chunks raises menuMoves and revision by
    // three: one for the item's chunk and one for each position chunk.
    for (int32_t p = 0; p < CItemTable::kPositionCount; p += download::kPositionsPerChunk)
        if (std::memcmp(before.data() + static_cast<size_t>(p) * CItemTable::kIndexEntrySize,
                        items.GetIndexEntry(p),
                        static_cast<size_t>(download::kPositionsPerChunk) *
                            CItemTable::kIndexEntrySize) != 0)
            MovePositionChunk(p);
}

// The chunk's counter moves even when the position was already empty.
void ApplyClearPosition(int32_t position) {
    Items().ClearPosition(position);
    MovePositionChunk(position);
}

void ApplyPutPage(int32_t menu, int32_t number, const uint8_t* record) {
    std::memcpy(KeyPages(menu).Page(number).Bytes(), record, KeyPageRecord::kSize);
    // Pages are counted by group within a menu: page kPagesPerGroup of menu 1 falls in index
    // kKeyPageGroups + 1.
    ++State().keyPageMoves[static_cast<size_t>(menu * download::kKeyPageGroups +
                                               number / download::kPagesPerGroup)];
    ++State().menuMoves;
    ++State().revision;
}

void ApplyPutDivision(int32_t division, const uint8_t* record) {
    std::memcpy(Divisions().Record(division).Bytes(), record, DivisionRecord::kSize);
    ++State().menuMoves;
    ++State().revision;
}

// The changes kept by earlier runs, applied again in their order.
void ReplayEdits() {
    serverstore::Rows rows;
    // When Load gives nothing, the store is seeded with an empty list and the tables stay unbuilt.
    if (!serverstore::Load("catalogue-edits", &rows)) {
        serverstore::Seed("catalogue-edits", {});
        return;
    }
    for (const auto& [key, row] : rows) {
        // A row shorter than the three words has no complete header to read.
        if (row.size() < 12)
            continue;
        int32_t words[3] = {};
        std::memcpy(words, row.data(), sizeof words);
        const uint8_t* record = row.data() + 12;
        const size_t size = row.size() - 12;
        switch (words[0]) {
        case kPutItem:
        case kDeleteItem:
            // A deletion replays as a put: its row already holds the record with the deletion
            // state, and -1 as the position. The size must match because the record is handed on
            // as a bare pointer.
            if (size == ItemRecord::kSize && words[1] >= 0 && words[1] < CItemTable::kItemCount)
                ApplyPutItem(words[1], words[2], record);
            break;
        case kClearPosition:
            if (words[1] >= 0 && words[1] < CItemTable::kPositionCount)
                ApplyClearPosition(words[1]);
            break;
        case kPutPage:
            // Menu and page are tested again here because ApplyPutPage indexes with them
            // unchecked.
            if (size == KeyPageRecord::kSize && words[1] >= 0 && words[1] < download::kMenus &&
                words[2] >= 0 && words[2] < CKeyPageSet::kPageCount)
                ApplyPutPage(words[1], words[2], record);
            break;
        case kPutDivision:
            if (size == DivisionRecord::kSize && words[1] >= 0 && words[1] < CDivisionTable::kCount)
                ApplyPutDivision(words[1], record);
            break;
        default:
            break;
        }
    }
}

// Reads the item back from the table, so the note shows what was stored and not what was sent.
std::string ItemNote(CItemTable& items, int32_t id) {
    CSaleItem item;
    items.GetItem(id, item);
    return std::string(" description ") + item.GetName() + " state " +
           std::to_string(item.Record().GetInt32(ItemRecord::kState));
}

} // namespace

// Blocks in: the id (-1 or -2 for a new item), the position (or -1), the
// record; out: the id the item was stored under.
bool HandlePutItem(CSession& session) {
    int32_t id = 0;
    int32_t position = 0;
    ItemRecord record;
    if (!session.ReceiveField(&id, sizeof id) ||
        !session.ReceiveField(&position, sizeof position) ||
        !session.ReceiveField(record.Bytes(), ItemRecord::kSize))
        return false;
    CItemTable& items = Items();
    int32_t answer = id;
    if (id < 0) {
        answer = -1;
        // Takes the lowest slot with state 0 and an empty name: if slots 0 and 1 have names and
        // slot 2 has neither name nor state, the answer is 2. With no free slot it stays -1 and
        // the put is refused.
        for (int32_t slot = 0; slot < CItemTable::kItemCount && answer < 0; ++slot) {
            const uint8_t* stored = items.GetRecord(slot);
            int32_t state = 0;
            std::memcpy(&state, stored + ItemRecord::kState, sizeof state);
            if (state == 0 && stored[ItemRecord::kName] == 0)
                answer = slot;
        }
    }
    // The switch replaces the id for edits of existing items too. A forced id within the table is
    // really stored under; one outside it is refused but still sent as the answer.
    answer = static_cast<int32_t>(session.Switch("putitem-id", answer));
    std::string note = "id " + std::to_string(id) + " position " + std::to_string(position);
    if (answer >= 0 && answer < CItemTable::kItemCount) {
        // Apply comes before Keep in every handler. The first use of State replays the log, so a
        // row appended before that would be applied twice and its counters raised twice.
        ApplyPutItem(answer, position, record.Bytes());
        Keep(kPutItem, answer, position, record.Bytes(), ItemRecord::kSize);
        note += " stored " + std::to_string(answer) + ItemNote(items, answer);
    } else {
        note += " refused " + std::to_string(answer);
    }
    session.Note(note);
    return session.SendField(&answer, sizeof answer);
}

// Header a = the position within the menu, b = the menu; no field.
bool HandleDeleteItemFromScreen(CSession& session) {
    const int32_t position = session.B() * CItemTable::kPositionsPerMenu + session.A();
    std::string note = "position " + std::to_string(position);
    // The position within the menu is tested by itself, since kPositionsPerMenu in menu 0 would
    // otherwise name the first position of menu 1.
    if (session.A() >= 0 && session.A() < CItemTable::kPositionsPerMenu && session.B() >= 0 &&
        session.B() < download::kMenus) {
        // Looked up before the clear, after which the position no longer tells which item it held.
        note += " item " + std::to_string(Items().GetItemAtPosition(position));
        ApplyClearPosition(position);
        Keep(kClearPosition, position, 0, nullptr, 0);
    }
    session.Note(note);
    return true;
}

// Block in: the item id; no reply.
bool HandleDeleteItem(CSession& session) {
    int32_t id = 0;
    if (!session.ReceiveField(&id, sizeof id))
        return false;
    std::string note = "id " + std::to_string(id);
    if (id >= 0 && id < CItemTable::kItemCount) {
        ItemRecord record;
        std::memcpy(record.Bytes(), Items().GetRecord(id), ItemRecord::kSize);
        // The deletion time serves as the state. It is kept inside the logged record, so a replay
        // restores the original time and not that of the restart.
        record.SetInt32(ItemRecord::kState, static_cast<int32_t>(std::time(nullptr)));
        ApplyPutItem(id, -1, record.Bytes());
        Keep(kDeleteItem, id, -1, record.Bytes(), ItemRecord::kSize);
        note += ItemNote(Items(), id);
    }
    session.Note(note);
    return true;
}

// Header a = the page, b = the menu; block in: the page record; no reply.
bool HandlePutSubmenu(CSession& session) {
    KeyPageRecord page;
    if (!session.ReceiveField(page.Bytes(), KeyPageRecord::kSize))
        return false;
    const int32_t number = session.A();
    const int32_t menu = session.B();
    std::string note = "page " + std::to_string(number) + " menu " + std::to_string(menu);
    // A page or menu out of range is noted and otherwise ignored; the request still returns true,
    // as the record has been read.
    if (number >= 0 && number < CKeyPageSet::kPageCount && menu >= 0 && menu < download::kMenus) {
        ApplyPutPage(menu, number, page.Bytes());
        Keep(kPutPage, menu, number, page.Bytes(), KeyPageRecord::kSize);
        note += " name " + std::string(KeyPages(menu).GetName(number));
    }
    session.Note(note);
    return true;
}

// Header b = the division; block in: the division record; no reply.
bool HandlePutDivision(CSession& session) {
    DivisionRecord record;
    if (!session.ReceiveField(record.Bytes(), DivisionRecord::kSize))
        return false;
    const int32_t division = session.B();
    std::string note = "division " + std::to_string(division);
    if (division >= 0 && division < CDivisionTable::kCount) {
        ApplyPutDivision(division, record.Bytes());
        Keep(kPutDivision, division, 0, record.Bytes(), DivisionRecord::kSize);
        note += " name " + std::string(Divisions().GetName(division));
    }
    session.Note(note);
    return true;
}

// Overwrites the caller's whole table, records and index together, because the edited table
// already contains the sample's rows.
void OverlayCatalogueEdits(CItemTable& items) {
    Edits& e = State();
    if (e.items == nullptr)
        return;
    std::memcpy(items.GetData(), e.items->GetData(), CItemTable::kItemAreaSize);
    std::memcpy(items.GetIndexEntry(0), e.items->GetIndexEntry(0), CItemTable::kIndexAreaSize);
}

void OverlayCatalogueEdits(CDivisionTable& divisions) {
    if (State().divisions != nullptr)
        std::memcpy(divisions.GetData(), State().divisions->GetData(), CDivisionTable::kDataSize);
}

// The range test must come first, as the menu indexes the array in the same condition.
void OverlayCatalogueEdits(CKeyPageSet& set, int32_t menu) {
    if (menu < 0 || menu >= download::kMenus ||
        State().keyPages[static_cast<size_t>(menu)] == nullptr)
        return;
    std::memcpy(set.GetData(), State().keyPages[static_cast<size_t>(menu)]->GetData(),
                CKeyPageSet::kDataSize);
}

// Returns a different object once an edited table exists, so callers should ask again and not hold
// on to the reference.
CItemTable& ServedItems() {
    Edits& e = State();
    return e.items != nullptr ? *e.items : Kept<CItemTable, BuildSampleItems>();
}

CDivisionTable& ServedDivisions() {
    Edits& e = State();
    return e.divisions != nullptr ? *e.divisions : Kept<CDivisionTable, BuildSampleDivisions>();
}

// Counts chunk, page and division moves, not requests, and after a replay starts above 0 if the
// log held changes.
int64_t GetCatalogueEditRevision() {
    return State().revision;
}

// Adds the totals since the sample, so it must be applied once to freshly built stamps; a second
// call on the same stamps would count every move twice.
void ApplyCatalogueEditStamps(ServerStamps& stamps) {
    const Edits& e = State();
    stamps.menu = static_cast<int16_t>(stamps.menu + e.menuMoves);
    for (size_t i = 0; i < e.itemMoves.size(); ++i)
        stamps.items[i] = static_cast<int16_t>(stamps.items[i] + e.itemMoves[i]);
    for (size_t i = 0; i < e.positionMoves.size(); ++i)
        stamps.positions[i] = static_cast<int16_t>(stamps.positions[i] + e.positionMoves[i]);
    for (size_t i = 0; i < e.keyPageMoves.size(); ++i)
        stamps.keyPages[i] = static_cast<int16_t>(stamps.keyPages[i] + e.keyPageMoves[i]);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kCatalogueEditSwitches[] = {
    {"putitem-id", "N", "the id PUTITEM answers"},
};
// Nothing uses this object by name: its constructor runs when the program's statics are set up, so
// it must stay even though it looks unused.
const CSwitchRegistration kCatalogueEditSwitchesRegistration("CmdCatalogueEdit",
                                                             kCatalogueEditSwitches);
