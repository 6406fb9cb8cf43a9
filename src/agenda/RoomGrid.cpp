// The room page of the agenda: room types down, four day parts across, the
// server's stays as bars. A free room type and period, or a stay, is
// checked in the stay editor and handed back to the hub; the change-room
// mode moves a stay to another room type. Refreshed at least every 5 s.
#include "agenda/AgendaConfig.h"
#include "agenda/RoomRequests.h"
#include "agenda/RoomTypeTable.h"
#include "resources/StringIds.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/ScreenWindow.h"
#include "widgets/SortedIdList.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Bounds how old the shown stays can get while nobody touches the screen.
constexpr int32_t kRefreshSeconds = 5;
constexpr int32_t kRowsPerPage = 10;
// The grid: the row headers' column, then the four day-part columns.
constexpr int32_t kGridLeft = 3;
constexpr int32_t kHeaderRight = 63;
constexpr int32_t kGridRight = 235;
constexpr int32_t kHeaderTop = 3;
constexpr int32_t kRowsTop = 45;
constexpr int32_t kRowsBottom = 285;

// The left edge of column c. The 172 pixels give 43 a column: 63, 106, 149, 192. Column 4 gives
// 235, the right edge of the grid, which callers use as the end of the last column.
int32_t ColumnX(int32_t c) {
    return kHeaderRight + c * (kGridRight - kHeaderRight) / kRoomGridColumns;
}

// The top of row r, 24 pixels apart: 45, 69, 93 and so on. Row 10 gives 285, the bottom of the
// last row.
int32_t RowY(int32_t r) {
    return kRowsTop + r * (kRowsBottom - kRowsTop) / kRowsPerPage;
}

// The fill of a room type's buttons and the ink that reads on it.
void TypeColours(int32_t type, int32_t* fill, int32_t* ink) {
    *fill = GetPaletteColor(g_roomTypes.GetColour(type));
    *ink = GetPaletteColor(*fill == GetPaletteColor(0) ? 15 : 0);
}

// The price level comes after Clear, so that the default is set on the emptied entry and is not
// wiped again. ShowRoomGrid fills in an arrival of 0 on its next pass.
void ClearSelection(RoomStayEntry& selection, const CAgendaConfig& config) {
    selection.Clear();
    selection.SetPriceLevel(config.GetDefaultPriceLevel());
}

// The button is made even when it is not shown, so the caller has an object in either case. The
// caller repeats the condition for showing it before it asks for a click.
std::unique_ptr<CButton> ImageButton(CScreenWindow& window, int32_t x1, int32_t x2, int32_t image,
                                     bool shown) {
    auto button =
        std::make_unique<CButton>(x1, 288, x2, 316, GetUiColor(kUiArrowFill), "", 0, &window, 0);
    button->SetImage(g_iconLibrary.GetBuiltIn(image), CButton::kImageFill);
    if (shown)
        button->Draw();
    else
        button->SetVisible(0);
    return button;
}

// What was touched in one pass. With it goes a chosen value whose meaning depends on the kind: the
// column index for Column, the room type for Row, the index into stays for Bar, and -1 for the
// rest.
enum class GridTouch { None, Column, Row, Bar, ChangeRoom, RowsDown, RowsUp, Back, Forward, Exit };

} // namespace

