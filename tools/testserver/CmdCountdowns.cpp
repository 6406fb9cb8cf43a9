// "GETCOUNTDOWNS" and "SETCOUNTDOWN". The server keeps one countdown table
// for the whole run (connections are served one at a time): the sample's, or
// the share's fixture when the tests left one. A new count set by a station
// shows in the next download.
#include "Session.h"
#include "catalogue/CountdownTable.h"
#include "sampledata/SamplePricing.h"

#include <memory>
#include <string>

namespace {

CCountdownTable& ServerCountdowns(const CSession& session) {
    static std::unique_ptr<CCountdownTable> s_table;
    if (s_table == nullptr) {
        s_table = std::make_unique<CCountdownTable>();
        BuildSampleCountdowns(*s_table);
        session.LoadFixture(s_table->GetData(), CCountdownTable::kDataSize);
    }
    return *s_table;
}

} // namespace

// Header 0, 1: the terminal first sends the time the counts are asked for;
// header 0, 0: no field. The answer is the whole table.
bool HandleGetCountdowns(CSession& session) {
    CCountdownTable& table = ServerCountdowns(session);
    if (session.B() == 1) {
        int32_t time = 0;
        if (!session.ReceiveField(&time, sizeof time))
            return false;
        session.Note("time " + std::to_string(time));
    } else {
        session.Note("no time");
    }
    return session.SendField(table.GetData(), CCountdownTable::kDataSize);
}

// Header a = countdown, b = its new quantity; no field either way.
bool HandleSetCountdown(CSession& session) {
    CCountdownTable& table = ServerCountdowns(session);
    const int32_t countdown = session.A();
    if (countdown >= 0 && countdown < CCountdownTable::kCount)
        table.Record(countdown).SetQuantity(session.B());
    session.Note("countdown " + std::to_string(countdown) + " quantity " +
                 std::to_string(session.B()));
    return true;
}
