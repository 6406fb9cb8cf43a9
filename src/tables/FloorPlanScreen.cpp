// The floor plan screen. Every cycle asks the server for the open tables,
// draws the plan (background, shapes in two layers, texts, tables) scaled
// into the plan area, then waits for a touch or the refresh interval.
#include "tables/FloorPlanScreen.h"

#include "agenda/AgendaConfig.h"
#include "agenda/ReservationLists.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "data/StationJournal.h"
#include "display/Colours.h"
#include "display/Font.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "tables/FloorPlanTable.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/ScreenWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Sent with the request for the open tables. It is part of what the server is asked, so it cannot
// be changed on this side alone.
constexpr int16_t kListWord = 998;
constexpr int16_t kPeriodWord = 9997;
// A stored refresh interval of exactly 120 stands for one second; the screen loop turns it into 1
// before it sets the input timeout.
constexpr int32_t kRefreshOneSecond = 120;
// Owner numbers from here up belong to no employee. They get no name label, and a table they hold
// at this station is neither recoloured nor greyed for others.
constexpr int32_t kNoEmployee = 200;

// The plan area, screen pixels.
constexpr int32_t kAreaX1 = 3;
constexpr int32_t kAreaY1 = 17;
constexpr int32_t kAreaX2 = 236;
// The upper button row starts on this same pixel row, and its buttons are made after the plan has
// been drawn.
constexpr int32_t kAreaY2 = 259;

int32_t Palette(int32_t index) {
    return GetPaletteColor(index);
}

// An employee with one of these roles may open tables that belong to somebody else;
// EvaluatePlanTable marks such tables accessible for him.
bool HasRole(int32_t employee) {
    return g_employeeTable.IsRole5Or9(employee) || g_employeeTable.IsRole3(employee) ||
           g_employeeTable.IsRole4Or9(employee) || g_employeeTable.IsRole8(employee);
}

// The list stores a table as its shown number plus 100, so shown 12 is found as 112. An entry of 0
// is a hole and is passed over, which lets count include holes. The first match wins, and -1 means
// the table is not listed.
int32_t FindEntry(const TableStatusList& list, int32_t count, int32_t shown) {
    for (int32_t k = 0; k < count; ++k)
        if (list.table[k] != 0 && list.table[k] - 100 == shown)
            return k;
    return -1;
}

// "(name)" of an owner that is an employee.
void OwnerLabel(char* out, size_t size, int32_t owner) {
    // Outside the employee range the buffer is left as it was, so the caller must pass one that
    // already holds a valid string.
    if (owner < 0 || owner >= kNoEmployee)
        return;
    std::snprintf(out, size, "(%.10s)", g_employeeTable.GetNameAt(owner));
}

} // namespace

