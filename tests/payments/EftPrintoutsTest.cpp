// The card printouts as markup: the incomplete pre-authorisations (and a
// negative count of them from the terminal), the batch transactions list,
// the batch balance and the batch close, printed into a spool of the test's
// share.
#include "EftFlowFixture.h"

#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleStaff.h"
#include "staff/StaffTestSupport.h"

#include <cstdio>
#include <cstring>

namespace {

// Fixture for the tests that compare printed markup. It points the global print job at a spool
// whose text Body reads back, and fills the global staff and payment mode tables that supply the
// names on the printouts. These are all process-wide, so TearDown has to put the printer settings
// back and empty the tables, or later tests would inherit them.
class EftPrintout : public EftEngineFlow {
protected:
    void SetUp() override {
        EftEngineFlow::SetUp();
        m_share.WriteFile("file93.dat", "");
        // The printer settings are read before the setters below change them. Saved any later,
        // TearDown would restore the test's own values.
        m_enabled = g_printJob.IsEnabled();
        m_kind = g_printJob.GetPrinterKind();
        m_default = g_printJob.GetDefaultPrinter();
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        // Leftover text from an earlier job would otherwise stand in front of the first printout,
        // and Body would search it too.
        g_printJob.ResetText(nullptr);
        ResetEmployees();
        BuildSampleStaff(g_employeeTable);
        BuildSamplePaymentModes(g_paymentModes);
    }
    void TearDown() override {
        // The print job and the tables are put back before the base fixture goes down, in the
        // reverse order of SetUp.
        g_printJob.SetEnabled(m_enabled);
        g_printJob.SetPrinterKind(m_kind, 0);
        g_printJob.SetDefaultPrinter(m_default);
        ResetEmployees();
        for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
            g_paymentModes.Record(m).Clear();
        EftEngineFlow::TearDown();
    }
    // The printed markup from its first title on (the receipt header and
    // the date line before it follow the clock and the share).
    static std::string Body(const std::string& firstTitle) {
        // The text is taken with its explicit length, so the copy does not depend on a terminating
        // zero.
        const std::string all(reinterpret_cast<const char*>(g_printJob.GetText()),
                              static_cast<size_t>(g_printJob.GetTextLength()));
        const size_t at = all.find("[CENTER][ST]" + firstTitle);
        // A missing title gives a string that starts with "(no" and carries the whole text, so a
        // failed comparison shows what was printed instead. Tests that expect no printout check
        // for that prefix with rfind("(no", 0) == 0.
        return at == std::string::npos ? "(no " + firstTitle + " in) " + all : all.substr(at);
    }
    static std::string Title(const std::string& text) {
        return "[CENTER][ST]" + text + "[/ST][/CENTER][CR][LF]";
    }
    static std::string Station(uint32_t id) { return GetStationResText(id); }
    // The end shared by the expected printouts. The cut comes last, and the batch close test
    // relies on that when it looks for "[CUTTER]" in the final 8 characters.
    static std::string End() { return "[LF]" + Station(203) + "[CUTTER]"; }
    static std::string Terminal(uint32_t number) {
        char text[99];
        // Resource 1260 is used as a format string that takes the terminal number, so it must keep
        // exactly one unsigned conversion.
        std::snprintf(text, sizeof text, GetResText(1260), static_cast<unsigned>(number));
        return text;
    }
    static std::string Name(int32_t employee) { return g_employeeTable.GetNameAt(employee); }
    // The print job's settings as SetUp found them, held for TearDown.
    int32_t m_enabled = 0;
    int32_t m_kind = 0;
    int32_t m_default = 0;
};

// One transaction record of a list.
std::vector<uint8_t> Transaction(int32_t type, double amount, int32_t bill, int32_t employee,
                                 int32_t mode, int8_t terminalMode, const char* auth,
                                 const char* ref, double completed = 0, uint8_t posPad = 0) {
    // Builds the record through the same field offsets that the engine's record class defines, so
    // a list can be made up without a terminal. The workstation is fixed at 3, which is why the
    // expected invoice lines end in "#3". A completed amount of 0 stands for a transaction that
    // has none.
    EftReplyRecord r;
    r.SetInt32(EftReplyRecord::kType, type);
    r.SetDouble(EftReplyRecord::kAmount, amount);
    r.SetInt32(EftReplyRecord::kBillNumber, bill);
    r.SetInt32(EftReplyRecord::kEmployee, employee);
    r.SetInt32(EftReplyRecord::kPaymentMode, mode);
    r.SetInt8(EftReplyRecord::kTerminalMode, terminalMode);
    r.SetText(EftReplyRecord::kAuthNumber, EftReplyRecord::kAuthNumberSize, auth);
    r.SetText(EftReplyRecord::kReference, EftReplyRecord::kReferenceSize, ref);
    r.SetInt32(EftReplyRecord::kWorkstation, 3);
    r.SetDouble(EftReplyRecord::kCompletedAmount, completed);
    r.SetUInt8(EftReplyRecord::kPosPad, posPad);
    // The bytes are copied out because the record is local. Callers join several such copies into
    // one block.
    return std::vector<uint8_t>(r.Bytes(), r.Bytes() + EftReplyRecord::kSize);
}

// The columns are fixed: the label right-aligned in 15 characters, the count in 5 and the amount
// in 10. A count of 5 with "$100.00" gives four spaces and the 5, then three spaces and the
// amount. A change of width in the printout has to be made here as well.
std::string AmountLine(uint32_t label, long count, const char* amount) {
    char line[200];
    std::snprintf(line, sizeof line, "[ST]%15s%5ld%10s[/ST][CR][LF]", GetStationResText(label),
                  count, amount);
    return line;
}

TEST_F(EftPrintout, TransactionListGroupsByModeWithTheAmountsThatCount) {
    std::vector<uint8_t> records;
    // Records are laid end to end without padding, the layout in which PrintTransactionList
    // receives them.
    auto add = [&records](const std::vector<uint8_t>& r) {
        records.insert(records.end(), r.begin(), r.end());
    };
    // A purchase listed under its stored mode (the terminal set none); a
    // completion under the terminal's mode with its completed amount; a
    // pre-authorisation of mode 45 under 39; a POS-pad purchase with its
    // completed amount under mode 0.
    add(Transaction(1, 20.00, 1001, kSampleWaiter, kSampleModeCard, 0, "A1", "R1"));
    // The completed 62.50 is what counts here, not the authorised 50.00. With the 20.00 purchase
    // above it makes the Visa total of 82.50.
    add(Transaction(5, 50.00, 1002, kSampleCashier, 0, kSampleModeCard, "A2", "R2", 62.50));
    add(Transaction(4, 30.00, 1003, kSampleWaiter, 45, 0, "A3", "R3"));
    // The last argument marks the POS pad, so the completed 12.00 is expected in place of the
    // 10.00 amount, both on the line and in the total.
    add(Transaction(1, 10.00, 1004, kSampleCashier, 0, 0, "A4", "R4", 12.00, 1));
    // -99 asks for everyone's transactions, so no employee line is expected under the titles. The
    // last argument is the text printed at the foot of the list.
    ASSERT_EQ(m_eft->PrintTransactionList(21, -99, 4, records.data(), 0, "LOT FERME"), 1);
    // The bill number is left-aligned in 9 characters, so 1004 is followed by five spaces and then
    // the separating one before the name.
    auto invoice = [](long bill, int32_t employee) {
        char line[200];
        std::snprintf(line, sizeof line, "[ST]%s:%-9ld %s[/ST] %s#3[CR][LF]",
                      GetStationResText(941), bill, Name(employee).c_str(), GetStationResText(945));
        return std::string(line);
    };
    auto auth = [](const char* number, const char* amount) {
        return "[ST] " + Station(939) + ":" + number + "[/ST] " + amount + "[CR][LF]";
    };
    auto mode = [](const std::string& name) {
        return "[LF][CENTER][LARGE][ST]" + name + "[/ST][/LARGE][/CENTER][CR][LF]";
    };
    auto total = [](const char* amount) {
        return "[ST] [/ST]========[CR][LF][ST] [/ST] " + std::string(amount) + "[CR][LF]";
    };
    // The groups do not follow the order in which the records were added: the record added last,
    // under mode 0, is printed first. Within the Visa group bill 1001 still comes before 1002. The
    // pre-authorisation is the one entry with a reference line, here R3 followed by text 1073.
    const std::string expected =
        Title(Terminal(21)) + Title(Station(1072)) + "[CR][LF]" + mode("Comptant") +
        invoice(1004, kSampleCashier) + auth("A4", "$12.00") + total("$12.00") + "[LF]" +
        mode("Visa") + invoice(1001, kSampleWaiter) + auth("A1", "$20.00") +
        invoice(1002, kSampleCashier) + auth("A2", "$62.50") + total("$82.50") + "[LF]" +
        mode("Depot employe") + invoice(1003, kSampleWaiter) + auth("A3", "$30.00") + "[ST] " +
        Station(808) + ":R3[/ST]" + GetResText(1073) + "[CR][LF]" + total("$30.00") +
        "[LF][LF][ST]LOT FERME[/ST][CR][LF]" + End();
    EXPECT_EQ(Body(Terminal(21)), expected);

    // One employee's list names them; an empty one prints nothing.
    ASSERT_EQ(m_eft->PrintTransactionList(21, kSampleCashier, 1, records.data() + 563, 0, nullptr),
              1);
    // 563 bytes into the block is taken as the start of the second record, the cashier's, so that
    // literal has to follow the record size. The check covers the heading with the employee's name
    // and not the entries below it.
    EXPECT_NE(Body(Terminal(21))
                  .find(Title(Station(1072)) + "[CR][LF][ST]" + Station(746) + ": " +
                        Name(kSampleCashier) + "[/ST][CR][LF][CR][LF]"),
              std::string::npos);
    // The previous list carries the same terminal title, so without this reset Body would find it
    // and the empty list would seem to have printed.
    g_printJob.ResetText(nullptr);
    PlatLoadScript("key ENTER\n");
    // An empty list still returns 1 here, although it shows message 441 and prints nothing. The
    // balance and the incomplete report return 0 in that situation.
    EXPECT_EQ(m_eft->PrintTransactionList(21, -99, 0, records.data(), 0, nullptr), 1);
    EXPECT_EQ(g_messages, (std::vector<std::string>{GetResText(441)}));
    EXPECT_EQ(Body(Terminal(21)).rfind("(no", 0), 0u);
}

TEST_F(EftPrintout, BalanceSectionsFollowTheirCounts) {
    using S = EftBalanceSummary;
    // at is the offset of a count in the summary. Its amount is a double stored 4 bytes further
    // on, straight after the 32-bit count.
    struct Entry {
        size_t at;
        int32_t count;
        double amount;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        int32_t result;
        std::string body; // after the two titles; "" when nothing is printed
    };
    // With a host total, the debit section nets twice. Purchases less returns give 5 + 1 = 6
    // transactions and 100.00 - 10.00 = 90.00; less the host's 2 and 30.00, that leaves 4 and
    // 60.00. Without a host total both middle lines drop out, and the credit section goes straight
    // to 3 + 1 = 4 and 45.50 - 5.50 = 40.00. Counts of returns are added while their amounts are
    // subtracted.
    const std::vector<Case> cases = {
        {"debit with a host total",
         {{S::kDebitPurchases, 5, 100.00}, {S::kDebitReturns, 1, 10.00}, {S::kHostTotal, 2, 30.00}},
         1,
         "[ST]" + Station(1199) + ":[/ST][CR][LF]" + AmountLine(1201, 5, "$100.00") +
             AmountLine(1202, 1, "$10.00") + AmountLine(233, 6, "$90.00") +
             AmountLine(1249, 2, "$30.00") + AmountLine(1200, 4, "$60.00") + "[CR][LF]"},
        {"credit and total",
         {{S::kCreditPurchases, 3, 45.50}, {S::kCreditReturns, 1, 5.50}, {S::kTotal, 4, 40.00}},
         1,
         "[ST]" + Station(1198) + ":[/ST][CR][LF]" + AmountLine(1201, 3, "$45.50") +
             AmountLine(1202, 1, "$5.50") + AmountLine(1200, 4, "$40.00") + "[CR][LF]" +
             "[LARGE][ST]" + Station(233) + ":[/ST][/LARGE][CR][LF]" +
             AmountLine(1200, 4, "$40.00") + "[CR][LF]"},
        {"incomplete only",
         {{S::kIncomplete, 2, 75.00}},
         1,
         "[LF][LF][ST]" + Station(1068) + ":[/ST][/LARGE][CR][LF]" + AmountLine(1200, 2, "$75.00") +
             "[CR][LF]"},
        // Amounts without counts are no balance.
        {"all zero", {{S::kDebitPurchases, 0, 12.00}}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one terminal number and so one title. Text or messages left from the
        // previous case would be taken for this one's.
        g_printJob.ResetText(nullptr);
        g_messages.clear();
        S block;
        for (const Entry& e : c.entries) {
            block.SetInt32(e.at, e.count);
            block.SetDouble(e.at + 4, e.amount);
        }
        // The key is loaded for all the cases, though the all-zero one alone expects a message to
        // dismiss.
        PlatLoadScript("key ENTER\n");
        EXPECT_EQ(m_eft->PrintBalanceSummary(9, &block, 0), c.result);
        if (c.body.empty()) {
            EXPECT_EQ(g_messages, (std::vector<std::string>{GetResText(441)}));
            EXPECT_EQ(Body(Terminal(9)).rfind("(no", 0), 0u);
        } else {
            EXPECT_EQ(Body(Terminal(9)),
                      Title(Terminal(9)) + Title(Station(1203)) + "[CR][LF]" + c.body + End());
        }
    }
    // A null summary is accepted and reported as nothing printed.
    EXPECT_EQ(m_eft->PrintBalanceSummary(9, nullptr, 0), 0);
}

TEST_F(EftPrintout, IncompleteListForEveryoneOrOneEmployee) {
    // Room for two packed pre-authorisation records of 60 bytes each; put writes them at offsets 0
    // and 60.
    std::vector<uint8_t> records(120, 0);
    auto put = [&records](size_t at, int32_t employee, int32_t station, const char* auth,
                          float amount, int32_t bill, const char* ref) {
        EftPreAuthRecord r;
        // Employee and workstation take one byte each in this record, unlike the 32-bit fields of
        // a transaction record, so sample numbers above 255 would be cut short.
        r.SetUInt8(EftPreAuthRecord::kEmployee, static_cast<uint8_t>(employee));
        r.SetUInt8(EftPreAuthRecord::kWorkstation, static_cast<uint8_t>(station));
        r.SetText(EftPreAuthRecord::kAuthNumber, EftPreAuthRecord::kAuthNumberSize, auth);
        // The amount is a float here. 50 and 25.5 are exact in binary, so the expected text does
        // not hang on rounding.
        r.SetFloat(EftPreAuthRecord::kAmount, amount);
        r.SetInt32(EftPreAuthRecord::kBillNumber, bill);
        r.SetText(EftPreAuthRecord::kReference, EftPreAuthRecord::kReferenceSize, ref);
        std::memcpy(records.data() + at, r.Bytes(), 60);
    };
    put(0, kSampleWaiter, 3, "A100", 50.0f, 1001, "R7");
    put(60, kSampleCashier, 4, "A200", 25.5f, 1002, "R8");
    auto entry = [](long bill, int32_t employee, long station, const char* auth, const char* amount,
                    const char* ref) {
        char line[300];
        std::snprintf(line, sizeof line, "[ST]%s:%-9ld%s[/ST] %s#%ld[CR][LF]",
                      GetStationResText(941), bill, Name(employee).c_str(), GetStationResText(945),
                      station);
        return std::string(line) + "[ST]" + Station(939) + ":" + auth + "[/ST] " + amount +
               "[CR][LF][ST]" + Station(808) + ":" + ref + "[/ST][CR][LF]";
    };
    // The second case passes the cashier as filter but a count of 1, which covers the waiter's
    // record alone, and that record is still expected. PrintIncompleteList thus uses the employee
    // for the heading and prints the records it is handed; choosing them is up to its caller.
    struct Case {
        int32_t filter;
        int32_t count;
        std::string from;
        std::string entries;
    } cases[] = {
        {-99, 2, "",
         entry(1001, kSampleWaiter, 3, "A100", "$50.00", "R7") +
             entry(1002, kSampleCashier, 4, "A200", "$25.50", "R8")},
        {kSampleCashier, 1,
         "[ST]" + Station(746) + ": " + Name(kSampleCashier) + "[/ST][CR][LF][CR][LF]",
         entry(1001, kSampleWaiter, 3, "A100", "$50.00", "R7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        g_printJob.ResetText(nullptr);
        EXPECT_EQ(m_eft->PrintIncompleteList(c.filter, c.count, records.data()), 1);
        EXPECT_EQ(Body(Station(946)),
                  Title(Station(946)) + "[CR][LF]" + c.from + c.entries + End());
    }
}

TEST_F(EftPrintout, NegativeIncompleteCountListsNothing) {
    // The second value is the lowest 32-bit integer, whose negation does not fit in 32 bits, so it
    // also catches code that would flip the sign.
    for (const char* count : {"-1", "-2147483648"}) {
        SCOPED_TRACE(count);
        // A fresh server and engine for this round. The calls stay paired, because the framework's
        // own SetUp comes before the first TearDown here and its own TearDown follows the last
        // SetUp.
        TearDown();
        SetUp();
        // Keywords(4) at the end of the round must see this round's requests and not those of the
        // round before.
        std::remove(LogPath().c_str());
        StartWith(std::string("eft_first_id 40\neft_incomplete_count ") + count + "\n");
        // A pre-authorisation kept by the terminal: its record is in the
        // reply's block, behind a count that says there is none.
        m_eft->ParseCardSwipe("4111111111111111=2812101", -1);
        ASSERT_EQ(m_eft->PreAuthorize(kSampleManager, 50, 0, 1001, kSampleModeCredit, 0, 0), 1);
        g_employeeTable.SetCurrent(kSampleManager);

        // The list is empty: a tap where the first entry would be completes
        // nothing (ESC would leave a completion started by mistake), then Exit.
        PlatLoadScript("tap 60 28\nkey ESC\ntap 198 302\n");
        m_eft->CompletePreAuthFromList();
        // The report shows "Empty report" and prints nothing.
        g_messages.clear();
        g_printJob.ResetText(nullptr);
        PlatLoadScript("key ENTER\n");
        // -99 asks for everyone, so the empty result cannot be put down to an employee filter.
        EXPECT_EQ(m_eft->PrintIncompletePreAuths(-99), 0);
        EXPECT_EQ(g_messages, (std::vector<std::string>{GetResText(441)}));
        EXPECT_EQ(Body(Station(946)).rfind("(no", 0), 0u);

        // The link read the reply whole: the next request, with the true
        // count, prints the pre-authorisation.
        std::ofstream(m_share.Join("control.txt")) << "eft_first_id 40\n";
        g_printJob.ResetText(nullptr);
        EXPECT_EQ(m_eft->PrintIncompletePreAuths(-99), 1);
        // The reference R40 comes from eft_first_id 40, the number given to the pre-authorisation
        // made above.
        EXPECT_NE(Body(Station(946)).find(Station(808) + ":R40[/ST]"), std::string::npos);
        // One query for the pre-authorisation, then one list request each for the screen, the
        // empty report and the full report. A completion started by the stray tap would show up as
        // an extra request.
        EXPECT_EQ(Keywords(4), (Words{"EFTQUERY", "GETEFTINCOMPLETETRX", "GETEFTINCOMPLETETRX",
                                      "GETEFTINCOMPLETETRX"}));
    }
}

TEST_F(EftPrintout, BatchClosePrintsBalanceAndListInOneJob) {
    // result is what CloseBatch returns, and list tells whether the transaction list is expected
    // after the balance. The balance itself is expected in both cases.
    struct Case {
        const char* name;
        std::string control;
        int32_t result;
        bool list;
    } cases[] = {
        {"with records", "", 1, true},
        // Polled, so that the terminal's empty list still brings its balance.
        {"without records", "eft_batch_records 0\neft_polls 1\n", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartWith(c.control);
        m_eft->ParseCardSwipe("4511111111111111=2812101", -1);
        // These two purchases bring 20 + 15 = 35.00 into the batch. The expected 3 purchases of
        // $55.00 leave 20.00 for the sample's closed invoice.
        ASSERT_EQ(m_eft->Purchase(kSampleWaiter, 20, 0, 1001, kSampleModeCard, 0, 0), 1);
        ASSERT_EQ(m_eft->Purchase(kSampleWaiter, 15, 0, 1002, kSampleModeCard, 0, 0), 1);
        g_printJob.ResetText(nullptr);
        g_messages.clear();
        PlatLoadScript("key ENTER\nkey ENTER\n");
        EXPECT_EQ(m_eft->CloseBatch(kSampleWaiter), c.result);
        const uint32_t device = m_eft->GetDeviceNumber();
        const std::string body = Body(Terminal(device));
        // The balance must open the printout, so this compares at position 0 instead of searching
        // for the titles.
        EXPECT_EQ(body.rfind(Title(Terminal(device)) + Title(Station(1203)), 0), 0u) << body;
        // The batch also holds the card payment of the sample's closed
        // invoice, taken before the run.
        EXPECT_NE(body.find(AmountLine(1201, 3, "$55.00")), std::string::npos) << body;
        const size_t list = body.find(Title(Station(1072)));
        EXPECT_EQ(list != std::string::npos, c.list) << body;
        if (c.list)
            EXPECT_NE(body.find("[LF][LF][ST]LOT FERME[/ST][CR][LF]" + End()), std::string::npos);
        else
            EXPECT_EQ(g_messages.back(), GetResText(441));
        // One job, cut once at its end.
        EXPECT_EQ(body.find("[CUTTER]"), body.size() - 8);
    }
}

} // namespace
