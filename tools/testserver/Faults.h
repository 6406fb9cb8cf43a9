#pragma once
// The fault switches of the test server: what it does wrong on purpose, set
// on the command line or in a control file that a test writes while the
// server runs (one switch a line, the command-line name without its dashes
// and its value, e.g. "flags 2"; '#' starts a comment). A script can only
// append to the file, so a later line lifts an earlier one: "NAME off"
// ("drop off KEYWORD"), and "clear" goes back to the command line's.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FaultSwitches {
    int32_t access = 0; // 1 refuses the station
    // Keywords answered with access 1 as if the station were refused.
    std::vector<std::string> refusedKeywords;
    // Keywords not answered at all: the connection closes after the request
    // header, before any reply header, as if the server could not be reached.
    std::vector<std::string> droppedKeywords;
    int32_t version = 600070;   // the protocol version answered
    int32_t flags = 0;          // server flags of the reply header
    int64_t clockOffset = 0;    // seconds added to the server time
    bool hasServerTime = false; // answer a fixed server time instead
    int32_t serverTime = 0;
    // Seconds the clock was moved on, fixed or not: every "advance N" adds N,
    // so that a line appended to the control file moves it on once.
    int64_t advanceSeconds = 0;
    int32_t handshakeByte = 1;              // the byte sent first
    int32_t handshakeFaultConnections = -1; // connections a handshake fault lasts, -1 = all
    bool noHandshake = false;               // close before the handshake byte
    bool closeInField = false;              // close halfway through the first field sent
    // "close-in-field KEYWORD": the same for that keyword's replies alone.
    std::vector<std::string> closeInFieldKeywords;
    int32_t stallSeconds = 0; // pause before the reply header
    // "hold-after KEYWORD N": once N requests of KEYWORD were answered, no
    // new connection is taken (it waits in the listen queue, the terminal
    // short of its handshake) until the switch is lifted. A test stops a
    // terminal between two requests this way, whatever the machine's speed.
    std::string holdKeyword;
    int32_t holdAfter = 0;
    // The switches of the command handlers (fixture choices, answers to give),
    // as name and the rest of the line, in the order given; each handler
    // reads its own through CSession::Switch and CSession::SwitchLines.
    std::vector<std::pair<std::string, std::string>> topics;

    // The time the reply header gives when the host clock reads hostSeconds:
    // the fixed time or the host clock with its offset, moved on by the
    // advances.
    int32_t ServerTime(int64_t hostSeconds) const;
    // Applies one switch by name; false when the name or value is unknown.
    bool Apply(const std::string& name, const std::string& value);
    // Applies a fault switch, else keeps the line for the handlers; a rest
    // "off [WHAT]" lifts the switch instead (see Lift).
    void ApplyControlLine(const std::string& name, const std::string& rest);
    // Lifts what earlier lines set: a fault switch goes back to its plain
    // value; "drop" and "refuse" lose the keyword what (every keyword when
    // what is empty; "refuse" then also lets the station in again); a
    // handler's switch loses its lines (those whose rest is what, when
    // given).
    bool Lift(const std::string& name, const std::string& what);
};

// The switches as given on the command line, overlaid by a control file that
// is read again whenever it changes.
class CFaultControl {
public:
    FaultSwitches base;
    std::string controlFile;

    // The switches in force for the next connection; counts a connection
    // against the handshake faults.
    FaultSwitches NextConnection();
    // The switches in force, the control file read again if it changed;
    // counts nothing.
    const FaultSwitches& Current();
    // The switches as the control file was last read.
    const FaultSwitches& Loaded() const { return m_current; }

private:
    std::string m_lastContent;
    FaultSwitches m_current;
    bool m_loaded = false;
    int32_t m_connectionsSinceLoad = 0;
};
