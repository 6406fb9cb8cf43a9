// The card operations against the test server's payment terminal: the
// fields each request carries, the typed authorisation's length, the bill's
// table lock of the pre-authorisation functions, the void of a stored
// transaction by its type and the list of the pre-authorisations not
// completed.
#include "EftFlowFixture.h"

#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "data/CommerceSetup.h"
#include "payments/EftRecords.h"
#include "sampledata/SampleBilling.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// SetUp sets this byte to 1 together with the device number below, and the batch requests then
// carry that device.
constexpr size_t kCommerceDeviceFlag = 527;
// Two bytes, low byte first. The number is stored zero-based: 20 is sent as device 21, just as the
// 6 in the station's configuration is sent as 7.
constexpr size_t kCommerceDevice = 932;

// Adds sample payment modes and two distinct device numbers to the engine fixture, so that a
// request shows which setup its device came from. The payment modes and the commerce setup are
// globals that outlive a test, so SetUp saves or fills them and TearDown puts them back.
class EftOperationsFlow : public EftEngineFlow {
protected:
    void SetUp() override {
        // The base comes first because it creates m_eft, whose configuration is written below.
        EftEngineFlow::SetUp();
        BuildSamplePaymentModes(g_paymentModes);
        // The copy has to be taken before the bytes below are changed, or TearDown would restore
        // the test's own values.
        std::memcpy(m_commerce, g_commerceSetup.GetData(), sizeof m_commerce);
        // The station's device is 7, the commerce setup's 21.
        m_eft->GetData()[EftConfigRecord::kDeviceNumber] = 6;
        g_commerceSetup.GetData()[kCommerceDeviceFlag] = 1;
        g_commerceSetup.GetData()[kCommerceDevice] = 20;
        g_commerceSetup.GetData()[kCommerceDevice + 1] = 0;
    }
    void TearDown() override {
        std::memcpy(g_commerceSetup.GetData(), m_commerce, sizeof m_commerce);
        // The sample modes are cleared rather than restored, so a later test starts with an empty
        // table and not with whatever was there before.
        for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
            g_paymentModes.Record(m).Clear();
        EftEngineFlow::TearDown();
    }
    // A new terminal and an empty log for the next case.
    void Restart() {
        // The framework has already run SetUp, so this begins with TearDown and ends with SetUp to
        // keep the two paired. The log is removed between them, because the tests find requests by
        // their position in it. SetKind, StartWith and ParseCardSwipe belong after this call,
        // since the context is a new one.
        TearDown();
        std::remove(LogPath().c_str());
        SetUp();
    }
    // The note of an "EFTQUERY" without the id the server gave it.
    static std::string Fields(const std::string& note) {
        // The last " id " is searched for, so a note that ends in "device 7 id 500" becomes one
        // that ends in "device 7". A note without an id is returned whole.
        const size_t id = note.rfind(" id ");
        return id == std::string::npos ? note : note.substr(0, id);
    }
    // Leaving out the second argument clears the options of kind 5, so nothing from an earlier
    // call is left set.
    void SetKind(int32_t kind, uint8_t kind5Options = 0) {
        m_eft->GetData()[EftConfigRecord::kInterfaceKind] = static_cast<uint8_t>(kind);
        m_eft->GetData()[EftConfigRecord::kKind5Options] = kind5Options;
    }
    uint8_t m_commerce[CCommerceSetup::kSize] = {};
};

// After the equals sign come the expiry 2812 and the service code 101. The POS-pad card differs in
// the service code alone, 220.
const std::string kTestCard = "4111111111111111=2812101";
// The same card with a service code that sends it through the POS pad.
const std::string kPosPadCard = "4111111111111111=2812220";

