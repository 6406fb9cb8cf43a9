// The settlement screen's side actions: reprints, cancelling and adjusting
// a payment, room and member charges, deposits, employee meals and the
// transfer of a bill's balance to another table.
#include "agenda/AgendaConfig.h"
#include "agenda/RentalTable.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/BillingText.h"
#include "billing/DiscountSelection.h"
#include "billing/InvoiceRequests.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementHelpers.h"
#include "billing/SettlementPayments.h"
#include "billing/SettlementPrompts.h"
#include "billing/SettlementState.h"
#include "billing/TipSelection.h"
#include "catalogue/DiscountTable.h"
#include "data/IdStore.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "printing/BillPrintContext.h"
#include "printing/BillPrinter.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Right numbers given to CheckPermission, before a payment is cancelled and before the discount
// screen opens.
constexpr int32_t kCancelRight = 16;
constexpr int32_t kDiscountRight = 5;

// Answer 1 is the yes; whatever else the box gives counts as a no.
bool Ask(uint32_t resId) {
    CMessageBox box(0, static_cast<int32_t>(resId));
    return box.Run() == 1;
}

bool AskText(const char* text) {
    CMessageBox box(0, text);
    return box.Run() == 1;
}

void Refuse() {
    ShowMessageRes(kResNotAvailable, 0);
}

// "INCREASECOPIECLOSEDFACTURE": one more copy of a closed bill.
void CountClosedCopy(const CBill& bill) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("INCREASECOPIECLOSEDFACTURE", 0, 0) == 0)
        return;
    int32_t number = bill.GetBillNumber();
    g_serverLink->SendBlock(&number, sizeof number);
    g_serverLink->CloseRequest();
}

// "INSERTEVENEMENTDIVERS" with header 1: a bill printed before is reprinted.
void LogReprint(int32_t employee, int32_t billNumber) {
    // The log is best effort: a request that does not open is dropped and the reprint goes on. The
    // employee goes first, then the bill number, as header 1 is sent here.
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("INSERTEVENEMENTDIVERS", 1, 0) == 0)
        return;
    g_serverLink->SendBlock(&employee, sizeof employee);
    g_serverLink->SendBlock(&billNumber, sizeof billNumber);
    g_serverLink->CloseRequest();
}

// Has to be asked before PrintBill, which raises the counters read here. Modes without a counter,
// and open bills outside 0 to 99, count as not printed.
bool PrintedBefore(const SettlementState& s) {
    switch (s.mode) {
    case SettlementMode::OpenBill:
        return s.billIndex >= 0 && s.billIndex < 100 &&
               OrderBillPrintFields(g_orderDoc, s.billIndex).GetPrintCount() >= 1;
    case SettlementMode::Rental:
        return g_rentals.GetCurrent().GetPrintCount() >= 1;
    case SettlementMode::ClosedBill:
        return s.bill->GetCopyCount() >= 1;
    default:
        return false;
    }
}

// "QUELEMPLOYETABLE": the employee holding the table, -1 for no table; -2
// when the request did not open.
int32_t AskTableEmployee(int32_t table) {
    // The two failures are kept apart for the caller: TransferSettlementBalance shows a message
    // for -1 but leaves silently on -2.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("QUELEMPLOYETABLE", static_cast<int16_t>(table), 0) == 0)
        return -2;
    int16_t employee = -1;
    g_serverLink->ReceiveBlock(&employee, sizeof employee);
    g_serverLink->CloseRequest();
    return employee;
}

// "TRANSFERTPAIEMENTDESTINATION": the status, or -1 when the request did
// not open.
int32_t SendTransferDestination(int32_t table, int32_t seat, int32_t billNumber, double amount) {
    // Table and seat are expected as the caller converts them, the table raised by 100 and the
    // seat counted from zero. The amount travels as a float.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("TRANSFERTPAIEMENTDESTINATION", static_cast<int16_t>(table),
                                  static_cast<int16_t>(seat)) == 0)
        return -1;
    float value = static_cast<float>(amount);
    // Starts at -1, so a status that was not filled in reads like a request that did not open.
    int32_t status = -1;
    g_serverLink->SendBlock(&billNumber, sizeof billNumber);
    g_serverLink->SendBlock(&value, sizeof value);
    g_serverLink->ReceiveBlock(&status, sizeof status);
    g_serverLink->CloseRequest();
    return status;
}

