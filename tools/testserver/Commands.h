#pragma once
// The commands the test server answers: one handler per keyword, each in the
// file of its topic, all listed in one table.
#include <cstdint>

class CSession;

struct CommandEntry {
    const char* keyword;
    // Exchanges the command's fields; false when the connection broke.
    bool (*handle)(CSession& session);
};

// The handler of a keyword, or null for an unknown keyword.
const CommandEntry* FindCommand(const char* keyword);

// Every keyword the server answers, for --help.
const CommandEntry* GetCommands(int32_t* count);
