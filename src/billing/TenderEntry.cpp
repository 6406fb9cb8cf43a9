// The modal entry of one tender: what is due, the card data the mode needs,
// the amount and its checks, the tip question, the charge and the tip part
// of an overpayment.
#include "base/Numbers.h"
#include "base/Text.h"
#include "base/Wipe.h"
#include "billing/Bill.h"
#include "billing/BillingText.h"
#include "billing/FoundPaymentRecord.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementTender.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/MainWindow.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include "display/DialogResult.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// The button codes must not overlap within one keypad. AskAmount gives its five quick tenders the
// codes 2 to 6, which lie between this one and kNegativeButton.
constexpr int32_t kCompleteButton = 1;
// Shares the value 2 with the first quick tender. That works because the keypad in LookUpReference
// shows no quick tenders.
constexpr int32_t kFoundAmountButton = 2;
constexpr int32_t kNegativeButton = 7;
constexpr int32_t kTextSize = 5;

// The lines of the tender screen, from y 25 down.
class TenderLines {
public:
    // Only a reference to the window is held, so the window must outlive this object.
    explicit TenderLines(CPanel& window) : m_window(window) {}

    void Line(int32_t colourId, const char* text) {
        m_window.DrawText(2, m_y, kTextSize, GetUiColor(colourId), text, -1, 0, 0);
        // Each call moves the position down, 10 for a heading and 9 for any other line, so the
        // order of the calls is the order on the screen. After one heading at 25 the next line
        // stands at 35.
        m_y += colourId == kUiTenderHeadingText ? 10 : 9;
    }
    void Labelled(int32_t colourId, uint32_t labelResId, const char* value) {
        char text[kScratchBufferSize];
        std::snprintf(text, sizeof text, "%s %s", GetResText(labelResId), value);
        Line(colourId, text);
    }
    void Money(int32_t colourId, uint32_t labelResId, double amount) {
        Labelled(colourId, labelResId, FormatMoney(amount, 0, -1));
    }

private:
    CPanel& m_window;
    int32_t m_y = 25;
};

