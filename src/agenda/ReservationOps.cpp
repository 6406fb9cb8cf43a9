// The operations on one reservation that the forms, the hub, the room
// screens and the settlement share: the guest's key, numbering and saving,
// the ticket number, the deposit taken and voided through a paid-in, the
// deposit found and marked used at settlement, the table chosen on the floor
// plan, and a room stay moved to another room type.
#include "agenda/AgendaConfig.h"
#include "agenda/ReservationRecord.h"
#include "agenda/RoomRequests.h"
#include "agenda/RoomTypeTable.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaidIn.h"
#include "billing/PaymentModeTable.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/TextEntryBox.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

constexpr int32_t kKeySize = 10;
constexpr int32_t kLookupKeySize = 20;
// One second short of 24 hours; it is added to the current time to get the latest start accepted.
constexpr int32_t kOneDay = 86399;

bool AskYes(const char* text) {
    CMessageBox box(0, text);
    return box.Run() == 1;
}

bool AskYesRes(uint32_t resId) {
    CMessageBox box(0, static_cast<int32_t>(resId));
    return box.Run() == 1;
}

// "GETRESERVATIONNUMBER": the next reservation number into the record.
bool FetchNumber(ReservationRecord& record) {
    // This opens a request of its own on the shared link, so it must run before or after another
    // request, not inside one. The record is left unchanged when the open fails.
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETRESERVATIONNUMBER", 0, 0) == 0)
        return false;
    int32_t number = 0;
    g_serverLink->ReceiveBlock(&number, sizeof number);
    g_serverLink->CloseRequest();
    record.SetNumber(number);
    return true;
}

// The void question: the mode, the amount and where the deposit was taken.
// False when a member deposit's member cannot be loaded.
bool BuildVoidQuestion(const ReservationRecord& record, std::string& text) {
    const int32_t mode = record.GetDepositMode();
    text = GetResText(kResVoidDeposit);
    text += "\r";
    text += g_paymentModes.GetNameAt(ClampInt(0, mode, 39));
    text += "\r";
    text += FormatMoney(record.GetDeposit(), 0, -1);
    if (mode == CPaymentModeTable::kMemberChargeMode) {
        // The record keeps the member number one above the id that LoadById takes, so values below
        // 1 mean no member. The load also leaves that member in g_clubMember, which ReverseDeposit
        // then uses for the void.
        if (record.GetDepositMember() < 1 ||
            g_clubMember.LoadById(record.GetDepositMember() - 1, 1, 0) == 0)
            return false;
        text += std::string("\r") + GetResText(kResMember) + "#" + g_clubMember.GetCode() + "\r" +
                g_clubMember.GetName();
    } else if (mode == CPaymentModeTable::kRoomChargeMode) {
        text += std::string("\r") + GetResText(kResRoomTicket) + "#" + record.GetDepositRoom();
        if (g_roomLink.AsksGuestNumber())
            text += std::string("\r") + GetResText(kResClient) + "#" +
                    std::to_string(record.GetDepositGuest());
        if (g_roomLink.AsksFolioNumber())
            text += std::string("\r") + GetResText(kResFolio) + "#" +
                    std::to_string(record.GetDepositFolio());
    }
    return true;
}

