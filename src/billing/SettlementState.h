#pragma once
// What the settlement screen keeps between its passes, shared by the screen
// and its side actions.
#include "billing/SettlementMode.h"

#include <cstdint>

class CBill;

struct SettlementState {
    CBill* bill = nullptr;
    SettlementMode mode = SettlementMode::OpenBill; // working mode (recalled become ClosedBill)
    SettlementMode recalledFrom = SettlementMode::OpenBill; // the mode the screen was called with
    RecallOrigin origin = RecallOrigin::None;               // where a recalled bill came from
    int32_t billIndex = 0;
    int32_t selectedSlot = 0; // 1..5, 0 none
    int32_t gridPage = 0;
    bool hadPayments = false;
    bool changed = false;
    bool transferReceived = false;
    bool noSkip = false;
    bool placeholderSetAside = false;
    double placeholderAmount = 0;
    int32_t roomSlot = 0;
    int32_t memberSlot = 0;
    bool depositOffered = false;
    bool depositByMember = false;
    bool quickServicePreset = false;
    bool memberAutoCharge = false;
    bool prepaidAdded = false;
    bool hasMemberCharge = false;
    // Chosen for the tender step of the pass.
    int32_t chosenMode = -1;
    double presetAmount = 0;
    int32_t adjustedSlot = -1;
    double minimumAmount = 0;
    int32_t depositReservation = 0;
    // Set by an action that leaves the screen with this result.
    int32_t leaveWith = -1;
};

// Per-pass facts read from the slots.
struct SettlementSlots {
    bool hasPayments = false;
    bool hasDeposit = false;
    bool hasRoomCharge = false;
    bool hasMemberCharge = false;
    bool hasCardPayment = false;
    bool hasPrepaid = false;
};
SettlementSlots ReadSettlementSlots(const SettlementState& s);

// Opens the drawer of the current employee (roles 4 and 9) or of the bill's
// employee; returns the drawer number plus one when the employee waits for
// the drawer, else 0.
int32_t OpenSettlementDrawer(const CBill& bill);

// The side actions (SettlementActions.cpp).
void ChooseSettlementTip(SettlementState& s);
void ChooseSettlementSegment(SettlementState& s);
void ReprintFromSettlement(SettlementState& s, bool internalCopy);
void CancelSettlementPayment(SettlementState& s);
void AdjustSettlementPayment(SettlementState& s);
void ChargeRoomFromSettlement(SettlementState& s);
void ChargeMemberFromSettlement(SettlementState& s, const SettlementSlots& slots);
void TakeSettlementDeposit(SettlementState& s);
void ChargeMealFromSettlement(SettlementState& s);
void TransferSettlementBalance(SettlementState& s);
void ChooseSettlementDiscount(SettlementState& s);
void AssignSettlementMember(SettlementState& s);
// Mode 10: moves prepaid money from the bill's member to another member.
void TransferMemberPrepaid(SettlementState& s);
