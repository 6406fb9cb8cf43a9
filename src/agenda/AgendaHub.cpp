// The entry to the reservation agenda: the kind, the date, the grid of
// periods or starts (or the room grid), the reservations list and the
// telephone search, and the form of the reservation chosen or made.
#include "agenda/AgendaConfig.h"
#include "agenda/ReservationLists.h"
#include "agenda/RoomTypeTable.h"
#include "resources/StringIds.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "staff/EmployeeTable.h"
#include "widgets/CalendarFields.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// These come back from the date picker's Run beside its dialog results, so they must differ from
// kDialogAccepted.
constexpr int32_t kChoiceSearch = 1;
constexpr int32_t kChoiceConfirm = 2;
// This and kDayList go to PickReservation in the place of a period or start index, so they must
// stay above any real index.
constexpr int32_t kPhoneSearch = 9998;
constexpr int32_t kDayList = 9999;
// What RunPeriodGrid returns for its list button. For starts it is the remainder of the packed
// answer: -2002 % 1000 is -2, as the remainder keeps the sign.
constexpr int32_t kGridList = -2;

// A telephone of at most 10 characters kept between calls that return
// scratch buffers.
struct Phone {
    // Ten characters and the closing zero. Set clears all of it first and copies at most 10, so a
    // longer text is cut, null empties it, and it must not be given its own text.
    char text[11] = {};
    void Set(const char* t) {
        std::memset(text, 0, sizeof text);
        if (t != nullptr)
            std::memcpy(text, t, strnlen(t, sizeof text - 1));
    }
    bool Empty() const { return text[0] == 0; }
};

// What one pass of the inner loop works on.
struct Booking {
    // Must be at least as large as the table, golf and room entries, which are each copied out of
    // it by their own kSize. It stays zeroed when the caller named the period or start directly.
    uint8_t entry[CAgendaConfig::kPickedSlotSize] = {};
    bool obtained = false;
    // Stays -1 for a new reservation; an entry that already carries a telephone supplies its own
    // id.
    int32_t id = -1;
    int32_t period = -1;
    int32_t start = -1;
    int32_t persons = 1;
    int32_t table = 0;
    Phone phone;
};

// The kinds the current employee may use here, by their own three tests.
int32_t ChooseKind(const CAgendaConfig& config) {
    const CEmployeeTable& t = g_employeeTable;
    const int32_t me = CEmployeeTable::kCurrent;
    // The position in this array and in kLabels is returned as the kind, so both must keep the
    // order of the kind constants.
    const bool allowed[3] = {
        t.MayUseTableAgenda(me) && g_commerceSetup.AllowsTableAgenda() &&
            config.IsTableReservationOn(),
        t.MayUseStartAgenda(me) && g_commerceSetup.AllowsGolfAgenda() &&
            config.IsGolfReservationOn(),
        t.MayUseRoomAgenda(me) && g_commerceSetup.AllowsRoomAgenda() &&
            config.IsRoomReservationOn(),
    };
    static const uint32_t kLabels[3] = {kResTable1105, kResStart1106, kResRoom1237};
    int32_t count = 0;
    int32_t only = -1;
    for (int32_t k = 0; k < 3; ++k)
        if (allowed[k]) {
            ++count;
            only = k;
        }
    // With one allowed kind there is nothing to ask, and with none the answer is -1, on which
    // ShowAgenda returns.
    if (count <= 1)
        return only;
    CMessageBox box(0, static_cast<int32_t>(kResAgenda));
    box.ClearButtons();
    for (int32_t k = 0; k < 3; ++k)
        if (allowed[k])
            box.AddButtonRes(static_cast<int32_t>(kLabels[k]), k);
    return box.Run();
}

// Today's lists start the look-back before now; another day's at its
// midnight.
int32_t ListStart(const CAgendaConfig& config, int32_t day, int32_t kind) {
    // day has to be a midnight time, as it is compared with the midnight of now. Without a
    // look-back for the kind, today's list starts at midnight too.
    if (config.GetLookBackMinutes(kind) <= 0 || TruncateToMidnight(GetNowSeconds()) != day)
        return day;
    return config.GetLookBackStart(kind);
}

// Null means nothing was picked and leaves the booking as it was. Otherwise the full picked slot
// size is copied, so the entry must be at least that long.
bool TakeEntry(Booking& booking, const uint8_t* entry) {
    if (entry == nullptr)
        return false;
    std::memcpy(booking.entry, entry, sizeof booking.entry);
    booking.obtained = true;
    return true;
}

// The telephone stored in a table or golf list entry (the same place in both).
const char* EntryPhone(const uint8_t* entry) {
    TablePeriodEntry e;
    std::memcpy(e.Bytes(), entry, TablePeriodEntry::kSize);
    return e.GetPhone();
}

} // namespace

