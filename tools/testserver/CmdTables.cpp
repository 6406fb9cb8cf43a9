// The table operations: moves, joins, voids, numbers, member assignments,
// reservation periods, the change vector of a split (which rewrites the
// stored order: the moved quantities join their target seats) and the
// waiting print jobs. Each handler logs its header words (in the log line's "a" and "b")
// and what it decoded. Switches of the control file:
//   lock-srv TABLE HOLDER GUESTS SERVICE   the TRANSFERTABLELOCKSRV words of a
//                                       table (default: the store's: 255 no
//                                       order, 254 held by another station,
//                                       else its owner; 0 guests, service 0)
//   client-execute N                    TRANSFERCLIENTEXECUTE result (0)
//   auto-table N, running-bill N        the numbers handed out (105, 10001)
//   newtable-status N                   NEWTABLE status byte (0)
//   annule TABLE RESULT REGION          ANNULETABLE words of a table (default:
//                                       the store's void: 1 done, -1 no order,
//                                       -2 held elsewhere; region 0)
//   removejobs N                        REMOVEPRINTJOBS reply (0)
//   period TABLE TIME                   one reserved table of GETTABLEPERIODDETAIL;
//                                       the agenda's lists add the stored
//                                       reservations (CmdReservations.cpp)
//   period-holder N                     the station holding the period (0)
#include "Commands.h"
#include "OrderStore.h"
#include "Session.h"
#include "agenda/ReservationLists.h"
#include "tables/ChangeVector.h"
#include "tables/TableStatusList.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// The stored table reservations of a period or day list (CmdReservations.cpp).
int32_t AppendStoredTableEntries(int32_t time, int32_t index, const char* phone,
                                 TablePeriodEntry* entries, int32_t count);

namespace {
// The code the floor plan sends for the tables reserved around a time.
constexpr int16_t kFloorPlanPeriodWord = 9997;
} // namespace

namespace {

bool SendWord(CSession& session, int16_t value) {
    return session.SendField(&value, sizeof value);
}

bool ReceiveWord(CSession& session, int16_t& value) {
    return session.ReceiveField(&value, sizeof value);
}

struct TableWords {
    int16_t holder = 255;
    int16_t guests = 0;
    int16_t service = 0;
};

TableWords WordsOf(const CSession& session, int32_t table) {
    TableWords words;
    words.holder = TableHolderOnServer(table, session.Station());
    for (const std::string& line : session.SwitchLines("lock-srv")) {
        std::istringstream in(line);
        long t = 0, holder = 0, guests = 0, service = 0;
        if (in >> t >> holder >> guests >> service && t == table)
            words = {static_cast<int16_t>(holder), static_cast<int16_t>(guests),
                     static_cast<int16_t>(service)};
    }
    return words;
}

} // namespace

bool HandleLockForServer(CSession& session) {
    const TableWords source = WordsOf(session, session.A());
    const TableWords target = WordsOf(session, session.B());
    const int16_t words[6] = {source.holder, source.guests, source.service,
                              target.holder, target.guests, target.service};
    for (int16_t word : words)
        if (!SendWord(session, word))
            return false;
    char note[120];
    std::snprintf(note, sizeof note, "source %d/%d/%d target %d/%d/%d", words[0], words[1],
                  words[2], words[3], words[4], words[5]);
    session.Note(note);
    return true;
}

// "TRANSFERTABLE": the employee word; the order of the source table moves
// to the target.
bool HandleTableTransfer(CSession& session) {
    int16_t employee = 0;
    if (!ReceiveWord(session, employee))
        return false;
    const bool moved = MoveStoredOrder(session.A(), session.B());
    session.Note("employee " + std::to_string(employee) + (moved ? " order moved" : ""));
    return true;
}

// "COMBINETABLEEXECUTE": the employee word; the order of the source table
// joins the target's.
bool HandleTableExecute(CSession& session) {
    int16_t employee = 0;
    if (!ReceiveWord(session, employee))
        return false;
    const bool joined = CombineStoredOrders(session.A(), session.B());
    session.Note("employee " + std::to_string(employee) + (joined ? " orders joined" : ""));
    return true;
}

bool HandleSeatExecute(CSession& session) {
    int16_t fields[3] = {};
    for (int16_t& field : fields)
        if (!ReceiveWord(session, field))
            return false;
    const int16_t result = static_cast<int16_t>(session.Switch("client-execute", 0));
    session.Note("seat " + std::to_string(fields[0]) + " to " + std::to_string(fields[1]) +
                 " employee " + std::to_string(fields[2]) + " result " + std::to_string(result));
    return SendWord(session, result);
}

bool HandleCancelAssignments(CSession& session) {
    session.Note("plan code " + std::to_string(session.B()));
    return true;
}

bool HandleAutoTableNumber(CSession& session) {
    const int16_t number = static_cast<int16_t>(session.Switch("auto-table", 105));
    session.Note("group " + std::to_string(session.B()) + " number " + std::to_string(number));
    return SendWord(session, number);
}

bool HandleRunningBillNumber(CSession& session) {
    const int16_t number = static_cast<int16_t>(session.Switch("running-bill", 10001));
    session.Note("number " + std::to_string(number));
    return SendWord(session, number);
}

bool HandleNewTable(CSession& session) {
    const uint8_t status = static_cast<uint8_t>(session.Switch("newtable-status", 0));
    session.Note("status " + std::to_string(status));
    return session.SendField(&status, sizeof status);
}

