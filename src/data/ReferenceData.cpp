/*
 * Brings the terminal's tables into memory, first from its cache files and then from the server
 * where versions differ. LoadLocalData fills the cached tables and clears the stamps of missing or
 * short files. Download then fetches the server's stamps and runs one step per table group, which
 * compares, receives, saves what is cached and only then adopts the stamp. The stamps in g_idStore
 * are the state the steps share, and m_dirty records that they must be written to disk. Replies
 * are read as plain byte streams, so the order and size of the receives must match what the server
 * sends.
 */
#include "data/ReferenceData.h"

#include "agenda/AgendaConfig.h"
#include "agenda/RentalTable.h"
#include "agenda/RoomTypeTable.h"
#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Shutdown.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ComboTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DiversFile.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ForcedPriceBatchTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuNameTable.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/RemarkQuantityTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "data/StationOptions.h"
#include "delivery/DeliverySettings.h"
#include "inventory/BarConfig.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarSizeTable.h"
#include "inventory/InventoryConfig.h"
#include "inventory/InventoryPosItem.h"
#include "link/ServerLink.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "printing/PrintJob.h"
#include "printing/ReceiptHeader.h"
#include "staff/EmployeeTable.h"
#include "staff/JobProfileTable.h"
#include "staff/PunchReasonTable.h"
#include "staff/TimeClockConfig.h"
#include "tables/FloorPlanTable.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace download {

// The byte is used as the last menu's index, not as a number of menus: 3 makes the caller read
// menus 0 to 3. A negative byte gives 0, so menu 0 is read in any case, and a large one stops at
// the last menu the arrays hold.
int32_t LastMenuFromCountByte(int8_t countByte) {
    return ClampInt(0, countByte, kMenus - 1);
}

} // namespace download

