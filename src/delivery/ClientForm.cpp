// The client form: the current client's file, statistics and last order on
// three tabs. Edits go into g_client in place; only Save sends them
// ("NEWCLIENT" for a new client, "PUTCLIENT" then a fresh fetch for a known
// one). The street of the file may be looked up by code ("RECHERCHERUE").
#include "delivery/Client.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/SaleItem.h"
#include "data/SmallTables.h"
#include "data/StationOptions.h"
#include "delivery/DeliveryReplies.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/Draw.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "platform/Window.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using R = ClientRecord;

// The id given to the extra button on the fee keypad. EditAmount compares it with the answer of
// the pad's Run, so it must differ from kDialogAccepted.
constexpr int32_t kVariableButton = 1;
// The number of entries EditStreet allocates for a search. It must be no smaller than what
// ReadStreetMatches may write, since SearchStreets passes on the bare pointer with no size.
constexpr int32_t kStreetCount = kStreetMatchCount;

constexpr int32_t kDiscountPermission = 10;

// Selects the editor that EditRow calls for a field. None makes the row read-only, as for the
// telephone.
enum class Entry { None, Text, Number, Amount, Street, Segment };

// These values index kFields, so a new field needs its table row at the same position. IsInfoRow
// also relies on kInfo0 to kInfo2 being consecutive, and kFieldCount must stay last.
enum Field : int32_t {
    kTelephone = 0,
    kName = 1,
    kStreetNumber = 2,
    kStreet = 3,
    kApartment = 4,
    kNear = 5,
    kPostalCode = 6,
    kInfo0 = 7,
    kInfo1 = 8,
    kInfo2 = 9,
    kSpecial1 = 10,
    kSpecial2 = 11,
    kCity = 12,
    kFee = 13,
    kForcedZone = 14,
    kForcedRegion = 15,
    kDiscount = 16,
    kSegment = 17,
    kFieldCount = 18,
};

// Ties a form row to its bytes in the client record. The size member limits what is typed and, for
// text, the width shown; fieldSize is the room in the record. Numeric fields do not use fieldSize
// to pick an accessor: FieldText and EditNumber choose the width by field, so changing a type
// means changing both.
struct FieldPlace {
    uint32_t label; // 0: an information-line label or none
    Entry entry;
    int32_t size; // characters or digits
    size_t offset;
    size_t fieldSize;
};

// One row per Field value, in the same order. A row left out in the middle would shift the
// following fields onto the wrong offsets without a compile error.
constexpr FieldPlace kFields[kFieldCount] = {
    {471, Entry::None, 0, R::kPhone, R::kPhoneSize},
    {472, Entry::Text, 24, R::kName, R::kNameSize},
    {473, Entry::Number, 8, R::kStreetNumber, 4},
    {474, Entry::Street, 24, R::kStreet, R::kStreetSize},
    {475, Entry::Text, 4, R::kApartment, R::kApartmentSize},
    {476, Entry::Text, 24, R::kNear, R::kNearSize},
    {477, Entry::Text, 6, R::kPostalCode, R::kPostalCodeSize},
    {0, Entry::Text, 24, R::kInfoLines, R::kLineSize},
    {0, Entry::Text, 24, R::kInfoLines + R::kLineSize, R::kLineSize},
    {0, Entry::Text, 24, R::kInfoLines + 2 * R::kLineSize, R::kLineSize},
    {kResSpecial496, Entry::Text, 24, R::kSpecialLines, R::kLineSize},
    {0, Entry::Text, 24, R::kSpecialLines + R::kLineSize, R::kLineSize},
    {478, Entry::Text, 24, R::kCity, R::kCitySize},
    {479, Entry::Amount, 8, R::kFee, 4},
    {480, Entry::Number, 4, R::kForcedZone, 2},
    {481, Entry::Number, 2, R::kForcedRegion, 1},
    {482, Entry::Amount, 8, R::kDiscount, 4},
    {278, Entry::Segment, 0, R::kSegment, 1},
};

bool IsInfoRow(int32_t f) {
    return f >= kInfo0 && f <= kInfo2;
}

// Decides from the delivery settings and station options whether a field gets a row. Fields
// without a case are always shown, so s.rows is never empty after BuildFileTab and its size minus
// one cannot wrap around.
bool IsRowShown(int32_t f) {
    const CDeliverySettings& s = g_deliverySettings;
    if (IsInfoRow(f))
        return s.TestInfoLineFlag(f - kInfo0) != 0;
    switch (f) {
    case kForcedZone:
        return s.HasWord28() != 0;
    case kForcedRegion:
        return g_stationOptions.HasMultipleRegions();
    case kDiscount:
        return s.IsByte32Set() != 0;
    case kSegment:
        return s.TestByte35Bit1() != 0;
    default:
        return true;
    }
}

