/*
 * Checks the script language that drives the headless platform, first as text and then as events.
 * The parse tests turn single lines into an action with its numbers or text, and show that bad
 * lines are dropped on loading. The delivery tests load a script, yield once per pass and look at
 * the messages, labels, power state, virtual clock and files that pass produced. Script, clock and
 * label queue belong to the platform, not to a test, so the fixture resets what the tests rely on.
 * When a yield finds the script used up, the end handler is called with code 3.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/InputScript.h"
#include "platform/Png.h"
#include "platform/Power.h"
#include "platform/Window.h"

namespace {

// One line and its expected result. When ok is false the other fields are fill and are not
// compared.
struct ParseCase {
    const char* line;
    bool ok;
    ScriptAction action;
    int32_t x, y, value;
    const char* text;
};

TEST(InputScriptParse, LinesOfEveryKind) {
    // Coordinates run to 239 and 319, so 240 is refused. Key names ignore case, and a letter gives
    // its capital's code. A single digit is a character, so "key 5" gives '5' (53), while "key
    // 113" gives code 113. A # opens a comment after a tap or control line, but stays part of the
    // text in "type 12 ab#c" and is the key itself in "key #". Control text loses its outer blanks
    // and keeps the double one inside.
    const ParseCase cases[] = {
        {"tap 10 20", true, ScriptAction::Tap, 10, 20, 0, ""},
        {"  tap 239 319   # corner", true, ScriptAction::Tap, 239, 319, 0, ""},
        {"tap 240 0", false, ScriptAction::Tap, 0, 0, 0, ""},
        {"tap 5", false, ScriptAction::Tap, 0, 0, 0, ""},
        {"tap -1 5", false, ScriptAction::Tap, 0, 0, 0, ""},
        {"tap 1 2 3", false, ScriptAction::Tap, 0, 0, 0, ""},
        {"key ENTER", true, ScriptAction::Key, 0, 0, 13, ""},
        {"key esc", true, ScriptAction::Key, 0, 0, 27, ""},
        {"key BACK", true, ScriptAction::Key, 0, 0, 8, ""},
        {"key UP", true, ScriptAction::Key, 0, 0, 38, ""},
        {"key DOWN", true, ScriptAction::Key, 0, 0, 40, ""},
        {"key LEFT", true, ScriptAction::Key, 0, 0, 37, ""},
        {"key RIGHT\r", true, ScriptAction::Key, 0, 0, 39, ""},
        {"key a", true, ScriptAction::Key, 0, 0, 'A', ""},
        {"key 5", true, ScriptAction::Key, 0, 0, '5', ""},
        {"key #", true, ScriptAction::Key, 0, 0, '#', ""},
        {"key 113", true, ScriptAction::Key, 0, 0, 113, ""},
        {"key 70000", false, ScriptAction::Key, 0, 0, 0, ""},
        {"key ENTRE", false, ScriptAction::Key, 0, 0, 0, ""},
        {"type 12 ab#c", true, ScriptAction::Type, 0, 0, 0, "12 ab#c"},
        {"scan 0123456789012", true, ScriptAction::Scan, 0, 0, 0, "0123456789012"},
        {"scan", false, ScriptAction::Scan, 0, 0, 0, ""},
        {"wait 1500", true, ScriptAction::Wait, 0, 0, 1500, ""},
        {"wait 1.5", false, ScriptAction::Wait, 0, 0, 0, ""},
        {"shot login-1", true, ScriptAction::Shot, 0, 0, 0, "login-1"},
        {"shot ../outside", false, ScriptAction::Shot, 0, 0, 0, ""},
        {"shot a/b", false, ScriptAction::Shot, 0, 0, 0, ""},
        {"shot .hidden", false, ScriptAction::Shot, 0, 0, 0, ""},
        {"battery low", true, ScriptAction::Battery, 0, 0, 1, ""},
        {"battery critical", true, ScriptAction::Battery, 0, 0, 2, ""},
        {"battery ok", true, ScriptAction::Battery, 0, 0, 0, ""},
        {"battery empty", false, ScriptAction::Battery, 0, 0, 0, ""},
        {"control advance 5100", true, ScriptAction::Control, 0, 0, 0, "advance 5100"},
        {"control\trefuse  PUTLOCATION  # once", true, ScriptAction::Control, 0, 0, 0,
         "refuse  PUTLOCATION"},
        {"control", false, ScriptAction::Control, 0, 0, 0, ""},
        {"control   # nothing", false, ScriptAction::Control, 0, 0, 0, ""},
        {"# a comment", false, ScriptAction::Tap, 0, 0, 0, ""},
        {"", false, ScriptAction::Tap, 0, 0, 0, ""},
        {"jump 1", false, ScriptAction::Tap, 0, 0, 0, ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptLine line;
        // Fatal, so the first row with the wrong verdict ends the whole test; the trace names its
        // line.
        ASSERT_EQ(CInputScript::ParseLine(c.line, &line), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.x, c.x);
        EXPECT_EQ(line.y, c.y);
        EXPECT_EQ(line.value, c.value);
        EXPECT_EQ(line.text, c.text);
    }
}

TEST(InputScriptParse, BadLinesAreSkippedNotFatal) {
    CInputScript script;
    script.Load("tap 1 2\nnonsense here\n\n# note\nkey ENTER\n");
    // Of the five lines, the unknown word, the blank and the comment go; the tap and the key stay
    // in order, so index 1 holds Enter, 13.
    ASSERT_EQ(script.Lines().size(), 2u);
    EXPECT_EQ(script.Lines()[1].value, 13);
}

int g_endCalls = 0;
int32_t g_endCode = 0;
// Takes the place of ending the program: it counts the calls and keeps the last code, so a test
// can go on after its script ends.
void CountEnd(int32_t code) {
    ++g_endCalls;
    g_endCode = code;
}

// Drives the headless backend the way the wait loop does: one yield per pass,
// then every queued message is taken.
class HeadlessDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        PlatUseHeadless();
        PlatResetWindowing();
        PlatSetEndHandler(CountEnd);
        g_endCalls = 0;
        g_endCode = 0;
        PlatForcePowerStatus(PowerOverride::None);
        std::string label;
        // Labels wait in a queue of their own, so any left by an earlier test are drained here;
        // otherwise the scan test could read them first.
        while (PlatTakeScannedLabel(&label)) {
        }
    }
    void TearDown() override {
        PlatSetEndHandler(nullptr);
        PlatForcePowerStatus(PowerOverride::None);
    }
    // The messages one yield queued.
    std::vector<PlatMessage> Yield() {
        // The queue is emptied after the yield, so the next call returns only what its own pass
        // queued.
        PlatYieldWhileWaiting();
        std::vector<PlatMessage> out;
        PlatMessage message;
        while (PlatPeekMessage()) {
            PlatGetMessage(&message);
            out.push_back(message);
        }
        return out;
    }
};

TEST_F(HeadlessDelivery, OneEventPerYieldInScriptOrder) {
    PlatLoadScript("tap 12 34\nkey ENTER\nkey 9\n");
    std::vector<PlatMessage> first = Yield();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].message, kMsgLButtonDown);
    // The point is packed with x in the low 16 bits and y above: 12 + 34 * 65536 = 2228236.
    EXPECT_EQ(first[0].lParam, 12 | (34 << 16));
    std::vector<PlatMessage> second = Yield();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].message, kMsgKeyDown);
    EXPECT_EQ(second[0].wParam, 13u);
    std::vector<PlatMessage> third = Yield();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].wParam, static_cast<uintptr_t>('9'));
    EXPECT_EQ(g_endCalls, 0);
    // The pass that took the last key did not end the script; it takes one more yield, which finds
    // no line left.
    EXPECT_TRUE(Yield().empty());
    EXPECT_EQ(g_endCalls, 1);
    EXPECT_EQ(g_endCode, 3);
}

TEST_F(HeadlessDelivery, TypeGivesOneKeyPerYield) {
    PlatLoadScript("type a1.\n");
    std::vector<uintptr_t> keys;
    // Three characters take three passes, and the letter arrives as its capital's key code.
    for (int i = 0; i < 3; ++i) {
        std::vector<PlatMessage> got = Yield();
        ASSERT_EQ(got.size(), 1u);
        keys.push_back(got[0].wParam);
    }
    EXPECT_EQ(keys, (std::vector<uintptr_t>{'A', '1', '.'}));
    Yield();
    EXPECT_EQ(g_endCalls, 1);
}

TEST_F(HeadlessDelivery, WaitAdvancesVirtualClockOneMillisecondPerYield) {
    PlatLoadScript("wait 5\nkey ENTER\n");
    uint32_t start = PlatGetTickCount();
    int64_t utcStart = PlatGetUtcMillis();
    // Each of the five passes moves the clock by 1 ms and queues nothing.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Yield().empty()) << "pass " << i;
    EXPECT_EQ(PlatGetTickCount() - start, 5u);
    EXPECT_EQ(PlatGetUtcMillis() - utcStart, 5);
    // The sixth pass delivers the key and leaves the clock at 5 ms.
    std::vector<PlatMessage> after = Yield();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].wParam, 13u);
    EXPECT_EQ(PlatGetTickCount() - start, 5u);
}

TEST_F(HeadlessDelivery, ShotIsWrittenAtOnceAndNextLineReadInSameYield) {
    // The process id keeps runs at the same time out of each other's folder.
    std::string folder = "/tmp/quorin-script-shots-" + std::to_string(getpid());
    PlatSetShotsFolder(folder);
    PlatLoadScript("shot first\nkey ESC\n");
    std::vector<PlatMessage> got = Yield();
    // The shot takes no pass of its own: this single yield writes the picture and still delivers
    // the Escape.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 27u);
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(folder + "/first.png", &pixels, &width, &height), 1);
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 320);
    unlink((folder + "/first.png").c_str());
    rmdir(folder.c_str());
}

TEST_F(HeadlessDelivery, ScanQueuesLabelsAndBatteryForcesPower) {
    PlatLoadScript("scan 4006381333931\nscan ABC-1\nbattery critical\nbattery low\nbattery ok\n");
    // Each scan uses up a pass but queues no message; its label is fetched separately, in script
    // order, and a third fetch finds none.
    EXPECT_TRUE(Yield().empty());
    EXPECT_TRUE(Yield().empty());
    std::string label;
    ASSERT_TRUE(PlatTakeScannedLabel(&label));
    EXPECT_EQ(label, "4006381333931");
    ASSERT_TRUE(PlatTakeScannedLabel(&label));
    EXPECT_EQ(label, "ABC-1");
    EXPECT_FALSE(PlatTakeScannedLabel(&label));
    PlatPowerStatus status;
    const uint8_t expected[] = {kBatteryCritical, kBatteryLow, kBatteryNone};
    for (uint8_t flag : expected) {
        // One battery line is read per pass, so the flag is checked after each yield, before the
        // next line replaces it.
        Yield();
        ASSERT_EQ(PlatGetPowerStatus(&status), 1);
        EXPECT_EQ(status.batteryFlag, flag);
    }
    EXPECT_EQ(g_endCalls, 0);
}

TEST_F(HeadlessDelivery, ControlLinesAreAppendedToTheControlFileAtOnce) {
    const std::string path = "/tmp/quorin-script-control-" + std::to_string(getpid());
    {
        std::ofstream out(path);
        out << "server-time 1797422400"; // no line end
    }
    setenv("DRAVINQUORIN_CONTROL", path.c_str(), 1);
    PlatLoadScript("control advance 5100\ncontrol advance 60\nkey ENTER\n");
    // Not an input event: the key comes in the same pass.
    std::vector<PlatMessage> got = Yield();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 13u);
    std::ifstream in(path);
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // The first append closes the unfinished line before adding its own, so the old text and the
    // new command do not run together; the second finds a line end and adds no blank line.
    EXPECT_EQ(content, "server-time 1797422400\nadvance 5100\nadvance 60\n");
    // Without a control file named the line is dropped and the script goes on.
    unsetenv("DRAVINQUORIN_CONTROL");
    PlatLoadScript("control advance 1\nkey ESC\n");
    got = Yield();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 27u);
    unlink(path.c_str());
}

TEST_F(HeadlessDelivery, NoScriptIsUsedUpAtOnce) {
    PlatLoadScript("");
    // An empty script has no last event to wait for, so the very first yield calls the end
    // handler.
    Yield();
    EXPECT_EQ(g_endCalls, 1);
    EXPECT_EQ(g_endCode, 3);
}

} // namespace
