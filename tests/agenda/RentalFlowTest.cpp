// The rental requests against the test server: opening, saving (which
// releases), starting, continuing and voiding the rental this station holds,
// and the times of every rental.
#include "flows/LinkFixture.h"

#include "agenda/AgendaShots.h"
#include "agenda/RecordedMessages.h"

#include "agenda/RentalTable.h"
#include "base/Numbers.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/TaxTable.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleStaff.h"
#include "display/Font.h"
#include "display/MessageBox.h"
#include "sampledata/SampleAgenda.h"
#include "staff/EmployeeTable.h"
#include "widgets/IconLibrary.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& g_messages = RecordedMessages();

RentalRecord AsRecord(const std::vector<uint8_t>& bytes) {
    RentalRecord record;
    if (bytes.size() >= static_cast<size_t>(RentalRecord::kSize))
        std::memcpy(record.Bytes(), bytes.data(), RentalRecord::kSize);
    return record;
}

class RentalFlow : public LinkFlow {
protected:
    void SetUp() override {
        LinkFlow::SetUp();
        RecordMessages();
        m_rentals = std::make_unique<CRentalTable>();
    }
    void TearDown() override {
        SetMessagePanelMaker(nullptr);
        g_employeeTable.ClearCurrent();
        LinkFlow::TearDown();
    }

    bool StartWith(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
        return StartServer({"--control", m_share.Join("control.txt")});
    }

    // The keywords and first arguments of the requests logged so far.
    std::vector<std::string> Requests(size_t count) const {
        std::vector<std::string> out;
        for (const std::string& line : WaitLog(count))
            out.push_back(JsonField(line, "keyword") + " " + JsonField(line, "a"));
        return out;
    }

    std::unique_ptr<CRentalTable> m_rentals;
};

using Keywords = std::vector<std::string>;

} // namespace

TEST_F(RentalFlow, OpeningTakesTheRentalAndItsTimes) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    g_employeeTable.SetCurrent(2);
    EXPECT_EQ(m_rentals->OpenRental(kSampleRunningRental), 1);
    EXPECT_EQ(m_rentals->GetCurrentIndex(), kSampleRunningRental);
    EXPECT_EQ(m_rentals->GetCurrent().GetStart(), kSampleRunningStart);
    EXPECT_EQ(m_rentals->GetTimes(kSampleRunningRental).GetStart(), kSampleRunningStart);
    EXPECT_EQ(m_rentals->HasStarted(kSampleRunningRental), 1);
    EXPECT_EQ(m_rentals->HasEnded(kSampleRunningRental), 0);
    // Opening the held rental again does not save it first.
    EXPECT_EQ(m_rentals->OpenRental(kSampleRunningRental), 1);
    EXPECT_EQ(Requests(2), (Keywords{"GETLOCATION 1", "GETLOCATION 1"}));
    std::vector<std::string> log = WaitLog(2);
    EXPECT_EQ(JsonField(log[0], "b"), "2");
    EXPECT_EQ(JsonField(log[1], "trailing"), "0");
    EXPECT_TRUE(g_messages.empty());

    // The times of every rental: the one this station opened is held by it.
    EXPECT_EQ(m_rentals->FetchRentalTimes(), 1);
    EXPECT_EQ(m_rentals->IsHeld(kSampleRunningRental), 1);
    EXPECT_EQ(m_rentals->GetTimes(kSampleRunningRental).GetHoldingStation(), 5);
    EXPECT_EQ(m_rentals->IsHeld(kSampleEndedRental), 0);
    EXPECT_EQ(m_rentals->HasEnded(kSampleEndedRental), 1);
    EXPECT_EQ(m_rentals->GetElapsedSeconds(kSampleEndedRental),
              kSampleEndedEnd - kSampleEndedStart);
    EXPECT_EQ(JsonField(WaitLog(3).at(2), "keyword"), "GETALLLOCATION");
}

