#pragma once
// The reading object: what one reading, statistics or tip declaration run
// works on. The manager menu builds one for each such entry and deletes it
// afterwards. The server computes every reading; the object asks for one,
// receives it into its reading buffer and writes it as print markup.
#include "data/SmallTables.h"
#include "link/ByteRecord.h"
#include "manager/ReadingRecord.h"

#include <cstdint>
#include <memory>

class CReadingMarkup;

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
    // the request could not be opened (nothing sent then).
    int32_t RequestReading(int32_t kind, int32_t employee, int32_t department, int32_t modeCode,
                           int32_t daysBack, int32_t value1, int32_t value2);

    // A reading of sales of the employee: kind, output 1 printed / 0 on the
    // screen / 2 silent, whether an on-screen reading may be printed, and
    // the kind's two values. 1 when it was printed, shown or run silently,
    // 0 when refused or cancelled.
    int32_t RunReading(int32_t employee, int32_t kind, int32_t output, int32_t printAllowed,
                       int32_t value1, int32_t value2);
    int32_t RunStatistics(int32_t mode, int32_t printAllowed);
    int32_t StartTipDeclaration(int32_t employee);
    int32_t RunTipTeam(int32_t employee, int32_t editable);
    // The tip declaration of the employee ("GETDECLARATION") and whether it
    // is made; DeclareTips records it with the reading's figures.
    int32_t GetDeclaration(int32_t employee);
    bool IsTipDeclared() const;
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

    bool HasReadingBuffer() const { return m_reading != nullptr; }
    const ReadingRecord* GetReadingRecord() const { return m_reading.get(); }
    ReadingRecord* GetReadingRecord() { return m_reading.get(); }
    const ReadingTotalsRecord& GetTotals() const { return m_totals; }
    uint8_t* GetStatTable() { return m_statTable.get(); }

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
    void AppendKindLines(const Run& run, CReadingMarkup& out);
    void AppendSalesAmount(Run& run, CReadingMarkup& out);

    CByteRecord<kTipTeamSize> m_tipTeam;
    std::unique_ptr<uint8_t[]> m_statTable;
    std::unique_ptr<ReadingRecord> m_reading;
    CByteRecord<kDeclarationSize> m_declaration;
    ReadingTotalsRecord m_totals;
};

// The report menu of the manager functions for the current employee.
int32_t RunReportMenu(int32_t employee);
// The end of day procedure.
int32_t RunEndOfDay();
