#include "ServicePlan.h"

#include "ServiceShare.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleStaffScreens.h"

#include <algorithm>
#include <memory>
#include <random>
#include <set>

namespace service {

namespace {

// The touches of the sample's screens, as the demo scripts make them.
const std::string kEnter = "key ENTER\n";
const std::string kExit = "type 6142\nkey ENTER\n";

std::string Tap(int32_t x, int32_t y, int32_t waitMs) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait " +
           std::to_string(waitMs) + "\n";
}

// A picture of the screen at a point of the script, named so that the last
// one written sorts last: what a failure shows of each terminal.
std::string Shot(int32_t point, const char* name) {
    return "shot " + std::to_string(point) + "-" + name + "\n";
}

// The manager's code: his login, and his rights where a waiter's are asked
// for.
constexpr int32_t kManagerCode = 1006;

std::string Login(int32_t code) {
    return "type " + std::to_string(code) + "\n" + kEnter + "wait 300\n";
}

// A cola, or a steak frites with its cooking and side popups answered.
std::string ItemTaps(int32_t item) {
    if (item == kColaItem)
        return Tap(40, 140, 300);
    return Tap(160, 110, 500) + "tap 40 170\n" + Tap(80, 86, 500) + "tap 40 170\n" +
           Tap(80, 86, 500);
}

// The weighed item by its code, then its weight on the keypad, in grams as
// the sample's three decimals of a kilo take it: the weight less the tare.
std::string WeighedTaps(int32_t grams) {
    const WeighedItem& item = SampleWeighedItem();
    return "type " + item.code + "\n" + kEnter + "wait 500\ntype " +
           std::to_string(grams + item.tareGrams) + "\n" + kEnter + "wait 500\n";
}

std::string VoidSentScript(int32_t login, const Step& step);

std::string RoundScript(int32_t login, const Step& step) {
    std::string s = Login(login) + "type " + std::to_string(step.table) + "\n" + kEnter +
                    "wait 500\n" + Shot(1, "opened");
    if (step.weighedGrams > 0)
        s += WeighedTaps(step.weighedGrams);
    for (const auto& [item, count] : step.items) {
        // The next seat (the top bar's >>) for the colas, which come last.
        if (item == kColaItem && step.seatTwo)
            s += Tap(206, 17, 300);
        for (int32_t i = 0; i < count; ++i)
            s += ItemTaps(item);
    }
    // A cola ordered and taken off again with Moins before the send: the
    // waiter has no cancel right, the manager's code gives it. Last before
    // Envoi: a script gone blind on the floor plan (a message it did not
    // expect) then opens only an empty table there, which Envoi lets go.
    for (int32_t i = 0; i < step.voided; ++i)
        s += ItemTaps(kColaItem) + Tap(30, 304, 300) + Login(kManagerCode);
    // Spécial, "Transfert de table", the new table on the floor plan, OUI,
    // and the message that the transfer is done: the order, saved first,
    // is the new table's, which the order screen opens on.
    if (step.moveTo != 0) {
        const TableSpot spot = SpotOf(step.moveTo);
        s += Shot(2, "ordered") + Tap(150, 284, 500) + Tap(40, 95, 500) + Tap(spot.x, spot.y, 500) +
             Tap(182, 185, 1000) + Shot(3, "moved") + kEnter + "wait 500\n";
    }
    // A cola ordered last, so that the table opens on it again once sent.
    if (step.voidedSent > 0)
        s += ItemTaps(kColaItem);
    // Envoi sends and logs the waiter out.
    s += Shot(4, "ordered") + Tap(90, 304, 500) + Shot(5, "sent");
    if (step.voidedSent > 0)
        s += VoidSentScript(login, step);
    return s + kExit;
}

// The waiter opens the table again and voids the sent cola, the line it
// opens on, with Moins and the manager's code (the void right); Envoi sends
// the void.
std::string VoidSentScript(int32_t login, const Step& step) {
    return Login(login) + "type " + std::to_string(step.table) + "\n" + kEnter + "wait 500\n" +
           Tap(30, 304, 300) + Login(kManagerCode) + Shot(6, "voided") + Tap(90, 304, 500);
}

// Table, the link to the terrace when the table is there, the table, the
// lunch price mode, Imprim: the settlement opened.
std::string SettleOpening(int32_t login, const Step& step) {
    const TableSpot spot = SpotOf(step.table);
    std::string s = Login(login) + Tap(185, 107, 500);
    if (spot.plan == 1)
        s += Tap(kTerraceLinkX, kTerraceLinkY, 500);
    return s + Tap(spot.x, spot.y, 500) + Tap(185, 107, 500) + Tap(148, 304, 500) + Shot(1, "bill");
}

// The rest of a bill in cash: Tous comptant and Ok for the receipt; or
// Comptant, 200.00 given, the change shown and Ok.
const std::string kRestAllCash = Tap(88, 215, 500) + kEnter + "wait 500\n";
const std::string kCashGiven =
    Tap(60, 130, 500) + "type 20000\n" + kEnter + "wait 500\n" + kEnter + "wait 500\n";

std::string SettleScript(int32_t login, const Step& step) {
    std::string s = SettleOpening(login, step);
    // By seat: "Individuel" makes a bill of each seat; the first bill
    // touched opens the settlement of each in turn, both paid in cash.
    if (step.bySeat)
        return s + Tap(40, 277, 500) + Shot(2, "by_seat") + Tap(60, 80, 500) + kCashGiven +
               kCashGiven + Shot(4, "paid") + kExit;
    switch (step.payment) {
    case Payment::CardApproved:
    case Payment::CardRefused:
        // The second page of modes, Credit, the typed card, its expiry,
        // 1.00 on it (below every bill: no tip) and OUI; then Tous comptant
        // for the rest and Ok for the receipt.
        s += Tap(205, 215, 300) + Tap(60, 159, 500) + "type 4111111111111111\n" + kEnter +
             "wait 300\ntype 1228\n" + kEnter + "wait 300\ntype 100\n" + kEnter + "wait 300\n" +
             Tap(182, 185, 3000);
        if (step.payment == Payment::CardRefused)
            s += kEnter + "wait 500\n";
        s += kRestAllCash;
        break;
    case Payment::CardTip:
        // The second page of modes, Credit, the typed card, its expiry,
        // Compléter for the whole balance; the tip asked then, 0.50, and
        // OUI; OUI to the receipt, which settles the bill.
        s += Tap(205, 215, 300) + Tap(60, 159, 500) + "type 4111111111111111\n" + kEnter +
             "wait 300\ntype 1228\n" + kEnter + "wait 300\n" + Tap(185, 107, 300) + Shot(2, "tip") +
             "type 50\n" + kEnter + "wait 300\n" + Tap(182, 185, 3000) + Shot(3, "receipt") +
             Tap(182, 185, 1000);
        break;
    case Payment::GiftCard:
        // The sample's sold gift card swiped, 3.00 on it, OUI; the rest in
        // cash below.
        s += "type ;6011000000001234?\nwait 500\ntype 300\n" + kEnter + "wait 500\n" +
             Tap(182, 185, 1000) + kCashGiven;
        break;
    case Payment::Room:
        // Charge chambre, OUI, room 214, the front desk's guest 1, folio 77,
        // Compléter for the whole balance, Ok; the front desk's answer.
        s += Tap(30, 273, 300) + kEnter + "wait 300\ntype 214\n" + kEnter + "wait 1500\ntype 1\n" +
             kEnter + "wait 300\ntype 77\n" + kEnter + "wait 500\n" + Tap(185, 107, 300) + kEnter +
             "wait 1500\n" + kEnter + "wait 500\n";
        break;
    default:
        s += kCashGiven;
        break;
    }
    return s + Shot(4, "paid") + kExit;
}

// The sample's Functions grid: seven rows to a page from y 31 to 288, its
// Exit at the bottom right.
int32_t GridRowY(int32_t row) {
    return 31 + static_cast<int32_t>((row + 0.5f) * (288 - 31) / 7.0f);
}
const std::string kGridExit = Tap(198, 302, 300);

// n of a denomination row of the drawer count screen (15 rows of 214 / 15
// pixels from y 74): row 7 the 20.00 notes, 6 the 10.00, 0 the 0.05 coins.
std::string CountRow(int32_t row, int32_t n) {
    return Tap(120, 74 + static_cast<int32_t>(row * 214.0 / 15) + 7, 300) + "type " +
           std::to_string(n) + "\n" + kEnter + "wait 300\n";
}

// The cashier opens Functions and Cash drawer management (second row), and
// the entry of that menu.
std::string DrawerMenu(int32_t entry) {
    return Login(LoginOf(2)) + Tap(185, 134, 500) + Tap(120, GridRowY(1), 300) +
           Tap(120, GridRowY(entry), 500);
}

// Save on the count screen, OUI to its question, NON to another copy of the
// printout; the two menus left and ESC logs her out.
std::string DrawerSave(const char* shot) {
    return Shot(1, shot) + Tap(148, 302, 500) + kEnter + "wait 500\nkey ESC\nwait 300\n" +
           kGridExit + kGridExit + "key ESC\nwait 500\n" + kExit;
}

// Drawer 1 started with 120.35: five 20.00, two 10.00, seven 0.05.
std::string DrawerStartScript() {
    return DrawerMenu(0) + "type 1\n" + kEnter + "wait 500\n" + CountRow(7, 5) + CountRow(6, 2) +
           CountRow(0, 7) + DrawerSave("drawer_start");
}

// A deposit of one 20.00 note, "Effectuer un dépôt" (fourth entry).
std::string DepositScript() {
    return DrawerMenu(3) + CountRow(7, 1) + DrawerSave("deposit");
}

// Lecture (first row of her functions), "Vérifier le quart de ventes" (its
// second entry): the reading of her shift printed, the shift left open;
// the grid left and ESC logs her out.
std::string ShiftReadingScript() {
    return Login(LoginOf(2)) + Tap(185, 134, 500) + Tap(120, GridRowY(0), 300) +
           Tap(120, GridRowY(1), 1000) + Shot(1, "shift_read") + kGridExit + "key ESC\nwait 500\n" +
           kExit;
}

// The close: OUI, she is on her workstation; 100.35 counted: four 20.00, two
// 10.00, seven 0.05.
std::string DrawerCloseScript() {
    return DrawerMenu(1) + kEnter + "wait 500\n" + CountRow(7, 4) + CountRow(6, 2) +
           CountRow(0, 7) + DrawerSave("drawer_close");
}

// The manager (1006): Fonctions, the end of day on the third page of his
// functions (sixth row, below the cash drawer management that drawer
// management adds to his first page), OUI, OUI, "Sans impression" for the shift still
// open, Ok; Sortir and ESC log him out.
std::string EndOfDayScript() {
    return Login(kManagerCode) + Tap(185, 134, 500) + Tap(120, 302, 300) + Tap(120, 302, 300) +
           Tap(120, GridRowY(5), 500) + kEnter + "wait 300\n" + kEnter + "wait 300\n" +
           Tap(196, 191, 1000) + Shot(1, "day_closed") + kEnter + "wait 300\n" +
           Tap(198, 302, 300) + "key ESC\nwait 500\n" + kExit;
}

} // namespace

