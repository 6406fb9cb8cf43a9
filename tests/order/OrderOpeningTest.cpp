// Opening an order from the main menu, in process against the test server:
// the loop over each order-screen result with the requests it sends and the
// pass state it leaves, the void of a closed invoice copied into the bills,
// invoice numbers against table numbers, and the rights.
#include "OrderFlowSupport.h"

#include "app/MenuActions.h"
#include "app/OrderOpening.h"
#include "billing/Bill.h"
#include "billing/BillDataBlock.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ItemTable.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleTaxes.h"
#include "widgets/KeypadBox.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class OrderOpening : public OrderFlow {
protected:
    void SetUp() override {
        OrderFlow::SetUp();
        m_keypad = std::make_unique<CKeypadBox>("", "");
        m_pass.keypad = m_keypad.get();
    }
    // The keywords logged from index on.
    Lines KeywordsFrom(size_t from, size_t count) const {
        const Lines all = Requests(from + count);
        Lines out;
        for (size_t i = from; i < all.size(); ++i)
            out.push_back(all[i].substr(0, all[i].find(' ')));
        return out;
    }
    LoginState m_login;
    SessionState m_session;
    MenuPass m_pass{m_login, m_session};
    std::unique_ptr<CKeypadBox> m_keypad;
};

TEST_F(OrderOpening, EachResultOfTheOrderScreen) {
    struct Case {
        std::vector<int32_t> results; // what the screen returns, in turn
        std::vector<int32_t> bills;   // the bill each run was given
        Lines requests;               // after the opening
        int32_t forcedChoice;
        int32_t stay;
        const char* answers; // message boxes
    };
    const std::vector<Case> cases = {
        {{1}, {0}, {"PUTTABLEUNLOCK"}, 0, 0, ""},
        {{-1}, {0}, {"PUTTABLEUNLOCK"}, 1, 1, ""},
        {{27}, {0}, {"TRANSFERTABLEUNLOCK"}, 0, 0, ""},
        {{5}, {0}, {}, 0, 0, ""},
        // Seats: 1005 opens bill 5; 2000 and above 1099 keep to bill 99.
        {{1005, 2000, 27}, {0, 5, 99}, {"TRANSFERTABLEUNLOCK"}, 0, 0, ""},
        {{1003, 1000, 27}, {0, 3, 0}, {"TRANSFERTABLEUNLOCK"}, 0, 0, ""},
        // Results without an action here run the screen again.
        {{3, 4, 1}, {0, 0, 0}, {"PUTTABLEUNLOCK"}, 0, 0, ""},
        // An empty order: the transfers and billing say so and release it.
        {{201}, {0}, {"PUTTABLE", "TRANSFERTABLEUNLOCK"}, 0, 0, "key ENTER\n"},
        {{202}, {0}, {"PUTTABLE", "TRANSFERTABLEUNLOCK"}, 0, 0, "key ENTER\n"},
        {{203}, {0}, {"PUTTABLE", "TRANSFERTABLEUNLOCK"}, 0, 0, "key ENTER\n"},
        {{204}, {0}, {"PUTTABLE", "TRANSFERTABLEUNLOCK"}, 0, 0, "key ENTER\n"},
        {{2}, {0}, {"TRANSFERTABLEUNLOCK"}, 0, 0, "key ENTER\n"},
        // The bar's running bills after a save (not available yet).
        {{300}, {0}, {"PUTTABLEUNLOCK"}, 0, 0, "key ENTER\n"},
    };
    Start();
    size_t logged = 0;
    bool letGo = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.results));
        ASSERT_EQ(Open(115), 1);
        // The opening's GETTABLE is logged once its connection has ended.
        // After a save that let the table go with no reply, the open tables'
        // list is asked first: the server kept that save, the table is not
        // held here.
        const Lines opening = letGo ? Lines({"GETEMPLOYETABLES", "GETTABLE"}) : Lines({"GETTABLE"});
        logged += opening.size();
        const size_t before = logged;
        ASSERT_EQ(KeywordsFrom(before - opening.size(), opening.size()), opening);
        letGo =
            std::find(c.requests.begin(), c.requests.end(), "PUTTABLEUNLOCK") != c.requests.end();
        m_session = SessionState{};
        m_pass.stay = 0;
        std::vector<int32_t> bills;
        size_t turn = 0;
        Script(c.answers);
        RunCall([&] {
            RunOrderLoop(m_pass, [&](int32_t bill) {
                bills.push_back(bill);
                return turn < c.results.size() ? c.results[turn++] : 27;
            });
            return 0;
        });
        EXPECT_EQ(bills, c.bills);
        EXPECT_EQ(KeywordsFrom(before, c.requests.size()), c.requests);
        EXPECT_EQ(m_session.forcedChoice, c.forcedChoice);
        EXPECT_EQ(m_pass.stay, c.stay);
        logged += c.requests.size();
        g_orderDoc.ReleaseTable();
        ++logged;
        ASSERT_EQ(Requests(logged).size(), logged);
    }
}

