// The smart-card engine and operations against the test server's card
// interface: the request of every operation, the polls on the virtual
// clock, the interface's questions and receipt texts, balances, partial
// approvals, voids, the bounded wait and the card data in the log.
#include "flows/LinkFixture.h"

#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "display/MessageBox.h"
#include "payments/EftContext.h"
#include "payments/SmartCardRecords.h"
#include "platform/Headless.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleCards.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Filled by the RecordingPanel constructor and read by the tests. It stands outside the fixture
// because the panel maker is a lambda without captures and cannot reach a member. SetUp empties
// it, and tests that look at one step alone clear it again just before that step.
std::vector<std::string> g_messages;

// Records the text when the panel is made and draws nothing. It reports no click, so a message is
// closed by a key from the loaded script, and a test that expects one must load that key first.
class RecordingPanel : public CMessagePanel {
public:
    explicit RecordingPanel(const char* text) { g_messages.emplace_back(text); }
    void DrawPanel() override {}
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};

// The leading "M" marks the card as entered by hand: requests made with it are logged as "1234
// manual", while cards passed without the letter are logged without that word.
const std::string kGift = std::string("M") + kSampleGiftCard;
// The server's notes show this mode as "mode 4" and the fidelity mode as "mode 6".
constexpr int32_t kGiftMode = kSampleModeGiftCard;
constexpr int32_t kFidelityMode = kSampleModeFidelity;

// Each test sets the server's behaviour through the control file, swipes a card into the context,
// runs an operation and reads back what the server logged. Tests with several cases call TearDown
// and SetUp themselves between them, so a case starts with a new context and an empty message
// list. The last SetUp is paired with the TearDown the test framework runs.
class SmartCardFlow : public LinkFlow {
protected:
    void SetUp() override {
        LinkFlow::SetUp();
        g_messages.clear();
        SetMessagePanelMaker(
            [](const char* text) -> CMessagePanel* { return new RecordingPanel(text); });
        // The mode table is global and the operations look up their payment mode in it. TearDown
        // has to clear it again so that the sample modes do not reach other tests.
        BuildSamplePaymentModes(g_paymentModes);
        m_eft = std::make_unique<CEftContext>();
    }
    void TearDown() override {
        SetMessagePanelMaker(nullptr);
        for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
            g_paymentModes.Record(m).Clear();
        LinkFlow::TearDown();
    }
    // A new server with its own log: cases of one test restart it.
    void StartWith(const std::string& switches) {
        // The old log goes before the new server starts. Otherwise WaitLog would count the lines
        // of an earlier case and return before the new ones were written.
        std::remove(LogPath().c_str());
        std::ofstream(m_share.Join("control.txt")) << switches;
        // A failed ASSERT leaves only this helper, not the test that called it. StartLink is then
        // skipped and the calls that follow fail in their own checks.
        ASSERT_TRUE(StartServer({"--control", m_share.Join("control.txt")}));
        StartLink(3);
    }
    // Changes the switches under a running server. The link, the context and the receipt gathered
    // so far stay as they are, which StartWith would not allow.
    void Control(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
    }
    // The queries sent before a status request whose line ends the log.
    size_t QueriesBeforeMark() {
        PlatLoadScript("key ENTER\n");
        m_eft->RequestSmartCardStatus(0);
        size_t n = 0;
        for (const std::string& l : WaitLog(1))
            n += JsonField(l, "keyword") == "SMARTCARDCHARGEQUERY" ? 1 : 0;
        return n - 1;
    }
    // Gives one note for each log line, polls and transaction look-ups included, so an index here
    // is a position in the log and not the number of a query.
    std::vector<std::string> Notes(size_t count) const {
        std::vector<std::string> out;
        for (const std::string& line : WaitLog(count))
            out.push_back(JsonField(line, "note"));
        return out;
    }
    std::vector<std::string> Keywords(size_t count) const {
        std::vector<std::string> out;
        for (const std::string& line : WaitLog(count))
            out.push_back(JsonField(line, "keyword"));
        return out;
    }
    // The last smart-card query's note, once the log holds lines lines.
    std::string LastQueryNote(size_t lines) const {
        std::string note;
        for (const std::string& line : WaitLog(lines))
            if (JsonField(line, "keyword") == "SMARTCARDCHARGEQUERY")
                note = JsonField(line, "note");
        return note;
    }
    std::unique_ptr<CEftContext> m_eft;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using Words = std::vector<std::string>;

} // namespace

