// Table transfers, seat transfers and combinations against the test server:
// what is locked, executed and released on each outcome.
#include "TableFlowSupport.h"

#include <algorithm>
#include <cstring>

#include "sampledata/SampleItems.h"
#include "sampledata/SampleOrders.h"
#include "sampledata/SampleStaff.h"

namespace {

// Keeps a position in the server's log across the steps of one test, so that each step is checked
// against just the requests it caused. Call NewRequests after every step that sends something:
// lines left unread turn up in the next call's result.
class TransferFlow : public TableFlow {
protected:
    // Confirms the question, then takes the message that follows.
    static constexpr const char* kYesThenMessage = "key ENTER\nkey ENTER\n";

    // The log lines written since the last call.
    std::vector<std::string> NewRequests(size_t expected) {
        // The log is addressed by its total length: with 5 lines seen and 2 expected it is asked
        // for 7, and the last two are returned. An expected count of 0 therefore checks that
        // nothing new was sent.
        const std::vector<std::string> lines = LogExactly(m_seen + expected);
        std::vector<std::string> fresh(lines.begin() + static_cast<long>(m_seen), lines.end());
        // Moves on by what the log really held, not by what was expected, so that a surplus line
        // fails one case and does not shift the following ones.
        m_seen = lines.size();
        return Requests(fresh);
    }
    size_t m_seen = 0;
};

} // namespace

