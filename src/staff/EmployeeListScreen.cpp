// The employee chooser. The options are read once per Run: the status
// request first (deposits before working before the driver lists), then the
// listing tests, then the pages of 24 buttons.
#include "staff/EmployeeListScreen.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Numbers.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"

namespace {

// A column is 233 / 3 = 77.67 wide. The fraction is kept until an edge is converted to whole
// units, and a right edge uses the same expression as the left edge of the next column, so
// neighbours meet without gaps.
constexpr float kColumnWidth = (236.0f - 3.0f) / 3.0f;
// Each row is 34.125 high, so eight rows run from 15 to 288, where the fixed buttons begin. Eight
// rows of three make up kPerPage; change these together.
constexpr float kRowHeight = (288.0f - 15.0f) / 8.0f;

// The button is returned whether shown or hidden, so Run can ask each fixed button for a click
// without testing for null.
std::unique_ptr<CButton> MakeFixedButton(CPanel* window, int32_t x1, int32_t x2, uint32_t label,
                                         int32_t fillId, int32_t inkId, bool shown) {
    auto button = std::make_unique<CButton>(x1, 288, x2, 316, GetUiColor(fillId), label,
                                            GetUiColor(inkId), window, 0);
    if (shown)
        button->Draw();
    else
        button->SetVisible(0);
    return button;
}

} // namespace

CEmployeeListScreen::CEmployeeListScreen(const char* title) : CScreenWindow(0, 1, 0, 0) {
    // At most 998 characters plus the terminator fill the 999 bytes of m_title; a null title
    // becomes an empty one.
    std::snprintf(m_title, sizeof m_title, "%.998s", title != nullptr ? title : "");
}

CEmployeeListScreen::~CEmployeeListScreen() = default;

// The block must hold 200 bytes. A value other than 1 is stored as 0, so a byte of 2 does not mark
// the employee.
void CEmployeeListScreen::SetFilter(const uint8_t* block) {
    for (int32_t n = 0; n < kStatusBlockSize; ++n)
        m_filter[n] = block[n] == 1 ? 1 : 0;
}

bool CEmployeeListScreen::IsInFilter(int32_t employee) const {
    return m_filter[ClampInt(0, employee, kStatusBlockSize - 1)] == 1;
}

// When the request cannot be opened, the earlier marks stay as they were and 0 is returned.
int32_t CEmployeeListScreen::FetchBlock(const char* command) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest(command, 0, 0) == 0)
        return 0;
    uint8_t block[kStatusBlockSize] = {};
    g_serverLink->ReceiveBlock(block, kStatusBlockSize);
    g_serverLink->CloseRequest();
    SetFilter(block);
    return 1;
}

// The order of the tests is the priority: with deposits requested, the working and driver options
// ask nothing. Only a successful deposit or working request sets m_statusFetched, which switches
// FillColourFor to the status colours.
void CEmployeeListScreen::FetchStatus() {
    if (m_fetchDeposits != 0) {
        if (FetchBlock("WHOHASDEPOSIT") != 0)
            m_statusFetched = 1;
    } else if (m_fetchWorking != 0) {
        if (FetchBlock("WHOSWORKING") != 0)
            m_statusFetched = 1;
    } else if (m_driversListed != 0 && m_driversUnlisted != 0) {
        // With both driver options set, marked and unmarked employees pass alike, so no request is
        // needed and the marks are cleared.
        std::memset(m_filter, 0, sizeof m_filter);
    } else if (m_driversListed != 0 || m_driversUnlisted != 0) {
        // m_statusFetched stays unset here, so a driver list keeps its role or plain colours.
        FetchBlock("DRIVERSSTATUS");
    }
}

// The caller's array needs room for 200 numbers, since every employee may pass.
int32_t CEmployeeListScreen::BuildCandidates(int32_t* out) const {
    const bool byDriver = m_driversListed != 0 || m_driversUnlisted != 0;
    const bool roleMatters = g_deliverySettings.UsesDriverStatusFilter() != 0;
    int32_t count = 0;
    for (int32_t n = 0; n < kStatusBlockSize; ++n) {
        const bool marked = m_filter[n] == 1;
        if (byDriver) {
            // The role counts only while this delivery setting is on; otherwise the marks alone
            // decide among the driver options.
            if (roleMatters && !g_employeeTable.IsDriver(n))
                continue;
            // With only the unlisted option set, a marked employee is skipped and an unmarked one
            // goes on to the remaining tests.
            if (!((m_driversListed != 0 && marked) || (m_driversUnlisted != 0 && !marked)))
                continue;
        }
        if (m_includeNoAccess == 0 && g_employeeTable.HasNoAccess(n))
            continue;
        if (!g_employeeTable.IsUsed(n))
            continue;
        if (g_employeeTable.HasNoPin(n))
            continue;
        if (m_filterOnly != 0 && !marked)
            continue;
        out[count++] = n;
    }
    return count;
}

