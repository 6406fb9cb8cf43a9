// The main menu's Search order against the test server: the deliveries
// whose text holds the keypad's text, listed; outside the dispatch mode the
// chosen one becomes the keypad's order, in the dispatch mode its delivery
// is fetched and summarised; the count is held to the 120 entries received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeliveryTestSupport.h"
#include "app/MenuActions.h"
#include "app/MenuPass.h"
#include "widgets/KeypadBox.h"

namespace {

constexpr int32_t kChoiceSearchOrder = 104;
const std::string kReview = Tap(100, 304);
const std::string kNextPage = Tap(120, 302);

struct Outcome {
    int32_t choice = 0;
    std::string keypad;
    int32_t clientMode = 0;
};

class SearchOrder : public DeliveryScreensTest {
protected:
    void SetUp() override {
        DeliveryScreensTest::SetUp();
        StartAtNoon();
    }
    Outcome Search(const std::string& typed, const std::string& script) {
        LoginState login;
        SessionState session;
        MenuPass pass(login, session);
        CKeypadBox keypad("", "");
        keypad.SetText(typed.c_str());
        pass.keypad = &keypad;
        pass.choice = kChoiceSearchOrder;
        Script(script);
        RunCall([&] {
            RunMenuAction(pass);
            return 0;
        });
        return {pass.choice, keypad.GetText(), pass.clientMode};
    }
};

} // namespace

TEST_F(SearchOrder, OutsideTheDispatchTheChosenOrderIsOpenedForItsClient) {
    // Texts that fill their 200 bytes are listed within them.
    Control("searchdelivery-full 1\n");
    const Outcome o = Search("Erables", TapListEntry(1));
    EXPECT_EQ(o.choice, 13);
    EXPECT_EQ(o.keypad, "-302");
    EXPECT_EQ(o.clientMode, 3);
    EXPECT_EQ(NewRequests(), std::vector<std::string>{"SEARCHDELIVERYLIST 0 0"});
    EXPECT_EQ(NotesOf("SEARCHDELIVERYLIST"), std::vector<std::string>{"text Erables count 3"});
    // Nothing found: no list, nothing chosen.
    Control("searchdelivery-count 0\n");
    const Outcome none = Search("Zzz", "");
    EXPECT_EQ(none.choice, 0);
    EXPECT_EQ(none.keypad, "Zzz");
    EXPECT_EQ(none.clientMode, 0);
}

TEST_F(SearchOrder, InTheDispatchTheDeliveryIsFetchedAndSummarised) {
    g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 2;
    struct Case {
        const char* control;
        std::string script;
        std::vector<std::string> requests;
        // What the follow-up leaves: the keypad's order and its client mode.
        std::string keypad;
        int32_t clientMode;
    };
    const std::vector<Case> cases = {
        // The third entry's value is -303: delivery -303, reviewed, which
        // opens order -303 for its client.
        {"", TapListEntry(2) + kReview,
         {"SEARCHDELIVERYLIST 0 0", "SEARCHDISPATCHNUMERO -303 0"}, "-303", 3},
        // The server has no such delivery: no summary.
        {"searchdispatch-missing 1\n", TapListEntry(0),
         {"SEARCHDELIVERYLIST 0 0", "SEARCHDISPATCHNUMERO -301 0"}, "Erables", 0},
        // 130 announced: 120 listed; the eleventh, empty, names no delivery
        // and nothing more is asked.
        {"searchdelivery-count 130\n", kNextPage + TapListEntry(0), {"SEARCHDELIVERYLIST 0 0"},
         "Erables", 0},
    };
    for (const Case& k : cases) {
        Control(k.control);
        const Outcome o = Search("Erables", k.script);
        EXPECT_EQ(NewRequests(), k.requests) << k.control;
        EXPECT_EQ(o.keypad, k.keypad) << k.control;
        EXPECT_EQ(o.clientMode, k.clientMode) << k.control;
    }
}