TEST(SmartCardRecords, ReplyFieldsAreReadAtTheirOffsets) {
    SmartCardReplyRecord reply;
    uint8_t* b = reply.Bytes();
    // 70000 does not fit in 16 bits, so reading the id as a short would fail here. The negative
    // status checks that the sign is kept.
    const int32_t op = 103, id = 70000;
    const int16_t status = -6;
    std::memcpy(b + 0, &op, 4);
    std::memcpy(b + 160, &id, 4);
    // Offset 209 is odd, so the value is copied byte by byte and not written through a pointer to
    // a 16-bit type.
    std::memcpy(b + 209, &status, 2);
    b[198] = 1;
    // A message that runs to the end of its 139 bytes is read within them.
    std::memset(b + 212, 'A', 139);
    // The message takes bytes 212 to 350, and this is the first byte after it. With no terminator
    // inside the field, a copy that ran on would pick up the 'B'. The target of 200 bytes is
    // larger than the field, so the limit must come from the field.
    b[351] = 'B';
    EXPECT_EQ(reply.GetOperation(), 103);
    EXPECT_EQ(reply.GetRequestId(), 70000);
    EXPECT_EQ(reply.GetStatus(), -6);
    EXPECT_EQ(reply.IsApproved(), 0);
    char message[200];
    reply.CopyMessage(message, sizeof message);
    EXPECT_EQ(std::string(message), std::string(139, 'A'));
    const double balance = 12.5;
    std::memcpy(b + 397, &balance, 8);
    EXPECT_EQ(reply.GetDouble(SmartCardReplyRecord::kGiftBalance), 12.5);
    // These offsets are written out as numbers so that a field added or resized before them makes
    // the test fail.
    EXPECT_EQ(SmartCardReplyRecord::kAccumulation, 415u);
    EXPECT_EQ(SmartCardRequestRecord::kItemCount, 2211u);
}

