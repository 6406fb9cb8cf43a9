#pragma once
// The service's plan, drawn from one seed: the steps of each terminal (a
// waiter's round on a table, a cashier's settlement), the order they wait
// for each other in, the manager's end of day after them all, the scripts the
// terminals run for them and the faults
// that strike at some of them. The same seed and size give the same plan.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace service {

// The cashier's drawer is started before her first settlement and a
// deposit is taken out of it halfway; once every other step has ended she
// reads her shift (printed) and closes her drawer, before the manager's end
// of day.
enum class StepKind { Round, Settle, DrawerStart, Deposit, ShiftReading, DrawerClose, EndOfDay };
const char* KindName(StepKind kind);
// CardTip: the whole balance by card, with a tip.
enum class Payment { None, Cash, CardApproved, CardRefused, GiftCard, Room, CardTip };
// The tip the cashier's scripts add on a card that pays the whole balance.
constexpr double kCardTip = 0.50;
enum class Fault {
    None,
    ServerKilled, // SIGKILL of the server once the table is open, restarted on its store
    // The next save ("PUTTABLEUNLOCK": a round's send, a settlement's
    // closing save) dropped: the connection closes after its header, the
    // server never handles it; then the switch lifted.
    ReplyDropped,
    Stall,          // every reply held up a while, then the switch lifted
    CutInField,     // the next transfer closed halfway through a field
    TerminalKilled, // the terminal killed once the table is open, restarted
    DiskFull,       // the share's disk full until the step's run ends
    // Settlements with an outside payment: the terminal killed once the
    // outside party approved, before the save that carries the approval
    // (the server takes no connection meanwhile).
    KilledAfterApproval,
    // Settlements with an outside payment: the approval's reply cut in a
    // field (the server holds the approval).
    ApprovalCut
};
const char* FaultName(Fault fault);
// The request of a payment that asks the outside party (card, gift card,
// room); null for none.
const char* ApprovalKeyword(Payment payment);

// The item numbers a round's taps order (as the order's lines keep them).
constexpr int32_t kColaItem = 22;
constexpr int32_t kSteakItem = 6;

// The sample's item sold by weight, as its catalogue holds it: the waiter
// orders it by its code and types its weight on the keypad (the sample's
// stations have no scale); the line's quantity is that weight less the
// item's tare, priced by the kilo.
struct WeighedItem {
    int32_t id = 0;
    std::string code;
    int32_t tareGrams = 0;
    double kiloPrice = 0; // at the first price level
};
const WeighedItem& SampleWeighedItem();

struct Step {
    int32_t index = 0;
    int32_t terminal = 0;
    StepKind kind = StepKind::Round;
    int32_t table = 0;
    // The steps of other terminals that must have ended first.
    std::vector<int32_t> after;
    // A round started together with another terminal's step on the same
    // table: which of the two gets the table first is the machine's.
    bool contended = false;
    Payment payment = Payment::None;
    Fault fault = Fault::None;
    // Lines ordered by item number (rounds).
    std::map<int32_t, int32_t> items;
    // Colas ordered and taken off again before the send (rounds): on no
    // table and no invoice.
    int32_t voided = 0;
    // A cola ordered, sent, and voided once sent (the same run opens the
    // table again): on no table and no invoice.
    int32_t voidedSent = 0;
    // A line of the weighed item ordered first (rounds): its quantity in
    // grams, the weight typed less the item's tare (0: none).
    int32_t weighedGrams = 0;
    // A round that moves its table, once its lines are ordered, to this
    // free table of the dining room (0: none) and sends them there; the
    // party's later steps are on that table.
    int32_t moveTo = 0;
    // The first round of a party settled by seat: its colas on seat 2, its
    // steaks on seat 1 (one of each at least).
    bool seatTwo = false;
    // A settlement in cash by seat: one bill for each seat ("Individuel"),
    // each paid in turn.
    bool bySeat = false;
    std::string script;
    // Settlements: the payment mode whose saved payment covers the bill
    // whole (the room charge's "Compléter"; 0 when none does), and the
    // script of a run after the store holds it: the same opening up to
    // Imprim, which then settles at once and logs the cashier out, and the
    // exit. The rest of the settlement would be taps on the login screen.
    int32_t wholeMode = 0;
    std::string reopenScript;
    // Settlements: the payment mode of a card that pays a part (0: none),
    // and the script of a run after the store holds that part: the same
    // opening, then the rest in cash, so that the card is not paid twice.
    int32_t partMode = 0;
    std::string restScript;
    // Settlements with an outside payment: the script of a run after the
    // outside party approved a payment that no save carries: the same
    // opening, OUI to the terminal's question whether the payment was done
    // (the outside party holds it), then the rest as restScript does, or
    // nothing when it covered the bill.
    std::string answerScript;
    // Settlements with an outside payment: the script of a run after one
    // whose payment request the outside party never answered (no reply of
    // it is in the server's log) while the station's journal holds it asked:
    // the same opening, NON to the terminal's question (the payment
    // terminal shows nothing done), then the payment taken again as the
    // whole script takes it.
    std::string deniedScript;
    // Rounds: the sends ("PUTTABLEUNLOCK") the script makes (the order, and
    // the void of a sent line), and the script of a run after the first
    // went through: the void of the sent line only.
    int32_t sends = 1;
    std::string voidScript;
    // Drawer steps and moves: the request (keyword and second argument)
    // whose handling by the server means the step went through; a new run
    // after it would start, deposit, close or move again.
    std::string savedBy;
    int32_t savedWithB = 0;
};

struct Plan {
    uint64_t seed = 0;
    int32_t orders = 0;
    std::vector<Step> steps;
    // The steps of each terminal, in the order it runs them.
    std::vector<std::vector<int32_t>> byTerminal;
};

// A plan of about `orders` rounds (at most the tables' worth of parties);
// the share's disk is filled at some steps only when diskFull is set.
Plan MakePlan(uint64_t seed, int32_t orders, bool diskFull);

// Writes the scripts of a step from its kind, table, items and payment.
void WriteScripts(Step* step);

// The script of a new run of a step: the reopening when the store already
// holds a payment of the step's whole mode (paidModes: the modes of the
// payments its table's saves carried), the rest in cash when it holds the
// card part, else its whole script.
const std::string& ScriptOfRun(const Step& step, const std::vector<int32_t>& paidModes);

// The script of a run that only starts the terminal, which finishes or
// sets aside what its station's journal holds, and ends it.
const std::string& ResumeScript();

// Key of a table in the server's store and log (the shown number plus 100).
inline int32_t TableKey(int32_t table) {
    return table + 100;
}

// The service's tables (shown numbers) the test server holds open from its
// start: the sample's, of other employees.
std::set<int32_t> OpenAtStart();

// The login code of each terminal's employee: two waiters and the cashier.
int32_t LoginOf(int32_t terminal);

} // namespace service