// Works in layers, each of which may override the colour set before: the plain colour, the party
// size in mode 3, the list entry, the twin, then the section. It changes neither the plans nor the
// list, and view.count must belong to the list passed in. The caller skips empty slots beforehand.
PlanTableLook EvaluatePlanTable(const CFloorPlanTable& plans, const TableStatusList& list,
                                const FloorPlanView& view, int32_t t) {
    PlanTableLook look;
    const FloorPlanRecord& plan = plans.GetPlan(view.plan);
    // A slot holds the shown number plus 1, because 0 marks an empty slot: slot 13 is table 12.
    const int32_t n = plan.GetTableSlot(t) - 1;
    std::snprintf(look.number, sizeof look.number, "%d", n);
    look.fill = Palette(10);
    int32_t others = Palette(14);
    look.frame = Palette(11);
    // For a party of 6, a table whose smallest party is 8 gets colour 4 and a table with 4 seats
    // gets colour 12. This only colours the table; it can still be chosen. A list entry found
    // below replaces the colour.
    if (view.mode == 3) {
        if (plan.GetTableSmallestParty(t) > view.partySize)
            look.fill = Palette(4);
        else if (plan.GetTableSeats(t) < view.partySize)
            look.fill = Palette(12);
    }
    const int32_t k = FindEntry(list, view.count, n);
    if (k >= 0) {
        look.listed = 1;
        look.listedItself = 1;
        const int32_t owner = list.owner[k];
        if (view.mode != 3 && owner != view.employee)
            OwnerLabel(look.second, sizeof look.second, owner);
        look.guests = list.guests[k];
        // The low four bits are the state proper and 0x10 is a separate flag. A value of 0x14
        // therefore passes 1 for both the flag and the test for state 4.
        const int32_t state = list.state[k];
        look.fill = plans.GetTableColour(list.colourValue[k], (state & 0x10) != 0 ? 1 : 0,
                                         (state & 0x0F) == 4 ? 1 : 0);
        // Without an active state record, tables of other employees keep the colour of their list
        // entry instead of the common colour 14.
        if (plans.IsStateRecordActive() == 0)
            others = look.fill;
        // The name takes the place of the number on the plan only. The number given back for a
        // touch comes from the slot, not from this text.
        if (view.names == 1 && list.names[k][0] != 0)
            std::snprintf(look.number, sizeof look.number, "%.9s", list.names[k]);
        // A reserved table is labelled and coloured but not greyed, so it can still be chosen for
        // the period. The index into the minutes is held to the last entry of that column.
        if (view.mode == 3) {
            std::snprintf(look.state, sizeof look.state, "%s", GetResText(kResReserved));
            look.fill = g_agendaConfig.IsBeyondMarkLimit(
                            list.minutes[std::min(k, TableStatusList::kMinuteEntries - 1)]) != 0
                            ? Palette(14)
                            : Palette(5);
        } else {
            const int32_t station = list.station[k];
            // Station 0 counts as this workstation, so a table that no station holds is handled
            // like a local one.
            const bool here = station == 0 || station == g_idStore.GetStationNumber();
            const bool mine = owner == view.employee || g_settings.IsOption151();
            if (here) {
                std::snprintf(look.state, sizeof look.state, "%s",
                              plans.FormatStateLabel(state & 0x0F, look.guests));
                // There are three outcomes for a table held here. One's own table keeps its state
                // colour and is accessible. Another employee's takes the common colour and is
                // accessible only with a role, otherwise greyed. One whose owner is 200 or more
                // keeps its colour and is not greyed, so a touch still selects it.
                if (mine) {
                    look.accessible = 1;
                } else if (owner < kNoEmployee) {
                    look.fill = others;
                    if (HasRole(view.employee))
                        look.accessible = 1;
                    else
                        look.greyed = 1;
                }
            } else {
                // A table held elsewhere is greyed even for its owner, so the touch loop lets it
                // through in mode 1 only. Being accessible merely spares it the dimming further
                // down.
                look.accessible = mine || HasRole(view.employee) ? 1 : 0;
                look.greyed = 1;
                look.heldElsewhere = 1;
                look.fill = Palette(5);
            }
        }
    }
    // With a twin offset of 100, table 12 also looks up table 112. A twin found sets listed but
    // not listedItself, so the table escapes the section greying, while mode 2 still judges it by
    // its own number. The twin's owner label replaces one written above.
    const int32_t offset = plans.GetHeader().GetTwinOffset();
    if (offset > 0) {
        const int32_t twin = FindEntry(list, view.count, n + offset);
        if (twin >= 0) {
            look.twin = 1;
            look.listed = 1;
            const int32_t owner = list.owner[twin];
            if (owner != view.employee && view.mode != 3)
                OwnerLabel(look.second, sizeof look.second, owner);
        }
    }
    // A listed table stays selectable outside the chosen section; only tables with no entry, not
    // even through a twin, are greyed here.
    if (view.mode != 3 && look.listed == 0 &&
        plans.IsTableInSection(view.plan, view.section, n) == 0)
        look.greyed = 1;
    // Tables that are greyed and yet accessible keep their full colour, so dimming shows what the
    // employee may not open, not merely what is greyed.
    if (look.greyed != 0 && look.accessible == 0)
        look.fill = BlendColor(look.fill, 50, Palette(0));
    if (look.twin != 0) {
        // The text is cut to 14 characters so that the star, the text and the closing zero fit the
        // 16 bytes. With an empty state the label is just the star. The move must come before the
        // star is written, or the first character would be lost.
        const size_t length = std::min(std::strlen(look.state), sizeof look.state - 2);
        std::memmove(look.state + 1, look.state, length);
        look.state[0] = '*';
        look.state[length + 1] = 0;
    }
    return look;
}

// Reads the reply strictly in the order it arrives: table count, table columns, then name count
// and names when they were asked for. The caller clears the list first, since only received
// entries are written. When the request cannot be opened, the journal is told nothing.
int32_t FetchOpenTables(CFloorPlanTable& plans, int32_t names) {
    TableStatusList& list = plans.GetScreenList();
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETEMPLOYETABLES", static_cast<int16_t>(names), kListWord) == 0)
        return 0;
    int16_t count = 0;
    g_serverLink->ReceiveBlock(&count, sizeof count);
    // A count of 0 leaves kept equal to count, so the journal is told that the empty list is
    // complete. A negative count also keeps nothing but differs from kept, and is reported as
    // incomplete.
    int32_t kept = 0;
    if (count > 0) {
        // The block is laid out by column: all of it is received, so that
        // every column is read where it starts, and the list keeps the
        // first 1001 entries of each.
        std::vector<uint8_t> block(static_cast<size_t>(count) * TableStatusColumns::kEntrySize);
        g_serverLink->ReceiveBlock(block.data(), static_cast<int32_t>(block.size()));
        kept = list.StoreColumns(block.data(), count);
    }
    // Every open table with the station holding it: what the journal needs
    // to know of the saves it sent with no reply.
    g_stationJournal.TakeTableHolders(list.table, list.station, kept, kept == count);
    // The names have a count of their own and are read only if they were requested; reading them
    // otherwise would wait for data that was not asked for.
    if (names == 1) {
        int16_t nameCount = 0;
        g_serverLink->ReceiveBlock(&nameCount, sizeof nameCount);
        if (nameCount > 0) {
            std::vector<uint8_t> block(static_cast<size_t>(nameCount) * TableStatusList::kNameSize);
            g_serverLink->ReceiveBlock(block.data(), static_cast<int32_t>(block.size()));
            list.StoreNames(block.data(), nameCount);
        }
    }
    g_serverLink->CloseRequest();
    return kept;
}

