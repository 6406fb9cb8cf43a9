/*
 * Runs the open receipt dialog on a headless screen with scripted taps and checks the markup it
 * leaves in the global print job. Each test sets byte 563 of the settings, queues a tap script,
 * calls Run and then reads the job text through Markup. The settings, the print job and the server
 * link are globals, so the fixture saves or resets them around each test. Most tests run without a
 * server; the invoice test starts one first and finally counts the requests in its log.
 */
#include "widgets/DialogScreen.h"

#include "../../tools/testserver/ServerProcess.h"
#include "base/DataFiles.h"
#include "base/Text.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "link/ServerLink.h"
#include "printing/OpenReceipt.h"
#include "printing/PrintJob.h"
#include "support/ServerLog.h"
#include "support/TempDir.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each script line is one tap, x then y in screen pixels, and ends in a newline so that scripts
// can be joined with +.
const std::string kTapOk = "tap 38 291\n";
const std::string kTapCancel = "tap 104 291\n";
const std::string kTapOpenReceipt = "tap 185 107\n";

// Digits 1 to 9 sit in a grid of three columns with 44 pixels from key to key, and 0 has its own
// place below the middle column. The argument must hold digits only, since a character's distance
// from '0' is taken as the key.
std::string TapDigits(const std::string& digits) {
    std::string script;
    for (char c : digits) {
        int d = c - '0';
        if (d == 0) {
            script += "tap 71 247\n";
            continue;
        }
        // For '5', d is 5, so col is 1 and row is 1: the tap lands at x = 3+5+44+19 = 71 and y =
        // 61+35+44+19 = 159.
        int col = (d - 1) % 3;
        int row = (d - 1) / 3;
        script += "tap " + std::to_string(3 + 5 + 44 * col + 19) + " " +
                  std::to_string(61 + 35 + 44 * row + 19) + "\n";
    }
    return script;
}

// Takes the path of the running test program and cuts its last three parts: the program name and
// two folders. The server program is looked up from there, so moving the test binary to another
// depth means changing the count.
std::string BuildFolder() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink writes no terminating NUL, so the string is built from the returned length; a
    // failed call returns -1 and gives an empty path.
    std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
    for (int i = 0; i < 3 && path.rfind('/') != std::string::npos; ++i)
        path.resize(path.rfind('/'));
    return path;
}

// The open receipt on the headless screen, printing to a spooled job in a
// temporary share; the test server answers the invoice amounts when started.
class OpenReceipt : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        std::u16string disk;
        // Widens the path one byte at a time, which is right only while the temporary folder's
        // path is plain ASCII.
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        m_share.WriteFile("file93.dat", "");
        SetStationLanguageSource(+[] { return int32_t{1}; });
        // A copy of the whole settings block, because the tests write into it directly and
        // TearDown has to put it back.
        m_settings.assign(g_settings.GetData(), g_settings.GetData() + CSettings::kSize);
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        g_printJob.ResetText(nullptr);
    }
    // The link is deleted while the server still runs, then the server is stopped. In tests that
    // never called StartServer the pointer is null and the delete does nothing.
    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        std::memcpy(g_settings.GetData(), m_settings.data(), m_settings.size());
        g_printJob.SetEnabled(0);
        g_printJob.ResetText(nullptr);
        SetStationLanguageSource(nullptr);
        DialogScreen::TearDown();
    }
    void StartServer() {
        std::vector<std::string> args = {
            "--port",        "0",       "--share", m_share.Path(),
            "--data-folder", "station", "--log",   m_share.Join("server.log"),
            "--max-seconds", "60"};
        ASSERT_TRUE(m_server.Start(BuildFolder() + "/tools/testserver/quorin-testserver", args));
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(5);
    }
    // Returns what follows the first 1697 bytes of the job text, the part these tests compare. A
    // text of that length or shorter gives an empty string, which is how a test sees that nothing
    // was printed.
    static std::string Markup() {
        const char* text = reinterpret_cast<const char*>(g_printJob.GetText());
        int32_t length = g_printJob.GetTextLength();
        return length > 1697 ? std::string(text + 1697, static_cast<size_t>(length - 1697))
                             : std::string();
    }
    // The log's lines once it has count of them: the server writes a line
    // after its reply, so the terminal may be done before the line is.
    std::vector<std::string> ServerLogLines(size_t count) const {
        return WaitLogLines(m_share.Join("server.log"), count, 5000);
    }

    CTempDir m_share;
    CTestServerProcess m_server;
    std::vector<uint8_t> m_settings;
};

