#pragma once
// The commands the test server answers: one handler per keyword, each in the
// file of its topic; each topic lists its keywords in one table.
#include <cstdint>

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