// Gives the full wording, used in the titles of the entry boxes. Information lines take theirs
// from the delivery settings, which is why their label in kFields is 0; kSpecial2 also has 0 and
// gets an empty text.
const char* LabelOf(int32_t f) {
    if (IsInfoRow(f))
        return g_deliverySettings.GetInfoLineLabel(f - kInfo0);
    if (kFields[f].label == 0)
        return "";
    return GetResText(kFields[f].label);
}

// The label of f's row: the short wording of a long one.
const char* RowLabelOf(int32_t f) {
    if (IsInfoRow(f) || kFields[f].label == 0)
        return LabelOf(f);
    return GetFormRowLabel(kFields[f].label);
}

// A fee of -0.01 is the mark for a variable fee, not an amount. It is stored as a float, and
// -0.01f widened to double is not equal to -0.01, so both sides are rounded to money before they
// are compared. EditAmount writes the mark.
bool IsVariableFee(double fee) {
    return RoundMoney(fee) == RoundMoney(-0.01);
}

// Formats the value of one field for the file tab. Each case reads the record with the accessor of
// the field's stored width, which must agree with the one EditNumber or EditAmount writes with.
std::string FieldText(ClientRecord& r, int32_t f) {
    char text[120];
    text[0] = 0;
    const FieldPlace& p = kFields[f];
    switch (f) {
    case kTelephone: {
        char phone[R::kPhoneSize + 1];
        r.CopyText(R::kPhone, R::kPhoneSize, phone, sizeof phone);
        // The formatter may give back null, which is shown as an empty text because "%s" must not
        // receive a null pointer.
        const char* formatted = g_deliverySettings.FormatPhone(phone, 0, 0);
        std::snprintf(text, sizeof text, "%s", formatted != nullptr ? formatted : "");
        break;
    }
    case kStreetNumber:
        std::snprintf(text, sizeof text, "%-8ld", static_cast<long>(r.GetInt32(p.offset)));
        break;
    case kForcedZone:
        std::snprintf(text, sizeof text, "%-8ld", static_cast<long>(r.GetInt16(p.offset)));
        break;
    case kForcedRegion:
        std::snprintf(text, sizeof text, "%-8ld", static_cast<long>(r.GetUInt8(p.offset)));
        break;
    case kFee: {
        const double fee = r.GetFloat(p.offset);
        if (IsVariableFee(fee))
            std::snprintf(text, sizeof text, "%s", GetResText(kResVariable));
        else
            std::snprintf(text, sizeof text, "%-8.8s", FormatMoney(fee, 0, -1));
        break;
    }
    case kDiscount:
        std::snprintf(text, sizeof text, "%-8.8s", FormatMoney(r.GetFloat(p.offset), 0, -1));
        break;
    case kSegment: {
        const int32_t byte = r.GetUInt8(p.offset);
        // The byte is 0 for no segment and otherwise the table index plus one: 5 shows the name at
        // index 4. Values above 100 have no table entry and are shown as none.
        if (byte >= 1 && byte <= 100)
            std::snprintf(text, sizeof text, "%-8.8s", g_segmentTable.GetNameAt(byte - 1));
        else
            std::snprintf(text, sizeof text, "%s", GetResText(kResNone));
        break;
    }
    default: {
        char value[R::kNameSize + 1];
        r.CopyText(p.offset, p.fieldSize, value, sizeof value);
        // The width and the precision are both p.size, so the text is padded and cut to the same
        // length. A postal code "H2X" comes out as six characters, with three trailing spaces.
        std::snprintf(text, sizeof text, "%-*.*s", static_cast<int>(p.size),
                      static_cast<int>(p.size), value);
        break;
    }
    }
    return text;
}

// The street search: the entries and their count (bounded to the 120
// received), or -1 when the request cannot be opened.
int32_t SearchStreets(const char* code, StreetMatchEntry* entries) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("RECHERCHERUE", 0, 0) == 0)
        return -1;
    // The request carries a fixed block of ten bytes, whatever the length of the code.
    // Zero-filling the array keeps stray stack bytes out of the part after the text, and snprintf
    // leaves at most nine characters and a terminator.
    char field[10] = {};
    std::snprintf(field, sizeof field, "%s", code);
    g_serverLink->SendBlock(field, sizeof field);
    // ReadStreetMatches does the decoding and pulls its bytes through the callback, so the request
    // has to stay open until it returns.
    const int32_t count = ReadStreetMatches(
        [](void* buffer, int32_t n) { return g_serverLink->ReceiveBlock(buffer, n); }, entries);
    g_serverLink->CloseRequest();
    return count;
}