// A keypad number, or -1 when cancelled.
int32_t AskNumber(uint32_t titleResId, int32_t digits) {
    CKeypadBox pad(static_cast<int32_t>(titleResId), "");
    pad.SetNumericMode(digits);
    if (pad.Run() != kDialogAccepted)
        return -1;
    // An accepted but empty keypad gives 0, not -1, so callers must check their own range: a table
    // of 0 passes, a seat of 0 is refused.
    return static_cast<int32_t>(std::strtol(pad.GetText(), nullptr, 10));
}

bool IsPrepaidMode(int32_t mode) {
    // The index is compared only when a prepaid mode exists, so that a leftover index cannot match
    // an ordinary payment.
    return g_clubMember.HasChargePayMode() != 0 && mode == g_clubMember.GetChargePayModeIndex();
}

bool IsQuickServiceOrder() {
    return g_orderDoc.IsQuickService() || g_orderDoc.IsQuickServiceMode5() ||
           g_orderDoc.IsQuickServiceMode6();
}

// Bills whose changes print nothing: quick-service orders of mode 0 and
// queue-lane bills recalled without earlier payments.
bool PrintsQuietly(const SettlementState& s) {
    // Rentals and the remaining modes do print. The discount and member actions ask this before
    // they call PrintBill.
    return (s.mode == SettlementMode::OpenBill && IsQuickServiceOrder()) ||
           (s.mode == SettlementMode::ClosedBill && s.bill->IsQueueLaneBill() && !s.hadPayments);
}

// The member number stored with the bill's owner: the order's bill record
// (mode 0) or the current rental (mode 1).
void StoreMemberInOwner(const SettlementState& s, int32_t number) {
    // The clamp keeps the write inside the order's bill records. The number is the one-based form,
    // with 0 for no member, and in other modes it stays in the bill alone.
    if (s.mode == SettlementMode::OpenBill)
        g_orderDoc.LiveData().SetBillInt16(ClampInt(0, s.billIndex, OrderDataRecord::kBills - 1),
                                           OrderBillRecord::kMemberNumber,
                                           static_cast<int16_t>(number));
    else if (s.mode == SettlementMode::Rental)
        g_rentals.GetCurrent().SetMemberNumber(number);
}

// The member charge reference copied into the order's bill record.
void StoreChargeReference(const SettlementState& s) {
    if (s.mode != SettlementMode::OpenBill)
        return;
    const int32_t b = ClampInt(0, s.billIndex, OrderDataRecord::kBills - 1);
    // Copies the whole fixed-size field, not just up to the terminator, so the bill's reference
    // must be at least kBillTextSize bytes long.
    std::memcpy(g_orderDoc.LiveData().Bytes() + OrderDataRecord::BillAt(b) +
                    OrderBillRecord::kBillText,
                s.bill->GetMemberChargeReference(), OrderBillRecord::kBillTextSize);
}

} // namespace

void ChooseSettlementTip(SettlementState& s) {
    CBill& bill = *s.bill;
    // A result of -1 leaves the bill, the order and the printer untouched.
    const int32_t line = RunTipSelection(bill, s.mode, s.billIndex);
    if (line == -1)
        return;
    bill.Data().SetTipLine(static_cast<uint8_t>(line));
    // An open bill is saved to the order first and then rebuilt from it. The rebuilt bill replaces
    // this one, so a change not yet in the order would be lost if the two steps were swapped. A
    // closed bill has no order behind it and is recalculated in place.
    if (s.mode == SettlementMode::OpenBill) {
        SavePaymentLines(bill, s.mode, s.billIndex);
        CBill* built = g_orderDoc.BuildBill(0, s.billIndex);
        if (built != nullptr)
            bill.CopyFrom(*built);
    } else if (s.mode == SettlementMode::ClosedBill) {
        bill.Recalculate();
    }
    const bool quickService = g_orderDoc.IsQuickService() || g_orderDoc.IsQuickServiceMode5() ||
                              g_orderDoc.IsQuickServiceMode6();
    // Quick-service open orders get no new print. A closed bill is counted at the server just
    // before its print, which no other mode needs.
    if (!(s.mode == SettlementMode::OpenBill && quickService)) {
        if (s.mode == SettlementMode::ClosedBill)
            CountClosedCopy(bill);
        PrintBill(bill, s.billIndex, BillPrintSource(s.mode), kBillPrintRecordedFirst, 0, 0,
                  nullptr, nullptr, nullptr);
    }
    ConsumeTouch(1);
}

void ChooseSettlementSegment(SettlementState& s) {
    const int32_t segment = RunSegmentSelection(*s.bill, s.mode, s.billIndex, 0);
    // Leaving with -1 keeps the segment the bill had. Other values are cut to their low byte, so
    // 258 is stored as 2.
    if (segment != -1)
        s.bill->Data().SetSegment(static_cast<uint8_t>(segment & 0xFF));
    ConsumeTouch(1);
}