// Status colours win over role colours. The index is not clamped here, so callers pass a number
// taken from the candidate list.
int32_t CEmployeeListScreen::FillColourFor(int32_t employee) const {
    if (m_statusFetched != 0)
        return GetPaletteColor(m_filter[employee] == 1 ? 10 : 7);
    if (m_roleColours != 0)
        return g_settings.GetColourOption(g_employeeTable.GetRoleCode(employee));
    return GetPaletteColor(7);
}

// The status and the list are fetched once, so paging never changes who is listed.
int32_t CEmployeeListScreen::Run(int32_t showExit) {
    FetchStatus();
    int32_t listed[kStatusBlockSize] = {};
    const int32_t count = BuildCandidates(listed);
    // Pages count from 0: 24 employees give 23 / 24 = 0, a single page, and 25 give 24 / 24 = 1, a
    // second one.
    const int32_t lastPage = count > 0 ? (count - 1) / kPerPage : 0;
    // Nobody listed and Exit hidden would leave no way out: Exit is shown then.
    const bool exitShown = showExit != 0 || count == 0;
    int32_t page = 0;
    // Each pass redraws the screen and rebuilds its buttons, so a new page number takes effect on
    // the next pass.
    for (;;) {
        Draw();
        DrawTextCentred(GetHalfWidth(), 8, 5, GetUiColor(kUiTitleText), m_title, -1, 0);
        auto exitButton =
            MakeFixedButton(this, 159, 236, kResExit, kUiExitFill, kUiExitInk, exitShown);
        auto back = MakeFixedButton(this, 3, 80, kResPageBack, kUiPageButtonFill, kUiPageButtonInk,
                                    lastPage > 0);
        auto forward = MakeFixedButton(this, 80, 159, kResNextPage, kUiPageButtonFill,
                                       kUiPageButtonInk, lastPage > 0);

        std::unique_ptr<CButton> buttons[kPerPage];
        int32_t numbers[kPerPage] = {};
        int32_t shown = 0;
        // With 30 employees, page 1 takes list entries 24 to 29 and stops after six buttons.
        for (int32_t k = 0; k < kPerPage && page * kPerPage + k < count; ++k) {
            const int32_t n = listed[page * kPerPage + k];
            const int32_t c = k % 3;
            const int32_t r = k / 3;
            // Buttons fill row by row: k = 4 gives column 1, row 1, which spans 80 to 158 across
            // and 49 to 83 down.
            buttons[k] = std::make_unique<CButton>(
                3 + static_cast<int32_t>(static_cast<float>(c) * kColumnWidth),
                15 + static_cast<int32_t>(static_cast<float>(r) * kRowHeight),
                3 + static_cast<int32_t>(static_cast<float>(c + 1) * kColumnWidth),
                15 + static_cast<int32_t>(static_cast<float>(r + 1) * kRowHeight), FillColourFor(n),
                g_employeeTable.GetNameAt(n), GetPaletteColor(0), this, 0);
            buttons[k]->Draw();
            numbers[k] = n;
            shown = k + 1;
        }

        WaitForInput(1, 0);

        int32_t chosen = -1;
        for (int32_t k = 0; k < shown; ++k) {
            if (buttons[k] && buttons[k]->IsClicked() != 0) {
                chosen = numbers[k];
                break;
            }
        }
        // The choice is already held in chosen, so the employee buttons can go before the method
        // returns or turns the page.
        for (auto& button : buttons)
            button.reset();
        if (chosen >= 0)
            return chosen;
        // Paging wraps at both ends. With a single page lastPage is 0, so either direction stays
        // on page 0.
        if (back->IsClicked() != 0)
            page = page == 0 ? lastPage : page - 1;
        else if (forward->IsClicked() != 0)
            page = page == lastPage ? 0 : page + 1;
        else if (exitButton->IsClicked() != 0)
            return -1;
    }
}
