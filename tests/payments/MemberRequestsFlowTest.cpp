// The member requests against the test server's club: the fetch by code and
// by id, the ticket and its polls, refusals, the long wait, the charge of a
// bill kept in step with the bill, the member categories, and the accounts
// kept across a server's kill.
#include "payments/PaymentsFlow.h"

#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "display/MessageBox.h"
#include "payments/ClubMember.h"
#include "payments/MemberCategoryTable.h"
#include "platform/Headless.h"
#include "platform/Png.h"
#include "sampledata/SampleMembers.h"
#include "support/RefImage.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// Each test starts the server with StartWith, whose text tells it how to misbehave, then calls the
// member object and compares the server's log with what should have been sent. The member object
// is new for each test, so no attached member and no remembered bill charge carries over.
class MemberRequestsFlow : public PaymentsFlow {
protected:
    void SetUp() override {
        // The base fixture is set up first, before the member object that will send its requests
        // through the link.
        PaymentsFlow::SetUp();
        m_member = std::make_unique<CClubMember>();
    }
    // An open bill of the given member (id + 1 on the bill) for 40.00 + taxes.
    std::unique_ptr<CBill> MemberBill(int32_t memberId, float amount) {
        auto bill = std::make_unique<CBill>();
        BillDataBlock& d = bill->Data();
        d.SetEmployee(12);
        d.SetBillNumber(5200);
        d.SetMemberNumber(memberId + 1);
        d.SetLineItemId(0, 1);
        d.SetLineQuantity(0, 1);
        d.SetLineAmount(0, amount);
        // A flat five per cent goes into the first tax: 40.00 carries 2.00 and 52.50 carries
        // 2.625. The charge tests count on these figures.
        d.SetTaxAmount(0, amount * 0.05f);
        // Drops a subtotal that may have been worked out before the line and the tax were written
        // into the block.
        bill->ClearSubtotalCache();
        return bill;
    }
    std::unique_ptr<CClubMember> m_member;
};

} // namespace

TEST_F(MemberRequestsFlow, FetchByCodeAndById) {
    StartWith("");
    auto record = std::make_unique<MemberRecord>();
    EXPECT_EQ(m_member->FetchMember(kSampleMemberCode, record.get(), 0), kSampleMemberId);
    char name[41];
    record->CopyText(MemberRecord::kName, MemberRecord::kNameSize, name, sizeof name);
    EXPECT_STREQ(name, "Jean Tremblay");
    // A code nobody has gives -1, unlike the -2 of a refused or unopened request, and wipes the
    // record so that the previous member's data cannot be taken for the answer.
    EXPECT_EQ(m_member->FetchMember("M9999", record.get(), 1), -1);
    EXPECT_EQ(record->GetFloat(MemberRecord::kBalance), 0.0f); // cleared
    // By id: "~@42" in the 20-byte code; a failed fetch detaches.
    EXPECT_EQ(m_member->LoadById(kSampleMemberId, 1, 1), 1);
    EXPECT_STREQ(m_member->GetName(), "Jean Tremblay");
    EXPECT_DOUBLE_EQ(m_member->GetBalance(), 40.0);
    EXPECT_DOUBLE_EQ(m_member->GetRecordFloat285(), 500.0);
    // The answer 0 does not tell failure by itself: this call gives it because the member is
    // already attached and nothing was sent, the next one because id 999 was not found. IsValid
    // separates the two.
    EXPECT_EQ(m_member->LoadById(kSampleMemberId, 0, 0), 0); // attached: nothing sent
    EXPECT_EQ(m_member->LoadById(999, 0, 0), 0);
    EXPECT_EQ(m_member->IsValid(), 0);
    EXPECT_EQ(m_member->GetMemberId(), 0);

    // Five calls after the start's two fetches would be too many to expect: the two FetchMember
    // calls and two of the three LoadById calls send something, which makes four lines.
    const std::vector<std::string> log = WaitLog(4);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(Keywords(4),
              (Words{"GETCLUBMEMBER", "GETCLUBMEMBER", "GETCLUBMEMBER", "GETCLUBMEMBER"}));
    // The code travels in a field of fixed width, so a typed code, an unknown one and the "~@"
    // form with an id all send 20 bytes.
    for (const std::string& line : log)
        EXPECT_EQ(SentBytes(line), 20);
    // Header: a = 0 (option byte 271 clear), b = 1 unless forced.
    EXPECT_EQ(JsonField(log[0], "b"), "1");
    EXPECT_EQ(JsonField(log[1], "b"), "0");
    EXPECT_EQ(JsonField(log[2], "b"), "0");
    EXPECT_EQ(JsonField(log[3], "b"), "1");
    // Codes reach the log as their last four characters, the PIN as set or not.
    EXPECT_NE(JsonField(log[0], "note").find("code ...1001 id 42 pin none"), std::string::npos)
        << JsonField(log[0], "note");
    EXPECT_NE(JsonField(log[2], "note").find("code ~@42 id 42"), std::string::npos);
    EXPECT_EQ(log[0].find("4d31303031"), std::string::npos); // "M1001" in hex
}

