// The member's file: 21 labelled rows over the member record, edited in
// place, a Save that sends the record, and the PIN change. The code of a
// known member changes on the server first; a new member's code cannot be
// changed here.
#include "payments/ClubMember.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "base/Wipe.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "payments/MemberCategoryTable.h"
#include "platform/Window.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/Panel.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {
using M = MemberRecord;

constexpr int32_t kRows = 21;
// The 21 rows of 13 pixels starting at 3 end at 275, which leaves a gap before the buttons at 288.
// Another row would reach 288 and run into them.
constexpr int32_t kRowTop = 3;
constexpr int32_t kRowHeight = 13;
constexpr int32_t kButtonTop = 288;
constexpr int32_t kButtonBottom = 316;
constexpr int32_t kValueX = 62;

const auto kCurrent = CEmployeeTable::kCurrent;

// The kind of a row decides both how FormatMemberFileRow shows its value and which editor EditRow
// opens.
enum class Edit { Code, Text, Phone, Money, Category, PriceLevel, Expiry };

struct Row {
    uint32_t label; // 0: continues the row above
    Edit edit;
    size_t offset;
    size_t size;   // the field's bytes
    int32_t shown; // characters shown and typed
};

// The index in this plan is the row's place on the screen and the value of m_row. The code must
// stay at row 0: a new member's form starts at row 1 to skip it, and EditCode takes its title from
// row 0. Address and comments are runs of 25-byte pieces, each a text field of its own with 24
// characters and room for the terminator.
constexpr Row kRowPlan[kRows] = {
    {427, Edit::Code, M::kCode, M::kCodeSize, 19},
    {428, Edit::Text, M::kName, M::kNameSize, 39},
    {429, Edit::Text, M::kAddress, 25, 24},
    {0, Edit::Text, M::kAddress + 25, 25, 24},
    {0, Edit::Text, M::kAddress + 50, 25, 24},
    {430, Edit::Text, M::kCompany, M::kCompanySize, 24},
    {471, Edit::Phone, M::kTelephone, 10, 10},
    {460, Edit::Text, M::kGrade, 20, 19},
    {431, Edit::Text, M::kEmail, M::kEmailSize, 39},
    {432, Edit::Text, M::kWebPage, 40, 39},
    {433, Edit::Money, M::kFormCreditLimit, 4, 8},
    {434, Edit::Text, M::kComments, 25, 24},
    {0, Edit::Text, M::kComments + 25, 25, 24},
    {0, Edit::Text, M::kComments + 50, 25, 24},
    {0, Edit::Text, M::kComments + 75, 25, 24},
    {0, Edit::Text, M::kComments + 100, 25, 24},
    {0, Edit::Text, M::kComments + 125, 25, 24},
    {436, Edit::Category, M::kCategory, 1, 24},
    {1239, Edit::PriceLevel, M::kFormPriceLevel, 1, 24},
    {435, Edit::Expiry, M::kExpiry, 4, 15},
    {1329, Edit::Text, M::kBirthDate, M::kBirthDateSize, 9},
};

// Walks upwards to the nearest row with a label, so that a continuation row is edited under its
// group's title: row 4, the third address line, takes the label of row 2.
const char* LabelOf(int32_t row) {
    for (int32_t r = row; r >= 0; --r)
        if (kRowPlan[r].label != 0)
            return GetResText(kRowPlan[r].label);
    return "";
}

} // namespace

// The last second of the chosen day, local time, so that the member stays
// valid through the whole of his last day.
int32_t GetMemberExpiryTime(int32_t day) {
    std::time_t t = day;
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
    // Lets mktime work out whether summer time applies at 23:59:59; on a day when the clocks
    // change it may differ from the time passed in.
    local.tm_isdst = -1;
    return static_cast<int32_t>(std::mktime(&local));
}

