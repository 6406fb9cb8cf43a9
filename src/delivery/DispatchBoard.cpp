// The dispatch board: the deliveries the server holds, in five views, asked
// again on every pass. The dispatcher tags deliveries, changes their zone or
// time and picks one for the main loop to review, reprint or void. The
// board keeps nothing of its own but the view, page, selection, tag mode and
// typed search.
#include "delivery/Dispatch.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/InvoiceRecall.h"
#include "data/IdStore.h"
#include "delivery/Delivery.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "printing/PrintMarkup.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeClockConfig.h"
#include "widgets/Button.h"
#include "widgets/CalendarFields.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kResTabs[5] = {533, 534, 535, 536, 537};

constexpr int32_t kBackspace = 8;
// The permission asked for edits on the board, and for the Drivers tab when byte 68 of the
// settings is one.
constexpr int32_t kEditRight = 8;

// A page holds 15 rows of 14 pixels from 36 on, so the last one ends at 245, above the buttons
// that start at 252. Changing a height here means checking that sum.
constexpr int32_t kTabBottom = 19;
constexpr int32_t kHeaderBottom = 35;
constexpr int32_t kRowHeight = 14;
// Left edges of the five cells, with the right limit as sixth entry: column 1 runs from 62 to 99.
constexpr int32_t kColumns[6] = {0, 62, 100, 140, 190, 240};

// What survives from one pass to the next. The remembered value is a delivery number, not a slot,
// and 0 means none.
struct BoardState {
    int32_t view = kViewNotDelivered;
    int32_t page = 0;
    int32_t remembered = 0;
    bool tagMode = false;
    std::string typed;
    uint32_t typedAt = 0;
};

// Each pass of Run fetches the reply, scans it, draws the screen and waits, then handles one input
// and starts over. Slot numbers and the pointers in a batch belong to the current reply, so
// nothing may keep them beyond the pass.
class CDispatchBoard {
public:
    // The station number the server gave is compared with this station's own, and only a match
    // makes this the dispatcher.
    CDispatchBoard(CDelivery& caller, int32_t initialView, int32_t dispatcher)
        : m_caller(caller), m_isDispatcher(dispatcher == g_idStore.GetStationNumber()),
          m_driverMode(initialView == kViewOrders) {
        m_state.view = ClampInt(0, initialView, 4);
        m_slots.resize(kDispatchSlotsSize);
        m_queue.resize(kDriverQueueSize);
    }
    int32_t Run();

private:
    void Fetch();
    void Scan();
    void Draw();
    void DrawRow(int32_t row, int32_t slot, int32_t fill, int32_t ink);
    // The slot is not checked here: the -1 of an absent selection would point before the buffer,
    // so callers test the selection first.
    CDelivery Slot(int32_t slot) const {
        CDelivery d;
        d.SetRecord(m_slots.data() + static_cast<size_t>(slot) * DeliveryRecord::kSize);
        return d;
    }
    bool EditAllowed() const;
    void Search();
    void ChangeZone();
    void ChangeTime();
    void TagRow(int32_t slot);
    // Reads a burst of typed keys; true when Escape asked to leave.
    bool ReadTyped(int32_t first);
    std::unique_ptr<CButton> MakeButton(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                        uint32_t label, int32_t fill, int32_t ink);

    // The result points into the board's own vectors and is good only until the next fetch or scan
    // changes them.
    DispatchBatch Batch() const {
        DispatchBatch pass;
        pass.slots = m_slots.data();
        pass.batch = m_scan.batch.data();
        pass.batchCount = static_cast<int32_t>(m_scan.batch.size());
        pass.drivers = m_scan.drivers.data();
        pass.driverCount = static_cast<int32_t>(m_scan.drivers.size());
        return pass;
    }

    CDelivery& m_caller;
    // This station holds the dispatch: it may start drivers and record
    // their return.
    bool m_isDispatcher;
    // Opened for a driver: a batch that waited too long starts by itself.
    bool m_driverMode;
    bool m_autoStartFailed = false;
    BoardState m_state;
    std::vector<uint8_t> m_slots;
    std::vector<uint8_t> m_queue;
    // What the last reply holds for this pass: drivers, batch, the rows'
    // slots and the selection.
    DispatchScan m_scan;