// Gives the deposit back where it was taken; true when done (or when the
// mode has nothing to give back).
bool ReverseDeposit(const ReservationRecord& record) {
    // Chooses the way back by the mode kept in the record: member void, room charge, card
    // reversal, or nothing to call. RunDeposit records the negative paid-in only after this
    // returns true.
    const int32_t mode = record.GetDepositMode();
    const double amount = record.GetDeposit();
    if (mode == CPaymentModeTable::kMemberChargeMode) {
        const double taxes[5] = {};
        return g_clubMember.VoidCharge(record.GetDepositMember() - 1, 0, 0, taxes, 0, 0, 0,
                                       record.GetDepositBill(), record.GetDepositDepartment(),
                                       g_employeeTable.GetCurrent(), 0) == 1;
    }
    if (mode == CPaymentModeTable::kRoomChargeMode) {
        // The room charge is undone by charging the negative amount. The temporary bill carries
        // just the number of the bill on which the deposit was taken.
        auto bill = std::make_unique<CBill>();
        bill->Data().SetBillNumber(record.GetDepositBill());
        return g_roomLink.ChargeRoom(0, -amount, record.GetDepositRoom(), record.GetDepositGuest(),
                                     record.GetDepositFolio(), record.GetDepositGuestName(), *bill,
                                     g_employeeTable.GetPaymentEmployee(), 0, -1, 1) != 0;
    }
    if (g_paymentModes.IsEftMode(mode)) {
        g_eftContext.ResetForOperation(0);
        return g_eftContext.ReverseTransaction(g_employeeTable.GetPaymentEmployee(), amount, 0,
                                               record.GetDepositBill(), mode) != 0;
    }
    return true;
}

} // namespace

// Asks for the telephone, starting from up to five characters of the area code, and returns at
// most ten characters. Leaving the box without accepting gives an empty string, not null. The
// result is a scratch buffer, so copy it to keep it.
const char* CAgendaConfig::AskReservationKey() {
    char initial[8];
    std::snprintf(initial, sizeof initial, "%.5s", GetAreaCode());
    char* out = NextScratchBuffer();
    out[0] = 0;
    if (IsKeyTypedAsText()) {
        CTextEntryBox box(static_cast<int32_t>(kResTelephoneTitle));
        box.SetMaxLength(kKeySize);
        box.SetText(initial);
        if (box.Run() == kDialogAccepted)
            std::snprintf(out, kScratchBufferSize, "%.10s", box.GetText());
    } else {
        CKeypadBox pad(static_cast<int32_t>(kResTelephoneTitle), "");
        pad.SetPhoneMode(1);
        pad.SetText(initial);
        if (pad.Run() == kDialogAccepted)
            std::snprintf(out, kScratchBufferSize, "%.10s", pad.GetText());
    }
    return out;
}

int32_t CAgendaConfig::GetReservationNumber(ReservationRecord* record) {
    if (record == nullptr)
        return 0;
    // A number already given is kept, so repeated calls do not draw another one from the server.
    if (record->GetNumber() != 0)
        return 1;
    return FetchNumber(*record) ? 1 : 0;
}

// Stamps the record with the employee and the time and sends it under id, where -1 stands for a
// new reservation. Returns 0 when the record is null, a number cannot be obtained or the request
// cannot be opened.
int32_t CAgendaConfig::PutReservation(int32_t id, ReservationRecord* record) {
    if (record == nullptr)
        return 0;
    // The number is fetched before PUTRESERVATION is opened, because FetchNumber needs the same
    // link. A new record that already has a number, for example from GetReservationNumber, keeps
    // it.
    if (id == -1 && record->GetNumber() == 0 && !FetchNumber(*record))
        return 0;
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("PUTRESERVATION", 0, 0) == 0)
        return 0;
    record->SetChangedBy(g_employeeTable.GetCurrent());
    record->SetChangedAt(GetNowSeconds());
    g_serverLink->SendBlock(&id, sizeof id);
    g_serverLink->SendBlock(record->Bytes(), ReservationRecord::kSize);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t CAgendaConfig::GetDisplayNumber(const ReservationRecord* record) const {
    if (record == nullptr)
        return 0;
    const int32_t kind = GetDisplayDateKind();
    int32_t date = 0;
    if (kind == 1)
        date = record->GetStartTime();
    else if (kind == 2)
        date = record->GetCreatedAt();
    int32_t prefix = 0;
    // Other kinds and invalid times leave the prefix at 0, so the plain number is shown.
    if ((kind == 1 || kind == 2) && IsValidTime(date)) {
        // The prefix is the day of the month and the month of the local date.
        const time_t t = date;
        struct tm local {};
        localtime_r(&t, &local);
        prefix = local.tm_mday + 100 * (local.tm_mon + 1);
    }
    // The date sits above the last five digits: number 42 on 7 March has prefix 7 + 100 * 3 = 307
    // and shows as 30700042. The largest prefix, 1231, still fits in 32 bits.
    return record->GetNumber() + prefix * 100000;
}

