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

TEST_F(UnavailableOperations, RoomAndMemberRequestsFailAndSaySo) {
    CRoomLink room;
    CClubMember member;
    auto bill = std::make_unique<CBill>();
    const double taxes[5] = {1, 2, 0, 0, 0};
    char text[60] = "unchanged";
    Expect({
        {"CheckRoom", [&] { return room.CheckRoom(0, "12", 40, 1); }, 0, true},
        {"PromptRoomNumber", [&] { return room.PromptRoomNumber(text); }, 0, true},
        {"PromptGuestNumber", [&] { return room.PromptGuestNumber(); }, 0, true},
        {"PromptFolioNumber", [&] { return room.PromptFolioNumber(); }, -1, true},
        {"ChargeRoom",
         [&] { return room.ChargeRoom(0, 40, "12", 1, 0, "Guest", *bill, 1, 5, -1, 0); }, 0, true},
        {"LoadById", [&] { return member.LoadById(5, 1, 0); }, 0, true},
        {"RunLookupScreen", [&] { return member.RunLookupScreen(0, 0, 0, 0); }, -1, true},
        {"PromptChargeFields", [&] { return member.PromptChargeFields(text); }, 0, true},
        {"AccumulatePromoCardPoints", [&] { return member.AccumulatePromoCardPoints("77", 1); }, 0,
         true},
        {"ChargeAccount",
         [&] { return member.ChargeAccount(5, 0, 10, taxes, 0, 13, 0, 1001, 1, 1, "", 1); }, 0,
         true},
        {"ChangeCharge",
         [&] {
             return member.ChangeCharge(5, 0, 10, taxes, 0, 13, 0, 1001, 1, 1, "", 1, 9, taxes, 0,
                                        0, 12);
         },
         0, true},
        {"VoidCharge", [&] { return member.VoidCharge(5, 0, 10, taxes, 0, 13, 0, 1001, 1, 1, 0); },
         0, true},
        {"AddPrepaid", [&] { return member.AddPrepaid(5, 20, 1001, 1); }, 0, true},
        {"VoidPrepaid", [&] { return member.VoidPrepaid(5, 20, 1001, 1, 0); }, 0, true},
        {"TransferPrepaid", [&] { return member.TransferPrepaid(5, 6, 20, 1); }, 0, true},
    });
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(room.GetGuestCount(), 0);
}