TEST_F(RentalFlow, OpeningAnotherRentalSavesTheHeldOneFirst) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    ASSERT_EQ(m_rentals->OpenRental(kSampleRunningRental), 1);
    m_rentals->GetCurrent().SetMemberNumber(44);
    EXPECT_EQ(m_rentals->OpenRental(kSampleEndedRental), 1);
    EXPECT_EQ(m_rentals->GetCurrentIndex(), kSampleEndedRental);
    EXPECT_EQ(m_rentals->GetCurrent().GetEnd(), kSampleEndedEnd);
    EXPECT_EQ(Requests(3), (Keywords{"GETLOCATION 1", "PUTLOCATION 1", "GETLOCATION 2"}));
    // The saved record is the held one, as changed.
    RentalRecord saved = AsRecord(LoggedFieldBytes(WaitLog(3)[1], "in", 0));
    EXPECT_EQ(saved.GetMemberNumber(), 44);
    EXPECT_EQ(saved.GetStart(), kSampleRunningStart);
}

TEST_F(RentalFlow, RentalHeldByAnotherStationIsRefusedWithItsNumber) {
    ASSERT_TRUE(StartWith("location-held 4 3\nlocation-held 6 -1\n"));
    StartLink(5);
    ASSERT_EQ(m_rentals->OpenRental(kSampleRunningRental), 1);
    PlatLoadScript("key ENTER\n");
    EXPECT_EQ(m_rentals->OpenRental(4), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Location en acc\xE8s\rcaisse#3");
    // The rental held before was saved and released; nothing is held now.
    EXPECT_EQ(m_rentals->GetCurrentIndex(), -1);
    // A status below 0: done, nothing loaded.
    EXPECT_EQ(m_rentals->OpenRental(6), 1);
    EXPECT_EQ(m_rentals->GetCurrentIndex(), -1);
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(Requests(4),
              (Keywords{"GETLOCATION 1", "PUTLOCATION 1", "GETLOCATION 4", "GETLOCATION 6"}));
}

TEST_F(RentalFlow, FailedSaveKeepsTheRentalAndFetchesNothing) {
    ASSERT_TRUE(StartServer());
    CServerLink* link = StartLink(5);
    ASSERT_EQ(m_rentals->OpenRental(kSampleRunningRental), 1);
    // While another request is open no request can be opened.
    ASSERT_EQ(link->OpenRequest("TESTECHO", 0, 0), 1);
    EXPECT_EQ(m_rentals->OpenRental(kSampleEndedRental), 0);
    EXPECT_EQ(m_rentals->StartRental(), 0);
    EXPECT_EQ(m_rentals->GetCurrentIndex(), kSampleRunningRental);
    int32_t size = 0;
    link->SendBlock(&size, sizeof size);
    link->CloseRequest();
    EXPECT_EQ(Requests(2), (Keywords{"GETLOCATION 1", "TESTECHO 0"}));
}

TEST_F(RentalFlow, StartStoresTheRoundedStartAndReleases) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    ASSERT_EQ(m_rentals->OpenRental(0), 1);
    // 15 December 2026 10:07:41 UTC.
    const int32_t now = 1797329261;
    PlatSetUtcMillis(static_cast<int64_t>(now) * 1000 + 100);
    EXPECT_EQ(m_rentals->StartRental(), 0);
    EXPECT_EQ(m_rentals->GetCurrentIndex(), -1);
    std::vector<std::string> log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(JsonField(log[1], "keyword"), "PUTLOCATION");
    EXPECT_EQ(JsonField(log[1], "a"), "0");
    RentalRecord saved = AsRecord(LoggedFieldBytes(log[1], "in", 0));
    EXPECT_EQ(saved.GetStart(), now / 300 * 300);
    EXPECT_EQ(saved.GetStart() % 300, 0);
    EXPECT_EQ(saved.GetRentalNumber(), 1);
    EXPECT_EQ(saved.GetServiceNumber(), 0);
    // The server keeps it: opening it again gives the start back.
    ASSERT_EQ(m_rentals->OpenRental(0), 1);
    EXPECT_EQ(m_rentals->GetTimes(0).GetStart(), now / 300 * 300);
}