// Runs one operation after another against the same server and compares the request the server
// decoded with the expected text, field by field. A new field in the request changes the expected
// text of every case.
TEST_F(EftOperationsFlow, EachOperationSendsItsFields) {
    struct Case {
        const char* name;
        std::string script; // the operator's answers
        // The operation receives the context as an argument, so the table can be built once and
        // each row run on the current m_eft.
        std::function<int32_t(CEftContext&)> run;
        int32_t result;
        std::string fields; // the request as the server decoded it
    };
    // Employees are limited on the way out: 300 and 250 become 199, and -4 becomes 0. The batch
    // list sends -99 as it is, but the batch close turns it into 0. A typed authorisation changes
    // the operation, from 1 to 3 for a purchase and from 4 to 6 for a pre-authorisation.
    const std::vector<Case> cases = {
        {"purchase", "",
         [](CEftContext& e) { return e.Purchase(5, 12.345, 3.5, 1001, kSampleModeCredit, 1, 0); },
         1,
         "op 1 card 1111 amount 12.35 12.35 second 0.00 bill 1001 employee 5 mode 7 auth  ref  "
         "flag200 1 b274 0 b275 0 b290 0 device 7"},
        {"purchase with a typed authorisation", "type 4242\nkey ENTER\n",
         [](CEftContext& e) { return e.Purchase(300, 20, 0, 1002, kSampleModeCredit, 0, 1); }, 1,
         "op 3 card 1111 amount 20.00 20.00 second 0.00 bill 1002 employee 199 mode 7 auth 4242 "
         "ref  flag200 0 b274 0 b275 0 b290 0 device 7"},
        {"refund", "",
         [](CEftContext& e) { return e.ReverseTransaction(-4, 7.5, 1, 1003, kSampleModeCredit); },
         1,
         "op 2 card 1111 amount 7.50 7.50 second 0.00 bill 1003 employee 0 mode 7 auth  ref  "
         "flag200 0 b274 0 b275 0 b290 0 device 7"},
        {"pre-authorisation", "",
         [](CEftContext& e) {
             // 50.004 is rounded to 50.00 and 60.25 travels as the second amount. The last
             // argument is the one that appears as b290 1. Unlike a purchase, a pre-authorisation
             // leaves the repeated amount at 0.00.
             return e.PreAuthorize(8, 50.004, 60.25, 1004, kSampleModeCredit, 0, 1);
         },
         1,
         "op 4 card 1111 amount 50.00 0.00 second 60.25 bill 1004 employee 8 mode 7 auth  ref  "
         "flag200 0 b274 0 b275 0 b290 1 device 7"},
        {"pre-authorisation with a typed authorisation", "type 77\nkey ENTER\n",
         [](CEftContext& e) { return e.PreAuthorize(8, 40, 0, 1005, kSampleModeCredit, 1, 0); },
         1,
         "op 6 card 1111 amount 40.00 0.00 second 0.00 bill 1005 employee 8 mode 7 auth 77 ref  "
         "flag200 0 b274 0 b275 0 b290 0 device 7"},
        {"completion", "",
         [](CEftContext& e) { return e.CompleteTransaction(9, 321, 55.555, 1006); }, 1,
         "op 5 card - amount 55.56 55.56 second 0.00 bill 1006 employee 9 mode 0 auth  ref 321 "
         "flag200 0 b274 0 b275 0 b290 0 device 7"},
        {"receipt copy", "", [](CEftContext& e) { return e.ReprintTransaction(77, 1007, 1); }, 1,
         "op 30 card - amount 0.00 0.00 second 0.00 bill 1007 employee 0 mode 0 auth  ref 77 "
         "flag200 0 b274 0 b275 0 b290 0 device 7"},
        {"last receipt copy", "", [](CEftContext& e) { return e.ReprintLastTransaction(); }, 1,
         "op 30 card - amount 0.00 0.00 second 0.00 bill 0 employee 0 mode 0 auth  ref -1 "
         "flag200 0 b274 0 b275 0 b290 0 device 7"},
        // A final status other than -3 is no interface status.
        {"interface status", "", [](CEftContext& e) { return e.RequestInterfaceStatus(250); }, 0,
         "op 32 card - amount 0.00 0.00 second 0.00 bill 0 employee 199 mode 0 auth  ref  "
         "flag200 0 b274 0 b275 0 b290 0 device 7"},
        // The batch requests carry the commerce setup's device.
        {"batch balance", "key ENTER\n", [](CEftContext& e) { return e.PrintBatchBalance(250); },
         0,
         "op 41 card - amount 0.00 0.00 second 0.00 bill 0 employee 199 mode 0 auth  ref  "
         "flag200 0 b274 0 b275 0 b290 0 device 21"},
        {"batch list", "key ENTER\n", [](CEftContext& e) { return e.PrintBatchTransactions(-99); },
         0,
         "op 42 card - amount 0.00 0.00 second 0.00 bill 0 employee -99 mode 0 auth  ref  "
         "flag200 0 b274 0 b275 0 b290 0 device 21"},
        {"batch close", "key ENTER\nkey ENTER\n", [](CEftContext& e) { return e.CloseBatch(-99); },
         0,
         "op 49 card - amount 0.00 0.00 second 0.00 bill 0 employee 0 mode 0 auth  ref  "
         "flag200 0 b274 0 b275 0 b290 0 device 21"},
    };
    StartWith("eft_first_id 500\n");
    size_t lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset has to come before the swipe, because it clears the card text. Its 0 also
        // turns receipts off, hence b274 0 in all the expected texts.
        m_eft->ResetForOperation(0);
        // The card is swiped for each case, yet completion, receipt copies, interface status and
        // batch requests show "card -": a card in the context does not slip into operations that
        // do not use it.
        m_eft->ParseCardSwipe(kTestCard.c_str(), -1);
        PlatLoadScript(c.script.c_str());
        EXPECT_EQ(c.run(*m_eft), c.result);
        ++lines;
        const std::vector<std::string> queries = NotesOf("EFTQUERY", lines);
        // The log keeps growing over the cases, one query per case, so the count proves that this
        // case sent exactly one and that back() belongs to it.
        ASSERT_EQ(queries.size(), lines);
        EXPECT_EQ(Fields(queries.back()), c.fields);
    }
}