namespace {

using download::StampDiffers;

constexpr int32_t kItemChunkBytes = download::kItemsPerChunk * CItemTable::kRecordSize;
constexpr int32_t kPositionChunkBytes = download::kPositionsPerChunk * CItemTable::kIndexEntrySize;
constexpr int32_t kKeyPageGroupBytes = download::kPagesPerGroup * CKeyPageSet::kRecordSize;
constexpr int32_t kEmployeeItemSize = CEmployeeTable::kDownloadItemSize;
constexpr int32_t kEmployeeChunkBytes = download::kEmployeesPerChunk * kEmployeeItemSize;
// The literal sizes pin the exchange with the server: a changed record size or chunk length stops
// the build here instead of shifting the bytes read after it.
static_assert(kItemChunkBytes == 178560);
static_assert(kPositionChunkBytes == 1200);
static_assert(kKeyPageGroupBytes == 220590);
static_assert(kEmployeeChunkBytes == 56560);
// The chunks must cover each table exactly; otherwise the last one would write past the end or
// leave records that no download reaches.
static_assert(download::kItemChunks * download::kItemsPerChunk == CItemTable::kItemCount);
static_assert(download::kMenus * download::kPositionChunks * download::kPositionsPerChunk ==
              CItemTable::kPositionCount);
static_assert(download::kKeyPageGroups * download::kPagesPerGroup == CKeyPageSet::kPageCount);
static_assert(download::kEmployeeChunks * download::kEmployeesPerChunk == CEmployeeTable::kCount);
static_assert(CIdStore::kItemChunks == download::kItemChunks);
static_assert(CIdStore::kPositionChunksPerMenu == download::kPositionChunks);
static_assert(CIdStore::kKeyPageGroupsPerMenu == download::kKeyPageGroups);
static_assert(CIdStore::kEmployeeChunks == download::kEmployeeChunks);
static_assert(CIdStore::kDeviceFlags == NewIdsReplyRecord::kDeviceFlagsSize);
static_assert(CStationOptions::kSize == NewIdsReplyRecord::kStationOptionsSize);
static_assert(CEmployeeTable::kAccessBlockSize == NewIdsReplyRecord::kAccessStatesSize);

constexpr int32_t sum(const download::PrinterField* fields, int32_t count) {
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += fields[i].size;
    return total;
}

// Does not test the pointer: Download returns early when there is no link, and the steps that call
// this run from there.
CServerLink& Link() {
    return *g_serverLink;
}

int16_t ReplyStamp(const NewIdsReplyRecord& reply, size_t offset) {
    return reply.GetInt16(offset);
}

// Sends a vector of stamps as the little-endian int16 field the server reads.
void SendStamps(const int16_t* stamps, int32_t count) {
    // The bytes are set one by one, so the result does not depend on the machine's byte order: 258
    // goes out as 2, 1 and -1 as 255, 255.
    std::vector<uint8_t> field(static_cast<size_t>(count) * 2);
    for (int32_t i = 0; i < count; ++i) {
        uint16_t v = static_cast<uint16_t>(stamps[i]);
        field[static_cast<size_t>(2 * i)] = static_cast<uint8_t>(v & 0xFF);
        field[static_cast<size_t>(2 * i + 1)] = static_cast<uint8_t>(v >> 8);
    }
    Link().SendBlock(field.data(), static_cast<int32_t>(field.size()));
}

// Receives a vector of little-endian int16 stamps.
void ReceiveStamps(int16_t* stamps, int32_t count) {
    std::vector<uint8_t> field(static_cast<size_t>(count) * 2);
    Link().ReceiveBlock(field.data(), static_cast<int32_t>(field.size()));
    for (int32_t i = 0; i < count; ++i)
        stamps[i] = static_cast<int16_t>(field[static_cast<size_t>(2 * i)] |
                                         (field[static_cast<size_t>(2 * i + 1)] << 8));
}

// Receives count bytes into target, or into a scratch area when the table
// has no storage for them, so that the reply is still read where it is.
void ReceiveInto(uint8_t* target, int32_t count) {
    if (target != nullptr) {
        Link().ReceiveBlock(target, count);
        return;
    }
    std::vector<uint8_t> scratch(static_cast<size_t>(count));
    Link().ReceiveBlock(scratch.data(), count);
}

// The number of chunks from first on whose flag says they follow.
int32_t RunOfFlags(const uint8_t* flags, int32_t first, int32_t count) {
    // With only chunks 1 and 2 of four flagged, a start at 0 gives 0 and a start at 1 gives 2.
    int32_t n = 0;
    while (first + n < count && flags[first + n] == download::kChunkFollows)
        ++n;
    return n;
}

// The start of the chunk after a run of n from first (the next chunk when
// the run is empty).
int32_t AfterRun(int32_t first, int32_t n) {
    // With chunks 1 and 2 of four flagged, the scan goes from 0 to 1, then from 1 to 3. Without
    // the step of one, an empty run would loop for ever.
    return first + (n > 0 ? n : 1);
}

bool IsShort(const char* name, int64_t size) {
    return GetCacheFileSize(name) < size;
}

void ResetRun(int16_t* stamps, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        stamps[i] = -1;
}

constexpr const char* kSettingsFileName = "setup.dat";

// The cache files whose content stamps of the identifier store vouch for.
enum class CachedFile { Settings, Menu, Items, ItemIndex, Popups, KeyPages, Employees, PayModes };

// Clears the stamps that vouch for a cache file, so that the next download
// fetches its table again: the file was found short at the start, or its
// save failed and it holds what it held before. menu: that of a key-page set.
void ForgetStampsOf(CachedFile file, int32_t menu = 0) {
    CIdStore::Stamps& stamps = g_idStore.GetStamps();
    switch (file) {
    // Losing the settings file clears all stamps, not just the settings' own, so the other tables
    // are fetched again too.
    case CachedFile::Settings:
        g_idStore.ResetStamps();
        break;
    case CachedFile::Menu:
        stamps.menu = -1;
        break;
    case CachedFile::Items:
        // Only the chunk stamps are cleared here. They are sent whenever "GETMENU" runs, which the
        // first download after construction forces.
        ResetRun(stamps.itemChunks, CIdStore::kItemChunks);
        break;
    case CachedFile::ItemIndex:
        ResetRun(&stamps.positionChunks[0][0], CIdStore::kMenus * CIdStore::kPositionChunksPerMenu);
        break;
    case CachedFile::Popups:
        stamps.popups = -1;
        break;
    case CachedFile::KeyPages:
        // Each menu has a key-page file of its own, so the other menus keep their stamps.
        ResetRun(stamps.keyPageGroups[menu], CIdStore::kKeyPageGroupsPerMenu);
        break;
    case CachedFile::Employees:
        // Both levels are needed: the table stamp makes the request go out, and the chunk stamps
        // decide what is received. With only the first cleared, the request could end without a
        // single chunk.
        stamps.employees = -1;
        ResetRun(stamps.employeeChunks, CIdStore::kEmployeeChunks);
        break;
    case CachedFile::PayModes:
        stamps.payModes = -1;
        break;
    }
}

} // namespace

