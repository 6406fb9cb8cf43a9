// The closing checks of the service run against stores written by hand: a
// table settled by card as the terminals leave it passes, and each fault
// the checks are there for (a line lost or counted twice, a weighed line at
// another weight or price, an invoice lost,
// a seat neither settled nor open, a lock left, an approval without its
// payment or a payment without its approval, a sale read otherwise than its
// invoice, a card number in a station file) is found.
#include "ServiceChecks.h"
#include "ServiceShare.h"

#include "billing/BillWireRecord.h"
#include "manager/DrawerRecords.h"
#include "order/OrderDocument.h"
#include "order/OrderWire.h"
#include "payments/EftRecords.h"
#include "printing/SpoolRecord.h"
#include "support/TempDir.h"
#include "tables/VoidLogRecord.h"
#include "testserver/CmdDrawers.h"
#include "testserver/Sales.h"
#include "testserver/Store.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace service;

constexpr int32_t kTable = 30;
constexpr int32_t kInvoice = 5004;
constexpr int32_t kCardMode = 7;

// What the test writes into the store: table 30's two colas on seat 1,
// settled (or not) on invoice 5004, paid 5.00 by card and 3.00 in cash.
struct Store {
    int32_t colasOnOrder = 2;
    bool orderKept = true; // a settled table let go keeps no order
    bool settled = true;
    bool invoiceKept = true;
    int32_t colasOnInvoice = 2;
    bool tableOpen = false;
    bool locked = false;
    int32_t approvals = 1;
    float saleCard = 5.0f;
    bool saleKept = true;
    // The drawer of the sale's employee: started with 100.00 before the
    // sale, a deposit of 20.00 taken out and closed after it with 83.00
    // counted (the 3.00 in cash besides), the difference as given.
    bool drawer = false;
    bool drawerLeftOpen = false;
    int32_t drawerDeposits = 1;
    double closeDifference = 0;
    int32_t table = kTable; // where the order and the invoice are
    bool cardTwice = false; // the 5.00 by card paid again instead of the cash
    // The cash handed over as the invoice keeps it, the invoice's subtotal
    // (the two colas, no taxes), and the cash the sale reads.
    float invoiceCash = 3.0f;
    float invoiceSubtotal = 8.0f;
    float saleCash = 3.0f;
    // A tip paid by card on top of the 5.00 (its approval and the invoice's
    // card payment, the invoice's payment adjustment; the card receipt
    // prints it, the sale reads the card without it), and the tip the server
    // keeps as the employee's (-1: the same).
    float tip = 0;
    float tipRecorded = -1;
    // The colas the round took off before its send, one void log each (as
    // the terminal sends them), and each log recorded that many times.
    int32_t voidLogs = 0;
    int32_t voidRecorded = 1;
    // Of those colas, the ones voided once sent (the round ordered them
    // besides its two, sent them and took them off again).
    int32_t voidsSent = 0;
    // A weighed line the round ordered besides (grams; 0: none), after the
    // colas on the order and the invoice, at the weight stored and the
    // invoice's amount (-1: as ordered, at the price of its weight).
    int32_t weighed = 0;
    int32_t weighedStored = -1;
    float weighedAmount = -1;
    int32_t StoredGrams() const { return weighedStored >= 0 ? weighedStored : weighed; }
};

