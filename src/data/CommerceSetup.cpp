/*
 * Turns the raw bytes of the setup record into usable answers and runs the few actions that depend
 * on them. The getters read fixed offsets at every call and cache nothing, so they follow whatever
 * the record holds at that moment. Several fields are stored as value plus one, which leaves 0
 * free to mean "not set". Some answers also depend on the current order, the price mode, the
 * station options or the clock. For prompts, RunServicePrompt asks IsPromptDue about each block
 * and passes the due ones to ShowPrompt, which carries out the touched choice and marks the block
 * on the order.
 */
#include "data/CommerceSetup.h"

#include "base/Numbers.h"
#include "catalogue/PriceModeTable.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/StationOptions.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/InputWait.h"
#include "inventory/BarConfig.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "payments/EftContext.h"
#include "platform/Clock.h"
#include "printing/PrintJob.h"
#include "widgets/Button.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int32_t kTitleLines = 0;
constexpr int32_t kFooterLines = 150;
constexpr int32_t kLineSize = 30;
// One map per mode 0..2: a flag byte, then 20 entries of 5 bytes. The three maps end at byte 926.
constexpr int32_t kBarMaps = 608;
constexpr int32_t kBarMapSize = 106;
// Two blocks. Inside a block: flags at 0, title at 1, ten captions of 25 bytes from 26, ten action
// bytes from 276 and ten int32 arguments from 286.
constexpr int32_t kPrompts = 1062;
constexpr int32_t kPromptSize = 386;
constexpr int32_t kPromptChoices = 10;
constexpr int32_t kTextAlignLeft = 1;

// A stored "value + 1" less one; the smallest int32 stays itself, so that a
// server value cannot overflow.
int32_t LessOne(int32_t value) {
    return value == INT32_MIN ? value : value - 1;
}

// hour x 100 + minute of the local time now.
int32_t LocalHhmmNow() {
    PlatCalendar local{};
    // A failed conversion counts as midnight (0).
    if (!PlatUtcSecondsToLocal(GetNowSeconds(), &local))
        return 0;
    // 14:05 becomes 1405, the form in which the record's window limits are compared.
    return local.hour * 100 + local.minute;
}

// start <= now <= end, or past midnight when start >= end.
bool IsInWindow(int32_t start, int32_t end) {
    // A window of 2200 to 200 holds 2330 and 130 but not 1200. Equal limits take the second test,
    // which is then true at every time of day.
    int32_t now = LocalHhmmNow();
    if (start < end)
        return start <= now && now <= end;
    return now >= start || now <= end;
}

// Today at 12:00:00 local time.
int32_t TodayAtNoon() {
    PlatCalendar local{};
    PlatUtcSecondsToLocal(GetNowSeconds(), &local);
    // Fixing the hour keeps the day count in GetStartPage the same from morning to night.
    local.hour = 12;
    local.minute = 0;
    local.second = 0;
    return static_cast<int32_t>(PlatLocalToUtcSeconds(local));
}

} // namespace

const char* CCommerceSetup::GetTitleLine(int32_t i) {
    return m_record.TerminatedText(static_cast<size_t>(kTitleLines + kLineSize * ClampInt(0, i, 4)),
                                   kLineSize);
}

bool CCommerceSetup::IsFooterLineEnlarged(int32_t i) const {
    return U8(kFooterLines + kLineSize * ClampInt(0, i, 9)) == '&';
}

const char* CCommerceSetup::GetFooterLine(int32_t i) {
    const char* line = m_record.TerminatedText(
        static_cast<size_t>(kFooterLines + kLineSize * ClampInt(0, i, 9)), kLineSize);
    // The leading '&' is only a marker and must not be printed. A line holding nothing else
    // becomes empty, and PrintFooter skips it.
    return IsFooterLineEnlarged(i) ? line + 1 : line;
}

int32_t CCommerceSetup::PrintFooter(CPrintJob& job) {
    for (int32_t i = 0; i < 10; ++i) {
        const char* text = GetFooterLine(i);
        // Empty lines are left out entirely, so they leave no blank row on the paper.
        if (text[0] == 0)
            continue;
        bool enlarged = IsFooterLineEnlarged(i);
        job.AppendText("[CENTER]");
        if (enlarged)
            job.AppendText("[MAXSIZE]");
        job.AppendFormat("[ST]%s[/ST]", text);
        if (enlarged)
            job.AppendText("[/MAXSIZE]");
        job.AppendText("[/CENTER][CR][LF]");
    }
    return 1;
}

