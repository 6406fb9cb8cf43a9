/*
 * Finds the handler of a keyword, and checks switch lines against the switches that the handler
 * files declare. Commands come from fixed tables gathered in kTables, which FindCommand searches
 * in order. Switches come from CSwitchRegistration objects, whose constructors add their tables to
 * one shared list during static initialisation, so the list is complete once main runs.
 * CheckSwitch looks a name up in that list and lets Match compare the words given with the
 * declared arguments, while SwitchTableRows prints the same declarations as Markdown rows.
 */
#include "Commands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

bool HandleTestEcho(CSession& session);
bool HandleDepartments(CSession& session);
bool HandleRedirections(CSession& session);
bool HandleTipTeams(CSession& session);
bool HandleMiscEvent(CSession& session);
bool HandleTestRoundTrip(CSession& session);

namespace {

constexpr CommandEntry kFrameCommands[] = {
    {"GETDEPARTEMENT", HandleDepartments}, {"GETDESCRIPTIONTABLEREDIR", HandleRedirections},
    {"GETTIPTEAMSETUPS", HandleTipTeams},  {"INSERTEVENEMENTDIVERS", HandleMiscEvent},
    {"TESTECHO", HandleTestEcho},          {"TESTROUNDTRIP", HandleTestRoundTrip},
};

} // namespace

const CommandTable g_frameCommands = MakeCommandTable(kFrameCommands);

namespace {

// Holding addresses rather than copies makes this array independent of the order in which the
// files' tables are initialised. A keyword present in two tables is answered by the earlier one.
const CommandTable* const kTables[] = {
    &g_frameCommands,     &g_catalogueCommands, &g_staffCommands,    &g_tablesCommands,
    &g_printingCommands,  &g_paymentsCommands,  &g_deliveryCommands, &g_agendaCommands,
    &g_inventoryCommands, &g_orderCommands,     &g_billingCommands,  &g_managerCommands,
    &g_downloadCommands,
};

} // namespace

// The exact search runs first, so a keyword of its own that begins with TESTECHO would win over
// the echo. The recursive call ends because TESTECHO is itself an entry of kFrameCommands; that
// entry must stay while the prefix rule does.
const CommandEntry* FindCommand(const char* keyword) {
    for (const CommandTable* table : kTables)
        for (int32_t i = 0; i < table->count; ++i)
            if (std::strcmp(table->entries[i].keyword, keyword) == 0)
                return &table->entries[i];
    // The echo of the test equipment answers under any longer keyword too, so
    // that tests can send keywords of every length.
    if (std::strncmp(keyword, "TESTECHO", 8) == 0)
        return FindCommand("TESTECHO");
    return nullptr;
}

const CommandTable* const* GetCommandTables(int32_t* count) {
    *count = static_cast<int32_t>(std::size(kTables));
    return kTables;
}