serverstore::Bytes SentOrder(const Store& s) {
    auto order = std::make_unique<COrderDocument>(true);
    OrderDataRecord& d = order->LiveData();
    for (int32_t l = 0; l < s.colasOnOrder; ++l) {
        d.SetLineItem(0, l, kColaItem);
        d.SetLineQuantity(0, l, 1.0f);
    }
    int32_t lines = s.colasOnOrder;
    if (s.StoredGrams() > 0) {
        d.SetLineItem(0, lines, static_cast<uint16_t>(SampleWeighedItem().id));
        d.SetLineQuantity(0, lines++, s.StoredGrams() / 1000.0f);
    }
    order->SetLineCount(0, lines);
    d.SetBlockUsed(0, static_cast<int16_t>(s.settled ? 3001 : 1));
    d.SetBillEntry(0, 0, static_cast<int16_t>(s.settled ? 3001 : 1));
    d.SetBillInt32(0, OrderBillRecord::kInvoiceNumber, kInvoice);
    std::vector<uint8_t> bytes(orderwire::kBufferSize);
    int32_t length = 0;
    order->PackOrder(bytes.data(), &length);
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

serverstore::Bytes Invoice(const Store& s) {
    BillWireRecord r;
    r.SetBillNumber(kInvoice);
    r.SetInt16(BillWireRecord::kTableNumber, static_cast<int16_t>(TableKey(s.table)));
    for (int32_t l = 0; l < s.colasOnInvoice; ++l) {
        r.SetInt16(BillWireRecord::kLineItemId + 2 * static_cast<size_t>(l), kColaItem);
        r.SetFloat(BillWireRecord::kLineQuantity + 4 * static_cast<size_t>(l), 1.0f);
    }
    if (s.StoredGrams() > 0) {
        const size_t l = static_cast<size_t>(s.colasOnInvoice);
        const WeighedItem& item = SampleWeighedItem();
        r.SetInt16(BillWireRecord::kLineItemId + 2 * l, static_cast<int16_t>(item.id));
        r.SetFloat(BillWireRecord::kLineQuantity + 4 * l, s.StoredGrams() / 1000.0f);
        r.SetFloat(BillWireRecord::kLineAmount + 4 * l,
                   s.weighedAmount >= 0
                       ? s.weighedAmount
                       : static_cast<float>(item.kiloPrice * s.StoredGrams() / 1000.0));
    }
    r.SetUInt8(BillWireRecord::kPaymentMode, kCardMode);
    r.SetFloat(BillWireRecord::kPaymentAmount, 5.0f + s.tip);
    r.SetFloat(BillWireRecord::kPaymentAdjustment, s.tip);
    r.SetUInt8(BillWireRecord::kPaymentMode + 1, s.cardTwice ? kCardMode : 0);
    r.SetFloat(BillWireRecord::kPaymentAmount + 4, s.cardTwice ? 5.0f : s.invoiceCash);
    r.SetFloat(BillWireRecord::kSubtotal, s.invoiceSubtotal);
    return serverstore::Bytes(r.Bytes(), r.Bytes() + BillWireRecord::kSize);
}

// A deposit record of the drawer's employee: 20.00 notes, and what a
// close records besides.
DepositRecord Deposit(int16_t employee, int32_t notes, double counted, double difference) {
    DepositRecord record;
    record.Clear();
    record.SetAmount(7, 20.0 * notes);
    record.SetDouble(DepositRecord::kCounted, counted);
    record.SetDouble(DepositRecord::kDifference, difference);
    record.SetInt16(DepositRecord::kPosition, employee);
    return record;
}

serverstore::Bytes DepositBytes(const DepositRecord& record) {
    return serverstore::Bytes(record.Bytes(), record.Bytes() + DepositRecord::kSize);
}

void WriteDrawer(const Store& s, int16_t employee) {
    const OpenDrawer opened{1, 0, 100.0};
    if (s.drawerLeftOpen) {
        serverstore::Put("drawers", employee, serverstore::BytesOf(opened));
        return;
    }
    int32_t number = 1;
    for (; number <= s.drawerDeposits; ++number)
        serverstore::Put("deposits", number, DepositBytes(Deposit(employee, 1, 0, 0)));
    // 83.00 counted: four 20.00 notes and 3.00 in coins.
    DepositRecord close = Deposit(employee, 4, 83.0, s.closeDifference);
    close.SetAmount(0, 3.0);
    serverstore::Put("deposits", number, DepositBytes(close));
    serverstore::Put("drawers-closed", employee,
                     serverstore::BytesOf(ClosedDrawer{opened, 1, number}));
}

// Runs the test server's recording code on the store in a child process: a
// process keeps a topic's rows once it loaded them, which the next store of
// the test, or the checks' reading, would then not see.
void RecordInChild(const std::string& path, const std::function<void()>& record) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const bool opened = serverstore::Open(path, false);
        if (opened) {
            record();
            serverstore::EndRequest();
            serverstore::Close();
        }
        _exit(opened ? 0 : 1);
    }
    int status = 0;
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void WriteStore(const std::string& root, const Store& s) {
    std::filesystem::create_directories(root + "/server-data");
    ASSERT_TRUE(serverstore::Open(StorePath(root), true));
    for (const char* topic : {"orders", "open-tables", "locks", "invoices", "eft-approved", "sales",
                              "drawers", "drawers-closed", "deposits", "voids", "sale-figures"})
        serverstore::Seed(topic, {});
    const int64_t key = TableKey(s.table);
    if (s.orderKept)
        serverstore::Put("orders", key, SentOrder(s));
    if (s.tableOpen)
        serverstore::Put("open-tables", key, serverstore::Bytes(11, 0));
    if (s.locked)
        serverstore::Put("locks", key, serverstore::Bytes{3, 0, 0, 0});
    if (s.invoiceKept)
        serverstore::Put("invoices", kInvoice, Invoice(s));
    SaleRecord sale;
    sale.invoice = kInvoice;
    sale.table = static_cast<int16_t>(key);
    sale.modes[0] = kCardMode;
    sale.amounts[0] = s.saleCard;
    sale.modes[1] = s.cardTwice ? kCardMode : 0;
    sale.amounts[1] = s.cardTwice ? 5.0f : s.saleCash;
    sale.sequence = 1;
    if (s.saleKept)
        serverstore::Put("sales", kInvoice, serverstore::BytesOf(sale));
    if (s.drawer)
        WriteDrawer(s, sale.employee);
    for (int32_t a = 0; a < s.approvals; ++a) {
        EftReplyRecord reply;
        reply.SetInt32(EftReplyRecord::kBillNumber, kInvoice);
        reply.SetInt32(EftReplyRecord::kPaymentMode, kCardMode);
        reply.SetDouble(EftReplyRecord::kAmount, 5.0 + s.tip);
        serverstore::Put("eft-approved", a + 1,
                         serverstore::Bytes(reply.Bytes(), reply.Bytes() + EftReplyRecord::kSize));
    }
    serverstore::EndRequest();
    serverstore::Close();
    // The sale's figures and the void logs, recorded by the server's own
    // code as a save's are.
    RecordInChild(StorePath(root), [&s] {
        if (s.saleKept)
            RecordTenderTip(kInvoice, s.tipRecorded >= 0 ? s.tipRecorded : s.tip);
        for (int32_t v = 0; v < s.voidLogs; ++v) {
            VoidLogRecord log;
            std::memset(log.Bytes(), 0, VoidLogRecord::kSize);
            log.SetInt32(VoidLogRecord::kCount, 1);
            log.SetInt16(VoidLogRecord::kOwner, 1);
            log.SetFloat(VoidLogRecord::kEntries0 + VoidLogRecord::kEntryQuantity, 1.0f);
            log.SetFloat(VoidLogRecord::kEntries0 + VoidLogRecord::kEntryPrice, 3.0f);
            for (int32_t r = 0; r < s.voidRecorded; ++r)
                RecordVoidLog(log);
        }
    });
}

