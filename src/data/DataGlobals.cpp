// The configuration records and reference tables of the terminal, defined
// together so that they are built in this order and destroyed in the reverse.
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "data/StationOptions.h"

CIdStore g_idStore;
CStationOptions g_stationOptions;
CSettings g_settings;
CCommerceSetup g_commerceSetup;
CMajorDivisionTable g_majorDivisions;
CStatusNameTable g_statusNames;
CNumberRangeTable g_numberRanges;
CSplitNameTable g_splitNames;
CSegmentTable g_segmentTable;
CNamedCodeTable g_namedCodes;
CDistributorTable g_distributors;
CDistributorRecord g_distributorRecord;
CTimeSlotTable g_timeSlots;
CPrinterReplyTable g_printerReplyTable;
CAgendaConfigBlock g_agendaConfigBlock;