const char* KindName(StepKind kind) {
    switch (kind) {
    case StepKind::Round:
        return "round";
    case StepKind::Settle:
        return "settle";
    case StepKind::DrawerStart:
        return "drawer start";
    case StepKind::Deposit:
        return "deposit";
    case StepKind::ShiftReading:
        return "shift reading";
    case StepKind::DrawerClose:
        return "drawer close";
    case StepKind::EndOfDay:
        return "end of day";
    }
    return "?";
}

const char* FaultName(Fault fault) {
    switch (fault) {
    case Fault::None:
        return "none";
    case Fault::ServerKilled:
        return "server killed";
    case Fault::ReplyDropped:
        return "reply dropped";
    case Fault::Stall:
        return "stall";
    case Fault::CutInField:
        return "transfer cut in a field";
    case Fault::TerminalKilled:
        return "terminal killed";
    case Fault::DiskFull:
        return "share's disk full";
    case Fault::KilledAfterApproval:
        return "terminal killed after the approval";
    case Fault::ApprovalCut:
        return "approval's reply cut in a field";
    }
    return "?";
}

const char* ApprovalKeyword(Payment payment) {
    switch (payment) {
    case Payment::CardApproved:
    case Payment::CardTip:
        return "EFTQUERY";
    case Payment::GiftCard:
        return "SMARTCARDCHARGEQUERY";
    case Payment::Room:
        return "CHARGECHAMBRE";
    default:
        return nullptr;
    }
}

