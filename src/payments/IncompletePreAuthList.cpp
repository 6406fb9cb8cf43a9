// The printed list of incomplete card pre-authorisations, as the card
// reports and the readings of sales print it.
#include "base/Numbers.h"
#include "base/Text.h"
#include "payments/EftContext.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "staff/EmployeeTable.h"

#include <cstring>

namespace {

// Byte layout of one record: byte 0 is the employee's position, byte 1 the number printed after
// the #, bytes 2 to 26 the authorisation, 27 to 30 the amount, 31 to 34 the bill number and 35 to
// 59 the reference.
constexpr int32_t kRecordSize = 60;
constexpr int32_t kAuthorisation = 2;
constexpr int32_t kAuthorisationSize = 25;
constexpr int32_t kAmount = 27;
constexpr int32_t kBill = 31;
constexpr int32_t kReference = 35;
constexpr int32_t kReferenceSize = 25;

const char* Station(uint32_t resId) {
    return GetStationResText(resId);
}

} // namespace

int32_t CEftContext::PrintIncompleteList(int32_t employeeFilter, int32_t count,
                                         const uint8_t* records) {
    // An empty list counts as done and prints nothing; 0 is returned when the print job cannot be
    // begun.
    if (count < 1 || records == nullptr)
        return 1;
    ResetForOperation(0);
    CPrintJob& job = g_printJob;
    if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    job.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(-1, 1, 0);
    job.AppendText("[CR][LF]");
    job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]", Station(946));
    job.AppendText("[CR][LF]");
    // Position 0 is a real employee, so a negative filter means no heading. The filter does not
    // select records: the loop prints all that the caller passes.
    if (employeeFilter >= 0) {
        job.AppendFormat("[ST]%s: %s[/ST][CR][LF]", Station(746),
                         PrintSafeText(g_employeeTable.GetNameAt(employeeFilter), 100));
        job.AppendText("[CR][LF]");
    }
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* r = records + static_cast<size_t>(i) * kRecordSize;
        float amount = 0;
        int32_t bill = 0;
        // Amount and bill start at the odd offsets 27 and 31, so they are copied out bytewise;
        // reading them through a cast pointer could be a misaligned access.
        std::memcpy(&amount, r + kAmount, 4);
        std::memcpy(&bill, r + kBill, 4);
        job.AppendFormat("[ST]%s:%-9ld%s[/ST] %s#%ld[CR][LF]", Station(941),
                         static_cast<long>(bill),
                         PrintSafeText(g_employeeTable.GetNameAt(r[0]), 100), Station(945),
                         static_cast<long>(r[1]));
        job.AppendFormat(
            "[ST]%s:%s[/ST] %s[CR][LF]", Station(939),
            PrintSafeText(reinterpret_cast<const char*>(r + kAuthorisation), kAuthorisationSize),
            FormatMoney(amount, 0, -1));
        job.AppendFormat(
            "[ST]%s:%s[/ST][CR][LF]", Station(808),
            PrintSafeText(reinterpret_cast<const char*>(r + kReference), kReferenceSize));
    }
    job.AppendText("[LF]");
    job.AppendText(Station(203));
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
    return 1;
}