// One last-order line as the list shows it, or false when its item does not
// resolve.
bool HistoryText(CClient& c, int32_t line, char* out, size_t outSize) {
    const ClientRecord& r = c.Record();
    const size_t n = static_cast<size_t>(line);
    const float quantity = r.GetFloat(R::kHistoryQuantity + 4 * n);
    const int32_t code = r.GetUInt16(R::kHistoryItem + 2 * n);
    // A zero quantity marks a line with nothing to list, and the delivery fee item is left out of
    // the list as well. The caller skips such lines without leaving a gap.
    if (quantity == 0.0f || code == g_deliverySettings.GetFeeItemIndex())
        return false;
    CSaleItem item;
    // With flag 4 set, the code is not an item number but a packed qualifier and popup choice. The
    // choice in the code counts from 1 while SetFromPopupChoice is given one that counts from 0,
    // hence the minus one.
    if (c.TestHistoryFlag4(line) != 0)
        item.SetFromPopupChoice(&g_popupTable, c.GetHistoryByte2404(line),
                                CPopupTable::GetQualifierOfCode(code),
                                CPopupTable::GetChoiceOfCode(code) - 1);
    else
        g_itemTable.GetItem(ClampInt(0, code, 63999), item);
    if (!item.IsLoaded())
        return false;
    char name[100];
    std::snprintf(name, sizeof name, "%.98s", item.GetName());
    // Lines with flag 2 or flag 4 are indented and show neither number nor quantity, so they read
    // as belonging to the line above. Other lines start with byte 1404 plus one: byte 0 with
    // quantity 2 begins "(1)  2", and quantity 0.5 begins "(1)  0.50".
    if (c.TestHistoryFlag2(line) != 0 || c.TestHistoryFlag4(line) != 0)
        std::snprintf(out, outSize, "      %-19.19s", name);
    else if (IsWholeNumber(quantity) != 0)
        std::snprintf(out, outSize, "(%ld) %2.00f %-25.25s",
                      static_cast<long>(c.GetHistoryByte1404(line) + 1), quantity, name);
    else
        std::snprintf(out, outSize, "(%ld) %5.02f %-25.25s",
                      static_cast<long>(c.GetHistoryByte1404(line) + 1), quantity, name);
    return true;
}

// What survives from one pass of the Run loop to the next, while the window and its widgets are
// built anew.
struct FormState {
    int32_t tab = 0;
    // An index into rows, not a Field value. With the three information lines hidden, index 7 is
    // kSpecial1 instead of kInfo0. It starts at 1, the name, because row 0 is the telephone, which
    // cannot be edited.
    size_t row = 1;
    int32_t page = 0;
    // The highest page index, not the number of pages. BuildLastOrderTab sets it, and Run lets the
    // next arrow move only while page is below it.
    int32_t pages = 0;
    // True while the record holds edits that have not been saved. Build then offers Save and
    // withholds the buttons for a new client or an order.
    bool changed = false;
    int32_t allowNew = 0;
    std::vector<int32_t> rows;
};

constexpr int32_t kTabBottom = 24;
constexpr int32_t kButtonTop = 292;
// The height between the tabs and the buttons is divided by this to get the row height: 268 / 19
// gives 14 pixels. It must not fall below kFieldCount, or the last rows would run into the
// buttons.
constexpr int32_t kRowSlots = 19;

// Runs the form as a loop: Build draws the whole screen from the FormState and the client, Run
// waits for one input, and the handlers change that state or the record before the next Build.
// Nothing is redrawn in place, so a handler has only to update the state. The client is held by
// reference and must outlive the form; the file tab's rows, built by BuildFileTab, are what
// EditRow and the arrow keys work on.
class CClientForm {
public:
    // A null name is accepted and becomes an empty one. The name is copied, as StartNew may need
    // it long after the call began.
    CClientForm(CClient& client, const char* name, int32_t allowNew, int32_t showLastOrder,
                int32_t showNewOrder, int32_t showOtherCustomer, int32_t showOrder)
        : c(client), newName(name != nullptr ? name : ""), lastOrderShown(showLastOrder),
          newOrderShown(showNewOrder), otherShown(showOtherCustomer), orderShown(showOrder) {
        s.allowNew = allowNew;
    }

    int32_t Run();

private:
    void Build();
    void BuildFileTab();
    void BuildStatsTab();
    void BuildLastOrderTab();
    std::unique_ptr<CButton> MakeButton(int32_t column, uint32_t label, int32_t fill, int32_t ink);
    void EditRow(int32_t typed);
    void EditText(int32_t f, int32_t typed);
    void EditNumber(int32_t f, int32_t typed);
    void EditAmount(int32_t f, int32_t typed);
    void EditStreet(int32_t typed);
    void ChooseSegment();
    void Save();
    void StartNew();
    // A client id of -1 means the record has no number from the server yet. Save uses the same
    // value to choose between its two requests.
    bool Loaded() const { return c.GetClientId() != -1; }

    CClient& c;
    std::string newName;
    int32_t lastOrderShown, newOrderShown, otherShown, orderShown;
    FormState s;

    std::unique_ptr<CScreenWindow> window;
    std::unique_ptr<CButton> tabs[3];
    std::vector<std::unique_ptr<CPanel>> rowAreas;
    std::unique_ptr<CButton> previous, next;
    std::unique_ptr<CButton> newButton, newOrderButton, orderButton, lastOrderButton, otherButton,
        saveButton, exitButton;
};