// The main list must add up to the whole record. The second one is 12 bytes shorter (10 + 1 + 1),
// as its reply leaves those bytes out.
static_assert(sum(download::kMainPrinterFields, download::kMainPrinterFieldCount) ==
              PrinterDefinition::kSize);
static_assert(sum(download::kSecondPrinterFields, download::kSecondPrinterFieldCount) ==
              PrinterDefinition::kSize - 10 - 1 - 1);

// Runs while the globals are being built. The two pointer arrays are defined after
// g_referenceData, but their empty initialisers are constant and take effect before any
// constructor runs, so the pointers set here are not wiped later.
CReferenceData::CReferenceData() {
    for (int32_t m = 0; m < download::kMenus; ++m) {
        g_keyPageSets[m] = nullptr;
        g_menuPageTables[m] = nullptr;
    }
    for (int32_t m = 0; m < download::kMenus; ++m) {
        try {
            g_keyPageSets[m] = new CKeyPageSet(m);
            g_menuPageTables[m] = new CMenuPageTable(m);
        } catch (const std::bad_alloc&) {
            // Without the menus no order can be taken: the program ends.
            std::fputs("not enough memory for the menus\n", stderr);
            ShutdownApp(-1);
        }
    }
    // Makes the first download request the menu even when its stamp matches. Tables such as the
    // number ranges come only with that reply and are in no cache file, so they would stay empty
    // otherwise.
    forceMenu = 1;
}

CReferenceData::~CReferenceData() {
    for (int32_t m = 0; m < download::kMenus; ++m) {
        delete g_keyPageSets[m];
        g_keyPageSets[m] = nullptr;
        delete g_menuPageTables[m];
        g_menuPageTables[m] = nullptr;
    }
}

void CReferenceData::LoadLocalData() {
    // Each cache file is opened once for its size check and its loads (the
    // five sections of "divers.dat" among them) and held until all are read.
    CCacheFileBatch batch;
    // The settings come first because the number of menus to load, further down, is read from
    // them.
    g_settings.Load();
    const bool settingsShort = IsShort(kSettingsFileName, CSettings::kSize);
    g_idStore.Load();
    // The stamps a missing or short file guards are cleared once the
    // identifier store has read "ids.dat".
    if (settingsShort)
        ForgetStampsOf(CachedFile::Settings);

    g_itemTable.Load();
    // The item file is not held to one fixed length but tested for whole records: a negative size
    // means no file, and a remainder means that a record was cut.
    const int64_t itemFile = GetCacheFileSize(CItemTable::kItemFileName);
    if (itemFile < 0 || itemFile % CItemTable::kRecordSize != 0)
        ForgetStampsOf(CachedFile::Items);
    if (IsShort(CItemTable::kIndexFileName, CItemTable::kIndexAreaSize))
        ForgetStampsOf(CachedFile::ItemIndex);

    g_popupTable.Load();
    // One stamp covers both files, because both tables arrive in the same reply; either being
    // short brings both back.
    const bool popupsShort =
        IsShort(CPopupTable::kFileName, CPopupTable::kDataSize) ||
        IsShort(CRemarkQuantityTable::kFileName, CRemarkQuantityTable::kDataSize);
    g_divisionTable.Load();

    const int32_t menus = g_settings.GetMenuCount();
    for (int32_t m = 0; m < menus; ++m) {
        CKeyPageSet* set = g_keyPageSets[m];
        if (set == nullptr)
            continue;
        set->Load();
        if (IsShort(set->GetFileName(), CKeyPageSet::kDataSize))
            ForgetStampsOf(CachedFile::KeyPages, m);
    }

    g_employeeTable.Load();
    if (IsShort(CEmployeeTable::kFileName, CEmployeeTable::kDataSize) ||
        IsShort(CJobProfileTable::kFileName, CJobProfileTable::kDataSize))
        ForgetStampsOf(CachedFile::Employees);

    g_discountTable.Load();
    g_priceModeTable.Load();
    g_paymentModes.Load();
    g_taxTable.Load();
    g_taxCategoryTable.Load();
    // The discounts, price modes, payment modes and taxes share this file and one stamp, so a
    // short file has all of them fetched again.
    if (IsShort(divers::kFileName, divers::kFileSize))
        ForgetStampsOf(CachedFile::PayModes);

    g_remarkQuantityTable.Load();
    if (popupsShort)
        ForgetStampsOf(CachedFile::Popups);
    g_floorPlans.Load();
}

