// The paid-in: who it is for, its invoice number, the amount (taken over,
// keyed, or settled on the settlement screen), its reference and
// confirmation, the gift-card load, the record sent to the server and the
// slip.
#include "billing/PaidIn.h"

#include "agenda/AgendaConfig.h"
#include "agenda/ReservationRecord.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "base/Wipe.h"
#include "billing/Bill.h"
#include "billing/BillingText.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementScreen.h"
#include "data/CommerceSetup.h"
#include "data/StationJournal.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/EftContext.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t kNegativeButton = 1;
// Slot 0 holds the paid-in itself, with its amount negated; the slots from 1 on hold how it was
// paid. Hence the checks below start at 1.
constexpr int32_t kSlots = BillDataBlock::kSlots;

int32_t DepartmentOf(int32_t employee) {
    const int32_t department = g_employeeTable.GetDepartment(employee);
    return department > 0 ? department : g_commerceSetup.GetDefaultDepartment();
}

bool IsRoomOrMember(int32_t mode) {
    return mode == CPaymentModeTable::kRoomChargeMode ||
           mode == CPaymentModeTable::kMemberChargeMode;
}

// The payments that cannot be undone here hold the paid-in at its reference
// question: a message for each kind found (card, room, member), true when
// one was shown.
bool HeldByReferencePayments(const CBill& bill) {
    // A card ends the search at once, while a room or member payment only shows its message and
    // the search goes on: a room in slot 1 and a card in slot 2 give two messages.
    bool shown = false;
    for (int32_t slot = 1; slot < kSlots; ++slot) {
        const int32_t mode = bill.GetPaymentMode(slot);
        const bool paid = bill.GetPaymentAmount(slot) != 0;
        if (paid && g_paymentModes.IsEftKind12Or15Or16(mode)) {
            ShowMessageRes(kResSmartCardExists, -1);
            return true;
        }
        if (paid && g_paymentModes.IsEftMode(mode)) {
            ShowMessageRes(kResCardExists, -1);
            return true;
        }
        if (IsRoomOrMember(mode)) {
            ShowMessageRes(kResNotAvailable, -1);
            shown = true;
        }
    }
    return shown;
}

// The same at the confirmation: the first card, room or member payment
// decides.
bool HeldByConfirmationPayments(const CBill& bill) {
    for (int32_t slot = 1; slot < kSlots; ++slot) {
        const int32_t mode = bill.GetPaymentMode(slot);
        if (bill.GetPaymentAmount(slot) != 0 && g_paymentModes.IsEftMode(mode)) {
            ShowMessageRes(kResCardExists, -1);
            return true;
        }
        if (IsRoomOrMember(mode)) {
            ShowMessageRes(kResNotAvailable, -1);
            return true;
        }
    }
    return false;
}

// A card, room or member payment in slots 1..4 confirms the paid-in itself.
bool NeedsQuestion(const CBill& bill) {
    for (int32_t slot = 1; slot < kSlots; ++slot) {
        const int32_t mode = bill.GetPaymentMode(slot);
        if ((bill.GetPaymentAmount(slot) != 0 && g_paymentModes.IsEftMode(mode)) ||
            IsRoomOrMember(mode))
            return false;
    }
    return true;
}

// Writes all four fields of the slot together, so that nothing of a payment it held before stays
// mixed with the new one.
void SetSlot(CBill& bill, int32_t slot, int32_t mode, float amount, int32_t reference,
             int16_t trx) {
    BillDataBlock& data = bill.Data();
    data.SetPaymentMode(slot, static_cast<uint8_t>(mode));
    data.SetPaymentAmount(slot, amount);
    data.SetPaymentReference(slot, reference);
    data.SetPaymentTrxId(slot, trx);
}