// An internal copy is just printed: it is neither logged as a reprint nor followed by storing the
// closed bill again. The card slips of a closed bill are reprinted in both cases, ahead of the
// bill.
void ReprintFromSettlement(SettlementState& s, bool internalCopy) {
    CBill& bill = *s.bill;
    if (s.mode == SettlementMode::ClosedBill) {
        // Opens the card reprints; the matching call with 0 at the end of the method runs in every
        // mode.
        g_eftContext.ResetForOperation(1);
        for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
            const int32_t mode = bill.GetPaymentMode(slot);
            if (!g_paymentModes.IsEftMode(mode))
                continue;
            // Two kinds of card payment have separate reprint calls, both finding the slip by the
            // slot's transaction and the bill number.
            if (g_paymentModes.IsEftKind12Or15Or16(mode))
                g_eftContext.ReprintSmartCardTrx(bill.GetPaymentTrxId(slot), bill.GetBillNumber(),
                                                 0);
            else
                g_eftContext.ReprintTransaction(bill.GetPaymentTrxId(slot), bill.GetBillNumber(),
                                                0);
        }
    }
    // Asked before the print, since PrintBill raises the counter; afterwards a first print would
    // look like a reprint.
    if (!internalCopy && PrintedBefore(s))
        LogReprint(g_employeeTable.GetCurrent(), bill.GetBillNumber());
    if (internalCopy) {
        PrintBill(bill, s.billIndex, BillPrintSource(s.mode), kBillPrintInternal, 0, 0, nullptr,
                  nullptr, nullptr);
    } else {
        PrintBill(bill, s.billIndex, BillPrintSource(s.mode), kBillPrintPlain, 0, 0, nullptr,
                  nullptr, nullptr);
        if (s.mode == SettlementMode::ClosedBill) {
            // The closed bill is stored again with its payments as they are,
            // or with only its placeholder while a queue-lane bill is unpaid.
            int32_t modes[BillDataBlock::kSlots];
            float amounts[BillDataBlock::kSlots];
            int32_t references[BillDataBlock::kSlots];
            int16_t trx[BillDataBlock::kSlots];
            // The four payment fields of each slot are kept aside, because SendBill takes the bill
            // as it stands and the screen needs its own payments back afterwards.
            BillDataBlock& data = bill.Data();
            for (int32_t i = 0; i < BillDataBlock::kSlots; ++i) {
                modes[i] = data.GetPaymentMode(i);
                amounts[i] = data.GetPaymentAmount(i);
                references[i] = data.GetPaymentReference(i);
                trx[i] = data.GetPaymentTrxId(i);
            }
            // Rounded first, so a leftover smaller than the money rounding does not make a paid
            // bill look unpaid. When a balance remains, all slots are emptied and slot 0 alone
            // carries the placeholder amount.
            if (s.placeholderSetAside && RoundMoney(bill.GetBalanceDue(s.mode, -1)) != 0) {
                for (int32_t i = 0; i < BillDataBlock::kSlots; ++i) {
                    data.SetPaymentMode(i, 0);
                    data.SetPaymentAmount(i, 0);
                    data.SetPaymentReference(i, 0);
                    data.SetPaymentTrxId(i, 0);
                }
                data.SetPaymentMode(0, CPaymentModeTable::kQueueLaneMode);
                data.SetPaymentAmount(0, static_cast<float>(s.placeholderAmount));
            }
            SendBill(bill, s.recalledFrom);
            // Runs with or without the placeholder. Skipping it after a placeholder would leave
            // the screen without the payments already taken.
            for (int32_t i = 0; i < BillDataBlock::kSlots; ++i) {
                data.SetPaymentMode(i, static_cast<uint8_t>(modes[i]));
                data.SetPaymentAmount(i, amounts[i]);
                data.SetPaymentReference(i, references[i]);
                data.SetPaymentTrxId(i, trx[i]);
            }
        }
    }
    g_eftContext.ResetForOperation(0);
}

