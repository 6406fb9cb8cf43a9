// Moving an order to another table, one seat to a seat of another table and
// joining two tables. The server locks both tables, reports their state and
// moves the order data itself; the terminal checks the state, asks the other
// waiter's password where needed and releases what it locked on every path
// that does not execute.
#include "order/OrderDocument.h"

#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "data/StationJournal.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Any other negative target ends RunTransferTable, while this one opens the keypad. It is also the
// starting value, so a station without a floor plan goes straight to typing.
constexpr int32_t kNumberButton = -4;
// As the source's state it refuses the operation, because there is no order to move. As the
// target's state it means a free table, which TransferTable requires and TransferSeat accepts.
constexpr int16_t kGone = 255;
constexpr int16_t kInUse = 254;
// The limit itself is still allowed: 60 and 40 guests may be joined, 60 and 41 may not.
constexpr int32_t kMaxGuests = 100;

// Tables are held as the shown number plus 100, so the typed range 0 to 899 becomes 100 to 999.
// Deliveries, which are negative, and running bills fall outside and cannot take part in these
// operations.
bool IsTable(int32_t table) {
    return table >= 100 && table <= 999;
}

bool Confirm(const char* text) {
    CMessageBox box(0, text);
    return box.Run() == 1;
}

// A keypad of at most digits digits: the number typed, or -1 unless it
// was accepted.
int32_t AskNumber(uint32_t titleResId, int32_t digits) {
    // Callers test for a negative result to detect a cancelled keypad. atoi gives 0 for text
    // without digits, so an accepted empty text counts as number 0, not as a cancel.
    CKeypadBox keypad(static_cast<int32_t>(titleResId), "");
    keypad.SetMaxDigits(digits);
    if (keypad.Run() != kDialogAccepted)
        return -1;
    return std::atoi(keypad.GetText());
}

// The six words of "TRANSFERTABLELOCKSRV": holder, guests and service of
// each table; false when the request could not be opened.
struct LockReply {
    int16_t sourceHolder = 0;
    int16_t sourceGuests = 0;
    int16_t sourceService = 0;
    int16_t targetHolder = 0;
    int16_t targetGuests = 0;
    int16_t targetService = 0;
};

bool LockForServer(int32_t source, int32_t target, LockReply& reply) {
    // On false no lock reply was read, so callers leave without sending an unlock and without a
    // message.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("TRANSFERTABLELOCKSRV", static_cast<int16_t>(source),
                                  static_cast<int16_t>(target)) == 0)
        return false;
    // The words carry no tags, so this order alone decides which field each one lands in. Changing
    // it would mix up the holder, guests and service of the two tables.
    int16_t* words[] = {&reply.sourceHolder, &reply.sourceGuests, &reply.sourceService,
                        &reply.targetHolder, &reply.targetGuests, &reply.targetService};
    for (int16_t* word : words)
        g_serverLink->ReceiveBlock(word, sizeof *word);
    g_serverLink->CloseRequest();
    return true;
}

// The two-line message of tables whose services differ.
void ShowServices(int32_t source, int32_t sourceService, int32_t target, int32_t targetService) {
    // Each line is cut to 79 characters at most, so both, the separator and the closing zero need
    // 160 bytes and fit the 170 of the joined text.
    char first[80];
    char second[80];
    std::snprintf(first, sizeof first, GetResText(kResTableService),
                  static_cast<long>(source - 100), static_cast<long>(sourceService));
    std::snprintf(second, sizeof second, GetResText(kResTableService),
                  static_cast<long>(target - 100), static_cast<long>(targetService));
    char text[170];
    std::snprintf(text, sizeof text, "%s\r%s", first, second);
    ShowMessage(text, -1);
}

// Different services matter only while both options are on; with either one off, tables of
// different services are handled like equal ones.
bool ServicesDiffer(const LockReply& reply) {
    return reply.sourceService != reply.targetService && g_settings.IsOption15Bit16() &&
           g_settings.IsOption24();
}

// The other waiter's password, asked when he holds the target and the
// employee's profile does not waive it; true when the move may go on.
bool OtherWaiterAgrees(const LockReply& reply, int32_t employee, bool waived) {
    // Only 0 to 199 counts as an employee number, so the states 254 and 255 never lead to a
    // password. Nor is one asked when the target belongs to the acting employee or to the holder
    // of the source: with holder 12 on both tables, the move simply goes on.
    const int32_t holder = reply.targetHolder;
    if (holder < 0 || holder > 199 || holder == employee || holder == reply.sourceHolder || waived)
        return true;
    return g_employeeTable.CheckPassword(0, holder) != 0;
}