// Gives the text of one row, with the row number clamped into the plan. Without a category table
// the category is shown blank.
std::string FormatMemberFileRow(const MemberRecord& r, int32_t row,
                                CMemberCategoryTable* categories) {
    char text[200] = {};
    const Row& p = kRowPlan[ClampInt(0, row, kRows - 1)];
    switch (p.edit) {
    case Edit::Phone: {
        // The telephone field holds ten bytes with no room for a terminator, so the eleventh byte
        // here ends the string. 1234567890 becomes (123)456-7890; a shorter number leaves spaces
        // in the missing places, because the rest of the buffer is zero.
        char digits[11] = {};
        std::memcpy(digits, r.Bytes() + M::kTelephone, 10);
        std::snprintf(text, sizeof text, "(%3.3s)%3.3s-%4.4s", digits, digits + 3, digits + 6);
        break;
    }
    case Edit::Money:
        std::snprintf(text, sizeof text, "%s", FormatMoney(r.GetFloat(p.offset), 0, -1));
        break;
    case Edit::Category: {
        const char* line =
            categories != nullptr ? categories->FormatListLine(r.GetUInt8(p.offset), 0, 0, 0) : "";
        std::snprintf(text, sizeof text, "%-24.24s", line);
        break;
    }
    case Edit::PriceLevel: {
        // The stored byte is 0 for no level and otherwise one more than the index of the name: 1
        // shows the name at index 0.
        const int32_t level = r.GetUInt8(p.offset);
        std::snprintf(text, sizeof text, "%-24.24s",
                      level == 0 ? GetResText(kResNone)
                                 : g_settings.GetPriceLevelName(level - 1, 1));
        break;
    }
    case Edit::Expiry:
        std::snprintf(text, sizeof text, "%-15.15s", FormatDate(r.GetInt32(p.offset), 0, 1, 1, 1));
        break;
    default:
        std::snprintf(text, sizeof text, "%-*.*s", p.shown, p.shown,
                      ReadMemberText(r, p.offset, p.size).c_str());
        break;
    }
    return text;
}

// Continuation rows get an empty label. The others are cut to 8 characters before the colon,
// except the telephone's, which is shown whole.
std::string FormatMemberFileLabel(int32_t row) {
    char label[64];
    if (kRowPlan[ClampInt(0, row, kRows - 1)].label == 0)
        label[0] = 0;
    else if (kRowPlan[row].edit == Edit::Phone)
        std::snprintf(label, sizeof label, "%s:", LabelOf(row));
    else
        std::snprintf(label, sizeof label, "%.8s:", LabelOf(row));
    return label;
}

namespace {

// The form works directly on the caller's record: the editors change its fields, Build redraws
// them, and Save sends the whole record. Leaving by Exit sends nothing but keeps the edits in the
// caller's record.
class CMemberFileForm {
public:
    CMemberFileForm(CClubMember& club, MemberRecord& record, int32_t memberId)
        : m_club(club), m_record(record), m_memberId(memberId), m_first(memberId == -1 ? 1 : 0),
          m_row(m_first) {}

    void Run();

private:
    void Build();
    void EditRow(int32_t typed);
    void EditCode(int32_t typed);
    void EditText(const Row& p, int32_t typed);
    void EditPhone(int32_t typed);
    void EditMoney(int32_t typed);
    void EditPriceLevel();
    void EditExpiry();
    void StepRow(int32_t delta);
    void Title(const char* label, char* out, size_t size) const {
        std::snprintf(out, size, "%s=>", label);
    }