// The order matters: right and mode are checked first, then VoidPayment reverses the payment, and
// the slot is emptied only after that succeeded.
void CancelSettlementPayment(SettlementState& s) {
    CBill& bill = *s.bill;
    // selectedSlot counts from one and 0 means nothing is selected, so slot 1 is index 0 in the
    // bill.
    if (s.selectedSlot < 1 || s.selectedSlot > BillDataBlock::kSlots)
        return;
    if (g_employeeTable.CheckPermission(kCancelRight, -99, nullptr) == 0) {
        Refuse();
        return;
    }
    const int32_t slot = s.selectedSlot - 1;
    const int32_t mode = bill.GetPaymentMode(slot);
    // A deposit cannot be cancelled here, and a transfer only while transferReceived is set.
    if (mode == CPaymentModeTable::kDepositMode ||
        (mode == CPaymentModeTable::kTransferMode && !s.transferReceived)) {
        Refuse();
        return;
    }
    if (mode == CPaymentModeTable::kTransferMode)
        s.transferReceived = false;
    // When the reversal fails the payment stays in its slot and in the totals.
    if (VoidPayment(bill, slot, s.mode) == 0)
        return;
    // This save still has the payment in its slot; the one further down writes the emptied slot.
    SavePaymentLines(bill, s.mode, s.billIndex);
    // Both slots count from one like selectedSlot. Left set, they would point at a payment that is
    // gone and keep a later member charge from leaving the screen.
    if (s.roomSlot == s.selectedSlot)
        s.roomSlot = 0;
    if (s.memberSlot == s.selectedSlot)
        s.memberSlot = 0;
    if (s.mode == SettlementMode::OpenBill || s.mode == SettlementMode::Rental) {
        if (mode == CPaymentModeTable::kMemberChargeMode)
            g_clubMember.SnapshotBillTotals(bill, 1);
    } else {
        // noSkip stops ChargeMemberFromSettlement from leaving the screen by itself once such a
        // payment has been reversed.
        if (IsPrepaidMode(mode) || mode == CPaymentModeTable::kRoomChargeMode)
            s.noSkip = true;
        if (mode == CPaymentModeTable::kMemberChargeMode) {
            s.noSkip = true;
            g_clubMember.SnapshotBillTotals(bill, 0);
        }
    }
    if (g_paymentModes.IsEftMode(mode))
        s.noSkip = true;
    // The slot's mode is zeroed here, so the local copy is what SaveChargedPayment gets below.
    BillDataBlock& data = bill.Data();
    data.SetPaymentReference(slot, 0);
    data.SetPaymentAmount(slot, 0);
    data.SetPaymentMode(slot, 0);
    data.SetPaymentTrxId(slot, 0);
    // Moves the selection to the nearest earlier slot in use: cancelling slot 4 with slot 3 empty
    // and slot 2 filled selects 2. With nothing earlier the selection stays on the emptied slot.
    for (int32_t i = slot - 1; i >= 0; --i) {
        if (bill.GetPaymentAmount(i) != 0) {
            s.selectedSlot = i + 1;
            break;
        }
    }
    // The last payment slot counts from one, so index 2 is compared as 3. The note of the last
    // payment goes with the payment.
    if (bill.GetLastPaymentSlot() == slot + 1)
        bill.SetLastPayment(0, "");
    SavePaymentLines(bill, s.mode, s.billIndex);
    SaveChargedPayment(s, mode);
    s.changed = true;
    ConsumeTouch(1);
}

// Changes nothing in the bill. It hands the slot and its mode over in the state, and a refusal
// leaves the state as it was.
void AdjustSettlementPayment(SettlementState& s) {
    CBill& bill = *s.bill;
    if (s.selectedSlot < 1 || s.selectedSlot > BillDataBlock::kSlots)
        return;
    const int32_t slot = s.selectedSlot - 1;
    const int32_t mode = bill.GetPaymentMode(slot);
    const bool card = g_paymentModes.IsEftMode(mode);
    // Refused are cards on a POS pad, cards on a bill with a negative subtotal, transfers, prepaid
    // charges and the separate card kinds, whatever the sign of the bill.
    if ((card && (g_paymentModes.UsesPosPad(mode) || bill.GetSubtotal(1, 1) < 0)) ||
        mode == CPaymentModeTable::kTransferMode || IsPrepaidMode(mode) ||
        g_paymentModes.IsEftKind12Or15Or16(mode)) {
        Refuse();
        return;
    }
    // adjustedSlot counts from zero, unlike selectedSlot: selecting slot 3 stores 2.
    s.adjustedSlot = slot;
    s.chosenMode = mode;
    // For these cards the amount already paid becomes the minimum, so 50.00 paid gives a minimum
    // of 50.00.
    if (card && g_eftContext.IsKind6To8() == 0)
        s.minimumAmount = bill.GetPaymentAmount(slot);
}