// No answer is read back, so 1 means that the request was sent, not that the server confirmed the
// move. TransferSeat doesn't use this helper because its request returns a result.
int32_t SendExecute(const char* keyword, int32_t source, int32_t target, int32_t employee) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest(keyword, static_cast<int16_t>(source),
                                                             static_cast<int16_t>(target)) == 0)
        return 0;
    const int16_t who = static_cast<int16_t>(employee);
    g_serverLink->SendBlock(&who, sizeof who);
    g_serverLink->CloseRequest();
    return 1;
}

// Two different tables, and the waiter's yes to the question naming them
// (a text with the two table numbers).
bool ConfirmTablePair(int32_t source, int32_t target, uint32_t questionResId) {
    // Equality is tested before the range, so the same illegal number given twice is reported as
    // the same number, not as illegal data.
    if (source == target) {
        ShowMessageRes(kResSameNumber, -1);
        return false;
    }
    if (!IsTable(source) || !IsTable(target)) {
        ShowMessageRes(kResIllegalData, -1);
        return false;
    }
    char question[200];
    std::snprintf(question, sizeof question, GetResText(questionResId),
                  static_cast<long>(source - 100), static_cast<long>(target - 100));
    return Confirm(question);
}

} // namespace

// When the caller asked to open a table afterwards, only the target is released and the source
// keeps its lock; otherwise both go. A second number of 0 in the unlock request stands for no
// second table.
void COrderDocument::ReleaseForOpenAfter(int32_t source, int32_t target, int32_t openAfter) {
    if (openAfter != 0)
        SendTableUnlock(target, 0);
    else
        SendTableUnlock(source, target);
}

// Returns 0 when nothing was moved, 1 when the order was moved, and 2 when the target was also
// opened. A failed opening still gives 1, since the move itself is done.
int32_t COrderDocument::RunTransferTable(int32_t openAfter, int32_t source) {
    if (source == kOwnTable)
        source = GetTableNumber();
    const int32_t employee = g_employeeTable.GetCurrent();
    int32_t target = kNumberButton;
    // The screen works with shown numbers: it is given the source less 100, and its answer gets
    // 100 added further down, just like a typed number.
    if (g_commerceSetup.IsFloorPlanOn(0)) {
        int32_t unused = 0;
        target = RunFloorPlanScreen(&g_floorPlans, g_employeeTable.GetFloorPlan(employee),
                                    g_employeeTable.GetSection(employee), &unused, 2, employee,
                                    source - 100, 0, 0, 0);
    }
    if (target == kNumberButton) {
        // A cancelled keypad is turned back into the negative start value, so the next test ends
        // the operation quietly.
        const int32_t typed = AskNumber(kResNewTable, 3);
        target = typed >= 0 ? typed : kNumberButton;
    }
    if (target < 0)
        return 0;
    if (target > 899) {
        ShowMessageRes(kResIllegalData, -1);
        return 0;
    }
    // Typing 5 gives table 105, and the highest accepted entry, 899, gives 999, the last number
    // IsTable admits.
    const int32_t table = target + 100;
    if (TransferTable(source, table, openAfter, employee) == 0)
        return 0;
    if (openAfter == 0)
        return 1;
    return OpenTable(table, employee, 2, 1, nullptr, 0, 0) != 0 ? 2 : 1;
}

int32_t COrderDocument::TransferTable(int32_t source, int32_t target, int32_t openAfter,
                                      int32_t employee) {
    if (!ConfirmTablePair(source, target, kResConfirmTransfer))
        return 0;
    // The journal check comes before the lock request, the same order that LockTransferTables
    // keeps.
    g_stationJournal.CheckBeforeTransfer(source, target);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("TRANSFERTABLELOCK", static_cast<int16_t>(source),
                                  static_cast<int16_t>(target)) == 0)
        return 0;
    // The reply holds two words per table, with the state first in each pair: words 0 and 2
    // decide, while words 1 and 3 are received but not used.
    int16_t words[4] = {};
    for (int16_t& word : words)
        g_serverLink->ReceiveBlock(&word, sizeof word);
    g_serverLink->CloseRequest();
    const int16_t sourceState = words[0];
    const int16_t targetState = words[2];
    // Without an order at the source there is nothing left to open, so both tables are released
    // whatever openAfter says.
    if (sourceState == kGone) {
        SendTableUnlock(source, target);
        ShowMessageRes(kResNoLongerExists, -1);
        return 0;
    }
    // The target has to be free, so every state except kGone refuses, including kInUse. It is
    // tested before the source's kInUse, so an occupied target decides the message when both
    // apply.
    if (targetState != kGone) {
        ReleaseForOpenAfter(source, target, openAfter);
        ShowMessageRes(kResAlreadyUsed, -1);
        return 0;
    }
    if (sourceState == kInUse) {
        ReleaseForOpenAfter(source, target, openAfter);
        ShowMessageRes(kResBeingAccessed, -1);
        return 0;
    }
    if (SendExecute("TRANSFERTABLE", source, target, employee) == 0)
        return 0;
    // With openAfter set the target's lock is kept, because RunTransferTable opens that table
    // next.
    if (openAfter == 0)
        SendTableUnlock(target, 0);
    ShowMessageRes(kResTransferDone, -1);
    return 1;
}

