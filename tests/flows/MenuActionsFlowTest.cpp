// The main menu's actions through the real program on the sample share: the
// delivery lists (Not paid, To deliver, Void, Deliveries), the running
// bills, the room check, a closed invoice voided from the manager functions
// and from the order screen's invoices, and a walk over every menu value
// and shortcut.
// Keypad buttons are found by their menu value (SampleMenuButtons.h), so
// that buttons added to a menu do not move the taps.
#include "SampleMenuButtons.h"
#include "SampleOrderFlow.h"

#include "app/MenuPass.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleStaffScreens.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Login(const char* pin) {
    return "type " + std::string(pin) + "\nkey ENTER\nwait 300\n";
}

// The tables view's entries: three to a row from the top left.
const std::string kFirstEntry = TapAt(38, 40);
const std::string kThirdEntry = TapAt(178, 40);
// Its bottom row: Modify, Close (To deliver), Review (Deliveries), Void.
const std::string kModify = TapAt(90, 302);
const std::string kClose = TapAt(148, 302);
const std::string kReview = TapAt(32, 302);
const std::string kVoidButton = TapAt(90, 302);
const std::string kNewRunningBill = TapAt(148, 302);
// The YES of a message box.
const std::string kYes = TapAt(173, 185);
const std::string kNo = TapAt(60, 185);
// A recalled closed bill's Void, then the void order's name, the lunch
// price mode and Print.
// Void, a name for it, YES to the void of its card payment, Ok to what
// went back how, the lunch prices, Print and YES to the card's receipt.
const std::string kVoidRecalledAndPrint =
    TapAt(206, 245) + "wait 300\ntype Erreur\nkey ENTER\nwait 300\n" + TapAt(182, 185) +
    "wait 3000\n" + TapAt(120, 185) + "wait 500\n" + TapAt(185, 107) + "wait 300\n" +
    TapAt(148, 304) + "wait 2000\nkey ENTER\nwait 2000\n";

const SampleMenu kLuc{kSampleDeliveryWaiter, kServiceDelivery, {}, {}};
const SampleMenu kManager{kSampleManager, kServiceTables, {}, {}};
const SampleMenu kManagerDelivery{kSampleManager, kServiceDeliveryChosen, {}, {}};
const SampleMenu kCashier{kSampleCashier, kServiceCashier, {}, {}};