// Writes table numbers and minutes only; the other columns keep what the caller's Clear left in
// them. The value returned is the extent of the list to search, holes included, not the number of
// reserved tables.
int32_t FetchReservedTables(CFloorPlanTable& plans, int32_t periodStart, int32_t excluded,
                            int32_t secondExcluded) {
    TableStatusList& list = plans.GetScreenList();
    const int32_t start = periodStart;
    std::vector<TablePeriodEntry> records(TablePeriodEntry::kListCount);
    const int32_t used =
        FetchTablePeriodDetail(start, kPeriodWord, nullptr, records.data(), nullptr);
    if (used < 0)
        return 0;
    for (int32_t k = 0; k < used; ++k) {
        const int32_t time = records[static_cast<size_t>(k)].GetTime();
        const int32_t shown = records[static_cast<size_t>(k)].GetTable();
        // A skipped record leaves its entry at 0 instead of closing the gap. With three records
        // and the second excluded, entries 0 and 2 are filled and the result is 3. This relies on
        // the list having been cleared.
        if (shown == excluded || shown == secondExcluded)
            continue;
        list.table[k] = static_cast<int16_t>(shown + 100);
        // Minutes by which the entry's time lies before the period start: a start of 7200 and a
        // time of 5400 give 30. An entry later than the start gives a negative value.
        list.minutes[k] = (start - time) / 60;
    }
    return used;
}

namespace {

// The invisible touch area of a table or a plan link: it takes a touch
// inside its rectangle (inclusive, screen pixels) as a button would, using
// the touch up, without a widget of its own for each of up to 800 areas.
struct TouchArea {
    // The default rectangle is empty, as its end lies before its start, so an area that is never
    // set cannot be hit.
    int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;