// Thirty digits are typed. Interface kind 5 keeps the first 6 and kind 1 the first 24, the lengths
// that GetAuthNumberMaxLength gives for them. What does not fit is dropped without a refusal: the
// purchase still succeeds.
TEST_F(EftOperationsFlow, TypedAuthorisationIsCutToTheInterfaceLength) {
    struct Case {
        int32_t kind;
        std::string auth;
    } cases[] = {{5, "123456"}, {1, "123456789012345678901234"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The restart has to come first, because it replaces the context and with it the kind set
        // for the case before.
        Restart();
        SetKind(c.kind);
        StartWith("\n");
        m_eft->ParseCardSwipe(kTestCard.c_str(), -1);
        PlatLoadScript("type 123456789012345678901234567890\nkey ENTER\n");
        EXPECT_EQ(m_eft->Purchase(1, 10, 0, 1001, kSampleModeCredit, 0, 1), 1);
        // The words on both sides make the match exact: a longer or shorter authorisation would
        // not be followed by " ref " at the right place.
        EXPECT_NE(NotesOf("EFTQUERY", 1)[0].find(" auth " + c.auth + " ref "), std::string::npos);
    }
}

TEST_F(EftOperationsFlow, RefusedTypedAuthorisationsSendNothing) {
    struct Case {
        const char* name;
        int32_t mode;
        std::string script;
        uint32_t message; // 0: none
    } cases[] = {
        {"left", kSampleModeCredit, "key ESC\n", 0},
        {"empty", kSampleModeCredit, "key ENTER\nkey ENTER\n", 361},
        {"POS pad", kSampleModePosPad, "key ENTER\n", 1214},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartWith("\n");
        m_eft->ParseCardSwipe(kTestCard.c_str(), -1);
        PlatLoadScript(c.script.c_str());
        EXPECT_EQ(m_eft->Purchase(1, 10, 0, 1001, c.mode, 0, 1), 0);
        EXPECT_EQ(g_messages.size(), c.message != 0 ? 1u : 0u);
        // The guard keeps a missing message a plain test failure from the check above, instead of
        // a read from an empty vector.
        if (c.message != 0 && !g_messages.empty()) {
            EXPECT_EQ(g_messages[0], GetResText(c.message));
        }
        // No query is expected, so there is no number of log lines to wait for and 0 is passed.
        EXPECT_TRUE(NotesOf("EFTQUERY", 0).empty());
    }
}

// The answer to the lock decides what follows. 1 means that the table is in use, and the operation
// does not run. 12 lets it run without an unlock, while 150 and -5 lead to an unlock that carries
// the same number back.
TEST_F(EftOperationsFlow, BillTableLockIsGivenBackOutsideItsOwnRange) {
    struct Case {
        int32_t lock;
        std::string answers; // the completion amount and the confirmation
        std::vector<std::string> after; // the requests after the lock
        std::string unlock;             // the unlock's first argument
    };
    const std::vector<Case> cases = {
        // In use elsewhere: no card request, nothing to give back.
        {1, "key ENTER\n", {}, ""},
        {12, "type 5000\nkey ENTER\nkey ENTER\n", {"EFTQUERY", "AFFECTEFTCHANGEINVOICE"}, ""},
        {150, "type 5000\nkey ENTER\nkey ENTER\n",
         {"EFTQUERY", "AFFECTEFTCHANGEINVOICE", "TRANSFERTABLEUNLOCK"}, "150"},
        {-5, "type 5000\nkey ENTER\nkey ENTER\n",
         {"EFTQUERY", "AFFECTEFTCHANGEINVOICE", "TRANSFERTABLEUNLOCK"}, "-5"},
        // The lock is given back whatever happened in between.
        {150, "type 5000\nkey ENTER\nkey ESC\n", {"TRANSFERTABLEUNLOCK"}, "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        Restart();
        // The first id 40 gives the pre-authorisation the reference R40, which the completion
        // looks up. The completion itself then receives id 41.
        StartWith("eft_first_id 40\neft_lock " + std::to_string(c.lock) + "\n");
        m_eft->ParseCardSwipe(kTestCard.c_str(), -1);
        ASSERT_EQ(m_eft->PreAuthorize(3, 50, 0, 1001, kSampleModeCredit, 0, 0), 1);
        m_eft->ResetForOperation(0);
        // The amount is typed in digits without a point, so 5000 stands for the 50.00 checked in
        // the note below.
        PlatLoadScript(c.answers.c_str());
        // Messages shown while the pre-authorisation was made must not count as messages of the
        // completion.
        g_messages.clear();
        const int32_t done = m_eft->CompletePreAuthByReference(3, "R40");
        // The completion succeeded exactly in the cases that list at least EFTQUERY and
        // AFFECTEFTCHANGEINVOICE. The sizes are 0, 2, 3, 3 and 1, so the first and the last case
        // expect 0.
        EXPECT_EQ(done, c.after.size() >= 2 ? 1 : 0);
        // Three requests come before those in the table: the pre-authorisation at index 0, one
        // more at index 1 and the lock at index 2.
        const std::vector<std::string> log = WaitLog(3 + c.after.size());
        std::vector<std::string> after;
        std::string unlock;
        for (size_t i = 3; i < log.size(); ++i) {
            after.push_back(JsonField(log[i], "keyword"));
            if (after.back() == "TRANSFERTABLEUNLOCK")
                unlock = JsonField(log[i], "a");
        }
        EXPECT_EQ(JsonField(log[2], "keyword"), "LOCKFACTURETABLE");
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(unlock, c.unlock);
        if (c.lock == 1) {
            ASSERT_FALSE(g_messages.empty());
            EXPECT_EQ(g_messages.back(), GetResText(365));
        }
        if (done != 0) {
            // Index 4 is the request after the completion's query. It ties the old transaction 40
            // to the new one 41 on bill 1001, with the amount typed and the mode of the
            // pre-authorisation.
            EXPECT_NE(JsonField(log[4], "note").find("bill 1001 old 40 new 41 amount 50.00 mode 7"),
                      std::string::npos);
        }
    }
}

TEST_F(EftOperationsFlow, LockThatCannotBeAskedForRunsNothingAndSendsNothing) {
    StartWith("");
    // Another request held open: the lock cannot open.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    PlatLoadScript("key ENTER\n");
    // The callback would return 1, so the result 0 and this flag show in two ways that it was not
    // run.
    bool ran = false;
    EXPECT_EQ(RunWithBillTableLocked(1001,
                                     [&]() -> int32_t {
                                         ran = true;
                                         return 1;
                                     }),
              0);
    EXPECT_FALSE(ran);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], GetResText(176));
    int32_t size = 0;
    // The held request is completed with an empty block and closed, so that its line reaches the
    // log before the log is checked.
    g_serverLink->SendBlock(&size, sizeof size);
    g_serverLink->CloseRequest();
    // Nothing but the held request reached the server.
    EXPECT_EQ(Keywords(1), Words({"TESTECHO"}));
}