// Each step may leave, and the bill is written only after the last answer. chosenMode comes last,
// so an abandoned charge leaves neither room data nor a mode behind.
void ChargeRoomFromSettlement(SettlementState& s) {
    CBill& bill = *s.bill;
    if (!Ask(kResRoomQuestion))
        return;
    char room[99] = {};
    if (g_roomLink.PromptRoomNumber(room) == 0)
        return;
    // The room is checked against the balance still due, before the guest and folio are asked for.
    if (g_roomLink.CheckRoom(0, room, bill.GetBalanceDue(s.mode, -1), 1) == 0)
        return;
    int32_t guest = 0;
    int32_t folio = 0;
    // The prompts cancel differently: a guest number of 0 leaves, while a folio leaves on -1 and
    // may be 0. Both stay 0 when they are not asked.
    if (g_roomLink.AsksGuestNumber() != 0) {
        guest = g_roomLink.PromptGuestNumber();
        if (guest == 0)
            return;
    }
    if (g_roomLink.AsksFolioNumber() != 0) {
        folio = g_roomLink.PromptFolioNumber();
        if (folio == -1)
            return;
    }
    char number[17] = {};
    // The prompt's buffer is longer than the bill's field; at most 16 characters and the
    // terminator are kept.
    std::snprintf(number, sizeof number, "%.16s", room);
    bill.Data().SetRoomNumber(number);
    bill.Data().SetGuestNumber(static_cast<int16_t>(guest));
    bill.Data().SetFolioNumber(static_cast<int16_t>(folio));
    // Guests are entered from one and looked up from zero: guest 2 reads name 1.
    bill.Data().SetRoomGuestName(g_roomLink.GetGuestName(guest - 1));
    s.chosenMode = CPaymentModeTable::kRoomChargeMode;
}

void ChargeMemberFromSettlement(SettlementState& s, const SettlementSlots& slots) {
    CBill& bill = *s.bill;
    const bool automatic = s.memberAutoCharge;
    // Cleared first, so a charge that is declined, denied or interrupted leaves no mode chosen.
    // The ended flag is used in place of a return because the steps at the end still have to run.
    s.chosenMode = -1;
    bool ended = false;
    bool printNeeded = false;
    // The question concerns a member already on the bill; an automatic charge skips it.
    if (g_clubMember.IsOptionByte18Clear() != 0 && !automatic && bill.GetMemberNumber() > 0 &&
        !Ask(kResMemberQuestion))
        ended = true;
    bool newMember = false;
    if (!ended) {
        // The bill stores the member's id plus one, with 0 for none, so number 12 loads id 11.
        if (bill.GetMemberNumber() > 0) {
            g_clubMember.LoadById(bill.GetMemberNumber() - 1, 1, 0);
        } else {
            const int32_t member = g_clubMember.RunLookupScreen(0, 0, 0, 0);
            if (member < 0) {
                ended = true;
            } else {
                // A reference from an earlier member must not follow the new one; emptied, it
                // makes the prompt below ask again.
                bill.SetMemberChargeReference(nullptr);
                bill.Data().SetMemberNumber(member + 1);
                s.changed = true;
                newMember = true;
            }
        }
    }
    // Tested after the load or lookup, since it speaks of the member loaded last.
    if (!ended && g_clubMember.IsActive() == 0) {
        ShowMessageRes(kResChargeDenied, 0);
        ended = true;
    }
    if (!ended && !automatic && bill.GetMemberChargeReference()[0] == 0) {
        // The prompt writes straight into the bill's own reference buffer. An automatic charge, or
        // a reference already filled in, does not get here.
        if (g_clubMember.PromptChargeFields(
                reinterpret_cast<char*>(bill.MemberChargeReference())) == 0) {
            ShowMessageRes(kResInterrupted, 0);
            ended = true;
        }
    }
    if (!ended) {
        s.chosenMode = CPaymentModeTable::kMemberChargeMode;
        const bool quiet =
            (s.mode == SettlementMode::OpenBill && g_orderDoc.IsQuickService()) ||
            s.mode == SettlementMode::PaidIn || s.mode == SettlementMode::Deposit ||
            SellsGiftCard(s.mode) ||
            (s.mode == SettlementMode::ClosedBill && bill.IsQueueLaneBill() && !s.hadPayments);
        // A member just picked here calls for a new print of the bill; one that was on it before
        // does not.
        if (newMember && g_clubMember.IsActive() != 0 && !quiet)
            printNeeded = true;
    } else if (s.quickServicePreset && s.roomSlot == 0 && s.memberSlot == 0 &&
               !slots.hasCardPayment && !slots.hasPrepaid && !slots.hasDeposit && !s.noSkip) {
        // A charge that came to nothing closes the preset quick-service screen, provided no room,
        // member, card, prepaid or deposit payment is on it and noSkip is clear. The return also
        // passes over the print and the prepaid offer.
        s.leaveWith = 0;
        return;
    }
    if (printNeeded)
        PrintBill(bill, s.billIndex, BillPrintSource(s.mode), kBillPrintRecordedFirst, 0, 0,
                  nullptr, nullptr, nullptr);
    // Also reached when the charge ended without a mode, so a manual charge that was declined
    // still gets the prepaid offer.
    if (!automatic && OfferMemberPrepaid(bill, s.mode) != 0)
        s.prepaidAdded = true;
}