const std::string& ResumeScript() {
    static const std::string script = kExit;
    return script;
}

const WeighedItem& SampleWeighedItem() {
    static const WeighedItem found = [] {
        WeighedItem item;
        auto table = std::make_unique<CItemTable>();
        BuildSampleItems(*table);
        for (int32_t id = 1; id <= kSampleItemLast && item.id == 0; ++id) {
            CSaleItem sale;
            sale.SetRecord(table->GetRecord(id));
            if (!sale.IsScaleItem())
                continue;
            item.id = id;
            item.code = sale.GetCode();
            item.tareGrams = sale.GetScaleValue();
            item.kiloPrice = sale.GetPrice(0, 0);
        }
        return item;
    }();
    return found;
}

std::set<int32_t> OpenAtStart() {
    std::set<int32_t> open;
    for (const SampleTableRows::Row& row : BuildSampleEmployeeTables(0, 998).rows)
        if (row.key >= TableKey(kFirstTable) && row.key < TableKey(kFirstTable + kTableCount))
            open.insert(row.key - TableKey(0));
    return open;
}

int32_t LoginOf(int32_t terminal) {
    static const int32_t codes[kTerminals] = {1001, 1005, 1003};
    return codes[terminal];
}

Plan MakePlan(uint64_t seed, int32_t orders, bool diskFull) {
    Plan plan;
    plan.seed = seed;
    plan.orders = orders;
    plan.byTerminal.resize(kTerminals);
    std::mt19937_64 random(seed);
    auto below = [&random](int32_t n) {
        return static_cast<int32_t>(random() % static_cast<uint64_t>(n));
    };
    // The weighed lines are drawn apart, so that the rest of a seed's plan
    // is what it was without them.
    std::mt19937_64 weighing(seed ^ 0x5745494748ull);
    // So are the faults that strike a settlement's outside payment or its
    // closing save.
    std::mt19937_64 settling(seed ^ 0x534554544cull);
    // Parties of one to four rounds each, on tables drawn without reuse: a
    // table is settled once and never opened again.
    std::vector<int32_t> tables;
    for (int32_t t = 0; t < kTableCount; ++t)
        tables.push_back(kFirstTable + t);
    std::shuffle(tables.begin(), tables.end(), random);
    const Fault faults[] = {Fault::ServerKilled, Fault::ReplyDropped,   Fault::Stall,
                            Fault::CutInField,   Fault::TerminalKilled, Fault::DiskFull};
    const int32_t kinds = diskFull ? 6 : 5;
    auto add = [&plan](Step step) {
        step.index = static_cast<int32_t>(plan.steps.size());
        plan.byTerminal[static_cast<size_t>(step.terminal)].push_back(step.index);
        plan.steps.push_back(step);
        return step.index;
    };
    // The cashier's drawer steps: no fault of their own is struck (another
    // step's may reach them, as a killed server).
    auto drawerStep = [](StepKind kind) {
        Step step;
        step.terminal = 2;
        step.kind = kind;
        return step;
    };
    add(drawerStep(StepKind::DrawerStart));
    bool deposited = false;
    int32_t rounds = 0;
    // No party opens the tables the server holds open from the start
    // (another employee's, which the floor plan refuses as a move's target).
    // The free tables of the dining room that moves take, from the end of
    // the draw: no party opens them either.
    std::set<int32_t> taken = OpenAtStart();
    auto freeTable = [&](size_t from) {
        for (size_t q = tables.size(); q-- > from + 1;)
            if (tables[q] < kFirstTable + kDiningRoomTables && taken.insert(tables[q]).second)
                return tables[q];
        return 0;
    };
    for (size_t p = 0; p < tables.size() && rounds < orders; ++p) {
        int32_t table = tables[p];
        if (taken.count(table) != 0)
            continue;
        const size_t firstRound = plan.steps.size();
        bool moved = false;
        bool movedLast = false;
        const int32_t waiter = below(2);
        const int32_t count = std::min(1 + below(4), orders - rounds);
        // The rounds the next one waits for, and those its predecessor
        // waited for.
        std::vector<int32_t> last;
        std::vector<int32_t> beforeLast;
        for (int32_t r = 0; r < count; ++r) {
            Step round;
            round.terminal = waiter;
            round.table = table;
            round.items[kColaItem] = below(3);
            round.items[kSteakItem] = below(2);
            if (round.items[kColaItem] + round.items[kSteakItem] == 0)
                round.items[kColaItem] = 1;
            const bool voids = below(8) == 0;
            // One round in twelve is the other waiter's, at the same moment
            // as the owner's previous round.
            // Not right after a move: the other waiter would open the table
            // that was left.
            const bool together = !last.empty() && last.size() == 1 && below(12) == 0 && !movedLast;
            // Not on the two rounds that may find their table held by the
            // other waiter: their taps then go on blind, typed codes too.
            // Half of them take a line off before the send, half a sent
            // one.
            const bool sent = voids && below(2) == 0;
            round.voided = voids && !together && !sent ? 1 : 0;
            round.voidedSent = voids && !together && sent ? 1 : 0;
            // One round in eight orders a weighed line first, of 100 to 500
            // g in steps of 20 g (each weight priced to the whole cent, so
            // that lines merged on an invoice are priced as one): no more,
            // so that the 200.00 the cashier is handed still pays a party
            // of four such rounds. Not on the rounds that may go on blind,
            // as the voids.
            const bool weighs = weighing() % 8 == 0;
            const int32_t grams = 100 + 20 * static_cast<int32_t>(weighing() % 21);
            round.weighedGrams = weighs && !together ? grams : 0;
            if (together) {
                round.terminal = 1 - waiter;
                round.after = beforeLast;
                round.contended = true;
                plan.steps[static_cast<size_t>(last[0])].contended = true;
                plan.steps[static_cast<size_t>(last[0])].voided = 0;
                plan.steps[static_cast<size_t>(last[0])].voidedSent = 0;
                plan.steps[static_cast<size_t>(last[0])].weighedGrams = 0;
            } else {
                round.after = last;
            }
            // No fault strikes two terminals on one table: which of them
            // holds it when it strikes is the machine's, not the seed's.
            const Fault fault = below(9) == 0 ? faults[below(kinds)] : Fault::None;
            if (together)
                plan.steps[static_cast<size_t>(last[0])].fault = Fault::None;
            else
                round.fault = fault;
            // A party moves its table now and then, on a round that neither
            // voids nor is run together (no fault of its own strikes it: a
            // new run would open the table it left).
            movedLast = false;
            if (!moved && !together && !voids && below(16) == 0) {
                round.moveTo = freeTable(p);
                if (round.moveTo != 0) {
                    round.fault = Fault::None;
                    moved = true;
                    movedLast = true;
                }
            }
            const int32_t index = add(round);
            if (round.moveTo != 0)
                table = round.moveTo;
            if (together) {
                last.push_back(index);
            } else {
                beforeLast = last;
                last = {index};
            }
            ++rounds;
        }
        if (!deposited && rounds >= orders / 2) {
            add(drawerStep(StepKind::Deposit));
            deposited = true;
        }
        // Three parties in four are settled, after their last round.
        if (below(4) == 3)
            continue;
        Step settle;
        settle.terminal = 2;
        settle.kind = StepKind::Settle;
        settle.table = table;
        settle.after = last;
        static const Payment payments[] = {
            Payment::Cash,    Payment::Cash,        Payment::Cash,     Payment::CardApproved,
            Payment::CardTip, Payment::CardRefused, Payment::GiftCard, Payment::Room};
        settle.payment = payments[below(8)];
        if (below(10) == 0)
            settle.fault = faults[below(kinds)];
        // One settlement with an outside payment in five: the terminal killed
        // once it is approved, or its reply cut; one cash settlement in ten:
        // its closing save dropped.
        const uint64_t drawn = settling();
        if (settle.fault == Fault::None && ApprovalKeyword(settle.payment) != nullptr &&
            drawn % 5 == 0)
            settle.fault = drawn / 5 % 2 == 0 ? Fault::KilledAfterApproval : Fault::ApprovalCut;
        else if (settle.fault == Fault::None && settle.payment == Payment::Cash && drawn % 10 == 1)
            settle.fault = Fault::ReplyDropped;
        // One cash settlement in three is by seat, of a party whose first
        // round put its colas on seat 2 (no sent cola voided there: the
        // table opens again on seat 1). No fault of its own strikes it: a new
        // run would meet the bills already made.
        // Not when the first round runs together with the other waiter's:
        // the one refused the table may be that round.
        if (settle.payment == Payment::Cash && below(3) == 0 && !plan.steps[firstRound].contended) {
            settle.bySeat = true;
            settle.fault = Fault::None;
            Step& first = plan.steps[firstRound];
            first.seatTwo = true;
            first.voidedSent = 0;
            first.items[kColaItem] = std::max(first.items[kColaItem], 1);
            first.items[kSteakItem] = std::max(first.items[kSteakItem], 1);
        }
        add(settle);
    }
    // The manager closes the day on the cashier's terminal once every other
    // step has ended.
    Step shift = drawerStep(StepKind::ShiftReading);
    for (const Step& step : plan.steps)
        if (step.terminal != shift.terminal)
            shift.after.push_back(step.index);
    add(shift);
    Step close = drawerStep(StepKind::DrawerClose);
    close.after = shift.after;
    add(close);
    Step closing = drawerStep(StepKind::EndOfDay);
    closing.after = close.after;
    add(closing);
    for (Step& step : plan.steps)
        WriteScripts(&step);
    return plan;
}

