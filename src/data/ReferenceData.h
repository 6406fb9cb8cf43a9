#pragma once
// The cache cycle of the reference data: at start-up every cached table is
// read from its data file (LoadLocalData), then the versioned download asks
// the server for its version stamps ("GETNEWIDS") and fetches again, table by
// table, exactly those whose stamp differs from the identifier store's; the
// large tables travel by changed chunk only. Reload forgets every stamp and
// downloads everything. The object also owns the key-page set and the
// menu-page table of each of the 16 menus. UI thread only.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

// The 400-byte "GETNEWIDS" reply: the server's version stamps, the employee
// access states, the station options and the device flags.
class NewIdsReplyRecord : public CByteRecord<400> {
public:
    static constexpr size_t kEmployees = 2;
    static constexpr size_t kPayModes = 4;
    static constexpr size_t kCommerce = 6;
    static constexpr size_t kSettings = 8;
    static constexpr size_t kMenu = 10;
    static constexpr size_t kPrinters = 12;
    static constexpr size_t kPopups = 16;
    static constexpr size_t kAdjustReasons = 18;
    static constexpr size_t kAccessStates = 20; // 200 bytes, one per employee position
    static constexpr size_t kAccessStatesSize = 200;
    static constexpr size_t kStationOptions = 220; // 78 bytes
    static constexpr size_t kStationOptionsSize = 78;
    static constexpr size_t kLocations = 298;
    static constexpr size_t kEftConfig = 300;
    static constexpr size_t kAgenda = 302;
    static constexpr size_t kDeviceFlags = 304; // 96 bytes
    static constexpr size_t kDeviceFlagsSize = 96;
};
static_assert(sizeof(NewIdsReplyRecord) == 400);
static_assert(NewIdsReplyRecord::kDeviceFlags + NewIdsReplyRecord::kDeviceFlagsSize == 400);

// The caller-ID lines that follow the reply when bit 0 of argument b is set.
constexpr int32_t kCallerIdLinesSize = 672;

// The chunks of the large tables in the "GETMENU" and "GETEMPLOYES" replies.
namespace download {
constexpr int32_t kMenus = 16;
constexpr int32_t kItemChunks = 100;
constexpr int32_t kItemsPerChunk = 640;
constexpr int32_t kPositionChunks = 40; // per menu
constexpr int32_t kPositionsPerChunk = 100;
constexpr int32_t kKeyPageGroups = 10; // per menu
constexpr int32_t kPagesPerGroup = 10;
constexpr int32_t kEmployeeChunks = 10;
constexpr int32_t kEmployeesPerChunk = 20;
// A chunk travels when the flag byte the server sends for it is exactly this.
constexpr uint8_t kChunkFollows = 1;
// The marker before a print job's printer definition in the "GETPRINTER"
// reply; any other marker disables the job and carries nothing.
constexpr int16_t kPrinterDefinitionFollows = 99;

// Whether a chunk or table with the station's stamp must travel when the
// server holds serverStamp: -1 is no version and never matches.
constexpr bool StampDiffers(int16_t stationStamp, int16_t serverStamp) {
    return stationStamp == -1 || stationStamp != serverStamp;
}

// The menu count byte of the "GETMENU" reply (count - 1, signed) as the last
// menu received, 0..15.
int32_t LastMenuFromCountByte(int8_t countByte);

// One field of a printer definition in the "GETPRINTER" reply: its byte in
// the 216-byte definition and its size. Each travels as a field of its own.
struct PrinterField {
    int16_t offset;
    int16_t size;
};
constexpr int32_t kMainPrinterFieldCount = 42;
constexpr int32_t kSecondPrinterFieldCount = 39;
// The series of the main and of the second print job, in wire order.
inline constexpr PrinterField kMainPrinterFields[kMainPrinterFieldCount] = {
    {64, 1},   {63, 1},  {38, 25},  {65, 10}, {0, 1},    {85, 10}, {2, 1},    {75, 10},  {1, 1},
    {95, 10},  {3, 1},   {105, 10}, {4, 1},   {115, 10}, {5, 1},   {135, 10}, {6, 1},    {198, 10},
    {208, 1},  {211, 1}, {146, 10}, {7, 1},   {125, 10}, {9, 1},   {145, 1},  {166, 10}, {10, 1},
    {176, 10}, {11, 1},  {156, 10}, {8, 1},   {212, 1},  {213, 1}, {214, 1},  {13, 25},  {186, 10},
    {12, 1},   {196, 1}, {197, 1},  {215, 1}, {209, 1},  {210, 1},
};

// The second job's series has no fields for bytes 125, 9 and 145, and takes
// bytes 156 and 8 right after byte 7.
inline constexpr PrinterField kSecondPrinterFields[kSecondPrinterFieldCount] = {
    {64, 1},   {63, 1},   {38, 25},  {65, 10},  {0, 1},    {85, 10},  {2, 1},    {75, 10},
    {1, 1},    {95, 10},  {3, 1},    {105, 10}, {4, 1},    {115, 10}, {5, 1},    {135, 10},
    {6, 1},    {198, 10}, {208, 1},  {211, 1},  {146, 10}, {7, 1},    {156, 10}, {8, 1},
    {166, 10}, {10, 1},   {176, 10}, {11, 1},   {212, 1},  {213, 1},  {214, 1},  {13, 25},
    {186, 10}, {12, 1},   {196, 1},  {197, 1},  {215, 1},  {209, 1},  {210, 1},
};

} // namespace download

