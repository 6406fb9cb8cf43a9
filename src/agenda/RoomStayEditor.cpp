// The popup in which a room stay picked on the room grid is checked before
// it is booked: price level, persons, arrival and departure with their day
// parts, the stay's price, and the date up to which the room type is free
// from the arrival. A departure beyond it is marked and refused.
#include "agenda/AgendaConfig.h"
#include "agenda/RoomRequests.h"
#include "agenda/RoomTypeTable.h"
#include "resources/StringIds.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "widgets/Button.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Persons are stored in a 16-bit field of the stay, so this upper bound also keeps a typed number
// within what SetPersons can hold.
constexpr int32_t kMostPersons = 9999;
constexpr int32_t kFont = 5;

// The result of one pass through the popup's loop. It carries the touch out of the block in which
// the buttons live, so that the switch acts on it after they are destroyed.
enum class StayTouch { None, Level, Persons, Begin, BeginPart, End, EndPart, Exit, Accept };

// The day part chosen on a list of the named parts; -1 when left.
int32_t PickDayPart(const CAgendaConfig& config, uint32_t titleRes, int32_t current) {
    CPickList list(static_cast<int32_t>(titleRes), 1, 10);
    for (int32_t part = 0; part < CAgendaConfig::kDayPartCount; ++part) {
        const char* name = config.GetDayPartName(part);
        // A part without a name is left out. Each entry carries its part number, because after a
        // gap the position in the list no longer equals the part.
        if (name[0] != 0)
            list.AddEntry(name, part, part == current ? 1 : 0, nullptr);
    }
    return list.Run(0);
}

// A day chosen on the date picker, as 12:00 of it; 0 when left.
int32_t PickDay(uint32_t titleRes, int32_t from) {
    CDateTimePicker picker(static_cast<int32_t>(titleRes));
    picker.SetMode(CDateTimePicker::kDates);
    // Only an accepted picker gives a day. Callers test for 0 and then leave the stay's date as it
    // was.
    if (picker.Run(from, 0) != kDialogAccepted)
        return 0;
    return LocalNoon(picker.GetStartDay());
}

// After the arrival or the departure moved: a departure not after the
// arrival moves to the arrival's day, or the next day when the arrival's
// part is not before the departure's.
void RepairDeparture(RoomStayEntry& stay) {
    // Only the days are compared here, so a stay within one day also goes on to the part test.
    // With arrival on the 10th in part 1 and departure on the 8th in part 2, the departure becomes
    // the 10th, as 1 < 2. With part 2 on both sides it becomes the 11th.
    if (stay.GetArrival() < stay.GetDeparture())
        return;
    const int32_t days = stay.GetArrivalPart() < stay.GetDeparturePart() ? 0 : 1;
    stay.SetDeparture(LocalNoon(stay.GetArrival(), days), stay.GetDeparturePart());
}

} // namespace