void TakeSettlementDeposit(SettlementState& s) {
    char key[300] = {}; // as large as the keypad's text
    int32_t byCodeOrPhone = 0;
    // The key comes from one of three places: the loaded member's code, a reservation number typed
    // in, or the text from AskReservationKey. byCodeOrPhone is 0 for the typed number and 1 for
    // the others.
    if (s.depositByMember) {
        std::snprintf(key, sizeof key, "%s", g_clubMember.GetCode());
        byCodeOrPhone = 1;
    } else {
        CKeypadBox pad(static_cast<int32_t>(kResReservationNumber), "");
        // The added button answers 1, which is told apart from the accepted keypad. Any other
        // answer leaves the key empty and no deposit is marked.
        pad.AddButtonRes(static_cast<int32_t>(kResTelephone), 1, 0, 0);
        pad.SetNumericMode(9);
        const int32_t answer = pad.Run();
        if (answer == kDialogAccepted) {
            std::snprintf(key, sizeof key, "%s", pad.GetText());
        } else if (answer == 1) {
            std::snprintf(key, sizeof key, "%s", g_agendaConfig.AskReservationKey());
            byCodeOrPhone = 1;
        }
    }
    if (key[0] != 0) {
        int32_t reservation = 0;
        const double amount = RoundMoney(g_agendaConfig.MarkReservationDeposit(
            s.depositByMember ? 1 : 0, key, byCodeOrPhone, &reservation));
        // Without a positive amount the mode, the preset amount and the reservation keep their
        // earlier values.
        if (amount > 0) {
            s.chosenMode = CPaymentModeTable::kDepositMode;
            s.presetAmount = amount;
            s.depositReservation = reservation;
        }
    }
    // Cleared on every path, so the next deposit asks on the keypad unless the flag is set again.
    s.depositByMember = false;
}

void ChargeMealFromSettlement(SettlementState& s) {
    // A no leaves the mode chosen before in place.
    if (Ask(kResMealQuestion))
        s.chosenMode = CPaymentModeTable::kEmployeeMealMode;
}

void TransferSettlementBalance(SettlementState& s) {
    CBill& bill = *s.bill;
    if (s.mode != SettlementMode::OpenBill && s.mode != SettlementMode::Rental)
        return;
    int32_t target = -1;
    // Finds the first slot with amount 0 and stops there. A bill with every slot in use leaves
    // without a message.
    for (int32_t i = 0; i < BillDataBlock::kSlots && target < 0; ++i)
        if (bill.GetPaymentAmount(i) == 0)
            target = i;
    if (target < 0)
        return;
    const int32_t current = g_employeeTable.GetCurrent();
    // The right chooses the way: with it the balance goes to a table through the server, without
    // it the balance waits in g_idStore as a pending payment.
    const bool toTable = g_employeeTable.HasRight2323Bit1(current);
    // A pending payment still waiting for its bill would be overwritten and
    // its balance lost.
    if (!toTable && g_idStore.GetPendingPaymentValue() != 0) {
        Refuse();
        return;
    }
    if (!Ask(kResTransferPaymentQuestion))
        return;
    const double amount = bill.GetBalanceDue(s.mode, -1);
    if (toTable) {
        const int32_t table = AskNumber(kResNewTable, 3);
        if (table < 0)
            return;
        // The table is sent raised by 100, so entries 0 to 899 become 100 to 999.
        if (table > 899) {
            ShowMessageRes(kResIllegalData, 0);
            return;
        }
        const int32_t seat = AskNumber(kResGuestNumber, 2);
        if (seat < 0)
            return;
        // Seats are typed from 1 to 100 and sent as 0 to 99.
        if (seat < 1 || seat > 100) {
            ShowMessageRes(kResIllegalData, 0);
            return;
        }
        const int32_t employee = AskTableEmployee(table + 100);
        if (employee == -2)
            return;
        if (employee == -1) {
            ShowMessageRes(kResNoLongerExists, 0);
            return;
        }
        // A table held by another employee needs that employee's password; one's own table needs
        // none.
        if (employee != current && g_employeeTable.CheckPassword(0, employee) == 0) {
            ShowMessageRes(kResAccessDenied, 0);
            return;
        }
        const int32_t status =
            SendTransferDestination(table + 100, seat - 1, bill.GetBillNumber(), amount);
        // Each listed status has its message and stops the transfer. A status of -1 leaves
        // silently below, and any other value, 0 included, goes on as accepted.
        const uint32_t message = status == 255   ? kResNoLongerExists
                                 : status == 254 ? kResBeingAccessed
                                 : status == 3   ? kResNoLinkedItem
                                 : status == 2   ? kResNoGuest
                                 : status == 1   ? kResGuestHasTransfer
                                                 : 0;
        if (status == -1)
            return;
        if (message != 0) {
            ShowMessageRes(message, 0);
            return;
        }
    }
    // Written only after the server has accepted the balance or the pending slot was found empty,
    // so a refused transfer leaves the bill as it was. The transfer payment covers the whole
    // balance due.
    bill.Data().SetPaymentMode(target, CPaymentModeTable::kTransferMode);
    bill.Data().SetPaymentAmount(target, static_cast<float>(amount));
    if (!toTable)
        g_idStore.SavePendingPayment(amount, bill.GetBillNumber());
    SavePaymentLines(bill, s.mode, s.billIndex);
    // Asks the screen to close once the payment lines are saved.
    s.leaveWith = 3;
}

