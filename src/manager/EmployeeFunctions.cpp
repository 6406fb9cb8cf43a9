// The employee functions of the manager menu kept beside the employee
// table: the bar section of an employee and the status screen with the
// lines of the job profile.
#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "data/SmallTables.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "inventory/BarConfig.h"
#include "link/ServerLink.h"
#include "manager/StatusScreen.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The profile holds 120 status entries of 18 bytes each, starting at byte 157. Within an entry,
// byte 0 is the kind, bytes 1 to 15 the text, byte 16 the colour and byte 17 the flags. Entry 2
// therefore starts at 157 + 2 * 18 = 193 and its text at 194. The accessors below share this
// layout, so a change to one constant moves them all.
constexpr int32_t kEntries = 120;
constexpr int32_t kEntryBase = 157;
constexpr int32_t kEntrySize = 18;
constexpr int32_t kEntryText = 1;
constexpr int32_t kEntryTextSize = 15;
// kPages * kPerPage must stay equal to kEntries (4 * 30 = 120). With more pages the accessors
// would clamp the index and the extra lines would repeat the last entry.
constexpr int32_t kPerPage = 30;
constexpr int32_t kPages = 4;

// The decimal number at p, read up to the first non-digit; 0 when none.
int32_t DecimalAt(const char* p) {
    // Leading blanks are not skipped here, so " 5" gives 0, while "-12x" gives -12 and a sign
    // without digits gives 0.
    int32_t sign = 1;
    if (*p == '-' || *p == '+') {
        sign = *p == '-' ? -1 : 1;
        ++p;
    }
    int64_t v = 0;
    while (*p >= '0' && *p <= '9' && v < 1000000000) {
        v = v * 10 + (*p - '0');
        ++p;
    }
    return static_cast<int32_t>(sign * v);
}

} // namespace

int32_t ParseStatusFirstNumber(const char* text) {
    return DecimalAt(text);
}

int32_t ParseStatusSecondNumber(const char* text) {
    // Skips the first word, whatever it holds, and then the run of blanks. "12 -7" gives -7, and
    // "12" alone gives 0 because no blank is found. The blanks must be passed over here because
    // DecimalAt stops at one.
    const char* blank = text;
    while (*blank != 0 && *blank != ' ')
        ++blank;
    if (*blank == 0)
        return 0;
    while (*blank == ' ')
        ++blank;
    return DecimalAt(blank);
}

int32_t StatusLineY(int32_t row) {
    // Gives the middle of one of 15 equal rows between y 3 and y 288, each 19 high. Row 0 gives 3
    // + 9 = 12, row 1 gives 3 + 28 = 31 and row 14 gives 3 + 275 = 278, the fraction being cut
    // off.
    return 3 + static_cast<int32_t>((288 - 3) * (row + 0.5) / 15.0);
}

int32_t CEmployeeTable::GetStatusEntryKind(int32_t i, int32_t e) const {
    // The clamp keeps the read inside the entries: an index below 0 reads entry 0 and one above
    // 119 reads entry 119. The other accessors do the same.
    return GetProfile(e)->GetUInt8(
        static_cast<size_t>(kEntryBase + kEntrySize * ClampInt(0, i, kEntries - 1)));
}

const char* CEmployeeTable::GetStatusEntryText(int32_t i, int32_t e) const {
    // The result points into a scratch buffer and not to memory of the caller's own, so it must
    // not be freed.
    char* out = NextScratchBuffer();
    GetProfile(e)->CopyText(
        static_cast<size_t>(kEntryBase + kEntrySize * ClampInt(0, i, kEntries - 1) + kEntryText),
        kEntryTextSize, out, kScratchBufferSize);
    return out;
}

int32_t CEmployeeTable::GetStatusEntryNumber(int32_t i, int32_t e) const {
    // The entry has no number field of its own; both numbers are parsed from its text at each
    // call.
    return ParseStatusFirstNumber(GetStatusEntryText(i, e));
}

int32_t CEmployeeTable::GetStatusEntrySecondNumber(int32_t i, int32_t e) const {
    return ParseStatusSecondNumber(GetStatusEntryText(i, e));
}

