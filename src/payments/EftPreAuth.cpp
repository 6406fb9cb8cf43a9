// Pre-authorisations completed or voided by the manager, and the void of any
// card transaction of a bill. The bill's table is locked while they work and
// the server is told which transaction now pays the bill.
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "payments/EftContext.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {
constexpr int32_t kLockInUse = 1;

// Gives the text as a string of its own, so a caller can keep it over a dialog or join it to other
// text.
std::string Money(double amount) {
    return FormatMoney(amount, 0, -1);
}

// Zero counts as a refusal wherever the result is tested.
int32_t Ask(const char* text) {
    CMessageBox box(0, text);
    return box.Run();
}

// Asks for a reference of at most 24 characters; false when left or empty.
bool AskReference(uint32_t title, char* out, size_t outSize) {
    CTextEntryBox box(static_cast<int32_t>(title));
    box.SetMaxLength(24);
    // Only 13 counts as an entry; any other result, like an empty text, leaves out untouched.
    if (box.Run() != 13 || box.GetText()[0] == 0)
        return false;
    std::snprintf(out, outSize, "%.24s", box.GetText());
    return true;
}

// The result tells only that the request could be opened; whether a pre-authorisation matched is
// in found, so callers test both. The key goes out as a fixed block of 25 bytes: at most 24
// characters of the reference, the rest zeros from the initialiser.
int32_t FetchPreAuth(CEftContext& context, const char* reference, int32_t* found,
                     EftReplyRecord* stored) {
    char key[25] = {};
    std::snprintf(key, sizeof key, "%.24s", reference);
    return FetchStored(context, "GETEFTPREAUTHORISATION", key, 25, found, stored);
}

// Sends five blocks in a fixed order: bill, old id, new id, amount, payment mode. Nothing is read
// back and no result is given, so it is called only after the card operation has succeeded. A void
// passes 0 as new id and mode, since no transaction takes the old one's place.
void ReportChangedPayment(int32_t billNumber, int32_t oldId, int32_t newId, double amount,
                          int32_t paymentMode) {
    if (g_serverLink->OpenRequest("AFFECTEFTCHANGEINVOICE", 0, 0) == 0)
        return;
    // Packed without gaps, 4 + 4 + 4 + 8 + 4 = 24 bytes; the amount sits at offset 12, which is
    // not a multiple of 8, hence the copies by memcpy.
    uint8_t fields[24];
    std::memcpy(fields, &billNumber, 4);
    std::memcpy(fields + 4, &oldId, 4);
    std::memcpy(fields + 8, &newId, 4);
    std::memcpy(fields + 12, &amount, 8);
    std::memcpy(fields + 20, &paymentMode, 4);
    g_serverLink->SendBlock(fields, 4);
    g_serverLink->SendBlock(fields + 4, 4);
    g_serverLink->SendBlock(fields + 8, 4);
    g_serverLink->SendBlock(fields + 12, 8);
    g_serverLink->SendBlock(fields + 20, 4);
    g_serverLink->CloseRequest();
}

// The pre-authorisation a completion starts from.
struct PreAuth {
    int32_t billNumber = 0;
    int32_t id = 0;
    double amount = 0;
    // Stays 0 for a record found by GETSIMPLEEFTPREAUTVIAREF, which has no payment mode field.
    int32_t paymentMode = 0;
};

// Asks the completion amount: at least the pre-authorised one; 0 when left.
int32_t AskCompletion(double preAuthorised, double* completion) {
    // Each pass builds a new keypad, so a refused amount starts from an empty entry. The loop ends
    // on 27 or -1 (left), on 1 (the button bearing the pre-authorised amount) or on 13 with a
    // sufficient amount; any other result asks again.
    for (;;) {
        CKeypadBox box(static_cast<int32_t>(kResAmountPaid), "");
        box.SetMoneyMode(8);
        box.SetSinglePrecision(1);
        const std::string label = Money(preAuthorised);
        box.AddButton(label.c_str(), 1, 0, -1);
        const int32_t result = box.Run();
        if (result == 27 || result == -1)
            return 0;
        if (result == 1) {
            *completion = preAuthorised;
            return 1;
        }
        if (result != 13)
            continue;
        const double typed = ParseAmount(NarrowToWide(box.GetText()));
        // Both sides are rounded, so a difference smaller than the rounding does not refuse an
        // equal amount. With 50.00 pre-authorised, 45.00 shows the minimum and asks again, while
        // 50.00 is taken.
        if (RoundMoney(typed) < RoundMoney(preAuthorised)) {
            char text[199];
            std::snprintf(text, sizeof text, GetResText(kResMinimumAmount), label.c_str());
            ShowMessage(text, 0);
            continue;
        }
        *completion = typed;
        return 1;
    }
}
} // namespace

