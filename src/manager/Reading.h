#pragma once
// The reading object: what one reading, statistics or tip declaration run
// works on. The manager menu builds one for each such entry and deletes it
// afterwards. The server computes every reading; the object asks for one,
// receives it into its reading buffer and writes it as print markup.
#include "data/SmallTables.h"
#include "link/ByteRecord.h"
#include "manager/ReadingRecord.h"
#include "manager/StatisticsRecords.h"
#include "manager/TipRecords.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class CReadingMarkup;
class CSupplierTable;
class CMemberCategoryTable;

// The working values a reading's sections read and keep: the run's choices,
// the local name tables, the split totals of the tip sharing and the
// discount sum of the totals. The current employee is the one at the
// terminal (CEmployeeTable::kCurrent).
struct ReadingSectionValues {
    static constexpr int32_t kSplitTotals = 10;
    int32_t employee = 0; // the employee read, 0..199
    int32_t kind = 0;
    int32_t output = 1;
    int32_t back = 0;
    int32_t department = 0;
    int32_t modeCode = 0;
    double splitTotals[kSplitTotals] = {};
    double discountSum = 0;
    // Set when the self-worker invoice printed its own job.
    bool jobEnded = false;
    CDepartmentTable* departments = nullptr;
    CSupplierTable* suppliers = nullptr;
    CMemberCategoryTable* categories = nullptr;
};

class CReading {
public:
    static constexpr int32_t kStatTableSize = 138053;
    static constexpr int32_t kTipTeamSize = 580;
    static constexpr int32_t kDeclarationSize = 65;
    // The status of a reading that failed.
    static constexpr int32_t kFailed = -99;

    // The reading buffer and the statistics table come from the heap; a
    // failed allocation leaves its buffer absent and every request that
    // needs it then fails.
    CReading();
    ~CReading();
    CReading(const CReading&) = delete;
    CReading& operator=(const CReading&) = delete;

    // One "READING" exchange; the status, -99 when the buffer is absent or
    // the request could not be opened (nothing sent then), or when the
    // server refused the reading (WasRefusedByServer then tells).
    int32_t RequestReading(int32_t kind, int32_t employee, int32_t department, int32_t modeCode,
                           int32_t daysBack, int32_t value1, int32_t value2);
    // Whether the last RequestReading's -99 came from the server, as its
    // answer (a shift closed again with nothing sold since), rather than
    // from a request that could not be made.
    bool WasRefusedByServer() const { return m_refusedByServer; }

    // A reading of sales of the employee: kind, output 1 printed / 0 on the
    // screen / 2 silent, whether an on-screen reading may be printed, and
    // the kind's two values. 1 when it was printed, shown or run silently,
    // 0 when refused or cancelled.
    int32_t RunReading(int32_t employee, int32_t kind, int32_t output, int32_t printAllowed,
                       int32_t value1, int32_t value2);
    // The statistics of one view (0..3), with a department chosen when the
    // station offers it, shown in the table viewer; always 0.
    int32_t RunStatistics(int32_t mode, int32_t printAllowed);
    // One "BIGREADING" exchange for the department (0 = all, 1..40); the
    // record's status, -99 when there is no buffer or the link is busy.
    int32_t RequestBigReading(int32_t department);
    // The statistics table: StartTable, AddTableRow per row, SetTableTotals,
    // then ShowTable. A null header or cell takes no place; each builder
    // answers 0 and changes nothing without a table buffer, AddTableRow also
    // once the 500 rows are used.
    int32_t StartTable(const char* labelHeader, std::initializer_list<const char*> headers);
    int32_t AddTableRow(const char* label, std::initializer_list<const char*> cells);
    int32_t SetTableTotals(const char* label, std::initializer_list<const char*> cells);
    // The viewer of the table until Exit; the title heads the printout.
    void ShowTable(const char* title, int32_t printAllowed);
    // The whole table as a printout in g_printJob; false when the job could
    // not begin.
    bool PrintTable(const char* title);
    int32_t StartTipDeclaration(int32_t employee);
    // The tip team screen of the employee's team, editable or read-only: 1
    // when left with Save or Accept, 0 with Exit or when the team cannot be
    // fetched.
    int32_t RunTipTeam(int32_t employee, int32_t editable);
    // "GETTIPTEAM" into the object; 0, the team unchanged, when the request
    // could not be opened. "PUTTIPTEAM": false when it could not be opened.
    int32_t GetTipTeam(int32_t employee);
    bool PutTipTeam(int32_t employee);
    TipTeamRecord& GetTipTeamRecord() { return m_tipTeam; }
    // The declaration slip of the employee with the charged tips the
    // declaration screen showed; false when the job could not begin.
    bool PrintDeclarationSlip(int32_t employee, double chargedTips);
    // The tip declaration of the employee ("GETDECLARATION") and whether it
    // is made; DeclareTips records it with the reading's figures.
    int32_t GetDeclaration(int32_t employee);
    bool IsTipDeclared() const;
    // "PUTDECLARATION": the record as it stands, then the given tips; false
    // when the request could not be opened (nothing sent then).
    bool PutDeclaration(int32_t employee, const TipTransferBlock& given);
    // The percentage of part in whole as the reading report prints it: "---"
    // for a whole of 0, "100 " for a ratio of 0.99999999 to 2, else the
    // percentage with one decimal.
    static const char* FormatPercentOf(double part, double whole);
    int32_t DeclareTips(int32_t employee, double sales, double salesWithoutContribution,
                        double chargedTips, double discountWithoutContribution,
                        const double* splitTotals);