TEST_F(SmartCardFlow, EachOperationSendsItsFields) {
    StartWith("sc_first_id 40\n");
    // The fidelity list: the copy goes with 103 and 106 only.
    const auto pending = [this] {
        m_eft->AddPending(7, 2, 13);
        m_eft->AddPending(9, 1, 22);
    };
    // The cases write to these through references, so they must outlive the table. The value left
    // in result is checked after the loop.
    double out = 0;
    int32_t approved = 0;
    int32_t result = 0;
    // The note has to be only a part of the logged one, so the shorter entries check just its
    // beginning. In the first case employee 250 goes out as 199, while 3 and 5 go out unchanged.
    const struct {
        const char* name;
        std::function<int32_t()> run;
        const char* script;
        std::string note;
    } cases[] = {
        {"gift status", [&] { return m_eft->RequestSmartCardStatus(250); }, "key ENTER\n",
         "op 1 card - amount 0.00 bill 0 employee 199 mode 0 ref  b204 0 b205 0 b210 0 items 0"},
        {"fidelity status", [&] { return m_eft->RequestFidelityStatus(3); }, "key ENTER\n",
         "op 101 card - amount 0.00 bill 0 employee 3 mode 0 ref  b204 0 b205 0 b210 0 items 0"},
        {"gift balance, quiet",
         [&] {
             // The gift operations take no card argument; they use the card swiped last. The final
             // 1 of the inquiry asks for a quiet exchange and appears in the note as b210 1.
             m_eft->ParseCardSwipe(kGift.c_str(), -1);
             return m_eft->InquireGiftCardBalance(5, kGiftMode, &approved, &out, 1);
         },
         "key ENTER\n",
         "op 8 card 1234 manual amount 0.00 bill 0 employee 5 mode 4 ref  b204 0 b205 0 b210 1 "
         "items 0"},
        {"fidelity balance",
         [&] { return m_eft->InquireFidelityBalance(kSampleFidelityCard, 5, &approved, &out, 0); },
         "key ENTER\n",
         "op 105 card 9012 amount 0.00 bill 0 employee 5 mode 0 ref  b204 0 b205 0 b210 0 items 0"},
        {"activation",
         [&] {
             m_eft->ParseCardSwipe(kSampleNewGiftCard, -1);
             return m_eft->ActivateGiftCard(5, 1001, 25, kGiftMode);
         },
         "", "op 2 card 5678 amount 25.00 bill 1001 employee 5 mode 4 ref  b204 0 b205 0 b210 0 items 0"},
        {"add value",
         [&] {
             m_eft->ParseCardSwipe(kGift.c_str(), -1);
             return m_eft->LoadGiftCard(5, 1002, 12.345, kGiftMode);
         },
         "", "op 5 card 1234 manual amount 12.35 bill 1002 employee 5 mode 4 ref "},
        {"remove value",
         [&] {
             // The sign picks the operation: -25 is sent as operation 6 with the amount 25.00,
             // while a positive amount goes out as operation 5.
             m_eft->ParseCardSwipe(kGift.c_str(), -1);
             return m_eft->LoadGiftCard(5, 1003, -25, kGiftMode);
         },
         "", "op 6 card 1234 manual amount 25.00 bill 1003 employee 5 mode 4 ref "},
        {"gift payment, the list stays home",
         [&] {
             m_eft->ResetForOperation(1);
             // The list is filled on purpose. The note must still say "items 0", because a gift
             // payment does not carry it.
             pending();
             m_eft->ParseCardSwipe(kGift.c_str(), -1);
             return m_eft->PaySmartCard(5, 10, 3, 1004, kGiftMode, &out);
         },
         "", "op 3 card 1234 manual amount 10.00 bill 1004 employee 5 mode 4 ref  b204 1 b205 0 "
             "b210 0 items 0"},
        {"gift refund",
         [&] {
             m_eft->ResetForOperation(0);
             m_eft->ParseCardSwipe(kGift.c_str(), -1);
             return m_eft->RefundSmartCard(5, 4, 0, 1005, kGiftMode);
         },
         "", "op 4 card 1234 manual amount 4.00 bill 1005 employee 5 mode 4 ref  b204 0"},
        {"fidelity payment with its list",
         [&] {
             m_eft->ResetForOperation(0);
             pending();
             m_eft->ParseCardSwipe(kSampleFidelityCard, -1);
             return m_eft->PaySmartCard(5, 20, 0, 1006, kFidelityMode, &out);
         },
         "", "op 103 card 9012 amount 20.00 bill 1006 employee 5 mode 6 ref  b204 0 b205 0 b210 0 "
             "items 2 7:2.00:13.00 9:1.00:22.00"},
        {"fidelity refund",
         [&] {
             m_eft->ResetForOperation(0);
             m_eft->ParseCardSwipe(kSampleFidelityCard, -1);
             return m_eft->RefundSmartCard(5, 5, 0, 1007, kFidelityMode);
         },
         "", "op 104 card 9012 amount 5.00 bill 1007 employee 5 mode 6"},
        {"accumulation",
         [&] {
             m_eft->ResetForOperation(0);
             pending();
             // The card comes in as an argument here, so no swipe comes before it. The 35 is the
             // amount sent, and the same figure is expected back through result.
             return m_eft->AccumulateFidelity(kSampleFidelityCard, 5, 35, 40, 1008, &result);
         },
         "", "op 106 card 9012 amount 35.00 bill 1008 employee 5 mode 0 ref  b204 0 b205 0 b210 0 "
             "items 2 7:2.00:13.00"},
        {"re-print of the last", [&] { return m_eft->ReprintLastSmartCardTrx(); }, "",
         "op 9 card - amount 0.00 bill 0 employee 0 mode 0 ref -1 "},
        {"re-print of one", [&] { return m_eft->ReprintSmartCardTrx(44, 1009, 0); }, "",
         "op 9 card - amount 0.00 bill 1009 employee 0 mode 0 ref 44 "},
    };
    size_t lines = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty swipe and an empty list keep a case from using what the one before it left
        // behind. The status cases depend on this, as they expect "card -" in their notes.
        m_eft->ParseCardSwipe("", -1);
        m_eft->ClearPending();
        PlatLoadScript(c.script);
        EXPECT_EQ(c.run(), 1);
        // A case adds exactly one line to the log, since the server answers at once and no poll
        // follows. The running count therefore waits for the query of this very case.
        const std::string note = LastQueryNote(++lines);
        EXPECT_TRUE(Has(note, c.note)) << note;
    }
    EXPECT_EQ(result, 35);
    // No line of the log carries a whole card number.
    std::ifstream in(LogPath());
    // The log is read as raw text and not field by field, so a card number would be found wherever
    // it stood.
    std::stringstream all;
    all << in.rdbuf();
    for (const char* card : {kSampleGiftCard, kSampleNewGiftCard, kSampleFidelityCard})
        EXPECT_FALSE(Has(all.str(), card)) << card;
    // The context's copy of the last reply keeps no card text.
    EXPECT_EQ(m_eft->GetLastSmartCardReply()[SmartCardReplyRecord::kCardText], 0);
}

