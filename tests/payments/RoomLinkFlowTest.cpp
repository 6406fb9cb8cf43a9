// The room check and the room charge against the test server's front desk:
// the answer of each status, the polls on the virtual clock, the question
// after a long wait, the guest chooser and the fields of a charge.
#include "payments/PaymentsFlow.h"

#include "base/Text.h"
#include "billing/Bill.h"
#include "display/MessageBox.h"
#include "payments/RoomLink.h"
#include "platform/Headless.h"
#include "platform/Png.h"
#include "support/RefImage.h"

#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// Each test starts its own server through StartWith, loads the keys the user would press, calls
// the link, and then compares the result, the recorded message boxes and the server's log. The
// link lives as long as the test, so a setting written through GetData stays in force for the
// calls after it. The log also grows over the whole test, so expected line counts add up from case
// to case.
class RoomLinkFlow : public PaymentsFlow {
protected:
    void SetUp() override {
        PaymentsFlow::SetUp();
        m_link = std::make_unique<CRoomLink>();
        // Kind 1 makes the link send its requests. With 5 or 0xFF a check fails with text 138 and
        // nothing reaches the server, so the tests that expect an answer depend on this line.
        m_link->GetData()[RoomLinkConfigRecord::kInterfaceKind] = 1;
    }
    std::unique_ptr<CRoomLink> m_link;
};

} // namespace

// The cases run in table order on one link and one server. Room 215 expects 0 guests right after
// room 218 gave 9, which also shows that a failed check does not keep the count of the check
// before it.
TEST_F(RoomLinkFlow, RoomCheckAnswersByStatus) {
    StartWith("");
    // With countOnly set, a good check returns 1 and the number of guests comes from
    // GetGuestCount. Without it, room 214 is refused with text 140, because this fixture has not
    // switched on the guest list.
    const struct {
        const char* room;
        int32_t countOnly;
        int32_t result;
        int32_t guests;
        std::string message; // "" none
    } cases[] = {
        {"214", 1, 1, 2, ""},
        {"220", 1, 1, 3, ""},
        {"218", 1, 1, 9, ""},
        {"215", 1, 0, 0, GetResText(139)},
        {"216", 1, 0, 0, "Guest checked out"},
        {"216", 0, 0, 0, "Guest checked out"},
        {"219", 0, 0, 0, GetResText(140)}, // status 5: no chooser
        {"214", 0, 0, 0, GetResText(140)}, // the guest is not chosen from a list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.room) + (c.countOnly != 0 ? " count" : ""));
        Messages().clear();
        // The scripted ENTER closes the message box a refusal shows. A case that expects no
        // message gets an empty script.
        PlatLoadScript(c.message.empty() ? "" : "key ENTER\n");
        EXPECT_EQ(m_link->CheckRoom(0, c.room, 12.345, c.countOnly), c.result);
        EXPECT_EQ(m_link->GetGuestCount(), c.guests);
        if (c.message.empty()) {
            EXPECT_TRUE(Messages().empty());
        } else {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0], c.message);
        }
    }
    // Each check is one request of 17 + 4 + 1 bytes; nothing was polled.
    const std::vector<std::string> log = WaitLog(std::size(cases));
    for (const std::string& line : log) {
        EXPECT_EQ(JsonField(line, "keyword"), "CHECKCHAMBRE");
        EXPECT_EQ(SentSizes(line), (std::vector<int>{17, 4, 1}));
    }
    // The amount 12.345 reaches the server rounded to cents, 12.35. The "wait 1" is the default;
    // setting kNoWaiting turns it into "wait 0".
    EXPECT_NE(JsonField(log[0], "note").find("room 214 amount 12.35 wait 1"), std::string::npos);
}

TEST_F(RoomLinkFlow, GuestNamesOfTheLastCheck) {
    StartWith("");
    EXPECT_EQ(m_link->CheckRoom(0, "218", 0, 1), 1);
    EXPECT_EQ(m_link->GetGuestCount(), 9);
    EXPECT_STREQ(m_link->GetGuestName(8), "Helene"); // the eighth entry
    EXPECT_STREQ(m_link->GetGuestName(0), "Alain");
    PlatLoadScript("key ENTER\n");
    // A refused check must also drop the names of room 218, or they would be offered for the wrong
    // room. After it, index 3 reads as an empty string and not as null, since EXPECT_STREQ tells
    // the two apart.
    EXPECT_EQ(m_link->CheckRoom(0, "215", 0, 1), 0);
    EXPECT_EQ(m_link->GetGuestCount(), 0);
    EXPECT_STREQ(m_link->GetGuestName(3), "");
}