// Places a button in one of four columns, each 60 pixels wide, on the 240-pixel bottom bar. Column
// 3 covers x 180 to 239. The button is drawn at once, and the caller keeps ownership so that Run
// can test it for clicks.
std::unique_ptr<CButton> CClientForm::MakeButton(int32_t column, uint32_t label, int32_t fill,
                                                 int32_t ink) {
    const int32_t x1 = column * 60;
    auto b = std::make_unique<CButton>(x1, kButtonTop, x1 + 59, 319, GetUiColor(fill),
                                       GetResText(label), GetUiColor(ink), window.get(), 0);
    b->FitFontSize(1);
    b->Draw();
    return b;
}

// Rebuilds the window, the tabs, the content of the current tab and the bottom buttons. A widget
// that does not apply is left null, and Run depends on that: it tests each optional pointer before
// asking for a click.
void CClientForm::Build() {
    window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
    constexpr uint32_t kTabLabels[3] = {kResFileTab, kResStatsTab, kResLastOrder};
    for (int32_t i = 0; i < 3; ++i) {
        const bool current = i == s.tab;
        tabs[i] = std::make_unique<CButton>(
            i * 80, 0, i * 80 + 79, kTabBottom - 1,
            GetUiColor(current ? kUiClientCurrentTabFill : kUiClientTabFill),
            GetResText(kTabLabels[i]),
            GetUiColor(current ? kUiClientCurrentTabInk : kUiClientTabInk), window.get(), 0);
        tabs[i]->Draw();
    }
    // These belong to a single tab and are dropped before the new one is built. A row area left
    // over from the file tab would otherwise still be tested by Run on the other tabs.
    rowAreas.clear();
    previous.reset();
    next.reset();
    if (s.tab == 0)
        BuildFileTab();
    else if (s.tab == 1)
        BuildStatsTab();
    else
        BuildLastOrderTab();

    const bool unchanged = !s.changed;
    newButton.reset();
    newOrderButton.reset();
    orderButton.reset();
    lastOrderButton.reset();
    otherButton.reset();
    saveButton.reset();
    if (s.allowNew != 0 && unchanged && Loaded())
        newButton = MakeButton(0, kResNew, kUiDeliveryNewFill, kUiDeliveryNewInk);
    // The new-order and order buttons share column 1, and the first wins when both are asked for.
    // Both need a client with a number and no pending edits, so an order is not started on data
    // the server has not received.
    if (newOrderShown != 0 && Loaded() && unchanged)
        newOrderButton = MakeButton(1, kResNewOrder484, kUiDeliveryOrderFill, kUiDeliveryOrderInk);
    else if (orderShown != 0 && Loaded() && unchanged)
        orderButton = MakeButton(1, kResOrder1038, kUiDeliveryOrderFill, kUiDeliveryOrderInk);
    // Column 2 holds one of three buttons. Pending edits put Save there; without them the last
    // order comes first, and the other-customer button appears only when the last order is not
    // asked for or the client has no number.
    if (s.changed)
        saveButton = MakeButton(2, kResSave, kUiDeliverySaveFill, kUiDeliverySaveInk);
    else if (lastOrderShown != 0 && Loaded())
        lastOrderButton = MakeButton(2, kResLastOrder, kUiDeliveryReportFill, kUiDeliveryReportInk);
    else if (otherShown != 0)
        otherButton = MakeButton(2, kResOtherCustomer, kUiDeliveryOtherFill, kUiDeliveryOtherInk);
    exitButton = MakeButton(3, kResExit, kUiExitFill, kUiExitInk);
}

void CClientForm::BuildFileTab() {
    s.rows.clear();
    for (int32_t f = 0; f < kFieldCount; ++f)
        if (IsRowShown(f))
            s.rows.push_back(f);
    // The number of rows depends on the settings and options, so the remembered row is brought
    // back to the last one if it lies beyond the end.
    if (s.row >= s.rows.size())
        s.row = s.rows.size() - 1;
    const int32_t slot = (kButtonTop - kTabBottom) / kRowSlots;
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const int32_t f = s.rows[i];
        const int32_t y = kTabBottom + static_cast<int32_t>(i) * slot;
        // The two special lines are drawn dim, and so is an information line whose second flag is
        // off. Dimming changes only the ink: these rows can still be chosen and edited.
        const bool dim = f == kSpecial1 || f == kSpecial2 ||
                         (IsInfoRow(f) && g_deliverySettings.TestInfoLineFlag2(f - kInfo0) == 0);
        // The current row in the toolkit's highlight colours, filled solid so
        // that its text reads.
        const bool current = i == s.row;
        const int32_t ink = GetUiColor(current ? kUiHighlightInk
                                       : dim   ? kUiFileDimText
                                               : kUiFileText);
        if (current)
            window->FillRect(0, y, 239, y + slot - 1, GetUiColor(kUiHighlightFill), -1);
        char label[16];
        std::snprintf(label, sizeof label, "%.8s:", RowLabelOf(f));
        // The second special line continues the first, so it gets no label of its own, not even
        // the colon.
        if (f == kSpecial2)
            label[0] = 0;
        window->DrawText(2, y + 1, 2, ink, label, -1, 0, 0);
        window->DrawText(80, y + 1, 2, ink, FieldText(c.Record(), f).c_str(), -1, 0, 0);
        // Row 0, the telephone, gets no click area. The null entry pushed in its place keeps
        // rowAreas and s.rows at the same indexes, which Run needs when it takes the index of a
        // clicked area as the row.
        if (i != 0) {
            auto area = std::make_unique<CPanel>(0, y, 239, y + slot - 1, -1, window.get(), 0, 0);
            area->SetActive();
            rowAreas.push_back(std::move(area));
        } else {
            rowAreas.push_back(nullptr);
        }
    }
}