// Makes a transaction, forgets the operation, then voids the transaction by its id. The void first
// asks the server for the stored record, and that record's type and POS-pad mark decide whether
// operation 14, a purchase or nothing at all is sent.
TEST_F(EftOperationsFlow, VoidFollowsTheStoredTransactionsType) {
    enum class Make { Purchase, Refund, PreAuth, Completion };
    struct Case {
        const char* name;
        std::string control;
        Make make;
        std::string card;
        // 0 leaves the interface kind unset. Any other value selects kind 5 with these option
        // bits.
        uint8_t kind5Options; // with interface kind 5 when not 0
        std::string answers;
        int32_t result;
        // A text shorter than the note is enough, since it is compared with the beginning of the
        // note.
        std::string sent;  // the void's request ("" when none went out)
        uint32_t message;  // the message shown (0: none)
    };
    // eft_store_type and eft_store_pospad change what the server says it has stored, so a case can
    // reach a type that its own request would not produce. The references follow from the first id
    // 60: a plain void names 60, the void of a completion names 61.
    const std::vector<Case> cases = {
        {"purchase", "", Make::Purchase, kTestCard, 0, "key ENTER\n", 1,
         "op 14 card 1111 amount 12.35 0.00 second 0.00 bill 1001 employee 4 mode 7 auth  ref 60 "
         "flag200 0 b274 0 b275 0 b290 0 device 7",
         0},
        {"purchase with authorisation", "eft_store_type 3\n", Make::Purchase, kTestCard, 0,
         "key ENTER\n", 1, "op 14 card 1111 amount 12.35 0.00", 0},
        {"refund", "", Make::Refund, kTestCard, 0, "key ENTER\n", 1,
         "op 14 card 1111 amount 12.35 0.00", 0},
        {"pre-authorisation", "", Make::PreAuth, kTestCard, 0, "key ENTER\n", 1,
         "op 14 card 1111 amount 50.00 0.00", 0},
        {"pre-authorisation with authorisation", "eft_store_type 6\n", Make::PreAuth, kTestCard, 0,
         "key ENTER\n", 1, "op 14 card 1111 amount 50.00 0.00", 0},
        // A completion voids the amount it completed, not the one reserved.
        {"completion", "", Make::Completion, kTestCard, 0, "key ENTER\n", 1,
         "op 14 card - amount 62.50 0.00 second 0.00 bill 1001 employee 4 mode 0 auth  ref 61",
         0},
        {"other type", "eft_store_type 9\n", Make::Purchase, kTestCard, 0, "key ENTER\n", 0, "",
         398},
        {"answered NO", "", Make::Purchase, kTestCard, 0, "key ESC\n", 0, "", 0},
        // Through the POS pad with option 0x08: asked, then refused.
        {"POS pad with 0x08", "eft_store_pospad 1\n", Make::Purchase, kTestCard, 0x08,
         "key ENTER\nkey ENTER\n", 0, "", 1212},
        // Without it a purchase asks for a refund and ends there...
        {"POS-pad purchase", "eft_store_pospad 1\n", Make::Purchase, kPosPadCard, 0x01,
         "key ENTER\n", 0, "", 0},
        // ... and a refund is answered by a purchase of its amount.
        {"POS-pad refund", "eft_store_pospad 1\n", Make::Refund, kPosPadCard, 0x01, "key ENTER\n",
         1,
         "op 1 card 1111 amount 12.35 12.35 second 0.00 bill 1001 employee 4 mode 7 auth  ref  "
         "flag200 1 b274 0 b275 0 b290 0 device 7",
         0},
        // A card that no longer reads as a POS-pad card is refused.
        {"POS-pad refund of another card", "eft_store_pospad 1\n", Make::Refund, kTestCard, 0x01,
         "key ENTER\n", 0, "", 398},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.kind5Options != 0)
            SetKind(5, c.kind5Options);
        StartWith("eft_first_id 60\n" + c.control);
        m_eft->ParseCardSwipe(c.card.c_str(), -1);
        int32_t made = 0;
        switch (c.make) {
        case Make::Purchase:
            made = m_eft->Purchase(4, 12.345, 0, 1001, kSampleModeCredit, 0, 0);
            break;
        case Make::Refund:
            made = m_eft->ReverseTransaction(4, 12.345, 0, 1001, kSampleModeCredit);
            break;
        case Make::PreAuth:
        case Make::Completion:
            made = m_eft->PreAuthorize(4, 50, 0, 1001, kSampleModeCredit, 0, 0);
            // A completion needs its pre-authorisation first. It refers to id 60 and completes
            // 62.50 instead of the 50 reserved, so the void shows which of the two amounts it
            // uses.
            if (c.make == Make::Completion)
                made = made != 0 && m_eft->CompleteTransaction(4, 60, 62.5, 1001) != 0;
            break;
        }
        ASSERT_EQ(made, 1);
        // Read before the void, whose own request can bring a reply with another id.
        const int16_t id = m_eft->GetLastTransactionId();
        // Waits for the requests made so far, two for a completion and one otherwise. Their number
        // is then the index at which the void's own requests begin.
        const size_t before = NotesOf("EFTQUERY", c.make == Make::Completion ? 2 : 1).size();
        // The swiped card is cleared here, so the card 1111 in a void's request has to come from
        // the stored transaction.
        m_eft->ResetForOperation(0);
        g_messages.clear();
        PlatLoadScript(c.answers.c_str());
        // The employee 99 and the bill 5555 passed here differ from the stored 4 and 1001 on
        // purpose. The requests sent carry the stored values.
        EXPECT_EQ(m_eft->VoidTransaction(99, id, 5555, 1), c.result);
        // The stored transaction was asked for, then perhaps one request.
        const std::vector<std::string> log = WaitLog(before + 1 + (c.sent.empty() ? 0 : 1));
        EXPECT_EQ(JsonField(log[before], "keyword"), "GETEFTTRX");
        if (c.sent.empty()) {
            EXPECT_EQ(log.size(), before + 1);
        } else {
            ASSERT_EQ(log.size(), before + 2);
            // Searching backwards from position 0 can match nowhere but at the start, so this
            // tests that the fields begin with the expected text.
            EXPECT_EQ(Fields(JsonField(log[before + 1], "note")).rfind(c.sent, 0), 0u)
                << JsonField(log[before + 1], "note");
        }
        // The questions are answered by the script; what else was shown:
        if (c.message != 0)
            EXPECT_EQ(g_messages, (std::vector<std::string>{GetResText(c.message)}));
        else
            EXPECT_TRUE(g_messages.empty());
    }
}