    // Draw makes these anew on each pass. A button the view does not offer stays null, which is
    // why Run tests most pointers before asking for a click.
    std::unique_ptr<CScreenWindow> m_window;
    std::unique_ptr<CButton> m_tabs[5];
    std::unique_ptr<CButton> m_forHeader, m_zoneHeader;
    std::vector<std::unique_ptr<CPanel>> m_rows;
    std::unique_ptr<CButton> m_start, m_arrival;
    std::unique_ptr<CButton> m_previous, m_next, m_tag, m_timeClock, m_functions, m_reprint, m_void,
        m_review, m_exit;
};

// Shows the refusal itself, so callers just return. The permission is asked only when byte 59 of
// the settings is not clear.
bool CDispatchBoard::EditAllowed() const {
    if (g_deliverySettings.IsByte59Clear() != 0)
        return true;
    if (g_employeeTable.CheckPermission(kEditRight, CEmployeeTable::kCurrent, nullptr) != 0)
        return true;
    ShowMessageRes(kResNotAvailable, -1);
    return false;
}

void CDispatchBoard::Fetch() {
    // The employee goes into the request's header words, so it is held within 0 to 199; a negative
    // current employee is sent as 0.
    const int32_t employee = ClampInt(0, g_employeeTable.GetCurrent(), 199);
    int16_t a = 0;
    int16_t b = 0;
    DispatchHeaderWords(m_state.view, m_state.page, employee, &a, &b);
    FetchDeliveryInfo(a, b, m_slots.data(), m_queue.data());
}

void CDispatchBoard::Scan() {
    // The queue has to be read first, because the automatic start below depends on there being a
    // driver in the list.
    ReadDriverQueue(m_queue.data(), m_scan);
    const bool mayAutoStart =
        !m_scan.drivers.empty() && !m_autoStartFailed && m_isDispatcher && m_driverMode;
    // A remembered delivery that this view and page do not show stays remembered and is looked for
    // again on the next pass.
    ScanDispatchSlots(m_slots.data(), m_state.view, m_state.page, m_state.remembered, mayAutoStart,
                      GetNowSeconds(), m_scan);
    // A selection lasts one redraw.
    if (m_scan.rememberedFound)
        m_state.remembered = 0;
}

// Draws the button at once, so the window must exist already; a later change to the button needs
// another Draw.
std::unique_ptr<CButton> CDispatchBoard::MakeButton(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                                    uint32_t label, int32_t fill, int32_t ink) {
    auto b = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fill), GetResText(label),
                                       GetUiColor(ink), m_window.get(), 0);
    b->FitFontSize(1);
    b->Draw();
    return b;
}

void CDispatchBoard::DrawRow(int32_t row, int32_t slot, int32_t fill, int32_t ink) {
    // Row 0 covers 36 to 49, row 1 covers 50 to 63.
    const int32_t y = kHeaderBottom + 1 + row * kRowHeight;
    // Rows are filled solid, so that their text reads; the selected one in
    // the toolkit's highlight colours.
    const bool selected = slot == m_scan.selected;
    const int32_t colour = GetUiColor(selected ? kUiHighlightFill : fill);
    const int32_t text = GetUiColor(selected ? kUiHighlightInk : ink);
    m_window->FillRect(0, y, 239, y + kRowHeight - 1, colour, -1);
    std::string cells[5];
    FormatDispatchRow(m_slots.data(), slot, m_state.view, GetNowSeconds(), cells);
    for (int32_t c = 0; c < 5; ++c)
        m_window->DrawText(kColumns[c] + 2, y + 1, 2, text, cells[c].c_str(), -1, 0, 0);
    // The panel is what Run asks for a tap. Panels are added in row order, so an index into m_rows
    // is also the index into the scan's row slots.
    auto area = std::make_unique<CPanel>(0, y, 239, y + kRowHeight - 1, -1, m_window.get(), 0, 0);
    area->SetActive();
    m_rows.push_back(std::move(area));
}

