// The versioned download in this process against the test server: the
// terminal's globals are the ones the download fills, the share is written
// by quorin-sampledata.
#include "StartupFixture.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "base/MessageHook.h"
#include "catalogue/ItemTable.h"
#include "data/IdStore.h"
#include "data/ReferenceData.h"
#include "delivery/DeliverySettings.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SamplePrinting.h"

// Socket creation fails once the countdown reaches zero, so that a test can
// make exactly one request of a download unable to open.
namespace {
std::atomic<int> g_socketsUntilFailure{-1};
}

extern "C" int socket(int domain, int type, int protocol) {
    using SocketFunction = int (*)(int, int, int);
    static SocketFunction real = reinterpret_cast<SocketFunction>(dlsym(RTLD_NEXT, "socket"));
    if (g_socketsUntilFailure.load() > 0 && --g_socketsUntilFailure == 0) {
        errno = EMFILE;
        return -1;
    }
    return real(domain, type, protocol);
}

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DownloadFlow : public LinkFlow {
protected:
    void SetUp() override {
        // A case that runs again starts from a new share and a new log.
        std::filesystem::remove_all(m_share.Join("station"));
        std::filesystem::remove(LogPath());
        LinkFlow::SetUp();
        g_socketsUntilFailure = -1;
        // The sample share's reference copy, to compare downloaded files with.
        ASSERT_EQ(Run({BuildFolder() + "/tools/sampledata/quorin-sampledata", m_sample.Path()}), 0);
        ASSERT_EQ(Run({BuildFolder() + "/tools/sampledata/quorin-sampledata", m_share.Path()}), 0);
    }

    static int Run(const std::vector<std::string>& args) {
        pid_t pid = fork();
        if (pid == 0) {
            std::vector<std::string> copy = args;
            std::vector<char*> argv;
            for (std::string& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Station(const std::string& name) const { return m_share.Join("station/" + name); }
    std::string Sample(const std::string& name) const {
        return ReadBytes(m_sample.Join("station/" + name));
    }

    void WriteControl(const std::string& text) const { m_share.WriteFile("control.txt", text); }

    // The server on the share, then the terminal as after a start: every
    // stamp unknown until the cache is read.
    void StartStation(const std::string& control = "") {
        WriteControl(control);
        ASSERT_TRUE(StartServer({"--control", m_share.Join("control.txt")}));
        StartLink(1);
        g_idStore.ResetStamps();
        g_referenceData.forceMenu = 1;
        g_referenceData.LoadLocalData();
    }

    // The server's log once it has settled: it writes each request's line
    // after the terminal closed it.
    std::vector<LoggedRequest> Log() const {
        std::vector<LoggedRequest> log = ParseLog(LogPath());
        for (int quiet = 0, i = 0; quiet < 20 && i < 500; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::vector<LoggedRequest> now = ParseLog(LogPath());
            quiet = now.size() == log.size() ? quiet + 1 : 0;
            log = now;
        }
        return log;
    }

    // The requests the server logged from the first one numbered above from.
    std::vector<LoggedRequest> LogAfter(size_t from) const {
        std::vector<LoggedRequest> all = Log();
        return std::vector<LoggedRequest>(
            all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }

    // The requests logged from the one numbered from on, once one of them is
    // word, or what there is after about ten seconds: a request's line is
    // written after its exchange ends, later on a loaded machine.
    std::vector<LoggedRequest> LogAfterRequest(size_t from, const std::string& word) const {
        for (int waited = 0;; waited += 10) {
            const std::vector<LoggedRequest> all = ParseLog(LogPath());
            std::vector<LoggedRequest> after(
                all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
            for (const LoggedRequest& r : after)
                if (r.keyword == word)
                    return after;
            if (waited >= 10000)
                return after;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    const LoggedRequest* Find(const std::vector<LoggedRequest>& log, const std::string& word) {
        for (const LoggedRequest& r : log)
            if (r.keyword == word)
                return &r;
        return nullptr;
    }

    CTempDir m_sample;
};

const std::vector<std::string> kEveryRow = {
    "GETNEWIDS",          "GETTIME",     "GETLOCATIONS",   "GETRAISONAJUSTEMENT",
    "GETPOPUP",           "GETMENU",     "GETEMPLOYES",    "GETPAYMODES",
    "GETAGENDACFG",       "GETCOMMERCE", "GETDISTRIBUTOR", "GETINVENTORYCFG",
    "GETINVENTORYPOSCFG", "GETPRINTER",  "GETEFTCONFIG"};

TEST_F(DownloadFlow, MenuCountByteIsClampedAndNewMenusCreateTheirFiles) {
    const struct {
        int countByte;
        const char* note;
        int keyPageFiles; // file12NN.dat present afterwards
    } cases[] = {
        {2, "menus 3 items 0 positions 40 keypages 10", 3},
        {20, "menus 16 items 0 positions 560 keypages 140", 16},
        {-3, "menus 1 items 0 positions 0 keypages 0", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.countByte);
        TearDown();
        SetUp();
        StartStation("menu-count-byte " + std::to_string(c.countByte) + "\n");
        ASSERT_EQ(g_referenceData.Download(2, 0), 1);
        const std::vector<LoggedRequest> log = Log();
        const LoggedRequest* menu = Find(log, "GETMENU");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->result, "ok"); // the exchange stayed in step
        EXPECT_EQ(menu->note, c.note);
        for (int m = 0; m < 16; ++m) {
            char name[20];
            std::snprintf(name, sizeof name, "file12%02d.dat", m);
            SCOPED_TRACE(name);
            FileStamp file = StampOf(Station(name));
            EXPECT_EQ(file.exists, m < c.keyPageFiles);
            if (file.exists) {
                EXPECT_EQ(file.size, 2205900);
            }
        }
        const std::vector<std::string> unkeptRows = {
            "GETNEWIDS",          "GETLOCATIONS", "GETRAISONAJUSTEMENT", "GETMENU",
            "GETAGENDACFG",       "GETCOMMERCE",  "GETDISTRIBUTOR",      "GETINVENTORYCFG",
            "GETINVENTORYPOSCFG", "GETPRINTER",   "GETEFTCONFIG"};
        EXPECT_EQ(Keywords(log), unkeptRows);
    }
}

TEST_F(DownloadFlow, OnlyAFlagOfOneBringsItsChunk) {
    // No item file: every item chunk is asked for, but the server flags
    // chunk 0, which holds the sample's items, with 2.
    unlink(Station("file1802.dat").c_str());
    StartStation("item-flag 0 2\n");
    ASSERT_EQ(g_referenceData.Download(2, 0), 1);
    std::vector<LoggedRequest> log = Log();
    const LoggedRequest* menu = Find(log, "GETMENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->note, "menus 2 items 99 positions 0 keypages 0");
    EXPECT_EQ(CountSize(*menu, 178560), 99);
    EXPECT_FALSE(g_itemTable.IsUsed(1));
    EXPECT_EQ(StampOf(Station("file1802.dat")).size, 0); // saved, without items
    // The rows after it still ran in step.
    for (const LoggedRequest& r : log)
        EXPECT_EQ(r.result, "ok") << r.keyword;
    EXPECT_NE(Find(log, "GETEFTCONFIG"), nullptr);
}

TEST_F(DownloadFlow, PrinterDefinitionsArriveFieldByFieldForBothJobs) {
    const struct {
        int mainMarker, secondMarker, mainModel, secondModel;
    } cases[] = {
        {99, 99, 0, 1}, {99, 99, 1, 2}, {99, 99, 2, 3}, {99, 99, 3, 4},
        {99, 99, 4, 0}, {98, 99, 0, 3}, {99, 98, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mainMarker) + " " + std::to_string(c.secondMarker) +
                     " models " + std::to_string(c.mainModel) + " " +
                     std::to_string(c.secondModel));
        TearDown();
        SetUp();
        // A pattern shows which bytes the download wrote.
        for (CPrintJob* job : {&g_printJob, &g_secondPrintJob}) {
            std::memset(job->GetPrinterDefinition().Bytes(), 0xA5, PrinterDefinition::kSize);
            job->SetEnabled(1);
        }
        StartStation("printer-main-marker " + std::to_string(c.mainMarker) +
                     "\nprinter-second-marker " + std::to_string(c.secondMarker) +
                     "\nprinter-main-model " + std::to_string(c.mainModel) +
                     "\nprinter-second-model " + std::to_string(c.secondModel) + "\n");
        ASSERT_EQ(g_referenceData.Download(2, 0), 1);
        const std::vector<LoggedRequest> log = Log();
        const LoggedRequest* printer = Find(log, "GETPRINTER");
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->result, "ok");

        PrinterDefinition mainPrinter, secondPrinter;
        BuildSamplePrinter(mainPrinter, c.mainModel);
        BuildSamplePrinter(secondPrinter, c.secondModel);
        const uint8_t* main = g_printJob.GetPrinterDefinition().Bytes();
        const uint8_t* second = g_secondPrintJob.GetPrinterDefinition().Bytes();
        EXPECT_EQ(g_printJob.IsEnabled(), c.mainMarker == 99 ? 1 : 0);
        EXPECT_EQ(g_secondPrintJob.IsEnabled(), c.secondMarker == 99 ? 1 : 0);
        for (int i = 0; i < PrinterDefinition::kSize; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(main[i], c.mainMarker == 99 ? mainPrinter.Bytes()[i] : 0xA5);
            // The second series carries no bytes 125..134, 9 and 145.
            const bool carried = !(i >= 125 && i < 135) && i != 9 && i != 145;
            EXPECT_EQ(second[i], c.secondMarker == 99 && carried ? secondPrinter.Bytes()[i] : 0xA5);
        }
        if (c.mainMarker == 99) {
            EXPECT_EQ(g_printJob.GetDefaultPrinter(), 1);
        }
        if (c.secondMarker == 99) {
            EXPECT_EQ(g_secondPrintJob.GetDefaultPrinter(), 2);
        }
    }
}

TEST_F(DownloadFlow, CallerIdLinesFollowTheReplyOnlyWhenAsked) {
    StartStation("callerid-fill 7\n");
    ASSERT_EQ(g_referenceData.Download(0, 0), 1);
    ASSERT_EQ(g_referenceData.Download(0, 1), 1);
    std::vector<LoggedRequest> log = Log();
    std::vector<const LoggedRequest*> newIds;
    for (const LoggedRequest& r : log)
        if (r.keyword == "GETNEWIDS")
            newIds.push_back(&r);
    ASSERT_EQ(newIds.size(), 2u);
    EXPECT_EQ(newIds[0]->outSizes, std::vector<int>{400});
    EXPECT_EQ(newIds[1]->b, 1);
    EXPECT_EQ(newIds[1]->outSizes, (std::vector<int>{400, 672}));
    EXPECT_EQ(newIds[1]->result, "ok");
    const uint8_t* lines = g_deliverySettings.GetCallerIdLines();
    EXPECT_EQ(std::count(lines, lines + 672, 7), 672);
}

TEST_F(DownloadFlow, MissingOrShortCacheFileIsFetchedWhole) {
    const struct {
        const char* file;
        long keep; // bytes left, -1 = removed
        const char* request;
        const char* noteOf; // the request whose note tells the chunks
        const char* note;
        std::vector<const char*> restored;
    } cases[] = {
        {"employes.dat",
         1000,
         "GETEMPLOYES",
         "GETEMPLOYES",
         "employees 10",
         {"employes.dat", "emplcfg.dat"}},
        {"emplcfg.dat",
         -1,
         "GETEMPLOYES",
         "GETEMPLOYES",
         "employees 10",
         {"employes.dat", "emplcfg.dat"}},
        {"divers.dat", 5000, "GETPAYMODES", "", "", {"divers.dat"}},
        {"divers.dat", -1, "GETPAYMODES", "", "", {"divers.dat"}},
        {"file1801.dat", -1, "GETPOPUP", "", "", {"file1801.dat", "file166.dat"}},
        {"file166.dat", 93599, "GETPOPUP", "", "", {"file1801.dat", "file166.dat"}},
        {"file1201.dat",
         22059,
         "GETMENU",
         "GETMENU",
         "menus 2 items 0 positions 0 keypages 10",
         {"file1201.dat"}},
        {"file1000.dat",
         12,
         "GETMENU",
         "GETMENU",
         "menus 2 items 0 positions 80 keypages 0",
         {"file1000.dat", "file1802.dat"}},
        {"file1802.dat",
         300,
         "GETMENU",
         "GETMENU",
         "menus 2 items 100 positions 0 keypages 0",
         {"file1802.dat"}},
        // Without settings every stamp is unknown: everything comes again.
        {"setup.dat",
         -1,
         "GETTIME",
         "GETMENU",
         "menus 2 items 100 positions 80 keypages 20",
         {"setup.dat", "ids.dat", "employes.dat", "divers.dat", "file1801.dat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.keep));
        TearDown();
        SetUp();
        if (c.keep < 0)
            ASSERT_EQ(unlink(Station(c.file).c_str()), 0);
        else
            ASSERT_EQ(truncate(Station(c.file).c_str(), c.keep), 0);
        StartStation();
        ASSERT_EQ(g_referenceData.Download(2, 0), 1);
        std::vector<LoggedRequest> log = Log();
        const LoggedRequest* fetched = Find(log, c.request);
        ASSERT_NE(fetched, nullptr);
        if (c.noteOf[0] != 0) {
            const LoggedRequest* told = Find(log, c.noteOf);
            ASSERT_NE(told, nullptr);
            EXPECT_EQ(told->note, c.note);
        }
        // The file is whole again, every section at its place.
        for (const char* name : c.restored) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(ReadBytes(Station(name)) == Sample(name));
        }
    }
}

TEST_F(DownloadFlow, RefusedDistributorRequestLeavesTheCommerceStampUnstored) {
    StartStation();
    ASSERT_EQ(g_referenceData.Download(2, 0), 1);
    const size_t first = Log().size();
    EXPECT_EQ(g_idStore.GetStamps().commerce, 1);

    // The commerce stamp changes; the third socket of the next download, the
    // one of "GETDISTRIBUTOR", cannot be created. The link says so in a
    // message box, answered by Enter.
    WriteControl("stamp commerce 5\n");
    PlatLoadScript("key ENTER\n");
    g_socketsUntilFailure = 3;
    ASSERT_EQ(g_referenceData.Download(0, 0), 1);
    g_socketsUntilFailure = -1;
    EXPECT_EQ(Keywords(LogAfter(first)),
              (std::vector<std::string>{"GETNEWIDS", "GETCOMMERCE", "GETINVENTORYCFG",
                                        "GETINVENTORYPOSCFG"}));
    EXPECT_EQ(g_idStore.GetStamps().commerce, 1);

    // So the next download fetches all four objects again, and keeps it.
    const size_t second = Log().size();
    ASSERT_EQ(g_referenceData.Download(0, 0), 1);
    EXPECT_EQ(Keywords(LogAfter(second)),
              (std::vector<std::string>{"GETNEWIDS", "GETCOMMERCE", "GETDISTRIBUTOR",
                                        "GETINVENTORYCFG", "GETINVENTORYPOSCFG"}));
    EXPECT_EQ(g_idStore.GetStamps().commerce, 5);
}

TEST_F(DownloadFlow, ReloadRunsEveryRowAndGetsEveryChunk) {
    StartStation();
    ASSERT_EQ(g_referenceData.Download(2, 0), 1);
    const size_t first = Log().size();
    // Unchanged stamps: only the stamps travel.
    ASSERT_EQ(g_referenceData.Download(0, 0), 1);
    EXPECT_EQ(Keywords(LogAfter(first)), std::vector<std::string>{"GETNEWIDS"});
    const size_t second = Log().size();
    g_referenceData.Reload();
    std::vector<LoggedRequest> log = LogAfter(second);
    EXPECT_EQ(Keywords(log), kEveryRow);
    EXPECT_EQ(Find(log, "GETMENU")->note, "menus 2 items 100 positions 80 keypages 20");
    EXPECT_EQ(Find(log, "GETEMPLOYES")->note, "employees 10");
    EXPECT_EQ(Find(log, "GETNEWIDS")->a, 0);
}

// A full disk, imitated by the file's sibling taking no byte (/dev/full):
// the download receives the changed table, its file keeps what it held, and
// the stamp that would vouch for the new content is not kept, so that the
// next start fetches the table again and keeps it then.
TEST_F(DownloadFlow, TableWhoseFileCannotBeWrittenIsFetchedAgainAtTheNextStart) {
    using StampOf = int16_t (*)(const CIdStore::Stamps&);
    const struct {
        const char* what;
        const char* control;
        const char* file;
        const char* request;
        const char* note; // of the request at the next start
        StampOf stamp;
    } cases[] = {
        {"employees", "stamp employees 2\nchunk employees 4 2\n", "employes.dat", "GETEMPLOYES",
         "employees 10", [](const CIdStore::Stamps& s) { return s.employees; }},
        {"popups", "stamp popups 2\n", "file1801.dat", "GETPOPUP", "",
         [](const CIdStore::Stamps& s) { return s.popups; }},
        {"key pages of menu 1", "stamp menu 2\nchunk keypages 13 2\n", "file1201.dat", "GETMENU",
         "menus 2 items 0 positions 0 keypages 10",
         [](const CIdStore::Stamps& s) { return s.keyPageGroups[1][3]; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string before = ReadBytes(Station(c.file));
        std::filesystem::create_symlink("/dev/full", Station(std::string(c.file) + ".new"));
        StartStation(c.control);
        ASSERT_EQ(g_referenceData.Download(2, 0), 1);
        ASSERT_NE(Find(LogAfterRequest(0, c.request), c.request), nullptr);
        EXPECT_TRUE(ReadBytes(Station(c.file)) == before);
        EXPECT_EQ(c.stamp(g_idStore.GetStamps()), -1);

        // The next start reads the stamps from ids.dat and fetches again.
        const size_t first = Log().size();
        g_idStore.ResetStamps();
        g_referenceData.forceMenu = 1;
        g_referenceData.LoadLocalData();
        EXPECT_EQ(c.stamp(g_idStore.GetStamps()), -1);
        ASSERT_EQ(g_referenceData.Download(2, 0), 1);
        const std::vector<LoggedRequest> again = LogAfterRequest(first, c.request);
        const LoggedRequest* fetched = Find(again, c.request);
        ASSERT_NE(fetched, nullptr);
        if (c.note[0] != 0) {
            EXPECT_EQ(fetched->note, c.note);
        }
        EXPECT_EQ(c.stamp(g_idStore.GetStamps()), 2);
        g_idStore.ResetStamps();
        g_referenceData.LoadLocalData();
        EXPECT_EQ(c.stamp(g_idStore.GetStamps()), 2);
    }
}

int32_t TracingMessage(const char* text, int32_t timeoutSeconds) {
    std::fprintf(stderr, "box<%s> %d\n", text, static_cast<int>(timeoutSeconds));
    return 1;
}

// The first download of a new station whose disk takes no more than 4,096
// bytes a file (a file-size limit in the death-test child): the settings fit,
// the larger tables do not. Exits 0 when no stamp vouches for a table whose
// file could not be written.
void FirstDownloadOnAFullDisk() {
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    SetShowMessageHook(TracingMessage);
    const bool downloaded = g_referenceData.Download(2, 0) == 1;
    const CIdStore::Stamps& s = g_idStore.GetStamps();
    const bool forgotten = s.popups == -1 && s.menu == -1 && s.itemChunks[0] == -1 &&
                           s.employees == -1 && s.payModes == -1;
    std::_Exit(downloaded && forgotten && s.settings != -1 ? 0 : 1);
}

// On a new station a full disk leaves the caches empty: the user is told
// which file could not be written, and at the next start the empty caches
// are not taken for the downloaded tables but fetched again.
TEST_F(DownloadFlow, NewStationOnAFullDiskNamesTheFileAndFetchesAgain) {
    for (const auto& entry : std::filesystem::directory_iterator(m_share.Join("station")))
        if (entry.path().filename() != "file1.dat" && entry.path().filename() != "tcpip.dat")
            std::filesystem::remove(entry.path());
    StartStation();
    EXPECT_EXIT(FirstDownloadOnAFullDisk(), ::testing::ExitedWithCode(0),
                "box<ERROR WRITING file1801.dat FILE \\(\\+[0-9]+\\)> -1");

    const size_t first = Log().size();
    g_idStore.ResetStamps();
    g_referenceData.forceMenu = 1;
    g_referenceData.LoadLocalData();
    EXPECT_EQ(g_idStore.GetStamps().employees, -1);
    EXPECT_EQ(g_idStore.GetStamps().popups, -1);
    ASSERT_EQ(g_referenceData.Download(2, 0), 1);
    const std::vector<LoggedRequest> again = LogAfterRequest(first, "GETEFTCONFIG");
    for (const char* request : {"GETPOPUP", "GETPAYMODES"})
        EXPECT_NE(Find(again, request), nullptr) << request;
    ASSERT_NE(Find(again, "GETEMPLOYES"), nullptr);
    EXPECT_EQ(Find(again, "GETEMPLOYES")->note, "employees 10");
    ASSERT_NE(Find(again, "GETMENU"), nullptr);
    EXPECT_EQ(Find(again, "GETMENU")->note, "menus 2 items 100 positions 80 keypages 20");
    for (const char* file : {"file1801.dat", "employes.dat", "divers.dat"})
        EXPECT_TRUE(ReadBytes(Station(file)) == Sample(file)) << file;
}

TEST_F(DownloadFlow, NothingChangesWhenTheStampsCannotBeAsked) {
    StartStation();
    // Only one request is open at a time: "GETNEWIDS" cannot open.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    const CIdStore::Stamps before = g_idStore.GetStamps();
    EXPECT_EQ(g_referenceData.Download(2, 0), 0);
    EXPECT_EQ(g_referenceData.forceMenu, 1);
    EXPECT_EQ(std::memcmp(&before, &g_idStore.GetStamps(), sizeof before), 0);
    int32_t size = 0;
    g_serverLink->SendBlock(&size, sizeof size);
    g_serverLink->CloseRequest();
    EXPECT_EQ(Keywords(Log()), std::vector<std::string>{"TESTECHO"});
}

} // namespace