// Returns 1 once the exchange took place, even if nothing was found; found must be tested before
// stored is used. Both outputs are reset first, so a request that cannot be opened leaves found at
// 0 and a cleared record. The key's size belongs to the keyword: 4 bytes for an id, 25 for a
// reference.
int32_t FetchStored(CEftContext& context, const char* keyword, const void* key, int32_t keySize,
                    int32_t* found, EftReplyRecord* stored) {
    *found = 0;
    stored->Clear();
    if (g_serverLink->OpenRequest(keyword, 0, 0) == 0)
        return 0;
    g_serverLink->SendBlock(key, keySize);
    // The found flag comes ahead of the record, and the record is read whatever the flag says.
    g_serverLink->ReceiveBlock(found, 4);
    context.ReceiveReply(stored);
    g_serverLink->CloseRequest();
    return 1;
}

// Runs work between asking for the bill's lock and releasing it, and hands back work's result
// unchanged. A 0 can therefore mean that the lock was refused, in which case work never ran and
// the user has been told, or that work itself gave 0.
int32_t RunWithBillTableLocked(int32_t billNumber, const std::function<int32_t()>& work) {
    // A lock that cannot be asked for holds nothing and leaves no result to
    // act on: the function is not available.
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("LOCKFACTURETABLE", 0, 0) == 0) {
        ShowMessageRes(kResNotAvailable, 0);
        return 0;
    }
    int32_t lock = 0;
    g_serverLink->SendBlock(&billNumber, 4);
    g_serverLink->ReceiveBlock(&lock, 4);
    g_serverLink->CloseRequest();
    if (lock == kLockInUse) {
        ShowMessageRes(kResBeingAccessed, 0);
        return 0;
    }
    // The release waits until work has returned, so its dialogs, the card operation and the report
    // to the server all fall under the lock. An answer of 57 is not released afterwards; 100 or -2
    // is.
    const int32_t result = work();
    // Tables 0..99 are held by no transfer and need no release.
    if (lock < 0 || lock >= 100)
        g_orderDoc.UnlockTransferTables(lock, 0);
    return result;
}

