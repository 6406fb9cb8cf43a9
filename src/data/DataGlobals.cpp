// The configuration records and reference tables of the terminal, with the
// business objects of every subsystem, defined together so that they are
// built in this order and destroyed in the reverse. Each subsystem keeps its
// own block below; a constructor touches nothing outside its own object.
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "data/StationOptions.h"
#include "order/OrderDocument.h"
#include "printing/PrintJob.h"
#include "printing/ReceiptHeader.h"
#include "staff/EmployeeTable.h"
#include "staff/PunchReasonTable.h"
#include "staff/TimeClockConfig.h"

// Configuration (data/).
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

// Catalogue (catalogue/).
CTaxTable g_taxTable;
CTaxCategoryTable g_taxCategoryTable;
CDiscountTable g_discountTable;
CDivisionTable g_divisionTable;
CPopupTable g_popupTable;

// Staff (staff/).
CEmployeeTable g_employeeTable;
CTimeClockConfig g_timeClockConfig;
CPunchReasonTable g_punchReasons;

// Card payments and guest accounts (payments/).

// Delivery (delivery/).

// Tables and floor plans (tables/).

// Agenda and rentals (agenda/).

// Inventory and bar (inventory/).

// Printing (printing/).
CReceiptHeader g_receiptHeader;
CPrintJob g_printJob;
CPrintJob g_secondPrintJob;

// Billing (billing/).

// Order taking (order/).
COrderDocument g_orderDoc;
