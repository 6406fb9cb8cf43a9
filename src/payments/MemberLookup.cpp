// The member lookup: a member found by his code (typed, or read by the card
// reader or the scanner) or by a part of his name, attached to the order,
// then either his account or a confirmation of who he is. A code the club
// does not know may create a member through the file form.
#include "payments/ClubMember.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
using M = MemberRecord;

// Must differ from kDialogAccepted, since RunLookupScreen branches on the two answers to choose
// between the name search and the code fetch.
constexpr int32_t kSearchAnswer = 1;
constexpr int32_t kCodeLength = 19;
constexpr int32_t kNameLength = 24;
constexpr int32_t kCommentLines = 6;
constexpr int32_t kCommentSize = 25;

const auto kCurrent = CEmployeeTable::kCurrent;

std::string Comment(const MemberRecord& r, int32_t line) {
    return ReadMemberText(r, M::kComments + static_cast<size_t>(line) * kCommentSize, kCommentSize);
}
} // namespace

// The code box's answer: accepted (13), Search (1) or cancelled; read tells
// whether the reader filled it.
static int32_t AskMemberCode(const ClubOptionsRecord& options, char* code, bool* read) {
    char prefix[6];
    // The precision of 5 stops the read inside the option field even if no zero ends it, and the
    // buffer has one byte more for the terminator.
    std::snprintf(prefix, sizeof prefix, "%-.5s",
                  reinterpret_cast<const char*>(options.Bytes() + ClubOptionsRecord::kCodePrefix));
    int32_t answer = 0;
    char text[300] = {}; // as large as the boxes' texts, a card's read included
    // The two boxes ask for the search differently: the keypad has a button for it, while the text
    // box has none and relies on the length test after it has run.
    if (options.GetUInt8(ClubOptionsRecord::kCodeEntry) == 0) {
        CKeypadBox pad(kResMemberCode, "");
        pad.AddButtonRes(kResSearch, kSearchAnswer, 0, -1);
        pad.SetNumericMode(kCodeLength);
        pad.SetText(prefix);
        pad.SetAutoReadKind(3);
        answer = pad.Run();
        std::snprintf(text, sizeof text, "%s", pad.GetText());
    } else {
        CTextEntryBox box(kResMemberCode);
        box.SetMaxLength(kCodeLength);
        box.SetText(prefix);
        box.SetAutoReadKind(3);
        answer = box.Run();
        std::snprintf(text, sizeof text, "%s", box.GetText());
        // Nothing typed beyond the prefix asks for the name search.
        if (answer == kDialogAccepted && std::strlen(text) == std::strlen(prefix))
            answer = kSearchAnswer;
    }
    *read = answer == kDialogCardRead;
    // The read flag has to be taken before this line, because afterwards a card read looks the
    // same as a typed code.
    if (answer == kDialogCardRead)
        answer = kDialogAccepted;
    std::snprintf(code, M::kCodeSize, "%.19s", text);
    return answer;
}

// The name search: 1 with the chosen member's code, 0 when nothing was
// chosen.
static int32_t SearchByName(CClubMember& club, char* code) {
    CTextEntryBox box(kResName418);
    box.SetMaxLength(kNameLength);
    if (box.Run() != kDialogAccepted)
        return 0;
    char text[kNameLength + 1];
    std::snprintf(text, sizeof text, "%.24s", box.GetText());
    // Room for the full 500 results of 73 bytes, 36,500 in all.
    std::vector<uint8_t> results(MemberSearchResult::kSize * MemberSearchResult::kMaxResults);
    int32_t count = 0;
    if (club.SearchMembers(text, &count, results.data()) != 1 || count <= 0)
        return 0;
    CPickList list(kResSearchList, 1, 10);
    // The index is stored as the entry's value, so the list's answer can be used directly to find
    // the chosen result.
    for (int32_t i = 0; i < count; ++i) {
        const char* entry = FormatSearchResult(results.data() + i * MemberSearchResult::kSize);
        list.AddEntry(entry, i, 0, nullptr);
    }
    const int32_t chosen = list.Run(0);
    if (chosen < 0 || chosen >= count)
        return 0;
    const uint8_t* at = results.data() + chosen * MemberSearchResult::kSize;
    char found[MemberSearchResult::kCodeSize + 1];
    // The code field may fill all its 21 bytes, so it is copied out and terminated before it is
    // handled as a string.
    std::memcpy(found, at + MemberSearchResult::kCode, MemberSearchResult::kCodeSize);
    found[MemberSearchResult::kCodeSize] = 0;
    std::snprintf(code, M::kCodeSize, "%.19s", found);
    return 1;
}

