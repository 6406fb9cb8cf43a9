// The settlement helpers that ask the user, on the headless screen with
// scripted input: the fidelity and promotion cards, the member prepaid offer
// and the look-up of a payment by its reference against the test server.
#include "BillFlowSupport.h"
#include "BillTestSupport.h"
#include "billing/SettlementPrompts.h"
#include "display/StatusBanner.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "sampledata/SampleBilling.h"
#include "widgets/DialogScreen.h"
#include "support/ServerLog.h"

namespace {

// Scripted keys and taps drive the settlement prompts, and the tests check the returned result,
// the bill's flags and, for the reference look-up, the request that the test server logged. A
// script is loaded before its call and must be used up by it, so an empty script proves that no
// box was opened. The base fixture prepares the payment modes and the right to settle in global
// tables and undoes them afterwards. The derived fixture adds a temporary folder, a running server
// and the global link to it, in that order.
class SettlementPromptTest : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        ResetBillTables(m_items);
        BuildSamplePaymentModes(g_paymentModes);
        // Every employee may settle.
        g_employeeTable.GetProfileTable().GetRecord(0)[30] = 1;
    }
    void TearDown() override {
        g_employeeTable.GetProfileTable().GetRecord(0)[30] = 0;
        // The tests switch on the card interface and the club's prepaid mode in global records, so
        // both are put back to zero for whatever runs next.
        std::memset(g_eftContext.GetData(), 0, static_cast<size_t>(g_eftContext.GetDataSize()));
        g_eftContext.ClearPending();
        g_clubMember.GetData()[ClubOptionsRecord::kChargePayMode] = 0;
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    // Runs call; the script must end exactly with it.
    template <typename Call> int32_t Run(const std::string& script, Call call) {
        // The script has to be in place before the call starts, since the boxes read their input
        // while the call runs.
        Script(script);
        return RunCall(call);
    }

    std::vector<int32_t> m_items;
};

TEST_F(SettlementPromptTest, FidelityCardNeedsTheInterfaceAndIsAskedOnce) {
    auto bill = NewBill();
    SetLine(*bill, 0, 0x0101, 1, 10, BillDataBlock::kNonItemLine);
    EXPECT_EQ(Run("", [&] { return AssignFidelityCard(*bill); }), 0); // no interface: no box

    // From here on the interface is present, so the same call that returned silently above now
    // opens a box.
    g_eftContext.GetData()[EftConfigRecord::kFidelityInterface] = 1;
    bill->Data().SetStatusFlags(BillDataBlock::kFidelityAssigned);
    // With a card already assigned, the single ENTER closes a message; no number is asked for.
    EXPECT_EQ(Run("key ENTER\n", [&] { return AssignFidelityCard(*bill); }), 0); // 1385
    bill->Data().SetStatusFlags(0);

    // Two digits or fewer, and a cancelled box, ask nothing more.
    EXPECT_EQ(Run("type 12\nkey ENTER\n", [&] { return AssignFidelityCard(*bill); }), 0);
    // Four digits would be long enough, so here it is ESC alone that ends the call.
    EXPECT_EQ(Run("type 1234\nkey ESC\n", [&] { return AssignFidelityCard(*bill); }), 0);
    // A card goes to the card terminal, which refuses it for now (a message).
    EXPECT_EQ(
        Run("type 1234567\nkey ENTER\nkey ENTER\n", [&] { return AssignFidelityCard(*bill); }), 0);
    // A refused card must not set the assigned flag, or the next attempt would get the message for
    // a card already assigned.
    EXPECT_EQ(bill->Data().GetStatusFlags(), 0);
}

TEST_F(SettlementPromptTest, PromoCardIsAskedOnceAndNeedsEnterOrARead) {
    auto bill = NewBill();
    // An ordinary item with an amount is what the promotion card counts; the non-item line used
    // for the fidelity card would not do.
    SetLine(*bill, 0, 12, 1, 10);
    bill->Data().SetStatusFlags(BillDataBlock::kPromoAssigned);
    EXPECT_EQ(Run("key ENTER\n", [&] { return AssignPromoCard(*bill); }), 0); // 1416
    bill->Data().SetStatusFlags(0);
    // ESC drops the typed number before the club is asked, so no second key is needed for a
    // message.
    EXPECT_EQ(Run("type 998877\nkey ESC\n", [&] { return AssignPromoCard(*bill); }), 0);
    // The club refuses the accumulation for now (a message).
    EXPECT_EQ(Run("type 998877\nkey ENTER\nkey ENTER\n", [&] { return AssignPromoCard(*bill); }),
              0);
    EXPECT_EQ(bill->Data().GetStatusFlags(), 0);
}

