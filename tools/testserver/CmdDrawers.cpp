// The cash drawer and deposit requests, and the employee totals by payment
// mode. The server keeps, in its durable store, the drawers started with
// "SETDRAWER" (closed again by the close's "PRISEDEPOT") and the deposits
// recorded with "PRISEDEPOT" and "PUTDEPOSIT" (numbered from 1), which
// "GETDEPOSIT" and "RAPPORTDEPOT" answer from. A fixture "<KEYWORD>.bin",
// else "<KEYWORD>-<employee>.bin" for the per-employee replies, replaces the
// sample answer. Switches of the control file:
//   drawer-status N       the status "GETDRAWER" answers
//   drawer-last V         the last amount of the drawer record (100.00)
//   deposit-status N      the status "GETDEPOSIT" answers
//   putdeposit-reply N    the status "PUTDEPOSIT" answers (1)
//   list-count N          the packed count of "RAPPORTDEPOT"
//   full-texts 1          the texts of the deposit replies fill their width
#include "CmdDrawers.h"
#include "Commands.h"
#include "Sales.h"
#include "Session.h"
#include "Store.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDrawerSize = 86;
constexpr int32_t kSummarySize = 423;
constexpr int32_t kDepositSize = 288;
constexpr int32_t kAutoSize = 60;
constexpr int32_t kEntrySize = 66;
constexpr int32_t kEntries = 200;
constexpr int32_t kEmployees = 200;

// The drawers open by employee and the deposits, as the durable store
// keeps them.
struct DrawerStore {
    std::map<int32_t, OpenDrawer> drawers;
    std::vector<std::vector<uint8_t>> deposits; // deposit n at n - 1

    DrawerStore() {
        serverstore::Rows rows;
        if (!serverstore::Load("drawers", &rows)) {
            serverstore::Seed("drawers", {});
            serverstore::Seed("drawers-closed", {});
            serverstore::Seed("deposits", {});
            return;
        }
        for (const auto& [employee, bytes] : rows)
            if (bytes.size() == sizeof(OpenDrawer))
                std::memcpy(&drawers[static_cast<int32_t>(employee)], bytes.data(),
                            sizeof(OpenDrawer));
        serverstore::Load("deposits", &rows);
        for (const auto& [number, bytes] : rows)
            deposits.push_back(bytes);
    }
    void Open(int32_t employee, const OpenDrawer& drawer) {
        drawers[employee] = drawer;
        serverstore::Put("drawers", employee, serverstore::BytesOf(drawer));
        serverstore::Erase("drawers-closed", employee);
    }
    void Close(int32_t employee, int32_t closeNumber) {
        ClosedDrawer closed;
        const auto open = drawers.find(employee);
        if (open != drawers.end())
            closed.opened = open->second;
        closed.salesUntil = LastSaleSequence();
        closed.closeNumber = closeNumber;
        drawers.erase(employee);
        serverstore::Erase("drawers", employee);
        serverstore::Put("drawers-closed", employee, serverstore::BytesOf(closed));
    }
    // True when the employee's drawer was closed and not started since.
    bool IsClosed(int32_t employee) {
        serverstore::Rows closed;
        serverstore::Load("drawers-closed", &closed);
        return closed.count(employee) != 0;
    }
    void SetDeposit(int32_t number, const std::vector<uint8_t>& record) {
        if (number == static_cast<int32_t>(deposits.size()) + 1)
            deposits.push_back(record);
        else
            deposits[static_cast<size_t>(number - 1)] = record;
        serverstore::Put("deposits", number, record);
    }
};

DrawerStore& Store() {
    static DrawerStore store;
    return store;
}