// A waiter's round of two colas that ran through, then the cashier's
// settlement; its first run ended as given.
struct Service {
    Plan plan;
    RunResult run;
};

Service TwoColasSettled(End settleEnd, const std::string& settleErrors) {
    Service s;
    s.plan.byTerminal.resize(kTerminals);
    Step round;
    round.index = 0;
    round.table = kTable;
    round.items[kColaItem] = 2;
    Step settle;
    settle.index = 1;
    settle.terminal = 2;
    settle.kind = StepKind::Settle;
    settle.table = kTable;
    settle.payment = Payment::CardApproved;
    s.plan.steps = {round, settle};
    s.plan.byTerminal[0] = {0};
    s.plan.byTerminal[2] = {1};
    s.run.steps.resize(2);
    s.run.steps[0].attempts.push_back(Attempt{});
    Attempt first;
    first.end = settleEnd;
    first.errors = settleErrors;
    s.run.steps[1].attempts.push_back(first);
    if (settleEnd != End::Done)
        s.run.steps[1].attempts.push_back(Attempt{});
    return s;
}

// The cashier's deposit and drawer close, run through.
void AddDrawerSteps(Service* s) {
    for (const StepKind kind : {StepKind::Deposit, StepKind::DrawerClose}) {
        Step step;
        step.index = static_cast<int32_t>(s->plan.steps.size());
        step.terminal = 2;
        step.kind = kind;
        WriteScripts(&step);
        s->plan.byTerminal[2].push_back(step.index);
        s->plan.steps.push_back(step);
        StepOutcome& outcome = s->run.steps.emplace_back();
        outcome.attempts.push_back(Attempt{});
        outcome.saved = true;
    }
}