TEST_F(MemberRequestsFlow, StoredPinNeverReachesTheLog) {
    StartWith("");
    auto record = std::make_unique<MemberRecord>();
    EXPECT_EQ(m_member->FetchMember("M1002", record.get(), 0), kSamplePinMemberId);
    uint8_t stored[6];
    EncodeSamplePin(kSamplePin, kSamplePinKey, stored);
    // The record carries the PIN in its encoded form, exactly as the sample encoder produces it;
    // DecodePin turns it back on the client's side.
    EXPECT_EQ(std::memcmp(record->Bytes() + MemberRecord::kPin, stored, 6), 0);
    m_member->SetFromRecord(*record, kSamplePinMemberId);
    EXPECT_STREQ(m_member->DecodePin(m_member->GetSummary().pin), kSamplePin);
    const std::string line = WaitLog(1)[0];
    EXPECT_NE(JsonField(line, "note").find("pin set"), std::string::npos);
    // Looks for the first four encoded bytes in hex rather than the six, so that a log showing
    // part of the field is caught as well.
    EXPECT_EQ(line.find(Hex(std::vector<uint8_t>(stored, stored + 4))), std::string::npos);
}

TEST_F(MemberRequestsFlow, TicketIsPolledUntilDone) {
    // The fetch is to be answered at its second poll, and the payment's first poll is to report
    // done = 2, which does not count as finished.
    StartWith("member_polls GETCLUBMEMBER 2\nmember_done2 PAYCLUBMEMBER\n");
    auto record = std::make_unique<MemberRecord>();
    // The elapsed time is compared exactly, which needs a clock that moves by the program's own
    // waits and not by the speed of the machine.
    uint32_t before = PlatGetTickCount();
    EXPECT_EQ(m_member->FetchMember(kSampleMemberCode, record.get(), 0), kSampleMemberId);
    EXPECT_EQ(PlatGetTickCount() - before, 550u); // 50 ms, then 500 ms between polls
    // A poll that answers done = 2 is polled again.
    before = PlatGetTickCount();
    EXPECT_EQ(m_member->PayAccount(kSampleMemberId, 10, 1003), 1);
    EXPECT_EQ(PlatGetTickCount() - before, 550u);
    // A fetch and a payment are polled with different keywords, so a change to one polling path
    // does not cover the other.
    EXPECT_EQ(Keywords(6), (Words{"GETCLUBMEMBER", "GETMEMBRECHECKRESULT", "GETMEMBRECHECKRESULT",
                                  "PAYCLUBMEMBER", "GETMEMBRERESULT", "GETMEMBRERESULT"}));
    // The payment changed the balance fetched next.
    EXPECT_EQ(m_member->LoadById(kSampleMemberId, 1, 0), 1);
    // The balance comes from the server again: 40.00 less the 10.00 just paid. The payment call by
    // itself is not what proves it.
    EXPECT_DOUBLE_EQ(m_member->GetBalance(), 30.0);
}

