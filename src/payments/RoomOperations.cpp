// The room check and the room charge: each is one request that the server
// relays to the hotel's front desk, polled while the front desk works.
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "data/StationJournal.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/AnswerWait.h"
#include "payments/RoomLink.h"
#include "resources/StringIds.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// The status starts at this value, so a request that never opened reaches ReportFailure as a front
// desk error. It is positive, so tests for a negative status do not catch it.
constexpr int16_t kNoAnswer = 29999;
constexpr int16_t kMessageStatus = -3;
constexpr uint32_t kPollInterval = 1000;
constexpr int32_t kMessageSize = 40;
constexpr int32_t kNamesSize = CRoomLink::kGuestNames * CRoomLink::kGuestNameSize;

// What the front desk answered; the message is read within its 40 bytes.
struct FrontDeskAnswer {
    int16_t status = kNoAnswer;
    int32_t requestId = 0;
    uint8_t done = 0;
    char message[kMessageSize + 1] = {};
};

// The text may fill all 40 bytes without a terminator, so the extra byte is zeroed after each
// read.
void ReceiveMessage(FrontDeskAnswer& answer) {
    g_serverLink->ReceiveBlock(answer.message, kMessageSize);
    answer.message[kMessageSize] = 0;
}

// Polls "GETCHAMBRERESULT" until the server reports the work done. names
// (240 bytes) takes the guest names of each answer. 0 when the user stopped
// waiting.
int32_t PollFrontDesk(FrontDeskAnswer& answer, char* names) {
    // One wait object spans all the polls; building it inside the loop would start the wait afresh
    // each turn.
    CAnswerWait wait(kResNoAnswerFromFrontDesk, kResNotice);
    char ignored[kNamesSize];
    for (;;) {
        if (g_serverLink->OpenRequest("GETCHAMBRERESULT", 0, 0) != 0) {
            int32_t id = answer.requestId;
            g_serverLink->SendBlock(&id, 4);
            g_serverLink->ReceiveBlock(&answer.done, 1);
            g_serverLink->ReceiveBlock(&answer.status, 2);
            // The names stand between the status and the message in the reply, so they are read
            // even when the caller wants none; otherwise the message would be taken from the wrong
            // bytes.
            g_serverLink->ReceiveBlock(names != nullptr ? names : ignored, kNamesSize);
            ReceiveMessage(answer);
            g_serverLink->CloseRequest();
            // Only done equal to 1 ends the polling with an answer. An unfinished reply and a poll
            // that did not open both fall through to the wait and are tried again.
            if (answer.done == 1)
                return 1;
        }
        if (wait.Wait(kPollInterval) == 0)
            return 0;
    }
}

// The messages of the three failing statuses; 1 when the status is none of
// them.
int32_t ReportFailure(const FrontDeskAnswer& answer) {
    if (answer.status == kNoAnswer)
        ShowMessageRes(kResFrontDeskError, 0);
    else if (answer.status == kMessageStatus)
        ShowMessage(answer.message, 0);
    else if (answer.status == 0)
        ShowMessageRes(kResRoomNotAvailable, 0);
    else
        return 1;
    return 0;
}
} // namespace

int32_t CRoomLink::CheckRoom(int32_t titleResId, const char* roomNumber, double amount,
                             int32_t countOnly) {
    // Guests of the previous room are forgotten first, so that a check that fails cannot leave
    // them to be offered for this one.
    std::memset(m_guestNames, 0, sizeof m_guestNames);
    m_guestCount = 0;
    FrontDeskAnswer answer;
    char room[kRoomNumberSize] = {};
    // Keeps at most 16 characters and a terminator; a null number is sent as an empty one.
    std::snprintf(room, sizeof room, "%s", roomNumber != nullptr ? roomNumber : "");
    // For any other kind nothing is sent, the status keeps its starting value and the check ends
    // below with the front desk error.
    if (InRange(1, m_config.GetInterfaceKind(), 4) != 0) {
        const float value = static_cast<float>(RoundMoney(amount));
        const uint8_t waitFlag = WaitsForAnswer() != 0 ? 1 : 0;
        ShowNoticeRes(kResNotice);
        // Turns false only when the user stops waiting. A request that did not open leaves it
        // true, so that its failure is still reported, while giving up ends without a message.
        bool answered = true;
        if (g_serverLink->OpenRequest("CHECKCHAMBRE", 0, 0) != 0) {
            g_serverLink->SendBlock(room, kRoomNumberSize);
            g_serverLink->SendBlock(&value, 4);
            g_serverLink->SendBlock(&waitFlag, 1);
            g_serverLink->ReceiveBlock(&answer.status, 2);
            g_serverLink->ReceiveBlock(m_guestNames, kNamesSize);
            ReceiveMessage(answer);
            g_serverLink->ReceiveBlock(&answer.requestId, 4);
            g_serverLink->ReceiveBlock(&answer.done, 1);
            g_serverLink->CloseRequest();
            // Without the waiting flag the first reply is taken as final, done or not.
            if (waitFlag == 1 && answer.done != 1)
                answered = PollFrontDesk(answer, &m_guestNames[0][0]) != 0;
        }
        HideNotice();
        if (!answered) {
            std::memset(m_guestNames, 0, sizeof m_guestNames);
            return 0;
        }
    }
    // A refusal other than the one with a message names no guests.
    if (answer.status < 0)
        std::memset(m_guestNames, 0, sizeof m_guestNames);
    if (ReportFailure(answer) == 0)
        return 0;
    // The tens of the status are the number of guests: 30 lists 3, and 7 lists none though the
    // room is available.
    const int32_t listed = answer.status / 10;
    // The count is kept only on this path, for PromptGuestNumber and GetGuestName to use with the
    // names. It is stored unclamped, so its users limit it to the eight names held.
    if (countOnly != 0) {
        m_guestCount = listed;
        return 1;
    }
    // A status under 10 has no guest to choose from, so it gets the plain message and the result
    // 0.
    if (PicksGuestFromList() != 0 && answer.status >= 10)
        return ChooseGuest(titleResId, room, listed);
    ShowMessageRes(kResRoomAvailable, 0);
    return 0;
}