bool SameSign(double a, double b) {
    // Zero has no sign here: when either value is 0 the answer is false.
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

// The keyed card number as shown: its last four digits only.
void MaskCardNumber(const char* number, char* out, size_t size) {
    // A 16-digit number ending in 1234 is shown as ****1234. Four digits or fewer are shown
    // without the stars, and an empty number gives an empty text.
    const size_t length = std::strlen(number);
    const char* tail = length > 4 ? number + length - 4 : number;
    std::snprintf(out, size, "%s%s", length > 4 ? "****" : "", tail);
}

// The expiry line tells that an expiry is held, never which.
constexpr const char* kMaskedExpiry = "**/**";

// Keyed MMYY value to its expiry test.
bool IsKeyedExpiryPast(int32_t mmyy) {
    // The keyed number 1227 splits into month 12 and year 27. A leading zero lost in the
    // conversion does no harm: 0305 is read as 305, which gives month 3 and year 5.
    return IsCardExpired(mmyy / 100, mmyy % 100, GetNowSeconds()) != 0;
}

int32_t ReadInt(const char* text) {
    // Reading stops at the first character that is not part of a number, and a text without digits
    // gives 0.
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// The card data the payment mode needs; false ends the tender.
bool TakeCardData(CBill& bill, int32_t paymentMode, int32_t swipedMode, int32_t hadAmount,
                  char* cardNumber, char* cardExpiry, TenderLines& lines) {
    // Card data is keyed only for a new payment without a swiped card. A swiped card in a card
    // mode skips the keying and goes on to the display lines. Changing an existing payment without
    // a swipe does neither. False means that the user cancelled or that a card keyed in a card
    // mode has expired, and RunTenderEntry then returns 0.
    bool cardEntered = false;
    int32_t showCardBalance = 0;
    double cardBalance = 0;
    const bool cardMode = g_paymentModes.IsEftMode(paymentMode);
    if (swipedMode == 0 && hadAmount == 0) {
        if (cardMode) {
            // The smart card kinds ask for nothing at this point; their card is dealt with in the
            // charge step.
            if (g_paymentModes.IsEftKind12Or15Or16(paymentMode)) {
            } else if (g_paymentModes.UsesPosPad(paymentMode)) {
                g_eftContext.ParseCardSwipe("", -1);
            } else if (g_eftContext.IsKind6To8() == 0) {
                CKeypadBox numberPad(static_cast<int32_t>(kResCard293), "");
                // Nineteen digits and the terminator fill the 20 bytes that the caller provides
                // for the number.
                numberPad.SetNumericMode(19);
                numberPad.SetSecretEntry(1);
                if (numberPad.Run() != kDialogAccepted)
                    return false;
                std::snprintf(cardNumber, 20, "%.19s", numberPad.GetText());
                WipedText<8> typed;
                if (AskCardExpiry(typed.text) == 0)
                    return false;
                const int32_t v = ClampInt(0, ReadInt(typed.text), 9999);
                // The expiry is keyed as MMYY but is needed as YYMM in the composed text below.
                // The keyed 1227 becomes 2712. The clamp to 9999 keeps both halves within two
                // digits.
                std::snprintf(cardExpiry, 10, "%02ld%02ld", static_cast<long>(v % 100),
                              static_cast<long>(v / 100));
                if (IsKeyedExpiryPast(v)) {
                    ShowMessageRes(kResExpired, 0);
                    return false;
                }
                WipedText<64> composed;
                // The keyed data is put into the form of a swipe, with the number, an equals sign
                // and the expiry as YYMM, so that ParseCardSwipe takes keyed and swiped cards by
                // the same route.
                std::snprintf(composed.text, sizeof composed.text, "M%.19s=%4s", cardNumber,
                              cardExpiry);
                g_eftContext.ParseCardSwipe(composed.text, -1);
                cardEntered = true;
            }
        } else {
            if (g_paymentModes.AsksCardNumber(paymentMode)) {
                // Asks again until the number passes the check-digit rule; cancelling the keypad
                // is the only other way out. The caller's buffer is written only after the number
                // has passed.
                for (;;) {
                    CKeypadBox pad(static_cast<int32_t>(kResCard293), "");
                    pad.SetNumericMode(19);
                    pad.SetSecretEntry(1);
                    if (pad.Run() != kDialogAccepted)
                        return false;
                    if (IsValidCardNumber(&bill, pad.GetText()) != 0) {
                        std::snprintf(cardNumber, 20, "%.19s", pad.GetText());
                        break;
                    }
                    ShowMessageRes(kResInvalidCode, 0);
                }
                char masked[32];
                MaskCardNumber(cardNumber, masked, sizeof masked);
                lines.Labelled(kUiTenderLineText, kResCode, masked);
            }
            if (g_paymentModes.AsksCardExpiry(paymentMode)) {
                // An expired card leads to another question here rather than to the end of the
                // tender. The text is stored as typed, in MMYY order.
                for (;;) {
                    WipedText<8> typed;
                    if (AskCardExpiry(typed.text) == 0)
                        return false;
                    if (!IsKeyedExpiryPast(ReadInt(typed.text))) {
                        std::snprintf(cardExpiry, 10, "%.4s", typed.text);
                        break;
                    }
                    ShowMessageRes(kResExpired, 0);
                }
                lines.Labelled(kUiTenderLineText, kResExp, kMaskedExpiry);
            }
        }
    } else if (swipedMode != 0 && cardMode) {
        if (g_paymentModes.IsEftKind12Or15Or16(paymentMode)) {
            const int32_t employee = g_employeeTable.GetPaymentEmployee();
            // The balance inquiry depends on the kind of card and on a configuration flag. When no
            // inquiry runs, showCardBalance stays 0 and the balance line is left out.
            if (g_paymentModes.IsEftKind16(paymentMode)) {
                if (g_eftContext.TestConfigFlag20() != 0)
                    g_eftContext.InquireFidelityBalance(g_eftContext.GetCardText(), employee,
                                                        &showCardBalance, &cardBalance, 1);
            } else if (g_eftContext.TestConfigFlag40() != 0) {
                g_eftContext.InquireGiftCardBalance(employee, paymentMode, &showCardBalance,
                                                    &cardBalance, 1);
            }
            cardEntered = true;
        } else {
            cardEntered = g_eftContext.IsKind6To8() == 0;
        }
    }
    // Reached with a card number from the keypad or from the caller's swipe. Number and expiry
    // appear in masked form only.
    if (cardEntered) {
        char masked[32];
        MaskCardNumber(cardNumber, masked, sizeof masked);
        lines.Labelled(kUiTenderLineText, kResCode, masked);
        if (showCardBalance != 0)
            lines.Money(kUiTenderLineText, kResCardBalance, cardBalance);
        if (cardExpiry[0] != 0)
            lines.Labelled(kUiTenderLineText, kResExp, kMaskedExpiry);
    }
    return true;
}

struct AmountStep {
    // Filled by the look-up, the keypad or RunTenderEntry itself, then passed to CheckAmount. The
    // amount counts only when accepted is set. The complete flag marks an amount taken from the
    // balance due, which CheckAmount does not convert.
    double amount = 0;
    bool complete = false;
    bool accepted = false;
};

// The reference look-up; false ends the tender.
bool LookUpReference(CBill& bill, SettlementMode settlementMode, int32_t swipedMode, int32_t slot,
                     double balanceDue, int32_t* reference, AmountStep& step) {
    // Finds an earlier payment on the server by its reference and proposes its amount. A swiped
    // card number stands in for the typed reference, so the end code starts as a card read and
    // passes the test below. False ends the tender at once, while true with step.accepted unset
    // ends it in RunTenderEntry.
    int32_t end = kDialogCardRead;
    char text[kScratchBufferSize];
    if (swipedMode != 0) {
        std::snprintf(text, sizeof text, "%.19s", g_eftContext.GetCardNumber());
    } else {
        CTextEntryBox entry(static_cast<int32_t>(kResReferencePrompt));
        entry.SetMaxLength(19);
        entry.SetAutoReadKind(4);
        end = entry.Run();
        std::snprintf(text, sizeof text, "%.19s", entry.GetText());
    }
    if (end != kDialogAccepted && end != kDialogCardRead)
        return false;
    uint8_t key[99] = {};
    uint8_t kind = 0;
    // Leaving the reference empty switches to a search by invoice number. The kind byte tells the
    // server which of the two it gets: 0 for a reference, 1 for an invoice number.
    if (text[0] == 0) {
        CKeypadBox pad(static_cast<int32_t>(kResInvoiceNumber), "");
        pad.SetNumericMode(9);
        if (pad.Run() != kDialogAccepted || pad.GetText()[0] == 0)
            return false;
        std::snprintf(text, sizeof text, "%.19s", pad.GetText());
        kind = 1;
    }
    // The key is zeroed beforehand and the text has at most 19 characters, so the 20 bytes sent
    // below hold the text and at least one zero.
    std::memcpy(key, text, std::strlen(text));
    // The status stays 0 when the link is absent or the request cannot be opened, so both cases
    // end in the same message as a reference that was not found.
    int32_t status = 0;
    FoundPaymentRecord found;
    if (g_serverLink != nullptr && g_serverLink->OpenRequest("GETAMOUNTBYREFERENCE", 0, 0) != 0) {
        // The blocks form a fixed sequence: key, kind, then status and record. The record is
        // received whatever the status is, so the exchange keeps its order even when nothing was
        // found.
        g_serverLink->SendBlock(key, 20);
        g_serverLink->SendBlock(&kind, 1);
        g_serverLink->ReceiveBlock(&status, sizeof status);
        g_serverLink->ReceiveBlock(found.Bytes(), FoundPaymentRecord::kSize);
        g_serverLink->CloseRequest();
    }
    if (status != 1) {
        ShowMessageRes(kResNotFoundSimple, 0);
        return true; // no amount: the checks end the tender
    }
    char foundReference[FoundPaymentRecord::kReferenceSize + 1];
    found.CopyText(FoundPaymentRecord::kReference, FoundPaymentRecord::kReferenceSize,
                   foundReference, sizeof foundReference);
    const double foundAmount = found.GetFloat(FoundPaymentRecord::kAmount);
    char message[999];
    int32_t used =
        std::snprintf(message, sizeof message, "%.24s\r%s: %s",
                      g_paymentModes.GetNameAt(found.GetInt8(FoundPaymentRecord::kPaymentMode)),
                      GetResText(kResAmount), FormatMoney(foundAmount, 0, -1));
    used += std::snprintf(message + used, sizeof message - static_cast<size_t>(used), "\r%s: %s",
                          GetResText(kResReferenceButton), foundReference);
    const int32_t number = found.GetInt32(FoundPaymentRecord::kInvoiceNumber);
    if (number > 0)
        std::snprintf(message + used, sizeof message - static_cast<size_t>(used), "\r# %ld",
                      static_cast<long>(number));
    CMessageBox box(0, message);
    if (box.Run() == 0)
        return false;
    // The caller's reference is replaced from here on, even if a later step refuses the tender.
    // Only a return of 1 from RunTenderEntry makes it valid for the slot.
    step.amount = RoundMoney(foundAmount);
    *reference = found.GetInt32(FoundPaymentRecord::kReferenceNumber);
    step.accepted = true;
    // Without the flag the found amount is taken as it is. With it, a paid-in tender records the
    // source and the other settlements let the user choose the amount.
    if (found.GetUInt8(FoundPaymentRecord::kFlag) == 0)
        return true;
    if (settlementMode == SettlementMode::PaidIn) {
        // The slot is stored counted from 1, so 0 can mean that none is recorded yet. A source
        // that is already recorded is not overwritten.
        if (bill.GetLastPaymentSlot() == 0)
            bill.SetLastPayment(slot + 1, foundReference);
        return true;
    }
    CKeypadBox pad(static_cast<int32_t>(kResAmountPaid), "");
    pad.SetMoneyMode(7);
    pad.AddButtonRes(static_cast<int32_t>(kResComplete), kCompleteButton, 0, 0);
    pad.AddButton(FormatMoney(foundAmount, 0, -1), kFoundAmountButton, 0, 0);
    const int32_t answer = pad.Run();
    const double keyed = RoundMoney(ParseDecimalText(pad.GetText()));
    // The complete button with nothing keyed means the whole balance due; with a keyed amount it
    // works like the normal accept key.
    if (answer == kCompleteButton) {
        if (keyed == 0) {
            step.complete = true;
            step.amount = balanceDue;
        } else {
            step.amount = keyed;
        }
    } else if (answer == kFoundAmountButton) {
        step.amount = RoundMoney(foundAmount);
    } else if (answer == kDialogAccepted) {
        step.amount = keyed;
    } else {
        // Leaving the keypad in another way withdraws the acceptance given above, and
        // RunTenderEntry then ends with 0.
        step.accepted = false;
    }
    // No more than the found amount can be used. With a balance of 80 and a found amount of 50,
    // the complete button yields 50.
    if (RoundMoney(step.amount) > RoundMoney(foundAmount))
        step.amount = RoundMoney(foundAmount);
    return true;
}

// The amount keypad with its quick tenders.
void AskAmount(SettlementMode settlementMode, int32_t refund, double balanceDue, AmountStep& step) {
    // Turns the pressed key into an amount. Cancelling leaves step.accepted unset, which ends the
    // tender. For a refund the user keys positive figures and the sign is turned once at the end.
    CKeypadBox pad(static_cast<int32_t>(kResAmountPaid), "");
    pad.SetMoneyMode(7);
    pad.AddButtonRes(static_cast<int32_t>(kResComplete), kCompleteButton, 0, 0);
    for (int32_t i = 0; i < 5; ++i) {
        const float quick = g_settings.GetQuickTenderAmount(i);
        // A quick tender set to 0 gets no button, while the others keep their codes. Button i
        // returns i + 2, which is undone when the answer is read.
        if (quick != 0)
            pad.AddButton(FormatMoney(quick, 0, -1), i + 2, 0, 0);
    }
    // Negative amounts can be entered for these settlements only; for the others the button is
    // missing.
    if (settlementMode == SettlementMode::PaidIn || PaysMemberAccount(settlementMode) ||
        settlementMode == SettlementMode::SmartCardSale)
        pad.AddButtonRes(static_cast<int32_t>(kResNegative), kNegativeButton, 0, 0);
    const int32_t answer = pad.Run();
    const double keyed = RoundMoney(ParseDecimalText(pad.GetText()));
    if (answer == kCompleteButton) {
        if (keyed == 0) {
            step.complete = true;
            // The sign is turned here because the last step turns it back for a refund. With a
            // balance of -20 the amount becomes 20 and then -20 again.
            step.amount = refund != 0 ? -balanceDue : balanceDue;
        } else {
            step.amount = keyed;
        }
        step.accepted = true;
    } else if (answer >= 2 && answer <= 6) {
        step.amount = RoundMoney(g_settings.GetQuickTenderAmount(answer - 2));
        step.accepted = true;
    } else if (answer == kNegativeButton) {
        step.amount = -keyed;
        // A negative of nothing is not accepted, whereas the accept key lets a 0 through to
        // CheckAmount.
        step.accepted = keyed != 0;
    } else if (answer == kDialogAccepted) {
        step.amount = keyed;
        step.accepted = true;
    }
    // Applies to every key above, so a keyed 15 becomes -15 in a refund.
    if (refund != 0)
        step.amount = -step.amount;
}

// The checks of an accepted amount, in their order; false refuses it.
bool CheckAmount(const CBill& bill, SettlementMode settlementMode, int32_t paymentMode,
                 double minimumAmount, double balanceDue, int32_t mustBalance, int32_t refund,
                 int32_t capAtBalance, AmountStep& step) {
    // The reference lets the ceiling, the conversion and the cap change step.amount in place, and
    // RunTenderEntry charges what is left there. The order matters: limits of the payment mode
    // come first, then the refusals, and the cap at the balance last.
    double& amount = step.amount;
    const double ceiling = g_paymentModes.GetAmountCeiling(paymentMode);
    // A ceiling of 0 means none. It is applied before the conversion, so it limits the figure as
    // it was entered.
    if (ceiling > 0 && amount > ceiling)
        amount = ceiling;
    // A complete amount was copied from the balance due and is already in the bill's terms;
    // converting it would change it.
    if (!step.complete)
        amount = g_paymentModes.ConvertAmount(paymentMode, amount, 0);
    // A payment of 0 is let through only when nothing is due.
    if (amount == 0 && balanceDue != 0)
        return false;
    // Refund amounts are negative, so the comparison is reversed. With a balance of -20 a refund
    // of -15 is greater and falls short, just as 15 falls short of 20.
    if (mustBalance != 0 && (refund != 0 ? amount > balanceDue : amount < balanceDue)) {
        ShowMessageRes(kResMustBalance, 0);
        return false;
    }
    // Both sides are rounded before they are compared, so that tiny fractions do not refuse an
    // exact minimum. A minimum of 0 switches the check off.
    if (minimumAmount != 0) {
        const double a = RoundMoney(amount);
        const double m = RoundMoney(minimumAmount);
        if (refund != 0 ? a > m : a < m) {
            char text[kScratchBufferSize];
            std::snprintf(text, sizeof text, GetResText(kResMinimumAmount),
                          FormatMoney(minimumAmount, 0, -1));
            ShowMessage(text, 0);
            return false;
        }
    }
    // The member account screen proposes the balance as a suggestion: a
    // larger tender is split there into the payment and the change.
    if (settlementMode != SettlementMode::MemberAccount && bill.HasProposedAmount() &&
        RoundMoney(amount) > RoundMoney(bill.GetProposedAmount())) {
        ShowMessageRes(kResMaximumExceeded, 0);
        return false;
    }
    // Runs after the maximum check, so an amount above the proposed one is refused there and not
    // quietly lowered here. For a mode that is capped, 50 against a balance of 42 becomes 42; in a
    // refund, -50 against -42 becomes -42.
    if (capAtBalance != 0 && g_paymentModes.IsCappedAtBalance(paymentMode) &&
        (refund != 0 ? amount < balanceDue : amount > balanceDue))
        amount = balanceDue;
    return true;
}

} // namespace

int32_t IsValidCardNumber(const CBill*, const char* text) {
    if (text == nullptr)
        return 0;
    const size_t length = std::strlen(text);
    if (length != 16 && length != 15 && length != 13)
        return 0;
    // Counted from the right, every second digit is doubled, starting with the last but one. From
    // the left that means the even positions for 16 digits and the odd ones for 15 or 13, with
    // positions starting at 0.
    const size_t doubled = length == 16 ? 0 : 1;
    int32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        int32_t digit = static_cast<unsigned char>(text[i]) - 48;
        if (i % 2 == doubled) {
            digit *= 2;
            // A doubled digit of two figures is replaced by their sum: 7 becomes 14 and counts as
            // 5. The number passes when the total is a multiple of 10.
            if (digit >= 10)
                digit = digit / 10 + digit % 10;
        }
        sum += digit;
    }
    return sum % 10 == 0 ? 1 : 0;
}

