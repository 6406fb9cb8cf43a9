/*
 * Turns switch lines into the set of faults in force. The control code starts from the command
 * line's switches and, whenever the control file's text changes, replays the whole file over them,
 * line by line. Each accepted line either lifts an earlier switch, sets a fault field, or is kept
 * as a name and value for the command handlers. Taking the switches for a new connection refreshes
 * them the same way, then counts that connection against the handshake faults. The table at the
 * end declares the switch names handled here.
 */
#include "Faults.h"
#include "Commands.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Takes a decimal number only when it uses up the whole text: "12" passes, while "12x" and an
// empty text fail and leave out untouched.
bool ParseInt(const std::string& text, int64_t* out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == nullptr || *end != 0)
        return false;
    *out = value;
    return true;
}

} // namespace

// The clock offset counts only without a fixed time, while the advances count in both cases. Host
// 1000, offset 60 and advance 30 give 1090; a fixed time of 500 gives 530.
int32_t FaultSwitches::ServerTime(int64_t hostSeconds) const {
    const int64_t start = hasServerTime ? serverTime : hostSeconds + clockOffset;
    return static_cast<int32_t>(start + advanceSeconds);
}

// The switches that can take a keyword come first, since the numeric ones further down all need a
// number. A false result changes nothing here, and ApplyControlLine then keeps the line for the
// handlers.
bool FaultSwitches::Apply(const std::string& name, const std::string& value) {
    int64_t n = 0;
    bool isNumber = ParseInt(value, &n);
    if (name == "refuse") {
        // "refuse KEYWORD" refuses that keyword alone; a number or nothing
        // refuses the station.
        if (!isNumber && value != "1" && !value.empty())
            refusedKeywords.push_back(value);
        else
            access = isNumber && n == 0 ? 0 : 1;
        return true;
    }
    if (name == "drop") {
        // A keyword is required; a bare "drop" arrives here from a control line as "1" and is
        // turned down.
        if (isNumber || value.empty())
            return false;
        droppedKeywords.push_back(value);
        return true;
    }
    // Only a keyword is taken here; a number falls through to the plain switch below, which covers
    // every keyword.
    if (name == "close-in-field" && !isNumber && !value.empty()) {
        closeInFieldKeywords.push_back(value);
        return true;
    }
    if (name == "hold-after") {
        std::istringstream words(value);
        std::string keyword, count, extra;
        int64_t after = 0;
        // Exactly two words are accepted, the second a number of zero or more. A later line
        // replaces the earlier hold, whereas dropped and refused keywords add up.
        if (!(words >> keyword >> count) || (words >> extra) || !ParseInt(count, &after) ||
            after < 0)
            return false;
        holdKeyword = keyword;
        holdAfter = static_cast<int32_t>(after);
        return true;
    }
    if (!isNumber)
        return false;
    if (name == "access")
        access = static_cast<int32_t>(n);
    else if (name == "version")
        version = static_cast<int32_t>(n);
    else if (name == "flags")
        flags = static_cast<int32_t>(n);
    else if (name == "clock-offset")
        clockOffset = n;
    else if (name == "advance")
        advanceSeconds += n;
    else if (name == "server-time") {
        hasServerTime = true;
        serverTime = static_cast<int32_t>(n);
    } else if (name == "handshake-byte")
        handshakeByte = static_cast<int32_t>(n);
    else if (name == "handshake-faults")
        handshakeFaultConnections = static_cast<int32_t>(n);
    else if (name == "no-handshake")
        noHandshake = n != 0;
    else if (name == "close-in-field")
        closeInField = n != 0;
    else if (name == "stall")
        stallSeconds = static_cast<int32_t>(n);
    else
        return false;
    return true;
}

bool FaultSwitches::Lift(const std::string& name, const std::string& what) {
    // With a keyword, removes each copy of it from the list; with an empty what, keeps nothing.
    const auto drop = [&what](std::vector<std::string>& keywords) {
        std::vector<std::string> kept;
        for (const std::string& keyword : keywords)
            if (!what.empty() && keyword != what)
                kept.push_back(keyword);
        keywords.swap(kept);
    };
    // Supplies the defaults of the struct itself. Lifting "version" therefore gives the built-in
    // number, even when the command line had set another; "clear" is what returns to the command
    // line's.
    const FaultSwitches plain;
    if (name == "refuse") {
        drop(refusedKeywords);
        if (what.empty())
            access = 0;
    } else if (name == "drop") {
        drop(droppedKeywords);
    } else if (name == "access") {
        access = plain.access;
    } else if (name == "version") {
        version = plain.version;
    } else if (name == "flags") {
        flags = plain.flags;
    } else if (name == "clock-offset") {
        clockOffset = 0;
    } else if (name == "server-time") {
        // Goes back to the host clock with its offset; earlier advances still apply.
        hasServerTime = false;
    } else if (name == "advance") {
        advanceSeconds = 0;
    } else if (name == "handshake-byte") {
        handshakeByte = plain.handshakeByte;
    } else if (name == "handshake-faults") {
        handshakeFaultConnections = plain.handshakeFaultConnections;
    } else if (name == "no-handshake") {
        noHandshake = false;
    } else if (name == "close-in-field") {
        drop(closeInFieldKeywords);
        if (what.empty())
            closeInField = false;
    } else if (name == "stall") {
        stallSeconds = 0;
    } else if (name == "hold-after") {
        holdKeyword.clear();
    } else {
        // A handler's switch: its lines go (those with that rest alone when
        // one is named).
        std::vector<std::pair<std::string, std::string>> kept;
        for (const auto& topic : topics)
            if (topic.first != name || (!what.empty() && topic.second != what))
                kept.push_back(topic);
        topics.swap(kept);
    }
    return true;
}