// The reference of the paid-in; false when the user gave up.
bool AskReference(CBill& bill, int32_t* lookupFlag, bool holdBack) {
    bill.Data().SetPaidInReferenceFlag(1);
    *lookupFlag = 0;
    // The entry box comes back until it gives a reference that is not blank, or until the user
    // gives up while nothing holds the paid-in.
    for (;;) {
        char reference[BillDataBlock::kDiscountReferenceSize] = {};
        if (bill.GetLastPaymentSlot() != 0) {
            // The tender entry found the payment by its reference.
            *lookupFlag = 1;
            std::snprintf(reference, sizeof reference, "%.19s", bill.GetLastPaymentReference());
            bill.Data().SetDiscountReference(reference);
            return true;
        }
        CTextEntryBox entry(static_cast<int32_t>(kResReferencePrompt));
        entry.SetMaxLength(19);
        entry.SetAutoReadKind(1);
        int32_t answer = entry.Run();
        char text[CEftContext::kCardTextSize] = {};
        std::snprintf(text, sizeof text, "%s", entry.GetText());
        if (answer == kDialogCardRead) {
            // A swipe counts as an entry when a card number can be read from it; the number alone,
            // not the whole swipe, becomes the reference.
            g_eftContext.ParseCardSwipe(text, -1);
            if (g_eftContext.GetCardNumber()[0] != 0) {
                std::snprintf(text, sizeof text, "%s", g_eftContext.GetCardNumber());
                answer = kDialogAccepted;
            }
            g_eftContext.ParseCardSwipe("", -1);
        }
        if (answer == kDialogAccepted) {
            const char* rest = text;
            // Leading spaces go before the blank test and the cut to 19 characters: "  A12" is
            // kept as "A12", and spaces alone ask again.
            while (*rest == ' ')
                ++rest;
            if (*rest != 0) {
                std::snprintf(reference, sizeof reference, "%.19s", rest);
                bill.Data().SetDiscountReference(reference);
                return true;
            }
            continue;
        }
        // A gift card already loaded cannot be given up either: the card
        // holds the money.
        if (HeldByReferencePayments(bill))
            continue;
        if (holdBack) {
            ShowMessageRes(kResSmartCardExists, -1);
            continue;
        }
        return false;
    }
}

} // namespace

// Gets the number for a new paid-in. 0 means that the request did not open, and *number is then
// -1; 1 means that the reply was read.
int32_t RequestInvoiceNumber(int32_t* number) {
    *number = -1;
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("NUMEROFACTURES", 1, 0) == 0)
        return 0;
    int32_t received = -1;
    g_serverLink->ReceiveBlock(&received, sizeof received);
    g_serverLink->CloseRequest();
    *number = received;
    return 1;
}

// Records the paid-in on the server and returns its status: 0 recorded, 1 the reference is in use
// already, anything else an error, with 2 also standing for a request that did not open. The user
// is told of a status other than 0, and RunPaidIn then goes round its loop again.
int32_t AddPaidInInvoice(CBill& bill, int32_t employee, int32_t lookupFlag) {
    // Set before the journal entry is made, since the journal and the server get the same block.
    // It replaces the department RunPaidIn took from the employee at the station with that of the
    // employee passed in, the one the paid-in is for.
    bill.Data().SetDepartment(static_cast<uint8_t>(DepartmentOf(employee)));
    int32_t status = 2;
    const int16_t a = static_cast<int16_t>(lookupFlag);
    const int16_t b = static_cast<int16_t>(ClampInt(0, employee, 199));
    // A gift card loaded for this paid-in holds the money already: the
    // paid-in is journaled so that the next start records it if this one
    // breaks.
    const uint32_t entry = g_stationJournal.BeginSave(
        "AJOUTEFACTURE", a, b, 0, CStationJournal::SaveReply::Byte,
        {{bill.Data().Bytes(), static_cast<int32_t>(BillDataBlock::kSize)}},
        CStationJournal::kPaidInSave);
    if (g_serverLink != nullptr && g_serverLink->OpenRequest("AJOUTEFACTURE", a, b) != 0) {
        uint8_t reply = 2;
        g_serverLink->SendBlock(bill.Data().Bytes(), BillDataBlock::kSize);
        g_serverLink->ReceiveBlock(&reply, sizeof reply);
        g_serverLink->CloseRequest();
        status = reply;
        if (status == 0)
            g_stationJournal.FinishGiftLoads();
    }
    // Closed whatever the answer was: a refused paid-in is journaled anew at the next try. A
    // transfer that breaks off does not come this far, which leaves the entry for the next start.
    g_stationJournal.Finish(entry);
    if (status == 1)
        ShowMessageRes(kResReferenceExists, -1);
    else if (status != 0)
        ShowMessageRes(kResInternalError, -1);
    return status;
}