// Called after the table steps have issued their saves but before the scope ends, as it asks the
// scope which files failed. The result tells Download to write the identifier store, with the
// cleared stamps, even if no step marked it dirty.
bool CReferenceData::ForgetStampsOfFailedSaves(CCacheSaveScope& saves) {
    bool forgot = false;
    const auto check = [&](bool failed, CachedFile file, int32_t menu) {
        if (failed)
            ForgetStampsOf(file, menu);
        forgot = forgot || failed;
        return failed;
    };
    check(saves.SaveFailed(kSettingsFileName), CachedFile::Settings, 0);
    bool menuFailed = check(saves.SaveFailed(CItemTable::kItemFileName), CachedFile::Items, 0);
    // Gathered with |= rather than ||, so that each check runs and clears its own stamps even
    // after an earlier failure.
    menuFailed |= check(saves.SaveFailed(CItemTable::kIndexFileName), CachedFile::ItemIndex, 0);
    for (int32_t m = 0; m < download::kMenus; ++m)
        if (g_keyPageSets[m] != nullptr)
            menuFailed |=
                check(saves.SaveFailed(g_keyPageSets[m]->GetFileName()), CachedFile::KeyPages, m);
    // The menu's chunk stamps reach "ids.dat" only with a changed menu stamp:
    // it is cleared too, so that the chunks fetched again are kept then.
    check(menuFailed, CachedFile::Menu, 0);
    check(saves.SaveFailed(CPopupTable::kFileName) ||
              saves.SaveFailed(CRemarkQuantityTable::kFileName),
          CachedFile::Popups, 0);
    check(saves.SaveFailed(CEmployeeTable::kFileName) ||
              saves.SaveFailed(CJobProfileTable::kFileName),
          CachedFile::Employees, 0);
    check(saves.SaveFailed(divers::kFileName), CachedFile::PayModes, 0);
    return forgot;
}

// Gives 0 when there is no link or the server refuses; nothing has changed then, and a set
// forceMenu waits for the next try. Gives 1 once the stamps were received, even if a later step
// was refused.
int32_t CReferenceData::Download(int8_t a, uint8_t b) {
    if (g_serverLink == nullptr || Link().OpenRequest("GETNEWIDS", a, b) == 0)
        return 0;
    NewIdsReplyRecord reply;
    Link().ReceiveBlock(reply.Bytes(), NewIdsReplyRecord::kSize);
    // Bit 0 of b makes the reply longer by one block, which has to be read before the request
    // closes.
    if ((b & 0x01) != 0) {
        uint8_t lines[kCallerIdLinesSize];
        Link().ReceiveBlock(lines, kCallerIdLinesSize);
        g_deliverySettings.LoadCallerIdLines(lines);
    }
    Link().CloseRequest();

    // These three parts of the reply are compared with no stamp: they are taken over at each
    // download, before the table steps run.
    std::memcpy(g_idStore.GetDeviceFlags(), reply.Bytes() + NewIdsReplyRecord::kDeviceFlags,
                NewIdsReplyRecord::kDeviceFlagsSize);
    std::memcpy(g_stationOptions.GetData(), reply.Bytes() + NewIdsReplyRecord::kStationOptions,
                static_cast<size_t>(g_stationOptions.GetSize()));
    g_employeeTable.SetAccessStates(reply.Bytes() + NewIdsReplyRecord::kAccessStates);

    m_dirty = false;
    {
        // The files of the large tables are written while the next requests
        // travel; all are in place before the stamps that vouch for them are.
        CCacheSaveScope saves;
        // The commerce step has to come before the printers: ReceivePrinterDefinition takes the
        // printer kinds and default printers from g_commerceSetup, which that step fills.
        DownloadSettings(reply);
        DownloadLocations(reply);
        DownloadAdjustReasons(reply);
        DownloadPopups(reply);
        DownloadMenu(reply);
        DownloadEmployees(reply);
        DownloadPayModes(reply);
        DownloadAgenda(reply);
        DownloadCommerce(reply);
        DownloadPrinters(reply);
        DownloadEftConfig(reply);
        // A table whose file could not be written (a full disk) keeps no
        // stamp: the file holds what it held before, and the next start
        // must fetch the table again instead of trusting it.
        if (ForgetStampsOfFailedSaves(saves))
            m_dirty = true;
    }
    // Written last: if the program stops before this, the file still holds the old stamps, and at
    // worst the next start fetches tables it already has.
    if (m_dirty)
        g_idStore.Save();
    forceMenu = 0;
    return 1;
}