int32_t IsCardExpired(int32_t month, int32_t year, int32_t now) {
    // Month and year are joined into one number that sorts by date, with the years counted from
    // 1900 as in tm_year. March 2025 is 12503, which equals the current value during that month
    // and is below 12504 in April, when the card counts as expired. Year 99 stays 99 and so lies
    // before year 00, which becomes 100.
    const int32_t card = month + 100 * (year < 80 ? year + 100 : year);
    const time_t t = now;
    struct tm local {};
    localtime_r(&t, &local);
    const int32_t current = (local.tm_mon + 1) + 100 * local.tm_year;
    return card < current ? 1 : 0;
}

// Decides how much of the payment is tip. RunTenderEntry calls it after the charge, so an amount
// adjusted by the terminal is already included.
double ComputeTenderTip(int32_t lastMode, double amount, double rest, double billTip,
                        int32_t refund) {
    double excess = amount - rest;
    // A mode without change turns the whole excess into tip, less its fee. Paying 110 on a rest of
    // 100 gives 10 less the fee on 10. In a refund the signs are reversed and -110 on -100 gives
    // an excess of -10.
    if (g_paymentModes.GivesNoChange(lastMode)) {
        if (refund != 0 ? amount < rest : amount > rest)
            return excess - g_paymentModes.ComputeTipFee(lastMode, excess);
        return 0;
    }
    if (refund == 0) {
        // Where change is given, the tip already on the bill is the limit. With a bill tip of 5,
        // an excess of 20 gives 5 and an excess of 3 gives 3. Without a bill tip the result is 0.
        if (billTip > 0)
            return excess > billTip ? billTip : excess;
        return 0;
    }
    // The same limit with the signs reversed: a bill tip of -5 and an excess of -10 give -5.
    if (billTip < 0)
        return excess < billTip ? billTip : excess;
    return 0;
}

