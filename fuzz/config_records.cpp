// Fuzzes loading each configuration record from a data file of any size and
// reading every accessor that walks its bytes: the settings from
// "setup.dat", the identifier store from its three files, and the commerce
// setup, station options and small tables from received bytes.
#include "base/DataFiles.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "data/StationOptions.h"
#include "display/Draw.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string g_folder;

void WriteFile(const char* name, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen((g_folder + name).c_str(), "wb");
    if (f == nullptr)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

template <typename T> void CopyInto(T& record, const uint8_t* data, size_t size) {
    size_t n = size < static_cast<size_t>(record.GetDataSize()) ? size : record.GetDataSize();
    std::memcpy(record.GetData(), data, n);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/quorin-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_folder = std::string(pattern) + "/";
    // The folder goes when the fuzzer ends normally.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    std::u16string disk(g_folder.begin(), g_folder.end());
    SetFolders(u"", disk.c_str(), u"");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFile("setup.dat", data, size);
    CSettings settings;
    settings.Load();
    volatile uint32_t sink = settings.GetMenuCount() + settings.GetPriceLevelCount() +
                             settings.GetWeightDecimals() + settings.GetColourOption(3);
    for (int32_t i = -1; i < 16; ++i) {
        sink = sink + static_cast<int32_t>(std::strlen(settings.GetTipName(i))) +
               static_cast<int32_t>(std::strlen(settings.GetDenominationName(i))) +
               static_cast<int32_t>(std::strlen(settings.GetPriceLevelName(i, 1))) +
               settings.FindLayoutField(static_cast<uint8_t>(i)) +
               (settings.GetQuickTenderAmount(i) > 0 ? 1 : 0);
        Rect rect{};
        settings.GetLayoutFieldRect(&rect, static_cast<uint8_t>(i));
    }
    sink = sink + static_cast<int32_t>(std::strlen(settings.GetTakeOutLabel(1)) +
                                       std::strlen(settings.GetQueueLaneLabel()) +
                                       std::strlen(settings.GetSuggestedTipLabel()) +
                                       std::strlen(settings.GetWeightUnit()));
    sink = sink + settings.GetBusinessDayStart((settings.GetData()[0] % 21) * 100000000, 1);

    WriteFile("file1.dat", data, size);
    WriteFile("ids.dat", data, size);
    WriteFile("trxpaym.dat", data, size);
    CIdStore ids;
    ids.Load();
    sink = sink + ids.GetStationNumber() + ids.GetPendingPaymentValue() +
           (ids.GetPendingPaymentAmount() > 0 ? 1 : 0) + ids.GetStamps().menu;

    CCommerceSetup setup;
    CopyInto(setup, data, size);
    for (int32_t i = -1; i < 12; ++i) {
        sink = sink +
               static_cast<int32_t>(std::strlen(setup.GetTitleLine(i)) +
                                    std::strlen(setup.GetFooterLine(i))) +
               setup.GetModeDevice(i, i & 1) + setup.GetBarSection(i, i) +
               setup.GetMappedBarSection(i % 3, i * 2, 0) + setup.GetDrawerState(i & 1, 0);
    }
    sink = sink + setup.GetStartPage(0) + setup.GetTimedPage() + setup.GetColourScheme() +
           setup.GetEftDeviceNumber() + setup.IsWithinTimeWindow();

    CStationOptions options;
    std::memcpy(options.GetData(), data, size < 78 ? size : 78);
    sink = sink + options.GetRegionCount() + options.GetKitchenScreenCount();

    CTimeSlotTable slots;
    std::memcpy(slots.GetSlotBlock(), data, size < 1001 ? size : 1001);
    sink = sink + slots.CountGroups() + slots.GetLastSlotHour(size > 0 ? data[0] & 31 : 0);
    CNumberRangeTable ranges;
    CopyInto(ranges, data, size);
    CNamedCodeTable codes;
    CopyInto(codes, data, size);
    for (int32_t p = -2; p < 260; p += 7)
        sink = sink + ranges.Contains(p, p) + static_cast<int32_t>(std::strlen(codes.GetNameAt(p)));
    (void)sink;
    return 0;
}