int32_t CRoomLink::ChargeRoom(int32_t negateBillNumber, double amount, const char* roomNumber,
                              int32_t guestNumber, int32_t folioNumber, const char* guestName,
                              const CBill& bill, int32_t employee, double tip, int32_t paymentLine,
                              int32_t isVoid) {
    FrontDeskAnswer answer;
    const float value = static_cast<float>(RoundMoney(amount));
    float taxes[5];
    // A void sends the taxes with their sign turned; the charge amount itself goes out with the
    // sign the caller gave it.
    for (int32_t t = 0; t < 5; ++t) {
        const float tax = static_cast<float>(bill.GetTaxAmount(t));
        taxes[t] = isVoid != 0 ? -tax : tax;
    }
    float paid = 0;
    // Adds up what the other payment lines cover: with paymentLine 2, slots 0, 1, 3 and 4 are
    // counted.
    for (int32_t slot = 0; slot < 5; ++slot) {
        if (slot != paymentLine)
            paid += bill.GetPaymentAmount(slot);
    }
    const int32_t billNumber =
        negateBillNumber != 0 ? NegateInt32(bill.GetBillNumber()) : bill.GetBillNumber();
    const float subtotal = static_cast<float>(bill.GetSubtotal(0, 0));
    const float discount = static_cast<float>(bill.GetDiscountAmount());
    const float tipValue = static_cast<float>(tip);
    const int16_t guest = static_cast<int16_t>(guestNumber);
    const int16_t folio = static_cast<int16_t>(folioNumber);
    const int16_t payer = static_cast<int16_t>(employee);
    const int16_t customers = static_cast<int16_t>(bill.GetCustomerCount(0));
    const uint8_t waitFlag = WaitsForAnswer() != 0 ? 1 : 0;
    char room[kRoomNumberSize] = {};
    std::snprintf(room, sizeof room, "%s", roomNumber != nullptr ? roomNumber : "");
    // Sent by its length of 16 bytes, so a name that fills the field needs no terminator and a
    // shorter one is padded with zeros.
    char name[16] = {};
    if (guestName != nullptr)
        std::memcpy(name, guestName, strnlen(guestName, sizeof name));

    ShowNoticeRes(kResNotice);
    bool answered = true;
    // The front desk has no look-up of a charge: what the journal holds of
    // one left without its answer is put to the cashier.
    const uint32_t entry = g_stationJournal.BeginTenderPayment(
        CStationJournal::Kind::RoomCharge, isVoid, CPaymentModeTable::kRoomChargeMode,
        isVoid != 0 ? -std::fabs(value) : value, room);
    // The journal entry was opened before this request, so a charge interrupted after sending
    // leaves a trace. If the request does not open, the entry is still closed below, as not
    // charged.
    if (g_serverLink->OpenRequest("CHARGECHAMBRE", 0,
                                  static_cast<int16_t>(bill.GetEmployeeNumber())) != 0) {
        g_serverLink->SendBlock(room, kRoomNumberSize);
        g_serverLink->SendBlock(&guest, 2);
        g_serverLink->SendBlock(&folio, 2);
        g_serverLink->SendBlock(&value, 4);
        g_serverLink->SendBlock(&billNumber, 4);
        g_serverLink->SendBlock(taxes, 20);
        g_serverLink->SendBlock(&payer, 2);
        g_serverLink->SendBlock(&subtotal, 4);
        g_serverLink->SendBlock(&discount, 4);
        g_serverLink->SendBlock(&paid, 4);
        g_serverLink->SendBlock(&customers, 2);
        g_serverLink->SendBlock(&tipValue, 4);
        g_serverLink->SendBlock(name, 16);
        g_serverLink->SendBlock(&waitFlag, 1);
        // This reply has no guest names between status and message, unlike those of the room check
        // and the poll.
        g_serverLink->ReceiveBlock(&answer.status, 2);
        ReceiveMessage(answer);
        g_serverLink->ReceiveBlock(&answer.requestId, 4);
        g_serverLink->ReceiveBlock(&answer.done, 1);
        g_serverLink->CloseRequest();
        if (waitFlag == 1 && answer.done != 1)
            answered = PollFrontDesk(answer, nullptr) != 0;
    }
    HideNotice();
    // The failure is examined only when an answer came, so a cashier who stopped waiting sees no
    // error message on top.
    const bool charged = answered && ReportFailure(answer) != 0;
    // A charge the cashier stopped waiting for may still be taken: it stays.
    if (answered)
        g_stationJournal.SetOutcome(entry, charged, isVoid != 0 ? -std::fabs(value) : value, 0);
    // Also taken after the cashier gave up, so 0 means not confirmed rather than surely not
    // charged.
    if (!charged)
        return 0;
    char text[kScratchBufferSize];
    std::snprintf(text, sizeof text, GetResText(isVoid != 0 ? kResVoidDone : kResChargeDone), room);
    ShowMessage(text, 0);
    return 1;
}