void PrintPaidInSlip(const CBill& bill, int32_t mode) {
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    // Slot 0 is stored negated, so -50.00 there prints as 50.00.
    const double paid = -bill.GetPaymentAmount(0);
    const int32_t slot0Mode = bill.GetPaymentMode(0);
    g_printJob.AppendText("[RESET]");
    g_printJob.AppendLogo(0);
    if (g_employeeTable.IsTrainee(bill.GetEmployeeNumber()))
        g_printJob.AppendText(GetStationResText(kResTrainingThisIsNotAn));
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    g_printJob.AppendFormat("[CENTER][ST]%s%ld[/ST][/CENTER][CR][LF]", GetStationResText(kResCheck),
                            static_cast<long>(bill.GetBillNumber()));
    g_printJob.AppendText("[LF]");
    if (mode == CPaymentModeTable::kDepositMode) {
        g_printJob.AppendFormat("[MAXSIZE][CENTER][ST]%s[/ST][/CENTER][/MAXSIZE][CR][LF]",
                                PrintSafeText(g_paymentModes.GetNameAt(mode), 99));
        g_printJob.AppendText("[LF]");
    } else {
        g_printJob.AppendFormat("[LARGE][CENTER][ST]%s[/ST][/CENTER][/LARGE][CR][LF]",
                                GetStationResText(kResPaidInTitle));
        g_printJob.AppendText("[LF]");
        g_printJob.AppendFormat("[ST]%s %s[/ST][CR][LF]", GetStationResText(kResPaidInMode),
                                PrintSafeText(g_paymentModes.GetNameAt(slot0Mode), 99));
        g_printJob.AppendText("[LF]");
    }
    g_printJob.AppendFormat("[LARGE][ST]%s %s[/ST][/LARGE][CR][LF]", GetStationResText(kResAmount),
                            FormatMoney(paid, 0, -1));
    g_printJob.AppendText("[LF]");
    for (int32_t slot = 1; slot < kSlots; ++slot) {
        const double amount = bill.GetPaymentAmount(slot);
        if (amount == 0)
            continue;
        const int32_t m = bill.GetPaymentMode(slot);
        // Apart from the markup the line is 27 characters: 15 for the name, a space, 8 for the
        // amount and 3 spaces. A longer name is cut, a longer amount pushes the line out.
        g_printJob.AppendFormat("%15.15s[ST] [/ST]%8s   [CR][LF]",
                                PrintSafeText(g_paymentModes.GetNameAt(m), 99),
                                FormatMoney(amount, 0, -1));
        if (g_paymentModes.IsForeignCurrency(m))
            g_printJob.AppendFormat("[CENTER][ST]>>>%s<<<[/ST][/CENTER][CR][LF]",
                                    FormatMoney(g_paymentModes.ConvertAmount(m, amount, 1), 0, m));
    }
    g_printJob.AppendText("[LF]");
    const char* reference = bill.GetDiscountReference();
    if (reference[0] != 0)
        g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetResText(kResRef400),
                                PrintSafeText(reference, BillDataBlock::kDiscountReferenceSize));
    g_printJob.AppendFormat(
        "[ST]%s: %s[/ST][CR][LF]", GetResText(kResBy),
        PrintSafeText(g_employeeTable.GetNameAt(bill.GetByEmployeeNumber()), 99));
    g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetResText(kResFor),
                            PrintSafeText(g_employeeTable.GetNameAt(bill.GetEmployeeNumber()), 99));
    g_printJob.AppendText("[LF][LF][LF]");
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
}

