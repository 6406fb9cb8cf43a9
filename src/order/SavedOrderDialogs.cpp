// The dialogs of saved orders and rounds: the expected date, the club
// member and the reference to save under, the sequence number or reference
// to load, the question whether a loaded order stays on the server, and the
// kind of round to repeat.
#include "order/SavedOrder.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "platform/Clock.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/TextEntryBox.h"

namespace {

// Three commands collect the user's choices and pass them to the record and request functions,
// ending as soon as a needed step is left or fails. Saving repeats all its questions while the
// server reports that the reference exists. Loading turns the keypad's answer into a number or a
// reference, fetches the record, adds it to the seat and only then settles whether the server
// keeps it. Repeating a round fetches the last one and queues it.
constexpr int32_t kReferenceButton = 1;
constexpr int32_t kReferenceLength = 39;
constexpr int32_t kNoDate = 1;

// The typed reference without its leading blanks; 0 when left or empty.
int32_t AskReference(char* out, size_t size) {
    CTextEntryBox box(static_cast<int32_t>(kResReferencePrompt));
    box.SetMaxLength(kReferenceLength);
    if (box.Run() != kDialogAccepted)
        return 0;
    const char* text = box.GetText();
    // Skipping the blanks first makes an entry of blanks alone count as empty.
    while (*text == ' ')
        ++text;
    std::snprintf(out, size, "%.39s", text);
    return out[0] != 0 ? 1 : 0;
}

} // namespace

namespace {

// The expected date: the local midnight of the picked day, 0 for "None";
// -1 when the picker was left.
int32_t AskExpectedDate() {
    CDateTimePicker picker(GetStationResText(kResExpectedDate));
    picker.SetMode(CDateTimePicker::kDates);
    picker.AddChoice(static_cast<int32_t>(kResNone), kNoDate);
    const int answer = picker.Run(GetNowSeconds(), 0);
    if (answer == kNoDate)
        return 0;
    if (answer == kDialogAccepted)
        return picker.GetStartDay();
    // Leaving the picker must differ from 0, which means saving without a date; the caller stops
    // on any negative value.
    return -1;
}

} // namespace

int32_t RunSaveOrder(COrderDocument& doc) {
    // The record of over 4 KB lives on the heap and serves every pass of the loop, as building
    // clears it each time.
    auto record = std::make_unique<SavedOrderRecord>();
    const int32_t employee = g_employeeTable.GetCurrent();
    for (;;) {
        int32_t date = 0;
        // Without this right the date stays 0 and the picker is not shown.
        if (g_employeeTable.HasRight153Bit16(employee)) {
            date = AskExpectedDate();
            if (date < 0)
                return 0;
        }
        char member[SavedOrderRecord::kMemberCodeSize] = {};
        // Leaving the member lookup does not stop the save; the member code just stays empty.
        if (g_employeeTable.HasRight2318Bit1(employee) &&
            g_clubMember.RunLookupScreen(0, 0, 0, 0) >= 0)
            std::snprintf(member, sizeof member, "%.19s", g_clubMember.GetCode());
        char reference[SavedOrderRecord::kReferenceSize] = {};
        if (AskReference(reference, sizeof reference) == 0)
            return 0;
        char question[300];
        std::snprintf(question, sizeof question, "%s\r%s", GetResText(kResSaveThisOrder),
                      reference);
        if (IsValidTime(date) != 0) {
            // The date line is added behind the text already there, within the room left: after 50
            // characters, 250 bytes including the end.
            const size_t used = std::strlen(question);
            std::snprintf(question + used, sizeof question - used, "\r%s %s",
                          GetStationResText(kResExpectedDate), FormatDate(date, 0, 1, 1, 0));
        }
        CMessageBox box(0, question);
        if (box.Run() != 1)
            return 0;
        // A number is requested only after the user has confirmed, and a new one for each further
        // attempt.
        const int32_t number = RequestSavedOrderNumber();
        if (number < 0)
            return 0;
        // Building must come before the four setters, because it zeroes the whole record and would
        // wipe the number, reference, date and member code.
        BuildSavedOrder(doc, *record);
        record->SetNumber(number);
        record->SetReference(reference);
        record->SetExpectedDate(date);
        record->SetMemberCode(member);
        const int32_t saved = SendSavedOrder(*record);
        // The slip is printed only once the server has taken the order. A result of 0 falls
        // through to the message and another pass; a negative one ends the command.
        if (saved == 1) {
            PrintSavedOrderSlip(*record, g_employeeTable.GetCurrent());
            return 1;
        }
        if (saved < 0)
            return 0;
        ShowMessageRes(kResReferenceExists, -1);
    }
}

int32_t RunLoadOrder(COrderDocument& doc, int32_t seat) {
    CKeypadBox pad(static_cast<int32_t>(kResSequenceEntry), "");
    pad.SetNumericMode(12);
    pad.AddButtonRes(static_cast<int32_t>(kResReferenceButton), kReferenceButton, 0, 0);
    pad.AllowZeroPrefixedCode();
    const int32_t answer = pad.Run();
    int32_t kind = 0;
    int32_t number = 0;
    char reference[SavedOrderRecord::kReferenceSize] = {};
    // The accept button means a sequence number and kReferenceButton switches to a typed
    // reference; any other answer leaves without a request.
    if (answer == kDialogAccepted) {
        // A number that does not fit would wrap to another saved order.
        if (ParseSavedOrderNumber(pad.GetText(), &number) == 0) {
            ShowMessageRes(kResOrderNotFound, -1);
            return 0;
        }
    } else if (answer == kReferenceButton) {
        if (AskReference(reference, sizeof reference) == 0)
            return 0;
        kind = 1;
    } else {
        return 0;
    }
    auto record = std::make_unique<SavedOrderRecord>();
    if (RequestSavedOrder(kind, number, reference, *record) == -1) {
        ShowMessageRes(kResOrderNotFound, -1);
        return 0;
    }
    // Loading comes before the question about keeping, so an order that does not fit returns here
    // and stays on the server.
    if (LoadSavedOrder(doc, seat, *record) == 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    CMessageBox keep(0, static_cast<int32_t>(kResKeepInMemory));
    // Answer 1 keeps the saved order; every other answer deletes it. The result of the deletion is
    // not looked at, since the lines are already in the seat.
    if (keep.Run() != 1)
        DeleteSavedOrder(record->GetNumber()); // the record's own number, also by reference
    return 1;
}

int32_t RunRepeatRound(COrderDocument& doc, int32_t seat) {
    CMessageBox box(0, static_cast<int32_t>(kResRoundType));
    box.ClearButtons();
    box.AddButtonRes(static_cast<int32_t>(kResCustomer), 0);
    box.AddButtonRes(static_cast<int32_t>(kResGeneral), 1);
    box.AddButtonRes(static_cast<int32_t>(kResCancel), 2);
    // The button values serve directly as the general argument of the request: 0 for the
    // customer's round, 1 for the whole table's.
    const int32_t type = box.Run();
    if (type != 0 && type != 1)
        return 0;
    int16_t items[30];
    float quantities[30];
    // The arrays need no start values, as the request clears both before it tries the link.
    if (RequestLastRound(doc.GetTableNumber(), seat, type, items, quantities) == 0)
        return 0;
    if (QueueRound(doc, items, quantities) == 0) {
        ShowMessageRes(kResOutOfMemory, -1);
        return 0;
    }
    return 1;
}