TEST_F(MemberRequestsFlow, RefusalShowsTheServersMessage) {
    // The prepaid payment is refused after one poll, the other two at once, so the refusal text is
    // read from both kinds of answer.
    StartWith("member_refuse PAYCLUBMEMBER\nmember_refuse GETCLUBMEMBER\n"
              "member_polls PAYPREPAIDCLUBMEMBER 1\nmember_refuse PAYPREPAIDCLUBMEMBER\n");
    auto record = std::make_unique<MemberRecord>();
    // The failure value differs by method: a refused fetch gives -2, because -1 already means that
    // no member has the code, while the payments give 0 where success is 1.
    const struct {
        const char* name;
        std::function<int32_t()> run;
        int32_t failure;
    } cases[] = {
        {"fetch", [&] { return m_member->FetchMember(kSampleMemberCode, record.get(), 0); }, -2},
        {"pay", [&] { return m_member->PayAccount(kSampleMemberId, 10, 1003); }, 0},
        {"prepaid after a poll", [&] { return m_member->PayPrepaid(kSampleMemberId, 10, 1003); },
         0},
    };
    for (const auto& c : cases) {
        Messages().clear();
        // The message box waits for a key, so each case loads its own ENTER to close it.
        PlatLoadScript("key ENTER\n");
        EXPECT_EQ(c.run(), c.failure) << c.name;
        // This is an ASSERT because the next line reads element 0, which must exist.
        ASSERT_EQ(Messages().size(), 1u) << c.name;
        EXPECT_EQ(Messages()[0], "Refus du club");
    }
}

TEST_F(MemberRequestsFlow, LongWaitAsksWhetherToKeepWaiting) {
    // With -1 the server does not finish the ticket however often it is polled, so the wait can
    // end only by the user's answer.
    StartWith("member_polls PAYCLUBMEMBER -1\n");
    PlatLoadScript("key ESC\n");
    const uint32_t before = PlatGetTickCount();
    EXPECT_EQ(m_member->PayAccount(kSampleMemberId, 10, 1003), 0);
    // The first poll comes after 50 ms, and the question after a further 180000 ms, three minutes.
    // ESC gives up, and the payment is then reported as failed with 0.
    EXPECT_EQ(PlatGetTickCount() - before, 50u + 180000u);
    EXPECT_TRUE(Messages().empty()); // the question is all the user sees
}

// The link carries one request at a time. While the echo is open, each member request has to give
// up with a message of its own instead of waiting or using the answer of the other request.
TEST_F(MemberRequestsFlow, RequestThatCannotBeOpenedFails) {
    StartWith("");
    // Another request held open: the member request cannot open.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    auto record = std::make_unique<MemberRecord>();
    const double taxes[5] = {};
    const struct {
        const char* name;
        std::function<int32_t()> run;
        int32_t failure;
    } cases[] = {
        {"fetch", [&] { return m_member->FetchMember(kSampleMemberCode, record.get(), 0); }, -2},
        {"charge",
         [&] { return m_member->ChargeAccount(42, 0, 10, taxes, 0, 10, 0, 5200, 1, 1003, "", 0); },
         0},
        {"pay", [&] { return m_member->PayAccount(42, 10, 1003); }, 0},
    };
    // Both failures of the link, here and in the refusals, use the same return values; the message
    // text tells them apart.
    for (const auto& c : cases) {
        Messages().clear();
        PlatLoadScript("key ENTER\n");
        EXPECT_EQ(c.run(), c.failure) << c.name;
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], GetResText(176));
    }
    // Closes the request opened at the start of the test, so that the link is free again.
    CloseEcho();
}