TEST_F(RentalFlow, ContinueAnsweredNoKeepsTheRentalAnsweredYesRunsItAgain) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    ASSERT_EQ(m_rentals->OpenRental(kSampleEndedRental), 1);
    RentalRecord before = m_rentals->GetCurrent();
    PlatLoadScript("key ESC\n");
    EXPECT_EQ(m_rentals->ContinueRental(), 0);
    EXPECT_EQ(m_rentals->GetCurrentIndex(), kSampleEndedRental);
    EXPECT_EQ(std::memcmp(m_rentals->GetCurrent().Bytes(), before.Bytes(), RentalRecord::kSize), 0);

    PlatLoadScript("key ENTER\n");
    EXPECT_EQ(m_rentals->ContinueRental(), 0);
    EXPECT_EQ(m_rentals->GetCurrentIndex(), -1);
    EXPECT_EQ(Requests(2), (Keywords{"GETLOCATION 2", "PUTLOCATION 2"}));
    RentalRecord saved = AsRecord(LoggedFieldBytes(WaitLog(2)[1], "in", 0));
    EXPECT_EQ(saved.GetStart(), kSampleEndedStart);
    EXPECT_EQ(saved.GetEnd(), 0);
    EXPECT_EQ(saved.GetPrintCount(), 0);
    EXPECT_EQ(saved.GetDiscountNumber(), 0);
    EXPECT_EQ(saved.GetEnteredDiscount(), 0.0f);
    // The payments stay.
    EXPECT_EQ(saved.GetPaymentAmount(0), 12.0f);
}

TEST_F(RentalFlow, VoidSendsAnEmptyRecord) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    ASSERT_EQ(m_rentals->OpenRental(kSampleEndedRental), 1);
    EXPECT_EQ(m_rentals->VoidRental(), 0);
    EXPECT_EQ(m_rentals->GetCurrentIndex(), -1);
    std::vector<uint8_t> sent = LoggedFieldBytes(WaitLog(2).at(1), "in", 0);
    ASSERT_EQ(sent.size(), 622u);
    EXPECT_EQ(sent, std::vector<uint8_t>(622, 0));
    EXPECT_EQ(m_rentals->FetchRentalTimes(), 1);
    EXPECT_EQ(m_rentals->HasStarted(kSampleEndedRental), 0);
    EXPECT_EQ(m_rentals->IsHeld(kSampleEndedRental), 0);
}

namespace {

// The rentals screen on the sample's items (0 "Pedalo", 2 "Velo" with the
// ended rental, 5 "Court de tennis"), then on 25 items.
class RentalScreenFlow : public RentalFlow {
protected:
    void SetUp() override {
        RentalFlow::SetUp();
        BuildFonts();
        g_iconLibrary.LoadBuiltInImages();
        m_shots = m_share.Join("shots");
        std::system(("mkdir -p '" + m_shots + "'").c_str());
        PlatSetShotsFolder(m_shots);
    }
    void TearDown() override {
        FreeFonts();
        RentalFlow::TearDown();
    }
    void ExpectShot(const std::string& name) const { ExpectAgendaShot(m_shots, name); }
    std::string m_shots;
};

} // namespace

TEST_F(RentalScreenFlow, SelectedRentalShowsItsActionsAndIsReleasedAfterFiveSeconds) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    BuildSampleRentalItems(*m_rentals);
    // The second button is item 2, whose rental has ended: Void, Con-tinue
    // and Invoice. Five idle seconds release it; Exit.
    PlatLoadScript("tap 120 33\nshot rentals\nwait 6000\ntap 206 300\n");
    EXPECT_EQ(m_rentals->ShowRentalScreen(), -1);
    ExpectShot("rentals");
    EXPECT_EQ(Requests(5), (Keywords{"GETALLLOCATION 0", "GETLOCATION 2", "GETALLLOCATION 0",
                                     "PUTLOCATION 2", "GETALLLOCATION 0"}));
    EXPECT_EQ(m_rentals->GetCurrentIndex(), CRentalTable::kNoneHeld);
}

TEST_F(RentalScreenFlow, TwentyFiveItemsMakeTwoPagesThatWrapBothWays) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    for (int32_t i = 0; i < 25; ++i)
        m_rentals->GetItem(i).SetName(("Kayak " + std::to_string(i + 1)).c_str());
    // Previous from the first page goes to the second, which holds one
    // button; next from there wraps back to the first.
    PlatLoadScript("tap 21 300\nshot rentals_page2\ntap 58 300\ntap 206 300\n");
    EXPECT_EQ(m_rentals->ShowRentalScreen(), -1);
    ExpectShot("rentals_page2");
    EXPECT_EQ(Requests(3).size(), 3u);
}