// With 0 as the last argument a missing transaction is reported by the result alone. No key is
// scripted, because no box is expected to open.
TEST_F(EftOperationsFlow, SilentVoidOfAMissingTransaction) {
    StartWith("\n");
    EXPECT_EQ(m_eft->VoidTransaction(3, 999, 1001, 0), 0);
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(NotesOf("GETEFTTRX", 1), (std::vector<std::string>{"trx 999 missing"}));
}

// A completed pre-authorisation leaves the list of the incomplete ones; the
// others stay on it.
TEST_F(EftOperationsFlow, CompletedPreAuthorisationLeavesTheIncompleteList) {
    // The two pre-authorisations receive the ids 40 and 41, and the completion below names the
    // first.
    StartWith("eft_first_id 40\n");
    m_eft->ParseCardSwipe(kTestCard.c_str(), -1);
    ASSERT_EQ(m_eft->PreAuthorize(3, 50, 0, 1001, kSampleModeCredit, 0, 0), 1);
    ASSERT_EQ(m_eft->PreAuthorize(4, 25.5, 0, 1002, kSampleModeCredit, 0, 0), 1);
    // The bills of the list's 60-byte records.
    const auto listed = [] {
        std::vector<int32_t> bills;
        // Room for 1000 records of 60 bytes, the size of the block that follows the count.
        std::vector<uint8_t> block(60000);
        int32_t count = 0;
        // A request that cannot open gives an empty list, which fails the comparisons below rather
        // than passing unnoticed.
        if (g_serverLink->OpenRequest("GETEFTINCOMPLETETRX", -99, 0) == 0)
            return bills;
        g_serverLink->ReceiveBlock(&count, 4);
        // The block is read at its full 60000 bytes whatever the count says. Reading less would
        // leave bytes on the link for the next request.
        g_serverLink->ReceiveBlock(block.data(), 60000);
        g_serverLink->CloseRequest();
        // The second limit keeps the copy inside the block even if the count is greater than 1000.
        for (int32_t i = 0; i < count && i < 1000; ++i) {
            EftPreAuthRecord r;
            // A list record is 60 bytes long and ends with the reference. The transaction id that
            // EftPreAuthRecord reads at offset 60 is not part of it, so it must not be used from
            // these records.
            std::memcpy(r.Bytes(), block.data() + static_cast<size_t>(i) * 60, 60);
            bills.push_back(r.GetInt32(EftPreAuthRecord::kBillNumber));
        }
        return bills;
    };
    EXPECT_EQ(listed(), (std::vector<int32_t>{1001, 1002}));
    // Completing with 55 instead of the 50 reserved still settles the pre-authorisation: bill 1001
    // leaves the list and bill 1002 stays.
    ASSERT_EQ(m_eft->CompleteTransaction(3, 40, 55, 1001), 1);
    EXPECT_EQ(listed(), (std::vector<int32_t>{1002}));
}

} // namespace