class CCacheSaveScope;
class CKeyPageSet;
class CMenuPageTable;
class CPrintJob;

class CReferenceData {
public:
    // Creates the key-page set and the menu-page table of every menu; a
    // failed allocation ends the program.
    CReferenceData();
    virtual ~CReferenceData();
    CReferenceData(const CReferenceData&) = delete;
    CReferenceData& operator=(const CReferenceData&) = delete;

    // The versioned download with a and b as the arguments of "GETNEWIDS":
    // 1 when "GETNEWIDS" could be opened and the sequence ran, 0 otherwise
    // (nothing changed).
    int32_t Download(int8_t a, uint8_t b);
    // Fills the cached tables from their data files. A cache file that is
    // missing or shorter than its table sets the stamps guarding it to -1,
    // so that the next download fetches it whole.
    void LoadLocalData();
    // Forgets every stamp, then downloads everything.
    void Reload();

    // 1 after construction, 0 after every completed download: while set,
    // "GETMENU" runs whatever its stamp, so the menu tables without a data
    // file are filled once after every start.
    int32_t forceMenu = 1;

private:
    // The table rows of the download, each compared with the reply's stamp.
    void DownloadSettings(const NewIdsReplyRecord& reply);
    void DownloadLocations(const NewIdsReplyRecord& reply);
    void DownloadAdjustReasons(const NewIdsReplyRecord& reply);
    void DownloadPopups(const NewIdsReplyRecord& reply);
    void DownloadMenu(const NewIdsReplyRecord& reply);
    void DownloadEmployees(const NewIdsReplyRecord& reply);
    void DownloadPayModes(const NewIdsReplyRecord& reply);
    void DownloadAgenda(const NewIdsReplyRecord& reply);
    void DownloadCommerce(const NewIdsReplyRecord& reply);
    void DownloadPrinters(const NewIdsReplyRecord& reply);
    void DownloadEftConfig(const NewIdsReplyRecord& reply);
    // Clears the stamps of every table whose file a save of the scope could
    // not write; true when any was cleared.
    bool ForgetStampsOfFailedSaves(CCacheSaveScope& saves);
    // One print job's marker and, after 99, its definition's fields.
    void ReceivePrinterDefinition(CPrintJob& job, const download::PrinterField* fields,
                                  int32_t count, bool isMain);

    bool m_dirty = false;
};

extern CReferenceData g_referenceData;