// Rebuilds the whole screen from the state and the last scan. The window comes first, since
// everything drawn after it takes its address.
void CDispatchBoard::Draw() {
    m_window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
    m_rows.clear();
    const int32_t view = m_state.view;
    for (int32_t i = 0; i < 5; ++i) {
        const bool active = i == view;
        m_tabs[i] = MakeButton(i * 48, 0, i * 48 + 47, kTabBottom, kResTabs[i],
                               active ? kUiDispatchCurrentTabFill : kUiDispatchTabFill,
                               active ? kUiDispatchCurrentTabInk : kUiDispatchTabInk);
    }
    // The Drivers view gives four of the five columns other headings; the zone heading is the same
    // in all views.
    const uint32_t headers[5] = {view == kViewDrivers ? kResDriver : kResTel542, kResCmd,
                                 view == kViewDrivers ? kResStarted : kResReady,
                                 view == kViewDrivers ? kResReturn : kResFor548, kResZoneHeader};
    m_forHeader.reset();
    m_zoneHeader.reset();
    // Only two headers are kept for clicks: the fourth, which changes the time and is left out in
    // the Drivers view, and the zone. The others are drawn and dropped at the end of their turn.
    for (int32_t c = 0; c < 5; ++c) {
        auto header = MakeButton(kColumns[c], kTabBottom + 1, kColumns[c + 1] - 1, kHeaderBottom,
                                 headers[c], kUiDispatchHeaderFill, kUiDispatchHeaderInk);
        if (c == 3 && view != kViewDrivers)
            m_forHeader = std::move(header);
        else if (c == 4)
            m_zoneHeader = std::move(header);
        else
            header->SetVisible(0);
    }
    // Row colours: the batch of the Orders view apart, and the groups after
    // it alternating when the batch goes by batch number.
    const bool byTag = g_deliverySettings.TestByte207Bit1() != 0;
    // Starts at -1 so that the first row outside the batch opens group 0, the shaded one. Batch
    // numbers 7, 7, 9 give groups 0, 0, 1: two shaded rows, then a plain one.
    int32_t group = -1;
    int32_t lastBatch = 0;
    bool first = true;
    for (size_t row = 0; row < m_scan.rowSlots.size(); ++row) {
        const int32_t slot = m_scan.rowSlots[row];
        int32_t fill = kUiDispatchRowFill;
        int32_t ink = kUiDispatchRowInk;
        if (view == kViewOrders) {
            const bool inBatch =
                std::find(m_scan.batch.begin(), m_scan.batch.end(), slot) != m_scan.batch.end();
            const int32_t batch = Slot(slot).GetBatchNumber();
            if (inBatch) {
                fill = kUiDispatchBatchRowFill;
                ink = kUiDispatchBatchRowInk;
            } else if (!byTag) {
                if (first || batch != lastBatch)
                    ++group;
                if (group % 2 == 0) {
                    fill = kUiDispatchOtherGroupRowFill;
                    ink = kUiDispatchOtherGroupRowInk;
                }
            }
            // Rows of the batch count here too, so a following row with the same batch number
            // opens no new group and, with group still -1, keeps the plain colour.
            lastBatch = batch;
            first = false;
        }
        DrawRow(static_cast<int32_t>(row), slot, fill, ink);
    }

    const int32_t rowA = 252;
    const int32_t rowB = 286;
    m_start.reset();
    m_arrival.reset();
    // Only the station holding the dispatch gets these two, and the start also needs a batch to
    // send; an arrival can be recorded without one.
    if (view == kViewOrders && m_isDispatcher) {
        if (!m_scan.batch.empty())
            m_start = MakeButton(0, rowA, 47, rowB - 2, kResStart538, kUiDeliveryNewFill,
                                 kUiDeliveryNewInk);
        m_arrival = MakeButton(48, rowA, 95, rowB - 2, kResArrival539, kUiDeliveryOtherFill,
                               kUiDeliveryOtherInk);
    }
    m_tag.reset();
    m_timeClock.reset();
    m_functions.reset();
    m_reprint.reset();
    m_void.reset();
    m_review.reset();
    if (view == kViewOrders) {
        m_tag = MakeButton(96, rowA, 143, rowB - 2, kResTag, kUiClientTabInk, kUiClientTabFill);
        // MakeButton has already drawn the button without its check mark, hence the second Draw.
        m_tag->SetCheckImage(m_state.tagMode ? 1 : 0);
        m_tag->Draw();
    }
    if (view == kViewDrivers || view == kViewPreOrders || view == kViewOrders) {
        m_timeClock = MakeButton(144, rowA, 191, rowB - 2, kResTimeClock, kUiDeliveryOrderFill,
                                 kUiDeliveryOrderInk);
        m_functions = MakeButton(192, rowA, 239, rowB - 2, kResFunctions, kUiDeliveryReportFill,
                                 kUiDeliveryReportInk);
    }
    // The arrows are built by hand because their image has to be set before they are drawn, and
    // MakeButton draws at once.
    m_previous = std::make_unique<CButton>(0, rowB, 29, 319, GetUiColor(kUiFileArrowFill), "", 0,
                                           m_window.get(), 0);
    m_previous->SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), CButton::kImageFill);
    m_previous->Draw();
    m_next = std::make_unique<CButton>(30, rowB, 59, 319, GetUiColor(kUiFileArrowFill), "", 0,
                                       m_window.get(), 0);
    m_next->SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), CButton::kImageFill);
    m_next->Draw();
    // These buttons act on the selected delivery, so they exist only while the scan found one. Run
    // relies on this when it reads the selected slot for a review.
    if (m_scan.selected >= 0 && (view == kViewDelivered || view == kViewNotDelivered))
        m_review =
            MakeButton(60, rowB, 104, 319, kResReview, kUiDeliveryOrderFill, kUiDeliveryOrderInk);
    if (m_scan.selected >= 0 && view == kViewNotDelivered) {
        m_reprint = MakeButton(105, rowB, 149, 319, kResReprint, kUiDeliveryReportFill,
                               kUiDeliveryReportInk);
        m_void =
            MakeButton(150, rowB, 194, 319, kResVoid521, kUiDeliverySaveFill, kUiDeliverySaveInk);
    }
    m_exit = MakeButton(195, rowB, 239, 319, kResExit, kUiExitFill, kUiExitInk);
}