// Takes a deposit when the record holds none and otherwise voids the one it holds. It changes the
// record in memory and does not itself call PutReservation.
void CAgendaConfig::RunDeposit(ReservationRecord* record, int32_t heldAtOpen,
                               int32_t* hideExitOut) {
    if (record == nullptr)
        return;
    if (record->GetDepositClosed() == 1) {
        ShowMessageRes(kResNotAvailable, -1);
        return;
    }
    if (!record->HoldsDeposit()) {
        if (hideExitOut != nullptr)
            *hideExitOut = 1;
        auto bill = std::make_unique<CBill>();
        if (RunPaidIn(bill.get(), CPaymentModeTable::kDepositMode, 0, record) == 0)
            return;
        // These fields are what BuildVoidQuestion and ReverseDeposit read later, so a deposit
        // stored without one of them could not be described or given back properly.
        record->SetDepositMode(bill->GetPaymentMode(1));
        record->SetDeposit(bill->GetPaymentAmount(1));
        record->SetDepositDepartment(bill->GetDepartment());
        record->SetDepositMember(bill->GetMemberNumber());
        record->SetDepositRoom(bill->GetRoomNumber());
        record->SetDepositGuestName(bill->GetRoomGuestName());
        record->SetDepositGuest(bill->GetGuestNumber());
        record->SetDepositFolio(bill->GetFolioNumber());
        record->SetDepositBill(bill->GetBillNumber());
        return;
    }
    std::string question;
    // The question is built first because it also loads the member; a deposit whose member cannot
    // be loaded is not reversed.
    if (!BuildVoidQuestion(*record, question)) {
        ShowMessageRes(kResNotAvailable, -1);
        return;
    }
    // Short-circuit order matters: a refused question must leave before ReverseDeposit gives
    // anything back.
    if (!AskYes(question.c_str()) || !ReverseDeposit(*record))
        return;
    // Taking a deposit set this flag to 1. Voiding one that was not held at opening clears it
    // again; voiding one that was held sets it.
    if (hideExitOut != nullptr)
        *hideExitOut = heldAtOpen != 0 ? 1 : 0;
    // The deposit was given back: its negative paid-in is offered until it
    // is recorded, so that the record never keeps a deposit that was already
    // reversed (which could then be reversed a second time).
    const float amount = static_cast<float>(-RoundMoney(record->GetDeposit()));
    for (;;) {
        // Each attempt gets a fresh bill filled from the record, so nothing left by an abandoned
        // attempt is carried into the next.
        auto bill = std::make_unique<CBill>();
        BillDataBlock& data = bill->Data();
        data.SetPaymentMode(0, static_cast<uint8_t>(record->GetDepositMode()));
        data.SetPaymentAmount(0, amount);
        data.SetMemberNumber(record->GetDepositMember());
        data.SetRoomNumber(record->GetDepositRoom());
        data.SetGuestNumber(static_cast<int16_t>(record->GetDepositGuest()));
        data.SetFolioNumber(static_cast<int16_t>(record->GetDepositFolio()));
        data.SetRoomGuestName(record->GetDepositGuestName());
        if (RunPaidIn(bill.get(), CPaymentModeTable::kDepositMode, 1, record) != 0)
            break;
    }
    // Zero makes HoldsDeposit false, so the next RunDeposit takes a new deposit. The other deposit
    // fields keep their old values until then.
    record->SetDeposit(0);
}