int32_t CEmployeeTable::GetStatusEntryColour(int32_t i, int32_t e) const {
    // The colour byte is one higher than the palette index so that 0 can stand for the default
    // colour: 1 picks palette colour 0 and 41 picks 40.
    const int32_t n = GetProfile(e)->GetUInt8(
        static_cast<size_t>(kEntryBase + kEntrySize * ClampInt(0, i, kEntries - 1) + 16));
    return n == 0 ? GetUiColor(kUiStatusEntryDefault) : GetPaletteColor(n - 1);
}

bool CEmployeeTable::IsStatusEntryLarge(int32_t i, int32_t e) const {
    // Only bit 0 of the flag byte counts; the other bits do not affect the size.
    return (GetProfile(e)->GetUInt8(
                static_cast<size_t>(kEntryBase + kEntrySize * ClampInt(0, i, kEntries - 1) + 17)) &
            0x01) != 0;
}

// Returns 1 only when the section was stored in the table and PutEmployee succeeded. A cancelled
// keypad, a number out of range and a failed PutEmployee all return 0 and leave the record as it
// was.
int32_t CEmployeeTable::ChooseBarSection(int32_t employee) {
    const int32_t n = MapIndex(employee, 0, 0);
    // Both limits fit the 16-bit record field that the section is cast to below.
    const int32_t upper = g_barConfig.IsKindFamily2() != 0 ? 39 : 9999;
    CScreenWindow window(0, 1, 0, 0);
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(kResSectionQuestion));
    CKeypadBox keypad(title, "");
    keypad.SetNumericMode(4);
    const int32_t station = g_commerceSetup.GetBarSectionForMode(0, -1);
    const int32_t own = GetBarSection(n, 0);
    char label[2][160];
    std::snprintf(label[0], sizeof label[0], "%s#%ld\r(%s)", GetResText(kResSection),
                  static_cast<long>(station), GetResText(kResWorkstation));
    std::snprintf(label[1], sizeof label[1], "%s#%ld\r(%s)", GetResText(kResSection),
                  static_cast<long>(own), GetResText(kResEmployee711));
    keypad.AddButton(label[0], 1, 0, -1);
    keypad.AddButton(label[1], 2, 0, -1);
    int32_t result = keypad.Run();
    // The two buttons end the keypad with their own codes, 1 and 2. Their section is written into
    // the keypad as if typed, so it passes through the same parsing and range check as an entry by
    // hand.
    if (result == 1 || result == 2) {
        char number[24];
        std::snprintf(number, sizeof number, "%ld", static_cast<long>(result == 1 ? station : own));
        keypad.SetText(number);
        result = kDialogAccepted;
    }
    if (result != kDialogAccepted)
        return 0;
    // Text without digits parses as 0, which is within the range and is stored as section 0.
    const long section = std::strtol(keypad.GetText(), nullptr, 10);
    if (section < 0 || section > upper) {
        ShowRangeMessage(0, upper);
        return 0;
    }
    EmployeeRecord& r = m_records[n];
    // The old value has to be read before the record is overwritten. PutEmployee receives only the
    // index, so the new section must already be in the table when it is called.
    const int16_t previous = r.GetInt16(EmployeeRecord::kBarSection);
    r.SetInt16(EmployeeRecord::kBarSection, static_cast<int16_t>(section));
    if (PutEmployee(n) == 0) {
        // The server never got the new section: keep the table as the
        // server has it, and say so.
        r.SetInt16(EmployeeRecord::kBarSection, previous);
        ShowMessageRes(kResNotDone, 0);
        return 0;
    }
    return 1;
}