namespace {

// The invoicing of the running sample rental (1), its item priced as the
// sample's rate item (10.00 an hour, slot 0 15.00 from 1 hour, slot 1 40.00
// from 4 hours), with the sample's payment modes and a spooling printer.
class RentalInvoiceFlow : public RentalScreenFlow {
protected:
    void SetUp() override {
        RentalScreenFlow::SetUp();
        BuildSampleStaff(g_employeeTable);
        g_employeeTable.SetCurrent(kSampleCashier);
        BuildSamplePaymentModes(g_paymentModes);
        std::memset(g_taxTable.GetData(), 0, CTaxTable::kDataSize);
        m_share.WriteFile("file93.dat", "");
        m_share.WriteFile("station/trxpaym.dat", std::string(18, '\0'));
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        g_printJob.ResetText(nullptr);
        RentalItemRecord& item = g_rentals.GetItem(kSampleRunningRental);
        item.SetName("Pedalo");
        for (int32_t level = 0; level < RentalItemRecord::kHourlyRateLevels; ++level)
            item.SetHourlyRate(level, 10.0f);
        item.SetSlot(0, 15.0f, 1.0f, "1 heure");
        item.SetSlot(1, 40.0f, 4.0f, "Demi-journee");
    }
    // The server's clock, which every answer sets here, 1 h 25 after the
    // start: 19.17.
    bool StartAtInvoiceTime() {
        return StartWith("server-time " + std::to_string(kSampleRunningStart + 5100) + "\n");
    }
    void TearDown() override {
        std::memset(g_rentals.GetData(), 0, CRentalTable::kItemsSize);
        g_printJob.SetEnabled(0);
        g_printJob.ResetText(nullptr);
        RentalScreenFlow::TearDown();
    }
    std::string Spooled() const { return m_share.ReadFile("file93.dat"); }
};

} // namespace

TEST_F(RentalInvoiceFlow, InvoicePrintsTheRentalLineAndIsPaidInCash) {
    ASSERT_TRUE(StartAtInvoiceTime());
    StartLink(5);
    ASSERT_EQ(g_rentals.OpenRental(kSampleRunningRental), 1);
    const CBill* bill = g_rentals.BuildRentalBill();
    ASSERT_NE(bill, nullptr);
    EXPECT_DOUBLE_EQ(bill->GetSubtotal(0, 0), 19.17);
    // Cash, 20.00 typed; the receipts question answered NO.
    PlatLoadScript("tap 60 130\ntype 2000\nkey ENTER\nkey ENTER\n");
    EXPECT_EQ(g_rentals.InvoiceRental(), 0);
    EXPECT_EQ(g_rentals.GetCurrentIndex(), CRentalTable::kNoneHeld);
    const std::vector<std::string> log = WaitLog(3);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(JsonField(log[1], "keyword"), "NUMEROFACTURES");
    EXPECT_EQ(JsonField(log[1], "a"), "1");
    const std::string last = WaitLog(99).back();
    EXPECT_EQ(JsonField(last, "keyword"), "PUTLOCATION");
    const RentalRecord saved = AsRecord(LoggedFieldBytes(last, "in", 0));
    EXPECT_EQ(saved.GetEnd(), kSampleRunningStart + 5100);
    EXPECT_GT(saved.GetInvoiceNumber(), 1000);
    EXPECT_EQ(saved.IsClosed(), 1);
    EXPECT_FLOAT_EQ(saved.GetPaymentAmount(0), 20.0f);
    // The bill went to the spool with its rental line: the slot, then the
    // 25 minutes beyond it by the hour.
    const std::string spool = Spooled();
    EXPECT_NE(spool.find("Pedalo"), std::string::npos);
    EXPECT_NE(spool.find("1 heure"), std::string::npos);
    EXPECT_NE(spool.find("0:25 @ $10.00/h"), std::string::npos);
    // The change of 20.00 on 19.17 was shown.
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("Remise = $0.83"), std::string::npos) << g_messages[0];
}