void FaultSwitches::ApplyControlLine(const std::string& name, const std::string& rest) {
    // "NAME off [WHAT]" lifts what earlier lines set.
    if (rest == "off" || rest.rfind("off ", 0) == 0) {
        // Skips the four characters of "off ", so "off KEYWORD" lifts that keyword and a plain
        // "off" lifts with an empty what.
        Lift(name, rest.size() > 4 ? rest.substr(4) : std::string());
        return;
    }
    // A bare name counts as 1, so "no-handshake" alone switches it on.
    std::string value = rest.empty() ? "1" : rest;
    if (!Apply(name, value))
        topics.emplace_back(name, value);
}

FaultSwitches CFaultControl::NextConnection() {
    // Must come first: it may reload the file, which resets the connection count tested below. The
    // result is a copy, so ending the handshake fault here leaves the loaded switches unchanged.
    FaultSwitches now = Current();
    // With a limit of 2, the counts 0 and 1 keep the fault and the third connection gets a normal
    // handshake. A negative limit never ends it.
    if (m_current.handshakeFaultConnections >= 0 &&
        m_connectionsSinceLoad >= m_current.handshakeFaultConnections) {
        now.handshakeByte = 1;
        now.noHandshake = false;
    }
    ++m_connectionsSinceLoad;
    return now;
}

const FaultSwitches& CFaultControl::Current() {
    if (!m_loaded) {
        // The command line's switches are copied on the first call, so base has to be filled in
        // before then.
        m_current = base;
        m_loaded = true;
    }
    if (!controlFile.empty()) {
        std::ifstream in(controlFile);
        std::stringstream content;
        if (in)
            content << in.rdbuf();
        // Compares the text itself, not a file time. A file that can't be opened reads as empty,
        // so losing a file that had content brings back the command line's switches.
        if (content.str() != m_lastContent) {
            m_lastContent = content.str();
            // Replaying from base keeps "advance" lines from counting twice: after "advance 60" is
            // appended to another "advance 60", the total is 120, not 180.
            m_current = base;
            m_connectionsSinceLoad = 0;
            std::istringstream lines(m_lastContent);
            std::string line;
            int32_t number = 0;
            while (std::getline(lines, line)) {
                ++number;
                const std::string given = line;
                size_t hash = line.find('#');
                if (hash != std::string::npos)
                    line.resize(hash);
                std::istringstream words(line);
                std::string name, rest, word;
                if (words >> name) {
                    // Joins the words with single spaces, so extra blanks in the file don't affect
                    // the "off " test or the comparison of values.
                    while (words >> word)
                        rest += (rest.empty() ? "" : " ") + word;
                    // "clear": back to the command line's switches.
                    if (name == "clear" && rest.empty()) {
                        // Discards what the lines above set; the lines below still apply.
                        m_current = base;
                        continue;
                    }
                    // A line no declaration takes is refused, with its
                    // place and its text, and does nothing.
                    const std::string why = CheckSwitch(name, rest);
                    if (!why.empty()) {
                        std::fprintf(stderr, "quorin-testserver: %s line %d refused (%s): %s\n",
                                     controlFile.c_str(), static_cast<int>(number), why.c_str(),
                                     given.c_str());
                        continue;
                    }
                    m_current.ApplyControlLine(name, rest);
                }
            }
        }
    }
    return m_current;
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kFaultsSwitches[] = {
    {"refuse", "[KEYWORD]", "refuses the station (access 1) / that keyword alone"},
    {"drop", "KEYWORD",
     "closes the connection after that keyword's request header, before any reply"},
    {"stall", "N", "waits N seconds before each reply header"},
    {"close-in-field", "[KEYWORD]",
     "closes halfway through the first field it sends (a card reply's too) / the same in that "
     "keyword's replies alone"},
    {"hold-after", "KEYWORD N",
     "once N requests of KEYWORD were answered, takes no new connection (it waits in the listen "
     "queue, short of its handshake) until the line is lifted (control file only)"},
    {"version", "N", "answers protocol version N, server flags N (1 disk short, 2 invoice dump)"},
    {"flags", "N", nullptr},
    {"clock-offset", "N", "its clock N seconds off the host's / fixed at N"},
    {"server-time", "N", nullptr},
    {"advance", "N",
     "moves its clock N seconds on; the lines add up, so one appended moves it once more"},
    {"handshake-byte", "N",
     "sends N as the handshake byte / closes before it / for the next N connections only"},
    {"no-handshake", "1", nullptr},
    {"handshake-faults", "N", nullptr},
};
// Registers the table during static initialisation. A switch added to Apply needs an entry in it
// as well, or CheckSwitch refuses its control line before Apply sees it.
const CSwitchRegistration kFaultsSwitchesRegistration("Faults", kFaultsSwitches);
