// The two chunked requests of the versioned download, answered from the
// sample restaurant's builders. A chunk travels when the terminal's stamp is
// -1 or differs from the server's (CmdDownloadStamps.h).
//   "GETMENU": the menu count byte (count - 1), the ten menu tables, the item
//     chunks, then per menu its page table, position chunks and key-page
//     groups, each vector of chunks as: the terminal's stamps in, the
//     server's stamps and one flag byte per chunk out, then the flagged
//     chunks. Switches:
//       menu-count-byte N     the count byte sent (default: the sample's 2
//                             menus, 1); the menus sent follow it, clamped
//                             to 0..15 as the terminal clamps it
//       item-flag CHUNK N     the flag byte of an item chunk; the chunk is
//                             sent only when its flag is 1
//   "GETEMPLOYES": the terminal's 10 chunk stamps in, the server's out, then
//     every chunk whose stamp differs: 20 employees, each record followed by
//     its job profile. A record "PUTEMPLOYE" wrote back replaces the sample's
//     and moves its chunk's stamp on by one per write.
#include "CmdCatalogueEdit.h"
#include "CmdDownloadStamps.h"
#include "CmdStaffScreens.h"
#include "Commands.h"
#include "FieldPlan.h"
#include "Session.h"
#include "catalogue/ComboTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ForcedPriceBatchTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuNameTable.h"
#include "catalogue/MenuPageTable.h"
#include "data/ReferenceData.h"
#include "data/SmallTables.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTaxes.h"
#include "staff/EmployeeTable.h"
#include "staff/JobProfileTable.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool SendTable(CSession& session, CRecordTable& table) {
    return session.SendField(table.GetData(), table.GetDataSize());
}

bool SendZeros(CSession& session, int32_t size) {
    std::vector<uint8_t> zeros(static_cast<size_t>(size), 0);
    return session.SendField(zeros.data(), size);
}

// One vector of chunks: the terminal's stamps in, the server's stamps and
// the flags out: 1 by the chunk rule, 0 otherwise.
bool ExchangeChunkStamps(CSession& session, const int16_t* serverStamps, int32_t count,
                         std::vector<uint8_t>* flags) {
    std::vector<uint8_t> field(static_cast<size_t>(count) * 2);
    if (!session.ReceiveField(field.data(), static_cast<int32_t>(field.size())))
        return false;
    std::vector<int16_t> stationStamps(static_cast<size_t>(count));
    DecodeStamps(field.data(), count, stationStamps.data());
    EncodeStamps(serverStamps, count, field.data());
    if (!session.SendField(field.data(), static_cast<int32_t>(field.size())))
        return false;
    flags->assign(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i)
        (*flags)[static_cast<size_t>(i)] =
            download::StampDiffers(stationStamps[static_cast<size_t>(i)], serverStamps[i]) ? 1 : 0;
    return true;
}

// The sample's items and key pages, built at the first "GETMENU" and kept
// for the run with the stations' catalogue changes laid over them, and the
// send plans of their chunks, made at a chunk's first sending and again
// after a change.
struct MenuTables {
    int64_t revision = 0;
    std::unique_ptr<CItemTable> items;
    std::array<std::unique_ptr<CKeyPageSet>, download::kMenus> sets;
    std::array<std::unique_ptr<CMenuPageTable>, download::kMenus> pages;
    // The menu tables sent before the chunks; the divisions made again with
    // the changes whenever those move on.
    std::unique_ptr<CMenuNameTable> names;
    std::unique_ptr<CComboTable> combos;
    std::unique_ptr<CDivisionTable> divisions;
    std::unique_ptr<CForcedPriceBatchTable> batches;
    std::array<FieldPlan, download::kItemChunks> itemPlans;
    std::array<std::array<FieldPlan, download::kKeyPageGroups>, download::kMenus> keyPagePlans;
};

