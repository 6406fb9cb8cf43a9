// The keywords of the catalogue topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleGetCountdowns(CSession& session);
bool HandleSetCountdown(CSession& session);
bool HandlePutItem(CSession& session);
bool HandleDeleteItemFromScreen(CSession& session);
bool HandleDeleteItem(CSession& session);
bool HandlePutSubmenu(CSession& session);
bool HandlePutDivision(CSession& session);
bool HandleRecipe(CSession& session);

namespace {

constexpr CommandEntry kCatalogueCommands[] = {
    {"GETCOUNTDOWNS", HandleGetCountdowns},
    {"SETCOUNTDOWN", HandleSetCountdown},
    {"PUTITEM", HandlePutItem},
    {"DELETEITEMECRAN", HandleDeleteItemFromScreen},
    {"DELETEITEM", HandleDeleteItem},
    {"PUTSUBMENU", HandlePutSubmenu},
    {"PUTDIVISION", HandlePutDivision},
    {"CMDRECETTE", HandleRecipe},
};

} // namespace

const CommandTable g_catalogueCommands = MakeCommandTable(kCatalogueCommands);
