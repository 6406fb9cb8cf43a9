// The client's block on a delivery or take-out bill: name, address,
// telephone and the printed notes between two rules of asterisks. Every
// client text goes through PrintSafeText, so that a name or a note can never
// open a markup tag.
#include "delivery/Client.h"

#include "base/Text.h"
#include "delivery/DeliverySettings.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "resources/StringIds.h"

namespace {

// The result is cut to the client's line size. Safe is applied to each value and not to the
// finished line, since the line's own tags must still work as markup.
const char* Safe(const char* text) {
    return PrintSafeText(text, CClient::kLineSize);
}
} // namespace

// Appends the block to job from top to bottom and returns 1. Optional lines are left out whole
// when their text is empty, so the sheet has no gaps; the name, street and telephone lines are
// printed in any case.
int32_t PrintClientSheet(CClient& client, CPrintJob& job, const char* employeeName) {
    const CDeliverySettings& s = g_deliverySettings;
    job.AppendText("[RESET]");
    job.AppendText("[ST]*************************************************[/ST][CR][LF]");
    const char* postal = client.GetPostalCode();
    if (s.PrintsPostalCode() != 0 && postal[0] != 0)
        job.AppendFormat("[ST]%s %.6s[/ST][CR][LF]", GetStationResText(kResPostalCode),
                         Safe(postal));
    job.AppendFormat("[ST]%s[/ST][CR][LF]", Safe(client.GetName()));
    job.AppendFormat("[MAXSIZE][ST]%s[/ST][/MAXSIZE][CR][LF][RESET]",
                     Safe(client.FormatStreetLine()));
    // The apartment and the telephone share one line: the tag opens here, and the telephone's
    // format closes it whether or not there is an apartment.
    job.AppendText("[ST]");
    const char* apartment = client.FormatApartmentLine();
    if (apartment[0] != 0)
        job.AppendFormat("%s ", Safe(apartment));
    job.AppendFormat("%s[/ST][CR][LF]", Safe(client.FormatPhoneLine()));
    const char* nearLine = client.FormatNearLine();
    if (nearLine[0] != 0)
        job.AppendFormat("[ST]%s[/ST][CR][LF]", Safe(nearLine));
    for (int32_t i = 0; i < 3; ++i) {
        // An information line needs both flag 1 and flag 2 to be printed; either one alone is not
        // enough.
        if (s.TestInfoLineFlag(i) == 0 || s.TestInfoLineFlag2(i) == 0)
            continue;
        const char* line = client.GetInfoLine(i);
        // An empty line is skipped unless flag 8 asks for it, in which case the label, if flag 4
        // is set, stands with nothing after it.
        if (line[0] == 0 && s.TestInfoLineFlag8(i) == 0)
            continue;
        job.AppendText("[ST]");
        if (s.TestInfoLineFlag4(i) != 0)
            job.AppendFormat("%.9s ", Safe(s.GetInfoLineLabel(i)));
        job.AppendFormat("%.24s[/ST][CR][LF]", Safe(line));
    }
    const char* city = client.FormatCityLine();
    if (city[0] != 0)
        job.AppendFormat("[ST]%s[/ST][CR][LF]", Safe(city));
    job.AppendText("[ST]*************************************************[/ST]");
    // The line end is held back until after this test, so the employee's name lands on the same
    // line as the closing rule.
    if (s.IsByte64One() != 0 && employeeName != nullptr)
        job.AppendText(Safe(employeeName));
    job.AppendText("[CR][LF]");
    return 1;
}