// Draws the figures held by the client, which cannot be edited here. A client without a number has
// none yet, so the tab stays empty below its headings.
void CClientForm::BuildStatsTab() {
    if (!Loaded())
        return;
    const ClientRecord& r = c.Record();
    const int32_t ink = GetUiColor(kUiFileText);
    // Twelve slots of 22 pixels. The tab prints at most eleven lines, when zone and region are
    // both shown, so the last one ends above the buttons.
    constexpr int32_t kLine = (kButtonTop - kTabBottom) / 12;
    int32_t y = kTabBottom + 2;
    char text[200];
    // A value ends two pixels inside the window's inner edge, as a label
    // starts two inside its left one: at the screen's edge its last glyph
    // would be clipped.
    const int32_t rightEdge = window->GetInnerX() + window->GetInnerWidth() - 2 -
                              (window->GetUseInnerCoords() != 0 ? window->GetInnerX()
                                                                : window->GetX());
    // Draws one line and moves y down, so the order of the calls below is the order on the screen.
    // Labels go to the left and their values to the right on the following line.
    auto line = [&](const char* t, bool right) {
        if (right)
            window->DrawTextRight(rightEdge, y, 2, ink, t, -1, 0, 0);
        else
            window->DrawText(2, y, 2, ink, t, -1, 0, 0);
        y += kLine;
    };
    // Client ids count from 0 but are shown from 1: id 0 appears as "#1".
    std::snprintf(text, sizeof text, "%s#%ld", GetResText(kResFile488),
                  static_cast<long>(c.GetClientId() + 1));
    line(text, false);
    if (g_deliverySettings.HasWord28() != 0) {
        std::snprintf(text, sizeof text, "%s#%ld", GetResText(kResZone),
                      static_cast<long>(c.GetReplyWord1()));
        line(text, false);
    }
    if (g_stationOptions.HasMultipleRegions()) {
        std::snprintf(text, sizeof text, "%s#%ld", GetResText(kResRegion),
                      static_cast<long>(c.GetReplyWord2()));
        line(text, false);
    }
    const int32_t when = r.GetInt32(R::kLastOrderTime);
    std::snprintf(text, sizeof text, "%s:", GetResText(kResLastOrderLabel));
    line(text, false);
    char date[64];
    // The date and the time are copied into local arrays first, so the line built from them does
    // not depend on the formatters' returned texts surviving a later call.
    std::snprintf(date, sizeof date, "%s", FormatDate(when, 0, 1, 1, 0));
    char time[32];
    std::snprintf(time, sizeof time, "%s", FormatTime(when, 0));
    std::snprintf(text, sizeof text, "(%s) %s %8s", date, time,
                  FormatMoney(r.GetFloat(R::kLastOrderAmount), 0, -1));
    line(text, true);
    std::snprintf(text, sizeof text, "%s:", GetResText(kResOrdersTotal));
    line(text, false);
    line(FormatMoney(r.GetFloat(R::kOrdersTotal), 0, -1), true);
    std::snprintf(text, sizeof text, "%s:", GetResText(kResOrderCount));
    line(text, false);
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(r.GetInt32(R::kOrderCount)));
    line(text, true);
    std::snprintf(text, sizeof text, "%s:", GetResText(kResCreditsTotal));
    line(text, false);
    line(FormatMoney(r.GetFloat(R::kCredits), 0, -1), true);
}

