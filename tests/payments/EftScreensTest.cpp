// The card screens against their reference pictures: the card number and
// expiry keypads, the choice between two modes, the typed authorisation,
// the completion amount and its confirmation, a question of the terminal
// and the list of incomplete pre-authorisations with another's entry marked.
#include "flows/LinkFixture.h"

#include "billing/PaymentModeTable.h"
#include "link/LinkScreenFixture.h"
#include "payments/EftContext.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleStaff.h"
#include "staff/StaffTestSupport.h"
#include "support/TempDir.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

// Fixture for the picture tests. SetUp prepares folders, tables and a new engine but no terminal;
// tests that talk to one call StartTerminal first. A test then scripts the input and its shots,
// runs the engine call through RunCall and compares the shots by name with Expect.
class EftScreens : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        std::u16string disk;
        // The path is widened one char at a time, which is right for plain ASCII paths only.
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        SetMasterStationSource(nullptr);
        BuildSamplePaymentModes(g_paymentModes);
        ResetEmployees();
        BuildSampleStaff(g_employeeTable);
        m_eft = std::make_unique<CEftContext>();
    }
    void TearDown() override {
        // The link goes before the server it talks to is stopped, and the pointer is cleared so
        // that nothing later uses or deletes it again.
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        ResetEmployees();
        for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
            g_paymentModes.Record(m).Clear();
        LinkScreen::TearDown();
    }
    // The test server's terminal with these switches, and station 3's link.
    void StartTerminal(const std::string& control) {
        // The temporary stream is closed at the end of this statement, so the switches are fully
        // written before the server is started on them.
        std::ofstream(m_share.Join("control.txt")) << control;
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(m_server.Start(m_share.Path(), m_share.Join("server.log"),
                                   {"--control", m_share.Join("control.txt")}));
        // Deleting a null pointer does nothing, so this also serves the first start, when there is
        // no link yet.
        delete g_serverLink;
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(3);
        PaintBackdrop();
    }
    void Expect(const std::string& name) const { ExpectShotIn("payments", name); }

    // Members are destroyed in reverse order, so the folder outlives the server and the engine
    // declared after it.
    CTempDir m_share;
    CFlowServer m_server;
    std::unique_ptr<CEftContext> m_eft;
};

TEST_F(EftScreens, CardNumberAndExpiryKeypads) {
    // The shots are taken before the whole number is typed and before any
    // expiry digit: no picture holds the card.
    Script("type 4111\nshot card_number\ntype 111111111111\nkey ENTER\nshot card_expiry\n"
           "key ESC\n");
    // The script types 4 + 12 = 16 digits and gives up at the expiry keypad; leaving there makes
    // the whole entry return 0.
    EXPECT_EQ(RunCall([this] { return m_eft->EnterCardData(kSampleModeCredit); }), 0);
    Expect("card_number");
    Expect("card_expiry");
}

TEST_F(EftScreens, ChoiceBetweenTwoModes) {
    Script("shot select_paymode\ntap 61 185\n");
    // The tap picks the card mode, and that choice must come back as the result of the swipe.
    EXPECT_EQ(RunCall([this] {
                  return m_eft->ParseCardSwipe("4511111111111111=2512101", kSampleModeCard);
              }),
              kSampleModeCard);
    Expect("select_paymode");
}

TEST_F(EftScreens, TypedAuthorisation) {
    m_eft->ParseCardSwipe("4111111111111111=2812101", -1);
    Script("type 42\nshot auth_entry\nkey ESC\n");
    // The last argument is 1 here and 0 in the purchases sent to the terminal; it brings up the
    // keypad for the authorisation. ESC abandons the purchase with 0, and the test needs no
    // terminal.
    EXPECT_EQ(RunCall([this] {
                  return m_eft->Purchase(1, 10, 0, 1001, kSampleModeCredit, 0, 1);
              }),
              0);
    Expect("auth_entry");
}

TEST_F(EftScreens, CompletionAmountAndConfirmation) {
    StartTerminal("eft_first_id 40\n");
    m_eft->ParseCardSwipe("4111111111111111=2812101", -1);
    ASSERT_EQ(m_eft->PreAuthorize(3, 50, 0, 1001, kSampleModeCredit, 0, 0), 1);
    // The same engine has just made the pre-authorisation, so it is reset before the completion
    // starts, and the backdrop is repainted for the pictures.
    m_eft->ResetForOperation(0);
    PaintBackdrop();
    Script("shot completion_amount\ntype 5500\nkey ENTER\nshot completion_confirm\nkey ESC\n");
    // R40 follows from eft_first_id 40. ESC at the confirmation gives up the completion, hence the
    // 0.
    EXPECT_EQ(RunCall([this] { return m_eft->CompletePreAuthByReference(3, "R40"); }), 0);
    Expect("completion_amount");
    Expect("completion_confirm");
}

TEST_F(EftScreens, TerminalQuestion) {
    StartTerminal("eft_question -4\n");
    Script("shot terminal_question\nkey ESC\n");
    // ESC at the terminal's question makes the reprint return 0.
    EXPECT_EQ(RunCall([this] { return m_eft->ReprintLastTransaction(); }), 0);
    Expect("terminal_question");
}

TEST_F(EftScreens, IncompleteListMarksOthersEntries) {
    StartTerminal("eft_first_id 40\n");
    m_eft->ParseCardSwipe("4111111111111111=2812101", -1);
    ASSERT_EQ(m_eft->PreAuthorize(kSampleManager, 50, 0, 1001, kSampleModeCredit, 0, 0), 1);
    ASSERT_EQ(m_eft->PreAuthorize(kSampleWaiter, 25.5, 0, 1002, kSampleModeCredit, 0, 0), 1);
    // With the manager as current employee, the waiter's 25.50 is the entry to be marked as
    // another's, while the manager's own 50.00 is the contrast.
    g_employeeTable.SetCurrent(kSampleManager);
    PaintBackdrop();
    Script("shot incomplete_list\ntap 198 302\n");
    // The picture is the check here, so the lambda returns a dummy 0 for RunCall and the result is
    // dropped.
    RunCall([this] {
        m_eft->CompletePreAuthFromList();
        return 0;
    });
    Expect("incomplete_list");
}

} // namespace
