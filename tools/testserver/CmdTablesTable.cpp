// The keywords of the tables topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

// The handlers have no shared header, so each declaration has to match its definition exactly; a
// differing name or parameter compiles here and fails at link time.
bool HandleFloorPlans(CSession& session);
bool HandleLockForServer(CSession& session);
bool HandleTableTransfer(CSession& session);
bool HandleTableExecute(CSession& session);
bool HandleSeatExecute(CSession& session);
bool HandleCancelAssignments(CSession& session);
bool HandleAutoTableNumber(CSession& session);
bool HandleRunningBillNumber(CSession& session);
bool HandleNewTable(CSession& session);
bool HandleMemberAssignment(CSession& session);
bool HandleVoidTable(CSession& session);
bool HandleRemovePrintJobs(CSession& session);
bool HandlePeriodDetail(CSession& session);
bool HandleVectorChanges(CSession& session);

namespace {

// FindCommand compares with strcmp, so a keyword matches only with the same letters, case and
// length. The alphabetical order is for the reader, since the search runs from front to back.
constexpr CommandEntry kCommands[] = {
    {"AFFECTATIONMEMBRE", HandleMemberAssignment},
    {"ANNULETABLE", HandleVoidTable},
    {"CANCELASSIGNATIONS", HandleCancelAssignments},
    {"COMBINETABLEEXECUTE", HandleTableExecute},
    {"GETAUTOTABLENUMBER", HandleAutoTableNumber},
    {"GETGSTTABLE", HandleFloorPlans},
    {"GETRUNNINGBILLNUMBER", HandleRunningBillNumber},
    {"GETTABLEPERIODDETAIL", HandlePeriodDetail},
    {"NEWTABLE", HandleNewTable},
    {"REMOVEPRINTJOBS", HandleRemovePrintJobs},
    {"TRANSFERCLIENTEXECUTE", HandleSeatExecute},
    {"TRANSFERTABLE", HandleTableTransfer},
    {"TRANSFERTABLELOCKSRV", HandleLockForServer},
    {"VECTORCHANGES", HandleVectorChanges},
};

} // namespace

// kTables in Commands.cpp holds the address of this object, which is how FindCommand reaches the
// entries above.
const CommandTable g_tablesCommands = MakeCommandTable(kCommands);