// Lists the printable lines of the last order, fifteen to a page, above two arrow buttons. All
// history lines are scanned on each build, because how many are printable, and so which page a
// line falls on, is known only after HistoryText has judged them.
void CClientForm::BuildLastOrderTab() {
    previous = std::make_unique<CButton>(0, kButtonTop - 28, 119, kButtonTop - 2,
                                         GetUiColor(kUiFileArrowFill), "", 0, window.get(), 0);
    previous->SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), CButton::kImageFill);
    previous->Draw();
    next = std::make_unique<CButton>(120, kButtonTop - 28, 239, kButtonTop - 2,
                                     GetUiColor(kUiFileArrowFill), "", 0, window.get(), 0);
    next->SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), CButton::kImageFill);
    next->Draw();
    constexpr int32_t kPerPage = 15;
    constexpr int32_t kLine = (kButtonTop - 30 - kTabBottom) / kPerPage;
    const int32_t ink = GetUiColor(kUiFileArrowFill);
    int32_t n = 0;
    for (int32_t line = 0; line < R::kHistoryLines; ++line) {
        char text[200];
        if (!HistoryText(c, line, text, sizeof text))
            continue;
        // n counts the printable lines, not the history lines, so skipped ones leave no holes. On
        // page 1 the lines with n from 15 to 29 are drawn, and n = 15 lands on the first position.
        if (n >= s.page * kPerPage && n < s.page * kPerPage + kPerPage) {
            const int32_t y = kTabBottom + 2 + (n - s.page * kPerPage) * kLine;
            window->DrawText(2, y, 2, ink, text, -1, 0, 0);
        }
        ++n;
    }
    // Lines past the visible page are still counted above, so this covers the whole order: 31
    // printable lines give 2, for pages 0 to 2.
    s.pages = n / kPerPage;
}

// Asks for a text and writes it into the record. If the box reports no entry, the record and the
// changed flag are left as they were. A typed value of 0 means that the row was clicked; otherwise
// it is the key that opened the box.
void CClientForm::EditText(int32_t f, int32_t typed) {
    const FieldPlace& p = kFields[f];
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", LabelOf(f));
    char value[99];
    if (!CTextEntryBox::EnterFormText(title, p.size, typed, value, sizeof value))
        return;
    c.Record().SetText(p.offset, p.fieldSize, value);
    s.changed = true;
}

// Asks for a whole number on the keypad and stores it in the field's own width. A digit key that
// opened the pad becomes its first digit; another key opens it empty.
void CClientForm::EditNumber(int32_t f, int32_t typed) {
    const FieldPlace& p = kFields[f];
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", LabelOf(f));
    CKeypadBox pad(title, "");
    pad.SetNumericMode(p.size);
    if (typed >= '0' && typed <= '9') {
        const char text[2] = {static_cast<char>(typed), 0};
        pad.SetText(text);
    }
    if (pad.Run() != kDialogAccepted)
        return;
    // An empty pad reads as 0, which the region check below refuses but the other fields accept.
    // The digit limits in kFields keep the casts within range: four digits, at most 9999, fit the
    // 16-bit zone, and eight fit the 32-bit street number.
    const long value = std::atol(pad.GetText());
    ClientRecord& r = c.Record();
    if (f == kForcedRegion) {
        const int32_t regions = g_stationOptions.GetRegionCount();
        if (value < 1 || value > regions) {
            ShowRangeMessage(1, regions);
            return;
        }
        // The region is typed counting from 1 and stored counting from 0: typing 3 stores 2.
        r.SetUInt8(p.offset, static_cast<uint8_t>(value - 1));
    } else if (f == kForcedZone) {
        r.SetInt16(p.offset, static_cast<int16_t>(value));
    } else {
        r.SetInt32(p.offset, static_cast<int32_t>(value));
    }
    s.changed = true;
}

void CClientForm::EditAmount(int32_t f, int32_t typed) {
    // The discount needs a permission of the current employee. It is checked before the pad opens,
    // so a refused user is told at once and the record stays untouched.
    if (f == kDiscount && g_employeeTable.CheckPermission(kDiscountPermission,
                                                          CEmployeeTable::kCurrent, nullptr) == 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return;
    }
    // A key that is not a digit is ignored here, where EditNumber would open an empty pad.
    if (typed != 0 && (typed < '0' || typed > '9'))
        return;
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", LabelOf(f));
    CKeypadBox pad(title, "");
    pad.SetAmountMode(8, 2);
    if (f == kFee)
        pad.AddButtonRes(static_cast<int32_t>(kResVariable), kVariableButton, 0, 0);
    if (typed != 0) {
        const char text[2] = {static_cast<char>(typed), 0};
        pad.SetText(text);
    }
    s.changed = true;
    const int32_t answer = pad.Run();
    // The button for a variable fee ends the pad with its own id instead of the accepted result.
    // The text on the pad is then ignored and the mark that IsVariableFee recognises is stored.
    if (f == kFee && answer == kVariableButton)
        c.Record().SetFloat(kFields[f].offset, -0.01f);
    else if (answer == kDialogAccepted)
        c.Record().SetFloat(kFields[f].offset,
                            static_cast<float>(ParseAmount(NarrowToWide(pad.GetText()))));
}