TEST_F(RentalInvoiceFlow, InvoiceWithoutItsNumberIsNeitherPrintedNorSettled) {
    ASSERT_TRUE(StartAtInvoiceTime());
    CServerLink* link = StartLink(5);
    ASSERT_EQ(g_rentals.OpenRental(kSampleRunningRental), 1);
    // While another request is open no request can be opened.
    ASSERT_EQ(link->OpenRequest("TESTECHO", 0, 0), 1);
    PlatLoadScript("key ENTER\n");
    EXPECT_EQ(g_rentals.InvoiceRental(), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Erreur interne");
    EXPECT_TRUE(Spooled().empty());
    // The end is kept; the save could not go either, so the rental is held
    // until it can.
    EXPECT_EQ(g_rentals.GetCurrent().GetEnd(), kSampleRunningStart + 5100);
    EXPECT_EQ(g_rentals.GetCurrentIndex(), kSampleRunningRental);
    int32_t size = 0;
    link->SendBlock(&size, sizeof size);
    link->CloseRequest();
    EXPECT_EQ(g_rentals.SaveRental(), 1);
    EXPECT_EQ(Requests(3), (Keywords{"GETLOCATION 1", "TESTECHO 0", "PUTLOCATION 1"}));
    EXPECT_EQ(AsRecord(LoggedFieldBytes(WaitLog(3)[2], "in", 0)).GetEnd(),
              kSampleRunningStart + 5100);
}

TEST_F(RentalInvoiceFlow, InvoiceNumberRefusedByTheServerEndsTheTerminal) {
    // "refuse NUMEROFACTURES" answers that keyword alone as a refused
    // station: the other requests go through, the invoice number is the
    // link's fatal refusal, before anything is printed.
    ASSERT_TRUE(StartWith("refuse NUMEROFACTURES\n"));
    StartLink(5);
    ASSERT_EQ(g_rentals.OpenRental(kSampleRunningRental), 1);
    ChildOutcome refused = RunInChild([] { g_rentals.InvoiceRental(); });
    EXPECT_EQ(refused.status, 255) << refused.stderrText;
    EXPECT_NE(refused.stderrText.find("link: fatal: ACCESS DENIED"), std::string::npos)
        << refused.stderrText;
    EXPECT_TRUE(Spooled().empty());
    EXPECT_EQ(Requests(2), (Keywords{"GETLOCATION 1", "NUMEROFACTURES 1"}));
}

TEST_F(RentalInvoiceFlow, ScriptsControlLineMovesTheServersClockAndTheChargeOn) {
    // The server's clock stands at the rental's start: the first hour's
    // price. A script's control line moves it 85 minutes on; the screen's
    // next request brings that time here, and the charge follows it.
    const std::string control = m_share.Join("control.txt");
    ASSERT_TRUE(StartWith("server-time " + std::to_string(kSampleRunningStart) + "\n"));
    StartLink(5);
    ASSERT_EQ(g_rentals.OpenRental(kSampleRunningRental), 1);
    EXPECT_DOUBLE_EQ(g_rentals.BuildRentalBill()->GetSubtotal(0, 0), 15.0);
    ASSERT_EQ(g_rentals.SaveRental(), 1);
    setenv("DRAVINQUORIN_CONTROL", control.c_str(), 1);
    PlatLoadScript("control advance 5100\ntap 40 33\ntap 206 300\n");
    EXPECT_EQ(g_rentals.ShowRentalScreen(), -1);
    unsetenv("DRAVINQUORIN_CONTROL");
    EXPECT_EQ(m_share.ReadFile("control.txt"),
              "server-time " + std::to_string(kSampleRunningStart) + "\nadvance 5100\n");
    EXPECT_GE(GetNowSeconds(), kSampleRunningStart + 5100);
    EXPECT_LT(GetNowSeconds(), kSampleRunningStart + 5160);
    ASSERT_EQ(g_rentals.OpenRental(kSampleRunningRental), 1);
    EXPECT_DOUBLE_EQ(g_rentals.BuildRentalBill()->GetSubtotal(0, 0), 19.17);
}