void CDispatchBoard::Search() {
    // The text is turned into a number and cleared before any return, so a refused or failed
    // search leaves nothing for the next one. Typing 1234 gives 234, and 12340 gives 1234.
    const int32_t n = DispatchSearchNumber(m_state.typed.c_str());
    m_state.typed.clear();
    if (m_state.view != kViewOrders) {
        ShowMessageRes(kResNotAvailable, -1);
        return;
    }
    if (n <= 0)
        return;
    int32_t found = -1;
    // The match is on the negated number: a search for 234 finds the slot whose delivery number is
    // -234. The first match ends the loop, and the slots that hold extra return times are left
    // out.
    for (int32_t slot = 0; slot < kDispatchListedSlots && found < 0; ++slot)
        if (Slot(slot).GetDeliveryNumber() == -n)
            found = slot;
    if (found < 0) {
        ShowMessageRes(kResOrderNotFound, -1);
        return;
    }
    // A search tags what it finds, so it needs the same right as the Tag button. With tag mode
    // already on, that right was checked when the mode was switched on.
    if (!m_state.tagMode) {
        if (!EditAllowed())
            return;
        m_state.tagMode = true;
    }
    TagRow(found);
}

// Asks the server to change the tag and changes nothing in the local slots; the next fetch shows
// the outcome. An order number of 0 sends nothing, but the row is still remembered.
void CDispatchBoard::TagRow(int32_t slot) {
    CDelivery d = Slot(slot);
    if (d.GetOrderNumber() != 0 && g_serverLink != nullptr &&
        g_serverLink->OpenRequest("TAGUNTAG", 0, 0) != 0) {
        int32_t order = d.GetOrderNumber();
        // The sign carries the direction: an untagged delivery in batch 1 sends its order number
        // negated, 512 as -512, and any other case sends it as it is.
        if (d.GetBatchNumber() == 1 && d.IsTagged() == 0)
            order = NegateInt32(order);
        g_serverLink->SendBlock(&order, sizeof order);
        g_serverLink->CloseRequest();
    }
    m_state.remembered = d.GetDeliveryNumber();
    // With this bit clear, tag mode ends after one delivery; with it set, the mode stays on so
    // that several can be tagged in a row.
    if (g_deliverySettings.TestByte207Bit1() == 0)
        m_state.tagMode = false;
}