    bool Touched() const {
        // While a widget is active the touch belongs to it, and no area may take it.
        if (GetActiveWidget() != nullptr || !InRange(x1, GetTouchX(), x2) ||
            !InRange(y1, GetTouchY(), y2))
            return false;
        // A hit uses up the touch, so this test has a side effect: areas tested later no longer
        // see it, and a caller must check its other conditions before calling.
        ConsumeTouch(1);
        return true;
    }
};

// Keeps what the touch loop needs from the evaluated look, so that a touch is judged by exactly
// what was drawn and not by a second evaluation.
struct TableButton {
    TouchArea area;
    bool clickable = true;
    int32_t shown = 0;
    int32_t greyed = 0;
    int32_t heldElsewhere = 0;
    // Set from the table's own entry only; an open twin does not count.
    int32_t listed = 0;
};

struct LinkButton {
    TouchArea area;
    int32_t target = 0;
};

// Screen rectangle of plan corners, ordered.
struct Box {
    int32_t x1, y1, x2, y2;
};

// Shapes may have a negative width or height. One at x 50 with width -20 runs from 50 to 30 and
// becomes 30 to 50, as the fills and the touch test need.
Box Ordered(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Styles 1 to 6 map to drawing codes, for example 1 to 3 and 5 to 0. Any other style gives -1, the
// value the plain fills here also pass.
int32_t PatternOf(int32_t style) {
    static const int32_t codes[] = {3, 4, 5, 2, 0, 1};
    return style >= 1 && style <= 6 ? codes[style - 1] : -1;
}

int32_t Scaled(double s, double c) {
    return static_cast<int32_t>(s * c);
}

void DrawShapes(CPanel& area, const FloorPlanRecord& plan, double s,
                std::vector<LinkButton>& links) {
    // Buttons lie on the window, in screen coordinates.
    const int32_t inner[2] = {area.GetInnerX(), area.GetInnerY()};
    // Goes through all shapes once for each layer, so that the upper layer is painted over the
    // lower one whatever their order in the record. Kinds 2 and 3 are texts and are left to
    // DrawTexts.
    for (int32_t layer = 0; layer < 2; ++layer) {
        for (int32_t i = 0; i < FloorPlanRecord::kShapeCount; ++i) {
            const int32_t kind = plan.GetShapeKind(i);
            if (kind == 2 || kind == 3 || (plan.IsShapeInUpperLayer(i) ? 1 : 0) != layer)
                continue;
            const int32_t x = plan.GetShapeX(i);
            const int32_t y = plan.GetShapeY(i);
            const int32_t x1 = Scaled(s, x);
            const int32_t y1 = Scaled(s, y);
            // The far corner is scaled as a whole rather than adding a scaled width, so that
            // adjoining shapes meet. At scale 0.5, a shape at 3 with width 3 ends at 3, where a
            // neighbour starting at 6 begins; a separately scaled width would end it at 2.
            const int32_t x2 = Scaled(s, x + plan.GetShapeWidth(i));
            const int32_t y2 = Scaled(s, y + plan.GetShapeHeight(i));
            const int32_t byte = plan.GetShapeColour(i);
            // The stored colour is one more than the palette index, and 0 selects entry 15.
            const int32_t colour = Palette(byte == 0 ? 15 : byte - 1);
            const int32_t pattern = PatternOf(plan.GetShapeLineStyle(i));
            const Box b = Ordered(x1, y1, x2, y2);
            switch (kind) {
            case 1:
                area.FillRect(b.x1, b.y1, b.x2, b.y2, colour, pattern);
                break;
            case 4:
                // Lines need the unordered corners. A line from (10,40) to (30,20) would become
                // one from (10,20) to (30,40) if ordered, and slope the other way.
                area.DrawLine(x1, y1, x2, y2, colour, 2);
                break;
            case 5: {
                LinkButton link;
                link.target = std::clamp(plan.GetShapeTarget(i), 0, 99);
                // Drawing is relative to the inside of the area but touches arrive in screen
                // coordinates, hence the shift by the inner origin. The same box without the shift
                // is used for the fill.
                link.area = {b.x1 + inner[0], b.y1 + inner[1], b.x2 + inner[0], b.y2 + inner[1]};
                links.push_back(std::move(link));
                area.FillRect(b.x1, b.y1, b.x2, b.y2, Palette(10), -1);
                break;
            }
            case 6:
                area.DrawEllipse(b.x1, b.y1, b.x2, b.y2, colour, 1, pattern);
                break;
            case 7:
            case 8: {
                CImage* image = g_iconLibrary.GetBuiltIn(kind == 7 ? kImgPlant : kImgTerminal);
                Rect rect = {b.x1, b.y1, b.x2, b.y2};
                area.DrawImage(&rect, image, 1);
                break;
            }
            default:
                break;
            }
        }
    }
}

// Called after both shape layers, so that no shape covers a text.
void DrawTexts(CPanel& area, const FloorPlanRecord& plan, double s) {
    for (int32_t i = 0; i < FloorPlanRecord::kShapeCount; ++i) {
        const int32_t kind = plan.GetShapeKind(i);
        if (kind != 2 && kind != 3)
            continue;
        // The text size is three tenths of the shape's height, cut to a whole number and at most
        // 20: a height of 40 gives 12, and a missing height counts as 4 and gives 1. The size does
        // not follow the plan's scale; only the position does.
        int32_t height = plan.GetShapeHeight(i);
        if (height == 0)
            height = 4;
        const int32_t size = std::clamp(static_cast<int32_t>(0.3 * height), 0, 20);
        char text[24];
        // For a text shape the target is a text number counted from 1. A target of 0 is held to
        // the first text.
        std::snprintf(text, sizeof text, "%.19s",
                      plan.GetPlanText(std::clamp(plan.GetShapeTarget(i) - 1, 0, 99)));
        const int32_t colour = Palette(plan.GetShapeColour(i));
        const int32_t x = Scaled(s, plan.GetShapeX(i));
        const int32_t y = Scaled(s, plan.GetShapeY(i));
        // Kind 2 is raised by half and a fifth of the text height: with a height of 10 it starts 7
        // pixels above the stored y. Kind 3 starts at the stored y.
        if (kind == 2)
            area.DrawText(x, y - GetTextHeight(size) / 2 - GetTextHeight(size) / 5, size, colour,
                          text, -1, 0, 0);
        else
            area.DrawText(x, y, size, colour, text, -1, 1, 0);
    }
}

// The seat marks around a drawn table; returns the gap to leave under it.
int32_t DrawSeatMarks(CPanel& area, const Box& r, int32_t shape, int32_t seats, int32_t guests,
                      int32_t fill) {
    // The first marks up to the number of guests get colour 15 and the rest the table's own
    // colour. More guests than seats add no marks, because the loops stop at seats.
    const auto colourOf = [&](int32_t k) { return k < guests ? Palette(15) : fill; };
    const int32_t w = r.x2 - r.x1;
    const int32_t h = r.y2 - r.y1;
    const int32_t cx = (r.x1 + r.x2) / 2;
    const int32_t cy = (r.y1 + r.y2) / 2;
    // Shared by all calls of along, so seat numbers run on from side to side and the total never
    // exceeds seats.
    int32_t k = 0;
    // Marks evenly spread along a segment, 2 x 2 pixels.
    const auto along = [&](int32_t count, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
        for (int32_t i = 0; i < count && k < seats; ++i, ++k) {
            // Each mark sits in the middle of its share of the segment: two marks on a 40 pixel
            // segment lie at 10 and 30, clear of the corners.
            const int32_t px = ax + (bx - ax) * (2 * i + 1) / (2 * count);
            const int32_t py = ay + (by - ay) * (2 * i + 1) / (2 * count);
            area.FillRect(px - 1, py - 1, px, py, colourOf(k), -1);
        }
    };
    if (shape == 0) {
        // Rounded up, so the last sides may get fewer marks: 5 seats give 2 for each side and are
        // placed as 2, 2, 1 and 0.
        const int32_t per = (seats + 3) / 4;
        along(per, cx, r.y1 - 2, r.x2 + 2, cy);
        along(per, r.x2 + 2, cy, cx, r.y2 + 2);
        along(per, cx, r.y2 + 2, r.x1 - 2, cy);
        along(per, r.x1 - 2, cy, cx, r.y1 - 2);
        return 1;
    }
    if (shape == 1) {
        // A table of no height counts as very wide, which avoids dividing by zero. The limits 1.25
        // and 0.8 are reciprocals, so a table and the same table turned by a quarter are treated
        // alike.
        const double ratio = h > 0 ? static_cast<double>(w) / h : 10.0;
        if (ratio >= 1.25) {
            // Wide tables have seats on the two long sides only: 5 seats give 3 above and 2 below.
            const int32_t per = (seats + 1) / 2;
            along(per, r.x1, r.y1 - 2, r.x2, r.y1 - 2);
            along(per, r.x1, r.y2 + 2, r.x2, r.y2 + 2);
            return 5;
        }
        if (ratio <= 0.8) {
            const int32_t per = (seats + 1) / 2;
            along(per, r.x1 - 2, r.y1, r.x1 - 2, r.y2);
            along(per, r.x2 + 2, r.y1, r.x2 + 2, r.y2);
            // No marks lie under a tall table, so the number needs no extra gap.
            return 0;
        }
        const int32_t per = (seats + 3) / 4;
        along(per, r.x1, r.y1 - 2, r.x2, r.y1 - 2);
        along(per, r.x2 + 2, r.y1, r.x2 + 2, r.y2);
        along(per, r.x1, r.y2 + 2, r.x2, r.y2 + 2);
        along(per, r.x1 - 2, r.y1, r.x1 - 2, r.y2);
        return 5;
    }
    const double rx = w / 2.0 + 3;
    const double ry = h / 2.0 + 3;
    for (k = 0; k < seats; ++k) {
        // Starts at the right and goes round in equal steps: 4 seats lie at 0, 90, 180 and 270
        // degrees. Dividing by seats is sound because the caller asks for marks only when there is
        // at least one.
        const double angle = k * 360.0 / seats * 3.14159265358979 / 180.0;
        const int32_t px = cx + static_cast<int32_t>(rx * std::cos(angle));
        const int32_t py = cy + static_cast<int32_t>(ry * std::sin(angle));
        area.FillRect(px - 1, py - 1, px + 1, py + 1, colourOf(k), -1);
    }
    return 3;
}

// Draws one table and adds its touch entry. Entries are added in plan order and the touch loop
// takes the first hit, so where tables overlap the lower index wins the touch although the higher
// one is painted on top.
void DrawTable(CPanel& area, CPanel& window, const FloorPlanRecord& plan, int32_t t, double s,
               const PlanTableLook& look, bool excluded, std::vector<TableButton>& buttons,
               bool secondLine, std::unique_ptr<CButton>& frame) {
    const double x = plan.GetTableX(t);
    const double y = plan.GetTableY(t);
    const double w = plan.GetTableWidth(t);
    const double h = plan.GetTableHeight(t);
    // The stored position is the table's centre: at scale 0.5, a centre of 100 with width 40 gives
    // 40 to 60.
    const Box r =
        Ordered(static_cast<int32_t>(s * (x - w / 2)), static_cast<int32_t>(s * (y - h / 2)),
                static_cast<int32_t>(s * (x + w / 2)), static_cast<int32_t>(s * (y + h / 2)));
    const int32_t inner[2] = {area.GetInnerX(), area.GetInnerY()};
    TableButton entry;
    entry.shown = plan.GetTableSlot(t) - 1;
    entry.greyed = look.greyed;
    entry.heldElsewhere = look.heldElsewhere;
    entry.listed = look.listedItself;
    // The frame is a button 3 pixels larger on each side, drawn before the table so that the table
    // is painted inside it. It is then hidden, and the entry keeps its empty area, so the source
    // table cannot be chosen.
    if (excluded) {
        frame =
            std::make_unique<CButton>(r.x1 + inner[0] - 3, r.y1 + inner[1] - 3, r.x2 + inner[0] + 3,
                                      r.y2 + inner[1] + 3, look.frame, "", 0, &window, 0);
        frame->Draw();
        frame->SetVisible(0);
        entry.clickable = false;
    } else {
        entry.area = {r.x1 + inner[0], r.y1 + inner[1], r.x2 + inner[0], r.y2 + inner[1]};
    }
    buttons.push_back(std::move(entry));
    const int32_t shape = plan.GetTableShape(t);
    const Box d = {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
    if (shape == 0)
        area.DrawDiamond(d.x1, d.y1, d.x2, d.y2, look.fill);
    else if (shape == 1)
        area.FillRect(d.x1, d.y1, d.x2, d.y2, look.fill, -1);
    else
        area.DrawEllipse(d.x1, d.y1, d.x2, d.y2, look.fill, 1, -1);
    int32_t gap = 0;
    const int32_t seats = plan.GetTableSeats(t);
    if (plan.DrawsSeatMarks(t) && seats > 0)
        gap = DrawSeatMarks(area, r, shape, seats, look.guests, look.fill);
    const int32_t cx = (r.x1 + r.x2) / 2;
    const int32_t cy = (r.y1 + r.y2) / 2;
    const int32_t lineHeight = GetTextHeight(3);
    const int32_t half = lineHeight / 2;
    // The number goes below the table, pushed down by the gap that the seat marks need.
    area.DrawTextCentred(cx + 1, r.y2 + half + gap, 3, GetUiColor(kUiFloorPlanTableText),
                         look.number, -1, 0);
    // The owner's line lies four sevenths of a line height below the number: with a height of 14,
    // that is 8 pixels.
    if (secondLine && look.second[0] != 0)
        area.DrawTextCentred(cx + 1, r.y2 + half + (4 * lineHeight) / 7 + gap, 3,
                             GetUiColor(kUiFloorPlanTableText), look.second, -1, 0);
    if (look.state[0] != 0)
        area.DrawTextCentred(cx + 1, cy + 1, 3, Palette(0), look.state, -1, 0);
}

// The screen window of one cycle, in screen coordinates.
struct PlanWindow : CScreenWindow {
    PlanWindow() : CScreenWindow(0, 1, 0, 0) { SetUseInnerCoords(0); }
};

// One cycle's window with its empty plan area (which takes no touch itself),
// and what the drawn plan leaves for the touch.
struct PlanScreen {
    // The window must come before the area and the frame, which are given its address: members are
    // built in this order and destroyed in reverse, so the window outlives both.
    PlanWindow window;
    CButton area{kAreaX1, kAreaY1, kAreaX2, kAreaY2, GetUiColor(kUiFloorPlanArea),
                 "",      0,       &window, 0};
    std::vector<TableButton> tables;
    std::vector<LinkButton> links;
    std::unique_ptr<CButton> frame;

    PlanScreen() {
        // Drawn once for its background, then hidden so that it does not take the touches meant
        // for the tables on it.
        area.Draw();
        area.SetVisible(0);
        tables.reserve(FloorPlanRecord::kTableCount);
    }
};

// Plan view.plan scaled into the plan area: background, shapes in two
// layers, texts, then each table as the view sees it in the plans' list.
void DrawPlan(PlanScreen& screen, CFloorPlanTable& plans, const FloorPlanView& view,
              int32_t excluded) {
    CButton& area = screen.area;
    const FloorPlanRecord& record = plans.GetPlan(view.plan);
    const double W = area.GetInnerWidth();
    const double H = area.GetInnerHeight();
    const int32_t w = record.GetWidth();
    const int32_t h = record.GetHeight();
    double s = 1.0;
    // Picks the side that limits the plan. In an area of 230 by 240, a plan of 461 by 241 is
    // relatively wider, so the scale is 230 / 460 = 0.5 and the height fits as well. Subtracting 1
    // maps the last plan coordinate to the area's edge, and the lower limit of 1 prevents a
    // division by zero.
    if (w != 0 && h != 0)
        s = static_cast<double>(w) / h >= W / H ? W / std::max(1, w - 1) : H / std::max(1, h - 1);
    // The background is stored as palette index plus 1; 0 leaves the area's own colour.
    if (record.GetBackground() > 0)
        area.FillRect(0, 0, area.GetInnerWidth(), area.GetInnerHeight(),
                      Palette(record.GetBackground() - 1), -1);
    DrawShapes(area, record, s, screen.links);
    DrawTexts(area, record, s);
    const bool secondLine = plans.ShowsSecondLine() != 0;
    const TableStatusList& list = plans.GetScreenList();
    for (int32_t t = 0; t < FloorPlanRecord::kTableCount; ++t) {
        // Slot 0 is an unused table and must be skipped here, as its shown number would come out
        // as -1.
        if (record.GetTableSlot(t) == 0)
            continue;
        const PlanTableLook look = EvaluatePlanTable(plans, list, view, t);
        DrawTable(area, screen.window, record, t, s, look, record.GetTableSlot(t) - 1 == excluded,
                  screen.tables, secondLine, screen.frame);
    }
}

// Functions and Exit act only for the same employee when the profile asks
// him to identify himself at the tables.
bool IdentityConfirmed(int32_t employee) {
    if (!g_employeeTable.MustIdentifyAtTable(employee))
        return true;
    // Any answer other than the same employee counts as a refusal. The press then has no effect
    // and the screen goes on with its next cycle.
    return g_employeeTable.PromptEmployee(-99, 1, static_cast<int32_t>(kResEmployeeNumber)) ==
           employee;
}

// A button that does not apply is still created, only hidden, so the caller can ask each one
// whether it was clicked without testing for null. The returned button must be destroyed before
// the window it was given.
std::unique_ptr<CButton> MakeButton(CPanel& window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t fill, uint32_t resId, int32_t ink, bool shown) {
    auto button = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fill), resId,
                                            GetUiColor(ink), &window, 0);
    if (shown)
        button->Draw();
    else
        button->SetVisible(0);
    return button;
}

} // namespace