struct CheckCase {
    const char* name;
    std::function<void(Store&)> change;
    const char* failure; // a part of the one failure expected; "" for none
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

// The table still open with the round's lines, nothing settled.
void OpenOnItsTable(Store& s) {
    s.settled = false;
    s.tableOpen = true;
    s.invoiceKept = false;
    s.saleKept = false;
    s.approvals = 0;
}

// The print spool's one job: a card receipt of invoice 5004, with the
// card's amount and the tip printed.
std::string ReceiptSpool(const std::string& card, const std::string& tip) {
    const std::string text = "[RESET][CENTER][ST]FACTURE #5004[/ST][/CENTER][CR][LF][LARGE]"
                             "[CENTER][ST]RE\xC7U[/ST][/CENTER][/LARGE][CR][LF]         "
                             "Credit[ST] [/ST]  $" +
                             card + "   [CR][LF]      POURBOIRE[ST] [/ST]   $" + tip +
                             "   [CR][LF][CUTTER]";
    SpoolRecord record;
    std::memset(record.Bytes(), 0, SpoolRecord::kSize);
    record.SetUInt16(SpoolRecord::kTextLength, static_cast<uint16_t>(text.size()));
    std::memcpy(record.Bytes() + SpoolRecord::kText, text.data(), text.size());
    return std::string(reinterpret_cast<const char*>(record.Bytes()), SpoolRecord::kSize);
}

class ServiceChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ServiceChecks, FindsWhatTheStoreShows) {
    CTempDir dir;
    ASSERT_TRUE(dir.MakeFolder("share/station"));
    Store store;
    GetParam().change(store);
    WriteStore(dir.Path(), store);
    if (store.tip > 0) {
        ASSERT_TRUE(dir.WriteFile("share/file93.dat", ReceiptSpool("5.50", "0.50")));
    }
    Service service = TwoColasSettled(End::Done, "");
    service.plan.steps[0].weighedGrams = store.weighed;
    service.plan.steps[0].voided = store.voidLogs - store.voidsSent;
    service.plan.steps[0].voidedSent = store.voidsSent;
    if (store.drawer)
        AddDrawerSteps(&service);
    const CheckResult result = CheckService(service.plan, service.run, dir.Path());
    std::string all;
    for (const std::string& f : result.failures)
        all += f + "\n";
    if (std::string(GetParam().failure).empty()) {
        EXPECT_TRUE(result.failures.empty()) << all;
        EXPECT_EQ(result.figures.lines, 2);
        EXPECT_EQ(result.figures.weighedGrams, store.weighed);
        EXPECT_EQ(result.figures.approvals, store.approvals);
    } else {
        EXPECT_NE(all.find(GetParam().failure), std::string::npos) << all;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ServiceChecks,
    ::testing::Values(CheckCase{"SettledByCard", [](Store&) {}, ""},
                      CheckCase{"OpenOnItsTable", OpenOnItsTable, ""},
                      // A payment taken on a bill still open on its table is
                      // read with the sales before the bill is an invoice.
                      CheckCase{"PaidInPartOnItsOpenTable",
                                [](Store& s) {
                                    s.settled = false;
                                    s.tableOpen = true;
                                    s.invoiceKept = false;
                                    s.approvals = 0;
                                },
                                ""},
                      CheckCase{"InvoiceLost", [](Store& s) { s.invoiceKept = false; },
                                "settled seat 1 is on 0 closed invoices"},
                      CheckCase{
                          "LineLost", [](Store& s) { s.colasOnInvoice = 1; },
                          "table 30: 1 lines of item 22 open or invoiced, the terminals ordered 2"},
                      // The sample's cheese at 24.00 a kilo, 280 g of it.
                      CheckCase{"WeighedLineOnItsInvoice", [](Store& s) { s.weighed = 280; }, ""},
                      CheckCase{"WeighedLineOpenOnItsTable",
                                [](Store& s) {
                                    OpenOnItsTable(s);
                                    s.weighed = 280;
                                },
                                ""},
                      CheckCase{"WeighedLineAtAnotherWeight",
                                [](Store& s) {
                                    s.weighed = 280;
                                    s.weighedStored = 250;
                                },
                                "table 30: 0.250 kg of item 58 open or invoiced, the terminals "
                                "ordered 0.280 kg"},
                      CheckCase{"WeighedLineLost",
                                [](Store& s) {
                                    s.weighed = 280;
                                    s.weighedStored = 0;
                                },
                                "table 30: 0.000 kg of item 58 open or invoiced, the terminals "
                                "ordered 0.280 kg"},
                      // Priced as a whole kilo.
                      CheckCase{"WeighedLineAtAnotherPrice",
                                [](Store& s) {
                                    s.weighed = 280;
                                    s.weighedAmount = 24.0f;
                                },
                                "invoice 5004: 0.280 kg of item 58 at 24.00, at 24.00 a kilo it is "
                                "6.72"},
                      CheckCase{"LineTwice",
                                [](Store& s) {
                                    s.settled = false;
                                    s.tableOpen = true;
                                },
                                "table 30: 4 lines of item 22 open or invoiced"},
                      CheckCase{"SeatNeitherSettledNorOpen",
                                [](Store& s) {
                                    s.settled = false;
                                    s.invoiceKept = false;
                                    s.approvals = 0;
                                },
                                "seat 1 holds unsettled lines, but the table is not open"},
                      CheckCase{"TableLeftLocked", [](Store& s) { s.locked = true; },
                                "table 30 is still locked by station 3"},
                      CheckCase{"ApprovalWithoutPayment", [](Store& s) { s.approvals = 2; },
                                "approval of 5.00 on bill 5004 (mode 7): 1 without a payment"},
                      CheckCase{"CardPartPaidTwice",
                                [](Store& s) {
                                    s.cardTwice = true;
                                    s.approvals = 2;
                                },
                                "invoice 5004: 2 card payments of 5.00 (mode 7): the bill paid "
                                "twice"},
                      CheckCase{"PaymentWithoutApproval", [](Store& s) { s.approvals = 0; },
                                "invoice 5004: a card payment of mode 7 without an approval"},
                      CheckCase{"SaleReadOtherwise", [](Store& s) { s.saleCard = 4.0f; },
                                "sale 5004 is read paid otherwise than its invoice (payment 1)"},
                      // 20.00 handed over in cash on a bill of 8.00: the
                      // sale reads the 3.00 the drawer kept, not 2.50.
                      CheckCase{"CashReadNetOfTheChange",
                                [](Store& s) {
                                    s.invoiceCash = 20.0f;
                                    s.invoiceSubtotal = 8.0f;
                                },
                                ""},
                      CheckCase{"CashReadBelowWhatTheBillCameTo",
                                [](Store& s) {
                                    s.invoiceCash = 20.0f;
                                    s.invoiceSubtotal = 8.0f;
                                    s.saleCash = 2.5f;
                                },
                                "sale 5004 is read paid otherwise than its invoice (payment 2)"},
                      // The cash part of the bill left out of its
                      // invoice (and so of its sale): 5.00 paid of 8.00.
                      CheckCase{"CashPartLeftOut",
                                [](Store& s) {
                                    s.invoiceCash = 0.0f;
                                    s.saleCash = 0.0f;
                                },
                                "invoice 5004: its payments come to 5.00, it comes to 8.00"},
                      // A cash payment of 3.00 more than the bill, with no
                      // change to give back from a card.
                      CheckCase{"PaidBeyondItsTotal", [](Store& s) { s.invoiceSubtotal = 5.0f; },
                                "invoice 5004: its payments come to 8.00 (3.00 of them in modes "
                                "that give change), it comes to 5.00"},
                      CheckCase{"CardTipCountedInTheReadings", [](Store& s) { s.tip = 0.5f; }, ""},
                      CheckCase{"CardTipCountedOtherwiseInTheReadings",
                                [](Store& s) {
                                    s.tip = 0.5f;
                                    s.tipRecorded = 1.0f;
                                },
                                "in tips, the invoices were paid 0.50 in tips"},
                      CheckCase{"VoidCountedInTheReadings", [](Store& s) { s.voidLogs = 1; }, ""},
                      CheckCase{"VoidLogRecordedTwice",
                                [](Store& s) {
                                    s.voidLogs = 1;
                                    s.voidRecorded = 2;
                                },
                                "the readings count 2 voids, the rounds voided 1"},
                      CheckCase{"SentLineVoidCountedInTheReadings",
                                [](Store& s) {
                                    s.voidLogs = 1;
                                    s.voidsSent = 1;
                                },
                                ""},
                      CheckCase{"SentLineVoidLogRecordedTwice",
                                [](Store& s) {
                                    s.voidLogs = 1;
                                    s.voidsSent = 1;
                                    s.voidRecorded = 2;
                                },
                                "the readings count 2 voids, the rounds voided 1"},
                      CheckCase{"SentLineVoidLost",
                                [](Store& s) {
                                    s.voidLogs = 1;
                                    s.voidsSent = 1;
                                    s.voidRecorded = 0;
                                },
                                "the readings count 0 voids, the rounds voided 1"},
                      CheckCase{"DrawerClosedOnItsCash", [](Store& s) { s.drawer = true; }, ""},
                      CheckCase{"DrawerLeftOpen",
                                [](Store& s) {
                                    s.drawer = true;
                                    s.drawerLeftOpen = true;
                                },
                                "the drawer of employee 0 is still open"},
                      // The close's difference is a cent off what was
                      // counted against its start, cash and deposits.
                      CheckCase{"DrawerCloseDifferenceOff",
                                [](Store& s) {
                                    s.drawer = true;
                                    s.closeDifference = 0.01;
                                },
                                "the drawer 1 of employee 0: counted 83.00 with a difference of "
                                "0.01, started with 100.00, cash taken 3.00, deposits 20.00"},
                      // A deposit recorded twice takes 20.00 more out than
                      // the close counted.
                      CheckCase{"DrawerDepositRecordedTwice",
                                [](Store& s) {
                                    s.drawer = true;
                                    s.drawerDeposits = 2;
                                },
                                "deposits 40.00"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// An approval left without its payment by a terminal that ended in the
// middle of the settlement fails, with the message the terminal showed: that
// of its own table's settlement, found from the closed invoice when the
// settled table was let go and keeps no order, even when another table's
// settlement ended earlier in the plan.
TEST(ServiceChecksApprovals, ApprovalLeftByATerminalThatEndedFailsWithItsMessage) {
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "table let go, another settlement ended first" : "table kept");
        CTempDir dir;
        ASSERT_TRUE(dir.MakeFolder("share/station"));
        Store store;
        store.approvals = 2;
        store.orderKept = !letGo;
        WriteStore(dir.Path(), store);
        Service service = TwoColasSettled(
            End::BrokenLink, "link: request EFTQUERY\nlink: fatal: Card result unknown\n");
        if (letGo) {
            Step other;
            other.index = 2;
            other.terminal = 2;
            other.kind = StepKind::Settle;
            other.table = kTable + 1;
            other.payment = Payment::Cash;
            service.plan.steps.insert(service.plan.steps.begin(), other);
            service.plan.byTerminal[2].insert(service.plan.byTerminal[2].begin(), 2);
            service.run.steps.resize(3);
            Attempt broken;
            broken.end = End::BrokenLink;
            broken.errors = "link: fatal: Communication error!\n";
            service.run.steps[2].attempts = {broken, Attempt{}};
        }
        const CheckResult result = CheckService(service.plan, service.run, dir.Path());
        EXPECT_TRUE(result.notes.empty()) << result.notes.front();
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_NE(result.failures[0].find("approval of 5.00 on bill 5004 (mode 7) without its "
                                          "payment: step 1, the terminal ended on a broken "
                                          "transfer, it showed \"Card result unknown\""),
                  std::string::npos)
            << result.failures[0];
    }
}

// A card number in the clear in any file of a station folder or the spool.
TEST(ServiceChecksFiles, CardNumberInAStationFileIsFound) {
    CTempDir dir;
    ASSERT_TRUE(dir.MakeFolder("share/station"));
    WriteStore(dir.Path(), Store{});
    ASSERT_TRUE(dir.WriteFile("share/station2/trxpaym.dat", "xx4111111111111111yy"));
    const Service service = TwoColasSettled(End::Done, "");
    const CheckResult result = CheckService(service.plan, service.run, dir.Path());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].find("station2/trxpaym.dat holds the card number in the clear"),
              std::string::npos)
        << result.failures[0];
}

} // namespace

