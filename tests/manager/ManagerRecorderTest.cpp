// The sales recorder's entries of the manager menu: the periodic summary's
// month and the fiscal record of its request, and the group invoices with
// their printout and their record on the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/ManagerFunctions.h"
#include "printing/FiscalRecord.h"
#include "staff/StaffScreensTestSupport.h"

namespace {

const std::string kOk = "key ENTER\n";
const std::string kAccept = Tap(148, 302); // the date picker's Accept

// The fiscal record at the head of the main print job.
FiscalRecord JobFiscalRecord() {
    FiscalRecord record;
    std::memcpy(record.Bytes(), g_printJob.GetText() + 9, FiscalRecord::kSize);
    return record;
}

class ManagerRecorder : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        g_employeeTable.SetCurrent(kSampleManager);
    }
    // Runs the summary request and returns the month sent, -1 for no job.
    int32_t Summary(const std::string& script) {
        g_printJob.ResetText(nullptr);
        Script(script);
        RunCall([] {
            RequestPeriodicSummary();
            return 0;
        });
        const FiscalRecord fiscal = JobFiscalRecord();
        if (fiscal.GetRequestKind() != FiscalRecord::kKindPeriodicSummary)
            return -1;
        return fiscal.GetInt16(FiscalRecord::kTable);
    }
    void RunGroup(const std::string& script) {
        g_printJob.ResetText(nullptr);
        Script(script);
        RunCall([] {
            RunGroupInvoice(g_employeeTable, CEmployeeTable::kCurrent);
            return 0;
        });
    }
};

TEST_F(ManagerRecorder, SummaryMonthsCountBackFromTheLocalMonth) {
    SetNow(LocalTime(2012, 1, 20, 10, 0));
    EXPECT_EQ(Summary("shot summary_months\ntype 1\n" + kOk), 1112);
    ExpectShotIn("manager", "summary_months");
    EXPECT_EQ(Summary("type 0\n" + kOk), 1112);
    EXPECT_EQ(Summary(kOk), 1112);
    EXPECT_EQ(Summary("type 13\n" + kOk), 1012);
    // The eighth button is May of the year before.
    EXPECT_EQ(Summary(Tap(185, 96 + 27 * 7 + 11)), 1105);
    const FiscalRecord fiscal = JobFiscalRecord();
    EXPECT_STREQ(reinterpret_cast<const char*>(fiscal.Bytes() + FiscalRecord::kUserCode),
                 kSampleManagerRecorderCode);
    EXPECT_STREQ(reinterpret_cast<const char*>(fiscal.Bytes() + FiscalRecord::kUserPassword),
                 kSampleManagerRecorderPassword);
    // Just after midnight on 1 April in Paris it is still March in UTC; the
    // local month counts, so the first button is March.
    SetNow(LocalTime(2025, 4, 1, 0, 30));
    EXPECT_EQ(Summary(Tap(185, 107)), 2503);
}

TEST_F(ManagerRecorder, SummaryNeedsBothCredentials) {
    SetNow(LocalTime(2012, 1, 20, 10, 0));
    EmployeeRecord& manager = g_employeeTable.GetEmployee(kSampleManager);
    manager.SetText(EmployeeRecord::kUserPassword, EmployeeRecord::kUserPasswordSize, "");
    EXPECT_EQ(Summary("type 1\n" + kOk), -1);
    manager.SetText(EmployeeRecord::kUserName, EmployeeRecord::kUserNameSize, "");
    EXPECT_EQ(Summary("type 1\n" + kOk), -1);
}

TEST_F(ManagerRecorder, ExistingGroupInvoiceIsReprintedOnly) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Contract 0 exists on the sample server.
    RunGroup("type 0\n" + kOk + "shot group_existing\n" + Tap(41, 185));
    ExpectShotIn("manager", "group_existing");
    const FiscalRecord fiscal = JobFiscalRecord();
    EXPECT_EQ(fiscal.GetInt32(FiscalRecord::kReprint), 1);
    EXPECT_EQ(fiscal.GetTransactionNumber(), 0);
    EXPECT_EQ(fiscal.GetUInt8(FiscalRecord::kOtherAccount), 2);
    EXPECT_EQ(fiscal.GetUInt8(FiscalRecord::kDocumentState), 1);
    EXPECT_EQ(fiscal.GetTransactionTime(), 1749000000);
    EXPECT_EQ(NotesOf("ADDFACTUREGROUPE").size(), 0u);
}

TEST_F(ManagerRecorder, NewGroupInvoiceWithThreeDatesIsPrintedAndRecorded) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const std::string addDate = Tap(196, 185);
    RunGroup("type 7\n" + kOk + "type 150000\n" + kOk + "type 40\n" + kOk + kAccept + addDate +
             kAccept + addDate + kAccept + kYes);
    const std::string markup = PrintedMarkup();
    size_t dates = 0;
    for (size_t at = markup.find("Expected date"); at != std::string::npos;
         at = markup.find("Expected date", at + 1))
        ++dates;
    EXPECT_EQ(dates, 3u);
    EXPECT_NE(markup.find("Contract number:7[ST] [/ST]$0.00[CR][LF]"), std::string::npos) << markup;
    EXPECT_NE(markup.find("Expected amount:$1500.00"), std::string::npos) << markup;
    EXPECT_NE(markup.find("[FOOTERMEV][NOMEV]"), std::string::npos);
    const FiscalRecord fiscal = JobFiscalRecord();
    EXPECT_EQ(fiscal.GetInt32(FiscalRecord::kReprint), 0);
    EXPECT_EQ(fiscal.GetTransactionNumber(), 7);
    const std::vector<std::string> notes = NotesOf("ADDFACTUREGROUPE");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("contract 7 amount 1500 guests 40 dates ", 0), 0u) << notes[0];
}

TEST_F(ManagerRecorder, GroupInvoiceNotRecordedIsReported) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    SetIdleLinkCheck([] {
        if (g_serverLink != nullptr && g_serverLink->IsRequestOpen() == 0)
            g_serverLink->OpenRequest("TESTECHO", 0, 0);
    });
    RunGroup("type 7\n" + kOk + "type 1000\n" + kOk + "type 4\n" + kOk + kAccept + "wait 31000\n" +
             kYes + kOk);
    SetIdleLinkCheck(nullptr);
    EXPECT_EQ(RecordingButton::Texts(), (std::vector<std::string>{"Internal error"}));
    EXPECT_FALSE(PrintedMarkup().empty());
    // The held request ends as usual.
    int32_t size = 4;
    std::vector<uint8_t> field = Pattern(4);
    g_serverLink->SendBlock(&size, sizeof size);
    g_serverLink->SendBlock(field.data(), size);
    g_serverLink->ReceiveBlock(field.data(), size);
    g_serverLink->CloseRequest();
}

} // namespace