    // The period reports of the report menu: the number back (or the time
    // gap) asked, then the reading; 0 when cancelled.
    int32_t ReportPerEndOfDay(int32_t employee, int32_t output, int32_t printAllowed);
    int32_t ReportWeekly(int32_t employee, int32_t output, int32_t printAllowed);
    int32_t ReportMonthly(int32_t employee, int32_t output, int32_t printAllowed);
    int32_t ReportYearly(int32_t employee, int32_t output, int32_t printAllowed);
    int32_t ReportPeriodic(int32_t employee, int32_t output, int32_t printAllowed);
    int32_t ReportByTimeGap(int32_t employee, int32_t output, int32_t printAllowed);

    // The sections of a reading that arrived, in their printed order; each
    // appends to out and reads only the reading buffer, the totals block and
    // the tables. ComputeSplitTotals fills the split totals (after the reply,
    // for every kind); AppendTotals keeps the discount sum.
    void ComputeSplitTotals(ReadingSectionValues& v);
    void AppendSections(ReadingSectionValues& v, CReadingMarkup& out);
    void AppendDivisions(const ReadingSectionValues& v, CReadingMarkup& out);
    void AppendTotals(ReadingSectionValues& v, CReadingMarkup& out);
    void AppendTipSection(const ReadingSectionValues& v, CReadingMarkup& out);
    void AppendPaymentsAndFigures(const ReadingSectionValues& v, CReadingMarkup& out);
    void AppendDepositsAndDeliveries(const ReadingSectionValues& v, CReadingMarkup& out);
    void AppendLists(const ReadingSectionValues& v, CReadingMarkup& out);
    // Whether a self-worker invoice follows (or replaces) the reading of the
    // employee read: kinds 0 and 2 of a self-employed driver, with copies.
    static bool SelfWorkerInvoiceApplies(int32_t kind, int32_t employee);
    // The invoice's copies appended to g_printJob, begun as a job for the
    // printer when toPrinter; sets v.jobEnded when the last copy was printed
    // as a job of its own.
    void AppendSelfWorkerInvoice(ReadingSectionValues& v, bool toPrinter);

    bool HasReadingBuffer() const { return m_reading != nullptr; }
    const ReadingRecord* GetReadingRecord() const { return m_reading.get(); }
    ReadingRecord* GetReadingRecord() { return m_reading.get(); }
    const ReadingTotalsRecord& GetTotals() const { return m_totals; }
    ReadingTotalsRecord& GetTotals() { return m_totals; }
    uint8_t* GetStatTable() { return m_statTable ? m_statTable->Bytes() : nullptr; }
    StatTableRecord* GetStatTableRecord() { return m_statTable.get(); }
    DeclarationRecord& GetDeclarationRecord() { return m_declaration; }

private:
    // The options and values one run works with.
    struct Run;

    int32_t ReportCountBack(int32_t employee, int32_t output, int32_t printAllowed,
                            uint32_t titleResId, int32_t kind);
    // The output passes of a reading that arrived: printed, previewed and
    // shown page by page, or neither.
    int32_t Output(Run& run, CDepartmentTable& departments);
    // One pass: the markup of the reading in g_printJob, rendered, and
    // spooled when toPrinter; false when the job could not begin.
    bool BuildPass(Run& run, CDepartmentTable& departments, bool toPrinter);
    // The reading from its head (printer only) to its end, in the job.
    void AppendReadingBody(Run& run, CDepartmentTable& departments, bool toPrinter);
    // "[RESET]", the business header and the date-time line of a printout.
    static void AppendJobHead(CReadingMarkup& out);
    void AppendKindLines(const Run& run, CReadingMarkup& out);
    // The invoice's lines of one copy.
    void AppendInvoiceCopy(const ReadingSectionValues& v, bool toPrinter, CReadingMarkup& out);
    void AppendSalesAmount(Run& run, CReadingMarkup& out);

    TipTeamRecord m_tipTeam;
    std::unique_ptr<StatTableRecord> m_statTable;
    std::unique_ptr<ReadingRecord> m_reading;
    DeclarationRecord m_declaration;
    ReadingTotalsRecord m_totals;
    bool m_refusedByServer = false;
};

// The report menu of the manager functions for the current employee.
int32_t RunReportMenu(int32_t employee);
// The end of day procedure.
int32_t RunEndOfDay();
