#pragma once
// One tender of a bill: the modal entry that takes a payment for one of the
// bill's five slots (card data, reference look-up, amount and its checks,
// tip) and the charge of the accepted payment on its channel (member
// account, hotel room, employee meal, payment terminal, smart card).
#include "billing/SettlementMode.h"

#include <cstdint>

class CBill;

// Takes one payment. Returns 1 when the caller stores reference, amount,
// paymentMode, cardTransactionId and tip in the slot, 0 when nothing is to
// be stored. cardNumber holds 20 bytes and cardExpiry 10.
int32_t RunTenderEntry(CBill& bill, SettlementMode settlementMode, const char* title,
                       int32_t* paymentMode, double presetAmount, double minimumAmount,
                       int32_t* reference, char* cardNumber, char* cardExpiry, double* amount,
                       int32_t tipAllowed, double* tip, double balanceDue,
                       int16_t* cardTransactionId, int32_t mustBalance, int32_t refund,
                       int32_t swipedMode, int32_t slot, int32_t capAtBalance,
                       int32_t memberAutoCharge);

// 1 when a keyed card number of 16, 15 or 13 digits passes the check-digit
// rule, else 0. bill is not used.
int32_t IsValidCardNumber(const CBill* bill, const char* text);

// 1 when a card of expiry month and two-digit year (80..99 = 1980..1999,
// 00..79 = 2000..2079) has expired at time now (local calendar month): a
// card stays valid through its expiry month.
int32_t IsCardExpired(int32_t month, int32_t year, int32_t now);

// What the charge step works on: the running tender's values, in and out.
struct TenderCharge {
    CBill* bill = nullptr;
    SettlementMode settlementMode = SettlementMode::OpenBill;
    int32_t paymentMode = 0; // in/out
    double amount = 0;       // in/out
    double balanceDue = 0;
    double rest = 0;
    double minimumAmount = 0;
    int32_t reference = 0;
    int16_t cardTransactionId = 0; // in/out
    int32_t refund = 0;
    int32_t slot = 0;
    int32_t hadAmount = 0;
    double previousAmount = 0;
    int32_t memberAutoCharge = 0;
    int32_t offerPreAuth = 0;
    int32_t kind13 = 0;
    int32_t kind14 = 0;
    double tip = 0;
    int32_t result = 1; // in/out
};

// Confirms and charges the accepted payment. 0 ends the tender with 0;
// 1 lets it go on with result, amount, paymentMode and cardTransactionId.
int32_t ChargeTender(TenderCharge& charge);

// The member charge's credit check: 1 when amount exceeds the available
// credit beyond the 0.0009 margin (a limit of 0 means no limit).
int32_t ExceedsMemberCredit(double limit, double available, double amount);
// The amount a room charge sends: the change of an existing payment only.
double GetRoomChargeAmount(int32_t hadAmount, double amount, double previousAmount);
// The tip part of a payment: the excess over rest less the mode's fee for a
// mode that gives no change, else the excess held within the bill's tip.
double ComputeTenderTip(int32_t lastMode, double amount, double rest, double billTip,
                        int32_t refund);