TEST_F(SmartCardFlow, RefusedPreconditionsSendNothing) {
    StartWith("\n");
    // This interface kind does not take fidelity refunds. The last case is then refused with text
    // 1400, and AllowsFidelityRefund returns 0.
    m_eft->GetData()[EftConfigRecord::kFidelityInterface] = 4;
    // The amount is checked after rounding: 0.004 becomes 0.00 and is refused just like 0. The
    // refusals for amount or mode return 0 without a message, and only the interface's refusal is
    // explained to the user.
    const struct {
        const char* name;
        std::function<int32_t()> run;
        uint32_t message; // resource shown, or 0
    } cases[] = {
        {"load rounding to 0", [&] { return m_eft->LoadGiftCard(5, 1, 0.004, kGiftMode); }, 0},
        {"activation of 0", [&] { return m_eft->ActivateGiftCard(5, 1, 0, kGiftMode); }, 0},
        {"activation on cash", [&] { return m_eft->ActivateGiftCard(5, 1, 10, kSampleModeCash); },
         0},
        {"activation on a card mode", [&] { return m_eft->ActivateGiftCard(5, 1, 10, kSampleModeCard); },
         0},
        {"payment on cash", [&] { return m_eft->PaySmartCard(5, 10, 0, 1, kSampleModeCash, nullptr); },
         0},
        {"fidelity refund refused by the interface",
         [&] { return m_eft->RefundSmartCard(5, 10, 0, 1, kFidelityMode); },
         1400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_messages.clear();
        // A card is present in every case, so a refusal cannot come from a missing one.
        m_eft->ParseCardSwipe(kGift.c_str(), -1);
        PlatLoadScript(c.message != 0 ? "key ENTER\n" : "");
        EXPECT_EQ(c.run(), 0);
        if (c.message != 0) {
            EXPECT_EQ(g_messages, (Words{GetResText(c.message)}));
        } else {
            EXPECT_TRUE(g_messages.empty());
        }
    }
    EXPECT_EQ(m_eft->AllowsFidelityRefund(), 0);
    EXPECT_EQ(QueriesBeforeMark(), 0u);
}

TEST_F(SmartCardFlow, FidelityListIsCutAtTwoHundredAndMayBeEmpty) {
    StartWith("\n");
    m_eft->ParseCardSwipe(kSampleFidelityCard, -1);
    EXPECT_EQ(m_eft->PaySmartCard(5, 1, 0, 1, kFidelityMode, nullptr), 1);
    EXPECT_TRUE(Has(LastQueryNote(1), "op 103 ") && Has(LastQueryNote(1), "items 0"));
    // One entry more than fits. The payment still succeeds with the first 200 and the surplus is
    // dropped without an error.
    for (int32_t i = 0; i < 201; ++i)
        m_eft->AddPending(static_cast<int16_t>(i), 1, 0.01f);
    m_eft->ParseCardSwipe(kSampleFidelityCard, -1);
    EXPECT_EQ(m_eft->PaySmartCard(5, 1, 0, 1, kFidelityMode, nullptr), 1);
    EXPECT_TRUE(Has(LastQueryNote(2), "items 200")) << LastQueryNote(2);
}

TEST_F(SmartCardFlow, BalanceInquiryNeedsTheCardAnswerAndReadsOnlyPresentBalances) {
    // The result tells whether the card was answered for, not whether it was approved: a declined
    // card gives 1 with approved 0. A balance that is not present leaves the caller's variable as
    // it was.
    const struct {
        const char* name;
        const char* switches;
        int32_t result;
        int32_t approved;
        double balance;
    } cases[] = {
        {"card answer and balance", "\n", 1, 1, kSampleGiftBalance},
        {"no card answer: outputs untouched", "sc_card_answer 0\n", 0, 9, -1},
        {"no balance: approval only", "sc_balance_present 0\n", 1, 1, -1},
        {"declined", "sc_answer decline\n", 1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.switches);
        PlatLoadScript("key ENTER\n");
        m_eft->ParseCardSwipe(kGift.c_str(), -1);
        // 9 and -1 are values no answer gives in these cases, so an output that was not written
        // can be told from one set to 0.
        int32_t approved = 9;
        double balance = -1;
        EXPECT_EQ(m_eft->InquireGiftCardBalance(5, kGiftMode, &approved, &balance, 0), c.result);
        EXPECT_EQ(approved, c.approved);
        EXPECT_EQ(balance, c.balance);
        TearDown();
        SetUp();
    }
    // The fidelity balance has its own field and present byte.
    StartWith("\n");
    PlatLoadScript("key ENTER\n");
    int32_t approved = 0;
    double points = 0;
    EXPECT_EQ(m_eft->InquireFidelityBalance(kSampleFidelityCard, 5, &approved, &points, 0), 1);
    EXPECT_EQ(points, kSampleFidelityPoints);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Points: 120");
}

TEST_F(SmartCardFlow, StatusIsOneOnlyForAShownMessage) {
    // A result of 1 needs both a shown message and a good status. Status 5 shows nothing, and -6
    // shows its message but still returns 0.
    const struct {
        const char* switches;
        int32_t result;
        size_t shown;
    } cases[] = {
        {"\n", 1, 1},
        {"sc_status 5\n", 0, 0},
        {"sc_status -6\n", 0, 1}, // shown, the caller not being quiet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches);
        StartWith(c.switches);
        g_messages.clear();
        PlatLoadScript("key ENTER\n");
        EXPECT_EQ(m_eft->RequestSmartCardStatus(3), c.result);
        EXPECT_EQ(g_messages.size(), c.shown);
        TearDown();
        SetUp();
    }
}

TEST_F(SmartCardFlow, QuietExchangeHidesOnlyStatusMinusSix) {
    StartWith("sc_status -6\n");
    SmartCardRequestRecord request;
    request.SetInt32(SmartCardRequestRecord::kOperation, 1);
    SmartCardReplyRecord reply;
    // The last argument makes the exchange quiet. The exchange itself succeeds and only the
    // message is held back, unlike the status request in the test before, which shows it.
    EXPECT_EQ(m_eft->SendSmartCardRequest(&request, &reply, 1), 1);
    EXPECT_TRUE(g_messages.empty());
    // A null request or a null reply is refused with 0 before anything is exchanged.
    EXPECT_EQ(m_eft->SendSmartCardRequest(nullptr, &reply, 0), 0);
    EXPECT_EQ(m_eft->SendSmartCardRequest(&request, nullptr, 0), 0);
}

TEST_F(SmartCardFlow, FinalFirstReplyIsShownOnceWithoutPolling) {
    StartWith("\n");
    PlatLoadScript("key ENTER\n");
    const uint32_t before = PlatGetTickCount();
    EXPECT_EQ(m_eft->RequestSmartCardStatus(1), 1);
    // No time passes on the virtual clock, so a final first reply costs not even one polling
    // pause.
    EXPECT_EQ(PlatGetTickCount() - before, 0u);
    EXPECT_EQ(g_messages, (Words{"Interface cartes cadeaux OK"}));
    EXPECT_EQ(Keywords(1), (Words{"SMARTCARDCHARGEQUERY"}));
    EXPECT_EQ(JsonField(WaitLog(1)[0], "a"), "1");
}

TEST_F(SmartCardFlow, PollsEveryHalfSecondAndKeepsTheLowIdBits) {
    StartWith("sc_polls 3\nsc_first_id 70000\n");
    const uint32_t before = PlatGetTickCount();
    EXPECT_EQ(m_eft->ReprintLastSmartCardTrx(), 1);
    // Three polls take 3 x 500 ms, so here a pause comes before every poll, the first one
    // included.
    EXPECT_EQ(PlatGetTickCount() - before, 1500u);
    EXPECT_EQ(Keywords(4), (Words{"SMARTCARDCHARGEQUERY", "GETSMARTCARDCHARGERESULT",
                                  "GETSMARTCARDCHARGERESULT", "GETSMARTCARDCHARGERESULT"}));
    // The poll has to name the request by its full number. Only the stored transaction id is cut
    // to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(Notes(2)[1], "poll 70000");
    EXPECT_EQ(m_eft->GetLastSmartCardTrxId(), 4464);
}

TEST_F(SmartCardFlow, ReplyWithoutIdIsAnInternalError) {
    StartWith("sc_answer noid\n");
    // A reply without an id gives nothing to poll for, so the operation ends with 0 and text 398,
    // which the ENTER closes.
    PlatLoadScript("key ENTER\n");
    EXPECT_EQ(m_eft->ReprintLastSmartCardTrx(), 0);
    EXPECT_EQ(g_messages, (Words{GetResText(398)}));
}

TEST_F(SmartCardFlow, QuestionsResendOrEnd) {
    // Both questions resend the query on YES, but only after -4 does the second one carry b205 1.
    // After NO the log must hold the first query alone.
    const struct {
        const char* name;
        const char* switches;
        const char* script;
        int32_t result;
        size_t queries;
        const char* secondNote; // of the repeated query
    } cases[] = {
        {"-4 YES resends confirmed", "sc_question -4\n", "key ENTER\n", 1, 2, "b205 1"},
        {"-4 NO ends", "sc_question -4\n", "key ESC\n", 0, 1, nullptr},
        {"-5 YES resends unchanged", "sc_question -5\n", "key ENTER\n", 1, 2, "b205 0"},
        {"-5 NO ends", "sc_question -5\n", "key ESC\n", 0, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.switches);
        PlatLoadScript(c.script);
        EXPECT_EQ(m_eft->ReprintSmartCardTrx(12, 1001, 1), c.result);
        const std::vector<std::string> notes = Notes(c.queries);
        EXPECT_EQ(notes.size(), c.queries);
        // The NO cases have a single log line, so notes[1] may be read only where a second query
        // is expected.
        if (c.secondNote != nullptr) {
            EXPECT_TRUE(Has(notes[1], c.secondNote)) << notes[1];
        }
        EXPECT_TRUE(Has(notes[0], "b205 0"));
        TearDown();
        SetUp();
    }
}

TEST_F(SmartCardFlow, AttachedTextJoinsTheReceiptOnlyWhenItFits) {
    const struct {
        const char* name;
        const char* switches;
        int32_t before; // receipt bytes gathered first
        int32_t length; // receipt length after
    } cases[] = {
        {"first text, no separator", "sc_receipt 100\n", 0, 100},
        {"second text after [LF]", "sc_receipt 100\n", 600, 600 + 4 + 100},
        {"length 0 reads nothing", "sc_receipt 100\nsc_text_length 0\n", 0, 0},
        {"length 100,000 reads nothing", "sc_receipt 100\nsc_text_length 100000\n", 0, 0},
        {"49,800 + 100 is not appended", "sc_receipt 100\n", 49800, 49800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first server hands out a text of c.before bytes, which fills the receipt to the
        // wanted length. Control then changes the switches for the second text while the receipt
        // stays in the context.
        StartWith("sc_receipt " + std::to_string(c.before) + "\n");
        m_eft->ResetForOperation(1);
        if (c.before > 0) {
            // Whatever is not gathered leaves the next text readable.
            EXPECT_EQ(m_eft->ReprintSmartCardTrx(1, 77, 0), 1);
            EXPECT_EQ(m_eft->GetReceiptLength(), c.before);
        }
        Control(c.switches);
        EXPECT_EQ(m_eft->ReprintSmartCardTrx(1, 88, 0), 1);
        // A second text needs room for the four bytes of the separator as well. 600 + 4 + 100
        // gives 704, while 49,800 + 4 + 100 = 49,904 is too long and leaves the receipt at 49,800.
        EXPECT_EQ(m_eft->GetReceiptLength(), c.length);
        if (c.length == 600 + 4 + 100) {
            EXPECT_EQ(std::memcmp(m_eft->GetReceiptText() + 600, "[LF]", 4), 0);
        }
        // The text is never left held, and the reply does not claim one.
        EXPECT_EQ(m_eft->GetReplyAttachment().data, nullptr);
        EXPECT_EQ(m_eft->GetLastSmartCardReply()[SmartCardReplyRecord::kTextFollows], 0);
        // The bill number follows the text that was really added: 88 if the second was appended,
        // 77 if only the first was, and -1 if none was.
        EXPECT_EQ(m_eft->GetReceiptBillNumber(), c.length > c.before ? 88 : (c.before > 0 ? 77 : -1));
        // The flow goes on: the link is still in step with the server.
        EXPECT_EQ(m_eft->ReprintLastSmartCardTrx(), 1);
        TearDown();
        SetUp();
    }
}

TEST_F(SmartCardFlow, TextOfAnOperationWithoutReceiptIsDropped) {
    StartWith("sc_receipt 50\n");
    m_eft->ResetForOperation(1);
    m_eft->ParseCardSwipe(kGift.c_str(), -1);
    // The server attaches a text to this reply too, but adding value prints no receipt, so the
    // length stays 0. The payment below gets the same 50 bytes and keeps them.
    EXPECT_EQ(m_eft->LoadGiftCard(5, 1001, 10, kGiftMode), 1);
    EXPECT_EQ(m_eft->GetReceiptLength(), 0);
    m_eft->ParseCardSwipe(kGift.c_str(), -1);
    EXPECT_EQ(m_eft->PaySmartCard(5, 10, 0, 1001, kGiftMode, nullptr), 1);
    EXPECT_EQ(m_eft->GetReceiptLength(), 50);
}

TEST_F(SmartCardFlow, PartialApprovalBooksWhatTheCardGave) {
    // A partial approval also returns 1, so the caller must book the amount handed back and not
    // the one asked for: 30 asked, 20 booked. A declined payment leaves the output at -1.
    const struct {
        const char* name;
        const char* switches;
        double asked;
        int32_t result;
        double booked;
    } cases[] = {
        {"whole amount", "\n", 30, 1, 30},
        {"partial", "sc_partial 20\n", 30, 1, 20},
        {"short card declined", "\n", 80, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.switches);
        PlatLoadScript("key ENTER\n");
        m_eft->ParseCardSwipe(kGift.c_str(), -1);
        double booked = -1;
        EXPECT_EQ(m_eft->PaySmartCard(5, c.asked, 0, 1001, kGiftMode, &booked), c.result);
        EXPECT_EQ(booked, c.booked);
        TearDown();
        SetUp();
    }
}

TEST_F(SmartCardFlow, VoidTakesTheStoredTransaction) {
    // Each case makes a transaction and gives the void expected for it. Gift operations are voided
    // with operation 7 and fidelity ones with 107. A null note marks what cannot be voided: a
    // removal of value and a re-print.
    const struct {
        const char* name;
        std::function<void(CEftContext&)> make;
        const char* voidNote; // null: cannot be voided
    } cases[] = {
        {"activation",
         [](CEftContext& e) {
             e.ParseCardSwipe(kSampleNewGiftCard, -1);
             e.ActivateGiftCard(7, 2001, 12.345, kGiftMode);
         },
         "op 7 card 5678 amount 12.35 bill 2001 employee 7 mode 4 ref 1 "},
        {"payment",
         [](CEftContext& e) {
             e.ParseCardSwipe(kGift.c_str(), -1);
             e.PaySmartCard(7, 10, 0, 2002, kGiftMode, nullptr);
         },
         "op 7 card 1234 manual amount 10.00 bill 2002 employee 7 mode 4 ref 1 "},
        {"refund",
         [](CEftContext& e) {
             e.ParseCardSwipe(kGift.c_str(), -1);
             e.RefundSmartCard(7, 3, 0, 2003, kGiftMode);
         },
         "op 7 card 1234 manual amount 3.00"},
        {"add value",
         [](CEftContext& e) {
             e.ParseCardSwipe(kGift.c_str(), -1);
             e.LoadGiftCard(7, 2004, 5, kGiftMode);
         },
         "op 7 card 1234 manual amount 5.00"},
        {"fidelity payment",
         [](CEftContext& e) {
             e.ParseCardSwipe(kSampleFidelityCard, -1);
             e.PaySmartCard(7, 10, 0, 2005, kFidelityMode, nullptr);
         },
         "op 107 card 9012 amount 10.00 bill 2005 employee 7 mode 6"},
        {"fidelity refund",
         [](CEftContext& e) {
             e.ParseCardSwipe(kSampleFidelityCard, -1);
             e.RefundSmartCard(7, 4, 0, 2006, kFidelityMode);
         },
         "op 107 card 9012 amount 4.00"},
        {"fidelity accumulation",
         [](CEftContext& e) { e.AccumulateFidelity(kSampleFidelityCard, 7, 30, 0, 2007, nullptr); },
         "op 107 card 9012 amount 30.00 bill 2007"},
        {"remove value",
         [](CEftContext& e) {
             e.ParseCardSwipe(kGift.c_str(), -1);
             e.LoadGiftCard(7, 2008, -5, kGiftMode);
         },
         nullptr},
        {"re-print", [](CEftContext& e) { e.ReprintLastSmartCardTrx(); }, nullptr},
    };
    // Every case runs twice. When asked, the user confirms with ENTER and sees text 398 if the
    // void is impossible; when quiet, the same failure returns 0 without any message.
    for (const int32_t ask : {1, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (ask != 0 ? " asked" : " quiet"));
            StartWith("\n");
            c.make(*m_eft);
            // The void below names transaction 1, so the operation just made must have received
            // that id. Without this check a failed operation would look like a failed void.
            ASSERT_EQ(m_eft->GetLastSmartCardTrxId(), 1);
            g_messages.clear();
            // YES to the question; the internal error is acknowledged.
            PlatLoadScript(ask != 0 ? "key ENTER\n" : "");
            // Only the id is passed, so the card, amount, bill and mode in the void's note must
            // come from the stored transaction. An amount given as 12.345 comes back as 12.35,
            // already rounded.
            EXPECT_EQ(m_eft->VoidSmartCardTrx(0, 1, 0, ask), c.voidNote != nullptr ? 1 : 0);
            if (c.voidNote != nullptr) {
                const std::string note = LastQueryNote(3);
                EXPECT_TRUE(Has(note, c.voidNote)) << note;
                EXPECT_TRUE(g_messages.empty());
            } else {
                // The log stops at two lines, the operation and the look-up. The last query is
                // therefore still the first operation and not a void.
                const std::string note = LastQueryNote(2);
                EXPECT_FALSE(Has(note, "op 7 ") || Has(note, "op 107 ")) << note;
                EXPECT_EQ(g_messages, ask != 0 ? Words{GetResText(398)} : Words{});
            }
            TearDown();
            SetUp();
        }
    }
}

TEST_F(SmartCardFlow, VoidOfAMissingTransactionAndTheOperatorsNo) {
    {
        SCOPED_TRACE("missing, asked");
        StartWith("sc_trx_missing\n");
        PlatLoadScript("key ENTER\n");
        EXPECT_EQ(m_eft->VoidSmartCardTrx(0, 5, 0, 1), 0);
        EXPECT_EQ(g_messages, (Words{GetResText(1061)}));
        // No operation came before, so the look-up is the first line of the log.
        EXPECT_EQ(Notes(1)[0], "trx 5 missing");
        g_messages.clear();
        EXPECT_EQ(m_eft->VoidSmartCardTrx(0, 5, 0, 0), 0);
        EXPECT_TRUE(g_messages.empty());
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("NO to the question");
        StartWith("\n");
        m_eft->ParseCardSwipe(kGift.c_str(), -1);
        m_eft->PaySmartCard(7, 10, 0, 2002, kGiftMode, nullptr);
        PlatLoadScript("key ESC\n");
        EXPECT_EQ(m_eft->VoidSmartCardTrx(0, 1, 0, 1), 0);
        // The transaction is looked up even though the user then says NO, which gives the second
        // log line. The last query is still the payment, operation 3, so no void was sent.
        EXPECT_TRUE(Has(LastQueryNote(2), "op 3 "));
        EXPECT_EQ(Keywords(2)[1], "GETSMARTCARDCHARGETRX");
    }
}

TEST_F(SmartCardFlow, QueryThatCannotOpenIsAnInternalErrorAndSendsNothing) {
    StartWith("");
    // Another request held open: "SMARTCARDCHARGEQUERY" cannot open.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    PlatLoadScript("key ENTER\n");
    EXPECT_EQ(m_eft->ReprintLastSmartCardTrx(), 0);
    EXPECT_EQ(g_messages, (Words{GetResText(398)}));
    // A size of 0 ends the echo without data, so the request can be closed and its line appears in
    // the log. That line must be the only one, as the query that could not open left no trace.
    int32_t size = 0;
    g_serverLink->SendBlock(&size, sizeof size);
    g_serverLink->CloseRequest();
    EXPECT_EQ(Keywords(1), (Words{"TESTECHO"}));
}

TEST_F(SmartCardFlow, SilentInterfaceAsksWhetherToKeepWaiting) {
    {
        SCOPED_TRACE("NO after 180 s");
        StartWith("sc_polls -1\n");
        PlatLoadScript("key ESC\n");
        const uint32_t before = PlatGetTickCount();
        EXPECT_EQ(m_eft->ReprintLastSmartCardTrx(), 0);
        // With no answer coming, the clock stops at exactly one patience period. NO ends the
        // operation with 0 and adds no further wait.
        EXPECT_EQ(PlatGetTickCount() - before, CEftContext::kPatienceMillis);
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("YES waits 180 s more");
        StartWith("sc_polls -1\n");
        PlatLoadScript("key ENTER\nkey ESC\n");
        const uint32_t before = PlatGetTickCount();
        EXPECT_EQ(m_eft->ReprintLastSmartCardTrx(), 0);
        // YES starts a whole new period, after which the question is put again. The second key,
        // ESC, then ends the wait at twice the patience.
        EXPECT_EQ(PlatGetTickCount() - before, 2 * CEftContext::kPatienceMillis);
    }
}