// A round that ran through while the server was killed lost none of its
// lines: a save is done once its reply is read, and the station's journal
// sends it again when it is not. Its lines missing fail.
TEST(ServiceChecksLines, LinesSentWhileTheServerWasKilledFailWhenMissing) {
    CTempDir dir;
    ASSERT_TRUE(dir.MakeFolder("share/station"));
    Store store;
    store.colasOnInvoice = 1;
    store.colasOnOrder = 1;
    WriteStore(dir.Path(), store);
    Service service = TwoColasSettled(End::Done, "");
    service.run.steps[0].attempts.back().serverKilled = true;
    const CheckResult result = CheckService(service.plan, service.run, dir.Path());
    EXPECT_TRUE(result.notes.empty()) << result.notes.front();
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0], "table 30: 1 lines of item 22 open or invoiced, the terminals "
                                  "ordered 2 (last step 1)");
}

// A round whose send was dropped ends on a broken transfer; the driver
// starts its terminal again alone, and the station's journal sends the
// order as it was: its lines count once. The same lines twice fail, as they
// do after a new run of the round's whole script only when the first send
// was not stored.
TEST(ServiceChecksLines, RoundFinishedByItsJournalCountsItsLinesOnce) {
    struct Case {
        const char* name;
        bool secondRunWhole;
        int32_t colas;
        const char* failure; // "" for none
    };
    const Case cases[] = {
        {"resumed, once", false, 2, ""},
        {"resumed, twice", false, 4,
         "table 30: 4 lines of item 22 open or invoiced, the terminals "
         "ordered 2 (last step 1)"},
        {"ordered again, twice", true, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        ASSERT_TRUE(dir.MakeFolder("share/station"));
        Store store;
        store.colasOnOrder = c.colas;
        store.colasOnInvoice = c.colas;
        WriteStore(dir.Path(), store);
        Service service = TwoColasSettled(End::Done, "");
        Attempt dropped;
        dropped.end = End::BrokenLink;
        Attempt again;
        again.resumed = !c.secondRunWhole;
        service.run.steps[0].attempts = {dropped, again};
        const CheckResult result = CheckService(service.plan, service.run, dir.Path());
        std::string all;
        for (const std::string& f : result.failures)
            all += f + "\n";
        if (std::string(c.failure).empty())
            EXPECT_TRUE(result.failures.empty()) << all;
        else
            EXPECT_EQ(all, std::string(c.failure) + "\n");
    }
}

// A round whose table another station held (a terminal that ended holding
// it) was refused, and its script went on blind: its lines count only at
// most, so none on the table is no failure; the same round let in is one.
TEST(ServiceChecksListing, RoundRefusedItsTableCountsOnlyAtMost) {
    CTempDir dir;
    ASSERT_TRUE(dir.MakeFolder("share/station"));
    Store store;
    store.colasOnInvoice = 0;
    store.colasOnOrder = 0;
    store.settled = false;
    store.invoiceKept = false;
    store.approvals = 0;
    store.saleKept = false;
    WriteStore(dir.Path(), store);
    Service service = TwoColasSettled(End::Done, "");
    service.plan.steps.resize(1);
    service.plan.byTerminal[2] = {};
    service.run.steps.resize(1);
    const CheckResult admitted = CheckService(service.plan, service.run, dir.Path());
    ASSERT_FALSE(admitted.failures.empty());
    EXPECT_NE(admitted.failures[0].find("table 30: 0 lines of item 22"), std::string::npos)
        << admitted.failures[0];
    service.run.steps[0].attempts.back().tableRefused = true;
    const CheckResult refused = CheckService(service.plan, service.run, dir.Path());
    EXPECT_TRUE(refused.failures.empty()) << refused.failures.front();
}

// A lock left by a terminal that ended holding its table (killed by the
// driver, or cut off) is the station's until it comes back: listed, while the
// same lock left by terminals that all ended well fails (TableLeftLocked).
TEST(ServiceChecksListing, LockOfATerminalThatEndedHoldingItsTableIsListed) {
    CTempDir dir;
    ASSERT_TRUE(dir.MakeFolder("share/station"));
    Store store;
    store.locked = true;
    WriteStore(dir.Path(), store);
    const Service service = TwoColasSettled(End::KilledByFault, "");
    const CheckResult result = CheckService(service.plan, service.run, dir.Path());
    EXPECT_TRUE(result.failures.empty()) << result.failures.front();
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0], "table 30 is still locked by station 3: its terminal ended holding "
                               "it at step 1 and its script went on elsewhere");
}