// SyncBillCharge is called at each save of a bill and compares it with what was last charged: a
// first save sends a charge, the same amounts send nothing, and other amounts send a change. Four
// saves here make two requests.
TEST_F(MemberRequestsFlow, ChargeFollowsTheBill) {
    StartWith("");
    auto bill = MemberBill(kSampleMemberId, 40.0f);
    m_member->SyncBillCharge(*bill); // first save: charged
    m_member->SyncBillCharge(*bill); // unchanged: nothing
    // This is another bill object with the same number 5200, so the earlier charge has to be
    // recognised by the bill's contents and not by its address.
    auto more = MemberBill(kSampleMemberId, 52.5f);
    m_member->SyncBillCharge(*more); // an item added: changed
    auto byMember = MemberBill(kSampleMemberId, 60.0f);
    // A bill settled by member charge is left out although its amount rose to 60.00, so the
    // account is not charged a second time by this path.
    byMember->Data().SetPaymentMode(1, CPaymentModeTable::kMemberChargeMode);
    m_member->SyncBillCharge(*byMember); // settled by member charge: nothing
    EXPECT_EQ(m_member->HasChargedLines(), 1);
    const std::vector<std::string> log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "CHARGECLUBMEMBER");
    EXPECT_EQ(SentBytes(log[0]), 100);
    EXPECT_NE(JsonField(log[0], "note").find("member 42 discount 0 subtotal 40.00 taxes 2.00"),
              std::string::npos)
        << JsonField(log[0], "note");
    EXPECT_NE(JsonField(log[0], "note").find("payment 0.00"), std::string::npos);
    EXPECT_NE(JsonField(log[0], "note").find("bill 5200 department"), std::string::npos);
    EXPECT_NE(JsonField(log[0], "note").find("employee 12 text '' askpin 0"), std::string::npos)
        << JsonField(log[0], "note");
    EXPECT_EQ(JsonField(log[1], "keyword"), "CHGCHARGECLUBMEMBER");
    // The change request is longer than the charge, 136 bytes against 100, because it also carries
    // the previous amounts, from which the server can work out the difference.
    EXPECT_EQ(SentBytes(log[1]), 136);
    EXPECT_NE(JsonField(log[1], "note").find("subtotal 52.50"), std::string::npos);
    EXPECT_NE(JsonField(log[1], "note").find("previous subtotal 40.00 taxes 2.00"),
              std::string::npos);
    // The account follows: 40.00 owed + 42.00 + 13.13 more.
    EXPECT_EQ(m_member->LoadById(kSampleMemberId, 1, 0), 1);
    // The second bill comes to 52.50 + 2.625 = 55.125, which is 13.125 more than the 42.00 charged
    // first and is booked as 13.13. With the 40.00 owed before, the total is 95.13.
    EXPECT_DOUBLE_EQ(m_member->GetBalance(), 95.13);
}

TEST_F(MemberRequestsFlow, RefusedChargeIsSentAgainAtTheNextSave) {
    StartWith("member_refuse CHARGECLUBMEMBER\n");
    auto bill = MemberBill(kSampleMemberId, 40.0f);
    // One ENTER for the message of each refusal, as both saves are refused.
    PlatLoadScript("key ENTER\nkey ENTER\n");
    m_member->SyncBillCharge(*bill);
    // A refused charge must not be remembered. If it were, the second save would see unchanged
    // amounts and send nothing, or send a change to a charge the server does not have.
    EXPECT_EQ(m_member->HasChargedLines(), 0);
    m_member->SyncBillCharge(*bill);
    EXPECT_EQ(Keywords(2), (Words{"CHARGECLUBMEMBER", "CHARGECLUBMEMBER"}));
}

TEST_F(MemberRequestsFlow, VoidAndPrepaidRequestsSendTheirFields) {
    StartWith("");
    const double taxes[5] = {2, 0, 0, 0, 0};
    EXPECT_EQ(m_member->VoidCharge(42, 0, 40, taxes, 0, 42, 0, 5200, 1, 1003, 0), 1);
    EXPECT_EQ(m_member->VoidPrepaid(42, 5, 5200, 1003, 0), 1);
    EXPECT_EQ(m_member->TransferPrepaid(42, 43, 5, 1003), 1);
    // The code M1002 belongs to another member, so the change is refused and its message needs a
    // key. The three requests before it succeed and show none.
    PlatLoadScript("key ENTER\n");
    EXPECT_EQ(m_member->ChangeMemberCode(42, "M1002"), 0); // taken
    const std::vector<std::string> log = WaitLog(4);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "VOIDCHARGECLUBMEMBER");
    EXPECT_EQ(SentBytes(log[0]), 50);
    EXPECT_EQ(SentBytes(log[1]), 15);
    // The transfer passes its last argument in the request header, so it is looked for in field b
    // and not in the bytes sent.
    EXPECT_EQ(JsonField(log[2], "b"), "1003");
    EXPECT_EQ(SentBytes(log[3]), 24);
}