// Nothing is fetched here: the plans' list must already be filled and view.count must match it.
// With a plan outside the range, only the empty area is drawn.
void DrawFloorPlan(CFloorPlanTable& plans, const FloorPlanView& view, int32_t excluded) {
    PlanScreen screen;
    if (view.plan >= 0 && view.plan < CFloorPlanTable::kPlanCount)
        DrawPlan(screen, plans, view, excluded);
}

// Each pass fetches, draws, waits once and handles what was touched. Changes of plan or section
// are kept in the parameters and show in the next pass; only a table or one of the result buttons
// ends the loop. A null plans means the shared g_floorPlans.
int32_t RunFloorPlanScreen(CFloorPlanTable* plans, int32_t plan, int32_t section, int32_t* autoExit,
                           int32_t mode, int32_t employee, int32_t excluded, int32_t periodStart,
                           int32_t secondExcluded, int32_t partySize) {
    if (plans == nullptr)
        plans = &g_floorPlans;
    employee = std::clamp(employee, 0, 199);
    section = std::clamp(section, -1, 29);
    plan = std::clamp(plan, -1, 99);
    TableStatusList& list = plans->GetScreenList();
    for (;;) {
        FloorPlanView view;
        view.mode = mode;
        view.employee = employee;
        view.plan = plan;
        view.section = section;
        view.partySize = partySize;
        view.names = (mode == 1 || mode == 2) && g_settings.IsOption163Positive() ? 1 : 0;
        // Both fetches write only the entries they receive, and the reserved one leaves holes, so
        // remains of the last pass would otherwise show as open tables.
        list.Clear();
        view.count = mode == 3 ? FetchReservedTables(*plans, periodStart, excluded, secondExcluded)
                               : FetchOpenTables(*plans, view.names);

        int32_t result = 0;
        bool haveResult = false;
        {
            // Lives in its own block, so the window and everything on it are gone before the next
            // pass builds a new one or the function returns. The result is therefore kept outside.
            PlanScreen screen;
            CScreenWindow& window = screen.window;
            // Plan -1 means none chosen: the area stays empty and there are no tables or links to
            // touch, but the buttons work.
            if (plan >= 0)
                DrawPlan(screen, *plans, view, excluded);
            char sectionText[40];
            std::snprintf(sectionText, sizeof sectionText, "%-14.14s",
                          section < 0 ? GetResText(kResAll)
                                      : g_numberRanges.FormatListLine(section, 0, 0, 0));
            window.DrawText(1, 8, 5, GetUiColor(kUiFloorPlanTitleText), sectionText, -1, 0, 0);
            if (plan >= 0) {
                char name[FloorPlanRecord::kNameSize + 1];
                std::snprintf(name, sizeof name, "%.24s", plans->GetPlanName(plan));
                window.DrawText(117, 8, 5, GetUiColor(kUiFloorPlanTitleText), name, -1, 0, 0);
            }

            const bool seesAll = g_employeeTable.SeesAllSections(employee);
            auto previous = MakeButton(window, 3, 259, 61, 288, kUiTablesButtonFill, 0,
                                       kUiTablesButtonInk, false);
            previous->SetLabel("< <");
            // Hidden at section 0 and at -1, so stepping back cannot go below 0; the button for
            // all sections is the way to -1. From -1, the next button leads to section 0.
            if (seesAll && section > 0) {
                previous->SetActive();
                previous->Draw();
            }
            auto all = MakeButton(window, 61, 259, 119, 288, kUiTablesButtonFill, kResAll,
                                  kUiTablesButtonInk, seesAll);
            auto next = MakeButton(window, 119, 259, 177, 288, kUiTablesButtonFill, 0,
                                   kUiTablesButtonInk, false);
            next->SetLabel("> >");
            if (seesAll && section < 29) {
                next->SetActive();
                next->Draw();
            }
            auto functions = MakeButton(window, 177, 259, 236, 288, kUiFunctionsFill,
                                        kResFunctions148, kUiFunctionsInk, mode == 1);
            auto planButton =
                MakeButton(window, 3, 288, 61, 316, kUiTablesButtonFill, kResPlan,
                           kUiTablesButtonInk, g_employeeTable.IsRole3Or5Or9(employee));
            // This button and the next two share one place. Their conditions exclude each other:
            // mode 1 without role 8, mode 2, and mode 1 with role 8.
            auto quick = MakeButton(window, 61, 288, 119, 316, kUiQuickServiceFill,
                                    kResQuickService, kUiQuickServiceInk,
                                    mode == 1 && g_employeeTable.MayUseQuickService(employee) &&
                                        !g_employeeTable.IsRole8(employee));
            auto number = MakeButton(window, 61, 288, 119, 316, kUiFloorPlanNumberFill, kResNumber,
                                     kUiFloorPlanNumberInk, mode == 2);
            auto transfer =
                MakeButton(window, 61, 288, 119, 316, kUiFloorPlanTransferFill, kResTransfer,
                           kUiFloorPlanTransferInk, mode == 1 && g_employeeTable.IsRole8(employee));
            // Includes the null test, so the check mark here and the toggle after the wait may use
            // the pointer whenever this is true.
            const bool autoShown = mode == 1 && g_employeeTable.ProfileAllows93(employee) &&
                                   g_settings.IsOption193() && autoExit != nullptr;
            auto autoButton = MakeButton(window, 119, 288, 177, 316, kUiOptionFill, kResAutoExit,
                                         kUiOptionInk, false);
            if (autoShown) {
                autoButton->SetCheckImage(*autoExit != 0 ? 1 : 0);
                autoButton->SetActive();
                autoButton->Draw();
            }
            auto exit =
                MakeButton(window, 177, 288, 236, 316, kUiExitFill, kResExit, kUiExitInk, true);

            int32_t refresh = plans->GetHeader().GetRefreshInterval();
            if (refresh == kRefreshOneSecond)
                refresh = 1;
            SetInputTimeout(std::max(0, refresh));
            WaitForInput(1, 0);
            // The timeout is meant for this wait alone and is put back before any message, plan
            // choice or employee prompt below opens.
            SetInputTimeout(0);

            // Stands for no table chosen. It lies outside both the shown numbers and the button
            // codes -1 to -5.
            int32_t tableResult = -99;
            for (TableButton& table : screen.tables) {
                // The clickable test must come first, because Touched uses up the touch on a hit.
                if (!table.clickable || !table.area.Touched())
                    continue;
                // A table open at another workstation is chosen as its
                // typed number is: the opening then says who holds it.
                if (table.greyed != 0 && !(mode == 1 && table.heldElsewhere != 0))
                    break;
                if (mode == 3) {
                    tableResult = table.shown;
                    break;
                }
                // Without a framed source the employee must pick an open table, so an unlisted one
                // is refused. With a source he must pick a free target, so a listed one is
                // refused.
                if (mode == 2 && ((table.listed == 0 && excluded == -1) ||
                                  (table.listed != 0 && excluded != -1))) {
                    ShowMessageRes(kResNotAvailable, -1);
                    break;
                }
                for (int32_t s = 0; s < FloorPlanRecord::kSectionCount; ++s) {
                    if (plans->IsTableInSection(plan, s, table.shown) != 0) {
                        // Plan and section go into one number, with 31 values for each plan: plan
                        // 2 and section 4 give 2 * 31 + 4 + 1 = 67. The first section containing
                        // the table is used; if there is none, the order document keeps its
                        // earlier value.
                        g_orderDoc.SetPlanSection(plan * 31 + s + 1);
                        break;
                    }
                }
                tableResult = table.shown;
                break;
            }
            for (LinkButton& link : screen.links)
                if (link.area.Touched()) {
                    plan = link.target;
                    break;
                }
            if (previous->IsClicked() != 0)
                section -= 1;
            else if (next->IsClicked() != 0)
                section += 1;
            else if (all->IsClicked() != 0)
                section = -1;
            else if (autoShown && autoButton->IsClicked() != 0)
                *autoExit = *autoExit == 0 ? 1 : 0;
            else if (planButton->IsClicked() != 0) {
                const int32_t picked = plans->PickPlan(0, 0);
                // A result of -1 means nothing was picked, and the current plan stays.
                if (picked != -1)
                    plan = std::clamp(picked, -1, 99);
            }
            // When the identity check fails, the chain goes on to the other buttons and normally
            // ends with no result. A chosen table comes last, so a button's result has precedence
            // over it.
            if (functions->IsClicked() != 0 && IdentityConfirmed(employee)) {
                result = kFloorPlanFunctions;
                haveResult = true;
            } else if (quick->IsClicked() != 0) {
                result = kFloorPlanQuickService;
                haveResult = true;
            } else if (number->IsClicked() != 0) {
                result = kFloorPlanNumber;
                haveResult = true;
            } else if (exit->IsClicked() != 0 && IdentityConfirmed(employee)) {
                result = kFloorPlanExit;
                haveResult = true;
            } else if (transfer->IsClicked() != 0) {
                result = kFloorPlanTransfer;
                haveResult = true;
            } else if (tableResult != -99) {
                result = tableResult;
                haveResult = true;
            }
        }
        // Without a result, as after a timeout or a change of plan or section, the loop starts
        // over with a fresh list from the server.
        if (haveResult)
            return result;
    }
}
