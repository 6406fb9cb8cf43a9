// The configuration records and reference tables of the terminal, with the
// business objects of every subsystem, defined together so that they are
// built in this order and destroyed in the reverse. Each subsystem keeps its
// own block below; a constructor touches nothing outside its own object.
#include "agenda/AgendaConfig.h"
#include "agenda/RentalTable.h"
#include "agenda/RoomTypeTable.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ComboTable.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ForcedPriceBatchTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuNameTable.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/RemarkQuantityTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/ReferenceData.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "data/StationOptions.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "inventory/BarConfig.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarSizeTable.h"
#include "inventory/InventoryConfig.h"
#include "inventory/InventoryPosItem.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "printing/PrintJob.h"
#include "printing/ReceiptHeader.h"
#include "staff/EmployeeTable.h"
#include "staff/PunchReasonTable.h"
#include "staff/TimeClockConfig.h"
#include "tables/FloorPlanTable.h"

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
// Creates the menus' key-page sets and page tables at construction.
CReferenceData g_referenceData;

// Catalogue (catalogue/).
CItemTable g_itemTable;
CMenuNameTable g_menuNameTable;
// Created with the reference data at start-up, one per menu.
CMenuPageTable* g_menuPageTables[16] = {};
CKeyPageSet* g_keyPageSets[16] = {};
CTaxTable g_taxTable;
CTaxCategoryTable g_taxCategoryTable;
CDiscountTable g_discountTable;
CDivisionTable g_divisionTable;
CPopupTable g_popupTable;
CPriceModeTable g_priceModeTable;
CComboTable g_comboTable;
CForcedPriceBatchTable g_forcedPriceBatchTable;
CCountdownTable g_countdownTable;
CRemarkQuantityTable g_remarkQuantityTable;

// Staff (staff/).
CEmployeeTable g_employeeTable;
CTimeClockConfig g_timeClockConfig;
CPunchReasonTable g_punchReasons;

// Card payments and guest accounts (payments/).
CEftContext g_eftContext;
CRoomLink g_roomLink;
CClubMember g_clubMember;

// Delivery (delivery/).
CDeliverySettings g_deliverySettings;
CClient g_client;

// Tables and floor plans (tables/).
CFloorPlanTable g_floorPlans;

// Agenda and rentals (agenda/).
CAgendaConfig g_agendaConfig;
CRoomTypeTable g_roomTypes;
CRentalTable g_rentals;

// Inventory and bar (inventory/).
CInventoryConfig g_inventoryConfig;
CInventoryPosItem g_posInventoryItem;
CBarConfig g_barConfig;
CBarPluTable g_barPlus;
CBarSizeTable g_barSizes;

// Printing (printing/).
CReceiptHeader g_receiptHeader;
CPrintJob g_printJob;
CPrintJob g_secondPrintJob;

// Billing (billing/).
CPaymentModeTable g_paymentModes;

// Order taking (order/).
COrderDocument g_orderDoc;