// Each pass of the loop lists the room types, computes the columns, fetches the stays, draws,
// waits for input and then acts on the touch. The selection, the mode, the column offset and the
// row page carry over from pass to pass. A confirmed stay is copied to the picked slot and that
// slot is returned, because the selection itself ends with this call. Null means Exit or no answer
// from the server.
uint8_t* CAgendaConfig::ShowRoomGrid(int32_t day) {
    RoomStayEntry selection;
    ClearSelection(selection, *this);
    bool changing = false;
    int32_t offset = 0;
    int32_t rowPage = 0;
    // Full size from the start: FetchRoomStays receives all 100 entries however many are in use.
    std::vector<RoomStayEntry> stays(kRoomStayCount);
    for (;;) {
        // Rebuilt on each pass, so rows follow the room type table as it stands. Each entry keeps
        // the type as its id, since sorting by code separates position from type.
        CSortedIdList types(CRoomTypeTable::kCount);
        for (int32_t t = 0; t < CRoomTypeTable::kCount; ++t)
            if (g_roomTypes.IsDefined(t))
                types.AddText(g_roomTypes.GetCode(t), t);
        types.Sort(1, CSortedIdList::kWholeList, CSortedIdList::kWholeList);
        const int32_t typeCount = types.GetCount();
        // Pages count from 0: 10 types give last page 0, 11 give 1, and no types give 0.
        const int32_t lastRowPage = typeCount > 0 ? (typeCount - 1) / kRowsPerPage : 0;
        // The table may have fewer types than on the last pass, which could leave the page past
        // the end.
        rowPage = ClampInt(0, rowPage, lastRowPage);
        RoomColumn columns[kRoomGridColumns];
        ComputeRoomColumns(day, offset, GetDayPartCount(), columns);
        // An arrival of 0 means none chosen yet; the first visible column then stands in, so a row
        // can be touched straight away.
        if (selection.GetArrival() == 0)
            selection.SetArrival(columns[0].day, columns[0].part);

        // A server that does not answer for a minute ends the grid (1209
        // was shown) rather than holding it blank for ever.
        const int32_t count = FetchRoomStays(static_cast<int16_t>(columns[0].part), 0,
                                             columns[0].day, nullptr, stays.data(), true);
        if (count < 0)
            return nullptr;

        // Declared outside the block so that they outlive the window. The block only finds out
        // what was touched; editors and messages open after its window and buttons are gone.
        GridTouch touched = GridTouch::None;
        int32_t chosen = -1;
        {
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            std::vector<std::unique_ptr<CButton>> heads;
            for (int32_t c = 0; c < kRoomGridColumns; ++c) {
                char label[80];
                std::snprintf(label, sizeof label, "%s\r%.6s",
                              FormatDate(columns[c].day, 0, 0, 0, 1),
                              GetDayPartName(columns[c].part));
                // In change-room mode no head is highlighted, as the heads do not take touches
                // then either.
                const bool selected = !changing && columns[c].day == selection.GetArrival() &&
                                      columns[c].part == selection.GetArrivalPart();
                // The ink is taken as fill + 1 below, so in the colour list each of these fills
                // must be followed directly by its ink.
                const int32_t fill = selected ? kUiRoomSelectedFill : kUiRoomFill;
                heads.push_back(std::make_unique<CButton>(ColumnX(c), kHeaderTop, ColumnX(c + 1),
                                                          kRowsTop - 2, GetUiColor(fill), label,
                                                          GetUiColor(fill + 1), &window, 0));
                heads.back()->SetFontSize(3);
                heads.back()->Draw();
            }
            std::vector<std::unique_ptr<CButton>> rows;
            std::vector<int32_t> rowTypes;
            for (int32_t r = 0; r < kRowsPerPage; ++r) {
                // Row 3 on page 2 is position 23 in the sorted list.
                const int32_t position = rowPage * kRowsPerPage + r;
                if (position >= typeCount)
                    break;
                const int32_t type = types.GetId(position);
                int32_t fill = 0;
                int32_t ink = 0;
                TypeColours(type, &fill, &ink);
                rows.push_back(
                    std::make_unique<CButton>(kGridLeft, RowY(r), kHeaderRight, RowY(r + 1), fill,
                                              g_roomTypes.GetName(type), ink, &window, 0));
                rows.back()->Draw();
                // Kept in step with rows: the same index gives the button and its room type.
                rowTypes.push_back(type);
            }
            std::vector<std::unique_ptr<CButton>> bars;
            std::vector<int32_t> barStays;
            for (int32_t i = 0; i < count; ++i) {
                const RoomStayEntry& stay = stays[static_cast<size_t>(i)];
                // Stays -1 when the stay's type is on another page, and the stay then gets no bar.
                int32_t row = -1;
                for (size_t r = 0; r < rowTypes.size(); ++r)
                    if (rowTypes[r] == stay.GetRoomType())
                        row = static_cast<int32_t>(r);
                int32_t first = 0;
                int32_t last = 0;
                if (row < 0 || !FindBarColumns(stay, columns, &first, &last))
                    continue;
                int32_t fill = 0;
                int32_t ink = 0;
                TypeColours(stay.GetRoomType(), &fill, &ink);
                // Swapped colours mark the stay picked for the move. It is found by its
                // reservation id, as its index may differ after each fetch.
                if (changing && stay.GetReservationId() == selection.GetReservationId())
                    std::swap(fill, ink);
                // The right edge is the left edge of the column after the last: columns 1 to 2 run
                // from 106 to 192.
                bars.push_back(std::make_unique<CButton>(ColumnX(first), RowY(row),
                                                         ColumnX(last + 1), RowY(row + 1), fill,
                                                         stay.GetGuestName(), ink, &window, 0));
                bars.back()->SetTextAlign(1);
                bars.back()->Draw();
                // Stays without a bar are skipped, so a bar's index is not its stay's index; this
                // list leads back to the stay.
                barStays.push_back(i);
            }
            CButton change(3, 288, 75, 316, GetUiColor(kUiAgendaActionFill), kResChangeRoom,
                           GetUiColor(kUiAgendaActionInk), &window, 0);
            change.SetCheckImage(changing ? 1 : 0);
            change.Draw();
            auto back = ImageButton(window, 75, 101, kImgArrowLeft, true);
            auto forward = ImageButton(window, 101, 127, kImgArrowRight, true);
            auto up = ImageButton(window, 127, 153, kImgArrowUp, rowPage > 0);
            auto down = ImageButton(window, 153, 179, kImgArrowDown, rowPage < lastRowPage);
            CButton exit(179, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                         GetUiColor(kUiExitInk), &window, 0);
            exit.Draw();

            // Set before the wait so that the wait can run out. No button is clicked then, touched
            // remains None, and the next pass fetches the stays again.
            SetInputTimeout(kRefreshSeconds);
            WaitForInput(1, 0);
            // Heads, rows and bars are asked in turn, and each loop stops at the first hit, so one
            // pass yields one touch.
            for (int32_t c = 0; c < kRoomGridColumns && touched == GridTouch::None; ++c)
                if (!changing && heads[static_cast<size_t>(c)]->IsClicked() != 0) {
                    touched = GridTouch::Column;
                    chosen = c;
                }
            for (size_t r = 0; r < rows.size() && touched == GridTouch::None; ++r)
                if (rows[r]->IsClicked() != 0) {
                    touched = GridTouch::Row;
                    chosen = rowTypes[r];
                }
            for (size_t b = 0; b < bars.size() && touched == GridTouch::None; ++b)
                if (bars[b]->IsClicked() != 0) {
                    touched = GridTouch::Bar;
                    chosen = barStays[b];
                }
            // Left empty on purpose: a touch found in the grid skips the buttons below it.
            if (touched != GridTouch::None) {
            } else if (change.IsClicked() != 0) {
                touched = GridTouch::ChangeRoom;
            } else if (rowPage < lastRowPage && down->IsClicked() != 0) {
                touched = GridTouch::RowsDown;
            } else if (rowPage > 0 && up->IsClicked() != 0) {
                touched = GridTouch::RowsUp;
            } else if (back->IsClicked() != 0) {
                touched = GridTouch::Back;
            } else if (forward->IsClicked() != 0) {
                touched = GridTouch::Forward;
            } else if (exit.IsClicked() != 0) {
                touched = GridTouch::Exit;
            }
        }

        switch (touched) {
        case GridTouch::Column: {
            const RoomColumn& column = columns[chosen];
            // Another arrival drops the departure chosen for the old one.
            if (column.day != selection.GetArrival() || column.part != selection.GetArrivalPart())
                selection.SetDeparture(0, 0);
            // Only marks the column. The next pass draws its head as selected, and a row touched
            // after that opens the editor with this arrival.
            selection.SetArrival(column.day, column.part);
            break;
        }
        case GridTouch::Row:
            if (changing) {
                if (selection.GetArrival() == 0 || selection.GetRoomType() == chosen)
                    break;
                // On success the move is done and the mode ends; the next fetch shows the bar in
                // its new row. Otherwise the mode and the picked stay are kept, so another type
                // can be tried.
                if (ChangeRoomType(selection, chosen) == 1) {
                    ClearSelection(selection, *this);
                    changing = false;
                } else {
                    ShowMessageRes(kResNotAvailable, -1);
                }
                break;
            }
            selection.SetRoomType(chosen);
            if (selection.GetArrival() == 0)
                selection.SetArrival(columns[0].day, columns[0].part);
            // The selection may still hold the id of a stay whose editor was cancelled. Without -1
            // this new stay would go out under that reservation.
            selection.SetReservationId(-1);
            // Any result other than 1 returns to the grid with the selection kept.
            if (g_roomTypes.EditRoomStay(&selection) == 1) {
                std::memcpy(GetPickedSlot(), selection.Bytes(), RoomStayEntry::kSize);
                return GetPickedSlot();
            }
            break;
        case GridTouch::Bar:
            // A copy, because the next fetch overwrites stays. In change-room mode the touch ends
            // here, and the next row touched is the target.
            selection = stays[static_cast<size_t>(chosen)];
            if (changing)
                break;
            if (g_roomTypes.EditRoomStay(&selection) == 1) {
                std::memcpy(GetPickedSlot(), selection.Bytes(), RoomStayEntry::kSize);
                return GetPickedSlot();
            }
            // After a cancelled edit the departure of that stay must not carry over into a new
            // one.
            selection.SetDeparture(0, 0);
            break;
        case GridTouch::ChangeRoom:
            // Cleared on entering and on leaving, so a stay picked in one mode is not acted on in
            // the other.
            ClearSelection(selection, *this);
            changing = !changing;
            break;
        case GridTouch::RowsDown:
            ++rowPage;
            break;
        case GridTouch::RowsUp:
            --rowPage;
            break;
        case GridTouch::Back:
            // Moves by a full screen of four columns, not by a day: with 3 day parts, offset 4
            // starts at part 1 of the next day. Negative offsets reach earlier days.
            offset -= kRoomGridColumns;
            break;
        case GridTouch::Forward:
            offset += kRoomGridColumns;
            break;
        case GridTouch::Exit:
            return nullptr;
        case GridTouch::None:
            break;
        }
    }
}