void CDispatchBoard::ChangeZone() {
    // The selection is tested first, so without one the permission is not asked. The inner test
    // avoids a second message, as EditAllowed has already shown its own.
    if (m_scan.selected < 0 || !EditAllowed()) {
        if (m_scan.selected < 0)
            ShowMessageRes(kResNotAvailable, -1);
        return;
    }
    CDelivery d = Slot(m_scan.selected);
    CKeypadBox pad(kResNewZone, "");
    pad.SetNumericMode(4);
    if (pad.Run() != kDialogAccepted)
        return;
    const long entered = std::atol(pad.GetText());
    char text[200];
    // Zones are shown from 1 and sent from 0: a stored zone 2 appears as 3, and an entry of 5 is
    // sent as 4.
    std::snprintf(text, sizeof text, GetResText(kResConfirmZone),
                  static_cast<long>(d.GetZone() + 1), entered);
    CMessageBox box(0, text);
    if (box.Run() != 1)
        return;
    // The two header words carry the delivery number and the zone, so no block follows and the
    // request is closed at once.
    if (g_serverLink != nullptr &&
        g_serverLink->OpenRequest("SETZONE", static_cast<int16_t>(d.GetDeliveryNumber()),
                                  static_cast<int16_t>(entered - 1)) != 0)
        g_serverLink->CloseRequest();
}

void CDispatchBoard::ChangeTime() {
    const int32_t view = m_state.view;
    if (m_scan.selected < 0 || (view != kViewPreOrders && view != kViewOrders)) {
        ShowMessageRes(kResNotAvailable, -1);
        return;
    }
    if (!EditAllowed())
        return;
    CDelivery d = Slot(m_scan.selected);
    // A delivery that is not a pre-order is given a time only after the user agrees to convert it.
    if (d.IsPreOrder() == 0) {
        CMessageBox convert(0, kResConvert);
        if (convert.Run() != 1)
            return;
    }
    CKeypadBox pad(kResTime, "");
    pad.SetTimeMode();
    if (pad.Run() != kDialogAccepted)
        return;
    // The keypad gives the time on today's date; the delivery keeps its own.
    PlatCalendar typed{};
    if (!GetLocalFields(std::strtol(pad.GetText(), nullptr, 10), &typed))
        return;
    // The date comes from the delivery and only the hour and minute from the keypad: a pre-order
    // for Friday 18:00, changed on Wednesday to 19:30, becomes Friday 19:30. Without a pre-order
    // time, the order's own date is used.
    const int32_t base = d.IsPreOrder() != 0 ? d.GetPreOrderTime() : d.GetOrderTime();
    const int64_t when = TimeOnDateOf(base, typed.hour, typed.minute, 0);
    // The time is computed in 64 bits but sent in 32, so a value that changes in the narrowing is
    // refused along with invalid times.
    if (IsValidTime(static_cast<int32_t>(when)) == 0 || when != static_cast<int32_t>(when))
        return;
    char text[200] = {};
    // A pre-order shows its old time before the new one. Otherwise the text stays empty from its
    // initialiser, and the append below writes the new time alone.
    if (d.IsPreOrder() != 0)
        std::snprintf(text, sizeof text, "%s -> ", FormatTime(d.GetPreOrderTime(), 0));
    std::strncat(text, FormatTime(static_cast<int32_t>(when), 0), sizeof text - strlen(text) - 1);
    CMessageBox box(0, text);
    if (box.Run() != 1)
        return;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("SETTIME", static_cast<int16_t>(d.GetDeliveryNumber()), 0) == 0)
        return;
    const int32_t time = static_cast<int32_t>(when);
    // A time does not fit the 16-bit header words, so it follows as a block of four bytes, and the
    // server's answer is read before the request is closed.
    g_serverLink->SendBlock(&time, sizeof time);
    // Starts at 0, so that only an answer of -1 brings up the message.
    int16_t answer = 0;
    g_serverLink->ReceiveBlock(&answer, sizeof answer);
    g_serverLink->CloseRequest();
    if (answer == -1)
        ShowMessageRes(kResCannotAccess, -1);
}

