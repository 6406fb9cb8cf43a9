// The messages between stations: the check at login, the folder list, one
// message read or composed. Nothing is kept on the terminal: every list,
// message, new message and deletion is one request.
#include "staff/StationMessages.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/InputWait.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeClockConfig.h"
#include "widgets/Button.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

namespace {

// The three fixed rows take values far above those of the message rows, which are their indexes 0
// to 99, so a single number from the list tells what was chosen.
constexpr int32_t kValueCompose = 100001;
constexpr int32_t kValueInbox = 100002;
constexpr int32_t kValueSent = 100003;
constexpr int32_t kTextMax = StationMessageRecord::kTextSize - 1;

// A text field of a record, terminated within its size.
std::string FieldText(const uint8_t* field, int32_t size) {
    // The scan stops at the field's size, so a text that fills all 40 bytes without a terminator
    // does not run on into the field behind it.
    size_t n = 0;
    while (n < static_cast<size_t>(size) && field[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

void StoreText(StationMessageRecord& message, int32_t offset, const char* text) {
    // All 40 bytes are written, zeros after the text, so the end of a longer earlier line does not
    // stay in the record that is sent. Null is stored as an empty text.
    char stored[StationMessageRecord::kTextSize] = {};
    std::snprintf(stored, sizeof stored, "%.39s", text != nullptr ? text : "");
    std::memcpy(message.Bytes() + offset, stored, sizeof stored);
}

int32_t ChooseRecipient() {
    CEmployeeListScreen chooser(GetResText(kResDestination));
    chooser.SetIncludeNoAccess();
    return chooser.Run(1);
}

// The text of a line entry; false when it was cancelled.
bool EnterText(const char* title, const char* initial, std::string& out) {
    CTextEntryBox box(title);
    box.SetMaxLength(kTextMax);
    if (initial != nullptr && initial[0] != 0)
        box.SetText(initial);
    // The caller's string is written only after the box ended with 13; with another result it
    // keeps what it held.
    if (box.Run() != 13)
        return false;
    out = box.GetText();
    return true;
}

// Reads the answer of a folder request that the caller has opened and closes afterwards: first the
// count, then the entries in one block.
int32_t ReceiveFolder(std::vector<MessageListEntry>& entries) {
    entries.assign(kMessageListCapacity, MessageListEntry{});
    int16_t count = 0;
    g_serverLink->ReceiveBlock(&count, sizeof count);
    // The count comes from the server and sizes the next receive, so it is held to the room made
    // above: 250 becomes 100, a negative one 0, and 3 asks for 3 x 51 = 153 bytes.
    const int32_t kept = ClampInt(0, count, kMessageListCapacity);
    if (kept > 0)
        g_serverLink->ReceiveBlock(entries.data(), kept * MessageListEntry::kSize);
    return kept;
}

} // namespace

std::string GetMessageText(const StationMessageRecord& message, int32_t line) {
    const int32_t offset = line < 0 ? StationMessageRecord::kSubject
                                    : StationMessageRecord::kLines +
                                          ClampInt(0, line, StationMessageRecord::kLineCount - 1) *
                                              StationMessageRecord::kTextSize;
    return FieldText(message.Bytes() + offset, StationMessageRecord::kTextSize);
}

int32_t GetEmployeeCapacity() {
    return CEmployeeTable::kCount;
}

int32_t MessageLineTop(int32_t k) {
    return 60 + k * (288 - 60) / StationMessageRecord::kLineCount;
}

std::string FormatMessageListLine(const MessageListEntry& entry) {
    const int32_t t = entry.GetInt32(MessageListEntry::kTime);
    const std::string subject =
        FieldText(entry.Bytes() + MessageListEntry::kSubject, MessageListEntry::kSubjectSize);
    const int32_t employee = entry.GetInt16(MessageListEntry::kEmployee);
    char text[400];
    // The \r starts the second line, where the empty text padded to five indents the employee's
    // name by the width of the read mark above it.
    std::snprintf(text, sizeof text, "%-5s%5s @ %4s %s\r%5s%s",
                  entry.GetUInt8(MessageListEntry::kRead) != 0 ? GetResText(kResRead) : "",
                  FormatDate(t, 0, 0, 0, 1), FormatTime(t, 0), subject.c_str(), "",
                  g_employeeTable.GetNameAt(employee));
    return text;
}

int32_t CTimeClockConfig::CheckNewMessages(int32_t employee) {
    // The range is tested before the number is narrowed to 16 bits for the request, and a number
    // outside it is refused, not clamped as on the messages screen.
    if (employee < 0 || employee >= GetEmployeeCapacity())
        return 0;
    int16_t count = 0;
    // With either setting off no request is made; the count stays 0 and the test below ends the
    // check.
    if (ShowsMessages() != 0 && AsksMessagesAtLogin() != 0) {
        if (g_serverLink == nullptr ||
            g_serverLink->OpenRequest("CHECKEMAIL", 0, static_cast<int16_t>(employee)) == 0)
            return 0;
        g_serverLink->ReceiveBlock(&count, sizeof count);
        g_serverLink->CloseRequest();
    }
    if (count <= 0)
        return 0;
    char text[300];
    // The resource text is itself the format, so its placeholder must be one for a long.
    std::snprintf(text, sizeof text, GetResText(kResNewMessages), static_cast<long>(count));
    CMessageBox box(0, text);
    // The result is 1 only when the user agreed and the messages screen was run; no messages, a
    // failed request and a declined question all give 0.
    if (box.Run() != 1)
        return 0;
    ShowStationMessages(employee);
    return 1;
}

void ShowStationMessages(int32_t employee) {
    const int32_t e = ClampInt(0, employee, CEmployeeTable::kCount - 1);
    const auto who = static_cast<int16_t>(e);
    int32_t folder = 0;
    std::vector<MessageListEntry> entries;
    // Each round fetches the folder again, so a message just sent or deleted shows up in the list
    // without being tracked here. Only a refused folder request or a choice of -1 leaves the loop.
    for (;;) {
        if (g_serverLink == nullptr ||
            g_serverLink->OpenRequest("GETEMAILLISTFOLDER", static_cast<int16_t>(folder), who) == 0)
            return;
        const int32_t count = ReceiveFolder(entries);
        // The request is closed before the list waits for the user, because the choice may open
        // another one on the same link.
        g_serverLink->CloseRequest();

        CPickList list(kResMessages, 1, 10);
        char text[200];
        std::snprintf(text, sizeof text, "%s", GetResText(kResCompose));
        list.AddEntry(text, kValueCompose, 0, nullptr);
        std::snprintf(text, sizeof text, folder == 0 ? ">>[%s]<<" : "  [%s]",
                      GetResText(kResInbox));
        list.AddEntry(text, kValueInbox, 0, nullptr);
        std::snprintf(text, sizeof text, folder == 1 ? ">>[%s]<<" : "  [%s]", GetResText(kResSent));
        list.AddEntry(text, kValueSent, 0, nullptr);
        // A message row's value is its index in entries, which leads from the choice back to the
        // identifier.
        for (int32_t i = 0; i < count; ++i)
            list.AddEntry(FormatMessageListLine(entries[static_cast<size_t>(i)]).c_str(), i, 0,
                          nullptr);
        const int32_t choice = list.Run(1);
        if (choice == -1)
            return;
        if (choice == kValueInbox || choice == kValueSent) {
            // Switching folders only changes the number; the next round requests the list and
            // moves the >> << mark.
            folder = choice == kValueInbox ? 0 : 1;
        } else if (choice == kValueCompose) {
            StationMessageRecord message;
            message.SetInt16(StationMessageRecord::kSender, who);
            // NEWEMAIL is opened only after the screen returned 1 for Send, so no request stands
            // open while the text is being edited. The null test at the top of the round covers
            // this link use too.
            if (RunMessageScreen(message, 1, 0) == 1 &&
                g_serverLink->OpenRequest("NEWEMAIL", 0, who) != 0) {
                g_serverLink->SendBlock(message.Bytes(), StationMessageRecord::kSize);
                g_serverLink->CloseRequest();
            }
        } else if (choice >= 0 && choice < count) {
            // This points into entries, which is refilled only at the start of the next round, so
            // it still holds for the deletion below.
            const uint8_t* identifier =
                entries[static_cast<size_t>(choice)].Bytes() + MessageListEntry::kIdentifier;
            if (g_serverLink->OpenRequest("GETEMAIL", 0, who) == 0)
                continue;
            g_serverLink->SendBlock(identifier, MessageListEntry::kIdentifierSize);
            int16_t status = 0;
            StationMessageRecord message;
            // Status and message are both received before the status is judged, so the whole
            // answer is taken before the request is closed. A status other than 1 returns to a
            // freshly loaded list.
            g_serverLink->ReceiveBlock(&status, sizeof status);
            g_serverLink->ReceiveBlock(message.Bytes(), StationMessageRecord::kSize);
            g_serverLink->CloseRequest();
            if (status != 1)
                continue;
            // An inbox message names its sender, a sent one its recipient. Here a result of 1
            // means Erase, and the same four identifier bytes name the message to delete.
            if (RunMessageScreen(message, 0, folder != 1 ? 1 : 0) == 1 &&
                g_serverLink->OpenRequest("DELETEEMAIL", 0, who) != 0) {
                g_serverLink->SendBlock(identifier, MessageListEntry::kIdentifierSize);
                g_serverLink->CloseRequest();
            }
        }
    }
}

// Each pass builds the whole screen from the record, takes one input, applies it to the record and
// starts over, so a change needs no redraw of its own. Edits go straight into the caller's record,
// even when the user then leaves with Exit; the caller must go by the result.
int32_t RunMessageScreen(StationMessageRecord& message, int32_t compose, int32_t showSender) {
    if (compose != 0) {
        const int32_t recipient = ChooseRecipient();
        if (recipient == -1)
            return 0;
        message.SetInt16(StationMessageRecord::kRecipient, static_cast<int16_t>(recipient));
    }
    int32_t selected = 0;
    bool chained = false;
    for (;;) {
        // The window is declared before the controls that are given its pointer, so at the end of
        // a pass they are destroyed before it.
        auto window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
        char text[300];
        const int32_t person = showSender != 0 ? message.GetInt16(StationMessageRecord::kSender)
                                               : message.GetInt16(StationMessageRecord::kRecipient);
        std::snprintf(text, sizeof text, "%s: %s", GetResText(showSender != 0 ? kResFrom : kResTo),
                      g_employeeTable.GetNameAt(person));
        auto personButton =
            std::make_unique<CButton>(3, 3, 236, 31, GetUiColor(kUiMessagePersonFill), text,
                                      GetUiColor(kUiMessageHeaderInk), window.get(), 0);
        personButton->SetTextAlign(1);
        personButton->Draw();
        if (compose == 0 || showSender != 0)
            personButton->SetVisible(0);
        const std::string subject = GetMessageText(message, -1);
        std::snprintf(text, sizeof text, "%s: %s", GetResText(kResSubject), subject.c_str());
        auto subjectButton =
            std::make_unique<CButton>(3, 31, 236, 60, GetUiColor(kUiMessageSubjectFill), text,
                                      GetUiColor(kUiMessageHeaderInk), window.get(), 0);
        subjectButton->SetTextAlign(1);
        subjectButton->Draw();
        if (compose == 0)
            subjectButton->SetVisible(0);
        auto body = std::make_unique<CButton>(3, 60, 236, 288, GetUiColor(kUiMessageBodyFill), "",
                                              0, window.get(), 0);
        body->Draw();
        body->SetVisible(0);
        std::unique_ptr<CPanel> lines[StationMessageRecord::kLineCount];
        for (int32_t k = 0; k < StationMessageRecord::kLineCount; ++k) {
            // Each panel ends where the next begins, so the 20 of them cover the body from 60 to
            // 288 without gaps. The text is drawn on the window; the panels are asked only for
            // clicks.
            lines[k] = std::make_unique<CPanel>(3, MessageLineTop(k), 236, MessageLineTop(k + 1),
                                                GetUiColor(kUiMessageBodyFill), window.get(), 0, 0);
            if (compose != 0)
                lines[k]->SetActive();
            const std::string line = GetMessageText(message, k);
            // Padding to 39 characters lets the highlight run the full width even on a short or
            // empty line; the selected line swaps ink and fill.
            std::snprintf(text, sizeof text, "%-39.39s", line.c_str());
            const bool highlighted = compose != 0 && k == selected;
            window->DrawText(4, MessageLineTop(k) + 4, 5,
                             GetUiColor(highlighted ? kUiMessageBodyFill : kUiMessageBodyText),
                             text, highlighted ? GetUiColor(kUiMessageBodyText) : -1, 0, 0);
        }
        auto exitButton = std::make_unique<CButton>(159, 288, 236, 316, GetUiColor(kUiExitFill),
                                                    GetResText(kResExit), GetUiColor(kUiExitInk),
                                                    window.get(), 0);
        exitButton->Draw();
        auto action = std::make_unique<CButton>(80, 288, 159, 316, GetUiColor(kUiMessageActionFill),
                                                GetResText(compose != 0 ? kResSend626 : kResErase),
                                                GetUiColor(kUiMessageActionInk), window.get(), 0);
        action->Draw();

        // After a line was entered the next one's entry follows at once.
        bool openEntry = false;
        char initial[2] = {};
        // A chained pass skips the wait, as selected already stands on the next line. The flag is
        // cleared at once, so cancelling that entry ends the chain.
        if (chained) {
            PumpMessages(1);
            openEntry = true;
            chained = false;
        } else {
            EnableCharKeys(1);
            EnableArrowKeys(1);
            WaitForInput(1, 0);
            if (compose != 0) {
                if (IsArrowPending() != 0) {
                    const int32_t code = GetArrowCode();
                    if (code == kArrowUp && selected > 0)
                        --selected;
                    else if (code == kArrowDown && selected < StationMessageRecord::kLineCount - 1)
                        ++selected;
                } else if (IsKeyPending() != 0) {
                    const int32_t key = GetLastKey();
                    // A typed character opens the entry and becomes its first letter, in capitals:
                    // a starts it with A. Control codes below 32 and 127 are ignored.
                    if (key >= 32 && key != 127) {
                        initial[0] =
                            static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
                        openEntry = true;
                    }
                } else {
                    // Clicks on lines are looked at only when neither an arrow nor a key is
                    // pending.
                    for (int32_t k = 0; k < StationMessageRecord::kLineCount; ++k) {
                        if (lines[k]->IsClicked() != 0) {
                            selected = k;
                            openEntry = true;
                            break;
                        }
                    }
                }
            }
        }

        // -1 keeps the screen open for another pass.
        int32_t result = -1;
        if (openEntry) {
            std::string entered;
            // The box starts with the typed character or empty, not with the line's present text,
            // so an accepted entry replaces the whole line.
            if (EnterText("=>", initial, entered)) {
                StoreText(message,
                          StationMessageRecord::kLines + selected * StationMessageRecord::kTextSize,
                          entered.c_str());
                if (selected < StationMessageRecord::kLineCount - 1) {
                    ++selected;
                    chained = true;
                }
            }
        } else if (compose != 0 && personButton->IsClicked() != 0) {
            const int32_t recipient = ChooseRecipient();
            // A cancelled choice keeps the recipient already set.
            if (recipient != -1)
                message.SetInt16(StationMessageRecord::kRecipient, static_cast<int16_t>(recipient));
        } else if (compose != 0 && subjectButton->IsClicked() != 0) {
            char title[120];
            std::snprintf(title, sizeof title, "%s=>", GetResText(kResSubject));
            std::string entered;
            if (EnterText(title, nullptr, entered))
                StoreText(message, StationMessageRecord::kSubject, entered.c_str());
        } else if (action->IsClicked() != 0) {
            // The same button is Send or Erase, so 1 gets its meaning from the mode the caller
            // asked for.
            result = 1;
        } else if (exitButton->IsClicked() != 0) {
            result = 0;
        }
        if (result != -1)
            return result;
    }
}
