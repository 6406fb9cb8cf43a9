// The staff topic's access questions: "GETACCESSYSTEME", "CHECKTERMINAL",
// "CHECKQUEUELANE" and "GETDRIVERSTATUS". Each answer comes from the share's
// fixture file when the tests left one, else from the sample, and the
// control file's switches override it:
//   access K V          access byte of employee K (repeatable)
//   terminal-station N  the station CHECKTERMINAL answers
//   queue-lane V        the CHECKQUEUELANE byte
//   driver-status V     the GETDRIVERSTATUS byte
#include "CmdDrawers.h"
#include "Commands.h"
#include "Session.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kBlockSize = CEmployeeTable::kAccessBlockSize;

void ApplyAccessSwitches(const CSession& session, uint8_t* block) {
    for (const std::string& line : session.SwitchLines("access")) {
        int employee = -1;
        int value = 0;
        if (std::sscanf(line.c_str(), "%d %d", &employee, &value) == 2 && employee >= 0 &&
            employee < kBlockSize)
            block[employee] = static_cast<uint8_t>(value);
    }
}

bool SendByte(CSession& session, const char* switchName, int64_t fallback) {
    uint8_t answer = static_cast<uint8_t>(fallback);
    session.LoadFixture(&answer, 1);
    answer = static_cast<uint8_t>(session.Switch(switchName, answer));
    return session.SendField(&answer, 1);
}

} // namespace

bool HandleGetAccessSystem(CSession& session) {
    uint8_t block[kBlockSize];
    BuildSampleAccessBlock(block);
    session.LoadFixture(block, kBlockSize);
    MarkOpenDrawers(block, kBlockSize);
    ApplyAccessSwitches(session, block);
    return session.SendField(block, kBlockSize);
}

bool HandleCheckTerminal(CSession& session) {
    // The fixture holds the int16 station, then the access block.
    uint8_t reply[2 + kBlockSize] = {};
    BuildSampleAccessBlock(reply + 2);
    session.LoadFixture(reply, sizeof reply);
    int16_t station = 0;
    std::memcpy(&station, reply, sizeof station);
    station = static_cast<int16_t>(session.Switch("terminal-station", station));
    std::memcpy(reply, &station, sizeof station);
    ApplyAccessSwitches(session, reply + 2);
    return session.SendField(reply, 2) && session.SendField(reply + 2, kBlockSize);
}

bool HandleCheckQueueLane(CSession& session) {
    return SendByte(session, "queue-lane", 0);
}

bool HandleGetDriverStatus(CSession& session) {
    return SendByte(session, "driver-status", 1);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kStaffAccessSwitches[] = {
    {"access", "N [V]",
     "answers access N in every reply header; `access K V`: employee K's access byte V"},
    {"terminal-station", "N", "the answers of CHECKTERMINAL, CHECKQUEUELANE, GETDRIVERSTATUS"},
    {"queue-lane", "V", nullptr},
    {"driver-status", "V", nullptr},
};
const CSwitchRegistration kStaffAccessSwitchesRegistration("CmdStaffAccess", kStaffAccessSwitches);