MenuTables& Tables() {
    static MenuTables* const tables = new MenuTables;
    MenuTables& t = *tables;
    if (t.items == nullptr) {
        t.items = std::make_unique<CItemTable>();
        BuildSampleItems(*t.items);
        OverlayCatalogueEdits(*t.items);
        t.revision = GetCatalogueEditRevision();
    }
    if (t.revision != GetCatalogueEditRevision()) {
        OverlayCatalogueEdits(*t.items);
        for (int32_t m = 0; m < download::kMenus; ++m)
            if (t.sets[static_cast<size_t>(m)] != nullptr)
                OverlayCatalogueEdits(*t.sets[static_cast<size_t>(m)], m);
        t.itemPlans = {};
        t.keyPagePlans = {};
        t.divisions = nullptr;
        t.revision = GetCatalogueEditRevision();
    }
    if (t.names == nullptr) {
        t.names = std::make_unique<CMenuNameTable>();
        BuildSampleMenuNames(*t.names);
        t.combos = std::make_unique<CComboTable>();
        BuildSampleCombos(*t.combos);
        t.batches = std::make_unique<CForcedPriceBatchTable>();
        BuildSampleForcedPriceBatches(*t.batches);
    }
    if (t.divisions == nullptr) {
        t.divisions = std::make_unique<CDivisionTable>();
        BuildSampleDivisions(*t.divisions);
        OverlayCatalogueEdits(*t.divisions);
    }
    return t;
}

CKeyPageSet& KeyPageSetOf(MenuTables& t, int32_t menu) {
    std::unique_ptr<CKeyPageSet>& set = t.sets[static_cast<size_t>(menu)];
    if (set == nullptr) {
        set = std::make_unique<CKeyPageSet>(menu);
        BuildSampleKeyPages(*set);
        OverlayCatalogueEdits(*set, menu);
    }
    return *set;
}

CMenuPageTable& MenuPagesOf(MenuTables& t, int32_t menu) {
    std::unique_ptr<CMenuPageTable>& pages = t.pages[static_cast<size_t>(menu)];
    if (pages == nullptr) {
        pages = std::make_unique<CMenuPageTable>(menu);
        BuildSampleMenuPages(*pages);
    }
    return *pages;
}

// Sends a chunk of a kept table through its plan, made first when needed.
bool SendChunk(CSession& session, const uint8_t* bytes, int32_t count, FieldPlan& plan) {
    if (!plan.known)
        plan = fieldplan::Make(bytes, count);
    return session.SendPlannedField(bytes, count, plan);
}

} // namespace

bool HandleGetMenu(CSession& session) {
    const ServerStamps s = ReadServerStamps(session);
    const int8_t countByte =
        static_cast<int8_t>(session.Switch("menu-count-byte", kSampleMenuCount - 1));
    const int32_t lastMenu = download::LastMenuFromCountByte(countByte);
    if (!session.SendField(&countByte, 1))
        return false;

    MenuTables& tables = Tables();
    CRecordTable* const names = tables.names.get();
    CRecordTable* const combos = tables.combos.get();
    CRecordTable* const divisions = tables.divisions.get();
    CRecordTable* const batches = tables.batches.get();
    if (!SendTable(session, *names) || !SendTable(session, *combos) ||
        !SendZeros(session, CStatusNameTable::kDataSize) ||
        !SendZeros(session, CNumberRangeTable::kDataSize) ||
        !SendZeros(session, CSplitNameTable::kDataSize) ||
        !SendZeros(session, CSegmentTable::kDataSize) ||
        !SendZeros(session, CNamedCodeTable::kDataSize) ||
        !SendZeros(session, CMajorDivisionTable::kDataSize) || !SendTable(session, *divisions) ||
        !SendTable(session, *batches))
        return false;

    CItemTable* const items = tables.items.get();
    std::vector<uint8_t> flags;
    if (!ExchangeChunkStamps(session, s.items, download::kItemChunks, &flags))
        return false;
    for (const std::string& line : session.SwitchLines("item-flag")) {
        std::istringstream in(line);
        long chunk = -1, value = 0;
        if (in >> chunk >> value && chunk >= 0 && chunk < download::kItemChunks)
            flags[static_cast<size_t>(chunk)] = static_cast<uint8_t>(value);
    }
    if (!session.SendField(flags.data(), download::kItemChunks))
        return false;
    int32_t itemChunks = 0, positionChunks = 0, keyPageGroups = 0;
    const int32_t itemChunkBytes = download::kItemsPerChunk * CItemTable::kRecordSize;
    for (int32_t c = 0; c < download::kItemChunks; ++c) {
        if (flags[static_cast<size_t>(c)] != download::kChunkFollows)
            continue;
        if (!SendChunk(session, items->GetRecord(c * download::kItemsPerChunk), itemChunkBytes,
                       tables.itemPlans[static_cast<size_t>(c)]))
            return false;
        ++itemChunks;
    }

    for (int32_t m = 0; m <= lastMenu; ++m) {
        if (!SendTable(session, MenuPagesOf(tables, m)))
            return false;
        if (!ExchangeChunkStamps(session, s.positions + m * download::kPositionChunks,
                                 download::kPositionChunks, &flags) ||
            !session.SendField(flags.data(), download::kPositionChunks))
            return false;
        for (int32_t j = 0; j < download::kPositionChunks; ++j) {
            if (flags[static_cast<size_t>(j)] != download::kChunkFollows)
                continue;
            int32_t position = m * CItemTable::kPositionsPerMenu + j * download::kPositionsPerChunk;
            if (!session.SendField(items->GetIndexEntry(position),
                                   download::kPositionsPerChunk * CItemTable::kIndexEntrySize))
                return false;
            ++positionChunks;
        }
        CKeyPageSet* const set = &KeyPageSetOf(tables, m);
        if (!ExchangeChunkStamps(session, s.keyPages + m * download::kKeyPageGroups,
                                 download::kKeyPageGroups, &flags) ||
            !session.SendField(flags.data(), download::kKeyPageGroups))
            return false;
        for (int32_t k = 0; k < download::kKeyPageGroups; ++k) {
            if (flags[static_cast<size_t>(k)] != download::kChunkFollows)
                continue;
            if (!SendChunk(session, set->GetRecord(k * download::kPagesPerGroup),
                           download::kPagesPerGroup * CKeyPageSet::kRecordSize,
                           tables.keyPagePlans[static_cast<size_t>(m)][static_cast<size_t>(k)]))
                return false;
            ++keyPageGroups;
        }
    }
    session.Note("menus " + std::to_string(lastMenu + 1) + " items " + std::to_string(itemChunks) +
                 " positions " + std::to_string(positionChunks) + " keypages " +
                 std::to_string(keyPageGroups));
    return true;
}