// Edits the street either as free text or, when byte 17 of the settings is one, through a code
// that the server resolves. In the second case the typed text is only a search key and is never
// stored as the street itself.
void CClientForm::EditStreet(int32_t typed) {
    if (g_deliverySettings.IsByte17One() == 0) {
        EditText(kStreet, typed);
        return;
    }
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(kResStreetCode));
    CTextEntryBox box(title);
    // Nine characters are what the ten-byte block of SearchStreets can carry with its terminator.
    box.SetMaxLength(9);
    if (typed != 0) {
        const char text[2] = {static_cast<char>(typed), 0};
        box.SetText(text);
    }
    if (box.Run() != kDialogAccepted)
        return;
    char code[10];
    std::snprintf(code, sizeof code, "%.9s", box.GetText());
    auto entries = std::make_unique<StreetMatchEntry[]>(kStreetCount);
    const int32_t count = SearchStreets(code, entries.get());
    // A negative count means the request could not be opened, which ends the edit without a
    // message; a count of 0 is a real answer and is reported as street not found.
    if (count < 0)
        return;
    if (count == 0) {
        ShowMessageRes(kResStreetNotFound, -1);
        return;
    }
    int32_t chosen = 0;
    // A single match is taken without asking. With several, each entry's list id is its index in
    // entries, so the answer can be used directly; an answer outside that range leaves the street
    // as it was.
    if (count > 1) {
        CPickList list(kResSelectStreet, 1, 10);
        for (int32_t i = 0; i < count; ++i)
            list.AddEntry(GetStreetName(entries[i]).c_str(), i, 0, nullptr);
        chosen = list.Run(0);
        if (chosen < 0 || chosen >= count)
            return;
    }
    TakeStreet(c.Record(), entries[chosen]);
    s.changed = true;
}

// The list ids are the bytes to store: 0 for none and table index plus one for a segment. Unused
// segments are skipped without renumbering the rest, so index 4 is stored as 5 even if index 3 is
// unused.
void CClientForm::ChooseSegment() {
    CPickList list(kResYourChoice, 2, 10);
    list.AddEntry(GetResText(kResNone), 0, 0, nullptr);
    for (int32_t i = 0; i < 100; ++i)
        if (g_segmentTable.IsUsed(i))
            list.AddEntry(g_segmentTable.GetNameAt(i), i + 1, 0, nullptr);
    const int32_t chosen = list.Run(0);
    if (chosen >= 0 && chosen <= 100)
        c.Record().SetUInt8(R::kSegment, static_cast<uint8_t>(chosen));
}

// Sends the current row to the editor its kFields entry names. The typed value is the key that
// started the edit, or 0 for a click.
void CClientForm::EditRow(int32_t typed) {
    if (s.row >= s.rows.size())
        return;
    const int32_t f = s.rows[s.row];
    switch (kFields[f].entry) {
    case Entry::Text:
        EditText(f, typed);
        break;
    case Entry::Number:
        EditNumber(f, typed);
        break;
    case Entry::Amount:
        EditAmount(f, typed);
        break;
    case Entry::Street:
        EditStreet(typed);
        break;
    case Entry::Segment:
        // The segment is chosen from a list, so a typed character has nothing to start and is
        // ignored.
        if (typed == 0)
            ChooseSegment();
        break;
    case Entry::None:
        break;
    }
}

// Sends the record under one of two requests, depending on whether the client has a number. The
// order and the sizes of the blocks are the protocol: for a new client the record goes out, then
// number, fee, zone and region come back and must be read in that order.
void CClientForm::Save() {
    int32_t sent = 0;
    if (c.GetClientId() == -1) {
        if (g_serverLink != nullptr && g_serverLink->OpenRequest("NEWCLIENT", 0, 0) != 0) {
            g_serverLink->SendBlock(c.GetRecord(), c.GetRecordSize());
            int32_t number = -1;
            g_serverLink->ReceiveBlock(&number, sizeof number);
            c.SetClientId(number);
            // The reply carries the new client's quoted fee, zone and
            // region after its number.
            float fee = 0;
            int16_t zone = 0, region = 0;
            g_serverLink->ReceiveBlock(&fee, sizeof fee);
            g_serverLink->ReceiveBlock(&zone, sizeof zone);
            g_serverLink->ReceiveBlock(&region, sizeof region);
            g_serverLink->CloseRequest();
            c.SetQuote(fee, zone, region);
            sent = 1;
        }
    } else if (g_serverLink != nullptr && g_serverLink->OpenRequest("PUTCLIENT", 0, 0) != 0) {
        // The number follows the record, since the record block alone does not tell the server
        // which client to replace. The same number is used to fetch the client again after the
        // request is closed.
        const int32_t number = c.GetClientId();
        g_serverLink->SendBlock(c.GetRecord(), c.GetRecordSize());
        g_serverLink->SendBlock(&number, sizeof number);
        g_serverLink->CloseRequest();
        c.Fetch(number);
        sent = 1;
    }
    if (sent == 0) {
        // The edits did not reach the server: say so and keep them to save
        // again, rather than dropping them silently.
        ShowMessageRes(kResInternalError, -1);
        return;
    }
    s.changed = false;
    int32_t count = 0;
    // Counts the clients under this telephone after the save. From 50 on, the New button is
    // withdrawn for the rest of the form, as nothing sets allowNew again; at 49 it is still
    // offered.
    if (s.allowNew != 0 && c.CheckClient(c.GetPhone(), 0, &count) != 0 && count >= 50)
        s.allowNew = 0;
}