TEST_F(RoomLinkFlow, NoInterfaceSendsNothing) {
    StartWith("");
    for (uint8_t kind : {uint8_t{5}, uint8_t{0xFF}}) {
        Messages().clear();
        m_link->GetData()[RoomLinkConfigRecord::kInterfaceKind] = kind;
        PlatLoadScript("key ENTER\n");
        EXPECT_EQ(m_link->CheckRoom(0, "214", 10, 1), 0) << int(kind);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], GetResText(138));
    }
    // The next request is the first the server sees.
    m_link->GetData()[RoomLinkConfigRecord::kInterfaceKind] = 1;
    EXPECT_EQ(m_link->CheckRoom(0, "214", 10, 1), 1);
    // Had either refused check sent a request, the log would hold more than this one line.
    EXPECT_EQ(WaitLog(1).size(), 1u);
}

TEST_F(RoomLinkFlow, FrontDeskThatAnswersLaterIsPolledEverySecond) {
    StartWith("room_polls 3\n");
    const uint32_t before = PlatGetTickCount();
    EXPECT_EQ(m_link->CheckRoom(0, "214", 10, 1), 1);
    // Three polls take 2000 ms because the pause of one second lies between polls: 3 polls have 2
    // gaps. The unsigned difference stays right even if the tick counter wraps.
    EXPECT_EQ(PlatGetTickCount() - before, 2000u);
    EXPECT_EQ(m_link->GetGuestCount(), 2);
    EXPECT_EQ(Keywords(4),
              (Words{"CHECKCHAMBRE", "GETCHAMBRERESULT", "GETCHAMBRERESULT", "GETCHAMBRERESULT"}));
    // A front desk that answers at once is not waited for.
    m_link->GetData()[RoomLinkConfigRecord::kNoWaiting] = 1;
    EXPECT_EQ(m_link->CheckRoom(0, "214", 10, 1), 1);
    const std::vector<std::string> log = WaitLog(5);
    EXPECT_NE(JsonField(log[4], "note").find("wait 0"), std::string::npos);
    EXPECT_EQ(WaitLog(5).size(), 5u);
}

TEST_F(RoomLinkFlow, LongWaitAsksWhetherToKeepWaiting) {
    StartWith("room_polls -1\n");
    // YES after 180 s, NO after 360 s: the check fails without a further message.
    PlatLoadScript("key ENTER\nkey ESC\n");
    const uint32_t before = PlatGetTickCount();
    EXPECT_EQ(m_link->CheckRoom(0, "214", 10, 1), 0);
    // Two periods of 180,000 ms, one ended by each scripted key. The YES has to start a full new
    // period for the sum to come out.
    EXPECT_EQ(PlatGetTickCount() - before, 360000u);
    EXPECT_TRUE(Messages().empty()); // the questions are all the user sees
    EXPECT_EQ(m_link->GetGuestCount(), 0);
}

TEST_F(RoomLinkFlow, GuestChooserOffersTheNamedGuests) {
    StartWith("");
    // With this setting a check without countOnly opens the chooser. Without it, the same kind of
    // call ends with text 140.
    m_link->GetData()[RoomLinkConfigRecord::kGuestFromList] = 1;
    // Room 217: names 1 and 3; button 2 is guest 3.
    PlatSetShotsFolder(m_share.Path());
    PlatLoadScript("shot room_guest_chooser\ntype 2\nkey ENTER\n");
    // The result is the guest's number and not the button's: button 2 stands for guest 3, because
    // guest 2 has no name and gets no button.
    EXPECT_EQ(m_link->CheckRoom(136, "217", 0, 0), 3);
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(m_share.Join("room_guest_chooser.png"), &pixels, &width, &height), 1);
    EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "payments", "room_guest_chooser"));
    const struct {
        const char* script;
        int32_t guest;
    } answers[] = {{"type 1\nkey ENTER\n", 1}, {"type 3\nkey ENTER\n", 0}, {"key ESC\n", 0}};
    // Two names give two buttons, so typing 3 yields 0 even though guest 3 is on the list. Leaving
    // with ESC also yields 0, so a caller cannot tell the two apart by the result.
    for (const auto& a : answers) {
        PlatLoadScript(a.script);
        EXPECT_EQ(m_link->CheckRoom(136, "217", 0, 0), a.guest) << a.script;
    }
    // Status 95: eight buttons at most; the eighth is guest 8.
    PlatLoadScript("type 8\nkey ENTER\n");
    // Room 218 has 9 guests by its count, so the ninth cannot be picked here.
    EXPECT_EQ(m_link->CheckRoom(136, "218", 0, 0), 8);
}