// Runs each outcome as a row of one table against one server. A lock state of 0 means the table
// holds an order, 255 that there is none (fine for a target, refused for a source) and 254 that it
// is being accessed.
TEST_F(TransferFlow, TableTransferOutcomes) {
    // Sources and used targets hold orders; the others are free.
    StartServer("lock-state 105 0\nlock-state 106 0\nlock-state 107 0\nlock-state 110 0\n"
                "lock-state 111 0\nlock-state 140 0\nlock-state 120 255\n"
                "lock-state 130 254\n");
    using V = std::vector<std::string>;
    // The release depends on openAfter. After a move, 0 unlocks the target and 1 sends no unlock,
    // leaving the target locked for the opening. For a used target, 0 releases both tables and 1
    // the target alone; a missing source releases both even with 1.
    const struct {
        const char* name;
        int32_t source, target, openAfter;
        const char* script;
        int32_t result;
        // The complete list expected, in order; an empty one means the transfer was refused before
        // anything was sent.
        V requests;
    } cases[] = {
        {"same number", 105, 105, 0, "key ENTER\n", 0, {}},
        {"outside the tables", 105, 1000, 0, "key ENTER\n", 0, {}},
        {"moved",
         140,
         141,
         0,
         kYesThenMessage,
         1,
         {"TRANSFERTABLELOCK 140 141", "TRANSFERTABLE 140 141", "TRANSFERTABLEUNLOCK 141 0"}},
        {"moved for the open after",
         105,
         999,
         1,
         kYesThenMessage,
         1,
         {"TRANSFERTABLELOCK 105 999", "TRANSFERTABLE 105 999"}},
        {"target used",
         106,
         110,
         0,
         kYesThenMessage,
         0,
         {"TRANSFERTABLELOCK 106 110", "TRANSFERTABLEUNLOCK 106 110"}},
        {"target used, open after",
         107,
         111,
         1,
         kYesThenMessage,
         0,
         {"TRANSFERTABLELOCK 107 111", "TRANSFERTABLEUNLOCK 111 0"}},
        {"source gone",
         120,
         121,
         1,
         kYesThenMessage,
         0,
         {"TRANSFERTABLELOCK 120 121", "TRANSFERTABLEUNLOCK 120 121"}},
        {"source being accessed",
         130,
         131,
         0,
         kYesThenMessage,
         0,
         {"TRANSFERTABLELOCK 130 131", "TRANSFERTABLEUNLOCK 130 131"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            Answer(c.script,
                   [&] { return g_orderDoc.TransferTable(c.source, c.target, c.openAfter, 2); }),
            c.result);
        EXPECT_EQ(NewRequests(c.requests.size()), c.requests);
    }
    // The transfer sends the employee.
    const std::vector<std::string> lines = Log(3);
    EXPECT_EQ(Note(lines[1]), "employee 2");
}

// A typed table number is 100 below its key: 899 becomes 999, the highest key accepted, while 900
// would become 1000, which lies outside the tables.
TEST_F(TransferFlow, TypedTargetNumbers) {
    StartServer("lock-state 105 0\n");
    // With kOwnTable the source is taken from the open order, hence the 105 in the requests below.
    g_orderDoc.LiveData().SetOrderNumber(105);
    // 899 is table 999; 900 is refused before anything is sent.
    EXPECT_EQ(Answer("type 899\nkey ENTER\nkey ENTER\nkey ENTER\n",
                     [] { return g_orderDoc.RunTransferTable(0, COrderDocument::kOwnTable); }),
              1);
    EXPECT_EQ(NewRequests(3),
              (std::vector<std::string>{"TRANSFERTABLELOCK 105 999", "TRANSFERTABLE 105 999",
                                        "TRANSFERTABLEUNLOCK 999 0"}));
    EXPECT_EQ(Answer("type 900\nkey ENTER\nkey ENTER\n",
                     [] { return g_orderDoc.RunTransferTable(0, 105); }),
              0);
    // A seat typed as 0 is seat -1: refused.
    EXPECT_EQ(Answer("type 12\nkey ENTER\ntype 0\nkey ENTER\nkey ENTER\n",
                     [] { return g_orderDoc.RunTransferSeats(0, 0); }),
              0);
    // Covers both refusals above, the table typed as 900 and the seat typed as 0, since the log
    // was last read before them.
    EXPECT_TRUE(NewRequests(0).empty());
}

// The limit lies between the two pairs: 60 and 40 guests make 100 and are combined, 60 and 41 make
// 101 and are refused after the lock. The refused call asks for the open after, so just the target
// is released.
TEST_F(TransferFlow, CombinationCountsTheGuestsOfBothTables) {
    // Profile byte 88 at 2: no password for combinations.
    SetProfileByte(88, 2);
    StartServer("lock-srv 150 2 60 1\nlock-srv 151 2 40 1\n"
                "lock-srv 152 2 60 1\nlock-srv 153 2 41 1\n");
    EXPECT_EQ(Answer(kYesThenMessage, [] { return g_orderDoc.CombineTables(150, 151, 0, 2); }), 1);
    EXPECT_EQ(NewRequests(2), (std::vector<std::string>{"TRANSFERTABLELOCKSRV 150 151",
                                                        "COMBINETABLEEXECUTE 150 151"}));
    EXPECT_EQ(Answer(kYesThenMessage, [] { return g_orderDoc.CombineTables(152, 153, 1, 2); }), 0);
    EXPECT_EQ(NewRequests(2), (std::vector<std::string>{"TRANSFERTABLELOCKSRV 152 153",
                                                        "TRANSFERTABLEUNLOCK 153 0"}));
    SetProfileByte(88, 0);
}

TEST_F(TransferFlow, SeatTransferAsksTheOtherWaitersPassword) {
    EmployeeRecord& other = g_employeeTable.GetEmployee(5);
    other.SetText(EmployeeRecord::kPassword, EmployeeRecord::kPasswordSize, "77");
    // The second figure is the waiter holding the table: 161 belongs to 5, the others to 2. Table
    // 163 is left out on purpose of the later case with a target that does not exist.
    StartServer("lock-srv 160 2 3 1\nlock-srv 161 5 2 1\n"
                "lock-srv 162 2 3 1\nlock-srv 170 2 3 1\nlock-srv 171 2 3 1\n"
                "client-execute -1\n");
    // A wrong password: "Not available", the target released for the open.
    EXPECT_EQ(Answer("key ENTER\ntype 12\nkey ENTER\nkey ENTER\n",
                     [] { return g_orderDoc.TransferSeat(160, 0, 161, 1, 1, 2); }),
              0);
    EXPECT_EQ(NewRequests(2), (std::vector<std::string>{"TRANSFERTABLELOCKSRV 160 161",
                                                        "TRANSFERTABLEUNLOCK 161 0"}));
    // The right one: the seat is moved (the server answers -1 here).
    EXPECT_EQ(Answer("key ENTER\ntype 77\nkey ENTER\nkey ENTER\n",
                     [] { return g_orderDoc.TransferSeat(160, 0, 161, 1, 0, 2); }),
              0);
    std::vector<std::string> requests = NewRequests(3);
    EXPECT_EQ(requests, (std::vector<std::string>{"TRANSFERTABLELOCKSRV 160 161",
                                                  "TRANSFERCLIENTEXECUTE 160 161",
                                                  "TRANSFERTABLEUNLOCK 160 161"}));
    // The wrong password left two lines, so index 3 is the execute request of the second attempt.
    // Its unlock follows although the result was -1.
    EXPECT_EQ(Note(Log(5)[3]), "seat 0 to 1 employee 2 result -1");
    // No password when the target does not exist or one waiter holds both.
    EXPECT_EQ(Answer("key ENTER\nkey ENTER\n",
                     [] { return g_orderDoc.TransferSeat(162, 4, 163, 0, 0, 2); }),
              0);
    // The script types no password, so reaching the execute request, second after the lock, shows
    // that none was asked for.
    EXPECT_EQ(NewRequests(3)[1], "TRANSFERCLIENTEXECUTE 162 163");
    EXPECT_EQ(Answer("key ENTER\nkey ENTER\n",
                     [] { return g_orderDoc.TransferSeat(170, 4, 171, 0, 0, 2); }),
              0);
    EXPECT_EQ(NewRequests(3)[1], "TRANSFERCLIENTEXECUTE 170 171");
    // The employee table is global and outlives the test, so the password is emptied again.
    other.SetText(EmployeeRecord::kPassword, EmployeeRecord::kPasswordSize, "");
}

TEST_F(TransferFlow, LockHelpersAcceptRunningBillsAndDeliveries) {
    StartServer("lock-state 12000 0\nlock-state -7 0\nlock-state 105 0\n");
    EXPECT_EQ(Answer("key ENTER\n", [] { return g_orderDoc.LockTransferTables(50, 0); }), 0);
    EXPECT_EQ(g_orderDoc.LockTransferTables(12000, 0), 1);
    EXPECT_EQ(g_orderDoc.LockTransferTables(-7, 105), 1);
    // Two requests for three calls: table 50 was refused without reaching the server.
    EXPECT_EQ(NewRequests(2),
              (std::vector<std::string>{"TRANSFERTABLELOCK 12000 0", "TRANSFERTABLELOCK -7 105"}));
}

namespace {

// The table keys of the server's open-tables list.
std::vector<int32_t> OpenTableKeys() {
    std::vector<int32_t> keys;
    // A request that cannot be opened gives an empty list, the same as a server without open
    // tables.
    if (g_serverLink->OpenRequest("GETEMPLOYETABLES", 0, 998) == 0)
        return keys;
    int16_t count = 0;
    g_serverLink->ReceiveBlock(&count, sizeof count);
    // The reply is a 16-bit count, then 11 bytes per table, stored column by column and not row by
    // row.
    std::vector<uint8_t> columns(static_cast<size_t>(count) * 11);
    if (count > 0)
        g_serverLink->ReceiveBlock(columns.data(), static_cast<int32_t>(columns.size()));
    g_serverLink->CloseRequest();
    for (int16_t i = 0; i < count; ++i) {
        int16_t key = 0;
        // The keys form the second column, after one of 2 bytes per table. With 3 tables, the key
        // of table 1 is at 2 * 3 + 2 * 1 = 8. Copying the bytes avoids an unaligned read.
        std::memcpy(&key, columns.data() + 2 * count + 2 * i, sizeof key);
        keys.push_back(key);
    }
    return keys;
}

bool Has(const std::vector<int32_t>& keys, int32_t key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

TEST_F(TransferFlow, TheServersOrderMovesToAFreeTable) {
    // No switch: the server answers from what it holds. The sample's table
    // 12 (key 112) moves to the free table 20; the server's open table 30 is
    // refused as a target; the moved order opens at its new number.
    StartServer("");
    ASSERT_TRUE(Has(OpenTableKeys(), kSampleOrderTable));
    EXPECT_EQ(Answer(kYesThenMessage,
                     [] { return g_orderDoc.TransferTable(kSampleOrderTable, 120, 0, 2); }),
              1);
    // The source is now the table the order has just moved to, so this also shows that the server
    // holds it there.
    EXPECT_EQ(Answer(kYesThenMessage, [] { return g_orderDoc.TransferTable(120, 130, 0, 2); }), 0);
    const std::vector<int32_t> keys = OpenTableKeys();
    EXPECT_TRUE(Has(keys, 120));
    EXPECT_FALSE(Has(keys, kSampleOrderTable));
    // Seven lines: the first table list, three for the move, two for the refused transfer and the
    // second list. The slice below drops the lists at both ends.
    const std::vector<std::string> lines = LogExactly(7);
    EXPECT_EQ(Requests({lines.begin() + 1, lines.end() - 1}),
              (std::vector<std::string>{"TRANSFERTABLELOCK 112 120", "TRANSFERTABLE 112 120",
                                        "TRANSFERTABLEUNLOCK 120 0", "TRANSFERTABLELOCK 120 130",
                                        "TRANSFERTABLEUNLOCK 120 130"}));
    EXPECT_EQ(Note(lines[1]), "lock 112:0 120:255");
    EXPECT_EQ(Note(lines[2]), "employee 2 order moved");
    // Table 120 went from 255 to 0 because it now holds the order; 130 is at 0 too, which is why
    // it is refused as a target.
    EXPECT_EQ(Note(lines[4]), "lock 120:0 130:0");

    ASSERT_EQ(g_orderDoc.OpenTable(120, kSampleWaiter, 0, 1, nullptr, 0, 0), 1);
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 3);
    EXPECT_EQ(g_orderDoc.GetLineItem(1, 0), kSampleItemSalmon);
    // Empties the document so that the check of the old number cannot see lines of the moved
    // order.
    g_orderDoc.Clear();
    ASSERT_EQ(g_orderDoc.OpenTable(kSampleOrderTable, kSampleWaiter, 0, 1, nullptr, 0, 0), 1);
    // The old number can still be opened, but as a new, empty table.
    EXPECT_EQ(g_orderDoc.IsOpenedEmpty(), 1);
}
