// Fuzzes the countdown table as the "GETCOUNTDOWNS" reply fills it (2,640
// bytes of any content) and the remark-quantity ladders as "file166.dat"
// holds them (a file of any size), reading every accessor that walks their
// bytes: names that fill their fields, quantities, alarm levels, the list
// lines, and every ladder entry in every price mode.
#include "FuzzDataFolder.h"
#include "base/DataFiles.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/RemarkQuantityTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string g_folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = MakeFuzzDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CCountdownTable countdowns;
    std::memset(countdowns.GetData(), 0, CCountdownTable::kDataSize);
    std::memcpy(
        countdowns.GetData(), data,
        size < static_cast<size_t>(CCountdownTable::kDataSize) ? size : CCountdownTable::kDataSize);
    volatile int64_t sink = 0;
    for (int32_t n = -1; n <= CCountdownTable::kCount; ++n) {
        countdowns.SubtractConsumed(n, n);
        sink = sink + countdowns.GetQuantity(n, 1) + countdowns.GetQuantity(n, 0) +
               countdowns.GetAlarmLevel(n) + (countdowns.IsUsed(n) ? 1 : 0) +
               static_cast<int64_t>(std::strlen(countdowns.GetNameAt(n))) +
               static_cast<int64_t>(std::strlen(countdowns.FormatListLine(n, 0, 0, 0)));
    }
    countdowns.ClearConsumed();

    // The file is the whole input: any size, shorter or longer than 93,600.
    WriteFuzzFile(g_folder, CRemarkQuantityTable::kFileName, data, size);
    static auto* ladders = new CRemarkQuantityTable;
    ladders->Load();
    for (int32_t ladder = -1; ladder <= CRemarkQuantityTable::kCount; ladder += 1) {
        sink = sink + static_cast<int64_t>(std::strlen(ladders->GetNameAt(ladder))) +
               (ladders->IsUsed(ladder) ? 1 : 0);
        for (int32_t entry = -1; entry <= RemarkQuantityRecord::kEntries; ++entry)
            for (int32_t mode = -1; mode <= 4; ++mode)
                sink = sink + ladders->GetEntryByte(ladder, entry) +
                       (ladders->GetEntryValue(ladder, entry, mode) > 0.0 ? 1 : 0);
    }
    return 0;
}