void WriteScripts(Step* step) {
    const int32_t login = LoginOf(step->terminal);
    step->wholeMode = 0;
    step->reopenScript.clear();
    step->partMode = 0;
    step->restScript.clear();
    step->answerScript.clear();
    step->deniedScript.clear();
    step->voidScript.clear();
    step->sends = 1;
    step->savedBy.clear();
    if (step->kind == StepKind::DrawerStart) {
        step->script = DrawerStartScript();
        step->savedBy = "SETDRAWER";
        step->savedWithB = kSampleCashier;
    } else if (step->kind == StepKind::Deposit) {
        step->script = DepositScript();
        step->savedBy = "PRISEDEPOT";
        step->savedWithB = kSampleCashier;
    } else if (step->kind == StepKind::ShiftReading) {
        // The reading of her shift, not closed (kind 1).
        step->script = ShiftReadingScript();
        step->savedBy = "READING";
        step->savedWithB = kSampleCashier;
    } else if (step->kind == StepKind::DrawerClose) {
        step->script = DrawerCloseScript();
        step->savedBy = "PRISEDEPOT";
        step->savedWithB = -1;
    } else if (step->kind == StepKind::Round) {
        step->script = RoundScript(login, *step);
        if (step->voidedSent > 0) {
            step->sends = 2;
            step->voidScript = VoidSentScript(login, *step) + kExit;
        }
        // A round that moves its table went through the move once the
        // server moved it: a new run would order on the table it left.
        if (step->moveTo != 0) {
            step->savedBy = "TRANSFERTABLE";
            step->savedWithB = TableKey(step->moveTo);
        }
    } else if (step->kind == StepKind::Settle) {
        step->script = SettleScript(login, *step);
        // OUI to the question, the rest in cash for a card part.
        const std::string answered =
            SettleOpening(login, *step) + Shot(2, "asked") + Tap(182, 185, 1000);
        if (step->payment == Payment::CardApproved)
            step->answerScript = answered + kRestAllCash + Shot(4, "paid") + kExit;
        else if (step->payment == Payment::GiftCard)
            step->answerScript = answered + kCashGiven + Shot(4, "paid") + kExit;
        else if (step->payment == Payment::Room || step->payment == Payment::CardTip)
            step->answerScript = answered + Shot(4, "paid") + kExit;
        // NON to the question, then the rest of the whole script after its
        // opening.
        if (step->payment != Payment::Cash && !step->bySeat) {
            const std::string opening = SettleOpening(login, *step);
            step->deniedScript = opening + Shot(2, "asked") + Tap(60, 185, 1000) +
                                 step->script.substr(opening.size());
        }
        if (step->payment == Payment::Room) {
            step->wholeMode = CPaymentModeTable::kRoomChargeMode;
            step->reopenScript = SettleOpening(login, *step) + kExit;
        } else if (step->payment == Payment::CardTip) {
            step->wholeMode = kSampleModeCredit;
            step->reopenScript = SettleOpening(login, *step) + kExit;
        } else if (step->payment == Payment::CardApproved || step->payment == Payment::GiftCard) {
            // A card that paid a part is not paid again: the rest in cash.
            const bool card = step->payment == Payment::CardApproved;
            step->partMode = card ? kSampleModeCredit : kSampleModeGiftCard;
            step->restScript = SettleOpening(login, *step) + (card ? kRestAllCash : kCashGiven) +
                               Shot(4, "paid") + kExit;
        }
    } else {
        step->script = EndOfDayScript();
    }
}

const std::string& ScriptOfRun(const Step& step, const std::vector<int32_t>& paidModes) {
    if (step.wholeMode != 0 &&
        std::find(paidModes.begin(), paidModes.end(), step.wholeMode) != paidModes.end())
        return step.reopenScript;
    if (step.partMode != 0 &&
        std::find(paidModes.begin(), paidModes.end(), step.partMode) != paidModes.end())
        return step.restScript;
    return step.script;
}

} // namespace service