TEST_F(MemberRequestsFlow, SearchFindsByNamePart) {
    StartWith("member_polls RECHERCHEMEMBRE 1\n");
    // The search call is given no buffer size, so the caller has to provide room for kMaxResults
    // results of kSize bytes.
    std::vector<uint8_t> results(MemberSearchResult::kSize * MemberSearchResult::kMaxResults);
    // Starts at a value no search returns, so that the comparison proves the count was written.
    int32_t count = -1;
    EXPECT_EQ(m_member->SearchMembers("ar", &count, results.data()), 1);
    EXPECT_EQ(count, 3); // Marie Lavoie, Luc Bouchard, Nadia Caron
    EXPECT_STREQ(reinterpret_cast<const char*>(results.data() + MemberSearchResult::kName),
                 "Marie Lavoie");
    // Finding nobody is a successful search: the return value stays 1 and the count is 0. A caller
    // must look at both.
    EXPECT_EQ(m_member->SearchMembers("zz", &count, results.data()), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(JsonField(WaitLog(1)[0], "a"), "1");
}

TEST_F(MemberRequestsFlow, CategoriesAreNamedByTheServer) {
    StartWith("");
    CMemberCategoryTable categories;
    EXPECT_STREQ(categories.GetName(0), "Regulier");
    EXPECT_STREQ(categories.GetName(7), "Corporatif");
    EXPECT_STREQ(categories.GetName(1), "");
    // The list counts from 1 for the reader, so category index 7 is shown as 8.
    EXPECT_STREQ(categories.FormatListLine(7, 0, 0, 0), "8.Corporatif");
    PlatSetShotsFolder(m_share.Path());
    // The picture is taken while the list is open, before the tap that leaves it. Leaving without
    // a choice gives -1, since 0 is a real category.
    PlatLoadScript("shot member_categories\ntap 198 302\n");
    EXPECT_EQ(categories.PickCategory(), -1);
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    // The picture has to be readable before its pixels are compared, hence the ASSERT.
    ASSERT_EQ(PlatReadPng565(m_share.Join("member_categories.png"), &pixels, &width, &height), 1);
    EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "payments", "member_categories"));
    // Without the server every name is empty and nothing can be chosen.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    // A second table is needed because the first one has already obtained its names from the
    // server.
    CMemberCategoryTable none;
    EXPECT_STREQ(none.GetName(7), "");
    EXPECT_EQ(none.PickCategory(), -1);
    CloseEcho();
}