// Shows the entries of one employee's profile, 30 to a page, until Exit is clicked. Each round
// requests the figures, builds the window anew, draws the page, waits for input and then evaluates
// the clicks. The return value is 0 in every case.
int32_t CEmployeeTable::RunStatusScreen(int32_t employee) {
    CDepartmentTable departments;
    StatusScreenLayout layout;
    // Kinds and numbers are collected once for all 120 entries, before the first request, because
    // RequestStatusScreen and FormatStatusLine take the whole layout and not just the current
    // page.
    for (int32_t i = 0; i < kEntries; ++i) {
        layout.kinds[i] = GetStatusEntryKind(i, employee);
        layout.first[i] = GetStatusEntryNumber(i, employee);
        layout.second[i] = GetStatusEntrySecondNumber(i, employee);
    }
    StatusScreenFigures figures;
    int32_t page = 0;
    bool refresh = true;
    for (;;) {
        if (refresh)
            RequestStatusScreen(employee, layout, figures);
        refresh = false;
        // The window is declared before the buttons that hold a pointer to it. Locals are
        // destroyed in reverse order, so the buttons go first at the end of each round.
        auto window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
        auto background = std::make_unique<CButton>(
            3, 3, 236, 288, GetUiColor(kUiEmployeeFunctionsBackground), "", 0, window.get(), 0);
        background->Draw();
        background->SetVisible(0);
        for (int32_t k = 0; k < kPerPage; ++k) {
            // The first 15 entries of a page fill the left half and the next 15 the right. On page
            // 2, k = 17 is entry 77, in row 2 of the right half.
            const int32_t i = page * kPerPage + k;
            const bool right = k >= 15;
            const int32_t y = StatusLineY(k % 15);
            const int32_t size = IsStatusEntryLarge(i, employee) ? 8 : 5;
            const int32_t colour = GetStatusEntryColour(i, employee);
            const StatusLine line =
                FormatStatusLine(i, GetStatusEntryText(i, employee), layout, figures, departments);
            if (line.text.empty())
                continue;
            // A text wider than its half at the entry's size is drawn at the
            // largest smaller size at which it stays inside the half.
            const int32_t drawn = StatusTextSize(line, right, size);
            // Right-aligned lines are anchored at the right edge of their half (109 or 226), the
            // others at its left edge (8 or 124).
            if (line.rightAligned)
                window->DrawTextRight(right ? 226 : 109, y, drawn, colour, line.text.c_str(), -1, 0,
                                      0);
            else
                window->DrawText(right ? 124 : 8, y, drawn, colour, line.text.c_str(), -1, 0, 0);
        }
        // Returns a button even when it is not shown, so the click tests further down never meet a
        // null pointer.
        const auto arrow = [&window](int32_t x1, int32_t x2, int32_t image, bool shown) {
            auto b = std::make_unique<CButton>(
                x1, 288, x2, 316, GetUiColor(kUiEmployeeFunctionsArrowFill), "",
                GetUiColor(kUiEmployeeFunctionsArrowInk), window.get(), 0);
            b->SetImage(g_iconLibrary.GetBuiltIn(image), 0);
            if (shown)
                b->Draw();
            else
                b->SetVisible(0);
            return b;
        };
        auto previous = arrow(3, 61, kImgArrowLeft, page > 0);
        auto next = arrow(61, 119, kImgArrowRight, page < kPages - 1);
        auto exitButton =
            std::make_unique<CButton>(177, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                                      GetUiColor(kUiExitInk), window.get(), 0);
        exitButton->Draw();
        // Byte 2317 directly follows the last entry (157 + 120 * 18). It is read from the current
        // employee's profile, not from that of the employee on show. A value of 12 sets a timeout
        // of 60, and 0 sets the same value as on leaving the screen.
        SetInputTimeout(5 * Byte(kCurrent, 2317));
        WaitForInput(1, 0);
        // The figures are requested again in the next round however the wait ended, not only after
        // a page change.
        refresh = true;
        if (exitButton->IsClicked() != 0)
            break;
        // The page is tested along with the click, so it stays within 0 to 3 and a hidden arrow
        // has no effect.
        if (page < kPages - 1 && next->IsClicked() != 0)
            ++page;
        else if (page > 0 && previous->IsClicked() != 0)
            --page;
    }
    // The timeout was set for this screen's wait and would otherwise stay in force after it.
    SetInputTimeout(0);
    return 0;
}
