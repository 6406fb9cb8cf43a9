// The catalogue maintenance requests of the stations (CmdCatalogueEdit.h).
// Connections are served one at a time, so the edited tables are plain
// statics of the server's run.
#include "CmdCatalogueEdit.h"

#include "CmdDownloadStamps.h"
#include "Session.h"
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

struct Edits {
    std::unique_ptr<CItemTable> items;
    std::unique_ptr<CDivisionTable> divisions;
    std::array<std::unique_ptr<CKeyPageSet>, download::kMenus> keyPages;
    int16_t menuMoves = 0;
    int64_t revision = 0; // every change, for the download's kept tables
    std::array<int16_t, download::kItemChunks> itemMoves{};
    std::array<int16_t, download::kMenus * download::kPositionChunks> positionMoves{};
    std::array<int16_t, download::kMenus * download::kKeyPageGroups> keyPageMoves{};
};

Edits& State() {
    static Edits s_edits;
    return s_edits;
}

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

CKeyPageSet& KeyPages(int32_t menu) {
    std::unique_ptr<CKeyPageSet>& set = State().keyPages[static_cast<size_t>(menu)];
    if (set == nullptr) {
        set = std::make_unique<CKeyPageSet>(menu);
        BuildSampleKeyPages(*set);
    }
    return *set;
}

void MoveItemChunk(int32_t id) {
    ++State().itemMoves[static_cast<size_t>(id / download::kItemsPerChunk)];
    ++State().menuMoves;
    ++State().revision;
}

void MovePositionChunk(int32_t position) {
    const int32_t menu = position / CItemTable::kPositionsPerMenu;
    const int32_t chunk = (position % CItemTable::kPositionsPerMenu) / download::kPositionsPerChunk;
    ++State().positionMoves[static_cast<size_t>(menu * download::kPositionChunks + chunk)];
    ++State().menuMoves;
    ++State().revision;
}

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
        for (int32_t slot = 0; slot < CItemTable::kItemCount && answer < 0; ++slot) {
            const uint8_t* stored = items.GetRecord(slot);
            int32_t state = 0;
            std::memcpy(&state, stored + ItemRecord::kState, sizeof state);
            if (state == 0 && stored[ItemRecord::kName] == 0)
                answer = slot;
        }
    }
    answer = static_cast<int32_t>(session.Switch("putitem-id", answer));
    std::string note = "id " + std::to_string(id) + " position " + std::to_string(position);
    if (answer >= 0 && answer < CItemTable::kItemCount) {
        // The positions that lose the item when it is stored deleted.
        std::vector<uint8_t> before(static_cast<size_t>(CItemTable::kIndexAreaSize));
        std::memcpy(before.data(), items.GetIndexEntry(0), before.size());
        items.StoreItem(record.Bytes(), answer, position);
        MoveItemChunk(answer);
        for (int32_t p = 0; p < CItemTable::kPositionCount; p += download::kPositionsPerChunk)
            if (std::memcmp(before.data() + static_cast<size_t>(p) * CItemTable::kIndexEntrySize,
                            items.GetIndexEntry(p),
                            static_cast<size_t>(download::kPositionsPerChunk) *
                                CItemTable::kIndexEntrySize) != 0)
                MovePositionChunk(p);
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
    if (session.A() >= 0 && session.A() < CItemTable::kPositionsPerMenu && session.B() >= 0 &&
        session.B() < download::kMenus) {
        note += " item " + std::to_string(Items().GetItemAtPosition(position));
        Items().ClearPosition(position);
        MovePositionChunk(position);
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
        record.SetInt32(ItemRecord::kState, static_cast<int32_t>(std::time(nullptr)));
        Items().StoreItem(record.Bytes(), id, -1);
        MoveItemChunk(id);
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
    if (number >= 0 && number < CKeyPageSet::kPageCount && menu >= 0 && menu < download::kMenus) {
        KeyPages(menu).Page(number) = page;
        ++State().keyPageMoves[static_cast<size_t>(menu * download::kKeyPageGroups +
                                                   number / download::kPagesPerGroup)];
        ++State().menuMoves;
        ++State().revision;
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
        Divisions().Record(division) = record;
        ++State().menuMoves;
        ++State().revision;
        note += " name " + std::string(Divisions().GetName(division));
    }
    session.Note(note);
    return true;
}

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

void OverlayCatalogueEdits(CKeyPageSet& set, int32_t menu) {
    if (menu < 0 || menu >= download::kMenus ||
        State().keyPages[static_cast<size_t>(menu)] == nullptr)
        return;
    std::memcpy(set.GetData(), State().keyPages[static_cast<size_t>(menu)]->GetData(),
                CKeyPageSet::kDataSize);
}

int64_t GetCatalogueEditRevision() {
    return State().revision;
}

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