int32_t COrderDocument::RunTransferSeats(int32_t seat, int32_t openAfter) {
    const int32_t number = AskNumber(kResNewTable, 3);
    if (number < 0)
        return 0;
    if (number > 899) {
        ShowMessageRes(kResIllegalData, -1);
        return 0;
    }
    // Seats are typed from 1 but held from 0: typing 1 gives seat 0. Typing 0 gives -1 and is
    // reported as illegal data, while a cancelled keypad leaves without a message.
    const int32_t typedSeat = AskNumber(kResGuestNumber, 2);
    if (typedSeat < 0)
        return 0;
    const int32_t targetSeat = typedSeat - 1;
    if (targetSeat < 0 || targetSeat > 99) {
        ShowMessageRes(kResIllegalData, -1);
        return 0;
    }
    const int32_t employee = g_employeeTable.GetCurrent();
    const int32_t own = GetTableNumber();
    if (TransferSeat(own, seat, number + 100, targetSeat, openAfter, employee) == 0)
        return 0;
    if (openAfter == 0)
        return 1;
    // The waiter returns to the table the seat came from, not to the target as after a whole
    // transfer or a join. The result is 2 when it opened and 1 when only the move succeeded.
    return OpenTable(own, employee, 2, 1, nullptr, 0, 0) != 0 ? 2 : 1;
}

int32_t COrderDocument::TransferSeat(int32_t source, int32_t seat, int32_t target,
                                     int32_t targetSeat, int32_t openAfter, int32_t employee) {
    // Moving a seat within one table is refused here, before either seat number is looked at.
    if (source == target) {
        ShowMessageRes(kResSameNumber, -1);
        return 0;
    }
    if (!IsTable(source) || !IsTable(target) || seat < 0 || seat > 99 || targetSeat < 0 ||
        targetSeat > 99) {
        ShowMessageRes(kResIllegalData, -1);
        return 0;
    }
    char question[200];
    // The question uses the numbers the waiter knows: table 105 and seat 0 appear as table 5 and
    // seat 1.
    std::snprintf(question, sizeof question, GetResText(kResConfirmSeat),
                  static_cast<long>(source - 100), static_cast<long>(seat + 1),
                  static_cast<long>(target - 100), static_cast<long>(targetSeat + 1));
    if (!Confirm(question))
        return 0;
    LockReply reply;
    if (!LockForServer(source, target, reply))
        return 0;
    if (reply.sourceHolder == kGone) {
        SendTableUnlock(source, target);
        ShowMessageRes(kResNoLongerExists, -1);
        return 0;
    }
    // The gone source was handled above, so kInUse on either side is the remaining lock refusal. A
    // target in state kGone passes, which lets a seat move to a free table.
    if (reply.sourceHolder == kInUse || reply.targetHolder == kInUse) {
        ReleaseForOpenAfter(source, target, openAfter);
        ShowMessageRes(kResBeingAccessed, -1);
        return 0;
    }
    // A free target has no order whose service could clash, so the service words are ignored for
    // it. CombineTables makes no such exception.
    if (ServicesDiffer(reply) && reply.targetHolder != kGone) {
        ReleaseForOpenAfter(source, target, openAfter);
        ShowServices(source, reply.sourceService, target, reply.targetService);
        return 0;
    }
    if (!OtherWaiterAgrees(reply, employee, g_employeeTable.IsProfile85Value2(employee))) {
        ShowMessageRes(kResNotAvailable, -1);
        ReleaseForOpenAfter(source, target, openAfter);
        return 0;
    }
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("TRANSFERCLIENTEXECUTE", static_cast<int16_t>(source),
                                  static_cast<int16_t>(target)) == 0)
        return 0;
    // The server receives the seat, the target seat and the employee as three separate words in
    // this order, and only then is its result read.
    const int16_t fields[3] = {static_cast<int16_t>(seat), static_cast<int16_t>(targetSeat),
                               static_cast<int16_t>(employee)};
    for (const int16_t& field : fields)
        g_serverLink->SendBlock(&field, sizeof field);
    int16_t result = -1;
    g_serverLink->ReceiveBlock(&result, sizeof result);
    g_serverLink->CloseRequest();
    // Only 0 confirms the move. The source's lock is dropped here unless RunTransferSeats is about
    // to open that table again.
    if (result == 0) {
        if (openAfter == 0)
            SendTableUnlock(source, 0);
        ShowMessageRes(kResTransferDone, -1);
        return 1;
    }
    ReleaseForOpenAfter(source, target, openAfter);
    // A result of -1 gets its own message about the seat; every other non-zero result shares the
    // general refusal.
    ShowMessageRes(result == -1 ? kResSeatExists : kResImpossible, -1);
    return 0;
}