// The club's accounts live in the server's durable store: after a kill the
// balances, the bills charged, a new member and a changed code are found
// again, but no member code or PIN was written whole.
TEST_F(MemberRequestsFlow, AccountsAndChargedBillsOutliveAKill) {
    StartWith("");
    const double taxes[5] = {2, 0, 0, 0, 0};
    ASSERT_EQ(m_member->LoadById(kSamplePinMemberId, 1, 0), 1);
    // The starting prepaid balance is read and not written down here, so that the check after the
    // restart depends on the 25.00 paid and not on the sample's figure.
    const double prepaid = m_member->GetPrepaidBalance();
    EXPECT_EQ(m_member->PayAccount(kSampleMemberId, 10, 1003), 1);
    EXPECT_EQ(m_member->ChargeAccount(kSampleMemberId, 0, 40, taxes, 0, 0, 0, 5200, 1, 1003, "", 0),
              1);
    EXPECT_EQ(m_member->PayPrepaid(kSamplePinMemberId, 25, 1003), 1);
    EXPECT_EQ(m_member->ChangeMemberCode(kSampleExpiredMemberId, "Z98765"), 1);
    auto added = std::make_unique<MemberRecord>();
    added->SetText(MemberRecord::kCode, MemberRecord::kCodeSize, "NEW123456");
    added->SetText(MemberRecord::kName, MemberRecord::kNameSize, "Paul Gagnon");
    added->SetFloat(MemberRecord::kBalance, 7.5f);
    EncodeSamplePin("4321", kSamplePinKey, added->Bytes() + MemberRecord::kPin);
    // An id of -1 asks the server for a new member; it receives id 100, by which it is fetched
    // further down.
    EXPECT_EQ(m_member->SaveMember(-1, *added), 1);
    // The six requests are the load, payment, charge, prepaid payment, code change and save. Their
    // log lines are awaited before the server is killed.
    ASSERT_EQ(WaitLog(6).size(), 6u);

    m_server.Kill();
    // Set ahead of the restart, so that the new server opens the accounts its predecessor left.
    m_server.keepStore = true;
    StartWith("");
    // 40.00 owed - 10.00 paid + 42.00 charged; the prepaid payment.
    ASSERT_EQ(m_member->LoadById(kSampleMemberId, 1, 0), 1);
    EXPECT_DOUBLE_EQ(m_member->GetBalance(), 72.0);
    ASSERT_EQ(m_member->LoadById(kSamplePinMemberId, 1, 0), 1);
    EXPECT_DOUBLE_EQ(m_member->GetPrepaidBalance(), prepaid + 25);
    // The same bill is not charged twice, even by a server started anew.
    Messages().clear();
    PlatLoadScript("key ENTER\n");
    EXPECT_EQ(m_member->ChargeAccount(kSampleMemberId, 0, 40, taxes, 0, 0, 0, 5200, 1, 1003, "", 0),
              0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Facture deja portee au compte");

    // Codes: the sample's come back with their PINs; a changed or new code
    // was kept as its last four characters only, so its member is found by
    // id and has no PIN.
    auto record = std::make_unique<MemberRecord>();
    // The old code M1003 fails because the member's code was changed, and Z98765 because the
    // changed code was not kept whole. The same member is still reached as "~@44".
    const struct {
        const char* code;
        int32_t id;
    } codes[] = {
        {kSampleMemberCode, kSampleMemberId},
        {"M1002", kSamplePinMemberId},
        {"M1003", -1},
        {"Z98765", -1},
        {"NEW123456", -1},
        {"~@44", kSampleExpiredMemberId},
        {"~@100", 100},
    };
    for (const auto& c : codes)
        EXPECT_EQ(m_member->FetchMember(c.code, record.get(), 1), c.id) << c.code;
    // Fetched again on its own, so that the checks below do not depend on which code stands last
    // in the table.
    EXPECT_EQ(m_member->FetchMember("~@100", record.get(), 1), 100);
    char text[41];
    record->CopyText(MemberRecord::kName, MemberRecord::kNameSize, text, sizeof text);
    EXPECT_STREQ(text, "Paul Gagnon");
    EXPECT_FLOAT_EQ(record->GetFloat(MemberRecord::kBalance), 7.5f);
    record->CopyText(MemberRecord::kCode, MemberRecord::kCodeSize, text, sizeof text);
    // The code had nine characters: the first five are masked and 3456 stays readable. Its length
    // survives.
    EXPECT_STREQ(text, "*****3456");
    EXPECT_EQ(record->GetUInt8(MemberRecord::kPin), 0);
    ASSERT_EQ(m_member->FetchMember("M1002", record.get(), 1), kSamplePinMemberId);
    uint8_t pin[6];
    EncodeSamplePin(kSamplePin, kSamplePinKey, pin);
    EXPECT_EQ(std::memcmp(record->Bytes() + MemberRecord::kPin, pin, 6), 0);

    // The next new member takes the next id.
    added->SetText(MemberRecord::kName, MemberRecord::kNameSize, "Lise Roy");
    EXPECT_EQ(m_member->SaveMember(-1, *added), 1);
    EXPECT_EQ(m_member->FetchMember("~@101", record.get(), 1), 101);

    std::string stored;
    // A SQLite database in write-ahead mode can hold recent changes in the -wal file that are not
    // yet in the main one, so both are searched.
    for (const char* name : {"station/testserver-store.db", "station/testserver-store.db-wal"}) {
        std::ifstream in(m_share.Join(name), std::ios::binary);
        stored.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The searches for secrets would succeed trivially on an empty text, so it must first be shown
    // that something was read.
    ASSERT_FALSE(stored.empty());
    EXPECT_NE(stored.find("Paul Gagnon"), std::string::npos); // the record itself is kept
    for (const char* secret : {"NEW123456", "Z98765", "M1001", "M1002"})
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
    // The encoded PIN is searched for as well, because the readable digits alone would not show
    // whether the stored field was written out.
    EncodeSamplePin("4321", kSamplePinKey, pin);
    EXPECT_EQ(stored.find(std::string(reinterpret_cast<const char*>(pin), 6)), std::string::npos);
}