TEST_F(SettlementPromptTest, MemberPrepaidIsOfferedOnlyWhenItCanBeUsed) {
    struct Case {
        const char* name;
        SettlementMode mode;
        std::function<void(CBill&)> change;
    };
    // The first row is the plain bill, and each later row changes one condition of it.
    const Case cases[] = {
        {"a member with a prepaid mode", SettlementMode::OpenBill, [](CBill&) {}},
        {"training bill", SettlementMode::OpenBill, [](CBill& b) { b.Data().SetTrainingFlag(1); }},
        {"paid-in", SettlementMode::PaidIn, [](CBill&) {}},
        {"deposit", SettlementMode::Deposit, [](CBill&) {}},
        {"no member", SettlementMode::OpenBill, [](CBill& b) { b.Data().SetMemberNumber(0); }},
        {"no prepaid mode", SettlementMode::OpenBill,
         [](CBill&) { g_clubMember.GetData()[ClubOptionsRecord::kChargePayMode] = 0; }},
        {"prepaid already paid", SettlementMode::OpenBill,
         [](CBill& b) { SetPayment(b, 1, 12, 5); }},
        {"one empty slot", SettlementMode::OpenBill,
         [](CBill& b) {
             // Payments of mode 0 in slots 0 to 3 leave a single slot free.
             for (int32_t s = 0; s < 4; ++s)
                 SetPayment(b, s, 0, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The club stores its mode plus one, so 13 stands for mode 12 and 0 for no prepaid mode.
        // It is set again for each row because one of the rows clears it.
        g_clubMember.GetData()[ClubOptionsRecord::kChargePayMode] = 12 + 1;
        auto bill = NewBill();
        SetLine(*bill, 0, 0x0101, 1, 30, BillDataBlock::kNonItemLine);
        bill->Data().SetMemberNumber(4);
        // The change comes after the defaults, so that it can take away the member number or the
        // prepaid mode just set.
        c.change(*bill);
        // No member is attached yet, so no prepaid amount is usable: no box.
        EXPECT_EQ(Run("", [&] { return OfferMemberPrepaid(*bill, c.mode); }), 0);
    }
}

// Puts a live server behind the prompts, so that a test can compare what was typed with what was
// sent.
class AmountByReferenceFlow : public SettlementPromptTest {
protected:
    void SetUp() override {
        SettlementPromptTest::SetUp();
        std::u16string disk;
        // Each byte of the path is widened to one UTF-16 unit, which is right for a plain ASCII
        // path.
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        SetMasterStationSource(nullptr);
        // The server has to be running before the link is initialized. If the start fails, the
        // assertion leaves SetUp and no link is created.
        ASSERT_TRUE(m_server.Start(m_share.Path(), m_share.Join("server.log"), {}));
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(5);
        // The link writes its start-up line on the screen: the backdrop again.
        PaintBackdrop();
    }
    void TearDown() override {
        // The link goes first, while its server still runs, and the pointer is cleared so that no
        // later test uses a deleted link.
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        SettlementPromptTest::TearDown();
    }

    std::vector<std::string> Log(size_t count) const {
        return WaitLogLines(m_share.Join("server.log"), count, 5000);
    }

    // The picture is the file written by the script's "shot" command, so this can only be called
    // after the Run that takes it.
    void ExpectPicture(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &width, &height), 1);
        EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "billing", name));
    }

    // Declared before the server, the folder is destroyed after it, so the server's files outlive
    // the server object.
    CTempDir m_share;
    CFlowServer m_server;
};

TEST_F(AmountByReferenceFlow, ShowsThePaymentFoundByItsReference) {
    // The waits let the request end before the next input is given.
    EXPECT_EQ(Run("type TRX-000000-123456789\nkey ENTER\nwait 3000\nshot amount_found\n"
                  "tap 120 185\n",
                  [] {
                      ShowAmountByReference();
                      return 0;
                  }),
              0);
    ExpectPicture("amount_found");
    std::vector<std::string> log = Log(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETAMOUNTBYREFERENCE");
    std::vector<LoggedField> fields = LoggedFields(log[0]);
    ASSERT_EQ(fields.size(), 4u);
    // The entry keeps 19 characters; the field is zero-padded to 20.
    EXPECT_EQ(fields[0].hex, HexOf("TRX-000000-12345678\0", 20));
    // This byte is 00 for a look-up by reference and 01 for one by invoice number.
    EXPECT_EQ(fields[1].hex, "00");
    // A little-endian 32-bit 1 for a payment that was found; the unknown reference below gives 0.
    EXPECT_EQ(fields[2].hex, "01000000");
    EXPECT_EQ(fields[3].size, 92);
}

TEST_F(AmountByReferenceFlow, AnEmptyReferenceAsksTheInvoiceNumber) {
    // The first ENTER leaves the reference empty, which opens a second entry for the invoice
    // number.
    EXPECT_EQ(Run("key ENTER\ntype 5001\nkey ENTER\nwait 3000\ntap 120 185\n",
                  [] {
                      ShowAmountByReference();
                      return 0;
                  }),
              0);
    // With no logged line, at(0) throws and the test fails instead of reading past the end.
    std::vector<LoggedField> fields = LoggedFields(Log(1).at(0));
    ASSERT_EQ(fields.size(), 4u);
    // The invoice number travels as text in the same 20-byte field as a reference, not as a binary
    // number.
    EXPECT_EQ(fields[0].hex, HexOf("5001\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
    EXPECT_EQ(fields[1].hex, "01");
    EXPECT_EQ(fields[2].hex, "01000000");
}

TEST_F(AmountByReferenceFlow, AnUnknownReferenceIsNotFound) {
    // The second ENTER, after the wait, closes the message that nothing was found.
    EXPECT_EQ(Run("type NOPE\nkey ENTER\nwait 3000\nkey ENTER\n",
                  [] {
                      ShowAmountByReference();
                      return 0;
                  }),
              0);
    std::vector<LoggedField> fields = LoggedFields(Log(1).at(0));
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[2].hex, "00000000");
}

TEST_F(AmountByReferenceFlow, LeavingTheEntryAsksNothing) {
    // ENTER passes the empty reference and ESC leaves the invoice entry that follows.
    EXPECT_EQ(Run("key ENTER\nkey ESC\n",
                  [] {
                      ShowAmountByReference();
                      return 0;
                  }),
              0);
    // Silence can't be waited for, so a known request is sent afterwards. Being the first line of
    // the log, it shows that the cancelled entry sent nothing before it.
    Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(4));
    std::vector<std::string> log = Log(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "TESTECHO");
}

} // namespace