// Collects keys until Return, Escape, or a wait that ends without a key. In that last case the
// typed text is kept, and a later burst can continue it.
bool CDispatchBoard::ReadTyped(int32_t first) {
    const uint32_t now = PlatGetTickCount();
    // Text left for more than 5 seconds is dropped. The unsigned difference stays right when the
    // tick counter wraps: from 0xFFFFFF00 to 0x100 counts as 512 milliseconds.
    if (now - m_state.typedAt > 5000)
        m_state.typed.clear();
    int32_t key = first;
    for (;;) {
        m_state.typedAt = PlatGetTickCount();
        if (key == kVkEscape)
            return true;
        if (key == kVkReturn) {
            if (!m_state.typed.empty())
                Search();
            return false;
        }
        // Further keys are ignored once 98 characters are held, but they still renew the time
        // stamp.
        if (key != kBackspace && m_state.typed.size() < 98)
            m_state.typed += static_cast<char>(key);
        // The next key of the burst within 2 seconds.
        EnableCharKeys(1);
        SetInputTimeout(2);
        WaitForInput(1, 1);
        if (IsKeyPending() == 0)
            return false;
        key = GetLastKey();
        ClearKeyPending();
    }
}

int32_t CDispatchBoard::Run() {
    // Cleared first, so that leaving by the exit button or Escape hands back 0 and not a number
    // from an earlier visit.
    m_caller.SetPickedNumber(0);
    for (;;) {
        Fetch();
        Scan();
        Draw();
        // Handled before any wait, so a batch that is due leaves without a touch. The loop then
        // fetches again, since the reply in hand predates the start.
        if (m_scan.autoStartDue) {
            // A start that failed is not tried again on the next pass.
            m_autoStartFailed = StartDriver(Batch(), 1) == 0;
            continue;
        }
        // Reached only on a pass without an automatic start, so after a failure the board waits
        // for input or the timeout once before a start may be tried again.
        m_autoStartFailed = false;
        EnableCharKeys(1);
        // The timeout is what refreshes the board: with no key and no click, every test below
        // fails and the loop fetches again.
        SetInputTimeout(g_deliverySettings.GetRefreshDelay());
        WaitForInput(1, 0);
        // Keys are handled before clicks. After a burst the pass ends, because a search may have
        // changed tags at the server.
        if (IsKeyPending() != 0) {
            const int32_t key = GetLastKey();
            ClearKeyPending();
            if (ReadTyped(key))
                return -1;
            continue;
        }
        const int32_t view = m_state.view;
        if (m_previous->IsClicked() != 0) {
            if (m_state.page > 0)
                --m_state.page;
            continue;
        }
        if (m_next->IsClicked() != 0) {
            // The Orders view stops at page index 4, its fifth page; the other views have no upper
            // limit here.
            if (m_state.page < 4 || view != kViewOrders)
                ++m_state.page;
            continue;
        }
        bool tabbed = false;
        for (int32_t i = 0; i < 5 && !tabbed; ++i) {
            if (m_tabs[i]->IsClicked() == 0)
                continue;
            tabbed = true;
            // When byte 68 is one, the Drivers tab needs the edit right. A refusal leaves view and
            // page as they were, yet the click counts as handled.
            if (i == kViewDrivers && g_deliverySettings.IsByte68One() != 0 &&
                g_employeeTable.CheckPermission(kEditRight, CEmployeeTable::kCurrent, nullptr) ==
                    0) {
                ShowMessageRes(kResNotAvailable, -1);
                break;
            }
            m_state.view = i;
            // A page number means nothing in another view, so each change of tab starts at the
            // first page.
            m_state.page = 0;
        }
        if (tabbed)
            continue;
        if (m_functions && m_functions->IsClicked() != 0) {
            // The menu opens for the employee who identifies himself at the prompt; a negative
            // answer opens nothing.
            const int32_t e =
                g_employeeTable.PromptEmployee(CEmployeeTable::kCurrent, 1, kResEmployeeNumber);
            if (e >= 0)
                g_employeeTable.RunManagerMenu(e);
            continue;
        }
        // Taken from the current reply while its slot number still holds, with 0 standing for no
        // selection.
        const int32_t picked = m_scan.selected >= 0 ? Slot(m_scan.selected).GetDeliveryNumber() : 0;
        if (m_reprint && m_reprint->IsClicked() != 0) {
            m_caller.SetPickedNumber(picked);
            return 3;
        }
        if (m_review && m_review->IsClicked() != 0) {
            // A delivery not yet delivered goes back to the main loop for review. In the Delivered
            // view its closed bill is browsed here by order number, and the board then carries on.
            if (view == kViewNotDelivered) {
                m_caller.SetPickedNumber(picked);
                return 2;
            }
            CBill bill;
            BrowseClosedBills(bill, g_employeeTable.GetCurrent(),
                              Slot(m_scan.selected).GetOrderNumber());
            continue;
        }
        if (m_void && m_void->IsClicked() != 0) {
            // The button is drawn without regard to the right, so the permission is checked at the
            // click; without it the board stays open.
            if (g_employeeTable.CheckPermission(CEmployeeTable::kPermissionVoid,
                                                CEmployeeTable::kCurrent, nullptr) != 0) {
                m_caller.SetPickedNumber(picked);
                return 1;
            }
            continue;
        }
        // Needs no null test, because Draw makes the zone header in every view.
        if (m_zoneHeader->IsClicked() != 0) {
            ChangeZone();
            continue;
        }
        if (m_forHeader && m_forHeader->IsClicked() != 0) {
            ChangeTime();
            continue;
        }
        if (m_tag && m_tag->IsClicked() != 0) {
            // Switching tag mode off is free; only switching it on asks for the edit right.
            if (m_state.tagMode)
                m_state.tagMode = false;
            else if (EditAllowed())
                m_state.tagMode = true;
            continue;
        }
        if (m_start && m_start->IsClicked() != 0) {
            // Here the driver is not taken automatically, and the result is not needed: the next
            // pass shows what the server holds.
            StartDriver(Batch(), 0);
            continue;
        }
        if (m_arrival && m_arrival->IsClicked() != 0) {
            RecordDriverArrival();
            continue;
        }
        if (m_timeClock && m_timeClock->IsClicked() != 0) {
            const int32_t e =
                g_employeeTable.PromptEmployee(CEmployeeTable::kCurrent, 1, kResEmployeeNumber);
            if (e >= 0)
                g_timeClockConfig.RunTimeClock(e);
            continue;
        }
        bool tapped = false;
        for (size_t row = 0; row < m_rows.size() && !tapped; ++row) {
            if (m_rows[row]->IsClicked() == 0)
                continue;
            tapped = true;
            const int32_t slot = m_scan.rowSlots[row];
            // In tag mode a tap changes the tag at once. Otherwise it keeps the delivery number,
            // because the next fetch may put the same delivery in another slot.
            if (m_state.tagMode)
                TagRow(slot);
            else
                m_state.remembered = Slot(slot).GetDeliveryNumber();
        }
        if (tapped)
            continue;
        if (m_exit->IsClicked() != 0)
            return -1;
    }
}

} // namespace

int32_t ShowDispatchBoard(CDelivery& delivery, int32_t initialView, int32_t dispatcherStation) {
    CDispatchBoard board(delivery, initialView, dispatcherStation);
    return board.Run();
}

int32_t RunDispatchBoard(CDelivery& delivery, int32_t initialView) {
    // Nothing is released when this request cannot be opened, as the dispatch was not obtained.
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETDISPATCH", 0, 0) == 0)
        return -1;
    uint8_t station = 0;
    g_serverLink->ReceiveBlock(&station, sizeof station);
    // Closed before the board opens, since the board makes requests of its own over the same link.
    g_serverLink->CloseRequest();
    const int32_t result = ShowDispatchBoard(delivery, initialView, station);
    // Sent however the board was left, including when a delivery was picked, so the dispatch is
    // released before the caller acts on the result.
    if (g_serverLink->OpenRequest("RELEASEDISPATCH", 0, 0) != 0)
        g_serverLink->CloseRequest();
    return result;
}