// A lock by a terminal that had no step on that table comes from a blind tap
// of a script that met a screen it did not expect: listed.
TEST(ServiceChecksListing, LockOfATableNoStepOfItsTerminalWasOnIsListed) {
    CTempDir dir;
    ASSERT_TRUE(dir.MakeFolder("share/station"));
    Store store;
    store.locked = true;
    WriteStore(dir.Path(), store);
    Service service = TwoColasSettled(End::Done, "");
    service.plan.steps[1].terminal = 1;
    service.plan.byTerminal[1] = {1};
    service.plan.byTerminal[2] = {};
    const CheckResult result = CheckService(service.plan, service.run, dir.Path());
    EXPECT_TRUE(result.failures.empty()) << result.failures.front();
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_NE(result.notes[0].find("table 30 is still locked by station 3: no step of that "
                                   "terminal was on it"),
              std::string::npos)
        << result.notes[0];
}

// A drawer step went through when the server handled its request, however
// its last run ended: one cut off after it did, not one that ran its script
// through while its request found no server.
TEST(ServiceChecksDrawers, DrawerStepCountsOnlyWhenItsRequestWasHandled) {
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "handled, then cut off" : "ran through, not handled");
        CTempDir dir;
        ASSERT_TRUE(dir.MakeFolder("share/station"));
        Store store;
        store.drawer = true;
        WriteStore(dir.Path(), store);
        Service service = TwoColasSettled(End::Done, "");
        AddDrawerSteps(&service);
        service.run.steps[2].attempts.back().end = saved ? End::BrokenLink : End::Done;
        service.run.steps[2].saved = saved;
        const CheckResult result = CheckService(service.plan, service.run, dir.Path());
        if (saved) {
            EXPECT_TRUE(result.failures.empty()) << result.failures.front();
        } else {
            ASSERT_EQ(result.failures.size(), 1u);
            EXPECT_EQ(result.failures[0], "step 2 (deposit) never went through");
        }
    }
}