void CReferenceData::Reload() {
    // With each stamp at -1 the download no longer finds its held versions current. If the server
    // cannot be reached, the tables in memory stay as they are, and the cleared stamps wait for
    // the next download.
    g_idStore.ResetStamps();
    Download(0, 0);
}

void CReferenceData::DownloadSettings(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kSettings);
    int16_t& stored = g_idStore.GetStamps().settings;
    // The usual opening of a step: the request goes out only when the stamps differ, and a refusal
    // leaves the old stamp, so the next download tries again.
    if (!StampDiffers(stored, stamp) || Link().OpenRequest("GETTIME", 0, 0) == 0)
        return;
    Link().ReceiveRecord(g_settings);
    Link().CloseRequest();
    // Saved before the stamp is taken over; a write that fails is found later by
    // ForgetStampsOfFailedSaves, which clears the stamp again.
    g_settings.Save();
    stored = stamp;
    m_dirty = true;
}

void CReferenceData::DownloadLocations(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kLocations);
    int16_t& stored = g_idStore.GetStamps().locations;
    if (!StampDiffers(stored, stamp) || Link().OpenRequest("GETLOCATIONS", 0, 0) == 0)
        return;
    Link().ReceiveTable(g_rentals);
    Link().CloseRequest();
    // Neither saved nor marked dirty: this stamp lives only in memory and is -1 at each start, so
    // a new run fetches the table again whatever the last one held.
    stored = stamp;
}

void CReferenceData::DownloadAdjustReasons(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kAdjustReasons);
    int16_t& stored = g_idStore.GetStamps().adjustReasons;
    if (!StampDiffers(stored, stamp) || Link().OpenRequest("GETRAISONAJUSTEMENT", 0, 0) == 0)
        return;
    Link().ReceiveTable(g_punchReasons);
    Link().CloseRequest();
    stored = stamp;
}

void CReferenceData::DownloadPopups(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kPopups);
    int16_t& stored = g_idStore.GetStamps().popups;
    if (!StampDiffers(stored, stamp) || Link().OpenRequest("GETPOPUP", 0, 0) == 0)
        return;
    // ReceiveTable goes by the table's own size, so swapping these two lines would put the bytes
    // of one table into the other.
    Link().ReceiveTable(g_popupTable);
    Link().ReceiveTable(g_remarkQuantityTable);
    Link().CloseRequest();
    g_popupTable.Save();
    g_remarkQuantityTable.Save();
    stored = stamp;
    m_dirty = true;
}