TEST_F(OrderOpening, VoidedInvoiceIsCopiedNegatedAcrossBills) {
    CBill bill;
    BillDataBlock& data = bill.Data();
    struct Line {
        uint16_t item;
        float quantity;
        float second;
        uint8_t flags;
    };
    const Line lines[] = {
        {6, 2.0f, 44.0f, 0},
        {51, 2.0f, 0.0f, BillDataBlock::kModifierLine},
        {0x0103, 1.0f, 3.0f, BillDataBlock::kNonItemLine},
        // A charge without a quantity keeps its amount as its price.
        {12, 0.0f, 4.0f, 0},
    };
    for (int32_t i = 0; i < 4; ++i) {
        data.SetLineItemId(i, lines[i].item);
        data.SetLineQuantity(i, lines[i].quantity);
        data.SetLineAmount(i, lines[i].second);
        data.SetLineSecondAmount(i, lines[i].second);
        data.SetLineFlags(i, lines[i].flags);
    }
    g_orderDoc.Clear();
    // Bill 0 has room for one line only: the rest go to bill 1.
    g_orderDoc.SetLineCount(0, OrderLineBlock::kLines - 1);
    ASSERT_EQ(CopyVoidedInvoice(bill), 1);
    const OrderDataRecord& d = g_orderDoc.LiveData();
    EXPECT_EQ(d.GetLineItem(0, 199), 6);
    EXPECT_EQ(d.GetLineQuantity(0, 199), -2.0f);
    EXPECT_EQ(d.GetLinePrice(0, 199), 22.0f);
    EXPECT_EQ(d.GetLineFlags(0, 199), 16);
    EXPECT_EQ(d.GetLineFlags(1, 0), 16 | 32);
    EXPECT_EQ(d.GetLineFlags(1, 1), 16 | 64);
    EXPECT_EQ(d.GetLinePrice(1, 1), 3.0f);
    EXPECT_EQ(d.GetLineItem(1, 2), 12);
    EXPECT_EQ(d.GetLinePrice(1, 2), 4.0f);

    // With every bill full the copy fails.
    g_orderDoc.Clear();
    for (int32_t b = 0; b < OrderDataRecord::kBlocks; ++b)
        g_orderDoc.SetLineCount(b, OrderLineBlock::kLines);
    EXPECT_EQ(CopyVoidedInvoice(bill), 0);
}

// The sample's items of its closed invoice (soup, steak and the charged
// side), its taxes and popups: what the invoice was sold with.
void UseSampleCatalogue(std::vector<int32_t>& stored) {
    auto items = std::make_unique<CItemTable>();
    BuildSampleItems(*items);
    for (int32_t id : {kSampleItemSoup, kSampleItemSteak, 3}) {
        ASSERT_EQ(g_itemTable.StoreItem(items->GetRecord(id), id, -1), 1);
        stored.push_back(id);
    }
    BuildSampleTaxes(g_taxTable);
    BuildSamplePopups(g_popupTable);
}