// A card that paid the whole balance with a tip: its receipt prints the tip
// and the card's amount that the invoice's card payment holds (5.00 here).
TEST(ServiceChecksTips, CardReceiptCarriesTheTipOfTheInvoicesCardPayment) {
    struct Case {
        const char* name;
        std::string spool;
        const char* failure; // "" for none
    };
    const Case cases[] = {
        {"tip printed", ReceiptSpool("5.00", "0.50"), ""},
        {"no tip", ReceiptSpool("5.00", "0.00"),
         "invoice 5004 of step 1: paid 5.00 by card, its receipt prints 5.00 with a tip of 0.00"},
        {"another amount", ReceiptSpool("4.50", "0.50"),
         "invoice 5004 of step 1: paid 5.00 by card, its receipt prints 4.50 with a tip of 0.50"},
        {"no receipt", "", "invoice 5004 of step 1: paid 5.00 by card, its receipt prints nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        ASSERT_TRUE(dir.MakeFolder("share/station"));
        WriteStore(dir.Path(), Store{});
        ASSERT_TRUE(dir.WriteFile("share/file93.dat", c.spool));
        Service service = TwoColasSettled(End::Done, "");
        service.plan.steps[1].payment = Payment::CardTip;
        const CheckResult result = CheckService(service.plan, service.run, dir.Path());
        if (std::string(c.failure).empty()) {
            EXPECT_TRUE(result.failures.empty()) << result.failures.front();
            EXPECT_EQ(result.figures.tips, 1);
        } else {
            ASSERT_EQ(result.failures.size(), 1u);
            EXPECT_NE(result.failures[0].find(c.failure), std::string::npos) << result.failures[0];
        }
    }
}

// A round that moved table 30 to table 31, then the settlement there: the
// lines found on table 31 are the party's; the same lines left on table 30
// after the server moved it fail.
TEST(ServiceChecksMoves, LinesOfAMovedTableAreOnTheTableItMovedTo) {
    for (const int32_t stored : {kTable + 1, kTable}) {
        SCOPED_TRACE("lines on table " + std::to_string(stored));
        CTempDir dir;
        ASSERT_TRUE(dir.MakeFolder("share/station"));
        Store store;
        store.table = stored;
        WriteStore(dir.Path(), store);
        Service service = TwoColasSettled(End::Done, "");
        service.plan.steps[0].moveTo = kTable + 1;
        service.plan.steps[1].table = kTable + 1;
        service.run.steps[0].saved = true;
        const CheckResult result = CheckService(service.plan, service.run, dir.Path());
        EXPECT_EQ(result.figures.lines, 2);
        if (stored == kTable + 1) {
            EXPECT_TRUE(result.failures.empty()) << result.failures.front();
        } else {
            ASSERT_EQ(result.failures.size(), 1u);
            EXPECT_EQ(result.failures[0],
                      "table 30: 2 lines of item 22 left on it after step 0 moved it to table 31");
        }
    }
}

// A move that did not go through leaves the party on table 30, where the
// driver runs its settlement planned on table 31: the checks read that
// settlement's invoice on the table it ran on (its card receipt and tip).
TEST(ServiceChecksMoves, SettlementOfAPartyWhoseMoveFailedIsCheckedWhereItRan) {
    CTempDir dir;
    ASSERT_TRUE(dir.MakeFolder("share/station"));
    WriteStore(dir.Path(), Store{});
    ASSERT_TRUE(dir.WriteFile("share/file93.dat", ReceiptSpool("5.00", "0.50")));
    Service service = TwoColasSettled(End::Done, "");
    service.plan.steps[0].moveTo = kTable + 1;
    service.plan.steps[1].table = kTable + 1;
    service.plan.steps[1].payment = Payment::CardTip;
    service.run.steps[0].saved = false;
    service.run.steps[1].table = kTable;
    const CheckResult result = CheckService(service.plan, service.run, dir.Path());
    EXPECT_TRUE(result.failures.empty()) << result.failures.front();
    EXPECT_EQ(result.figures.tips, 1);
    EXPECT_EQ(result.figures.lines, 2);
}

// A settlement by seat that ran through but left its table on one invoice
// made no bill of each seat.
TEST(ServiceChecksBySeat, SettlementBySeatOnOneInvoiceFails) {
    CTempDir dir;
    ASSERT_TRUE(dir.MakeFolder("share/station"));
    WriteStore(dir.Path(), Store{});
    Service service = TwoColasSettled(End::Done, "");
    service.plan.steps[1].bySeat = true;
    const CheckResult result = CheckService(service.plan, service.run, dir.Path());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0], "step 1: table 30 settled by seat on 1 invoices");
}