bool HandleMemberAssignment(CSession& session) {
    int32_t count = 0;
    int32_t invoice = 0;
    if (!session.ReceiveField(&count, sizeof count) ||
        !session.ReceiveField(&invoice, sizeof invoice))
        return false;
    if (count < 0 || count > 100)
        return false;
    std::vector<uint8_t> entries(static_cast<size_t>(count) * 5);
    if (count > 0 && !session.ReceiveField(entries.data(), count * 5))
        return false;
    std::string note =
        "count " + std::to_string(count) + " invoice " + std::to_string(invoice) + " members";
    for (int32_t i = 0; i < count; ++i) {
        int32_t member = 0;
        std::memcpy(&member, entries.data() + i * 5, sizeof member);
        note += " " + std::to_string(member) + ":" + std::to_string(entries[i * 5 + 4]);
    }
    session.Note(note);
    return true;
}

// "ANNULETABLE" (table, employee): the stored order is voided (the number
// of its seats, the customers voided), or the table has none (-1) or
// another station holds it (-2).
bool HandleVoidTable(CSession& session) {
    int16_t result = VoidStoredOrder(session.A(), session.Station(), session.B());
    int16_t region = 0;
    for (const std::string& line : session.SwitchLines("annule")) {
        std::istringstream in(line);
        long table = 0, r = 0, g = 0;
        if (in >> table >> r >> g && table == session.A()) {
            result = static_cast<int16_t>(r);
            region = static_cast<int16_t>(g);
        }
    }
    session.Note("result " + std::to_string(result) + " region " + std::to_string(region));
    return SendWord(session, result) && SendWord(session, region);
}

bool HandleRemovePrintJobs(CSession& session) {
    const int16_t reply = static_cast<int16_t>(session.Switch("removejobs", 0));
    session.Note("reply " + std::to_string(reply));
    return SendWord(session, reply);
}

bool HandlePeriodDetail(CSession& session) {
    int32_t start = 0;
    int16_t word = 0;
    TablePeriodEntry search;
    if (!session.ReceiveField(&start, sizeof start) || !ReceiveWord(session, word) ||
        !session.ReceiveField(search.Bytes(), TablePeriodEntry::kSize))
        return false;
    std::vector<TablePeriodEntry> records(TablePeriodEntry::kListCount);
    int32_t count = 0;
    std::string note =
        "start " + std::to_string(start) + " word " + std::to_string(word) + " tables";
    for (const std::string& line : session.SwitchLines("period")) {
        std::istringstream in(line);
        long table = 0, time = 0;
        if (!(in >> table >> time) || count >= TablePeriodEntry::kListCount)
            continue;
        records[static_cast<size_t>(count)].SetTime(static_cast<int32_t>(time));
        records[static_cast<size_t>(count)].SetTable(static_cast<int32_t>(table));
        ++count;
        note += " " + std::to_string(table);
    }
    // The agenda's lists (not the floor plan's own code) come from the
    // reservation store.
    if (word != kFloorPlanPeriodWord) {
        count = AppendStoredTableEntries(start, word, search.GetPhone(), records.data(), count);
        note += " count " + std::to_string(count);
    }
    session.Note(note);
    const int16_t sent = static_cast<int16_t>(count);
    const int16_t holder = static_cast<int16_t>(session.Switch("period-holder", 0));
    return session.SendField(records.data(),
                             TablePeriodEntry::kListCount * TablePeriodEntry::kSize) &&
           SendWord(session, sent) && SendWord(session, holder);
}

bool HandleVectorChanges(CSession& session) {
    ChangeVectorRecord vector;
    int16_t employee = 0;
    if (!session.ReceiveField(vector.Bytes(), ChangeVectorRecord::kSize) ||
        !ReceiveWord(session, employee))
        return false;
    std::string note = "employee " + std::to_string(employee) + " entries";
    for (int32_t e = 0; e < ChangeVectorRecord::kEntries; ++e) {
        if (vector.IsFree(e))
            continue;
        char one[64];
        std::snprintf(one, sizeof one, " %d:%d/%d>%d:%.4f", e, vector.GetSourceBill(e) + 1,
                      vector.GetSourceLine(e) + 1, vector.GetTargetBill(e) + 1,
                      static_cast<double>(vector.GetQuantity(e)));
        note += one;
    }
    if (ApplyStoredChangeVector(session.A(), vector))
        note += " order rewritten";
    session.Note(note);
    return true;
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kTablesSwitches[] = {
    {"lock-srv", "TABLE HOLDER GUESTS SERVICE",
     "TRANSFERTABLELOCKSRV's words of TABLE (default from the store)"},
    {"annule", "TABLE RESULT REGION", "ANNULETABLE's words of TABLE (default the store's void)"},
    {"client-execute", "N", "the answers of TRANSFERCLIENTEXECUTE, NEWTABLE, REMOVEPRINTJOBS"},
    {"newtable-status", "N", nullptr},
    {"removejobs", "N", nullptr},
    {"auto-table", "N", "the table and running-bill numbers handed out"},
    {"running-bill", "N", nullptr},
    {"period", "TABLE TIME",
     "a reserved table of GETTABLEPERIODDETAIL; the station holding the period"},
    {"period-holder", "N", nullptr},
};
const CSwitchRegistration kTablesSwitchesRegistration("CmdTables", kTablesSwitches);