int32_t CCommerceSetup::GetDefaultDepartment() const {
    return ClampInt(0, S8(456), 39);
}
int32_t CCommerceSetup::GetDefaultPrinter() const {
    return ClampInt(0, S8(467), 96);
}
int32_t CCommerceSetup::GetSecondDefaultPrinter() const {
    return ClampInt(0, S8(468), 96);
}

bool CCommerceSetup::IsOption477Bit1() const {
    // The bit in the record is not enough; the station option must be set as well.
    return Bits(477, 1) && g_stationOptions.IsOption43Set();
}

int32_t CCommerceSetup::GetColourScheme() const {
    int32_t scheme = S8(483);
    // Schemes from 2 up fall back to 0 unless the station allows them; 0 and 1 need no permission.
    if (scheme >= 2 && !g_stationOptions.AllowsExtraColourSchemes())
        return 0;
    return scheme;
}

int32_t CCommerceSetup::GetStartPageForMode(int32_t mode) const {
    int32_t value = I16(493 + 2 * ClampInt(0, mode, 3));
    // Each menu has 100 pages, so three menus allow 0..299.
    return ClampInt(0, value, g_settings.GetMenuCount() * 100 - 1);
}

int32_t CCommerceSetup::GetStationFloorPlan() const {
    return ClampInt(0, S8(501), 100);
}
int32_t CCommerceSetup::GetOption510() const {
    return ClampInt(0, S8(510), 49);
}
int32_t CCommerceSetup::GetInventoryLocation() const {
    return ClampInt(0, S8(518), 49);
}
int32_t CCommerceSetup::GetImageSetNumber() const {
    return ClampInt(0, S8(531), 9);
}

bool CCommerceSetup::ModeBits(int32_t kind, int32_t mask) const {
    // Each kind has its own byte, 512..515, and the mask picks the switch within it.
    return Bits(512 + ClampInt(0, kind, 3), mask);
}

// Maps 1..4 to 7..10 and 5..21 to 12..28. No stored code yields 11, and anything else yields 0.
int32_t CCommerceSetup::GetDeviceCode() const {
    int32_t code = S8(524);
    if (code >= 1 && code <= 4)
        return code + 6;
    if (code >= 5 && code <= 21)
        return code + 7;
    return 0;
}

uint16_t CCommerceSetup::GetEftDeviceNumber() const {
    // Byte 527 decides whether the record's own number is used. That number is stored from 0, so 0
    // is returned as 1.
    if (U8(527) != 0)
        return static_cast<uint16_t>(m_record.GetUInt16(932) + 1);
    return g_eftContext.GetDeviceNumber();
}

int32_t CCommerceSetup::GetCurrentOrderType() const {
    // The result indexes runs of four fields in the record (bytes 592..595 and the int16 values
    // from 584), so it has to stay within 0..3.
    int32_t type = 0;
    if (g_orderDoc.IsDelivery())
        type = 3;
    if (g_orderDoc.IsQuickService())
        type = 1;
    if (g_orderDoc.IsNewTableOrder())
        type = 2;
    if (g_orderDoc.IsQuickServiceMode5())
        type = 2;
    return type;
}

int32_t CCommerceSetup::GetOrderTypeOption592() const {
    return ClampInt(0, U8(592 + GetCurrentOrderType()), 3);
}

bool CCommerceSetup::TestOption928Bit(int32_t n) const {
    // The clamp keeps the shift valid, and only the low 16 bits can be tested: n = 20 tests bit
    // 15.
    return (m_record.GetUInt32(928) & (1u << ClampInt(0, n, 15))) != 0;
}

int32_t CCommerceSetup::GetModeItem(int32_t kind) const {
    // Items are stored plus one. A stored 0 and a stored 1 both return item 0, so only HasModeItem
    // can tell "none" from the first item.
    return ClampInt(0, m_record.GetUInt16(static_cast<size_t>(946 + 2 * ClampInt(0, kind, 3))) - 1,
                    63999);
}

bool CCommerceSetup::HasModeItem(int32_t kind) const {
    return m_record.GetUInt16(static_cast<size_t>(946 + 2 * ClampInt(0, kind, 3))) > 0;
}