const std::string kBlankAmount = "[ST]Amount =>__________________________[/ST][CR][LF]";

// With byte 563 at 0 the receipt prints without any tap; with 1 or 2 the keypad has to be answered
// first. The signature line and the cut are expected in each case, whatever was entered.
TEST_F(OpenReceipt, QuestionAndLinesBySetting) {
    struct Case {
        uint8_t byte563;
        std::string script;
        const char* numberLine; // null: none
        const char* amountLine;
    } cases[] = {
        {0, "", nullptr, "Amount =>__"},
        {1, kTapOpenReceipt, nullptr, "Amount =>__"},
        // Enter on an empty entry: number 0 and amount 0, no request.
        {1, kTapOk, "[CENTER][ST]#0[/ST][/CENTER]", "[ST]Amount => $0.00[/ST]"},
        // Without a server the amount of 1234 is unknown: the line stays blank.
        {2, TapDigits("1234") + kTapOk, nullptr, "Amount =>__"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte563));
        g_settings.GetData()[563] = c.byte563;
        g_printJob.ResetText(nullptr);
        Script(c.script);
        RunCall([] {
            COpenReceipt receipt;
            receipt.Run(0);
            return 0;
        });
        std::string markup = Markup();
        EXPECT_NE(markup.find(c.amountLine), std::string::npos) << markup;
        // When no number is expected, the search is for the opening of the number line alone, so a
        // line with any number at all fails the case.
        if (c.numberLine != nullptr)
            EXPECT_NE(markup.find(c.numberLine), std::string::npos) << markup;
        else
            EXPECT_EQ(markup.find("[CENTER][ST]#"), std::string::npos) << markup;
        EXPECT_NE(markup.find("[ST]Authorized by =>___________________________[/ST]"),
                  std::string::npos);
        EXPECT_NE(markup.find("[CUTTER]"), std::string::npos);
    }
}

// Digits are typed before the cancel, so a started entry must be dropped too, not just an empty
// one.
TEST_F(OpenReceipt, CancelPrintsNothing) {
    g_settings.GetData()[563] = 1;
    Script(TapDigits("12") + kTapCancel);
    RunCall([] {
        COpenReceipt().Run(1);
        return 0;
    });
    EXPECT_EQ(Markup(), "");
}

TEST_F(OpenReceipt, KeypadPicture) {
    g_settings.GetData()[563] = 1;
    // The picture is taken after the four digits and before the cancel, so it shows the filled
    // entry; the cancel then ends the dialog so that Run returns.
    Script(TapDigits("1234") + "shot open_receipt_keypad\n" + kTapCancel);
    RunCall([] {
        COpenReceipt().Run(0);
        return 0;
    });
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(shots_ + "/open_receipt_keypad.png", &pixels, &width, &height), 1);
    EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "printing", "open_receipt_keypad"));
}

TEST_F(OpenReceipt, InvoiceAmountsFromTheServer) {
    StartServer();
    struct Case {
        uint8_t byte563;
        const char* digits;
        bool printed;
        const char* amountLine;
        bool numberLine;
    } cases[] = {
        {1, "1234", true, "[ST]Amount => $56.78[/ST]", true},
        {2, "1234", true, "[ST]Amount => $56.78[/ST]", false},
        // Below -1,000,000 the invoice does not exist: nothing is printed.
        {1, "5555", false, nullptr, false},
        // Exactly -1,000,000 is an amount.
        {1, "7777", true, "[ST]Amount => $-1000000.00[/ST]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        g_settings.GetData()[563] = c.byte563;
        g_printJob.ResetText(nullptr);
        Script(TapDigits(c.digits) + kTapOk);
        RunCall([] {
            COpenReceipt().Run(0);
            return 0;
        });
        std::string markup = Markup();
        if (!c.printed) {
            EXPECT_EQ(markup, "");
            continue;
        }
        EXPECT_NE(markup.find(c.amountLine), std::string::npos) << markup;
        // Compares whether the number line was found with whether it should be: setting 1 prints
        // number and amount, setting 2 the amount alone.
        EXPECT_EQ(markup.find(std::string("[CENTER][ST]#") + c.digits) != std::string::npos,
                  c.numberLine);
    }
    // One request for each invoice number, the one that does not exist too.
    const std::vector<std::string> lines = ServerLogLines(std::size(cases));
    ASSERT_EQ(lines.size(), std::size(cases));
    for (const std::string& line : lines)
        EXPECT_NE(line.find("GETFACTUREAMOUNT"), std::string::npos) << line;
}

} // namespace