void ChooseSettlementDiscount(SettlementState& s) {
    CBill& bill = *s.bill;
    if (g_employeeTable.CheckPermission(kDiscountRight, -99, nullptr) == 0)
        return;
    if (RunDiscountSelection(bill, s.mode, s.billIndex) == -1) {
        ConsumeTouch(1);
        return;
    }
    if (!PrintsQuietly(s)) {
        // A discount number of 0 means there is nothing to authorise, but the bill is still
        // printed with its new totals.
        if (bill.GetDiscountNumber() != 0)
            g_discountTable.PrintAuthorizationForm(
                bill.GetServiceType(), bill.GetTableNumber(), bill.GetDiscountAmount(),
                static_cast<int16_t>(bill.GetEmployeeNumber()), bill.GetDiscountNumber(),
                bill.GetBillNumber(), 0.0, &bill, nullptr);
        PrintBill(bill, s.billIndex, BillPrintSource(s.mode), kBillPrintRecordedFirst, 0, 0,
                  nullptr, nullptr, nullptr);
    }
    s.changed = true;
    ConsumeTouch(1);
}

// Works in two halves: the present member's charge is voided and removed, then a new member is
// looked up. printNeeded gathers the reasons for a new print from both, and at most one print
// follows at the end.
void AssignSettlementMember(SettlementState& s) {
    CBill& bill = *s.bill;
    int32_t printNeeded = 0;
    if (bill.GetMemberNumber() > 0) {
        char text[kScratchBufferSize];
        std::snprintf(text, sizeof text, "%s\r%s\r%s", GetResText(kResChangeMember),
                      g_clubMember.GetCode(), g_clubMember.GetName());
        if (!AskText(text))
            return;
        double taxes[5];
        for (int32_t i = 0; i < 5; ++i)
            taxes[i] = static_cast<float>(bill.GetTaxAmount(i));
        // The void must succeed before anything is removed; on 0 the old member stays with the
        // bill and its owner.
        if (g_clubMember.VoidCharge(
                bill.GetMemberNumber() - 1, static_cast<uint8_t>(bill.GetDiscountNumber()),
                static_cast<float>(bill.GetSubtotal(1, 0)), taxes,
                static_cast<float>(bill.GetDiscountAmount()), 0,
                static_cast<float>(bill.GetPaymentAdjustment()), bill.GetBillNumber(),
                static_cast<int16_t>(bill.GetDepartment()),
                static_cast<int16_t>(bill.GetEmployeeNumber()), 1) == 0)
            return;
        bill.SetMemberChargeReference(nullptr);
        bill.Data().SetMemberNumber(0);
        if (s.mode == SettlementMode::OpenBill) {
            const int32_t b = ClampInt(0, s.billIndex, OrderDataRecord::kBills - 1);
            // Read before the stored level is reset and compared afterwards through the same call.
            // Going from level 2 to 0 asks for a new print; a level that stays the same does not.
            const int32_t level = g_orderDoc.GetBillPriceLevel(b);
            StoreMemberInOwner(s, 0);
            g_orderDoc.LiveData().SetBillByte(b, OrderBillRecord::kPriceLevel, 0);
            if (g_orderDoc.GetBillPriceLevel(b) != level)
                printNeeded = 1;
        } else if (s.mode == SettlementMode::Rental) {
            StoreMemberInOwner(s, 0);
        }
        g_clubMember.SnapshotBillTotals(bill, 0);
        s.changed = true;
    }
    // Backing out here does not bring back a member removed above: the bill then has none.
    const int32_t member = g_clubMember.RunLookupScreen(0, 0, 0, 0);
    if (member < 0) {
        // With this option a discount does not outlast the member: it is applied again with zero
        // values, and printNeeded may be raised.
        if (g_clubMember.TestOptionByte79Bit32() != 0 && bill.GetDiscountNumber() > 0)
            ApplyBillDiscount(bill, s.mode, s.billIndex, 0, 0.0, &printNeeded);
    } else {
        bill.SetMemberChargeReference(nullptr);
        bill.Data().SetMemberNumber(member + 1);
        StoreMemberInOwner(s, member + 1);
        ApplyMemberBenefits(bill, s.mode, s.billIndex, &printNeeded);
        s.changed = true;
        bool chosen = true;
        if (bill.GetMemberChargeReference()[0] == 0) {
            if (g_clubMember.PromptChargeFields(
                    reinterpret_cast<char*>(bill.MemberChargeReference())) == 0) {
                ShowMessageRes(kResInterrupted, 0);
                chosen = false;
            } else {
                // The reference reaches the order only after an accepted prompt. An interrupted
                // one keeps the new member on the bill but does not ask for a print here.
                StoreChargeReference(s);
            }
        }
        if (chosen && g_clubMember.IsActive() != 0)
            printNeeded = 1;
    }
    // Offered after a cancelled lookup too, so it depends on the member state as it stands now.
    if (OfferMemberPrepaid(bill, s.mode) != 0)
        s.prepaidAdded = true;
    const bool quiet = PrintsQuietly(s) || s.mode == SettlementMode::PaidIn ||
                       s.mode == SettlementMode::Deposit || SellsGiftCard(s.mode);
    if (!quiet && printNeeded != 0)
        PrintBill(bill, s.billIndex, BillPrintSource(s.mode), kBillPrintRecordedFirst, 0, 0,
                  nullptr, nullptr, nullptr);
}