// The reply has two parts: ten tables sent in full, then the chunked data, which is the items and,
// for each menu after its page table, the positions and key pages. Each chunked kind follows the
// same exchange: the terminal's stamps go out, the server's stamps and the flags come in, then the
// flagged chunks.
void CReferenceData::DownloadMenu(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kMenu);
    CIdStore::Stamps& stamps = g_idStore.GetStamps();
    if ((!StampDiffers(stamps.menu, stamp) && forceMenu == 0) ||
        Link().OpenRequest("GETMENU", 0, 0) == 0)
        return;
    int8_t countByte = 0;
    Link().ReceiveBlock(&countByte, 1);
    const int32_t lastMenu = download::LastMenuFromCountByte(countByte);

    Link().ReceiveTable(g_menuNameTable);
    Link().ReceiveTable(g_comboTable);
    Link().ReceiveTable(g_statusNames);
    Link().ReceiveTable(g_numberRanges);
    Link().ReceiveTable(g_splitNames);
    Link().ReceiveTable(g_segmentTable);
    Link().ReceiveTable(g_namedCodes);
    Link().ReceiveTable(g_majorDivisions);
    Link().ReceiveTable(g_divisionTable);
    Link().ReceiveTable(g_forcedPriceBatchTable);

    // The server decides which chunks follow; the terminal reports its stamps.
    bool itemsChanged = false;
    uint8_t flags[download::kItemChunks];
    // The server's stamps land in the array the terminal's were sent from, so the old values are
    // gone before the first chunk arrives; which chunks follow is read from the flags alone.
    SendStamps(stamps.itemChunks, download::kItemChunks);
    ReceiveStamps(stamps.itemChunks, download::kItemChunks);
    Link().ReceiveBlock(flags, download::kItemChunks);
    // A run of chunks that follow one another lies in one piece of the
    // table and arrives as one piece of the stream: it is received whole.
    for (int32_t c = 0, n = 0; c < download::kItemChunks; c = AfterRun(c, n)) {
        n = RunOfFlags(flags, c, download::kItemChunks);
        if (n == 0)
            continue;
        const int32_t first = c * download::kItemsPerChunk;
        // Taken before the run is written, because TrimWrittenSlots is given the count as it stood
        // before.
        const int32_t usedBefore = g_itemTable.GetUsedSlots();
        uint8_t* records = g_itemTable.GetRecords(first, n * download::kItemsPerChunk);
        if (records == nullptr) {
            // One chunk at a time, so that the scratch area stays at 178560 bytes however long the
            // run is.
            for (int32_t i = 0; i < n; ++i)
                ReceiveInto(nullptr, kItemChunkBytes);
        } else {
            int32_t used = 0;
            Link().ReceiveBlock(records, n * kItemChunkBytes, &used);
            g_itemTable.TrimWrittenSlots(first, n * download::kItemsPerChunk, usedBefore,
                                         static_cast<size_t>(used));
        }
        itemsChanged = true;
    }

    bool menuChanged[download::kMenus] = {};
    for (int32_t m = 0; m <= lastMenu; ++m) {
        CMenuPageTable* pages = g_menuPageTables[m];
        if (pages != nullptr)
            Link().ReceiveTable(*pages);
        else
            ReceiveInto(nullptr, CMenuPageTable::kDataSize);

        SendStamps(stamps.positionChunks[m], download::kPositionChunks);
        ReceiveStamps(stamps.positionChunks[m], download::kPositionChunks);
        Link().ReceiveBlock(flags, download::kPositionChunks);
        for (int32_t j = 0, n = 0; j < download::kPositionChunks; j = AfterRun(j, n)) {
            n = RunOfFlags(flags, j, download::kPositionChunks);
            if (n == 0)
                continue;
            // First position of the run: past the stretches of the earlier menus, then past the
            // chunks before j. A run of 3 chunks brings 3 * 1200 = 3600 bytes from there on.
            int32_t position = m * CItemTable::kPositionsPerMenu + j * download::kPositionsPerChunk;
            ReceiveInto(g_itemTable.GetIndexEntry(position), n * kPositionChunkBytes);
            // The index has no save of its own here: it goes out with the items, so one flag
            // serves both.
            itemsChanged = true;
        }

        CKeyPageSet* set = g_keyPageSets[m];
        SendStamps(stamps.keyPageGroups[m], download::kKeyPageGroups);
        ReceiveStamps(stamps.keyPageGroups[m], download::kKeyPageGroups);
        Link().ReceiveBlock(flags, download::kKeyPageGroups);
        for (int32_t k = 0, n = 0; k < download::kKeyPageGroups; k = AfterRun(k, n)) {
            n = RunOfFlags(flags, k, download::kKeyPageGroups);
            if (n == 0)
                continue;
            if (set != nullptr)
                ReceiveInto(set->GetRecord(k * download::kPagesPerGroup), n * kKeyPageGroupBytes);
            else
                for (int32_t i = 0; i < n; ++i)
                    ReceiveInto(nullptr, kKeyPageGroupBytes);
            // Stays false without a set, so the save loop below may use the pointer untested.
            menuChanged[m] = set != nullptr;
        }
    }
    Link().CloseRequest();

    if (itemsChanged)
        g_itemTable.Save();
    for (int32_t m = 0; m <= lastMenu; ++m)
        if (menuChanged[m])
            g_keyPageSets[m]->Save();
    // Saved on each menu download, since the divisions come in full and have no chunk flags to
    // show a change.
    g_divisionTable.Save();
    // Compared before the stamp is replaced. After a forced fetch with an equal stamp, "ids.dat"
    // is not rewritten on the menu's account.
    if (StampDiffers(stamps.menu, stamp))
        m_dirty = true;
    stamps.menu = stamp;
}

