#pragma once
// The small name and reference tables that the server supplies, and the
// globals the versioned download fills. None is kept in a data file; the
// department, redirection and tip-team tables are built by a screen and fetch
// themselves.
#include "data/BlockRecord.h"
#include "data/NameTable.h"
#include "data/NumberRangeTable.h"
#include "data/TimeSlotTable.h"
#include "data/TipTeamTable.h"
#include "data/WorkstationNameTable.h"

inline constexpr char kDepartmentKeyword[] = "GETDEPARTEMENT";
inline constexpr char kRedirectionKeyword[] = "GETDESCRIPTIONTABLEREDIR";

using CMajorDivisionTable = CNameTable<8, 37, 0, 37>;
using CStatusNameTable = CNameTable<100, 36, 0, 36>;
using CSplitNameTable = CNameTable<10, 25, 0, 25>;
using CSegmentTable = CNameTable<100, 35, 0, 35>;
using CNamedCodeTable = CNameTable<256, 20, 2, 18>;
using CDistributorTable = CNameTable<40, 35, 0, 35>;
using CPrinterReplyTable = CNameTable<100, 125, 0, 125, true>;
using CDepartmentTable = CWorkstationNameTable<40, 75, kDepartmentKeyword>;
using CRedirectionTable = CWorkstationNameTable<31, 45, kRedirectionKeyword>;
using CDistributorRecord = CBlockRecord<125>;
// The 10,007-byte block that opens the "GETAGENDACFG" reply.
using CAgendaConfigBlock = CBlockRecord<10007>;

extern CMajorDivisionTable g_majorDivisions;
extern CStatusNameTable g_statusNames;
extern CNumberRangeTable g_numberRanges;
extern CSplitNameTable g_splitNames;
extern CSegmentTable g_segmentTable;
extern CNamedCodeTable g_namedCodes;
extern CDistributorTable g_distributors;
extern CDistributorRecord g_distributorRecord;
extern CTimeSlotTable g_timeSlots;
extern CPrinterReplyTable g_printerReplyTable;
extern CAgendaConfigBlock g_agendaConfigBlock;