TEST_F(RoomLinkFlow, ChargeSendsFourteenFieldsAndReportsTheOutcome) {
    StartWith("");
    auto bill = std::make_unique<CBill>();
    BillDataBlock& d = bill->Data();
    d.SetEmployee(12);
    d.SetBillNumber(5100);
    d.SetLineItemId(0, 1);
    d.SetLineQuantity(0, 1);
    d.SetLineAmount(0, 40.0f);
    d.SetTaxAmount(0, 2.0f);
    d.SetTaxAmount(1, 3.99f);
    // The five payment slots hold 1 to 5, 15 in all. The different values let the paid total show
    // which slot was left out.
    for (int32_t slot = 0; slot < 5; ++slot)
        d.SetPaymentAmount(slot, static_cast<float>(slot + 1));
    // The line was written straight into the data block, so a cached subtotal has to go before the
    // charge reads it. The log below expects 40.00.
    bill->ClearSubtotalCache();

    PlatLoadScript("key ENTER\n");
    // The amount 45.994 is sent as 45.99. The 2 before the last argument names the payment slot to
    // leave out, which gives 15 - 3 = 12.00 as paid.
    EXPECT_EQ(m_link->ChargeRoom(0, 45.994, "214", 2, 77, "Sophie Gagnon", *bill, 1001, 5.0, 2, 0),
              1);
    ASSERT_EQ(Messages().size(), 1u);
    char done[200];
    std::snprintf(done, sizeof done, GetResText(301), "214");
    EXPECT_EQ(Messages()[0], done);
    std::vector<std::string> log = WaitLog(1);
    EXPECT_EQ(JsonField(log[0], "keyword"), "CHARGECHAMBRE");
    // Two employee numbers travel with a charge: 12 comes from the bill and 1001, found in the
    // note, from the argument.
    EXPECT_EQ(JsonField(log[0], "b"), "12");
    const std::vector<int> sizes = SentSizes(log[0]);
    // The list fixes the order of the fields as well as their sizes, since the server reads them
    // one after another.
    EXPECT_EQ(sizes, (std::vector<int>{17, 2, 2, 4, 4, 20, 2, 4, 4, 4, 2, 4, 16, 1}));
    int total = 0;
    for (int s : sizes)
        total += s;
    EXPECT_EQ(total, 86);
    // Payment line 2 is left out of the other payments: 1 + 2 + 4 + 5.
    EXPECT_NE(JsonField(log[0], "note")
                  .find("room 214 guest 2 folio 77 amount 45.99 bill 5100 taxes 2.00 3.99 0.00 "
                        "0.00 0.00 employee 1001 subtotal 40.00 discount 0.00 paid 12.00 "
                        "customers"),
              std::string::npos)
        << JsonField(log[0], "note");
    // This is searched separately from the text above, so the value that follows "customers" is
    // left unchecked.
    EXPECT_NE(JsonField(log[0], "note").find("tip 5.00 name Sophie Gagnon wait 1"),
              std::string::npos);

    // A void of 40.00: the amount and the taxes negated, no tip, all payments.
    Messages().clear();
    PlatLoadScript("key ENTER\n");
    // Slot -1 leaves out no payment, so paid is 1 + 2 + 3 + 4 + 5 = 15.00. The unused taxes are
    // negated along with the others, which is why the log shows -0.00 for them.
    EXPECT_EQ(m_link->ChargeRoom(1, -40.0, "214", 2, 77, "Sophie Gagnon", *bill, 1001, 0, -1, 1),
              1);
    std::snprintf(done, sizeof done, GetResText(311), "214");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], done);
    log = WaitLog(2);
    EXPECT_NE(JsonField(log[1], "note")
                  .find("amount -40.00 bill -5100 taxes -2.00 -3.99 -0.00 -0.00 -0.00"),
              std::string::npos)
        << JsonField(log[1], "note");
    EXPECT_NE(JsonField(log[1], "note").find("paid 15.00"), std::string::npos);
    EXPECT_NE(JsonField(log[1], "note").find("tip 0.00"), std::string::npos);

    // The lowest bill number the server can send goes negated as its 32-bit
    // field holds it, the same number, without an overflow.
    d.SetBillNumber(INT32_MIN);
    Messages().clear();
    PlatLoadScript("key ENTER\n");
    EXPECT_EQ(m_link->ChargeRoom(1, -40.0, "214", 2, 77, "Sophie Gagnon", *bill, 1001, 0, -1, 1),
              1);
    log = WaitLog(3);
    EXPECT_NE(JsonField(log[2], "note").find("bill -2147483648 taxes"), std::string::npos)
        << JsonField(log[2], "note");
}