void CReferenceData::DownloadEmployees(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kEmployees);
    CIdStore::Stamps& stamps = g_idStore.GetStamps();
    if (!StampDiffers(stamps.employees, stamp) || Link().OpenRequest("GETEMPLOYES", 0, 0) == 0)
        return;
    // Here the terminal decides which chunks follow, by the rule the server
    // applies to the stamps it received.
    int16_t serverStamps[download::kEmployeeChunks];
    // A separate array receives the server's stamps, because the stored ones are still needed to
    // tell which chunks follow. A comparison that differs from the server's would shift the rest
    // of the stream.
    SendStamps(stamps.employeeChunks, download::kEmployeeChunks);
    ReceiveStamps(serverStamps, download::kEmployeeChunks);
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[kEmployeeChunkBytes]);
    for (int32_t c = 0; c < download::kEmployeeChunks; ++c) {
        if (!StampDiffers(stamps.employeeChunks[c], serverStamps[c]))
            continue;
        Link().ReceiveBlock(chunk.get(), kEmployeeChunkBytes);
        for (int32_t e = 0; e < download::kEmployeesPerChunk; ++e)
            g_employeeTable.StoreDownloadItem(c * download::kEmployeesPerChunk + e,
                                              chunk.get() + e * kEmployeeItemSize);
    }
    Link().CloseRequest();
    g_employeeTable.Save();
    stamps.employees = stamp;
    std::memcpy(stamps.employeeChunks, serverStamps, sizeof serverStamps);
    m_dirty = true;
}

void CReferenceData::DownloadPayModes(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kPayModes);
    int16_t& stored = g_idStore.GetStamps().payModes;
    if (!StampDiffers(stored, stamp) || Link().OpenRequest("GETPAYMODES", 0, 0) == 0)
        return;
    Link().ReceiveBlock(g_discountTable.GetLists(), g_discountTable.GetListsSize());
    Link().ReceiveTable(g_discountTable);
    Link().ReceiveTable(g_paymentModes);
    Link().ReceiveTable(g_priceModeTable);
    Link().ReceiveTable(g_taxTable);
    Link().ReceiveTable(g_taxCategoryTable);
    Link().CloseRequest();
    {
        // The six sections of "divers.dat" are written through one open.
        CCacheFileBatch batch;
        g_discountTable.Save();
        g_paymentModes.Save();
        g_priceModeTable.Save();
        g_taxTable.Save();
        g_taxCategoryTable.Save();
    }
    // One stamp serves all these objects, as they share a reply and a file.
    stored = stamp;
    m_dirty = true;
}

void CReferenceData::DownloadAgenda(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kAgenda);
    int16_t& stored = g_idStore.GetStamps().agenda;
    if (!StampDiffers(stored, stamp) || Link().OpenRequest("GETAGENDACFG", 1, 0) == 0)
        return;
    Link().ReceiveRecord(g_agendaConfigBlock);
    Link().ReceiveRecord(g_agendaConfig);
    Link().ReceiveTable(g_roomTypes);
    Link().CloseRequest();
    stored = stamp;
}