// A null reference makes it ask for one; a given but empty one ends quietly with 0. The
// pre-authorisation is looked up before the lock is asked for, because the lock needs the bill
// number found in it.
int32_t CEftContext::CompletePreAuthByReference(int32_t employee, const char* reference) {
    char ref[25] = {};
    if (reference != nullptr)
        std::snprintf(ref, sizeof ref, "%.24s", reference);
    else if (!AskReference(kResReferencePrompt, ref, sizeof ref))
        return 0;
    if (ref[0] == 0)
        return 0;
    // Outlives the record it is filled from, which is gone when its branch ends, and is what the
    // locked work reads.
    PreAuth p;
    const bool stationOnly = IsKind6To8() != 0;
    if (!stationOnly) {
        EftReplyRecord stored;
        int32_t found = 0;
        if (FetchPreAuth(*this, ref, &found, &stored) == 0)
            return 0;
        if (found == 0) {
            ShowMessageRes(kResTransactionNotFound, 0);
            return 0;
        }
        p.billNumber = stored.GetInt32(EftReplyRecord::kBillNumber);
        p.id = stored.GetRequestId();
        p.amount = stored.GetDouble(EftReplyRecord::kAmount);
        p.paymentMode = stored.GetInt32(EftReplyRecord::kPaymentMode);
    } else {
        if (g_serverLink->OpenRequest("GETSIMPLEEFTPREAUTVIAREF", 0, 0) == 0)
            return 0;
        EftPreAuthRecord record;
        g_serverLink->SendBlock(ref, 25);
        g_serverLink->ReceiveBlock(record.Bytes(), EftPreAuthRecord::kSize);
        g_serverLink->CloseRequest();
        // A transaction id of -1 marks that no record matched the reference.
        if (record.GetInt16(EftPreAuthRecord::kTransactionId) == -1) {
            ShowMessageRes(kResNotFoundSimple, 0);
            return 0;
        }
        const int32_t station = record.GetUInt8(EftPreAuthRecord::kWorkstation);
        // The record is refused unless it was made at this station, and the message names the
        // station that holds it.
        if (station != g_idStore.GetStationNumber()) {
            char text[199];
            std::snprintf(text, sizeof text, GetResText(kResOtherStation),
                          static_cast<long>(station));
            ShowMessage(text, 0);
            return 0;
        }
        p.billNumber = record.GetInt32(EftPreAuthRecord::kBillNumber);
        p.id = record.GetInt16(EftPreAuthRecord::kTransactionId);
        p.amount = record.GetFloat(EftPreAuthRecord::kAmount);
    }
    return RunWithBillTableLocked(p.billNumber, [&]() -> int32_t {
        double completion = 0;
        if (stationOnly || AskCompletion(p.amount, &completion) == 0)
            return 0;
        char text[299];
        FormatTipConfirmation(text, sizeof text, p.amount, completion,
                              g_paymentModes.GetName(ClampInt(0, p.paymentMode, 39)));
        // The order matters: the charge comes last, after the user has confirmed the amounts and
        // the completion limit has been passed or accepted. A 0 from any of them stops the rest.
        // The confirmation text is used again as the description in the limit question.
        if (Ask(text) == 0 || ConfirmCompletionLimit(employee, p.amount, completion, text) == 0 ||
            CompleteTransaction(employee, static_cast<int16_t>(p.id), completion, p.billNumber) ==
                0)
            return 0;
        // Sent only after a successful completion, when the last transaction id names the
        // completion that replaces the pre-authorisation on the bill.
        ReportChangedPayment(p.billNumber, p.id, GetLastTransactionId(), completion, p.paymentMode);
        return 1;
    });
}

// Finds the pre-authorisation by its reference, then has VoidTransaction do the work by id under
// the bill's lock, with questions and messages on.
int32_t CEftContext::VoidPreAuthorization(int32_t employee) {
    if (IsKind1Or2Or5() == 0) {
        ShowMessageRes(kResNotAvailable, 0);
        return 0;
    }
    char ref[25] = {};
    if (!AskReference(kResPreAuthRef, ref, sizeof ref))
        return 0;
    EftReplyRecord stored;
    int32_t found = 0;
    if (FetchPreAuth(*this, ref, &found, &stored) == 0)
        return 0;
    if (found == 0) {
        ShowMessageRes(kResTransactionNotFound, 0);
        return 0;
    }
    const int32_t billNumber = stored.GetInt32(EftReplyRecord::kBillNumber);
    const int32_t id = stored.GetRequestId();
    return RunWithBillTableLocked(billNumber, [&]() -> int32_t {
        if (VoidTransaction(employee, static_cast<int16_t>(id), billNumber, 1) == 0)
            return 0;
        ReportChangedPayment(billNumber, id, 0, stored.GetDouble(EftReplyRecord::kAmount), 0);
        return 1;
    });
}