// Builds two display rows parted by a carriage return: code and name, then the third field under
// the name. Four scratch buffers are taken per call, three for the fields and one for the result,
// and they have to stay distinct until the line is formatted. The caller does not own the returned
// text.
const char* FormatSearchResult(const uint8_t* result) {
    auto text = [&](size_t offset, size_t size) {
        char* out = NextScratchBuffer();
        const size_t n = strnlen(reinterpret_cast<const char*>(result + offset), size);
        std::memcpy(out, result + offset, n);
        out[n] = 0;
        return out;
    };
    char* line = NextScratchBuffer();
    // Columns are 19 wide, so a 26-byte name is cut; the empty argument only fills the column
    // below the code.
    std::snprintf(line, kScratchBufferSize, "%-19.19s %-19.19s\r%-19.19s %-19.19s",
                  text(MemberSearchResult::kCode, MemberSearchResult::kCodeSize),
                  text(MemberSearchResult::kName, MemberSearchResult::kNameSize), "",
                  text(MemberSearchResult::kOther, MemberSearchResult::kOtherSize));
    return line;
}

// RunLookupScreen calls this for a nonzero kind only. Kind 1 shows the name, first address line
// and first comment; any other kind shows the balance in place of the address.
std::string FormatMemberConfirmation(const ClubOptionsRecord& options, const MemberRecord& record) {
    const int32_t kind = options.GetUInt8(ClubOptionsRecord::kLookupConfirmation);
    const std::string name = ReadMemberText(record, M::kName, M::kNameSize);
    char text[kScratchBufferSize];
    // The resource text of the second branch is used as a format, so it has to take three strings
    // in this order: name, balance, comment.
    if (kind == 1)
        std::snprintf(text, sizeof text, "%s\r%s\r%s", name.c_str(),
                      ReadMemberText(record, M::kAddress, M::kAddressLineSize).c_str(),
                      Comment(record, 0).c_str());
    else
        std::snprintf(text, sizeof text, GetResText(kResConfirmBalance), name.c_str(),
                      FormatMoney(record.GetFloat(M::kBalance), 0, -1), Comment(record, 0).c_str());
    std::string out = text;
    if ((options.GetUInt8(ClubOptionsRecord::kFlags79) & 0x10) != 0) {
        for (int32_t line = 0; line < kCommentLines; ++line) {
            const std::string comment = Comment(record, line);
            // Blank comment lines are skipped to leave no empty rows in the box.
            if (!comment.empty())
                out += "\r" + comment.substr(0, 24);
        }
    }
    return out;
}

// Returns the member's id, or -1 when the user cancels or gives an empty code. Every other
// failure, refusal or declined confirmation starts the loop again at the code box.
int32_t CClubMember::RunLookupScreen(int32_t accountMode, int32_t, int32_t, int32_t) {
    for (;;) {
        char code[M::kCodeSize] = {};
        bool read = false;
        int32_t answer = AskMemberCode(m_options, code, &read);
        if (answer == kSearchAnswer) {
            // A search without a choice goes back to the code box instead of leaving the screen.
            if (SearchByName(*this, code) == 0)
                continue;
            answer = kDialogAccepted;
            read = true; // chosen from the list, not typed
        } else if (answer != kDialogAccepted) {
            if (answer == kDialogCancelled || answer <= 0)
                return -1;
            continue;
        } else if (!read && IsIdReadRequired() != 0) {
            // Reached only by a typed code; a card read or a member picked by name skips this
            // test.
            ShowMessageRes(kResUseYourId, 0);
            continue;
        }

        // Cleared before the fetch so that nothing of an earlier member stays behind, even when
        // the empty code ends the screen.
        m_record.Clear();
        if (code[0] == 0)
            return -1;
        int32_t id = FetchMember(code, &m_record, 1);
        if (id == -2)
            continue;
        // Only -1 opens the way to a new member, and only for an employee whose profile permits
        // it; -2 has already gone back to the code box.
        if (id == -1) {
            if (!g_employeeTable.ProfileAllows118Bit32(kCurrent)) {
                ShowMessageRes(kResAccessDenied319, 0);
                continue;
            }
            // The failed fetch was handed this record, so it is emptied again and the form starts
            // with the code alone.
            m_record.Clear();
            m_record.SetText(M::kCode, M::kCodeSize, code);
            RunMemberFileForm(m_record, -1);
            char again[M::kCodeSize];
            // The code is taken from the record after the form, not from the first entry. The
            // form's own result is not looked at: this second fetch decides whether the member
            // exists and supplies his id.
            std::snprintf(again, sizeof again, "%.19s",
                          ReadMemberText(m_record, M::kCode, M::kCodeSize).c_str());
            id = FetchMember(again, &m_record, 1);
            if (id < 0)
                continue;
        }
        SetFromRecord(m_record, id);
        // In account mode the account screen takes the place of the confirmation, so the id is
        // returned without asking.
        if (accountMode == 1) {
            if (!g_employeeTable.ProfileAllows118Bit1(kCurrent)) {
                ShowMessageRes(kResAccessDenied319, 0);
                continue;
            }
            RunAccountScreen(m_record, id);
            return id;
        }
        if (m_options.GetUInt8(ClubOptionsRecord::kLookupConfirmation) == 0)
            return id;
        CMessageBox box(0, FormatMemberConfirmation(m_options, m_record).c_str());
        if (box.Run() == 1)
            return id;
    }
}
