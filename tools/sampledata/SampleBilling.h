#pragma once
// The sample restaurant's payment modes and bills: the 40 modes of the
// "GETPAYMODES" reply and the closed invoice the test server answers for.
#include "billing/PaymentModeTable.h"
#include "sampledata/SampleStaff.h"

#include <cstdint>

class CBill;

// Payment modes.
constexpr int32_t kSampleModeCash = CPaymentModeTable::kCash; // "Comptant", counted in the drawer
constexpr int32_t kSampleModeCard = 1;     // "Visa": card link, 4500..4599, no change
constexpr int32_t kSampleModeForeign = 2;  // "Dollar US": 100 US$ = 75.00, symbol "US$"
constexpr int32_t kSampleModeNoChange = 3; // "Cheque cadeau": no change, 3 % fee on the tip
constexpr int32_t kSampleModeGiftCard = 4; // "Carte cadeau": smart card of kind 12
constexpr int32_t kSampleModeFullName = 5; // a name of 25 bytes without a NUL
constexpr int32_t kSampleModeFidelity = 6; // "Fidelite": smart card of kind 16
constexpr int32_t kSampleModeCredit = 7;   // "Credit": card link, 4111..., no change
constexpr int32_t kSampleModePosPad = 8;   // "Terminal": card link through the POS pad
constexpr int32_t kSampleModeTransfer = CPaymentModeTable::kTransferMode; // transfer between bills
constexpr int32_t kSampleModeQueueLane =
    CPaymentModeTable::kQueueLaneMode; // a queue-lane bill's placeholder payment
constexpr int32_t kSampleModeStartDifference =
    CPaymentModeTable::kStartDifferenceMode; // drawer start difference
constexpr int32_t kSampleModeCloseDifference =
    CPaymentModeTable::kCloseDifferenceMode; // drawer close and reading difference
constexpr int32_t kSampleModeDeposit = CPaymentModeTable::kDepositMode; // reservation deposit
constexpr int32_t kSampleModeMemberAccount =
    CPaymentModeTable::kMemberAccountMode;                              // member account payments
constexpr int32_t kSampleModeRoom = CPaymentModeTable::kRoomChargeMode; // room charge
constexpr int32_t kSampleModeMember = CPaymentModeTable::kMemberChargeMode; // member charge
constexpr int32_t kSampleModeMeal = CPaymentModeTable::kEmployeeMealMode;   // employee meal
constexpr int32_t kSampleModePaidOut = CPaymentModeTable::kPaidOutMode;     // paid-out
constexpr int32_t kSampleModeEmployeeDeposit =
    CPaymentModeTable::kEmployeeDepositMode;                             // employee deposits
constexpr const char* kSampleFullModeName = "Certificats-cadeaux resto"; // 25 characters

// The closed invoice of table 5 (number 105), served by the bartender.
constexpr int32_t kSampleClosedInvoice = 5001;
constexpr int32_t kSampleClosedTable = 105;
constexpr int32_t kSampleClosedEmployee = kSampleBartender;
constexpr int32_t kSampleClosedTime = 1797325200; // 15 December 2026 09:00 UTC
// The sample's closed invoices are numbered from kSampleClosedInvoice on; the
// first invoice number handed out afterwards follows them.
constexpr int32_t kSampleClosedInvoiceCount = 3;
constexpr int32_t kSampleNextInvoice = kSampleClosedInvoice + kSampleClosedInvoiceCount;
// The closed invoice's card payment: a Visa purchase of 20.00 that the
// payment terminal approved as transaction 77 and still keeps in its open
// batch, on station kSampleStation.
constexpr int32_t kSampleClosedCardTrx = 77;
constexpr float kSampleClosedCardAmount = 20.0f;
constexpr const char* kSampleClosedCardText = "4500000000000019=2812";

// The payment "GETAMOUNTBYREFERENCE" finds: a card payment of 42.50 with a
// reference of 20 characters, on the closed invoice.
constexpr const char* kSampleFoundReference = "TRX-000000-123456789";
constexpr float kSampleFoundAmount = 42.5f;

void BuildSamplePaymentModes(CPaymentModeTable& table);
// Lines of soup, steak and a charged side, two taxes, a card and a cash
// payment, seats 3 and 5, closed.
void BuildSampleClosedBill(CBill& bill);
