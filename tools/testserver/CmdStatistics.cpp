// The statistics. "BIGREADING" notes its department and answers the sample
// statistics record; the switch "bigreading-status N" sets its status word
// (-99: nothing to show).
#include "Session.h"
#include "manager/StatisticsRecords.h"
#include "sampledata/SampleStatistics.h"

#include <memory>
#include <string>

bool HandleBigReading(CSession& session) {
    auto record = std::make_unique<CByteRecord<180355>>();
    BuildSampleBigReading(*record);
    session.LoadFixture(record->Bytes(), record->kSize);
    const int32_t status = static_cast<int32_t>(
        session.Switch("bigreading-status", record->GetInt32(BigReadingRecord::kStatus)));
    record->SetInt32(BigReadingRecord::kStatus, status);
    session.Note("args " + std::to_string(session.A()) + " " + std::to_string(session.B()) +
                 " status " + std::to_string(status));
    return session.SendField(record->Bytes(), record->kSize);
}
