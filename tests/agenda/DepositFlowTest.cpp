// A reservation's cash deposit against the test server: taken through the
// deposit paid-in (its invoice number and record), then voided, which asks
// first and records the negative paid-in that gives it back; both paid-ins
// refer to the reservation's number. The settlement finds a deposit by the
// reservation's number or its telephone and pays with it; the refusals (a
// reservation of another day among them, on the server's clock) are told,
// except in the lookup by the member's code, which is quiet.
#include "../billing/BillTestSupport.h"
#include "agenda/AgendaConfig.h"
#include "agenda/ReservationRecord.h"
#include "base/DataFiles.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementScreen.h"
#include "data/IdStore.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleAgenda.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleMembers.h"
#include "staff/JobProfileTable.h"
#include "support/ServerLog.h"
#include "support/TempDir.h"
#include "widgets/DialogScreen.h"
#include "agenda/RecordedMessages.h"
#include "agenda/ShareServer.h"
#include "payments/ClubMember.h"
#include "payments/MemberRecords.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kCashCell = "tap 60 130\n";
constexpr const char* kAcceptCell = "tap 148 302\n";
constexpr const char* kYes = "key ENTER\n";
constexpr const char* kDepositCell = "tap 206 245\n";
// The telephone button of the reservation number's keypad.
constexpr const char* kTelephone = "tap 186 107\n";
// The whole 30.00 of the test bill in cash.
constexpr const char* kAllInCash = "tap 60 130\ntype 3000\nkey ENTER\nkey ENTER\n";

class DepositFlow : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        ASSERT_TRUE(m_server.Start());
        m_server.Share().WriteFile("station/trxpaym.dat", std::string(18, '\0'));
        m_server.Share().WriteFile("file93.dat", "");
        ResetBillTables(m_items);
        BuildSamplePaymentModes(g_paymentModes);
        // Cash asks its amount.
        g_paymentModes.Record(kSampleModeCash).SetUInt8(PaymentModeRecord::kDefaultAmount, 0);
        g_orderDoc.Clear();
        g_idStore.SavePendingPayment(0, 0);
        uint8_t* profile = g_employeeTable.GetProfileTable().GetRecord(0);
        profile[30] = 1; // may settle
        profile[JobProfileRecord::kRoleCode] = 1;
        BuildSampleAgendaConfig(g_agendaConfig);
        RecordMessages();
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        g_printJob.ResetText(nullptr);
    }
    void TearDown() override {
        m_server.Stop();
        SetMessagePanelMaker(nullptr);
        g_clubMember.SetFromRecord(MemberRecord{}, -1);
        g_printJob.SetEnabled(0);
        g_printJob.ResetText(nullptr);
        std::memset(g_agendaConfig.GetData(), 0, CAgendaConfig::kSize);
        uint8_t* profile = g_employeeTable.GetProfileTable().GetRecord(0);
        profile[30] = 0;
        profile[JobProfileRecord::kRoleCode] = 0;
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    // "KEYWORD note" of every logged request of keyword (all when empty),
    // once count of them are logged (or after three seconds).
    std::vector<std::string> Logged(const std::string& keyword, size_t count) const {
        std::vector<std::string> out;
        for (int i = 0; i < 300; ++i) {
            out.clear();
            for (const std::string& line : m_server.LogLines())
                if (keyword.empty() || JsonField(line, "keyword") == keyword)
                    out.push_back(JsonField(line, "keyword") + " " + JsonField(line, "note"));
            if (out.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return out;
    }

    // The test bill of 30.00, settled with the script; its result.
    int32_t Settle(CBill& bill, const std::string& script) {
        SetLine(bill, 0, 0x0101, 1, 30, BillDataBlock::kNonItemLine);
        bill.Data().SetBillNumber(4321);
        Script(script);
        return RunCall([&] {
            return RunSettlementScreen(bill, SettlementMode::OpenBill, 0, 0, kNoPresetAmount);
        });
    }

    CShareServer m_server;
    std::vector<int32_t> m_items;
};

} // namespace

TEST_F(DepositFlow, CashDepositIsTakenThroughThePaidInAndVoidedByANegativeOne) {
    ReservationRecord record;
    record.SetKind(ReservationRecord::kTablePeriod);
    record.SetName("ROUX");
    int32_t hidden = 0;
    // Cash, 20.00, accepted and confirmed.
    Script(std::string(kCashCell) + "type 2000\nkey ENTER\n" + kAcceptCell + kYes);
    RunCall([&] {
        g_agendaConfig.RunDeposit(&record, 0, &hidden);
        return 0;
    });
    EXPECT_FLOAT_EQ(record.GetDeposit(), 20.0f);
    EXPECT_EQ(record.GetDepositMode(), kSampleModeCash);
    EXPECT_EQ(record.GetDepositBill(), kSampleNextInvoice);
    // The reservation was numbered for the paid-in, which refers to it.
    EXPECT_EQ(record.GetNumber(), 1001);
    // Exit is hidden while a deposit is taken.
    EXPECT_EQ(hidden, 1);
    std::vector<std::string> paidIns = Logged("AJOUTEFACTURE", 1);
    ASSERT_EQ(paidIns.size(), 1u);
    EXPECT_EQ(paidIns[0].rfind("AJOUTEFACTURE bill " + std::to_string(kSampleNextInvoice) +
                                   " slots 33:-20.00:1001 0:20.00:0",
                               0),
              0u)
        << paidIns[0];

    // The void asks first; the cash is given back by a negative paid-in.
    Script(kYes);
    RunCall([&] {
        g_agendaConfig.RunDeposit(&record, 1, &hidden);
        return 0;
    });
    EXPECT_FLOAT_EQ(record.GetDeposit(), 0.0f);
    EXPECT_EQ(hidden, 1);
    paidIns = Logged("AJOUTEFACTURE", 2);
    ASSERT_EQ(paidIns.size(), 2u);
    EXPECT_NE(paidIns[1].find("slots 33:20.00:1001 0:-20.00:0"), std::string::npos) << paidIns[1];
}

TEST_F(DepositFlow, SettlementFindsTheDepositByNumberAndPaysWithIt) {
    g_agendaConfig.GetData()[146] = 2; // the deposit lookup, asked
    std::unique_ptr<CBill> bill = NewBill();
    // Deposit, the number 101 (DUPONT's 20.00), YES to its use; then cash
    // for the rest.
    EXPECT_EQ(Settle(*bill, std::string(kDepositCell) + "type 101\nkey ENTER\nkey ENTER\n" +
                                kCashCell + "type 1000\nkey ENTER\nkey ENTER\n"),
              kSettleDone);
    EXPECT_EQ(bill->GetPaymentMode(0), CPaymentModeTable::kDepositMode);
    EXPECT_FLOAT_EQ(bill->GetPaymentAmount(0), 20.0f);
    const std::vector<std::string> found = Logged("GETRESERVATIONBYNUMBER", 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "GETRESERVATIONBYNUMBER key 0 101 id 0");
    const std::vector<std::string> marked = Logged("MARKRESERVATIONDEPOSIT", 1);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0], "MARKRESERVATIONDEPOSIT id 0");
}

