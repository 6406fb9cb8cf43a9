/*
 * Works out the version stamps in force for a connection and turns stamp vectors into wire bytes
 * and back. ReadServerStamps gives every stamp the sample's value, lays the "stamp" lines over the
 * named fields, then the "chunk" lines over the chunk runs, and passes the result to
 * ApplyCatalogueEditStamps last. Each call builds a fresh ServerStamps from the session's
 * switches. A line that does not parse, or that names nothing known, is skipped silently.
 */
#include "CmdDownloadStamps.h"
#include "Commands.h"

#include "CmdCatalogueEdit.h"

#include "Session.h"
#include "sampledata/SampleReference.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The whole text must be a number: "12x" stops strtol at the x and fails, and *out then keeps its
// old value.
bool ToInt(const std::string& text, long* out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != 0)
        return false;
    *out = value;
    return true;
}

// Drops a trailing "from CONNECTION"; false when the line does not apply to
// this connection yet.
bool AppliesNow(std::vector<std::string>& words, int32_t connection) {
    if (words.size() >= 2 && words[words.size() - 2] == "from") {
        long from = 0;
        if (!ToInt(words.back(), &from))
            return false;
        // Cut off so that callers count and index only the line's own words: "menu 2 from 3"
        // becomes "menu 2", in force on connections 3 and up.
        words.resize(words.size() - 2);
        return connection >= from;
    }
    return true;
}

// Looks the name up in a table of member pointers, so one table serves whichever ServerStamps is
// passed in; null for an unknown name.
int16_t* NamedStamp(ServerStamps& s, const std::string& name) {
    struct Entry {
        const char* name;
        int16_t ServerStamps::*field;
    };
    static const Entry kNames[] = {
        {"settings", &ServerStamps::settings}, {"locations", &ServerStamps::locations},
        {"reasons", &ServerStamps::reasons},   {"popups", &ServerStamps::popups},
        {"menu", &ServerStamps::menu},         {"employees", &ServerStamps::employees},
        {"paymodes", &ServerStamps::paymodes}, {"agenda", &ServerStamps::agenda},
        {"commerce", &ServerStamps::commerce}, {"printers", &ServerStamps::printers},
        {"eft", &ServerStamps::eft},
    };
    for (const Entry& e : kNames)
        if (name == e.name)
            return &(s.*e.field);
    return nullptr;
}

} // namespace

ServerStamps ReadServerStamps(const CSession& session) {
    ServerStamps s;
    // Every member is an int16_t or an array of them, so the struct is filled as one flat run. A
    // member of another type would be overwritten with stamp values too.
    int16_t* all = reinterpret_cast<int16_t*>(&s);
    static_assert(sizeof(ServerStamps) % sizeof(int16_t) == 0);
    for (size_t i = 0; i < sizeof(ServerStamps) / sizeof(int16_t); ++i)
        all[i] = kSampleStamp;

    for (const std::string& line : session.SwitchLines("stamp")) {
        std::vector<std::string> words = Words(line);
        // AppliesNow has to run before the size test, because it shortens words.
        if (!AppliesNow(words, session.Connection()) || words.size() != 2)
            continue;
        long value = 0;
        int16_t* stamp = NamedStamp(s, words[0]);
        if (stamp != nullptr && ToInt(words[1], &value))
            *stamp = static_cast<int16_t>(value);
    }
    for (const std::string& line : session.SwitchLines("chunk")) {
        std::vector<std::string> words = Words(line);
        if (!AppliesNow(words, session.Connection()) || words.size() < 3)
            continue;
        int16_t* run = nullptr;
        long count = 0;
        if (words[0] == "items") {
            run = s.items;
            // The counts in this chain bound the index check below and must match the array sizes
            // in ServerStamps.
            count = 100;
        } else if (words[0] == "positions") {
            run = s.positions;
            count = 16 * 40;
        } else if (words[0] == "keypages") {
            run = s.keyPages;
            count = 16 * 10;
        } else if (words[0] == "employees") {
            run = s.employeeChunks;
            count = 10;
        }
        long value = 0;
        if (run == nullptr || !ToInt(words.back(), &value))
            continue;
        // The words between the kind and the value are the indexes: "items 3 7 2" sets items[3]
        // and items[7] to 2. An index out of range is passed over and the others still apply.
        for (size_t i = 1; i + 1 < words.size(); ++i) {
            long index = 0;
            if (ToInt(words[i], &index) && index >= 0 && index < count)
                run[index] = static_cast<int16_t>(value);
        }
    }
    // What stations changed with the catalogue requests comes back as well.
    ApplyCatalogueEditStamps(s);
    return s;
}

void EncodeStamps(const int16_t* stamps, int32_t count, uint8_t* out) {
    for (int32_t i = 0; i < count; ++i) {
        // Unsigned, so the shift brings in no sign bits: -1 becomes 0xFFFF and travels as FF FF,
        // 258 as 02 01.
        uint16_t v = static_cast<uint16_t>(stamps[i]);
        out[2 * i] = static_cast<uint8_t>(v & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
}

// The two bytes join as an int from 0 to 65535, and the cast makes the upper half negative again,
// so FF FF reads back as -1.
void DecodeStamps(const uint8_t* in, int32_t count, int16_t* stamps) {
    for (int32_t i = 0; i < count; ++i)
        stamps[i] = static_cast<int16_t>(in[2 * i] | (in[2 * i + 1] << 8));
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kDownloadStampsSwitches[] = {
    {"stamp", "NAME N [from C]",
     "the version stamp of a downloaded table or chunk (from connection C on)"},
    {"chunk", "KIND INDEX... N [from C]", nullptr},
};
const CSwitchRegistration kDownloadStampsSwitchesRegistration("CmdDownloadStamps",
                                                              kDownloadStampsSwitches);