    CClubMember& m_club;
    MemberRecord& m_record;
    int32_t m_memberId;
    // The first row that can be chosen: 1 for a new member, whose id is -1, and 0 otherwise. It
    // has to stay declared before m_row, which the constructor initialises from it.
    int32_t m_first;
    int32_t m_row;
    // Built with the form, so the names are requested once on opening and then serve both the
    // display and the choice of a category.
    CMemberCategoryTable m_categories;
    std::unique_ptr<CScreenWindow> m_window;
    // One click area for each row, in row order; Run uses the row number as the index.
    std::vector<std::unique_ptr<CPanel>> m_areas;
    std::unique_ptr<CButton> m_save, m_pin, m_exit;
};

void CMemberFileForm::Build() {
    m_window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
    m_areas.clear();
    for (int32_t r = 0; r < kRows; ++r) {
        const int32_t y = kRowTop + r * kRowHeight;
        // The current row in the toolkit's highlight colours, filled solid so
        // that its text reads.
        const int32_t ink = GetUiColor(r == m_row ? kUiHighlightInk : kUiFileText);
        if (r == m_row)
            m_window->FillRect(0, y, 239, y + kRowHeight - 1, GetUiColor(kUiHighlightFill), -1);
        m_window->DrawText(2, y + 1, 2, ink, FormatMemberFileLabel(r).c_str(), -1, 0, 0);
        m_window->DrawText(kValueX, y + 1, 2, ink,
                           FormatMemberFileRow(m_record, r, &m_categories).c_str(), -1, 0, 0);
        // The area spans the full width of the row, so a click on the label counts as much as one
        // on the value.
        auto area =
            std::make_unique<CPanel>(0, y, 239, y + kRowHeight - 1, -1, m_window.get(), 0, 0);
        area->SetActive();
        m_areas.push_back(std::move(area));
    }
    auto button = [&](int32_t x1, int32_t x2, uint32_t label, int32_t fill, int32_t textInk) {
        auto b =
            std::make_unique<CButton>(x1, kButtonTop, x2, kButtonBottom, GetUiColor(fill),
                                      GetResText(label), GetUiColor(textInk), m_window.get(), 0);
        b->FitFontSize(1);
        b->Draw();
        return b;
    };
    m_save = button(3, 79, kResSave, kUiDeliverySaveFill, kUiDeliverySaveInk);
    // Build runs on every pass, so the previous PIN button is dropped first; it would otherwise
    // outlive a pass in which the option or the right no longer allows it.
    m_pin.reset();
    if (m_club.IsPinRequired() != 0 && g_employeeTable.HasRight118Bit16(kCurrent))
        m_pin = button(80, 158, kResPinChange, kUiDeliveryOrderFill, kUiDeliveryOrderInk);
    m_exit = button(159, 236, kResExit, kUiExitFill, kUiExitInk);
}

// The typed key is handed on as the start of the entry, 0 when the row was clicked. The record
// changes only if the entry is accepted.
void CMemberFileForm::EditText(const Row& p, int32_t typed) {
    char title[120];
    Title(LabelOf(m_row), title, sizeof title);
    char value[99];
    if (CTextEntryBox::EnterFormText(title, p.shown, typed, value, sizeof value))
        m_record.SetText(p.offset, p.size, value);
}

// Asks for the code on the keypad or the text keyboard, as the club's option says, then for a
// confirmation, and then has the server change it. This does not wait for Save: leaving the form
// by Exit does not take the new code back.
void CMemberFileForm::EditCode(int32_t typed) {
    char title[120];
    Title(LabelOf(0), title, sizeof title);
    char value[100] = {};
    const char first[2] = {static_cast<char>(typed), 0};
    int32_t answer = 0;
    if (m_club.GetOptions().GetUInt8(ClubOptionsRecord::kCodeEntry) == 0) {
        CKeypadBox pad(title, "");
        pad.SetNumericMode(19);
        // The keypad starts with the typed key only if it is a digit; another key opens it empty.
        if (typed >= '0' && typed <= '9')
            pad.SetText(first);
        answer = pad.Run();
        // Read before the answer is checked, because the box is gone at the end of this block.
        std::snprintf(value, sizeof value, "%.98s", pad.GetText());
    } else {
        CTextEntryBox box(title);
        box.SetMaxLength(19);
        if (typed != 0)
            box.SetText(first);
        answer = box.Run();
        std::snprintf(value, sizeof value, "%.98s", box.GetText());
    }
    if (answer != kDialogAccepted)
        return;
    CMessageBox ask(0, kResChangeCode);
    if (ask.Run() != 1)
        return;
    char code[M::kCodeSize];
    std::snprintf(code, sizeof code, "%.19s", value);
    // The record follows only when the server reports 1. Otherwise it would carry a code the
    // server does not have, and the account screen, which fetches the member by this code, would
    // ask for the wrong one.
    if (m_club.ChangeMemberCode(m_memberId, code) == 1)
        m_record.SetText(M::kCode, M::kCodeSize, code);
}

void CMemberFileForm::EditPhone(int32_t typed) {
    char title[120];
    Title(LabelOf(m_row), title, sizeof title);
    CKeypadBox pad(title, "");
    pad.SetPhoneMode(1);
    if (typed >= '0' && typed <= '9') {
        const char text[2] = {static_cast<char>(typed), 0};
        pad.SetText(text);
    }
    if (pad.Run() != kDialogAccepted)
        return;
    char digits[11] = {};
    std::snprintf(digits, sizeof digits, "%.10s", pad.GetText());
    // Cleared first, so that a shorter number leaves no digits of the old one behind it. A full
    // ten digits fill the field without a terminator, as FormatMemberFileRow expects.
    std::memset(m_record.Bytes() + M::kTelephone, 0, 10);
    std::memcpy(m_record.Bytes() + M::kTelephone, digits, std::strlen(digits));
}

void CMemberFileForm::EditMoney(int32_t typed) {
    // A key that is not a digit is ignored here, whereas a click, passed as 0, opens the keypad
    // empty.
    if (typed != 0 && (typed < '0' || typed > '9'))
        return;
    char title[120];
    Title(LabelOf(m_row), title, sizeof title);
    CKeypadBox pad(title, "");
    pad.SetMoneyMode(8);
    pad.SetSinglePrecision(1);
    if (typed != 0) {
        const char text[2] = {static_cast<char>(typed), 0};
        pad.SetText(text);
    }
    if (pad.Run() != kDialogAccepted)
        return;
    // Written to the credit limit directly, not through the row's offset, which works because the
    // plan has a single money row. A second one would need its offset passed in.
    m_record.SetFloat(M::kFormCreditLimit,
                      static_cast<float>(ParseAmount(NarrowToWide(pad.GetText()))));
}

// The level can be typed as a digit and accepted, or chosen from a button whose answer is the
// level number itself, 0 being none. Accepting an empty entry or leaving the keypad changes
// nothing.
void CMemberFileForm::EditPriceLevel() {
    CKeypadBox pad(kResPriceLevelTitle, "");
    pad.SetNumericMode(1);
    pad.AddButtonRes(kResNone, 0, 0, -1);
    const int32_t levels = g_settings.GetPriceLevelCount();
    // The None button already takes one of the extra places, so n stays below the limit. Levels
    // beyond it have no button.
    for (int32_t n = 1; n <= levels && n < CKeypadBox::kMaxExtraButtons; ++n)
        pad.AddButton(g_settings.GetPriceLevelName(n - 1, 0), n, 0, -1);
    const int32_t answer = pad.Run();
    long value = 0;
    if (answer == kDialogAccepted) {
        if (pad.GetText()[0] == 0)
            return;
        value = std::strtol(pad.GetText(), nullptr, 10);
    } else if (answer >= 0 && answer <= levels && answer < CKeypadBox::kMaxExtraButtons) {
        value = answer;
    } else {
        return;
    }
    // Stops a typed digit above the number of levels: with 4 levels, 7 brings up the message and
    // the record keeps its old level.
    if (value < 0 || value > levels) {
        ShowMessageRes(kResInvalidData, 0);
        return;
    }
    m_record.SetUInt8(M::kFormPriceLevel, static_cast<uint8_t>(value));
}

void CMemberFileForm::EditExpiry() {
    CDateTimePicker picker(0);
    picker.SetMode(CDateTimePicker::kDates);
    constexpr int32_t kNoneChoice = 1;
    picker.AddChoice(kResNone, kNoneChoice);
    const int32_t expiry = m_record.GetInt32(M::kExpiry);
    // Opens on the present expiry when that is a valid time, otherwise on today. None is stored as
    // 0.
    const int answer = picker.Run(IsValidTime(expiry) != 0 ? expiry : GetNowSeconds(), 0);
    if (answer == kNoneChoice)
        m_record.SetInt32(M::kExpiry, 0);
    else if (answer == kDialogAccepted)
        m_record.SetInt32(M::kExpiry, GetMemberExpiryTime(picker.GetStartDay()));
}

// The typed value is the key that opened the editor, or 0 for a click. Category, price level and
// expiry are chosen from lists or pickers and do not use it.
void CMemberFileForm::EditRow(int32_t typed) {
    const Row& p = kRowPlan[m_row];
    switch (p.edit) {
    case Edit::Code:
        EditCode(typed);
        break;
    case Edit::Text:
        EditText(p, typed);
        break;
    case Edit::Phone:
        EditPhone(typed);
        break;
    case Edit::Money:
        EditMoney(typed);
        break;
    case Edit::Category: {
        const int32_t chosen = m_categories.PickCategory();
        // Leaving the list gives -1, which fails this test, so the old category stays.
        if (chosen >= 0 && chosen < CMemberCategoryTable::kCount)
            m_record.SetUInt8(M::kCategory, static_cast<uint8_t>(chosen));
        break;
    }
    case Edit::PriceLevel:
        EditPriceLevel();
        break;
    case Edit::Expiry:
        EditExpiry();
        break;
    }
}

// Moves the value with the left and right arrows, on the category and price level rows alone. It
// stops at the ends and does not wrap. The sum is made as a signed integer, so 0 minus 1 is -1 and
// is refused; as a byte it would become 255.
void CMemberFileForm::StepRow(int32_t delta) {
    const Row& p = kRowPlan[m_row];
    const int32_t top = p.edit == Edit::Category     ? CMemberCategoryTable::kCount - 1
                        : p.edit == Edit::PriceLevel ? g_settings.GetPriceLevelCount()
                                                     : -1;
    if (top < 0)
        return;
    const int32_t value = m_record.GetUInt8(p.offset) + delta;
    if (value >= 0 && value <= top)
        m_record.SetUInt8(p.offset, static_cast<uint8_t>(value));
}

// Each pass redraws the form and handles one event, looking at the rows first, then arrows, then
// keys, and last the buttons.
void CMemberFileForm::Run() {
    for (;;) {
        Build();
        EnableArrowKeys(1);
        EnableCharKeys(1);
        WaitForInput(1, 0);
        bool touched = false;
        // Starting at m_first keeps a new member's code row from reacting to clicks, as the limit
        // on the up arrow below keeps the highlight off it.
        for (int32_t r = m_first; r < kRows && !touched; ++r) {
            if (m_areas[static_cast<size_t>(r)]->IsClicked() != 0) {
                m_row = r;
                EditRow(0);
                touched = true;
            }
        }
        if (touched)
            continue;
        if (IsArrowPending() != 0) {
            const int32_t arrow = GetArrowCode();
            ClearArrowPending();
            if (arrow == kArrowUp && m_row > m_first)
                --m_row;
            else if (arrow == kArrowDown && m_row < kRows - 1)
                ++m_row;
            else if (arrow == kArrowLeft)
                StepRow(-1);
            else if (arrow == kArrowRight)
                StepRow(1);
            continue;
        }
        if (IsKeyPending() != 0) {
            const int32_t key = GetLastKey();
            ClearKeyPending();
            // A printable key opens the editor of the current row with that character already
            // entered, letters in upper case. Space and the control keys fall outside the range,
            // which leaves Enter free to move down a row.
            if (key >= '!' && key <= 'z')
                EditRow(std::toupper(key));
            else if (key == kVkReturn && m_row < kRows - 1)
                ++m_row;
            continue;
        }
        if (m_exit->IsClicked() != 0)
            return;
        if (m_save->IsClicked() != 0) {
            m_club.SaveMember(m_memberId, m_record);
            return;
        }
        // The form stays open after a PIN change, unlike after Save.
        if (m_pin && m_pin->IsClicked() != 0)
            m_club.ChangeMemberPin(m_record, m_memberId);
    }
}

} // namespace

