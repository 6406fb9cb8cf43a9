// The statistics and the status screen. "BIGREADING" notes its department
// and answers the sample statistics record with the day's recorded sales
// (Sales.h, since the last end of day) added on top: the sales and units of
// each employee and of each time-slot group by major division, the seats,
// averages and balance of the groups sold in; the worked time and payroll
// stay the sample's, as the sales keep no source for them. The switch
// "bigreading-status N" sets its status word (-99: nothing to show).
#include "Commands.h"
#include "Sales.h"
#include "Session.h"
#include "Store.h"
#include "manager/StatisticsRecords.h"
#include "sampledata/SampleStatistics.h"

#include <cstdio>
#include <memory>
#include <string>

bool HandleBigReading(CSession& session) {
    auto record = std::make_unique<CByteRecord<180355>>();
    BuildSampleBigReading(*record);
    session.LoadFixture(record->Bytes(), record->kSize);
    AddSalesToStatistics(record->Bytes(),
                         static_cast<int32_t>(serverstore::Number("day-start", 0)));
    const int32_t status = static_cast<int32_t>(
        session.Switch("bigreading-status", record->GetInt32(BigReadingRecord::kStatus)));
    record->SetInt32(BigReadingRecord::kStatus, status);
    session.Note("args " + std::to_string(session.A()) + " " + std::to_string(session.B()) +
                 " status " + std::to_string(status));
    return session.SendField(record->Bytes(), record->kSize);
}

// "GETSTATUSSCREEN": the kinds and the two numbers of the 120 lines, noted
// for the lines in use; each line's amount is kind x 100 + first + second /
// 100, its count first x 10 + second (a date of the sample's period for
// kind 11), its text "T<line>-<first>" in its 15 bytes. These stay made up
// whatever was sold: a line's kind says only how its figure is shown, not
// which figure of the back office it is, so the recorded sales give none.
bool HandleStatusScreen(CSession& session) {
    int32_t kinds[120];
    int32_t first[120];
    int32_t second[120];
    if (!session.ReceiveField(kinds, sizeof kinds) || !session.ReceiveField(first, sizeof first) ||
        !session.ReceiveField(second, sizeof second))
        return false;
    double amounts[120] = {};
    int32_t counts[120] = {};
    char texts[120][15] = {};
    std::string note = "employee " + std::to_string(session.A());
    for (int32_t i = 0; i < 120; ++i) {
        if (kinds[i] != 0)
            note += " " + std::to_string(i) + ":" + std::to_string(kinds[i]) + "/" +
                    std::to_string(first[i]) + "/" + std::to_string(second[i]);
        amounts[i] = kinds[i] * 100.0 + first[i] + second[i] / 100.0;
        counts[i] = kinds[i] == 11 ? 1797300000 : first[i] * 10 + second[i];
        std::snprintf(texts[i], sizeof texts[i], "T%d-%d", static_cast<int>(i),
                      static_cast<int>(first[i]));
    }
    session.Note(note);
    return session.SendField(amounts, sizeof amounts) && session.SendField(counts, sizeof counts) &&
           session.SendField(texts, sizeof texts);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kStatisticsSwitches[] = {
    {"bigreading-status", "N", "the BIGREADING status word"},
};
const CSwitchRegistration kStatisticsSwitchesRegistration("CmdStatistics", kStatisticsSwitches);
