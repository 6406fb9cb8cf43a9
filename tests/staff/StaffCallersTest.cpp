// The callers of the staff screens reach them: the login's session start
// asks about waiting messages and opens them, a driver's menu pass in the
// driver-list mode shows his deliveries, the time clock opens the messages
// and, when open tables refuse a punch-out, the open tables list; a
// delivery's hand-over chooses its driver in the employee chooser, and a
// settled bill's employee meal prints its slip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StaffScreensTestSupport.h"
#include "app/MainMenu.h"
#include "app/MainMenuPass.h"
#include "app/MenuPass.h"
#include "billing/BillTestSupport.h"
#include "billing/SettlementPayments.h"
#include "data/CommerceSetup.h"
#include "delivery/DeliverySettings.h"
#include "order/OrderDocument.h"
#include "sampledata/SampleBilling.h"
#include "staff/TimeCard.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

namespace {

const std::string kListExit = Tap(197, 302);
const std::string kClockMessages = Tap(32, 302);
const std::string kClockAccept = Tap(148, 302);
const std::string kClockExit = Tap(206, 302);

class StaffCallers : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        m_delivery.assign(g_deliverySettings.GetData(),
                          g_deliverySettings.GetData() + DeliverySettingsRecord::kSize);
    }
    void TearDown() override {
        std::memcpy(g_deliverySettings.GetData(), m_delivery.data(), m_delivery.size());
        StaffScreensTest::TearDown();
    }
    // The waiter's card with a shift open since 09:00, as the server serves it.
    void PutOpenShift() {
        auto card = std::make_unique<CTimeCard>();
        BuildSampleTimeCard(kSampleWaiter, *card);
        card->Record(3).SetPunchIn(LocalTime(2026, 12, 15, 9, 0));
        card->Record(3).SetActualPunchIn(LocalTime(2026, 12, 15, 8, 58, 12));
        std::string bytes(CTimeCard::kCardSize + CTimeCard::kScheduleSize, '\0');
        card->GetCardBytes(reinterpret_cast<uint8_t*>(bytes.data()));
        card->GetScheduleBytes(reinterpret_cast<uint8_t*>(bytes.data()) + CTimeCard::kCardSize);
        bytes.append(reinterpret_cast<const char*>(card->GetBreakTypes()),
                     CTimeCard::kBreakTypesSize);
        m_share.WriteFile("testserver/HORODATEUR-" + std::to_string(kSampleWaiter) + ".bin", bytes);
    }
    std::vector<uint8_t> m_delivery;
};

// The sample waiter's number as the server's switches and notes write it.
const std::string W = std::to_string(kSampleWaiter);

} // namespace

TEST_F(StaffCallers, LoginAsksAboutWaitingMessagesAndOpensThem) {
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kScreenFlags] = 0x08;
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kMessagesAtLogin] = 0x01;
    StartServer("message " + W + " " + std::to_string(kSampleManager) + " Reunion\nmessage " + W + " " +
                    std::to_string(kSampleCashier) + " Caisse\n",
                LocalTime(2026, 12, 15, 12, 0));
    g_employeeTable.SetCurrent(kSampleWaiter);
    SessionState session;
    Script(kYes + "shot login_messages\n" + kListExit);
    RunCall([&] {
        SetUpSession(session);
        return 0;
    });
    EXPECT_EQ(NotesOf("CHECKEMAIL"), (std::vector<std::string>{"messages 2"}));
    EXPECT_EQ(NotesOf("GETEMAILLISTFOLDER"),
              (std::vector<std::string>{"folder 0 employee " + W + " count 2"}));
    ExpectShotIn("staff", "login_messages");
}

TEST_F(StaffCallers, DriverInDriverListModeSeesHisDeliveries) {
    std::memset(g_deliverySettings.GetData(), 0, DeliverySettingsRecord::kSize);
    g_deliverySettings.GetData()[23] = 1; // deliveries by driver lists
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_employeeTable.SetCurrent(kSampleDriver);
    LoginState login;
    SessionState session;
    MenuPass pass(login, session);
    CKeypadBox keypad("", "");
    pass.keypad = &keypad;
    Script("wait 13000\n" + Tap(197, 302));
    RunCall([&] {
        CScreenWindow window(0, 0, 0, 1);
        ChooseMenuValue(pass, window);
        return 0;
    });
    EXPECT_EQ(pass.choice, -1);
    // Asked at once and after each 5 s without input (at 6 s and 12 s).
    EXPECT_EQ(NotesOf("GETDELIVERYINFO"),
              (std::vector<std::string>(3, "driver " + std::to_string(kSampleDriver))));
}

