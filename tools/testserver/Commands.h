#pragma once
// The commands the test server answers: one handler per keyword, each in the
// file of its topic; each topic lists its keywords in one table.
#include <cstdint>
#include <string>

class CSession;

struct CommandEntry {
    const char* keyword;
    // Exchanges the command's fields; false when the connection broke.
    bool (*handle)(CSession& session);
};

struct CommandTable {
    const CommandEntry* entries;
    int32_t count;
};

template <int32_t N> constexpr CommandTable MakeCommandTable(const CommandEntry (&entries)[N]) {
    return CommandTable{entries, N};
}

// Each topic's table, defined in its Cmd<Topic>.cpp file.
extern const CommandTable g_frameCommands;     // test equipment, events, small tables
extern const CommandTable g_catalogueCommands; // items, countdowns, menus
extern const CommandTable g_staffCommands;     // employees, access, time clock
extern const CommandTable g_tablesCommands;    // floor plans, tables
extern const CommandTable g_printingCommands;  // printers
extern const CommandTable g_paymentsCommands;  // card payments, room link, club
extern const CommandTable g_deliveryCommands;  // clients, delivery, dispatch
extern const CommandTable g_agendaCommands;    // reservations, rentals
extern const CommandTable g_inventoryCommands; // inventory, bar
extern const CommandTable g_orderCommands;     // the order document
extern const CommandTable g_billingCommands;   // bills, invoices, payment modes
extern const CommandTable g_managerCommands;   // manager functions, drawers, readings
extern const CommandTable g_downloadCommands;  // the versioned download

// The handler of a keyword, or null for an unknown keyword.
const CommandEntry* FindCommand(const char* keyword);

// Every topic table, for --help.
const CommandTable* const* GetCommandTables(int32_t* count);

// A switch of the control file ("NAME ARGS" a line) or of the command line
// ("--NAME ARGS"), declared once in the file of the handlers that read it:
// its name, its arguments as the help shows them and one line of help (null
// on the entries after the first of a group that shares it). In the
// arguments a capital word is a value (a number for the names of numbers,
// N, V, TABLE, ORDER ..., else any word), [..] is optional, a|b is one of
// those, a word ending in "..." or a lone "..." takes any more words.
struct SwitchEntry {
    const char* name;
    const char* arguments;
    const char* help;
};

// Lists a file's switch table under its topic (the file's name) at start-up.
class CSwitchRegistration {
public:
    template <int32_t N>
    CSwitchRegistration(const char* topic, const SwitchEntry (&entries)[N])
        : CSwitchRegistration(topic, entries, N) {}

private:
    CSwitchRegistration(const char* topic, const SwitchEntry* entries, int32_t count);
};

// The declaration of a switch, or null.
const SwitchEntry* FindSwitch(const std::string& name);
// Empty when the line "name rest" is a declared switch with its arguments
// (or "name off [WHAT]", which lifts it); else why it is refused.
std::string CheckSwitch(const std::string& name, const std::string& rest);
// The declared switches as the rows of a Markdown table, "| `NAME ARGS`,
// ... | help |", one a line: the core switches first, then the handlers' by
// topic, each in its order.
std::string SwitchTableRows();