TEST_F(OrderOpening, VoidOfAClosedInvoiceRefundsTheTaxesItTook) {
    UseSampleCatalogue(m_items);
    struct Case {
        const char* name;
        float storedProvincial; // what the invoice took
        float refund;           // the void bill's total
    } cases[] = {
        {"taxes as the setup gives them", 3.93f, -43.31f},
        // Sold when the provincial rate was lower: the refund gives back what
        // the guest paid, not what today's rate would give.
        {"taxes below today's setup", 3.74f, -43.12f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto invoice = std::make_unique<CBill>();
        BuildSampleClosedBill(*invoice);
        invoice->Data().SetTaxAmount(kSampleTaxProvincial, c.storedProvincial);
        g_orderDoc.Clear();
        ASSERT_EQ(CopyVoidedInvoice(*invoice), 1);
        const CBill* refund = g_orderDoc.BuildBill(0, 0);
        ASSERT_NE(refund, nullptr);
        EXPECT_FLOAT_EQ(static_cast<float>(refund->GetSubtotal(0, 0)), -37.5f);
        EXPECT_FLOAT_EQ(static_cast<float>(refund->GetTaxAmount(kSampleTaxFederal)), -1.88f);
        EXPECT_FLOAT_EQ(static_cast<float>(refund->GetTaxAmount(kSampleTaxProvincial)),
                        -c.storedProvincial);
        EXPECT_FLOAT_EQ(static_cast<float>(refund->GetSubtotal(1, 1)), c.refund);
    }
}

TEST_F(OrderOpening, SampleClosedInvoiceCarriesTheTaxesOfTheSampleSetup) {
    UseSampleCatalogue(m_items);
    auto invoice = std::make_unique<CBill>();
    BuildSampleClosedBill(*invoice);
    // The same lines billed afresh: taxes from the tax setup alone.
    ASSERT_EQ(CopyVoidedInvoice(*invoice), 1);
    OrderDataRecord& d = g_orderDoc.LiveData();
    d.SetBillByte(0, OrderBillRecord::kFlags, 0);
    const CBill* fresh = g_orderDoc.BuildBill(0, 0);
    ASSERT_NE(fresh, nullptr);
    for (int32_t t : {kSampleTaxFederal, kSampleTaxProvincial})
        EXPECT_FLOAT_EQ(static_cast<float>(fresh->GetTaxAmount(t)),
                        -static_cast<float>(invoice->GetTaxAmount(t)))
            << t;
    EXPECT_FLOAT_EQ(static_cast<float>(fresh->GetSubtotal(1, 1)),
                    -(invoice->GetPaymentAmount(0) + invoice->GetPaymentAmount(1)));
}

TEST_F(OrderOpening, InvoiceNumbersAgainstTableNumbers) {
    struct Case {
        int32_t serviceMode;
        const char* text;
        bool invoice;
    };
    const Case cases[] = {
        {kServiceTables, "1234", true},    {kServiceTables, "123", false},
        {kServiceTables, "5", false},      {kServiceCashier, "12", true},
        {kServiceCashier, "123456", true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_session.serviceMode = c.serviceMode;
        m_pass.choice = kChoiceEnter;
        m_pass.runningBill = 0;
        m_pass.typedService = 0;
        m_keypad->SetText(c.text);
        const size_t before = Log(0).size();
        Script("key ENTER\n");
        const int32_t read = RunCall([&] { return ReadInvoiceEntry(m_pass); });
        EXPECT_EQ(read, c.invoice ? 1 : 0);
        if (c.invoice) {
            EXPECT_EQ(KeywordsFrom(before, 1), Lines({"GETTABLEBYFACTURE"}));
        } else {
            EXPECT_EQ(m_pass.choice, kChoiceEnter);
            EXPECT_EQ(Log(0).size(), before);
        }
    }
}

TEST_F(OrderOpening, RightsAndTableNumbersPastTheTablesEndThePassBeforeAnyRequest) {
    struct Case {
        const char* text;
        int32_t runningBill;
        int32_t takeOut;
        int32_t offset; // profile byte that takes the right away
        uint8_t value;
        const char* message;
    };
    const Case cases[] = {
        {"12", 0, 0, 51, 1, "You don't have\raccess to tables"},
        {"12", 0, 1, 145, 1, "You don't have\raccess to "},
        {"-50", 0, 0, 29, 1, "access to quick service"},
        {"10005", 1, 0, 156, 0, "access running bill"},
        // With every right: numbers past the tables name the range.
        {"950", 0, 0, 51, 0, "Minimum=0\rMaximum=899"},
        {"-101", 0, 0, 51, 0, "Minimum=0\rMaximum=899"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        BuildSampleStaff(g_employeeTable);
        g_employeeTable.SetCurrent(kSampleWaiter);
        // Whichever profile is in force for the waiter's shift.
        CJobProfileTable& profiles = g_employeeTable.GetProfileTable();
        for (int32_t p = 0; p < 8; ++p)
            profiles.At(p).SetInt8(c.offset, static_cast<int8_t>(c.value));
        OrderMessages::Texts().clear();
        m_pass.clientMode = 0;
        m_pass.runningBill = c.runningBill;
        m_pass.takeOut = c.takeOut;
        m_keypad->SetText(c.text);
        const size_t before = Log(0).size();
        Script("key ENTER\n");
        EXPECT_EQ(RunCall([&] { return OpenAndPrepareOrder(m_pass); }), 0);
        ASSERT_FALSE(OrderMessages::Texts().empty());
        EXPECT_NE(OrderMessages::Texts().back().find(c.message), std::string::npos)
            << OrderMessages::Texts().back();
        EXPECT_EQ(Log(0).size(), before);
    }
}

} // namespace

namespace {

TEST_F(OrderOpening, OnlyAnOrderThisPassOpenedIsReleased) {
    struct Case {
        const char* control;
        uint8_t choosesMode; // profile byte 33: 0 asks the price mode
        const char* script;
        Lines requests;
        const char* message;
    };
    const Case cases[] = {
        // Held by another station: refused, and no unlock names its table.
        {"reply 115 TABLEOPENED 3 7\n", 1, "key ENTER\n", {"GETTABLE"}, "Table opened by"},
        // Opened, but no price mode is in force: released.
        {"", 1, "key ENTER\n", {"GETTABLE", "TRANSFERTABLEUNLOCK"}, "Closed workstation"},
        // The price mode asked and the question left: released.
        {"", 0, "shot open_price_mode\nkey ESC\n", {"GETTABLE", "TRANSFERTABLEUNLOCK"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Start(c.control);
        // The log goes on across the server's runs.
        const size_t before = Log(0).size();
        CJobProfileTable& profiles = g_employeeTable.GetProfileTable();
        for (int32_t p = 0; p < 8; ++p)
            profiles.At(p).SetInt8(33, static_cast<int8_t>(c.choosesMode));
        OrderMessages::Texts().clear();
        m_pass.clientMode = 0;
        m_pass.runningBill = 0;
        m_pass.takeOut = 0;
        m_pass.orderLoaded = 0;
        m_keypad->SetText("15");
        Script(c.script);
        EXPECT_EQ(RunCall([&] { return OpenAndPrepareOrder(m_pass); }), 0);
        Lines keywords = KeywordsFrom(before, c.requests.size());
        EXPECT_EQ(keywords, c.requests);
        if (c.message[0] != '\0') {
            ASSERT_FALSE(OrderMessages::Texts().empty());
            EXPECT_NE(OrderMessages::Texts().front().find(c.message), std::string::npos)
                << OrderMessages::Texts().front();
        } else {
            ExpectShotIn("order", "open_price_mode");
        }
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
    }
}

} // namespace

namespace {

TEST_F(OrderOpening, OpenOrdersInvoiceIsReleasedWhenItOpensNoTable) {
    // The served order carries no number (below 100): the keypad text
    // becomes "999", which names no table, so the pass ends, and the order
    // the lookup locked is released; the order screen never runs.
    Start("invoice-open 7003\n");
    m_session.serviceMode = kServiceCashier;
    m_pass.choice = kChoiceEnter;
    m_keypad->SetText("7003");
    Script("");
    RunCall([&] {
        OpenOrderFromMenu(m_pass);
        return 0;
    });
    EXPECT_EQ(m_pass.orderLoaded, 1);
    EXPECT_EQ(m_pass.pendingBill, 0);
    EXPECT_STREQ(m_keypad->GetText(), "999");
    EXPECT_EQ(Requests(2), Lines({"GETTABLEBYFACTURE 0 " + std::to_string(kSampleWaiter),
                                  "TRANSFERTABLEUNLOCK 0 0"}));

    // An invoice's table that the employee may not open is refused and
    // released as well.
    ASSERT_EQ(Open(115), 1);
    CJobProfileTable& profiles = g_employeeTable.GetProfileTable();
    for (int32_t p = 0; p < 8; ++p)
        profiles.At(p).SetInt8(51, 1); // no tables
    m_keypad->SetText("15");
    m_pass.orderLoaded = 1;
    Script("key ENTER\n");
    EXPECT_EQ(RunCall([&] { return OpenAndPrepareOrder(m_pass); }), 0);
    ASSERT_FALSE(OrderMessages::Texts().empty());
    EXPECT_NE(OrderMessages::Texts().back().find("access to tables"), std::string::npos);
    const Lines requests = Requests(4);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3], "TRANSFERTABLEUNLOCK 115 0");
}

TEST_F(OrderOpening, PendingInvoiceBillGoesStraightToSettlement) {
    // The server's clock, which the link takes, keeps the screen's time
    // fixed; the owner's name is the test's own.
    std::ofstream(m_share.Join("control.txt")) << "";
    ASSERT_TRUE(m_server.Start(
        m_share.Path(), m_share.Join("server.log"),
        {"--control", m_share.Join("control.txt"), "--server-time", std::to_string(kNowSeconds)}));
    Station(2);
    std::snprintf(reinterpret_cast<char*>(g_employeeTable.GetRecord(kSampleWaiter)) +
                      EmployeeRecord::kName,
                  EmployeeRecord::kNameSize, "%s", "Serveur");
    Item({12, kItemTypeRegular, 4.0f});
    Item({13, kItemTypeRegular, 5.0f});
    BuildSamplePaymentModes(g_paymentModes);
    // Table 15 with one line on each of two seats, billed once: two bills,
    // numbered kSampleNextInvoice and the next, and the chooser between them, left by Exit.
    ASSERT_EQ(Open(115), 1);
    g_orderDoc.AddLine(0, 12, 0, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    g_orderDoc.AddLine(1, 13, 0, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    int32_t screenRuns = 0;
    const auto runner = [&](int32_t) {
        ++screenRuns;
        return screenRuns == 1 ? 2 : 27;
    };
    constexpr const char* kExitTap = "tap 206 302\n";
    Script(std::string("wait 100\n") + kExitTap);
    RunCall([&] {
        RunOrderLoop(m_pass, runner);
        return 0;
    });
    ASSERT_EQ(screenRuns, 1);
    const OrderDataRecord& d = g_orderDoc.LiveData();
    ASSERT_EQ(d.GetBillInt32(1, OrderBillRecord::kInvoiceNumber), kSampleNextInvoice + 1);
    ASSERT_EQ(KeywordsFrom(1, 4),
              Lines({"PUTTABLE", "NUMEROFACTURES", "PUTTABLE", "PUTTABLEUNLOCK"}));

    // What the lookup of the second invoice leaves: the order loaded and locked,
    // its bill pending. The loop bills it without running the order screen,
    // the settlement opens on that bill without the chooser (the waiter may
    // not settle: the preset cash tender is refused), and its Exit ends the
    // billing with the save that unlocks the order.
    m_pass.orderLoaded = 1;
    m_pass.pendingBill = kSampleNextInvoice + 1;
    screenRuns = 0;
    OrderMessages::Texts().clear();
    Script(std::string("key ENTER\nwait 100\nshot open_invoice_settle\n") + kExitTap);
    RunCall([&] {
        RunOrderLoop(m_pass, runner);
        return 0;
    });
    EXPECT_EQ(screenRuns, 0);
    ExpectShotIn("order", "open_invoice_settle");
    EXPECT_EQ(OrderMessages::Texts(), std::vector<std::string>({"Not available"}));
    EXPECT_EQ(KeywordsFrom(5, 2), Lines({"PUTTABLE", "PUTTABLEUNLOCK"}));
    // The separation took the request and cleared it.
    EXPECT_EQ(g_orderDoc.ScreenArea().directSettlement, 0);
}

} // namespace