// Turns the form to a blank client at the same telephone, filling in the name the form was opened
// with. Setting the id to -1 is what makes the next Save ask for a new client instead of
// overwriting the one shown before.
void CClientForm::StartNew() {
    uint8_t phone[R::kPhoneSize];
    // The telephone has to be taken out before Clear wipes the record. It is copied as raw bytes,
    // so the field returns exactly as it was, padding included.
    std::memcpy(phone, c.GetRecord() + R::kPhone, sizeof phone);
    c.Record().Clear();
    std::memcpy(c.GetRecord() + R::kPhone, phone, sizeof phone);
    char name[R::kNameSize];
    std::snprintf(name, sizeof name, "%.24s", newName.c_str());
    c.Record().SetText(R::kName, R::kNameSize, name);
    c.SetClientId(-1);
    s.row = 1;
}

// Handles one input per pass and returns the action chosen: -1 for exit, 1 for a new order, 2 for
// the last order, 3 for another customer and 5 for the order button. The caller acts on it after
// the form has closed.
int32_t CClientForm::Run() {
    for (;;) {
        Build();
        EnableArrowKeys(1);
        EnableCharKeys(1);
        WaitForInput(1, 0);
        for (int32_t i = 0; i < 3; ++i)
            if (tabs[i]->IsClicked() != 0)
                s.tab = i;
        if (previous && previous->IsClicked() != 0 && s.page > 0)
            --s.page;
        if (next && next->IsClicked() != 0 && s.page < s.pages)
            ++s.page;
        bool edited = false;
        for (size_t i = 0; i < rowAreas.size() && !edited; ++i) {
            if (rowAreas[i] && rowAreas[i]->IsClicked() != 0) {
                s.row = i;
                EditRow(0);
                edited = true;
            }
        }
        // The remaining tests are skipped after an edit, because the buttons on the screen were
        // built for the state before it. Build must first replace them, for instance with Save.
        if (edited)
            continue;
        if (IsArrowPending() != 0) {
            const int32_t arrow = GetArrowCode();
            ClearArrowPending();
            if (s.tab == 0 && !s.rows.empty()) {
                const size_t last = s.rows.size() - 1;
                const bool onSegment = s.row < s.rows.size() && s.rows[s.row] == kSegment;
                ClientRecord& r = c.Record();
                // The selection stops at row 1, since the telephone in row 0 cannot be edited.
                if (arrow == kArrowUp && s.row > 1)
                    --s.row;
                else if (arrow == kArrowDown && s.row < last)
                    ++s.row;
                else if (onSegment && arrow == kArrowLeft && r.GetUInt8(R::kSegment) > 0)
                    r.SetUInt8(R::kSegment, static_cast<uint8_t>(r.GetUInt8(R::kSegment) - 1));
                else if (onSegment && arrow == kArrowRight && r.GetUInt8(R::kSegment) < 100)
                    r.SetUInt8(R::kSegment, static_cast<uint8_t>(r.GetUInt8(R::kSegment) + 1));
            }
            continue;
        }
        if (IsKeyPending() != 0) {
            const int32_t key = GetLastKey();
            ClearKeyPending();
            // Printable keys from 33 to 122 start an edit of the current row with that character
            // in upper case. The space, 32, is outside the range, and so is Return, which moves to
            // the next row instead.
            if (s.tab == 0 && key >= 33 && key <= 122)
                EditRow(std::toupper(key));
            else if (s.tab == 0 && key == kVkReturn && s.row + 1 < s.rows.size())
                ++s.row;
            continue;
        }
        if (exitButton->IsClicked() != 0)
            return -1;
        if (newOrderButton && newOrderButton->IsClicked() != 0) {
            // A refused delivery delay does not close the form: the loop goes round and shows it
            // again. The last-order button asks the same question, while the other-customer and
            // order buttons return at once.
            if (g_deliverySettings.ConfirmDeliveryDelay() != 0)
                return 1;
        } else if (lastOrderButton && lastOrderButton->IsClicked() != 0) {
            if (g_deliverySettings.ConfirmDeliveryDelay() != 0)
                return 2;
        } else if (otherButton && otherButton->IsClicked() != 0) {
            return 3;
        } else if (orderButton && orderButton->IsClicked() != 0) {
            return 5;
        } else if (saveButton && saveButton->IsClicked() != 0) {
            Save();
        } else if (newButton && newButton->IsClicked() != 0) {
            StartNew();
        }
    }
}

} // namespace

// Keeps the form's state in a local object, so each call starts on the file tab at the name row.
// The client itself is shared with the caller, who sees the edits made to its record.
int32_t CClient::RunClientForm(const char* name, int32_t allowNew, int32_t showLastOrder,
                               int32_t showNewOrder, int32_t showOtherCustomer, int32_t showOrder) {
    CClientForm form(*this, name, allowNew, showLastOrder, showNewOrder, showOtherCustomer,
                     showOrder);
    return form.Run();
}