// Returns 1 only when the void or its counter-operation was accepted, or at once for interface
// kind 7 when IsKind6To8 holds. With ask 0 it shows none of its own questions or messages and just
// returns 0 on failure. Employee and bill number come from the stored transaction, not from the
// arguments.
int32_t CEftContext::VoidTransaction(int32_t employee, int16_t transactionId, int32_t billNumber,
                                     int32_t ask) {
    (void)employee;
    (void)billNumber;
    if (IsKind6To8() != 0)
        return m_config.GetInterfaceKind() == 7 ? 1 : 0;
    EftReplyRecord stored;
    int32_t found = 0;
    const int32_t key = transactionId;
    if (FetchStored(*this, "GETEFTTRX", &key, 4, &found, &stored) == 0)
        return 0;
    if (found == 0) {
        if (ask != 0)
            ShowMessageRes(kResTransactionNotFound, 0);
        return 0;
    }
    std::string question = GetResText(kResVoidCharge);
    const bool posPad = stored.HasPosPad() != 0;
    EftRequestRecord request;
    request.SetUInt16(EftRequestRecord::kDeviceNumber,
                      posPad ? g_commerceSetup.GetEftDeviceNumber() : GetDeviceNumber());
    const int32_t type = stored.GetType();
    const int32_t mode = stored.GetInt32(EftReplyRecord::kPaymentMode);
    double amount = stored.GetDouble(EftReplyRecord::kAmount);
    // One byte more than the field, for the terminator. It holds card text, so each way out from
    // here on must wipe it first.
    char card[EftReplyRecord::kCardTextSize + 1];
    stored.CopyText(EftReplyRecord::kCardText, EftReplyRecord::kCardTextSize, card, sizeof card);
    // A POS-pad transaction is answered by its counter-operation, when the
    // card still reads as a POS-pad card.
    const bool counter = posPad && IsKind5Option8() == 0 && (type == 1 || type == 2 || type == 3);
    if (counter) {
        // The local copy is needed only for this parse and is wiped before either outcome is acted
        // on.
        const int32_t parsed = ParseCardSwipe(card, -1);
        WipeBytes(card, sizeof card);
        if (parsed == 0 || IsPosPadRequired() == 0) {
            if (ask != 0)
                ShowMessageRes(kResInternalError, 0);
            return 0;
        }
        char text[299];
        std::snprintf(text, sizeof text, "%s\r%s\r%s",
                      GetResText(type == 2 ? kResPurchases1201 : kResRefund), Money(amount).c_str(),
                      g_paymentModes.GetName(ClampInt(0, mode, 39)));
        if (type != 2) {
            if (ask != 0)
                Ask(text);
            return 0;
        }
        if (ask != 0 && Ask(text) == 0)
            return 0;
        // A refund is countered by a purchase of the same amount on the same bill: a stored refund
        // of 20.00 becomes a purchase of 20.00.
        return Purchase(stored.GetInt32(EftReplyRecord::kEmployee), amount, 0,
                        stored.GetInt32(EftReplyRecord::kBillNumber), mode, 1, 0);
    }
    // Settles the amount to void. Type 5 takes its completed amount: stored at 50.00 and completed
    // at 60.00, it is voided for 60.00. Types 4 and 6 keep the stored amount unrounded, and a type
    // outside 1 to 6 is refused.
    switch (type) {
    case 2:
        question = GetResText(kResVoidRefund);
        amount = RoundMoney(amount);
        break;
    case 1:
    case 3:
        amount = RoundMoney(amount);
        break;
    case 5:
        amount = RoundMoney(stored.GetDouble(EftReplyRecord::kCompletedAmount));
        break;
    case 4:
    case 6:
        break;
    default:
        WipeBytes(card, sizeof card);
        if (ask != 0)
            ShowMessageRes(kResInternalError, 0);
        return 0;
    }
    request.SetInt32(EftRequestRecord::kOperation, kOpVoid);
    PutReference(&request, transactionId);
    request.SetDouble(EftRequestRecord::kAmount, amount);
    request.SetInt32(EftRequestRecord::kBillNumber, stored.GetInt32(EftReplyRecord::kBillNumber));
    request.SetInt32(EftRequestRecord::kPaymentMode, mode);
    char text[EftRequestRecord::kCardTextSize];
    // At most 98 characters, leaving room for the terminator in the 99-byte field.
    std::snprintf(text, sizeof text, "%.98s", card);
    request.SetText(EftRequestRecord::kCardText, EftRequestRecord::kCardTextSize, text);
    // From here the request holds the only copy made for sending, and its destructor wipes that on
    // every return below.
    WipeBytes(text, sizeof text);
    WipeBytes(card, sizeof card);
    // Kept within 0..199, so a stored 250 is sent as 199.
    request.SetInt32(EftRequestRecord::kEmployee,
                     ClampInt(0, stored.GetInt32(EftReplyRecord::kEmployee), 199));
    question += " " + Money(amount) + "\r" + g_paymentModes.GetName(ClampInt(0, mode, 39));
    if (ask != 0 && Ask(question.c_str()) == 0)
        return 0;
    // Reached by a POS-pad transaction that has no counter-operation: types 4 to 6, or any type
    // when IsKind5Option8 holds. No void request is sent for it.
    if (posPad) {
        if (ask != 0)
            ShowMessageRes(kResNoPosPad, 0);
        return 0;
    }
    EftReplyRecord reply;
    // A failed exchange and a refused reply both give 0.
    return SendEftRequest(&request, &reply) != 0 ? reply.IsAccepted() : 0;
}