void TransferMemberPrepaid(SettlementState& s) {
    CBill& bill = *s.bill;
    // On this screen the bill's subtotal carries the member's prepaid balance; it is read as the
    // upper limit here and refreshed at the end.
    const double balance = bill.Data().GetSubtotal();
    CKeypadBox pad(static_cast<int32_t>(kResAmount1247), "");
    pad.SetMoneyMode(7);
    // The button shows the balance and answers 1 to take all of it. A typed amount may not exceed
    // it: with 40.00 available, 45.00 shows the message and ends the transfer.
    pad.AddButton(FormatMoney(balance, 0, -1), 1, 0, -1);
    const int32_t answer = pad.Run();
    double amount = 0;
    if (answer == 1) {
        amount = balance;
    } else if (answer == kDialogAccepted) {
        amount = ParseDecimalText(pad.GetText());
        if (amount > balance) {
            ShowMessageRes(kResMaximumExceeded, 0);
            amount = 0;
        }
    }
    if (amount == 0)
        return;
    // The lookup loads its choice into g_clubMember. The restore comes before the cancel test, so
    // the paying member is back on both paths and GetMemberId below gives the payer, not the
    // receiver.
    g_clubMember.SaveBackup();
    const int32_t target = g_clubMember.RunLookupScreen(0, 0, 0, 0);
    g_clubMember.RestoreBackup();
    if (target < 0)
        return;
    const int32_t memberId = g_clubMember.GetMemberId();
    if (target == memberId) {
        Refuse();
        return;
    }
    char text[kScratchBufferSize];
    std::snprintf(text, sizeof text, "%s\n%s", GetResText(kResPrepaidTransfer),
                  FormatMoney(amount, 0, -1));
    if (!AskText(text))
        return;
    g_clubMember.TransferPrepaid(memberId, target, static_cast<float>(amount),
                                 static_cast<int16_t>(g_employeeTable.GetCurrent()));
    // The payer is loaded again after the transfer, so the subtotal shows the balance that is
    // left.
    g_clubMember.LoadById(memberId, 1, 1);
    bill.Data().SetSubtotal(static_cast<float>(g_clubMember.GetPrepaidBalance()));
}