std::string Amount(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

double DoubleAt(const uint8_t* p) {
    double v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::string TextAt(const uint8_t* p, size_t size) {
    size_t n = 0;
    while (n < size && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// The per-employee fixture "<KEYWORD>-<employee>.bin".
bool LoadEmployeeFixture(const CSession& session, int32_t employee, void* buffer, int32_t count) {
    if (session.LoadFixture(buffer, count))
        return true;
    if (session.ShareFolder().empty())
        return false;
    std::ifstream in(session.ShareFolder() + "/testserver/" + session.Keyword() + "-" +
                         std::to_string(employee) + ".bin",
                     std::ios::binary);
    if (!in)
        return false;
    in.read(static_cast<char*>(buffer), count);
    return true;
}

// Every field of a deposit record as the note gives it.
std::string DepositNote(const uint8_t* r) {
    int32_t number = 0;
    int32_t time = 0;
    int16_t position = 0;
    std::memcpy(&number, r + 50, 4);
    std::memcpy(&time, r + 174, 4);
    std::memcpy(&position, r + 197, 2);
    std::string note = "ref '" + TextAt(r, 25) + "' name '" + TextAt(r + 25, 25) + "' number " +
                       std::to_string(number) + " amounts";
    for (int32_t i = 0; i < 15; ++i)
        note += " " + Amount(DoubleAt(r + 54 + 8 * i));
    note += " time " + std::to_string(time) + " station " + std::to_string(r[179]) + " counted " +
            Amount(DoubleAt(r + 180)) + " difference " + Amount(DoubleAt(r + 188)) + " status " +
            std::to_string(r[196]) + " position " + std::to_string(position);
    return note;
}

void FillTexts(const CSession& session, uint8_t* record) {
    if (session.Switch("full-texts", 0) == 0)
        return;
    std::memset(record, 'R', 25);
    std::memset(record + 25, 'N', 25);
}

double DepositTotal(const std::vector<uint8_t>& r) {
    double total = 0;
    for (int32_t i = 0; i < 15; ++i)
        total += DoubleAt(r.data() + 54 + 8 * i);
    return total;
}

} // namespace

void MarkOpenDrawers(uint8_t* block, int32_t size) {
    for (const auto& [employee, drawer] : Store().drawers)
        if (employee >= 0 && employee < size)
            block[employee] |= 0x04;
}

namespace {
// Whether drawer can be started by employee, as the store holds the drawers:
// -1 - the drawer the employee has open already, the position + 1 of
// another employee holding it, else 0 (free).
int16_t DrawerStatus(int32_t drawer, int32_t employee) {
    int16_t status = 0;
    for (const auto& [holder, open] : Store().drawers) {
        if (holder == employee)
            status = static_cast<int16_t>(-open.drawer - 1);
        else if (open.drawer == drawer && status == 0)
            status = static_cast<int16_t>(holder + 1);
    }
    return status;
}
} // namespace

// "GETDRAWER" (drawer, employee): the drawer record, then the status: the
// employee's own open drawer, another's, or free.
bool HandleGetDrawer(CSession& session) {
    uint8_t record[kDrawerSize] = {};
    const double last = static_cast<double>(session.Switch("drawer-last", 10000)) / 100.0;
    std::memcpy(record + 1, &last, 8);
    int16_t status = DrawerStatus(session.A(), session.B());
    session.LoadFixture(record, kDrawerSize);
    status = static_cast<int16_t>(session.Switch("drawer-status", status));
    session.Note("drawer " + std::to_string(session.A()) + " employee " +
                 std::to_string(session.B()) + " status " + std::to_string(status));
    return session.SendField(record, kDrawerSize) && session.SendField(&status, sizeof status);
}

// "SETDRAWER" (drawer, employee): the counted amount; the drawer is open.
// A start of a drawer held since the employee asked for it (another station
// started it first) is refused: the request has no reply, so the first start
// stands and the second is not recorded.
bool HandleSetDrawer(CSession& session) {
    double counted = 0;
    if (!session.ReceiveField(&counted, sizeof counted))
        return false;
    std::string note = "drawer " + std::to_string(session.A()) + " employee " +
                       std::to_string(session.B()) + " amount " + Amount(counted);
    const int16_t status = DrawerStatus(session.A(), session.B());
    if (status != 0) {
        session.Note(note + " status " + std::to_string(status) + ": refused");
        return true;
    }
    Store().Open(session.B(), {session.A(), LastSaleSequence(), counted});
    session.Note(note);
    return true;
}

// "VOIRDEPOT" (0, employee): the drawer summary. An open drawer has taken,
// by payment mode, what the employee's sales recorded since it was started
// were paid, with the paid-ins and payment transfers recorded for the
// employee since (a paid-out takes cash out), and the deposits recorded for
// the employee besides.
bool HandleViewDeposit(CSession& session) {
    uint8_t summary[kSummarySize] = {};
    const int32_t employee = session.B();
    auto open = Store().drawers.find(employee);
    if (open != Store().drawers.end()) {
        double taken[40] = {};
        SalesByMode(employee, open->second.salesAfter, taken, 40);
        // The employee's own deposits (not voided, not a drawer close).
        double deposits = 0;
        for (const std::vector<uint8_t>& r : Store().deposits) {
            int16_t position = 0;
            std::memcpy(&position, r.data() + 197, 2);
            if (position == employee && r[196] != 2 && DoubleAt(r.data() + 180) == 0)
                deposits += DepositTotal(r);
        }
        std::memcpy(summary + 2, taken, sizeof taken);
        std::memcpy(summary + 323, &open->second.start, 8);
        std::memcpy(summary + 331, &deposits, 8);
        summary[339] = 1;
        summary[340] = static_cast<uint8_t>(open->second.drawer);
    }
    const char* source =
        LoadEmployeeFixture(session, employee, summary, kSummarySize) ? "fixture" : "sample";
    session.Note("employee " + std::to_string(employee) + " " + source + " open " +
                 std::to_string(summary[339]));
    return session.SendField(summary, kSummarySize);
}

// "PRISEDEPOT" (employee, -1 close / depositor): the record, stored with the
// next number, which is answered. A close closes the employee's drawer.
bool HandlePutNewDeposit(CSession& session) {
    std::vector<uint8_t> record(kDepositSize);
    if (!session.ReceiveField(record.data(), kDepositSize))
        return false;
    session.Note("a " + std::to_string(session.A()) + " b " + std::to_string(session.B()) + " " +
                 DepositNote(record.data()));
    DrawerStore& store = Store();
    // A close of a drawer another terminal closed already (and nobody
    // started again) is not recorded: it is answered with no deposit number.
    if (session.B() == -1 && store.drawers.count(session.A()) == 0 && store.IsClosed(session.A())) {
        const int32_t none = 0;
        session.Note("a " + std::to_string(session.A()) + " b -1 closed already: refused");
        return session.SendField(&none, sizeof none);
    }
    int32_t number = static_cast<int32_t>(store.deposits.size()) + 1;
    std::memcpy(record.data() + 50, &number, 4);
    store.SetDeposit(number, record);
    if (session.B() == -1)
        store.Close(session.A(), number);
    return session.SendField(&number, sizeof number);
}

// "GETDEPOSIT": the number; the status (1 found), then the record.
bool HandleGetDeposit(CSession& session) {
    int32_t number = 0;
    if (!session.ReceiveField(&number, sizeof number))
        return false;
    uint8_t reply[2 + kDepositSize] = {};
    int16_t status = 0;
    DrawerStore& store = Store();
    if (number >= 1 && number <= static_cast<int32_t>(store.deposits.size())) {
        status = 1;
        std::memcpy(reply + 2, store.deposits[static_cast<size_t>(number - 1)].data(),
                    kDepositSize);
    }
    std::memcpy(reply, &status, 2);
    session.LoadFixture(reply, sizeof reply);
    std::memcpy(&status, reply, 2);
    status = static_cast<int16_t>(session.Switch("deposit-status", status));
    FillTexts(session, reply + 2);
    session.Note("number " + std::to_string(number) + " status " + std::to_string(status));
    return session.SendField(&status, sizeof status) && session.SendField(reply + 2, kDepositSize);
}

// "PUTDEPOSIT": the edited record, stored over its number; the status.
bool HandlePutDeposit(CSession& session) {
    std::vector<uint8_t> record(kDepositSize);
    if (!session.ReceiveField(record.data(), kDepositSize))
        return false;
    int32_t number = 0;
    std::memcpy(&number, record.data() + 50, 4);
    int16_t status = static_cast<int16_t>(session.Switch("putdeposit-reply", 1));
    DrawerStore& store = Store();
    if (status == 1 && number >= 1 && number <= static_cast<int32_t>(store.deposits.size()))
        store.SetDeposit(number, record);
    std::string tail;
    for (int32_t i = 199; i < kDepositSize; ++i)
        if (record[static_cast<size_t>(i)] != 0)
            tail += " " + std::to_string(i) + "=" + std::to_string(record[static_cast<size_t>(i)]);
    session.Note(DepositNote(record.data()) + " byte178 " + std::to_string(record[178]) + " tail" +
                 tail);
    return session.SendField(&status, sizeof status);
}

// "DEPARTEMENTDEPOT" (employee, department): the deposits total.
bool HandleDepartmentDeposit(CSession& session) {
    double total = 60.0;
    session.LoadFixture(&total, sizeof total);
    session.Note("employee " + std::to_string(session.A()) + " department " +
                 std::to_string(session.B()));
    return session.SendField(&total, sizeof total);
}

// "GETAUTOENTR" (1, supplier): 10.00 with 1.50 and 0.75 besides.
bool HandleGetAutoEntry(CSession& session) {
    uint8_t record[kAutoSize] = {};
    const float amounts[6] = {10.0f, 1.5f, 0.75f, 0, 0, 0};
    std::memcpy(record, amounts, sizeof amounts);
    LoadEmployeeFixture(session, session.B(), record, kAutoSize);
    session.Note("kind " + std::to_string(session.A()) + " supplier " +
                 std::to_string(session.B()));
    return session.SendField(record, kAutoSize);
}

// "RAPPORTDEPOT" (0, employee): the recorded deposits, then the count.
bool HandleDepositReport(CSession& session) {
    std::vector<uint8_t> list(kEntries * kEntrySize + 4, 0);
    const DrawerStore& store = Store();
    int32_t count = 0;
    for (const std::vector<uint8_t>& r : store.deposits) {
        if (count == kEntries)
            break;
        uint8_t* entry = list.data() + count * kEntrySize;
        std::memcpy(entry, r.data(), 54);
        std::memcpy(entry + 54, r.data() + 174, 4);
        const double amount = DepositTotal(r);
        std::memcpy(entry + 58, &amount, 8);
        FillTexts(session, entry);
        ++count;
    }
    int32_t packed = count;
    std::memcpy(list.data() + kEntries * kEntrySize, &packed, 4);
    session.LoadFixture(list.data(), static_cast<int32_t>(list.size()));
    std::memcpy(&packed, list.data() + kEntries * kEntrySize, 4);
    packed = static_cast<int32_t>(session.Switch("list-count", packed));
    std::memcpy(list.data() + kEntries * kEntrySize, &packed, 4);
    session.Note("employee " + std::to_string(session.B()) + " count " + std::to_string(packed));
    return session.SendField(list.data(), kEntries * kEntrySize) &&
           session.SendField(list.data() + kEntries * kEntrySize, 4);
}

// "CLOSERAPPORTDEPOT" (0, employee): the batch is closed.
bool HandleCloseDepositReport(CSession& session) {
    Store().deposits.clear();
    serverstore::EraseAll("deposits");
    session.Note("employee " + std::to_string(session.B()));
    return true;
}

// "EMPLOYEPAYMODE" (0, employee): the 40 totals: the sample's 123.456 in
// cash and 50.00 deposited, with what the employee's sales, paid-ins and
// payment transfers (an employee deposit moves cash to mode 39) moved since
// the employee's shift was last closed.
bool HandleEmployeePayModes(CSession& session) {
    float totals[40] = {};
    const int32_t employee = session.B();
    if (!LoadEmployeeFixture(session, employee, totals, sizeof totals)) {
        double moved[40] = {};
        SalesByMode(employee, ShiftStart(employee), moved, 40);
        for (int32_t m = 0; m < 40; ++m)
            totals[m] = static_cast<float>(moved[m]);
        totals[0] += 123.456f;
        totals[39] += 50.0f;
    }
    session.Note("employee " + std::to_string(employee));
    return session.SendField(totals, sizeof totals);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kDrawersSwitches[] = {
    {"drawer-status", "N", "the GETDRAWER status; the last amount of its record (cents)"},
    {"drawer-last", "V", nullptr},
    {"deposit-status", "N",
     "GETDEPOSIT's status, PUTDEPOSIT's, RAPPORTDEPOT's count; deposit texts that fill their "
     "width"},
    {"putdeposit-reply", "N", nullptr},
    {"list-count", "N", nullptr},
    {"full-texts", "1", nullptr},
};
const CSwitchRegistration kDrawersSwitchesRegistration("CmdDrawers", kDrawersSwitches);
