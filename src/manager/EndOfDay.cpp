// The end of day procedure: the server says which day is to be closed and
// closes it; when sales shifts are still open the manager may have them
// closed here (printed or not) and the close is asked again.
#include "base/Numbers.h"
#include "base/Text.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "manager/Reading.h"
#include "platform/Clock.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr int32_t kNoDay = 2147000000;
constexpr int32_t kShifts = 200;
constexpr uint32_t kPollMilliseconds = 1000;
// A result request that cannot be opened is asked again for this long.
constexpr uint32_t kPollOpenLimitMilliseconds = 60000;

constexpr int32_t kStillRunning = -1;
constexpr int32_t kShiftsOpen = 2;
constexpr int32_t kOpenedTables = 3;

struct CloseResult {
    int16_t status = 0;
    uint8_t open[kShifts] = {};
};

// The day to be closed; false when "CLOSEWHICHDAY" could not be opened.
bool AskWhichDay(int32_t& day) {
    day = kNoDay;
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("CLOSEWHICHDAY", 0, 0) == 0)
        return false;
    g_serverLink->ReceiveBlock(&day, sizeof day);
    g_serverLink->CloseRequest();
    return true;
}

bool SendCloseTheDay() {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("CLOSETHEDAY", 0, 0) == 0)
        return false;
    g_serverLink->CloseRequest();
    return true;
}

// Polls every second while the close runs; false when the result request
// could not be opened for a whole minute.
bool PollResult(CloseResult& result) {
    uint32_t failedFor = 0;
    for (;;) {
        PlatSleep(kPollMilliseconds);
        result = CloseResult();
        if (g_serverLink == nullptr ||
            g_serverLink->OpenRequest("GETCLOSETHEDAYRESULT", 0, 0) == 0) {
            failedFor += kPollMilliseconds;
            if (failedFor >= kPollOpenLimitMilliseconds)
                return false;
            continue;
        }
        failedFor = 0;
        g_serverLink->ReceiveBlock(&result.status, sizeof result.status);
        g_serverLink->ReceiveBlock(result.open, sizeof result.open);
        g_serverLink->CloseRequest();
        if (result.status != kStillRunning)
            return true;
    }
}

uint32_t StatusMessage(int32_t status) {
    switch (status) {
    case 0:
        return kResDone;
    case 1:
        return kResNoDay;
    case 4:
        return 919;
    case 5:
        return 923;
    case 6:
        return 926;
    case 7:
        return 922;
    default:
        return kResError;
    }
}

// Closes the open shifts in ascending order, each on a fresh reading
// object; false when one of them was refused or failed.
bool CloseOpenShifts(const CloseResult& result, int32_t output) {
    for (int32_t i = 0; i < kShifts; ++i) {
        if (result.open[i] == 0)
            continue;
        std::unique_ptr<CReading> reading(new (std::nothrow) CReading);
        if (!reading || reading->RunReading(i, 10, output, 0, 0, 0) == 0)
            return false;
    }
    return true;
}

void Procedure() {
    {
        CMessageBox confirm(0, static_cast<int32_t>(kResPerformEndOfDayQuestion));
        if (confirm.Run() != 1)
            return;
    }
    CScreenWindow background(0, 1, 0, 0);
    ShowNoticeRes(kResOneMoment);
    int32_t day = kNoDay;
    const bool asked = AskWhichDay(day);
    HideNotice();
    // A day that cannot be asked is not closed: the manager must know.
    if (!asked) {
        ShowMessageRes(kResInternalError, 0);
        return;
    }
    if (day == kNoDay) {
        ShowMessageRes(kResNoDay, 0);
        return;
    }
    {
        char text[600];
        std::snprintf(text, sizeof text, "%s\r%s", GetResText(kResEndOfDay),
                      FormatDate(day, 1, 1, 1, 0));
        CMessageBox box(0, text);
        if (box.Run() != 1)
            return;
    }
    bool again = true;
    while (again) {
        again = false;
        ShowNoticeRes(kResOneMoment);
        if (!SendCloseTheDay()) {
            HideNotice();
            ShowMessageRes(kResInternalError, 0);
            return;
        }
        CloseResult result;
        const bool polled = PollResult(result);
        HideNotice();
        if (!polled) {
            ShowMessageRes(kResError, 0);
            return;
        }
        if (result.status == kOpenedTables) {
            ShowMessageRes(925, 0);
            CEmployeeTablesScreen tables(GetResText(kResOpenedTablesTitle),
                                         g_employeeTable.GetCurrent());
            tables.Run(nullptr, 0, 1, nullptr);
            return;
        }
        if (result.status != kShiftsOpen) {
            ShowMessageRes(StatusMessage(result.status), 0);
            return;
        }
        int32_t choice = 0;
        {
            CMessageBox box(0, static_cast<int32_t>(kResOpenShifts));
            box.ClearButtons();
            box.AddButtonRes(static_cast<int32_t>(kResNo), 0);
            box.AddButtonRes(static_cast<int32_t>(kResPrint1381), 1);
            box.AddButtonRes(static_cast<int32_t>(kResNoPrint1380), 2);
            choice = box.Run();
        }
        if (choice != 1 && choice != 2)
            return;
        again = CloseOpenShifts(result, choice == 1 ? 1 : 2);
    }
}

} // namespace

int32_t RunEndOfDay() {
    Procedure();
    return 0;
}
