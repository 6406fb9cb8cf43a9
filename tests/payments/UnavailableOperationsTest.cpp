/*
 * Runs payment calls that are expected to end without a card entry and checks what each returns
 * and whether it put up a message box. The fixture replaces the panel maker with one that logs the
 * text and draws nothing, and Expect gives each call a script with an Enter only when a box is
 * due. The log is cleared before each call, so a text counts for one call only.
 */
#include "widgets/DialogScreen.h"

#include <functional>
#include <string>
#include <vector>

#include "base/Text.h"
#include "billing/Bill.h"
#include "display/MessageBox.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"

namespace {

// Records the texts of the message boxes; each box closes on the Enter of
// its one-line script.
std::vector<std::string> g_shown;

class RecordingPanel : public CMessagePanel {
public:
    void DrawPanel() override {}
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};

class UnavailableOperations : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        g_shown.clear();
        SetMessagePanelMaker([](const char* text) -> CMessagePanel* {
            g_shown.push_back(text);
            return new RecordingPanel;
        });
    }
    // The maker is taken out before the base fixture closes, so later tests do not get recording
    // panels.
    void TearDown() override {
        SetMessagePanelMaker(nullptr);
        DialogScreen::TearDown();
    }

    struct Call {
        const char* name;
        std::function<int32_t()> run;
        int32_t result;
        bool tells; // shows "Not available"
    };

    void Expect(const std::vector<Call>& calls) {
        for (const Call& c : calls) {
            SCOPED_TRACE(c.name);
            g_shown.clear();
            Script(c.tells ? "key ENTER\n" : "");
            EXPECT_EQ(RunCall(c.run), c.result);
            if (c.tells) {
                // Fatal, because the next check reads element 0, which an empty log does not have.
                ASSERT_EQ(g_shown.size(), 1u);
                EXPECT_EQ(g_shown[0], GetResText(176));
            } else {
                EXPECT_TRUE(g_shown.empty());
            }
        }
    }
};

} // namespace

TEST_F(UnavailableOperations, SaleWithoutCardEntrySendsNothing) {
    auto eft = std::make_unique<CEftContext>();
    CEftContext& c = *eft;
    Expect({
        {"SaleWithoutCardEntry", [&] { return c.SaleWithoutCardEntry(1, 10, 10, 1001, 3); }, -1,
         false},
    });
}