double CAgendaConfig::MarkReservationDeposit(int32_t quiet, const char* keyText, int32_t keyKind,
                                             int32_t* numberOut) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETRESERVATIONBYNUMBER", 1, 0) == 0)
        return 0.0;
    char key[kLookupKeySize] = {};
    key[0] = static_cast<char>(keyKind);
    // Byte 0 is the key kind and up to 18 characters follow, so the last of the 20 bytes stays
    // zero.
    if (keyText != nullptr)
        std::memcpy(key + 1, keyText, strnlen(keyText, 18));
    g_serverLink->SendBlock(key, sizeof key);
    ReservationRecord record;
    int32_t depositId = 0;
    g_serverLink->ReceiveBlock(record.Bytes(), ReservationRecord::kSize);
    g_serverLink->ReceiveBlock(&depositId, sizeof depositId);
    // The lookup is closed before the messages and questions, so the link is not kept open while
    // the user decides.
    g_serverLink->CloseRequest();

    // With the current time at 1000000 the limit is 1086399, so a start at 1086400 is refused.
    // Starts in the past pass this test.
    if (IsDepositLimitedToOneDay() && record.GetStartTime() > GetNowSeconds() + kOneDay) {
        if (quiet == 0)
            ShowMessageRes(kResWrongDate, -1);
        return -1.0;
    }
    if (record.GetNumber() == -1) {
        if (quiet == 0)
            ShowMessageRes(kResReservationNotFound, -1);
        return -1.0;
    }
    if (!record.HoldsDeposit()) {
        if (quiet == 0)
            ShowMessageRes(kResNoDeposit, -1);
        return 0.0;
    }
    // A closed deposit is refused outright in quiet mode; otherwise the user may agree to use it
    // again.
    if (record.GetDepositClosed() != 0 && (quiet != 0 || !AskYesRes(kResDepositUsed)))
        return 0.0;
    char text[200];
    std::snprintf(text, sizeof text, GetResText(kResUseDeposit),
                  FormatMoney(record.GetDeposit(), 0, -1), record.GetName());
    if (!AskYes(text))
        return 0.0;
    if (g_serverLink->OpenRequest("MARKRESERVATIONDEPOSIT", 0, 0) == 0)
        return 0.0;
    g_serverLink->SendBlock(&depositId, sizeof depositId);
    g_serverLink->CloseRequest();
    // numberOut is written only on success, so callers should set it beforehand if they read it
    // after a refusal.
    if (numberOut != nullptr)
        *numberOut = record.GetNumber();
    return RoundMoney(record.GetDeposit());
}

int32_t CAgendaConfig::PickTable(int32_t day, int32_t period, int32_t /*spare*/, int32_t persons,
                                 int32_t currentTable, int32_t tableAtOpen) {
    const int32_t plan = GetTablePlanNumber();
    if (plan == 0)
        return 0;
    // The period is clamped before the lookup, so an out-of-range one takes the first or last
    // period's start.
    const int32_t start = GetPeriodStartTime(day, ClampInt(0, period, kPeriodCount - 1));
    int32_t context[2] = {0, start};
    const int32_t table =
        RunFloorPlanScreen(&g_floorPlans, plan - 1, -1, context, 3, g_employeeTable.GetCurrent(),
                           currentTable, start, tableAtOpen, persons);
    // 0 stands for no table, both when no plan is set and when the screen returns a negative
    // value.
    return table >= 0 ? table : 0;
}

// Moves a stay to another room type, clamped to 0..99. The new type's limit is checked before the
// reservation is read, so a stay that does not fit leaves the record untouched and returns 0.
int32_t CAgendaConfig::ChangeRoomType(const RoomStayEntry& stay, int32_t roomType) {
    roomType = ClampInt(0, roomType, 99);
    int32_t limitDay = 0;
    int32_t limitPart = 0;
    if (!FetchRoomLimit(stay, roomType, &limitDay, &limitPart) ||
        !StayFits(stay, limitDay, limitPart))
        return 0;
    ReservationRecord record;
    int32_t reservation = -1;
    // An id still at -1 must stop here, since PutReservation takes -1 as a new reservation.
    if (!FetchRoomReservation(stay, &reservation, &record) || reservation == -1)
        return 0;
    // For a room reservation the course field holds the room type.
    record.SetCourse(roomType);
    // The caller learns whether the move was saved.
    return PutReservation(reservation, &record);
}