void CReferenceData::DownloadCommerce(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kCommerce);
    int16_t& stored = g_idStore.GetStamps().commerce;
    if (!StampDiffers(stored, stamp) || Link().OpenRequest("GETCOMMERCE", 0, 0) == 0)
        return;
    Link().ReceiveRecord(g_receiptHeader);
    Link().ReceiveRecord(g_floorPlans.GetHeader());
    Link().ReceiveRecord(g_commerceSetup);
    Link().ReceiveRecord(g_roomLink);
    Link().CloseRequest();
    // The commerce stamp is stored only once the distributors arrived, so
    // that a refused "GETDISTRIBUTOR" fetches all four objects again.
    if (Link().OpenRequest("GETDISTRIBUTOR", 0, 0) != 0) {
        Link().ReceiveTable(g_distributors);
        Link().ReceiveRecord(g_distributorRecord);
        Link().ReceiveRecord(g_barConfig);
        Link().CloseRequest();
        stored = stamp;
    }
    // These two have no stamp of their own: they are asked for only along with the commerce data,
    // and a refusal leaves the record held so far.
    if (Link().OpenRequest("GETINVENTORYCFG", 0, 0) != 0) {
        Link().ReceiveRecord(g_inventoryConfig);
        Link().CloseRequest();
    }
    if (Link().OpenRequest("GETINVENTORYPOSCFG", 0, 0) != 0) {
        Link().ReceiveRecord(g_posInventoryItem);
        Link().CloseRequest();
    }
}

void CReferenceData::DownloadPrinters(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kPrinters);
    int16_t& stored = g_idStore.GetStamps().printers;
    if (!StampDiffers(stored, stamp) || Link().OpenRequest("GETPRINTER", 0, 0) == 0)
        return;
    Link().ReceiveBlock(g_timeSlots.GetSlotBlock(), CTimeSlotTable::kBlockSize);
    Link().ReceiveRecord(g_timeClockConfig);
    Link().ReceiveTable(g_barPlus);
    Link().ReceiveTable(g_printerReplyTable);
    Link().ReceiveTable(g_barSizes);
    Link().ReceiveRecord(g_deliverySettings);
    Link().ReceiveRecord(g_clubMember);
    ReceivePrinterDefinition(g_printJob, download::kMainPrinterFields,
                             download::kMainPrinterFieldCount, true);
    ReceivePrinterDefinition(g_secondPrintJob, download::kSecondPrinterFields,
                             download::kSecondPrinterFieldCount, false);
    Link().CloseRequest();
    stored = stamp;
}

void CReferenceData::ReceivePrinterDefinition(CPrintJob& job, const download::PrinterField* fields,
                                              int32_t count, bool isMain) {
    uint8_t markerBytes[2] = {};
    Link().ReceiveBlock(markerBytes, sizeof markerBytes);
    const int16_t marker = static_cast<int16_t>(markerBytes[0] | (markerBytes[1] << 8));
    // Any other marker means that no definition bytes follow: returning without reading keeps the
    // stream in step, and the printer is switched off.
    if (marker != download::kPrinterDefinitionFollows) {
        job.SetEnabled(0);
        return;
    }
    uint8_t* definition = job.GetPrinterDefinition().Bytes();
    // Each field goes to its own offset, so the order on the wire may differ from that in the
    // record.
    for (int32_t i = 0; i < count; ++i)
        Link().ReceiveBlock(definition + fields[i].offset, fields[i].size);
    job.SetEnabled(1);
    // The kind and default printer are not in this reply but in the commerce setup; the second
    // printer gets 0 as its parameter.
    if (isMain) {
        job.SetPrinterKind(g_commerceSetup.GetPrinterKind(), g_commerceSetup.GetPrinterParam());
        job.SetDefaultPrinter(g_commerceSetup.GetDefaultPrinter());
    } else {
        job.SetPrinterKind(g_commerceSetup.GetSecondPrinterKind(), 0);
        job.SetDefaultPrinter(g_commerceSetup.GetSecondDefaultPrinter());
    }
}

void CReferenceData::DownloadEftConfig(const NewIdsReplyRecord& reply) {
    int16_t stamp = ReplyStamp(reply, NewIdsReplyRecord::kEftConfig);
    int16_t& stored = g_idStore.GetStamps().eftConfig;
    if (!StampDiffers(stored, stamp) || Link().OpenRequest("GETEFTCONFIG", 0, 0) == 0)
        return;
    // Held in memory only, like the other groups whose stamps are not kept.
    Link().ReceiveRecord(g_eftContext);
    Link().CloseRequest();
    stored = stamp;
}