TEST_F(DepositFlow, SettlementFindsTheDepositByTelephoneAndTellsItsRefusals) {
    g_agendaConfig.GetData()[146] = 2; // the deposit lookup, asked
    struct Case {
        std::string key;  // what is typed after Deposit
        bool paid;        // DUPONT's 20.00 taken
        std::string sent; // the lookup as logged
        const char* message;
    };
    // The telephone keypad starts with the area code 555. Once DUPONT's
    // deposit is used, its re-use is answered NO.
    const Case cases[] = {
        {std::string(kTelephone) + "type 5550101\nkey ENTER\n" + kYes, true,
         "key 1 5555550101 id 0", nullptr},
        {"type 999\nkey ENTER\n" + std::string(kYes), false, "key 0 999 id -1",
         "R\xE9servation non trouv\xE9"
         "e"},
        {std::string(kTelephone) + "type 5550102\nkey ENTER\n" + kYes, false,
         "key 1 5555550102 id 1", "Aucun d\xE9p\xF4t\rsur cette r\xE9servation"},
        {"type 101\nkey ENTER\nkey ESC\n", false, "key 0 101 id 0", nullptr},
    };
    size_t lookups = 0;
    for (const Case& c : cases) {
        RecordedMessages().clear();
        std::unique_ptr<CBill> bill = NewBill();
        const std::string rest =
            c.paid ? "tap 60 130\ntype 1000\nkey ENTER\nkey ENTER\n" : kAllInCash;
        EXPECT_EQ(Settle(*bill, kDepositCell + c.key + rest), kSettleDone) << c.sent;
        EXPECT_EQ(bill->GetPaymentMode(0), c.paid ? CPaymentModeTable::kDepositMode
                                                  : static_cast<int32_t>(kSampleModeCash))
            << c.sent;
        EXPECT_FLOAT_EQ(bill->GetPaymentAmount(0), c.paid ? 20.0f : 30.0f) << c.sent;
        const std::vector<std::string> found = Logged("GETRESERVATIONBYNUMBER", ++lookups);
        ASSERT_EQ(found.size(), lookups);
        EXPECT_EQ(found.back(), "GETRESERVATIONBYNUMBER " + c.sent);
        EXPECT_EQ(RecordedMessages(), c.message == nullptr ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.message})
            << c.sent;
    }
    EXPECT_EQ(Logged("MARKRESERVATIONDEPOSIT", 1),
              std::vector<std::string>{"MARKRESERVATIONDEPOSIT id 0"});
}