// Runs one tender from start to end: works out the rest, draws the screen, takes the card data,
// settles the amount, checks it, charges it and splits off the tip. An early 0 leaves amount,
// payment mode, transaction id and tip as the caller passed them. The reference and the card
// buffers may have been written by then, so the caller must go by the return value.
int32_t RunTenderEntry(CBill& bill, SettlementMode settlementMode, const char* title,
                       int32_t* paymentMode, double presetAmount, double minimumAmount,
                       int32_t* reference, char* cardNumber, char* cardExpiry, double* amount,
                       int32_t tipAllowed, double* tip, double balanceDue,
                       int16_t* cardTransactionId, int32_t mustBalance, int32_t refund,
                       int32_t swipedMode, int32_t slot, int32_t capAtBalance,
                       int32_t memberAutoCharge) {
    // Keeps the slot inside the bill's payment table before it is used as an index.
    slot = ClampInt(0, slot, BillDataBlock::kSlots - 1);
    const int32_t hadAmount = bill.GetPaymentAmount(slot) != 0 ? 1 : 0;
    // The member is demanded only for a new payment; one that already exists can still be changed
    // without it.
    if (hadAmount == 0 && bill.NeedsMember() && bill.GetMemberNumber() == 0) {
        ShowMessageRes(kResMandatoryMember, 0);
        return 0;
    }
    const double previousAmount = bill.GetPaymentAmount(slot);
    const bool accountMode = PaysMemberAccount(settlementMode);
    const double subtotal = accountMode ? 0 : bill.GetSubtotal(1, 1);
    // The tender's own slot is left out, so a changed payment is measured against everything it
    // may cover. With a subtotal of 100, 40 in another slot and 30 in this one, the rest is 60.
    double others = 0;
    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s)
        if (s != slot)
            others += bill.GetPaymentAmount(s);
    double rest = RoundMoney(subtotal - others);
    // When the other slots pay more than the subtotal, the rest would change sign. With 120 paid
    // on 100 it becomes 0 instead of -20.
    if ((subtotal < 0 && rest > 0) || (subtotal >= 0 && rest < 0))
        rest = 0;
    // Neither a refund nor an automatic member charge asks for a tip or offers a
    // pre-authorisation; clearing the flag here switches off both.
    if (refund != 0 || memberAutoCharge != 0)
        tipAllowed = 0;

    CScreenWindow window(0, 1, 0, 0);
    const int32_t middle = window.GetWidth(1) / 2;
    window.DrawTextCentred(middle, 5, kTextSize, GetUiColor(kUiTenderHeadingText),
                           title != nullptr ? title : "", -1, 0);
    if (bill.GetBillNumber() != 0) {
        char number[32];
        std::snprintf(number, sizeof number, "#%ld", static_cast<long>(bill.GetBillNumber()));
        window.DrawTextCentred(middle, 15, kTextSize, GetUiColor(kUiTenderHeadingText), number, -1,
                               0);
    }
    TenderLines lines(window);
    if (IsBillSettlement(settlementMode)) {
        // The balance is shown only while it lies on the same side of zero as the subtotal and
        // does not round to 0.
        if (SameSign(subtotal, balanceDue) && RoundMoney(balanceDue) != 0) {
            lines.Money(kUiTenderHeadingText, kResBalanceDue, balanceDue);
            if (minimumAmount != 0)
                lines.Money(kUiTenderHeadingText, kResMinimum, minimumAmount);
        }
    } else if (accountMode) {
        lines.Money(kUiTenderHeadingText,
                    settlementMode == SettlementMode::MemberAccount ? kResBalance
                                                                    : kResMemberPrepaid,
                    bill.Data().GetSubtotal());
    }
    lines.Line(kUiTenderLineText, g_paymentModes.GetNameAt(*paymentMode));
    if (*paymentMode == CPaymentModeTable::kMemberChargeMode) {
        lines.Line(kUiTenderLineText, g_clubMember.GetName());
    } else if (*paymentMode == CPaymentModeTable::kRoomChargeMode) {
        lines.Labelled(kUiTenderLineText, kResRoomTicket, bill.GetRoomNumber());
        if (g_roomLink.AsksGuestNumber() != 0) {
            char guest[64];
            if (g_roomLink.PicksGuestFromList() != 0)
                std::snprintf(guest, sizeof guest, "%s", bill.GetRoomGuestName());
            else
                std::snprintf(guest, sizeof guest, "#%ld",
                              static_cast<long>(bill.GetGuestNumber()));
            lines.Labelled(kUiTenderLineText, kResClient, guest);
        }
    } else if (!TakeCardData(bill, *paymentMode, swipedMode, hadAmount, cardNumber, cardExpiry,
                             lines)) {
        return 0;
    }

    // Exactly one of the branches below fills the step. One that leaves it unaccepted ends the
    // tender before the checks run.
    AmountStep step;
    const bool cardMode = g_paymentModes.IsEftMode(*paymentMode);
    const bool smartCard = g_paymentModes.IsEftKind12Or15Or16(*paymentMode);
    // A payment found by its reference cannot be refunded this way, and it takes no tip either.
    // Card modes are excluded, as they identify the payment through the card.
    if (g_paymentModes.RequiresUniqueReference(*paymentMode) && !cardMode) {
        if (refund != 0) {
            ShowMessageRes(kResNotAvailable, 0);
            return 0;
        }
        tipAllowed = 0;
        if (!LookUpReference(bill, settlementMode, swipedMode, slot, balanceDue, reference, step))
            return 0;
    } else if (*paymentMode == CPaymentModeTable::kEmployeeMealMode) {
        const int32_t employee =
            g_employeeTable.PromptEmployee(-99, 1, static_cast<int32_t>(kResEmployeeNumber));
        // The prompt returns -1 when no employee was chosen, which leaves the step unaccepted. The
        // index is stored plus one in the reference, and ChargeMeal subtracts it again.
        if (employee != -1) {
            if (g_employeeTable.AsksMealAmount(employee)) {
                step.amount = balanceDue;
                *reference = employee + 1;
                step.accepted = true;
            } else {
                ShowMessageRes(kResNotAvailable, 0);
            }
        }
    } else if (cardMode && !smartCard && hadAmount != 0 && g_eftContext.IsKind8() != 0) {
        // An existing card payment on interface kind 8 is set to the balance due without asking
        // for an amount.
        step.amount = balanceDue;
        step.complete = true;
        step.accepted = true;
    } else if (presetAmount != 0) {
        // One special preset value stands for the whole balance. It must be recognised before the
        // preset is used as an amount; other nonzero presets are taken literally.
        step.complete = presetAmount == CPaymentModeTable::kWholeBalance;
        step.amount = step.complete ? balanceDue : presetAmount;
        step.accepted = true;
    } else {
        AskAmount(settlementMode, refund, balanceDue, step);
    }
    // The acceptance is tested first, so CheckAmount sees only amounts that were really entered or
    // preset.
    if (!step.accepted || !CheckAmount(bill, settlementMode, *paymentMode, minimumAmount,
                                       balanceDue, mustBalance, refund, capAtBalance, step))
        return 0;

    // The charge step works on this copy, and the caller's variables are written only after it has
    // succeeded. The reference is copied here because the look-up or the employee prompt may just
    // have set it.
    TenderCharge charge;
    charge.bill = &bill;
    charge.settlementMode = settlementMode;
    charge.paymentMode = *paymentMode;
    charge.amount = step.amount;
    charge.balanceDue = balanceDue;
    charge.rest = rest;
    charge.minimumAmount = minimumAmount;
    charge.reference = *reference;
    charge.cardTransactionId = *cardTransactionId;
    charge.refund = refund;
    charge.slot = slot;
    charge.hadAmount = hadAmount;
    charge.previousAmount = previousAmount;
    charge.memberAutoCharge = memberAutoCharge;
    charge.tip = *tip;

    // The tip rules follow the last payment from this slot onwards, not always the mode being
    // entered. Slots without an amount and slots with mode 27 are passed over. If none remains,
    // the mode of this tender counts.
    int32_t lastMode = *paymentMode;
    for (int32_t s = slot; s < BillDataBlock::kSlots; ++s)
        if (bill.GetPaymentAmount(s) != 0 && bill.GetPaymentMode(s) != 27)
            lastMode = bill.GetPaymentMode(s);
    charge.kind13 = g_paymentModes.IsKind13WithoutPosPad(lastMode) ? 1 : 0;
    charge.kind14 = g_paymentModes.IsKind14WithoutPosPad(lastMode) ? 1 : 0;
    // An amount above the rest gets no pre-authorisation offer, and ChargeCard then shows it as
    // payment plus tip. The comparison is made before the tip question below can raise the amount.
    charge.offerPreAuth = (tipAllowed != 0 && refund == 0 && charge.kind13 == 0 &&
                           charge.kind14 == 0 && charge.amount <= rest)
                              ? 1
                              : 0;

    // The tip is asked for only when the amount matches the balance exactly, since a larger one
    // already contains an excess. It is added after CheckAmount, so the ceiling and the cap do not
    // cut it. With a rest of 50 and a keyed tip of 8, 58 is charged, and ComputeTenderTip later
    // takes the 8 out again, less the fee.
    if (charge.amount == balanceDue && tipAllowed != 0 && g_settings.IsOption4() &&
        g_commerceSetup.IsOption471Clear() && g_paymentModes.GivesNoChange(lastMode)) {
        CKeypadBox pad(static_cast<int32_t>(kResPaidTip), "");
        pad.SetMoneyMode(7);
        if (pad.Run() == kDialogAccepted) {
            const double keyed = RoundMoney(ParseDecimalText(pad.GetText()));
            if (keyed != 0)
                charge.amount += refund != 0 ? -keyed : keyed;
        }
    }

    // A training bill goes through the whole entry but never reaches a charging channel; its
    // result keeps the default of 1.
    if (!bill.IsTrainingBill()) {
        const int32_t mode = *paymentMode;
        const bool charged = mode == CPaymentModeTable::kMemberChargeMode ||
                             mode == CPaymentModeTable::kRoomChargeMode ||
                             mode == CPaymentModeTable::kEmployeeMealMode || cardMode;
        // Returns before the caller's values are touched, so a declined or failed charge leaves
        // the amount, mode and transaction id as they were.
        if (charged && ChargeTender(charge) == 0)
            return 0;
    }

    // The tip is replaced only for a bill settlement whose charge succeeded; otherwise the
    // caller's value stays. It is worked out from charge.amount, which may differ from the entered
    // amount after a card reply.
    if (charge.result != 0 && IsBillSettlement(settlementMode))
        *tip = ComputeTenderTip(lastMode, charge.amount, rest, bill.GetTipAmount(), refund);
    *amount = charge.amount;
    *paymentMode = charge.paymentMode;
    *cardTransactionId = charge.cardTransactionId;
    // The member account or the room link may have refused although ChargeTender returned 1. The
    // result is then 0 and tells the caller to store nothing.
    return charge.result;
}