TEST_F(StaffCallers, TimeClockOpensTheMessages) {
    StartServer("message " + W + " " + std::to_string(kSampleManager) + " Reunion\n",
                LocalTime(2026, 12, 15, 9, 30));
    Script(kClockMessages + kListExit + kClockExit);
    EXPECT_EQ(RunCall([] { return g_timeClockConfig.RunTimeClock(kSampleWaiter); }), 0);
    EXPECT_EQ(NotesOf("GETEMAILLISTFOLDER"),
              (std::vector<std::string>{"folder 0 employee " + W + " count 1"}));
}

TEST_F(StaffCallers, OpenTablesRefusingAPunchOutAreListed) {
    g_employeeTable.GetProfileTable().At(kSampleProfileWaiter).SetUInt8(146, 0x01);
    PutOpenShift();
    StartServer("has-tables " + W + "\n", LocalTime(2026, 12, 15, 17, 0));
    Script(kYes + kClockAccept + kYes + kYes + kListExit + kClockExit);
    EXPECT_EQ(RunCall([] { return g_timeClockConfig.RunTimeClock(kSampleWaiter); }), 0);
    EXPECT_EQ(RecordingButton::Texts(),
              (std::vector<std::string>{"Error: There are\ropened tables"}));
    // View 1 of the waiter: kind 4, his number.
    EXPECT_EQ(NotesOf("GETEMPLOYETABLES"),
              (std::vector<std::string>{"kind 4 who " + W + " entries 9 names 9"}));
}

TEST_F(StaffCallers, DeliveryHandOverChoosesTheDriverInTheChooser) {
    // With hand-over by driver choice, the chooser lists everyone who may
    // log in; the driver's button gives him the delivery, whose used seats
    // are marked as handed over. Exit gives it to nobody.
    g_commerceSetup.GetData()[450] |= 8;
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_employeeTable.SetCurrent(kSampleCashier);
    constexpr float kCellW = (236.0f - 3.0f) / 3.0f;
    constexpr float kCellH = (288.0f - 15.0f) / 8.0f;
    struct Case {
        const char* what;
        std::string script;
        int32_t result;
        int32_t owner;
        int32_t seatMark;
    };
    const Case cases[] = {
        {"driver chosen", "shot delivery_driver_choice\n" + TapCell(8, 3, 15, kCellW, kCellH), 1,
         kSampleDriver, 4001},
        {"Exit", Tap(197, 302), 0, kSampleCashier, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(-40);
        g_orderDoc.SetOwnerEmployee(kSampleCashier);
        g_orderDoc.LiveData().SetBlockUsed(0, 1);
        Script(c.script);
        EXPECT_EQ(RunCall([] { return g_orderDoc.RunBillPicker(0, -1); }), c.result);
        EXPECT_EQ(g_orderDoc.GetOwnerEmployee(), c.owner);
        EXPECT_EQ(g_orderDoc.LiveData().GetBlockUsed(0), c.seatMark);
    }
    ExpectShotIn("staff", "delivery_driver_choice");
    g_orderDoc.Clear();
}

TEST_F(StaffCallers, SettledEmployeeMealPrintsItsSlipFirst) {
    // A payment in the employee meal mode, as the settlement's receipts
    // print them: the meal slip for the employee the payment names, by the
    // one who settles, for the bill's waiter, then the payment receipt.
    std::vector<uint8_t> modes(g_paymentModes.GetData(),
                               g_paymentModes.GetData() + g_paymentModes.GetDataSize());
    BuildSamplePaymentModes(g_paymentModes);
    g_paymentModes.Record(kSampleModeMeal).SetInt8(PaymentModeRecord::kReceipt, 2);
    g_employeeTable.SetCurrent(kSampleManager);
    std::unique_ptr<CBill> bill = NewBill();
    bill->Data().SetBillNumber(4711);
    bill->Data().SetEmployee(kSampleWaiter);
    SetPayment(*bill, 0, kSampleModeMeal, 12.5f);
    bill->Data().SetPaymentReference(0, kSampleCashier + 1);
    Script("");
    EXPECT_EQ(RunCall([&] {
                  return ReprintPaymentReceipts(*bill, SettlementMode::OpenBill, -1, nullptr, 1);
              }),
              1);
    std::memcpy(g_paymentModes.GetData(), modes.data(), modes.size());
    const std::string spool = m_share.ReadFile("file93.dat");
    ASSERT_GE(SpooledRecords(), 2);
    SpoolRecord first;
    std::memcpy(first.Bytes(), spool.data(), SpoolRecord::kSize);
    const std::string text(reinterpret_cast<const char*>(first.Bytes() + SpoolRecord::kText),
                           static_cast<size_t>(first.GetInt16(SpoolRecord::kTextLength)));
    constexpr size_t kFiscalBlock = 9 + 1688;
    ASSERT_GT(text.size(), kFiscalBlock);
    EXPECT_TRUE(MatchesStaffGolden(text.substr(kFiscalBlock), "meal_slip_bill"));
}