// The centre of a main-menu shortcut.
std::string TapShortcut(int32_t index) {
    const MenuShortcut& s = kMenuShortcuts[index];
    return TapAt((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2);
}

class MenuActionsFlow : public SampleOrderFlow {
protected:
    // The run's requests after the login's download, as "KEYWORD a b note".
    std::vector<std::string> RunRequests(const std::string& script,
                                         const std::string& control = "") {
        const size_t before = ParseLog(LogPath()).size();
        m_run = Run(script, control);
        std::vector<std::string> words;
        bool logged = false;
        const std::vector<LoggedRequest> log = Log();
        for (size_t i = before; i < log.size(); ++i) {
            const LoggedRequest& r = log[i];
            if (r.keyword == "CHECKEMAIL") {
                logged = true;
                continue;
            }
            if (logged && r.keyword != "GETNEWIDS")
                words.push_back(r.keyword + " " + std::to_string(r.a) + " " + std::to_string(r.b) +
                                (r.note.empty() ? "" : " " + r.note));
        }
        return words;
    }
    // Whether a request starting with prefix was made, and where.
    static std::ptrdiff_t Find(const std::vector<std::string>& words, const std::string& prefix,
                               size_t from = 0) {
        for (size_t i = from; i < words.size(); ++i)
            if (words[i].rfind(prefix, 0) == 0)
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    static std::string Joined(const std::vector<std::string>& words) {
        std::string out;
        for (const std::string& w : words)
            out += "\n  " + w.substr(0, 140);
        return out;
    }
    // The opening and the save of each delivery, in order.
    static void ExpectOpenedAndSaved(const std::vector<std::string>& words,
                                     const std::vector<int32_t>& orders) {
        size_t at = 0;
        for (int32_t order : orders) {
            const std::string n = std::to_string(order);
            const std::ptrdiff_t open = Find(words, "GETTABLE " + n + " ", at);
            ASSERT_GE(open, 0) << "order " << n << Joined(words);
            const std::ptrdiff_t save = Find(words, "PUTTABLEUNLOCK " + n + " ", open);
            ASSERT_GE(save, 0) << "order " << n << Joined(words);
            EXPECT_NE(words[save].find("unlocked"), std::string::npos) << words[save];
            at = static_cast<size_t>(save) + 1;
        }
    }

    // The menu's profile bytes written into the station's copy of the
    // profiles, or the sample's own values put back.
    void PatchProfile(const SampleMenu* menu, bool patched) {
        if (menu == nullptr)
            return;
        BuildSampleStaff(g_employeeTable);
        const int32_t profile =
            g_employeeTable.GetEmployee(menu->employee).GetUInt8(EmployeeRecord::kProfileNumber);
        for (const auto& [at, byte] : menu->profileBytes)
            PatchStationByte("emplcfg.dat", int64_t{profile} * JobProfileRecord::kSize + at,
                             patched ? byte
                                     : g_employeeTable.GetProfileTable().At(profile).GetUInt8(
                                           static_cast<size_t>(at)));
    }

    TerminalRun m_run;
};

TEST_F(MenuActionsFlow, NotPaidOpensTheChosenDeliveryAsItsOrder) {
    const auto words =
        RunRequests(Login(kSampleDeliveryWaiterPin) + TapMenuButton(kLuc, kChoiceNotPaid) +
                    "wait 300\n" + kFirstEntry + "wait 500\nshot flow_not_paid_order\n");
    EXPECT_EQ(m_run.status, 3) << m_run.errors;
    ASSERT_GE(Find(words, "GETEMPLOYETABLES 0 -1"), 0) << Joined(words);
    // The list's first delivery, 9, opened with its client.
    const std::ptrdiff_t open = Find(words, "GETTABLE -9 ");
    ASSERT_GE(open, 0) << Joined(words);
    EXPECT_GE(Find(words, "GETCLIENT", open), 0) << Joined(words);
    ExpectShot("flow_not_paid_order", "app");
}

TEST_F(MenuActionsFlow, ToDeliverSendsOrTakesBackTheSelectedDeliveries) {
    // Drivers are assigned (delivery settings byte 16), so that several
    // deliveries can be selected.
    const std::string control = "delivery-byte 16 1\n";
    SampleMenu luc = kLuc;
    luc.deliveryBytes = {{16, 1}};
    const std::string pick = Login(kSampleDeliveryWaiterPin) +
                             TapMenuButton(luc, kChoiceToDeliver) + "wait 300\n" + kFirstEntry +
                             "wait 300\n" + kThirdEntry + "wait 300\n";
    // Close: both go out, the second with the first one's driver.
    auto words = RunRequests(pick + kClose + "wait 500\n" + kExitCode, control);
    EXPECT_EQ(m_run.status, 0) << m_run.errors;
    ASSERT_GE(Find(words, "GETEMPLOYETABLES 0 -2"), 0) << Joined(words);
    ExpectOpenedAndSaved(words, {-9, -23});
    for (const std::string& w : words)
        if (w.rfind("PUTTABLEUNLOCK", 0) == 0) {
            EXPECT_NE(w.find(" owner " + std::to_string(kSampleDeliveryWaiter) + " "),
                      std::string::npos)
                << w;
        }
    // Modify: both are opened, lose their payments and are saved.
    words = RunRequests(pick + kModify + "wait 500\n" + kExitCode, control);
    EXPECT_EQ(m_run.status, 0) << m_run.errors;
    ExpectOpenedAndSaved(words, {-9, -23});
}

TEST_F(MenuActionsFlow, VoidAsksForEachSelectedDeliveryAndVoidsItOnYes) {
    // The manager turns to delivery, opens Void and selects delivery 23 (its
    // details are shown first), then Void asks "Annuller la livraison#23?".
    const std::string pick = Login(kSampleManagerPin) + TapMenuButton(kManager, kChoiceDelivery) +
                             "wait 300\n" + TapMenuButton(kManagerDelivery, kChoiceVoidDelivery) +
                             "wait 300\n" + kThirdEntry + "wait 300\n" + kYes + "wait 300\n" +
                             kVoidButton + "wait 300\nshot flow_void_delivery\n";
    auto words = RunRequests(pick + kYes + "wait 500\n");
    ASSERT_GE(Find(words, "GETEMPLOYETABLES 0 -3"), 0) << Joined(words);
    ExpectOpenedAndSaved(words, {-23});
    ExpectShot("flow_void_delivery", "app");
    // NON leaves it as it was.
    words = RunRequests(pick + kNo + "wait 500\n");
    EXPECT_LT(Find(words, "GETTABLE -23 "), 0) << Joined(words);
}

TEST_F(MenuActionsFlow, DeliveriesReviewOpensTheSelectedDelivery) {
    // In the dispatch mode (delivery settings byte 23 = 2) the driver's list
    // of deliveries hands Review of the selected one to the follow-up,
    // which opens it.
    SampleMenu luc = kLuc;
    luc.deliveryBytes = {{23, 2}};
    const auto words =
        RunRequests(Login(kSampleDeliveryWaiterPin) + TapMenuButton(luc, kChoiceDeliveries) +
                        "wait 300\n" + kThirdEntry + "wait 300\n" + kReview + "wait 500\n",
                    "delivery-byte 23 2\n");
    EXPECT_EQ(m_run.status, 3) << m_run.errors;
    const std::ptrdiff_t list = Find(words, "GETEMPLOYETABLES 0 -3");
    ASSERT_GE(list, 0) << Joined(words);
    EXPECT_GE(Find(words, "GETTABLE -23 ", list), 0) << Joined(words);
}

TEST_F(MenuActionsFlow, RunningBillListOpensTheChosenBillOrANewOne) {
    // Paul, the bar's waiter, keeps running bills: the list shows his open
    // ones (the sample's "Bar", 10042), and New asks the server for a
    // number.
    const SampleMenu paul{kSampleWaiterWithPassword, kServiceTables, {}, {}};
    const std::string list = Login(kSampleWaiterWithPasswordPin) +
                             TapMenuButton(paul, kChoiceRunningBill) + "wait 300\n";
    auto words = RunRequests(list + "shot flow_running_bills\n" + kFirstEntry + "wait 500\n");
    EXPECT_EQ(m_run.status, 3) << m_run.errors;
    ASSERT_GE(Find(words, "GETEMPLOYETABLES 3 " + std::to_string(kSampleWaiterWithPassword)), 0)
        << Joined(words);
    EXPECT_GE(Find(words, "GETTABLE 10042 "), 0) << Joined(words);
    ExpectShot("flow_running_bills", "app");

    words = RunRequests(list + kNewRunningBill + "wait 500\n");
    const std::ptrdiff_t number = Find(words, "GETRUNNINGBILLNUMBER");
    ASSERT_GE(number, 0) << Joined(words);
    EXPECT_GE(Find(words, "GETTABLE 10001 ", number), 0) << Joined(words);
}

TEST_F(MenuActionsFlow, TableInTheRunningBillListIsRefusedWithItsNumber) {
    // A server that lists Marie's table 12 among Paul's running bills: the
    // touch on it says that it is no running bill and leaves Paul at the
    // menu, whose Running bill opens the list again; the table is not
    // opened.
    SampleTableRows rows;
    SampleTableRows::Row table;
    table.employee = kSampleWaiter;
    table.key = 112;
    SampleTableRows::Row bill;
    bill.employee = kSampleWaiterWithPassword;
    bill.key = 10042;
    bill.name = "Bar";
    rows.rows = {table, bill};
    const std::vector<uint8_t> bytes = EncodeEmployeeTables(rows, true);
    m_dir.MakeFolder("share/testserver");
    m_dir.WriteFile("share/testserver/GETEMPLOYETABLES-" +
                        std::to_string(kSampleWaiterWithPassword) + ".bin",
                    std::string(bytes.begin(), bytes.end()));
    const SampleMenu paul{kSampleWaiterWithPassword, kServiceTables, {}, {}};
    const std::string list = TapMenuButton(paul, kChoiceRunningBill) + "wait 300\n";
    const auto words = RunRequests(Login(kSampleWaiterWithPasswordPin) + list + kFirstEntry +
                                   "wait 300\nshot running_bill_refused\n" + TapAt(120, 160) +
                                   "wait 300\n" + list);
    EXPECT_EQ(m_run.status, 3) << m_run.errors;
    ExpectShot("running_bill_refused", "app");
    const std::string asked = "GETEMPLOYETABLES 3 " + std::to_string(kSampleWaiterWithPassword);
    const std::ptrdiff_t first = Find(words, asked);
    ASSERT_GE(first, 0) << Joined(words);
    EXPECT_GE(Find(words, asked, static_cast<size_t>(first) + 1), 0) << Joined(words);
    EXPECT_LT(Find(words, "GETTABLE 112 "), 0) << Joined(words);
}

TEST_F(MenuActionsFlow, RoomCheckTakesTheTypedRoomOrAsksForIt) {
    // Typed first, then asked by the room prompt: the same check of room 214
    // (what the guest screens show is the room link's own).
    for (const std::string& script :
         {Login(kSampleWaiterPin) + "type 214\n" + TapShortcut(kShortcutRoomCheck) + "wait 500\n",
          Login(kSampleWaiterPin) + TapShortcut(kShortcutRoomCheck) +
              "wait 300\ntype 214\nkey ENTER\nwait 500\n"}) {
        const auto words = RunRequests(script);
        EXPECT_EQ(m_run.status, 3) << m_run.errors;
        EXPECT_GE(Find(words, "CHECKCHAMBRE 0 0 room 214 amount 0.00"), 0) << Joined(words);
    }
}

TEST_F(MenuActionsFlow, ClosedInvoiceVoidedFromFunctionsOrTheInvoicesKeyIsRefunded) {
    // The cashier's last closed invoice, 5003, is recalled through Functions,
    // "Revoir les factures", "Factures de l'employe", or through the
    // quick-service order's "< < FACTURES"; its Void reverses its card
    // payment and opens the void order, and Print refunds in cash the rest of
    // what the invoice took.
    const std::string fromFunctions = TapMenuButton(kCashier, kChoiceFunctions) + "wait 500\n" +
                                      TapAt(120, 270) + "wait 300\n" + TapAt(120, 48) +
                                      "wait 500\n";
    const std::string fromOrderScreen = TapMenuButton(kCashier, kChoiceQuickService) +
                                        "wait 300\ntype Client\nkey ENTER\nwait 300\n" +
                                        TapAt(185, 107) + "wait 300\n" + TapAt(60, 15) +
                                        "wait 500\n";
    for (const std::string& recall : {fromFunctions, fromOrderScreen}) {
        const auto words =
            RunRequests(Login(kSampleCashierPin) + recall + kVoidRecalledAndPrint + kExitCode);
        EXPECT_EQ(m_run.status, 0) << m_run.errors;
        const std::ptrdiff_t recalled =
            Find(words, "GETINVOICE 0 " + std::to_string(kSampleCashier));
        ASSERT_GE(recalled, 0) << Joined(words);
        const std::ptrdiff_t fetched =
            Find(words, "GETTABLEBYFACTURE 0 " + std::to_string(kSampleCashier) + " invoice 5003",
                 recalled);
        ASSERT_GE(fetched, 0) << Joined(words);
        const std::ptrdiff_t save = Find(words, "PUTTABLEUNLOCK 50 ", fetched);
        ASSERT_GE(save, 0) << Joined(words);
        EXPECT_NE(words[save].find("paid 0{1:-20.00}{0:-23.31}"), std::string::npos) << words[save];
    }
}

TEST_F(MenuActionsFlow, WalksEveryMenuAction) {
    // Each menu value from the login: the request that shows its screen was
    // reached ("" where it asks nothing of the server), and the run waits on
    // that screen at the end of its script (status 3), never ending on its
    // own. Member and the shortcuts keep to what their screens ask today.
    SampleMenu invoices = kCashier;
    invoices.settingsBytes = {{28, 2}};
    const SampleMenu marie{kSampleWaiter, kServiceTables, {}, {}};
    SampleMenu dispatch = kLuc;
    dispatch.deliveryBytes = {{23, 2}};
    const SampleMenu paul{kSampleWaiterWithPassword, kServiceTables, {}, {}};
    // The manager with the requisition-transfer right (profile byte 132 = 2):
    // Requisition transfer takes the keypad's eighth place, Requisition
    // after it is left out.
    SampleMenu transfers = kManager;
    transfers.profileBytes = {{132, 2}};
    // Last number offers again the telephone typed in an earlier pass of
    // Delivery (the sample client's), once its client form is left.
    const std::string typedPhone = TapMenuButton(marie, kChoiceDelivery) +
                                   "wait 300\ntype 5550187\nkey ENTER\nwait 500\n" +
                                   TapAt(210, 305) + "wait 300\n";
    // The requisition search without new requisitions: Search, then the
    // marked requisition 102 of the list, loaded for its transfer.
    const std::string searchAndPick = "wait 300\n" + TapAt(30, 300) + "wait 500\n" + TapAt(100, 56);
    struct Case {
        const char* what;
        const char* pin;
        std::string taps;
        std::string control;
        std::string request; // the first request of the action
        int dated = 0;       // 1: it shows the date or clock times: no reference image
        // Passes before the menu's shot that the action builds on; the
        // action repeats the request the prelude made.
        std::string prelude = "";
        // Profile bytes of that menu's employee, in the station's copy of
        // the profiles for this case only.
        const SampleMenu* profile = nullptr;
    };
    const Case cases[] = {
        {"Table", kSampleWaiterPin, TapMenuButton(marie, kChoiceTable), "", ""},
        {"Functions", kSampleWaiterPin, TapMenuButton(marie, kChoiceFunctions), "", ""},
        {"Quick service", kSampleWaiterPin, TapMenuButton(marie, kChoiceQuickService), "",
         "GETCOUNTDOWNS"},
        {"Delivery", kSampleWaiterPin, TapMenuButton(marie, kChoiceDelivery), "", ""},
        {"Take-out", kSampleWaiterPin, TapMenuButton(marie, kChoiceTakeOut), "",
         "GETEMPLOYETABLES 1 "},
        {"Member", kSampleWaiterPin, TapMenuButton(marie, kChoiceMember), "", ""},
        {"Rentals", kSampleWaiterPin, TapMenuButton(marie, kChoiceRentals), "", "", 1},
        {"Running bill", kSampleWaiterWithPasswordPin, TapMenuButton(paul, kChoiceRunningBill), "",
         "GETEMPLOYETABLES 3 "},
        {"Invoice", kSampleCashierPin, TapMenuButton(invoices, kChoiceInvoice),
         "stamp settings 2\nsettings-byte 28 2\n", "GET50LASTINVOICES"},
        {"CMD", kSampleWaiterPin, TapShortcut(kShortcutCmd), "", ""},
        {"Room check", kSampleWaiterPin, TapShortcut(kShortcutRoomCheck), "", ""},
        {"Agenda", kSampleWaiterPin, TapShortcut(kShortcutAgenda), "", ""},
        {"Not paid", kSampleDeliveryWaiterPin, TapMenuButton(kLuc, kChoiceNotPaid), "",
         "GETEMPLOYETABLES 0 -1"},
        {"To deliver", kSampleDeliveryWaiterPin, TapMenuButton(kLuc, kChoiceToDeliver), "",
         "GETEMPLOYETABLES 0 -2"},
        {"Search order", kSampleDeliveryWaiterPin, TapMenuButton(kLuc, 104), "",
         "SEARCHDELIVERYLIST"},
        {"Void", kSampleManagerPin,
         TapMenuButton(kManager, kChoiceDelivery) + "wait 300\n" +
             TapMenuButton(kManagerDelivery, kChoiceVoidDelivery),
         "", "GETEMPLOYETABLES 0 -3"},
        {"Deliveries", kSampleDeliveryWaiterPin, TapMenuButton(dispatch, kChoiceDeliveries),
         "delivery-byte 23 2\n", "GETEMPLOYETABLES 0 -3"},
        {"Dispatch", kSampleDeliveryWaiterPin, TapMenuButton(dispatch, kChoiceDispatch),
         "delivery-byte 23 2\n", "", 1},
        {"Last number", kSampleWaiterPin, TapShortcut(kShortcutLastNumber), "delivery-byte 71 1\n",
         "CHECKCLIENT", 0, typedPhone},
        {"Auto exit", kSampleWaiterPin, TapShortcut(kShortcutAutoExit),
         "stamp settings 2\nsettings-byte 193 1\n", ""},
        {"Requisition transfer", kSampleManagerPin, TapMenuButton(transfers, 200) + searchAndPick,
         "", "RECHERCHEREQUISITION", 0, "", &transfers},
        {"Requisition", kSampleManagerPin, TapMenuButton(kManager, 201), "", "", 1},
    };
    const auto pixels = [this](const std::string& name) {
        std::vector<uint16_t> out;
        int32_t w = 0;
        int32_t h = 0;
        EXPECT_EQ(PlatReadPng565(ShotsFolder() + "/" + name + ".png", &out, &w, &h), 1) << name;
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "walk_take_out" for "Take-out".
        std::string shot = "walk_";
        for (const char* p = c.what; *p != 0; ++p)
            shot += std::isalpha(static_cast<unsigned char>(*p)) != 0
                        ? static_cast<char>(std::tolower(static_cast<unsigned char>(*p)))
                        : '_';
        PatchProfile(c.profile, true);
        const auto words =
            RunRequests("shot walk_login\n" + Login(c.pin) + c.prelude + "shot walk_menu\n" +
                            c.taps + "wait 500\nshot " + shot + "\n",
                        c.control);
        PatchProfile(c.profile, false);
        EXPECT_EQ(m_run.status, 3) << m_run.errors;
        if (!c.request.empty() && c.prelude.empty()) {
            EXPECT_EQ(Find(words, c.request), 0) << Joined(words);
        } else if (!c.request.empty()) {
            const std::ptrdiff_t first = Find(words, c.request);
            ASSERT_GE(first, 0) << Joined(words);
            EXPECT_GE(Find(words, c.request, static_cast<size_t>(first) + 1), 0) << Joined(words);
        }
        // The action's screen, neither the menu again nor the login, and
        // no "Non disponible" box over it (its reference image).
        const auto shown = pixels(shot);
        EXPECT_TRUE(shown != pixels("walk_menu"));
        EXPECT_TRUE(shown != pixels("walk_login"));
        if (c.dated == 0)
            ExpectShot(shot, "app");
    }
}

} // namespace