// Each pass of the loop asks for the limit, redraws everything from the stay, waits for input and
// applies at most one change. The stay itself is the only state kept between passes, so a change
// shows up by simply going round again. Exit returns 0 without undoing changes made in earlier
// passes.
int32_t CRoomTypeTable::EditRoomStay(RoomStayEntry* stay) {
    if (stay == nullptr)
        return 0;
    RoomStayEntry& s = *stay;
    // Persons and room type are brought into range before the first request and drawing, since
    // both use them. A stay with 0 persons starts with 1.
    s.SetPersons(ClampInt(1, s.GetPersons(), kMostPersons));
    s.SetRoomType(ClampInt(0, s.GetRoomType(), kCount - 1));
    // A stay without a departure starts as one night: the day after the arrival, in the same day
    // part.
    if (s.GetDeparture() == 0)
        s.SetDeparture(LocalNoon(s.GetArrival(), 1), s.GetArrivalPart());
    const CAgendaConfig& config = g_agendaConfig;
    DimScreen();
    CScreenWindow window(0, 0, 0, 1);
    window.SetUseInnerCoords(0);
    for (;;) {
        // The limit is asked for again on every pass, so that it answers the stay as it stands
        // after the last change. If the request fails, the popup ends as if left.
        int32_t limitDay = 0;
        int32_t limitPart = 0;
        if (!FetchRoomLimit(s, s.GetRoomType(), &limitDay, &limitPart))
            return 0;
        // Both the mark on the departure and the answer to Accept use this one result. The dates
        // do not change between here and the switch, so what is shown and what is decided agree.
        const bool fits = StayFits(s, limitDay, limitPart);
        const int32_t type = s.GetRoomType();
        StayTouch touched = StayTouch::None;
        {
            // The panel has to be drawn before the texts and fields that lie on it, and it gives
            // each pass a fresh ground for values that have changed.
            CButton panel(5, 24, 235, 300, GetUiColor(kUiRoomStayPanelFill), "", 0, &window, 0);
            panel.SetNoRestore(1);
            panel.Draw();
            panel.SetVisible(0);
            const int32_t ink = GetUiColor(kUiRoomStayText);
            char line[200];
            std::snprintf(line, sizeof line, "%s: %.4s", GetResText(kResCode), GetCode(type));
            window.DrawText(12, 30, kFont, ink, line, -1, 0, 0);
            std::snprintf(line, sizeof line, "%s: %.24s", GetResText(kResDescription),
                          GetDescription(type));
            window.DrawText(12, 44, kFont, ink, line, -1, 0, 0);
            // The three lines stand at y 58, 72 and 86, which leaves them above the first field at
            // 104.
            for (int32_t k = 0; k < RoomTypeRecord::kLineCount; ++k) {
                std::snprintf(line, sizeof line, "%.24s", GetText(type, k));
                window.DrawText(12, 58 + 14 * k, kFont, ink, line, -1, 0, 0);
            }
            const int32_t fill = GetUiColor(kUiRoomStayFieldFill);
            const int32_t text = GetUiColor(kUiRoomStayFieldInk);
            // Builds one field, 28 high, and draws it before returning, while the shared buffer
            // `line` still holds its label; the next field overwrites that buffer. The caller
            // keeps the pointer until the end of the block, because the button is asked for its
            // click after the wait.
            auto field = [&](int32_t x1, int32_t y1, int32_t x2, const char* label) {
                auto button =
                    std::make_unique<CButton>(x1, y1, x2, y1 + 28, fill, label, text, &window, 0);
                button->SetTextAlign(1);
                button->SetNoRestore(1);
                button->Draw();
                return button;
            };
            std::snprintf(line, sizeof line, "%s: %s", GetResText(kResPriceLevel),
                          config.GetPriceLevelName(s.GetPriceLevel()));
            auto level = field(10, 104, 230, line);
            std::snprintf(line, sizeof line, "%s: %ld", GetResText(kResPersonsShort),
                          static_cast<long>(s.GetPersons()));
            auto persons = field(10, 134, 230, line);
            std::snprintf(line, sizeof line, "%s: %s", GetResText(kResBegin),
                          FormatDate(s.GetArrival(), 0, 1, 1, 1));
            auto begin = field(10, 164, 170, line);
            std::snprintf(line, sizeof line, "%.6s", config.GetDayPartName(s.GetArrivalPart()));
            auto beginPart = field(172, 164, 230, line);
            // The star in front of the label marks a departure beyond the limit.
            std::snprintf(line, sizeof line, fits ? "%s: %s" : "*%s: %s", GetResText(kResEnd),
                          FormatDate(s.GetDeparture(), 0, 1, 1, 1));
            auto end = field(10, 194, 170, line);
            std::snprintf(line, sizeof line, "%.6s", config.GetDayPartName(s.GetDeparturePart()));
            auto endPart = field(172, 194, 230, line);
            // Computing the price also writes a clamped room type and price level back into the
            // stay.
            std::snprintf(line, sizeof line, "%s: %s", GetResText(kResTotal),
                          FormatMoney(ComputeStayPrice(s), 0, -1));
            window.DrawText(12, 236, kFont, ink, line, -1, 0, 0);
            CButton exit(10, 262, 115, 294, GetUiColor(kUiExitFill), kResExit,
                         GetUiColor(kUiExitInk), &window, 0);
            exit.SetNoRestore(1);
            exit.Draw();
            CButton accept(125, 262, 230, 294, GetUiColor(kUiAcceptFill), kResAccept,
                           GetUiColor(kUiAcceptInk), &window, 0);
            accept.SetNoRestore(1);
            accept.Draw();

            WaitForInput(1, 0);
            // The chain keeps one touch at most. Input that hits none of the controls leaves None,
            // and the loop just draws again.
            if (level->IsClicked() != 0)
                touched = StayTouch::Level;
            else if (persons->IsClicked() != 0)
                touched = StayTouch::Persons;
            else if (beginPart->IsClicked() != 0)
                touched = StayTouch::BeginPart;
            else if (endPart->IsClicked() != 0)
                touched = StayTouch::EndPart;
            else if (begin->IsClicked() != 0)
                touched = StayTouch::Begin;
            else if (end->IsClicked() != 0)
                touched = StayTouch::End;
            else if (exit.IsClicked() != 0)
                touched = StayTouch::Exit;
            else if (accept.IsClicked() != 0)
                touched = StayTouch::Accept;
        }
        switch (touched) {
        case StayTouch::Level: {
            CPickList list(static_cast<int32_t>(kResPriceLevel), 1, 10);
            // Only usable levels are offered, each with its own number as the value. If level 1 is
            // not usable, level 2 moves up in the list but still gives 2.
            for (int32_t k = 0; k < CAgendaConfig::kPriceLevelCount; ++k)
                if (config.IsPriceLevelUsable(k))
                    list.AddEntry(config.GetPriceLevelName(k), k, k == s.GetPriceLevel() ? 1 : 0,
                                  nullptr);
            const int32_t chosen = list.Run(0);
            if (chosen >= 0)
                s.SetPriceLevel(chosen);
            ResetTouch();
            break;
        }
        case StayTouch::Persons: {
            char title[120];
            std::snprintf(title, sizeof title, "%s=>", GetResText(kResPersons));
            CKeypadBox pad(title, "");
            pad.SetNumericMode(4);
            if (pad.Run() == kDialogAccepted) {
                // atol gives 0 for an empty entry, which is below 1. It therefore ends in the
                // range message, and the persons stay as they were.
                const long value = std::atol(pad.GetText());
                if (value >= 1 && value <= kMostPersons)
                    s.SetPersons(static_cast<int32_t>(value));
                else
                    ShowRangeMessage(1, kMostPersons);
            }
            ResetTouch();
            break;
        }
        case StayTouch::BeginPart:
        case StayTouch::EndPart: {
            const bool arrival = touched == StayTouch::BeginPart;
            const int32_t chosen = PickDayPart(config, arrival ? kResStartPart : kResEndPart,
                                               arrival ? s.GetArrivalPart() : s.GetDeparturePart());
            // Only the part changes. The setter writes day and part together, so the present day
            // is passed back in.
            if (chosen >= 0 && arrival)
                s.SetArrival(s.GetArrival(), chosen);
            else if (chosen >= 0)
                s.SetDeparture(s.GetDeparture(), chosen);
            ResetTouch();
            break;
        }
        case StayTouch::Begin:
        case StayTouch::End: {
            const bool arrival = touched == StayTouch::Begin;
            const int32_t day =
                PickDay(arrival ? kResBegin : kResEnd, arrival ? s.GetArrival() : s.GetDeparture());
            // The repair runs after either date is changed. A departure picked before the arrival
            // is thus not refused but moved up to the arrival's day or the day after.
            if (day != 0) {
                if (arrival)
                    s.SetArrival(day, s.GetArrivalPart());
                else
                    s.SetDeparture(day, s.GetDeparturePart());
                RepairDeparture(s);
            }
            ResetTouch();
            break;
        }
        case StayTouch::Exit:
            return 0;
        case StayTouch::Accept: {
            // A stay beyond the limit is not accepted: the message names the last possible day and
            // part, and the popup goes on so that the dates can be changed.
            if (fits)
                return 1;
            char text[300];
            std::snprintf(text, sizeof text, "%s\r%s %s", GetResText(kResMaxEnd),
                          FormatDate(limitDay, 0, 1, 1, 1), config.GetDayPartName(limitPart));
            ShowMessage(text, -1);
            break;
        }
        case StayTouch::None:
            break;
        }
    }
}
