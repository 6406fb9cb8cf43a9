/*
 * Checks what EndJob does with a finished job: a spooled one is appended to file93.dat as records
 * of fixed size, a direct one is written to the device that BeginJob opened. The fixtures point
 * the data folders at a temporary share with a known station number, and compare the files byte by
 * byte. The fault tests make opens and writes fail, catch the message box through a replacement
 * panel, and load the Enter key that closes it beforehand. The last test lets a second process
 * hold the spool.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PrintTestSupport.h"
#include "base/DataFiles.h"
#include "data/IdStore.h"
#include "delivery/DeliverySettings.h"
#include "display/InputWaitFixture.h"
#include "display/MessageBox.h"
#include "printing/SpoolRecord.h"
#include "support/DataFolder.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Size of a whole record: the header followed by 25000 text bytes, which are present even when the
// text is shorter.
constexpr int32_t kRecord = SpoolRecord::kSize;
// Stored as the first byte of file1.dat and expected back at byte 6 of every header.
constexpr int32_t kStation = 7;

// Points the folders at a temporary share with an empty spool file and a
// station number.
void PrepareShare(const CTempDir& dir) {
    std::u16string disk;
    for (char c : dir.Path() + "/")
        disk.push_back(static_cast<char16_t>(c));
    SetFolders(u"", disk.c_str(), u"");
    dir.WriteFile("file93.dat", "");
    dir.WriteFile("file1.dat", std::string(1, static_cast<char>(kStation)));
    // Must come last: it reads the station number from the file just written, in the folders just
    // set.
    g_idStore.Load();
}

// The header a spool record must carry; the text length at offset 4 comes
// from the chunk.
std::string Header(int16_t reference, int16_t printer, uint16_t length, uint8_t selector,
                   uint8_t byte14, uint8_t byte16, uint8_t byte17, uint8_t byte18) {
    // Bytes that are not set below must be zero in the record as well.
    std::string header(SpoolRecord::kText, '\0');
    // The three 16-bit numbers at 0, 2 and 4 are copied in the byte order of the machine.
    std::memcpy(&header[0], &reference, 2);
    std::memcpy(&header[2], &printer, 2);
    std::memcpy(&header[4], &length, 2);
    header[6] = static_cast<char>(kStation);
    header[11] = static_cast<char>(selector);
    header[14] = static_cast<char>(byte14);
    header[16] = static_cast<char>(byte16);
    header[17] = static_cast<char>(byte17);
    header[18] = static_cast<char>(byte18);
    return header;
}

class PrintSpool : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        PrepareShare(m_dir);
    }
    // The delivery settings are global and would carry a case's byte over into other tests.
    void TearDown() override { g_deliverySettings.GetData()[3] = 0; }
    std::string Spool() const { return Read("file93.dat"); }
};

TEST_F(PrintSpool, HeadersForLogicalPrintersTheDefaultPrinterAndControlRecords) {
    // For a logical printer the reference is cut to 16 bits (0x12345 becomes 0x2345), the byte
    // value to 8 (0x1FF becomes 0xFF), and any nonzero flag is stored as 1. Byte 17 is set only
    // for logical printer 3 while the delivery byte is set. The default printer takes none of the
    // values given to BeginJob: it has reference 32000, selector 99 and a 1 in byte 18. The length
    // 1700 is the fiscal block of 1697 bytes and "abc".
    struct Case {
        const char* name;
        int32_t kind;
        int32_t index;
        int32_t reference;
        int32_t byteValue;
        int32_t flag;
        uint8_t deliveryByte3;
        std::string header;
    } cases[] = {
        {"logical printer 0 on a direct printer", 11, 0, 0x12345, 0x1FF, 5, 1,
         Header(0x2345, 0, 1700, 0, 0xFF, 1, 0, 0)},
        {"logical printer 3, delivery byte set", 0, 3, 42, 2, 0, 1,
         Header(42, 0, 1700, 3, 2, 0, 1, 0)},
        {"logical printer 3, delivery byte clear", 0, 3, 42, 2, 0, 0,
         Header(42, 0, 1700, 3, 2, 0, 0, 0)},
        {"logical printer 2, delivery byte set", 0, 2, 42, 2, 0, 1,
         Header(42, 0, 1700, 2, 2, 0, 0, 0)},
        {"default printer", 0, -1, 9, 9, 9, 1, Header(32000, 12, 1700, 99, 0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("file93.dat", "");
        g_deliverySettings.GetData()[3] = c.deliveryByte3;
        auto job = std::make_unique<CPrintJob>();
        job->SetEnabled(1);
        job->SetPrinterKind(c.kind, 0);
        job->SetDefaultPrinter(12);
        ASSERT_EQ(job->BeginJob(nullptr, c.index, c.reference, c.byteValue, c.flag), 1);
        job->AppendText("abc");
        EXPECT_EQ(job->Render(0), 1); // spooled: still markup
        EXPECT_EQ(job->EndJob(), 1);
        std::string spool = Spool();
        ASSERT_EQ(spool.size(), static_cast<size_t>(kRecord));
        EXPECT_EQ(spool.substr(0, SpoolRecord::kText), c.header);
        std::string text = spool.substr(SpoolRecord::kText);
        EXPECT_EQ(text.substr(0, 9), "[MEVDATA]");
        EXPECT_EQ(text.substr(kFiscalBlockSize, 3), "abc");
        // The unused rest of the record is zero, not leftover memory.
        EXPECT_EQ(text.substr(1700), std::string(25000 - 1700, '\0'));
    }
    Write("file93.dat", "");
    // Needs no BeginJob and carries no text: the length is 0 and all 25000 text bytes are zero.
    EXPECT_EQ(g_printJob.SpoolControlRecord(4321), 1);
    std::string spool = Spool();
    ASSERT_EQ(spool.size(), static_cast<size_t>(kRecord));
    EXPECT_EQ(spool, Header(4321, 0, 0, 3, 0, 0, 0, 0) + std::string(25000, '\0'));
}

TEST_F(PrintSpool, LongJobsAreCutIntoChunksOf25000Bytes) {
    for (int32_t total : {25000, 25001, 60000}) {
        SCOPED_TRACE(total);
        // Three bytes are no multiple of the record size, so this also shows that records go to
        // the very end of the file and not to the next record boundary.
        Write("file93.dat", "abc"); // records only ever follow what is there
        auto job = std::make_unique<CPrintJob>();
        job->SetEnabled(1);
        job->SetDefaultPrinter(1);
        ASSERT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 1);
        std::string body(static_cast<size_t>(total - kFiscalBlockSize), 'x');
        // The alphabet repeats every 26 bytes and a chunk is 25000 long, which leaves a remainder
        // of 14. Neighbouring chunks therefore start with different letters, and a repeated or
        // shifted chunk is noticed.
        for (size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<char>('a' + i % 26);
        job->AppendText(body.c_str());
        // Taken before EndJob, as the reference for what the records must hold together.
        std::string all = JobBytes(*job);
        EXPECT_EQ(job->EndJob(), 1);
        std::string spool = Spool();
        // Rounds up: 25000 bytes need one record, 25001 need a second for a single byte, and 60000
        // need three with 10000 bytes in the last.
        int32_t records = (total + 24999) / 25000;
        ASSERT_EQ(spool.size(), 3u + static_cast<size_t>(records) * kRecord);
        for (int32_t r = 0; r < records; ++r) {
            std::string record = spool.substr(3 + static_cast<size_t>(r) * kRecord, kRecord);
            // Every record repeats the same header except for the length, which counts the bytes
            // of its own chunk.
            int32_t n = std::min(25000, total - r * 25000);
            EXPECT_EQ(record.substr(0, SpoolRecord::kText),
                      Header(32000, 1, static_cast<uint16_t>(n), 99, 0, 0, 0, 1));
            EXPECT_EQ(record.substr(SpoolRecord::kText, static_cast<size_t>(n)),
                      all.substr(static_cast<size_t>(r) * 25000, static_cast<size_t>(n)));
            EXPECT_EQ(record.substr(SpoolRecord::kText + static_cast<size_t>(n)),
                      std::string(static_cast<size_t>(25000 - n), '\0'));
        }
    }
}

TEST_F(PrintSpool, NothingIsWrittenForAJobThatWasNotBegun) {
    auto job = std::make_unique<CPrintJob>();
    job->SetEnabled(1);
    job->SetDefaultPrinter(3);
    ASSERT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 1);
    job->AppendText("first");
    ASSERT_EQ(job->EndJob(), 1);
    EXPECT_EQ(Spool().size(), static_cast<size_t>(kRecord));
    // Disabled now: the refused job keeps the old text, which must not go
    // out a second time under a caller that ignores the result.
    job->SetEnabled(0);
    EXPECT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 0);
    job->EndJob();
    // A spool without a default printer refuses too.
    job->SetEnabled(1);
    job->SetDefaultPrinter(0);
    EXPECT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 0);
    // This refused job does have a new text, unlike the disabled one, but it must stay out of the
    // spool all the same.
    job->EndJob();
    EXPECT_EQ(Spool().size(), static_cast<size_t>(kRecord));
}

// Lets the next writes of this process stop short once a file passes limit.
class FileSizeLimit {
public:
    // A write that crosses the limit is cut short, and one that starts at the limit fails. The
    // system also sends SIGXFSZ, which would end the process by default and is therefore ignored.
    // The limit holds for every file the process writes, so keep the object's scope narrow.
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = signal(SIGXFSZ, SIG_IGN);
        rlimit low = m_saved;
        // Only the soft limit is lowered; an unprivileged process could not raise a lowered hard
        // limit again.
        low.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() {
        // The limit goes first, so that no write can raise the signal once the old handler is
        // back.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    sighandler_t m_handler;
};

// Captures the texts the message box shows; Enter closes each.
std::vector<std::string> g_shown;
// Stands in for the real message panel and records its text on creation. It never reports a click,
// so only the key from the script can close the box.
class RecordingPanel : public CMessagePanel {
public:
    explicit RecordingPanel(const char* text) { g_shown.emplace_back(text); }
    void DrawPanel() override {}
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};
CMessagePanel* MakeRecordingPanel(const char* text) {
    return new RecordingPanel(text);
}

// Adds a screen without a window to the share, because the failures are reported in a message box
// that waits for a key.
class PrintOutputFaults : public HeadlessScreenTest {
protected:
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        SetMessagePanelMaker(MakeRecordingPanel);
        g_shown.clear();
        PrepareShare(m_dir);
    }
    void TearDown() override {
        // The panel maker is global, so the replacement is taken out before the screen goes.
        SetMessagePanelMaker(nullptr);
        HeadlessScreenTest::TearDown();
    }
    // A job for the readable printer, whose output goes straight to the named file in the common
    // folder.
    std::unique_ptr<CPrintJob> DirectJob(const char* device) {
        auto job = MakeReadableJob();
        job->GetPrinterDefinition().SetText(PrinterDefinition::kDevicePath,
                                            PrinterDefinition::kTextFieldSize, device);
        return job;
    }
    CTempDir m_dir;
};

TEST_F(PrintOutputFaults, DirectDeviceGetsTheRenderedBytesOnce) {
    m_dir.WriteFile("printer.prn", "");
    auto job = DirectJob("printer.prn");
    ASSERT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 1);
    job->AppendText("[ST]abc[/ST][CR][LF][CUTTER]");
    job->Render(0);
    EXPECT_EQ(job->EndJob(), 1);
    // "abc" is padded to 32 columns with 29 blanks; the cut command follows the line feed.
    const std::string printed = "abc" + std::string(29, ' ') + "\n{X}";
    EXPECT_EQ(m_dir.ReadFile("printer.prn"), printed);
    EXPECT_EQ(job->EndJob(), 1); // the device is closed: nothing more
    EXPECT_EQ(m_dir.ReadFile("printer.prn"), printed);
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(PrintOutputFaults, MissingOrEscapingDevicePathsAreNotAccessible) {
    m_dir.MakeFolder("sub");
    m_dir.WriteFile("sub/p.prn", "");
    m_dir.WriteFile("printer.prn", "");
    std::string outside = m_dir.Join("printer.prn");
    // The refused paths are a missing file, an empty name, two with ".." and an absolute one.
    // "sub/../printer.prn" would lead to an existing file in the folder itself and is refused all
    // the same.
    for (const char* device :
         {"none.prn", "", "sub/../printer.prn", "../printer.prn", outside.c_str()}) {
        SCOPED_TRACE(device);
        g_shown.clear();
        // Loaded before BeginJob, which shows the message and does not return until the key closes
        // it.
        PlatLoadScript("key ENTER\n");
        auto job = DirectJob(device);
        EXPECT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 0);
        EXPECT_EQ(g_shown, std::vector<std::string>{"Imprimante non accessible"});
        // With no device open there is nothing to write, and that counts as success.
        EXPECT_EQ(job->EndJob(), 1);
    }
    EXPECT_EQ(m_dir.ReadFile("printer.prn"), "");
    // A path inside the common folder is fine.
    auto job = DirectJob("sub/p.prn");
    EXPECT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 1);
    job->EndJob();
}

TEST_F(PrintOutputFaults, ShortSpoolAppendCutsTheFileBackAndIsReported) {
    // One old record shows that a failed append is cut back to the former length and not to an
    // empty file.
    m_dir.WriteFile("file93.dat", std::string(kRecord, 'o'));
    auto job = MakeReadableJob();
    job->SetPrinterKind(CPrintJob::kKindSpool, 0);
    job->SetDefaultPrinter(1);
    ASSERT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 1);
    // With the fiscal block the text is 41697 bytes long and needs two records. The first is
    // written whole, yet it must vanish together with the broken second one.
    job->AppendText(std::string(40000, 'z').c_str());
    PlatLoadScript("key ENTER\n");
    int32_t result;
    {
        // Room for the first record and half of the second.
        FileSizeLimit limit(static_cast<rlim_t>(kRecord) * 2 + kRecord / 2);
        result = job->EndJob();
    }
    EXPECT_EQ(result, 0);
    // The user is told which file could not be written, not that the
    // printer cannot be reached.
    EXPECT_EQ(g_shown, std::vector<std::string>{"ERROR WRITING file93.dat FILE"});
    EXPECT_EQ(m_dir.ReadFile("file93.dat"), std::string(kRecord, 'o'));
}

TEST_F(PrintOutputFaults, MissingSpoolIsCreatedAndOneThatCannotBeOpenedRefusesTheJob) {
    struct Case {
        const char* name;
        bool folder; // file93.dat is a folder: no open can take it
        int32_t result;
        std::vector<std::string> shown;
    } cases[] = {
        {"missing", false, 1, {}},
        {"cannot be opened", true, 0, {"ERROR OPENING file93.dat FILE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_shown.clear();
        // Clears away the file from the fixture or from the case before, so that the name is free
        // for the folder.
        std::remove(m_dir.Join("file93.dat").c_str());
        if (c.folder)
            m_dir.MakeFolder("file93.dat");
        auto job = MakeReadableJob();
        job->SetPrinterKind(CPrintJob::kKindSpool, 0);
        job->SetDefaultPrinter(1);
        // Succeeds in both cases: the spool is not opened until EndJob, so that is where the
        // failure appears.
        ASSERT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 1);
        job->AppendText("abc");
        PlatLoadScript("key ENTER\n");
        // The program goes on either way: this process is still here.
        EXPECT_EQ(job->EndJob(), c.result);
        EXPECT_EQ(g_shown, c.shown);
        if (!c.folder) {
            EXPECT_EQ(m_dir.ReadFile("file93.dat").size(), static_cast<size_t>(kRecord));
        }
    }
}

TEST_F(PrintOutputFaults, ShortDeviceWriteIsReported) {
    m_dir.WriteFile("printer.prn", "");
    auto job = DirectJob("printer.prn");
    ASSERT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 1);
    job->AppendText(std::string(5000, 'z').c_str());
    // Text behind the last line end is dropped, so without this tag nothing would reach the
    // device. The run itself is cut at 249 characters, still more than the 100 bytes allowed
    // below.
    job->AppendText("[CR]");
    job->Render(0);
    PlatLoadScript("key ENTER\n");
    int32_t result;
    {
        FileSizeLimit limit(100);
        result = job->EndJob();
    }
    EXPECT_EQ(result, 0);
    // A device that fails is reported as an unreachable printer, unlike the spool, whose message
    // names the file.
    EXPECT_EQ(g_shown, std::vector<std::string>{"Imprimante non accessible"});
}

// A second process holds the spool for a second, appending its own record;
// the job waits for it and its records follow that record whole.
TEST(PrintSpoolSharing, HeldSpoolDelaysTheAppendAndRecordsStayContiguous) {
    // The retries of the open wait on the real clock here, not the virtual one.
    DisplayBackend backend = PlatGetDisplayBackend();
    PlatSelectBackend(DisplayBackend::Sdl);
    CTempDir dir;
    PrepareShare(dir);
    // Through this pipe the child tells the test that it has the file open.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        // The child must leave through _exit: otherwise it would run on into the rest of the test,
        // or flush output buffers and run exit handlers that belong to the parent.
        int32_t handle = OpenDataFile("file93.dat", 1, 0, 1, 0, 5, 1, 1);
        std::string other(kRecord, 'o');
        char go = handle != kNoFile ? 1 : 0;
        if (write(ready[1], &go, 1) != 1)
            _exit(2);
        usleep(1000 * 1000);
        // Written only after the pause, while the parent is already waiting. The parent has to
        // find the end of the file after its own open succeeds, or it would overwrite this record.
        WriteDataFile(handle, other.data(), static_cast<uint32_t>(other.size()));
        CloseDataFile(handle);
        _exit(0);
    }
    char go = 0;
    // Blocks until the child has tried the open, so the parent cannot get to the file first.
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    ASSERT_EQ(go, 1);
    auto job = std::make_unique<CPrintJob>();
    job->SetEnabled(1);
    job->SetDefaultPrinter(2);
    ASSERT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 1);
    job->AppendText(std::string(30000, 'j').c_str());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(job->EndJob(), 1);
    auto waited = std::chrono::steady_clock::now() - start;
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Less than the full second, because the child's pause is already running when the parent
    // starts its clock.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    std::string spool = dir.ReadFile("file93.dat");
    // One record from the child and two from the job, whose 30000 characters and fiscal block make
    // 31697 bytes.
    ASSERT_EQ(spool.size(), static_cast<size_t>(kRecord) * 3);
    EXPECT_EQ(spool.substr(0, kRecord), std::string(kRecord, 'o'));
    // Byte 11 of a header is the selector, 99 for the default printer. Finding it at both places
    // shows that each record starts on its boundary.
    EXPECT_EQ(spool[kRecord + 11], 99);
    EXPECT_EQ(spool[2 * kRecord + 11], 99);
    close(ready[0]);
    close(ready[1]);
    // The backend is chosen for the whole process, so the next tests need the former one back.
    PlatSelectBackend(backend);
}

} // namespace