// Returns the number of persons, or -1 when the keypad is cancelled or the places cannot be had.
// The places are asked for again after each input: with 6 left, 8 brings the message for 1 to 6
// and a new keypad.
int32_t CAgendaConfig::AskPartySize(int32_t day, int32_t period) {
    char title[100];
    std::snprintf(title, sizeof title, "%s=>", GetResText(kResPersons));
    for (;;) {
        CKeypadBox pad(title, "");
        pad.SetNumericMode(3);
        if (pad.Run() != kDialogAccepted)
            return -1;
        const long persons = std::atol(pad.GetText());
        // Goes in as the period and comes back as the places left in it.
        int32_t free = period;
        if (ShowTablePeriods(1, day, &free) != 1)
            return -1;
        if (persons >= 1 && persons <= free)
            return static_cast<int32_t>(persons);
        ShowRangeMessage(1, free);
    }
}

void CAgendaConfig::ShowAgenda(int32_t kind, int32_t index, int32_t time) {
    SetPickedResults(0.0f, 0);
    // A caller that names the kind gets control back once a reservation is saved; a user who chose
    // it stays in the agenda.
    const bool fixedKind = kind != -1;
    if (!fixedKind)
        kind = ChooseKind(*this);
    if (kind < kTablePeriods || kind > kRooms)
        return;
    // A telephone searched for without finding a reservation of its own. It becomes the picker's
    // title and spares the user typing it again, until a form opens or the picker is cancelled.
    Phone remembered;
    int32_t shownDay = GetNowSeconds();
    // Each pass works on one date; the inner loop then stays on that date until something sends
    // the user back to the picker.
    for (;;) {
        int32_t day = 0;
        bool search = false;
        bool closeAfter = false;
        // A valid time replaces the picker, and closeAfter then ends the agenda after a single
        // pass of the inner loop.
        if (IsValidTime(time) != 0) {
            day = TruncateToMidnight(time);
            closeAfter = true;
        } else {
            CDateTimePicker picker(remembered.Empty() ? GetResText(kResAgenda) : remembered.text);
            picker.SetMode(CDateTimePicker::kDates);
            if (remembered.Empty())
                picker.AddChoice(static_cast<int32_t>(kResSearch), kChoiceSearch);
            if ((kind == kTablePeriods || kind == kGolfStarts) && IsConfirmationOn() != 0)
                picker.AddChoice(static_cast<int32_t>(kResConfirm), kChoiceConfirm);
            const int choice = picker.Run(shownDay, 0);
            if (choice == kChoiceConfirm) {
                ConfirmReservation(kind);
                continue;
            }
            if (choice != kDialogAccepted && choice != kChoiceSearch) {
                // The first cancel only drops the remembered telephone and shows the picker again;
                // without one, cancel leaves the agenda.
                if (remembered.Empty())
                    return;
                remembered.Set(nullptr);
                continue;
            }
            day = picker.GetStartDay();
            shownDay = day;
            search = choice == kChoiceSearch;
        }
        int32_t course = 0;
        for (;;) {
            // Made new on each pass, so no id, table or telephone carries over from the
            // reservation before.
            Booking b;
            bool direct = false;
            if (search) {
                Phone key;
                key.Set(AskReservationKey());
                if (key.Empty() ||
                    !TakeEntry(b, PickReservation(kind, 1, day, kPhoneSearch, 0, key.text)))
                    break;
                // The picked entry has no telephone, so there is no reservation to open. The key
                // is kept and the picker comes back, where the user chooses the date for a new
                // one. Rooms go on to their form instead.
                if (kind != kRooms && EntryPhone(b.entry)[0] == 0) {
                    remembered = key;
                    break;
                }
            } else if (kind == kTablePeriods && index >= 0 && index < kPeriodCount) {
                if (!IsPeriodShown(index)) {
                    ShowMessageRes(kResNotAvailable, -1);
                    return;
                }
                // Index in, places left out, as in AskPartySize.
                int32_t free = index;
                if (ShowTablePeriods(1, day, &free) != 1)
                    return;
                if (free < 1) {
                    ShowMessageRes(kResFull, -1);
                    return;
                }
                b.period = index;
                b.obtained = true;
                direct = true;
            } else if (kind == kTablePeriods) {
                // Leaving a reservations list without a pick returns to the grid; leaving the grid
                // ends this loop with obtained still false, which leads back to the date.
                for (;;) {
                    const int32_t p = ShowTablePeriods(0, day, nullptr);
                    if (p >= 0) {
                        if (TakeEntry(b, PickReservation(kTablePeriods, 1, day, p, 0, ""))) {
                            b.period = p;
                            break;
                        }
                    } else if (p == kGridList) {
                        if (TakeEntry(b, PickReservation(kTablePeriods, 1,
                                                         ListStart(*this, day, kTablePeriods),
                                                         kDayList, 0, "")))
                            break;
                    } else {
                        break;
                    }
                }
            } else if (kind == kGolfStarts && index >= 0 && index < kStartCount) {
                if (!IsStartDefined(index)) {
                    ShowMessageRes(kResNotAvailable, -1);
                    return;
                }
                int32_t free = index;
                if (ShowGolfStarts(1, day, &free, nullptr, 0) != 1)
                    return;
                if (free < 1) {
                    ShowMessageRes(kResFull, -1);
                    return;
                }
                b.start = index;
                // A start named by the caller is taken on course 0, the course its places were
                // just asked for.
                course = 0;
                b.obtained = true;
                direct = true;
            } else if (kind == kGolfStarts) {
                for (;;) {
                    const int32_t c = ShowGolfStarts(0, day, nullptr, nullptr, course);
                    if (c >= 0) {
                        // Undoes the packing of RunStartGrid: 2037 gives course 2 and start 37.
                        course = c / 1000;
                        if (TakeEntry(b,
                                      PickReservation(kGolfStarts, 1, day, c % 1000, course, ""))) {
                            b.start = c % 1000;
                            break;
                        }
                    } else if (c % 1000 == kGridList) {
                        // For -2002 this gives course 2, so the grid reopens on the course it was
                        // left on if nothing is picked. After a pick b.start is still -1 and is
                        // read from the entry below.
                        course = -c / 1000;
                        if (TakeEntry(b, PickReservation(kGolfStarts, 1, day, kDayList, 0, "")))
                            break;
                    } else {
                        break;
                    }
                }
            } else {
                TakeEntry(b, ShowRoomGrid(day));
            }

            if (b.obtained) {
                int32_t formDay = day;
                bool form = true;
                if (kind == kTablePeriods) {
                    TablePeriodEntry e;
                    std::memcpy(e.Bytes(), b.entry, TablePeriodEntry::kSize);
                    // A telephone in the entry marks an existing reservation, whose own id,
                    // period, table and day replace those of the grid. Without one the entry is a
                    // free place, and a new reservation is started.
                    if (e.GetPhone()[0] != 0) {
                        b.phone.Set(e.GetPhone());
                        b.id = e.GetId();
                        b.period = e.GetPeriod();
                        b.table = e.GetTable();
                        formDay = TruncateToMidnight(e.GetTime());
                    } else {
                        // A period chosen on the grid stands; one picked from the day's list is
                        // known only from the entry.
                        if (b.period < 0)
                            b.period = e.GetPeriod();
                        // The persons come first because the table is picked for that number.
                        // Cancelling here or giving no telephone skips the form but leaves
                        // obtained set, so the grid can come back.
                        b.persons = AskPartySize(formDay, b.period);
                        form = b.persons != -1;
                        if (form) {
                            b.table = PickTable(formDay, b.period, 0, b.persons, -1, -1);
                            b.phone.Set(remembered.Empty() ? AskReservationKey() : remembered.text);
                            form = !b.phone.Empty();
                        }
                    }
                } else if (kind == kGolfStarts) {
                    GolfStartEntry e;
                    std::memcpy(e.Bytes(), b.entry, GolfStartEntry::kSize);
                    if (e.GetPhone()[0] != 0) {
                        b.phone.Set(e.GetPhone());
                        b.id = e.GetId();
                        b.start = e.GetStart();
                        course = e.GetCourse();
                        formDay = e.GetTime();
                    } else {
                        if (b.start < 0)
                            b.start = e.GetStart();
                        b.phone.Set(remembered.Empty() ? AskReservationKey() : remembered.text);
                        form = !b.phone.Empty();
                    }
                } else {
                    RoomStayEntry stay;
                    std::memcpy(stay.Bytes(), b.entry, RoomStayEntry::kSize);
                    if (stay.GetPhone()[0] == 0)
                        stay.SetPhone(remembered.Empty() ? AskReservationKey() : remembered.text);
                    form = stay.GetPhone()[0] != 0;
                    // The telephone just asked for is written back, because the form below reads
                    // the stay from b.entry again.
                    std::memcpy(b.entry, stay.Bytes(), RoomStayEntry::kSize);
                }
                int32_t spare = 0;
                int32_t fromStart = 0;
                if (form && kind == kTablePeriods) {
                    // The places are asked for again right before the form, since others may have
                    // booked while the user was typing. The form gets this newer count, and does
                    // not open if the call fails.
                    spare = b.period;
                    form = ShowTablePeriods(1, formDay, &spare) == 1;
                } else if (form && kind == kGolfStarts) {
                    spare = b.start;
                    form = ShowGolfStarts(1, formDay, &spare, &fromStart, course) == 1;
                }
                if (form) {
                    // Cleared as soon as the form opens, whether or not it is saved, so the next
                    // new reservation asks for its own telephone.
                    remembered.Set(nullptr);
                    int32_t saved = 0;
                    if (kind == kTablePeriods) {
                        saved = EditTableReservation(formDay, b.id, b.period, b.persons, b.table,
                                                     b.phone.text, spare);
                    } else if (kind == kGolfStarts) {
                        saved = EditGolfReservation(formDay, b.id, b.start, course, b.phone.text,
                                                    spare, fromStart);
                    } else {
                        RoomStayEntry stay;
                        std::memcpy(stay.Bytes(), b.entry, RoomStayEntry::kSize);
                        saved = EditRoomReservation(stay);
                    }
                    if (saved != 0 && fixedKind)
                        closeAfter = true;
                }
            }
            // If none of these holds, the loop shows the grid of the same date and course again,
            // so several reservations can be handled in a row. A search or a directly named place
            // would only repeat itself.
            if (closeAfter || !b.obtained || search || direct)
                break;
        }
        if (closeAfter)
            return;
    }
}