int32_t CCommerceSetup::GetStartPage(int32_t ignoreOrderType) const {
    int32_t page;
    // -1 hands the choice to the start page of the current price mode; the daily rotation below
    // then does not apply.
    if (I16(451) == -1) {
        page = GetStartPageForMode(g_priceModeTable.GetCurrentMode());
    } else {
        page = ClampInt(0, I16(451), g_settings.GetMenuCount() * 100 - 1);
        int32_t reference = m_record.GetInt32(938);
        if (IsValidTime(reference) != 0) {
            int32_t d = TodayAtNoon() - reference;
            int32_t length = S8(583);
            // Excluding a negative length keeps the divisor below at 1 or more. A reference that
            // is not in the past leaves the page as it is.
            if (d > 0 && length >= 0) {
                // The page moves on by one a day and starts over after length + 1 days. With page
                // 10, length 6 and 9 full days, the step is 9 % 7 = 2 and the page is 12. A sum of
                // 100 or more keeps the base page.
                int32_t step = (d / 86400) % (length + 1);
                if (page + step < 100)
                    page += step;
            }
        }
    }
    // A page set for the order type replaces whatever was found above. It is stored plus one, so 0
    // means no such page.
    if (ignoreOrderType == 0) {
        int32_t typed = I16(584 + 2 * GetCurrentOrderType());
        if (typed > 0)
            page = typed - 1;
    }
    return page;
}

bool CCommerceSetup::IsTimedPageActive() const {
    // The page is stored plus one, so 0 means that no timed page is set and the window is not
    // looked at.
    if (m_record.GetInt32(1054) == 0)
        return false;
    return IsInWindow(I16(1058), I16(1060));
}

int32_t CCommerceSetup::GetTimedPage() const {
    // With nothing stored this also gives page 0, so IsTimedPageActive has to be asked first.
    return ClampInt(0, LessOne(m_record.GetInt32(1054)), g_settings.GetMenuCount() * 100);
}

bool CCommerceSetup::IsWithinTimeWindow() const {
    if (!Bits(477, 2))
        return false;
    return IsInWindow(I16(461), I16(463));
}

int32_t CCommerceSetup::GetPriceModeForOrderType(int32_t type) const {
    static const int32_t kOffsets[4] = {465, 457, 502, 458};
    if (type < 0 || type > 3)
        return -1;
    // Stored 0 means no price mode and returns -1, the same as an unknown order type; stored 3
    // returns mode 2.
    return ClampInt(0, S8(kOffsets[type]), 4) - 1;
}

bool CCommerceSetup::IsFloorPlanOn(int32_t ignoreToggle) const {
    // The setup must ask for the floor plan in either case; ignoreToggle only bypasses the switch
    // held in memory.
    return U8(kFloorPlanOffset) == 1 && (m_floorPlanToggle != 0 || ignoreToggle != 0);
}

int32_t CCommerceSetup::ToggleFloorPlan(int32_t toggle) {
    // With 0 the call only reads the current state.
    if (toggle != 0)
        m_floorPlanToggle = m_floorPlanToggle == 0 ? 1 : 0;
    return m_floorPlanToggle;
}

int32_t CCommerceSetup::GetModeDevice(int32_t kind, int32_t which) const {
    kind = ClampInt(0, kind, 3);
    // For the first device 0 means the default printer. For the second, 0 means none, 1 means the
    // default printer and higher values are device plus one, so 5 names device 4.
    if (which == 0) {
        int32_t device = S8(533 + kind);
        return device != 0 ? ClampInt(1, device, 96) : GetDefaultPrinter();
    }
    if (which == 1) {
        int32_t device = S8(542 + kind);
        if (device == 0)
            return 0;
        return device < 2 ? GetDefaultPrinter() : ClampInt(1, device - 1, 96);
    }
    return 0;
}

bool CCommerceSetup::HasModeDevice(int32_t kind, int32_t which) const {
    // Looks at the stored byte only. For the first device this can be false while GetModeDevice
    // still returns the default printer.
    kind = ClampInt(0, kind, 3);
    if (which == 0)
        return S8(533 + kind) != 0;
    if (which == 1)
        return S8(542 + kind) != 0;
    return false;
}

bool CCommerceSetup::IsModeDeviceFlagged(int32_t kind) const {
    // Devices count from 1 here and from 0 in the flag lookup; no device becomes -1 and ends the
    // test.
    int32_t device = GetModeDevice(kind, 0) - 1;
    return device >= 0 && g_idStore.IsDeviceFlagSet(device);
}

int32_t CCommerceSetup::GetBarSection(int32_t mode, int32_t index) const {
    // The station number is the starting value. It stays when bar sections are not in use and byte
    // 503 is outside 2..40; a byte of 5 selects section 4.
    int32_t section = ClampInt(0, g_idStore.GetStationNumber(), 39);
    if (g_barConfig.UsesBarSections() != 0) {
        section = GetBarSectionForMode(mode, index);
    } else {
        int32_t own = S8(503);
        if (own >= 2 && own <= 40)
            section = own - 1;
    }
    return section;
}