bool HandleGetEmployees(CSession& session) {
    const ServerStamps s = ReadServerStamps(session);
    // A chunk holding a record written back with "PUTEMPLOYE" has moved on.
    int16_t stamps[download::kEmployeeChunks];
    for (int32_t c = 0; c < download::kEmployeeChunks; ++c)
        stamps[c] = static_cast<int16_t>(s.employeeChunks[c] + GetStoredEmployeeRevision(c));
    std::vector<uint8_t> flags;
    if (!ExchangeChunkStamps(session, stamps, download::kEmployeeChunks, &flags))
        return false;
    // The sample's staff is built once for the run; the records stations
    // wrote back are laid over it at every request.
    static CEmployeeTable* const staff = [] {
        auto* table = new CEmployeeTable;
        BuildSampleStaff(*table);
        return table;
    }();
    for (int32_t number = 0; number < CEmployeeTable::kCount; ++number)
        FindStoredEmployee(number, staff->GetEmployee(number).Bytes());
    const int32_t itemSize = CEmployeeTable::kDownloadItemSize;
    std::vector<uint8_t> chunk(static_cast<size_t>(download::kEmployeesPerChunk * itemSize));
    int32_t sent = 0;
    for (int32_t c = 0; c < download::kEmployeeChunks; ++c) {
        if (flags[static_cast<size_t>(c)] != download::kChunkFollows)
            continue;
        for (int32_t e = 0; e < download::kEmployeesPerChunk; ++e) {
            int32_t number = c * download::kEmployeesPerChunk + e;
            uint8_t* item = chunk.data() + static_cast<size_t>(e * itemSize);
            std::memcpy(item, staff->GetRecord(number), EmployeeRecord::kSize);
            std::memcpy(item + EmployeeRecord::kSize, staff->GetProfileTable().At(number).Bytes(),
                        JobProfileRecord::kSize);
        }
        if (!session.SendField(chunk.data(), static_cast<int32_t>(chunk.size())))
            return false;
        ++sent;
    }
    session.Note("employees " + std::to_string(sent));
    return true;
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kDownloadMenuSwitches[] = {
    {"menu-count-byte", "N", "the menu count byte, an item chunk's flag byte"},
    {"item-flag", "CHUNK N", nullptr},
};
const CSwitchRegistration kDownloadMenuSwitchesRegistration("CmdDownloadMenu",
                                                            kDownloadMenuSwitches);