namespace {

// Only the pointer to the entries is kept, so the array has to live as long as the program, as the
// static tables of the handler files do.
struct RegisteredSwitches {
    std::string topic;
    const SwitchEntry* entries;
    int32_t count;
};

// A static inside the function is built at its first use. Registrations run from several files in
// no fixed order, and a plain global might not exist yet when the first one arrives.
std::vector<RegisteredSwitches>& Registered() {
    static std::vector<RegisteredSwitches> tables;
    return tables;
}

// The core switches (Faults.cpp) first, then the handlers' by topic.
std::vector<RegisteredSwitches> Ordered() {
    // Sorts a copy, because the registration order can change with the link order and the printed
    // table should not.
    std::vector<RegisteredSwitches> tables = Registered();
    std::stable_sort(tables.begin(), tables.end(),
                     [](const RegisteredSwitches& a, const RegisteredSwitches& b) {
                         const bool coreA = a.topic == "Faults";
                         const bool coreB = b.topic == "Faults";
                         // When just one side is "Faults" that side goes first; otherwise the
                         // names decide.
                         return coreA != coreB ? coreA : a.topic < b.topic;
                     });
    return tables;
}

// The words of an argument text.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The whole word has to be used up: "-12" passes, "12x" stops at the x and fails. The empty word
// is refused first, since strtoll would stop at its terminator and look successful.
bool IsInteger(const std::string& word) {
    if (word.empty())
        return false;
    char* end = nullptr;
    std::strtoll(word.c_str(), &end, 10);
    return end != nullptr && *end == 0;
}

// The capital words that stand for numbers.
bool IsNumberName(const std::string& word) {
    static const char* const kNames[] = {
        "N",      "V",       "C",        "E",       "K",       "T",      "B",
        "OFFSET", "VALUE",   "CENTS",    "SECONDS", "TIME",    "INDEX",  "ID",
        "ORDER",  "TABLE",   "DAYS",     "STATE",   "RESULT",  "REGION", "HOLDER",
        "GUESTS", "SERVICE", "EMPLOYEE", "STATION", "PERSONS", "CHUNK"};
    for (const char* name : kNames)
        if (word == name)
            return true;
    return false;
}

bool IsCapital(const std::string& word) {
    return !word.empty() && word[0] >= 'A' && word[0] <= 'Z';
}

// Whether a word fits one argument of a declaration.
bool Fits(const std::string& pattern, const std::string& word) {
    // Alternatives are split before the other tests, since a pattern such as "N|all" starts with a
    // capital and would be taken for a single name. With it, "5" fits through N and "all" through
    // the literal.
    if (pattern.find('|') != std::string::npos) {
        std::istringstream choices(pattern);
        std::string choice;
        while (std::getline(choices, choice, '|'))
            if (Fits(choice, word))
                return true;
        return false;
    }
    // A number in a declaration stands for any integer, so the pattern "1" also accepts "7".
    if (IsInteger(pattern))
        return IsInteger(word);
    // A capital word outside the list of number names accepts any word; lower-case patterns must
    // be given literally.
    if (IsCapital(pattern))
        return !IsNumberName(pattern) || IsInteger(word);
    return pattern == word;
}

// Whether the words from `at` on fit the patterns from `p` on; an optional
// group may be left out, "..." takes the rest.
bool Match(const std::vector<std::string>& patterns, size_t p,
           const std::vector<std::string>& words, size_t at) {
    if (p == patterns.size())
        return at == words.size();
    std::string pattern = patterns[p];
    // Accepts whatever is left, including nothing, so patterns after it are not looked at.
    if (pattern == "..." ||
        (pattern.size() > 3 && pattern.compare(pattern.size() - 3, 3, "...") == 0))
        return true;
    if (pattern.front() == '[') {
        // The group runs to the word that closes it.
        size_t end = p;
        // Starts at p itself, so a one-word group such as "[N]" closes at once. A group that is
        // never closed matches nothing.
        while (end < patterns.size() && patterns[end].back() != ']')
            ++end;
        if (end == patterns.size())
            return false;
        std::vector<std::string> inner(patterns.begin() + static_cast<std::ptrdiff_t>(p),
                                       patterns.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        // Brackets must touch a word, as in "[N]"; for a one-word group both edits work on the
        // same string and leave "N".
        inner.front().erase(0, 1);
        inner.back().pop_back();
        std::vector<std::string> taken = inner;
        taken.insert(taken.end(), patterns.begin() + static_cast<std::ptrdiff_t>(end) + 1,
                     patterns.end());
        std::vector<std::string> left(patterns.begin() + static_cast<std::ptrdiff_t>(end) + 1,
                                      patterns.end());
        // Tries the group as required words first, then without it. For "E [N]" and the single
        // word "5", E takes the 5, N finds no word left, and the second try succeeds with both
        // lists used up.
        return Match(taken, 0, words, at) || Match(left, 0, words, at);
    }
    return at < words.size() && Fits(pattern, words[at]) && Match(patterns, p + 1, words, at + 1);
}

// A text as a cell of a Markdown table holds it: its bars escaped.
std::string MarkdownCell(const std::string& text) {
    std::string cell;
    for (const char c : text)
        cell += c == '|' ? std::string("\\|") : std::string(1, c);
    return cell;
}

} // namespace

CSwitchRegistration::CSwitchRegistration(const char* topic, const SwitchEntry* entries,
                                         int32_t count) {
    Registered().push_back({topic, entries, count});
}

// Searches in registration order, so a name should be declared by one table only.
const SwitchEntry* FindSwitch(const std::string& name) {
    for (const RegisteredSwitches& table : Registered())
        for (int32_t i = 0; i < table.count; ++i)
            if (name == table.entries[i].name)
                return &table.entries[i];
    return nullptr;
}

// An empty result means the switch is accepted; otherwise the text is the message to show.
std::string CheckSwitch(const std::string& name, const std::string& rest) {
    const SwitchEntry* entry = FindSwitch(name);
    if (entry == nullptr)
        return "unknown switch";
    // "off" is accepted for any known switch, alone or followed by a space and more text, without
    // looking at the declared arguments.
    if (rest == "off" || rest.rfind("off ", 0) == 0)
        return std::string();
    const std::vector<std::string> patterns = Words(entry->arguments);
    const std::vector<std::string> words = Words(rest);
    // A switch given alone is on: "NAME" reads as "NAME 1".
    if (Match(patterns, 0, words, 0) || (words.empty() && Match(patterns, 0, {"1"}, 0)))
        return std::string();
    return std::string("expected ") + name + (patterns.empty() ? "" : " ") + entry->arguments;
}

std::string SwitchTableRows() {
    std::string rows;
    for (const RegisteredSwitches& table : Ordered()) {
        for (int32_t i = 0; i < table.count; ++i) {
            const SwitchEntry& entry = table.entries[i];
            // An entry with help starts a new row, and entries with null help join the row before
            // them. The three switches of kWorkTeamSwitches thus share one row under the help of
            // "assigned-team". The first entry of a table must therefore have help.
            if (entry.help != nullptr)
                rows += i == 0 ? "| " : " |\n| ";
            else
                rows += ", ";
            rows += "`" + MarkdownCell(entry.name) +
                    (entry.arguments[0] != 0 ? " " + MarkdownCell(entry.arguments) : "") + "`";
            // The group's help follows its last entry.
            const bool last = i + 1 == table.count || table.entries[i + 1].help != nullptr;
            if (last) {
                int32_t first = i;
                // Walks back to the entry that opened the group, the one holding its help.
                while (first > 0 && table.entries[first].help == nullptr)
                    --first;
                rows += std::string(" | ") + table.entries[first].help;
            }
        }
        // Closes the last row, which the loop leaves open; a table without entries adds nothing.
        if (table.count > 0)
            rows += " |\n";
    }
    return rows;
}