int32_t CCommerceSetup::GetBarSectionForMode(int32_t mode, int32_t index) const {
    // The general section comes first, a positive value for mode 1 or 2 replaces it, and the map
    // entry has the last word when it holds a section. A negative index skips the map.
    int32_t section = I16(520);
    if (mode == 1 && I16(602) > 0)
        section = I16(602);
    if (mode == 2 && I16(606) > 0)
        section = I16(606);
    if (index >= 0)
        section = GetMappedBarSection(mode, index, section);
    if (g_barConfig.IsKindFamily2() != 0)
        section = ClampInt(0, section, 39);
    return section;
}

int32_t CCommerceSetup::GetMappedBarSection(int32_t mode, int32_t index, int32_t fallback) const {
    if (mode < 0 || mode > 2 || index < 1 || index > 20)
        return fallback;
    int32_t map = kBarMaps + kBarMapSize * mode;
    if (!Bits(map, 1))
        return fallback;
    // The section is an int16 two bytes into the entry. For mode 1 and index 3 the map starts at
    // 714 and the section is read at 714 + 1 + 10 + 2 = 727.
    int32_t section = I16(map + 1 + 5 * (index - 1) + 2);
    return section >= 1 ? section : fallback;
}

int32_t CCommerceSetup::GetBarOptionForMode(int32_t mode) const {
    if (mode == 1)
        return S8(600);
    if (mode == 2)
        return S8(604);
    return 0;
}

int32_t CCommerceSetup::GetDrawerDevice(int32_t which) const {
    // Codes 0..5 of each nibble; 0 and 5 swap the printer's two drawers
    // between the first and the second drawer.
    static const int32_t kDevices[2][6] = {{0, 2, 3, 4, 5, 1}, {1, 2, 3, 4, 5, 0}};
    if (which != 0 && which != 1)
        return -1;
    // The low nibble belongs to the first drawer and the high nibble to the second. Byte 0x10
    // gives device 0 for the first (code 0) and device 2 for the second (code 1).
    int32_t code = which == 0 ? (U8(519) & 0x0F) : (U8(519) >> 4);
    return code <= 5 ? kDevices[which][code] : -1;
}

int32_t CCommerceSetup::OpenDrawerAndLog(int32_t which, int32_t eventCode) {
    int32_t device = GetDrawerDevice(which);
    // Only the printer's own drawers can be opened here; other devices return 0 and nothing is
    // logged.
    if (device != 0 && device != 1)
        return 0;
    if (g_printJob.OpenDrawer(device) == 0)
        return 0;
    // Logging comes after the drawer has opened and does not change the result: without a server
    // link, or with a code outside 0..199, the call still returns 1.
    if (eventCode >= 0 && eventCode <= 199 && g_serverLink != nullptr &&
        g_serverLink->OpenRequest("INSERTEVENEMENTDIVERS", 0, 0) != 0) {
        g_serverLink->SendBlock(&eventCode, sizeof eventCode);
        g_serverLink->CloseRequest();
    }
    return 1;
}

int32_t CCommerceSetup::GetDrawerState(int32_t which, int32_t argument) const {
    int32_t device = GetDrawerDevice(which);
    if (device == 0 || device == 1)
        return CPrintJob::AlwaysZero(device, argument);
    return device >= 2 ? 3 : 0;
}

bool CCommerceSetup::IsPromptDue(int32_t block, int32_t phase) const {
    // Bit 1 enables the prompt, bit 2 selects phase 1 instead of 0, and the bits from 4 up name
    // the kinds of order. Flags of 13 (1 + 4 + 8) mean phase 0 for existing and new table orders.
    int32_t flags = U8(kPrompts + kPromptSize * block);
    if ((flags & 1) == 0)
        return false;
    // Set by ShowPrompt once a choice is made, so the same order is not asked again.
    if (g_orderDoc.IsAutoItemAdded(block) != 0)
        return false;
    if (((flags & 2) != 0 ? 1 : 0) != phase)
        return false;
    return (g_orderDoc.IsExistingTableOrder() && (flags & 4) != 0) ||
           (g_orderDoc.IsNewTableOrder() && (flags & 8) != 0) ||
           (g_orderDoc.IsQuickService() && (flags & 16) != 0) ||
           (g_orderDoc.IsDelivery() && (flags & 32) != 0) ||
           (g_orderDoc.IsQuickServiceMode5() && (flags & 64) != 0) ||
           (g_orderDoc.IsExistingRunningBill() && (flags & 128) != 0);
}