// A terminal's memory over its runs: a run whose start-up fetched the whole
// catalogue (its stamps cleared) holds the item area and is left out; a
// growth over the usual runs still fails, in the last quarter as at the end.
TEST(ServiceChecksGrowth, WholeCatalogueRunIsLeftOutAndARealGrowthStillFails) {
    struct Run {
        long kb;
        bool wholeCatalogue;
    };
    struct Case {
        const char* name;
        std::vector<Run> runs;
        bool fails;
    };
    const Run usual{27000, false};
    const Run whole{44700, true};
    const Case cases[] = {
        {"steady", {usual, usual, usual, usual, usual, usual, usual, usual}, false},
        {"whole catalogue in the last quarter",
         {usual, usual, usual, usual, usual, usual, usual, whole},
         false},
        {"whole catalogue in both quarters",
         {whole, usual, usual, usual, usual, usual, usual, whole},
         false},
        {"grown by as much without the catalogue",
         {usual, usual, usual, usual, usual, usual, usual, {44700, false}},
         true},
        {"grown over the usual runs, a catalogue run among them",
         {usual,
          whole,
          usual,
          {30000, false},
          {36000, false},
          whole,
          {40000, false},
          {42000, false},
          {44000, false}},
         true},
        {"only whole catalogue runs at the end, steady before",
         {usual, usual, usual, usual, whole, whole, whole, whole},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        ASSERT_TRUE(dir.MakeFolder("share/station"));
        WriteStore(dir.Path(), Store{});
        Service service = TwoColasSettled(End::Done, "");
        for (const Run& r : c.runs) {
            Step reading;
            reading.index = static_cast<int32_t>(service.plan.steps.size());
            reading.terminal = 1;
            reading.kind = StepKind::ShiftReading;
            service.plan.steps.push_back(reading);
            service.plan.byTerminal[1].push_back(reading.index);
            Attempt attempt;
            attempt.peakKb = r.kb;
            attempt.wholeCatalogue = r.wholeCatalogue;
            service.run.steps.push_back(StepOutcome{{attempt}, false});
        }
        const CheckResult result = CheckService(service.plan, service.run, dir.Path());
        std::string all;
        for (const std::string& f : result.failures)
            all += f + "\n";
        EXPECT_EQ(all.find("terminal 2 grew") != std::string::npos, c.fails) << all;
        // Nothing else is found in the fixture.
        EXPECT_EQ(result.failures.size(), c.fails ? 1u : 0u) << all;
    }
}

// The checks open one store after another in one process (a service after
// another, a case after another): each store opened is read for its own
// numbers, not for those of the store read first.
TEST(ServiceChecksStores, EachStoreOpenedIsReadForItsOwnNumbers) {
    CTempDir dir;
    const std::string first = dir.Join("first.db");
    const std::string second = dir.Join("second.db");
    ASSERT_TRUE(serverstore::Open(first, true));
    serverstore::SetNumber("days-closed", 2);
    serverstore::EndRequest();
    ASSERT_TRUE(serverstore::Open(second, true));
    EXPECT_EQ(serverstore::Number("days-closed", 0), 0);
    serverstore::SetNumber("days-closed", 5);
    serverstore::EndRequest();
    ASSERT_TRUE(serverstore::Open(first, false));
    EXPECT_EQ(serverstore::Number("days-closed", 0), 2);
    serverstore::Close();
}