// Runs one paid-in from start to slip: card and employee, invoice number, amount, then a loop of
// reference, confirmation, card charge and record. The bill passed in is cleared and filled anew;
// with null a local one is used. 0 means that it was given up or refused at the card, employee,
// reference or confirmation step, or that mode is -1. 1 covers a finished paid-in and also the
// ends without one: no invoice number, no amount settled, or an amount of zero.
int32_t RunPaidIn(CBill* given, int32_t mode, int32_t takeOver, void* extra) {
    if (mode == -1)
        return 0;
    std::unique_ptr<CBill> own;
    if (given == nullptr) {
        own = std::make_unique<CBill>();
        given = own.get();
    }
    CBill& bill = *given;
    const int32_t current = g_employeeTable.GetCurrent();
    int32_t e = current;
    const int32_t m = ClampInt(0, mode, CPaymentModeTable::kModes - 1);
    const bool deposit = m == CPaymentModeTable::kDepositMode;
    const bool smartCard = !deposit && g_paymentModes.IsEftKind12Or15Or16(m);
    // What extra points to depends on the mode: an int32_t for a smart card, where 1 asks for an
    // activation instead of a load, and a ReservationRecord for a deposit. smartCard is false for
    // a deposit, so the record is not read as a number.
    const bool activation =
        smartCard && extra != nullptr && *static_cast<const int32_t*>(extra) == 1;

    // The card text is wiped when the paid-in ends, whichever way.
    WipedText<25> cardText;
    if (smartCard) {
        CKeypadBox pad(static_cast<int32_t>(kResSwipeCard), "");
        pad.SetAutoReadKind(4);
        pad.SetNumericMode(19);
        pad.SetSecretEntry(1);
        const int32_t answer = pad.Run();
        // The M goes before a keyed number only, not before text read from a card. With 23
        // characters after it, or 24 from a card, the text and its NUL just fill the 25 bytes.
        if (answer == kDialogAccepted)
            std::snprintf(cardText.text, sizeof cardText.text, "M%.23s", pad.GetText());
        else if (answer == kDialogCardRead)
            std::snprintf(cardText.text, sizeof cardText.text, "%.24s", pad.GetText());
        else
            return 0;
    }

    // Here the paid-in may be for someone else: e becomes the chosen employee, while current stays
    // the one who takes it. Giving up or failing the station access check ends the run before an
    // invoice number is requested.
    if (!deposit && g_employeeTable.IsPaidInMode2(current)) {
        e = g_employeeTable.PromptEmployee(-99, 1, static_cast<int32_t>(kResEmployeeNumber));
        if (e == -1)
            return 0;
        g_employeeTable.RefreshAccess(0);
        if (g_employeeTable.CheckStationAccess(e, 0) == 0)
            return 0;
    }

    // What the caller prepared, kept across the clearing.
    const int32_t keptMember = bill.GetMemberNumber();
    char keptRoom[BillDataBlock::kRoomNumberSize + 1] = {};
    std::snprintf(keptRoom, sizeof keptRoom, "%s", bill.GetRoomNumber());
    const int16_t keptGuest = bill.GetGuestNumber();
    const int16_t keptFolio = bill.GetFolioNumber();
    char keptGuestName[BillDataBlock::kRoomGuestNameSize + 1] = {};
    std::snprintf(keptGuestName, sizeof keptGuestName, "%s", bill.GetRoomGuestName());
    const int32_t keptMode = bill.GetPaymentMode(0);
    const float keptAmount = bill.GetPaymentAmount(0);
    const int32_t keptReference = bill.GetPaymentReference(0);

    // Comes after the copies above and before the fields set below, which it would wipe.
    bill.Clear();
    BillDataBlock& data = bill.Data();
    data.SetEmployee(static_cast<int16_t>(e));
    data.SetByEmployee(static_cast<int16_t>(current));
    data.SetDepartment(static_cast<uint8_t>(DepartmentOf(current)));

    int32_t number = -1;
    // The gift card charge below is made under this number, so it is fetched first. A paid-in
    // given up later has taken its number all the same.
    if (RequestInvoiceNumber(&number) == 0) {
        // Nothing is recorded; the user must know the paid-in did not go
        // through.
        ShowMessageRes(kResInternalError, -1);
        return 1;
    }
    data.SetBillNumber(number);

    bool done = false;
    if (takeOver != 0 && keptAmount != 0) {
        data.SetMemberNumber(keptMember);
        data.SetRoomNumber(keptRoom);
        data.SetGuestNumber(keptGuest);
        data.SetFolioNumber(keptFolio);
        data.SetRoomGuestName(keptGuestName);
        // A kept amount of 40 gives slot 0 -40 in the paid-in mode and slot 1 40 in its old mode
        // with its old reference, so the two sum to zero.
        SetSlot(bill, 0, m, -keptAmount, 0, 0);
        SetSlot(bill, 1, keptMode, keptAmount, keptReference, 0);
        done = true;
    } else if (!deposit && g_paymentModes.IsQuickPaidIn(m)) {
        CKeypadBox pad(static_cast<int32_t>(kResAmountPaid), "");
        pad.SetMoneyMode(8);
        pad.SetSinglePrecision(1);
        pad.AddButtonRes(static_cast<int32_t>(kResNegative), kNegativeButton, 0, -1);
        const int32_t answer = pad.Run();
        if (answer == kDialogAccepted || answer == kNegativeButton) {
            double a = RoundMoney(ParseDecimalText(pad.GetText()));
            if (answer == kNegativeButton)
                a = -a;
            // With the negative button a keyed 25 makes a -25: slot 0 then holds 25 and slot 1
            // -25, the reverse of a normal paid-in.
            SetSlot(bill, 0, m, static_cast<float>(-a), 0, 0);
            SetSlot(bill, 1, 0, static_cast<float>(a), 0, 0);
            done = true;
        }
    } else {
        // Activation is tested before smartCard, because an activation is a smart card as well and
        // would otherwise open as a plain sale.
        const SettlementMode settlementMode = deposit      ? SettlementMode::Deposit
                                              : activation ? SettlementMode::GiftCardActivation
                                              : smartCard  ? SettlementMode::SmartCardSale
                                                           : SettlementMode::PaidIn;
        // Forgets an earlier tender, so that AskReference takes its reference only from a payment
        // made on this screen.
        bill.SetLastPayment(0, "");
        if (RunSettlementScreen(bill, settlementMode, 0, 0, 0) == kSettleDone) {
            double total = 0;
            // The payments settled on the screen move up by one slot to free slot 0 for the
            // paid-in. Going from the top down copies each slot before it is overwritten. Payments
            // of 20 and 30 in slots 0 and 1 end in slots 1 and 2, and slot 0 gets -50.
            for (int32_t slot = kSlots - 1; slot >= 1; --slot) {
                const int32_t from = slot - 1;
                const float amount = bill.GetPaymentAmount(from);
                SetSlot(bill, slot, bill.GetPaymentMode(from), amount,
                        bill.GetPaymentReference(from),
                        static_cast<int16_t>(bill.GetPaymentTrxId(from)));
                total += amount;
            }
            SetSlot(bill, 0, m, static_cast<float>(-total), 0, 0);
            done = true;
        }
    }
    if (!done)
        return 1;
    // A total of zero ends the run, except where the mode requires a unique reference and slot 1
    // holds money: payments of 20 and -20 cancel out but still go on to be recorded.
    if (bill.GetPaymentAmount(0) == 0 &&
        !(g_paymentModes.RequiresUniqueReference(m) && bill.GetPaymentAmount(1) != 0))
        return 1;

    // takeOver counts only when it took the kept payment over.
    const bool tookOver = takeOver != 0 && keptAmount != 0;
    const bool asksReference = !deposit && !tookOver && g_paymentModes.RequiresUniqueReference(m);
    int32_t lookupFlag = 0;
    // Set once a gift card holds the money: from then on the run can no
    // longer be given up, and the card is not charged a second time.
    bool cardCharged = false;
    const bool trainee = g_employeeTable.IsTrainee(bill.GetEmployeeNumber());
    // Each pass asks, confirms, charges and records. A failed charge or a refused record starts a
    // new pass, and cardCharged carries over: when the server finds the reference in use, the next
    // pass skips a charge already made.
    for (;;) {
        if (asksReference && !AskReference(bill, &lookupFlag, cardCharged))
            return 0;
        data.SetTime(GetNowSeconds());

        if (!tookOver) {
            bool ask = NeedsQuestion(bill);
            char text[kScratchBufferSize];
            const int32_t used =
                std::snprintf(text, sizeof text, "%s\r%s", g_paymentModes.GetNameAt(m),
                              FormatMoney(-bill.GetPaymentAmount(0), 0, -1));
            if (bill.GetDiscountReference()[0] != 0) {
                std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "\r%s",
                              bill.GetDiscountReference());
                ask = true;
            }
            if (ask) {
                CMessageBox box(0, text);
                // A refusal ends the run only when no card, room or member payment and no charged
                // gift card is on it; otherwise the user is told why and the loop starts again.
                if (box.Run() != 1) {
                    if (HeldByConfirmationPayments(bill))
                        continue;
                    if (cardCharged) {
                        ShowMessageRes(kResSmartCardExists, -1);
                        continue;
                    }
                    return 0;
                }
            }
        }

        if (!trainee) {
            const double paid = -bill.GetPaymentAmount(0);
            if (deposit && extra != nullptr) {
                auto* reservation = static_cast<ReservationRecord*>(extra);
                // Ties the deposit to its reservation through slot 0's reference. It has to be
                // there before AddPaidInInvoice sends the block.
                if (g_agendaConfig.GetReservationNumber(reservation) == 1)
                    data.SetPaymentReference(0, reservation->GetNumber());
            }
            if (smartCard && !cardCharged) {
                g_eftContext.ResetForOperation(0);
                // The card asked for at the start is parsed here, just before the charge, because
                // AskReference may have put another card through the same context since.
                g_eftContext.ParseCardSwipe(cardText.text, -1);
                const int32_t charged =
                    activation ? g_eftContext.ActivateGiftCard(e, bill.GetBillNumber(), paid, m)
                               : g_eftContext.LoadGiftCard(e, bill.GetBillNumber(), paid, m);
                data.SetPaymentTrxId(0, g_eftContext.GetLastSmartCardTrxId());
                if (charged == 0)
                    continue;
                cardCharged = true;
            }
            // Any status but 0 goes round again, so, trainees aside, the slip below is printed
            // only for a recorded paid-in.
            if (AddPaidInInvoice(bill, bill.GetEmployeeNumber(), lookupFlag) != 0)
                continue;
        }
        PrintPaidInSlip(bill, m);
        return 1;
    }
}