bool CCommerceSetup::ShowPrompt(int32_t block, const Rect& rect, CPanel* parent) {
    int32_t base = kPrompts + kPromptSize * block;
    bool anyChoice = false;
    bool beyondFifth = false;
    for (int32_t i = 0; i < kPromptChoices; ++i) {
        if (U8(base + 276 + i) != 0) {
            anyChoice = true;
            beyondFifth = beyondFifth || i > 4;
        }
    }
    // Two rows are kept for the title, followed by five or ten choices. At a height of 420 with no
    // choice past the fifth, a row is 60 and the first choice spans 120 to 180.
    double rowHeight = RectHeight(rect) / (beyondFifth ? 12.0 : 7.0);
    char title[32];
    // The precision stops the read after 24 characters, so a title filling its field cannot run
    // into the first caption.
    std::snprintf(title, sizeof title, "%.24s",
                  reinterpret_cast<const char*>(m_record.Bytes() + base + 1));
    // Input that hits no choice starts another pass, which builds and draws the panel again.
    for (;;) {
        CButton panel(rect.left, rect.top, rect.right, rect.bottom, GetUiColor(kUiPromptPanelFill),
                      "", 0, parent, 0);
        panel.Draw();
        panel.DrawText(3, 15, 3, GetUiColor(kUiPopupText), title, -1, 0, 0);
        // Declared after the panel, so the buttons are destroyed before the parent they were
        // given.
        std::unique_ptr<CButton> choices[kPromptChoices];
        for (int32_t i = 0; i < kPromptChoices; ++i) {
            if (U8(base + 276 + i) == 0)
                continue;
            char caption[32];
            std::snprintf(caption, sizeof caption, "%.24s",
                          reinterpret_cast<const char*>(m_record.Bytes() + base + 26 + 25 * i));
            choices[i] = std::make_unique<CButton>(
                0, static_cast<int32_t>((i + 2) * rowHeight), RectWidth(rect),
                static_cast<int32_t>((i + 3) * rowHeight), GetUiColor(kUiPromptChoiceFill), caption,
                GetUiColor(kUiPromptChoiceInk), &panel, 0);
            choices[i]->SetTextAlign(kTextAlignLeft);
            choices[i]->SetFontSize(3);
            choices[i]->Draw();
        }
        if (!anyChoice)
            return true;
        WaitForInput(1, 0);
        for (int32_t i = 0; i < kPromptChoices; ++i) {
            if (choices[i] == nullptr || choices[i]->IsClicked() == 0)
                continue;
            int32_t argument = LessOne(m_record.GetInt32(static_cast<size_t>(base + 286 + 4 * i)));
            // 2 adds an item if its number is in range, 3 sets the price level and 4 the price
            // mode. Any other non-zero action just closes the prompt.
            int32_t action = U8(base + 276 + i);
            if (action == 2 && argument >= 0 && argument <= 63999)
                g_orderDoc.AddLine(0, argument, g_priceModeTable.GetCurrentMode(), 1.0f, 0,
                                   COrderDocument::kKeepPrice, nullptr, 0);
            else if (action == 3)
                g_orderDoc.SetPriceLevel(argument);
            else if (action == 4)
                g_priceModeTable.SetCurrentMode(argument);
            // Done for every action, including those that change nothing, since this is what keeps
            // IsPromptDue from offering the block again.
            g_orderDoc.MarkAutoItemAdded(block);
            return true;
        }
    }
}

int32_t CCommerceSetup::RunServicePrompt(const Rect& rect, CPanel* parent, int8_t which,
                                         int32_t phase) {
    int32_t size = GetBackBufferSize();
    std::unique_ptr<uint8_t[]> saved(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    // Without a buffer to save the screen in, no prompt is shown, as the picture beneath could not
    // be put back.
    if (saved == nullptr || GetBackBuffer() == nullptr)
        return 0;
    SaveScreen(saved.get());
    int32_t shown = 0;
    for (int32_t block = 0; block < 2; ++block) {
        // -1 runs both blocks. Block 1 is checked only after block 0 has finished, so it sees the
        // order as that choice left it.
        if (which != -1 && which != block)
            continue;
        if (IsPromptDue(block, phase) && ShowPrompt(block, rect, parent))
            shown = 1;
    }
    // One restore after the loop removes the panels of both blocks.
    RestoreScreen(saved.get());
    return shown;
}