TEST_F(RoomLinkFlow, RefusedChargeShowsWhy) {
    // The refusal arrives only with the second poll, so this covers a failure reported by a poll
    // and not by the first answer.
    StartWith("room_polls 2\n");
    auto bill = std::make_unique<CBill>();
    const struct {
        const char* room;
        std::string message;
    } cases[] = {{"216", "Guest checked out"}, {"215", GetResText(139)}};
    for (const auto& c : cases) {
        Messages().clear();
        PlatLoadScript("key ENTER\n");
        EXPECT_EQ(m_link->ChargeRoom(0, 10, c.room, 1, 0, "", *bill, 1, 0, -1, 0), 0) << c.room;
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], c.message);
    }
    // Two charges with one request and two polls each make the six lines. A refusal does not cause
    // the charge to be sent again.
    EXPECT_EQ(Keywords(6), (Words{"CHARGECHAMBRE", "GETCHAMBRERESULT", "GETCHAMBRERESULT",
                                  "CHARGECHAMBRE", "GETCHAMBRERESULT", "GETCHAMBRERESULT"}));
}

TEST_F(RoomLinkFlow, PromptsReturnWhatWasTyped) {
    StartWith("");
    char room[17] = "unchanged";
    // The order matters: the first case stores "214", and the two after it must leave it alone. An
    // empty entry and an ESC after typing 9 both return 0 without touching the buffer.
    const struct {
        const char* script;
        int32_t result;
        const char* room;
    } rooms[] = {{"type 214\nkey ENTER\n", 1, "214"}, {"key ENTER\n", 0, "214"},
                 {"type 9\nkey ESC\n", 0, "214"}};
    for (const auto& r : rooms) {
        PlatLoadScript(r.script);
        EXPECT_EQ(m_link->PromptRoomNumber(room), r.result) << r.script;
        EXPECT_STREQ(room, r.room);
    }
    // An empty entry gives 0 and ESC gives -1, so a caller can tell a charge without a folio from
    // a cancelled one.
    const struct {
        const char* script;
        int32_t folio;
    } folios[] = {{"type 1234\nkey ENTER\n", 1234}, {"key ENTER\n", 0}, {"key ESC\n", -1}};
    for (const auto& f : folios) {
        PlatLoadScript(f.script);
        EXPECT_EQ(m_link->PromptFolioNumber(), f.folio) << f.script;
    }
    // Guest number: typed, or a listed guest when the names are used.
    PlatLoadScript("type 4\nkey ENTER\n");
    EXPECT_EQ(m_link->PromptGuestNumber(), 4);
    PlatLoadScript("key ESC\n");
    EXPECT_EQ(m_link->PromptGuestNumber(), 0);
    // The names offered by the next prompt come from this check, so it has to run first. It only
    // counts, so no chooser opens here.
    EXPECT_EQ(m_link->CheckRoom(0, "220", 0, 1), 1);
    m_link->GetData()[RoomLinkConfigRecord::kGuestFromList] = 1;
    PlatLoadScript("type 7\nkey ENTER\ntype 3\nkey ENTER\n"); // 7 is no button: asked again
    EXPECT_EQ(m_link->PromptGuestNumber(), 3);
}