void CClubMember::RunMemberFileForm(MemberRecord& record, int32_t memberId) {
    CMemberFileForm form(*this, record, memberId);
    form.Run();
}

// Checks the present PIN, asks for the new one twice, and saves the record at once. That save
// sends the whole record, so other edits made on the form go with it even if the user later leaves
// by Exit.
void CClubMember::ChangeMemberPin(MemberRecord& record, int32_t memberId) {
    // VerifyMemberPin is given no record, so the member's stored PIN is put into the summary
    // before the call.
    std::memcpy(m_summary.pin, record.Bytes() + M::kPin, sizeof m_summary.pin);
    if (VerifyMemberPin(1, -1, 0) == 0) {
        // A failed check ends the change, unless the employee has the right to override it and
        // also confirms the question.
        if (!g_employeeTable.HasRight118Bit64(kCurrent))
            return;
        CMessageBox ask(0, kResPinNotConfirmed);
        if (ask.Run() != 1)
            return;
    }
    constexpr int32_t kNoneAnswer = 1;
    CKeypadBox first(kResNewPin, "");
    first.SetPasswordMode(1);
    first.SetNumericMode(5);
    // Clearing the PIN is offered only where the club does not make one mandatory.
    if (IsPinMandatory() == 0)
        first.AddButtonRes(kResNone, kNoneAnswer, 0, -1);
    const int32_t answer = first.Run();
    if (answer == kNoneAnswer) {
        first.WipeText();
        std::memset(record.Bytes() + M::kPin, 0, M::kPinSize);
        SaveMember(memberId, record);
        return;
    }
    if (answer != kDialogAccepted) {
        first.WipeText();
        return;
    }
    CKeypadBox second(kResPinConfirm, "");
    second.SetPasswordMode(1);
    second.SetNumericMode(5);
    const int32_t confirmed = second.Run();
    const bool same =
        confirmed == kDialogAccepted && std::strcmp(first.GetText(), second.GetText()) == 0;
    // An empty PIN would be one that an empty entry passes: "None" is the
    // way to clear a PIN, so an empty new PIN is refused.
    const bool empty = first.GetText()[0] == 0;
    if (same && !empty) {
        // The encoded PIN must be copied into the record before m_pinText is wiped.
        const char* stored = EncodePin(first.GetText());
        std::memcpy(record.Bytes() + M::kPin, stored, M::kPinSize);
        WipeBytes(m_pinText, sizeof m_pinText);
    }
    // Both entries are wiped here, ahead of the returns below, so no path leaves them behind. The
    // tests that follow rely on same and empty, worked out while the texts were still there.
    first.WipeText();
    second.WipeText();
    // Leaving the second box ends the change without a message; the mismatch message is for two
    // accepted entries that differ.
    if (confirmed != kDialogAccepted)
        return;
    if (!same) {
        ShowMessageRes(kResPinMismatch, 0);
        return;
    }
    if (empty) {
        ShowMessageRes(kResInvalidData, 0);
        return;
    }
    SaveMember(memberId, record);
}