TEST_F(DepositFlow, MembersCodeLooksTheDepositUpQuietly) {
    // The lookup is made for a member's bill as the settlement opens, by the
    // member's code taken as a telephone: a reservation not found is not told.
    g_agendaConfig.GetData()[146] = 3;
    MemberRecord member;
    std::memcpy(member.Bytes() + MemberRecord::kCode, kSampleMemberCode,
                std::strlen(kSampleMemberCode));
    g_clubMember.SetFromRecord(member, kSampleMemberId);
    std::unique_ptr<CBill> bill = NewBill();
    bill->Data().SetMemberNumber(kSampleMemberId + 1);
    EXPECT_EQ(Settle(*bill, kAllInCash), kSettleDone);
    EXPECT_EQ(bill->GetPaymentMode(0), static_cast<int32_t>(kSampleModeCash));
    EXPECT_EQ(Logged("GETRESERVATIONBYNUMBER", 1),
              std::vector<std::string>{"GETRESERVATIONBYNUMBER key 1 " +
                                       std::string(kSampleMemberCode) + " id -1"});
    // Only the member charge's wait notice is shown.
    EXPECT_EQ(RecordedMessages(),
              std::vector<std::string>{"Communication en cours\run instant svp."});
}

TEST_F(DepositFlow, SettlementRefusesTheDepositOfAReservationOfAnotherDay) {
    // Deposits are limited to the day: a reservation more than a day ahead
    // of the station's clock, which the server's reply header sets, is
    // refused with its message and its deposit is not marked.
    g_agendaConfig.GetData()[146] = 2; // the deposit lookup, asked
    g_agendaConfig.GetData()[149] = 1; // deposits of the day only
    ReservationRecord sample[kSampleReservationCount];
    BuildSampleReservations(sample);
    const int32_t dinner = sample[0].GetStartTime(); // DUPONT's, 20.00 deposit
    struct Case {
        const char* name;
        int32_t clock;   // the server's time
        std::string key; // what is typed after Deposit
        bool paid;       // DUPONT's 20.00 taken
    };
    const std::string byNumber = "type 101\nkey ENTER\n" + std::string(kYes);
    const std::string byTelephone =
        std::string(kTelephone) + "type 5550101\nkey ENTER\n" + std::string(kYes);
    const Case cases[] = {
        {"a whole day ahead, by number", dinner - 86400, byNumber, false},
        {"the day before at noon, by telephone", dinner - 86400 - 7 * 3600, byTelephone, false},
        {"a second less than a day ahead", dinner - 86399, byNumber, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.Stop();
        ASSERT_TRUE(m_server.Start({"--server-time", std::to_string(c.clock)}));
        RecordedMessages().clear();
        const size_t lookups = Logged("GETRESERVATIONBYNUMBER", 0).size();
        const size_t marks = Logged("MARKRESERVATIONDEPOSIT", 0).size();
        const size_t echoes = Logged("TESTECHO", 0).size();
        std::unique_ptr<CBill> bill = NewBill();
        const std::string rest =
            c.paid ? "tap 60 130\ntype 1000\nkey ENTER\nkey ENTER\n" : kAllInCash;
        EXPECT_EQ(Settle(*bill, kDepositCell + c.key + rest), kSettleDone);
        EXPECT_EQ(bill->GetPaymentMode(0), c.paid ? CPaymentModeTable::kDepositMode
                                                  : static_cast<int32_t>(kSampleModeCash));
        EXPECT_FLOAT_EQ(bill->GetPaymentAmount(0), c.paid ? 20.0f : 30.0f);
        EXPECT_EQ(RecordedMessages(), c.paid ? std::vector<std::string>{}
                                             : std::vector<std::string>{"Mauvaise date"});
        // The server logs in the order of the connections: once an echo
        // sent after the settlement is logged, so is every request of it.
        Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(4));
        ASSERT_EQ(Logged("TESTECHO", echoes + 1).size(), echoes + 1);
        EXPECT_EQ(Logged("GETRESERVATIONBYNUMBER", 0).size(), lookups + 1);
        EXPECT_EQ(Logged("MARKRESERVATIONDEPOSIT", 0).size(), marks + (c.paid ? 1 : 0));
    }
}