int32_t COrderDocument::RunCombineTables(int32_t openAfter) {
    const int32_t number = AskNumber(kResLinkWhich, 3);
    if (number < 0)
        return 0;
    if (number > 899) {
        ShowMessageRes(kResIllegalData, -1);
        return 0;
    }
    const int32_t employee = g_employeeTable.GetCurrent();
    // The joined order is at the target, so that table is opened afterwards, not the one the
    // waiter started from.
    const int32_t target = number + 100;
    if (CombineTables(GetTableNumber(), target, openAfter, employee) == 0)
        return 0;
    if (openAfter == 0)
        return 1;
    return OpenTable(target, employee, 2, 1, nullptr, 0, 0) != 0 ? 2 : 1;
}

// The checks run in the order lock state, service, password, guests, so the other waiter is asked
// for a password only once state and service allow the join. After the execute request nothing is
// unlocked from here, whatever openAfter says.
int32_t COrderDocument::CombineTables(int32_t source, int32_t target, int32_t openAfter,
                                      int32_t employee) {
    if (!ConfirmTablePair(source, target, kResConfirmLink))
        return 0;
    LockReply reply;
    if (!LockForServer(source, target, reply))
        return 0;
    if (reply.sourceHolder == kGone) {
        SendTableUnlock(source, target);
        ShowMessageRes(kResNoLongerExists, -1);
        return 0;
    }
    if (reply.sourceHolder == kInUse || reply.targetHolder == kInUse) {
        ReleaseForOpenAfter(source, target, openAfter);
        ShowMessageRes(kResBeingAccessed, -1);
        return 0;
    }
    if (ServicesDiffer(reply)) {
        ReleaseForOpenAfter(source, target, openAfter);
        ShowServices(source, reply.sourceService, target, reply.targetService);
        return 0;
    }
    // The waiver comes from a different profile setting than for moving a seat, so an employee may
    // be free of the password in one operation and not in the other.
    if (!OtherWaiterAgrees(reply, employee, g_employeeTable.IsProfile88Value2(employee))) {
        ShowMessageRes(kResNotAvailable, -1);
        ReleaseForOpenAfter(source, target, openAfter);
        return 0;
    }
    if (reply.sourceGuests + reply.targetGuests > kMaxGuests) {
        ReleaseForOpenAfter(source, target, openAfter);
        ShowMessageRes(kResTooManyGuests, -1);
        return 0;
    }
    if (SendExecute("COMBINETABLEEXECUTE", source, target, employee) == 0)
        return 0;
    ShowMessageRes(kResTransferDone, -1);
    return 1;
}

// The rights are tried from widest to narrowest: all sections or a special role, then ownership,
// then the employee's section. The first that applies allows the table.
int32_t COrderDocument::IsEmployeeAllowed(int32_t employee) {
    if (g_employeeTable.SeesAllSections(employee) || g_employeeTable.IsRole4Or9(employee))
        return 1;
    // Ownership doesn't count for an order that was opened empty; its owner must pass the section
    // test like anyone else.
    if (GetOwnerEmployee() == employee && IsOpenedEmpty() == 0)
        return 1;
    const int32_t shown = GetTableNumber() - 100;
    // Sections are defined on shown numbers, so table 105 is looked up as 5. With the floor plan
    // on, the plan alone decides and the number ranges are not consulted.
    if (g_commerceSetup.IsFloorPlanOn(0))
        return g_floorPlans.IsTableInSection(g_employeeTable.GetFloorPlan(employee),
                                             g_employeeTable.GetSection(employee), shown);
    return g_numberRanges.Contains(g_employeeTable.GetSection(employee), shown) ? 1 : 0;
}
