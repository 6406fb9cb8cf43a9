// The versioned download and the cache load fed by fuzzer bytes. The first
// byte picks the case:
//  - even: LoadLocalData over cache files written from the input, each cut
//    to a length the input chooses or left out;
//  - odd: Download against a server in this process that follows the
//    request protocol with the input's values where the terminal decides
//    something from the reply: the stamps of "GETNEWIDS", the menu count
//    byte and the chunk flags and stamps of "GETMENU", the employee chunk
//    stamps, the printer markers and the printer fields. Bulk tables are
//    zeros.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "FuzzDataFolder.h"
#include "FuzzServer.h"
#include "base/DataFiles.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "data/IdStore.h"
#include "data/ReferenceData.h"
#include "link/Protocol.h"
#include "link/ServerLink.h"
#include "platform/Headless.h"
#include "platform/Socket.h"
#include "staff/EmployeeTable.h"

namespace {

std::string g_folder;
PlatSocket g_listener = kNoSocket;

void WriteFile(const std::string& name, const void* bytes, size_t size) {
    std::ofstream out(g_folder + name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// Writes a file of `length` bytes: the `headSize` bytes of `head`, then zeros,
// which ftruncate adds without writing them.
void WriteHeadAndZeros(const std::string& name, const uint8_t* head, size_t headSize,
                       size_t length) {
    const int fd = open((g_folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    if (headSize > 0 && write(fd, head, headSize) != static_cast<ssize_t>(headSize))
        std::abort();
    if (ftruncate(fd, static_cast<off_t>(length)) != 0)
        std::abort();
    close(fd);
}

void Setup() {
    if (!g_folder.empty())
        return;
    PlatUseHeadless(); // the virtual clock: the link's pauses cost nothing
    g_folder = MakeFuzzDataFolder();
    g_listener = StartFuzzServer(g_folder);
}

// The chunk vector of "GETMENU": stamps in, fuzzed stamps and flags out, and
// the chunks whose flag is 1.
bool ChunkVector(FuzzConnection& c, FuzzInput& in, int32_t count, int32_t chunkSize) {
    std::vector<uint8_t> stamps(static_cast<size_t>(count) * 2);
    if (!c.Receive(stamps.data(), static_cast<int32_t>(stamps.size())))
        return false;
    in.Bytes(stamps.data(), stamps.size());
    std::vector<uint8_t> flags(static_cast<size_t>(count));
    for (uint8_t& f : flags)
        f = in.Byte() % 3; // 0, 1 and a value that is not 1
    if (!c.Send(stamps.data(), static_cast<int32_t>(stamps.size())) || !c.Send(flags.data(), count))
        return false;
    for (uint8_t f : flags)
        if (f == download::kChunkFollows && !c.SendZeros(chunkSize))
            return false;
    return true;
}

bool Answer(FuzzConnection& c, const std::string& keyword, int16_t b, FuzzInput& in) {
    if (keyword == "GETNEWIDS") {
        NewIdsReplyRecord reply;
        in.Bytes(reply.Bytes(), NewIdsReplyRecord::kSize);
        if (!c.Send(reply.Bytes(), NewIdsReplyRecord::kSize))
            return false;
        return (b & 1) == 0 || c.SendZeros(kCallerIdLinesSize);
    }
    if (keyword == "GETMENU") {
        int8_t countByte = static_cast<int8_t>(in.Byte());
        if (!c.Send(&countByte, 1))
            return false;
        const int32_t tables[] = {800, 9600, 3600, 1200, 250, 3500, 5120, 296, 13800, 75640};
        for (int32_t size : tables)
            if (!c.SendZeros(size))
                return false;
        if (!ChunkVector(c, in, download::kItemChunks, 640 * 279))
            return false;
        for (int32_t m = 0; m <= download::LastMenuFromCountByte(countByte); ++m)
            if (!c.SendZeros(7600) || !ChunkVector(c, in, download::kPositionChunks, 1200) ||
                !ChunkVector(c, in, download::kKeyPageGroups, 220590))
                return false;
        return true;
    }
    if (keyword == "GETEMPLOYES") {
        uint8_t station[20], server[20];
        if (!c.Receive(station, 20))
            return false;
        in.Bytes(server, 20);
        if (!c.Send(server, 20))
            return false;
        for (int32_t i = 0; i < download::kEmployeeChunks; ++i) {
            int16_t mine = static_cast<int16_t>(station[2 * i] | (station[2 * i + 1] << 8));
            int16_t theirs = static_cast<int16_t>(server[2 * i] | (server[2 * i + 1] << 8));
            if (download::StampDiffers(mine, theirs) && !c.SendZeros(56560))
                return false;
        }
        return true;
    }
    if (keyword == "GETPRINTER") {
        const int32_t blocks[] = {1001, 243, 206848, 12500, 9200, 341, 297};
        for (int32_t size : blocks)
            if (!c.SendZeros(size))
                return false;
        for (int job = 0; job < 2; ++job) {
            // Mostly 99, so that the fields follow.
            uint8_t pick = in.Byte();
            int16_t marker = pick < 200 ? download::kPrinterDefinitionFollows
                                        : static_cast<int16_t>(pick | (in.Byte() << 8));
            if (!c.Send(&marker, 2))
                return false;
            if (marker != download::kPrinterDefinitionFollows)
                continue;
            const download::PrinterField* fields =
                job == 0 ? download::kMainPrinterFields : download::kSecondPrinterFields;
            int32_t count =
                job == 0 ? download::kMainPrinterFieldCount : download::kSecondPrinterFieldCount;
            for (int32_t i = 0; i < count; ++i) {
                uint8_t field[25];
                in.Bytes(field, static_cast<size_t>(fields[i].size));
                if (!c.Send(field, fields[i].size))
                    return false;
            }
        }
        return true;
    }
    // The other requests: their objects whole, zeros.
    struct Reply {
        const char* keyword;
        std::vector<int32_t> sizes;
    };
    static const Reply kReplies[] = {
        {"GETTIME", {1710}},
        {"GETLOCATIONS", {24800}},
        {"GETRAISONAJUSTEMENT", {1500}},
        {"GETPOPUP", {44040, 93600}},
        {"GETPAYMODES", {10150, 2001, 14560, 4372, 395, 2625}},
        {"GETAGENDACFG", {10007, 1270, 119000}},
        {"GETCOMMERCE", {209, 105, 2334, 41}},
        {"GETDISTRIBUTOR", {1400, 125, 283}},
        {"GETINVENTORYCFG", {447}},
        {"GETINVENTORYPOSCFG", {102}},
        {"GETEFTCONFIG", {721}},
    };
    for (const Reply& r : kReplies) {
        if (keyword != r.keyword)
            continue;
        for (int32_t size : r.sizes)
            if (!c.SendZeros(size))
                return false;
        return true;
    }
    return false;
}

void FuzzCacheFiles(FuzzInput& in) {
    struct File {
        const char* name;
        int32_t size;
    };
    static const File kFiles[] = {
        {"setup.dat", 1710},      {"ids.dat", 1832},         {"file1802.dat", 279 * 80},
        {"file1000.dat", 768000}, {"file1801.dat", 44040},   {"file166.dat", 93600},
        {"file1100.dat", 13800},  {"file1200.dat", 2205900}, {"file1201.dat", 2205900},
        {"employes.dat", 86400},  {"emplcfg.dat", 479200},   {"divers.dat", 34103},
        {"trxpaym.dat", 18},      {"plntable.dat", 1000}};
    uint8_t station = in.Byte();
    WriteFile("file1.dat", &station, 1);
    uint8_t head[256];
    for (const File& f : kFiles) {
        const uint8_t choice = in.Byte();
        if (choice < 32) {
            unlink((g_folder + f.name).c_str());
            continue;
        }
        // Whole, or cut after a length the input gives; the first bytes
        // come from the input, the rest are zeros.
        size_t length = static_cast<size_t>(f.size);
        if (choice < 128)
            length = (static_cast<size_t>(in.Byte()) << 8 | in.Byte()) % (length + 1);
        const size_t headSize = std::min<size_t>(length, sizeof head);
        in.Bytes(head, headSize);
        WriteHeadAndZeros(f.name, head, headSize, length);
    }
    g_idStore.ResetStamps();
    g_referenceData.LoadLocalData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    Setup();
    FuzzInput in(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        FuzzCacheFiles(in);
        return 0;
    }
    // A station that starts from nothing but its number.
    for (const char* name : {"setup.dat", "ids.dat", "file1802.dat", "file1000.dat", "file1200.dat",
                             "file1201.dat", "employes.dat", "emplcfg.dat"})
        unlink((g_folder + name).c_str());
    const uint8_t station = 1;
    WriteFile("file1.dat", &station, 1);
    g_idStore.ResetStamps();
    g_referenceData.forceMenu = 1;
    g_referenceData.LoadLocalData();
    WithFuzzServer(
        g_listener,
        [&](FuzzConnection& c, const std::string& keyword, int16_t b) {
            Answer(c, keyword, b, in);
        },
        [&] { g_referenceData.Download(static_cast<int8_t>(data[0] >> 1), data[0] >> 7); });
    return 0;
}
