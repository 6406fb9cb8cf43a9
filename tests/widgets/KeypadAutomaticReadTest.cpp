// The keypad's automatic read of a swiped card: a screen takes the start
// character of the track from its input, and the read collects the rest of
// the swipe without drawing anything.
#include <gtest/gtest.h>

#include <string>

#include "DialogScreen.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "widgets/KeypadBox.h"

namespace {

using KeypadRead = DialogScreen;

TEST_F(KeypadRead, ReadsTheRestOfTheSwipeWithoutDrawing) {
    StartScanner();
    const std::string longTrack(1200, '7');
    struct Case {
        const char* name;
        std::string script; // the swipe, then a key
        const char* text;
        int32_t count;
        int32_t nextKey; // what the screen takes after the read
    };
    const Case cases[] = {
        // The track 2 that follows track 1 in the same swipe is dropped; the
        // scanner's end of label comes next.
        {"track 1 then track 2",
         "scan %B4111111111111111^DOE/J^2812101?;4111111111111111=2812101?\nkey ESC\n",
         "B4111111111111111^DOE/J^2812101", 31, 13},
        {"track 2", "scan ;4111111111111111=2812101?\nkey ESC\n", "4111111111111111=2812101", 24,
         13},
        {"ended by a carriage return", "scan ;4111=28\nkey ESC\n", "4111=28", 7, 27},
        {"nothing after the start", "scan %\nkey ESC\n", "", 0, 27},
        // Without an end the read stops when no character came for 2 s.
        {"window closes", "type ;12\nwait 3000\nkey ESC\n", "12", 2, 27},
        {"at most 998 characters", "type ;" + longTrack + "?\nkey ESC\n", nullptr, 998, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlushInput();
        Script(c.script);
        char text[999] = "unchanged";
        int32_t count = -1;
        const int32_t next = RunCall([&] {
            EnableCharKeys(1);
            WaitForInput(1, 0);
            const int ch = IsKeyPending() ? GetLastKey() & 0xFF : 0;
            CKeypadBox reader("", "");
            count = reader.ReadAutomatic(1, text, 0, ch == ';' ? 1 : 0);
            EnableCharKeys(1);
            WaitForInput(1, 0);
            return IsKeyPending() ? GetLastKey() & 0xFF : -1;
        });
        EXPECT_EQ(count, c.count);
        if (c.text != nullptr)
            EXPECT_STREQ(text, c.text);
        else
            EXPECT_EQ(std::string(text), std::string(998, '7'));
        EXPECT_EQ(next, c.nextKey);
        EXPECT_TRUE(BackBufferIsBackdrop());
    }
}

} // namespace
