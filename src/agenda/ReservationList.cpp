// The reservations list: the reservations the server holds for a period, a
// start, a day or a telephone, with the web's reservations merged into a
// day's table list; the user picks one to open it, or asks a new one.
#include "agenda/AgendaConfig.h"
#include "agenda/ReservationLists.h"
#include "agenda/RoomRequests.h"
#include "agenda/RoomTypeTable.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "platform/Clock.h"
#include "resources/StringIds.h"
#include "widgets/PickList.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Negative, so it cannot collide with the value of a reservation, which is its index from 0 up.
// RunList has to test for it before it takes other negative values as Exit.
constexpr int32_t kNewLine = -99;
constexpr int32_t kPhoneSearch = 9998;
constexpr int32_t kDayList = 9999;
// Indexes from here up are list codes; below it the index names one period or start, and just then
// do the capacity, the person total and the course take part.
constexpr int32_t kListCodes = 9000;
constexpr uint32_t kPollMs = 1000;
// The web agenda's answer is awaited at most this long, so that a server
// that never finishes cannot hold the list for ever.
constexpr uint32_t kWebGiveUpMs = 60000;

void ShowHeld(uint32_t resId, int32_t station) {
    char text[200];
    std::snprintf(text, sizeof text, GetResText(resId), static_cast<long>(station));
    ShowMessage(text, -1);
}

// The line of an entry of a table or golf list. For the day and telephone
// lists, when is the time (or start) text and phone the telephone, or the
// entry's date for the telephone search.
void AppendEntryLine(CPickList& list, int32_t position, int32_t index, int32_t persons,
                     const char* phone, const char* name, const char* when, int32_t emptyWidth,
                     bool web) {
    char line[CPickList::kTextSlot];
    int32_t n = 0;
    // The 12 blanks match the 11-character telephone column and its space, so a continuation name
    // lines up with the names of the other entries.
    if (index < kListCodes) {
        n = persons > 0 ? std::snprintf(line, sizeof line, "%-11.11s %-24.24s %ld", phone, name,
                                        static_cast<long>(persons))
                        : std::snprintf(line, sizeof line, "%12s%-24.24s", "", name);
    } else {
        // emptyWidth has to equal the columns before the name. A table line has 5 for the time, 1,
        // 10 for the telephone and 1, which makes 17; a golf line has 9 for a one-digit course,
        // dash, start and letter, which makes 21.
        n = persons > 0 ? std::snprintf(line, sizeof line, "%s %-10.10s %-24.24s %ld", when, phone,
                                        name, static_cast<long>(persons))
                        : std::snprintf(line, sizeof line, "%*s%-24.24s", emptyWidth, "", name);
    }
    // snprintf returns the length it needed, even when it cut the text, and a negative value on
    // error. The mark is added only when the line fitted, since line + n would otherwise point
    // outside the buffer.
    if (web && n >= 0 && static_cast<size_t>(n) < sizeof line)
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "\r%s",
                      GetResText(kResViaWeb));
    list.AddEntry(line, position, persons > 0 ? 1 : 0, nullptr);
}

// Runs the list; the slot gets the picked entry (size bytes of entries) or
// stays zero for the new-reservation line. Null for Exit or nothing shown.
uint8_t* RunList(CPickList& list, uint8_t* slot, const uint8_t* entries, size_t size,
                 int32_t holder, uint32_t heldResId) {
    // A held period or start gets no new-reservation line, so without reservations it arrives here
    // empty and the holder is named. A held one that has reservations is still listed.
    if (list.GetCount() == 0) {
        if (holder > 0)
            ShowHeld(heldResId, holder);
        else
            ShowMessageRes(kResEmptyList, -1);
        return nullptr;
    }
    const int32_t value = list.Run(0);
    if (value == kNewLine)
        return slot;
    if (value < 0)
        return nullptr;
    // The value is the loop index given to AddEntry, so entries must keep the order in which the
    // list was filled. The copy lets the result outlive the caller's local vector.
    std::memcpy(slot, entries + static_cast<size_t>(value) * size, size);
    return slot;
}

} // namespace

// Sends the block and polls until the server reports a finished answer, which replaces the block's
// contents. Returns 0 when the request fails, times out, or ends in a result whose message is
// shown here. Returns 1 otherwise, and the caller must still look at the result, as a notice also
// comes back as 1.
int32_t CAgendaConfig::PostWebAgenda(WebAgendaBlock* block) {
    if (block == nullptr)
        return 0;
    ShowNoticeRes(kResNotice);
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("POSTAGENDAWEB", 0, 0) == 0) {
        HideNotice();
        return 0;
    }
    uint8_t status = 0;
    g_serverLink->SendBlock(block->Bytes(), WebAgendaBlock::kSize);
    g_serverLink->ReceiveBlock(&status, sizeof status);
    g_serverLink->ReceiveBlock(block->Bytes(), WebAgendaBlock::kSize);
    g_serverLink->CloseRequest();
    // The limit runs from the end of the first exchange. The unsigned difference stays right when
    // the tick counter wraps: from 0xFFFFFF00 to 0x100 gives 0x200, or 512 ms.
    const uint32_t started = PlatGetTickCount();
    while (status == 0) {
        if (PlatGetTickCount() - started >= kWebGiveUpMs) {
            HideNotice();
            ShowMessageRes(kResCommunicationError, -1);
            return 0;
        }
        // The ticket comes from the block last received, so the first reply has to be read before
        // polling starts. A failed open is retried after 100 ms, a pending answer after a second,
        // and both count towards the same limit.
        if (g_serverLink->OpenRequest("GETAGENDAWEBRESULT",
                                      static_cast<int16_t>(block->GetTicket()), 0) == 0) {
            PlatSleep(100);
            continue;
        }
        g_serverLink->ReceiveBlock(&status, sizeof status);
        g_serverLink->ReceiveBlock(block->Bytes(), WebAgendaBlock::kSize);
        g_serverLink->CloseRequest();
        if (status == 0)
            PlatSleep(kPollMs);
    }
    HideNotice();
    if (block->GetResult() == WebAgendaBlock::kResultInvalid) {
        ShowMessageRes(kResInvalidData, -1);
        return 0;
    }
    if (block->GetResult() == WebAgendaBlock::kResultMessage) {
        ShowMessage(block->GetMessage(), -1);
        return 0;
    }
    return 1;
}

// Returns the slot with the bytes of a room stay, golf start or table entry, depending on kind, so
// the caller must read it as that type. An all-zero slot means a new reservation; null means Exit,
// a failed request or nothing to show.
uint8_t* CAgendaConfig::PickReservation(int32_t kind, int32_t /*show*/, int32_t time, int32_t index,
                                        int32_t course, const char* telephone) {
    uint8_t* slot = GetPickedSlot();
    std::memset(slot, 0, kPickedSlotSize);
    // Ten characters at most are copied, so the eleventh byte stays zero and ends the text, even
    // for a longer telephone.
    char phone[11] = {};
    if (telephone != nullptr)
        std::memcpy(phone, telephone, strnlen(telephone, 10));

    if (kind == kRooms) {
        std::vector<RoomStayEntry> stays(kRoomStayCount);
        const int32_t count =
            FetchRoomStays(0, static_cast<int16_t>(index), time, phone, stays.data(), false);
        if (count < 0)
            return nullptr;
        CPickList list(static_cast<int32_t>(kResReservations), 1, 10);
        for (int32_t i = 0; i < count; ++i) {
            const RoomStayEntry& s = stays[static_cast<size_t>(i)];
            char line[CPickList::kTextSlot];
            std::snprintf(line, sizeof line, "%-11.11s %-24.24s\r%.5s %.6s - %.5s %.6s",
                          s.GetPhone(), s.GetGuestName(), FormatDate(s.GetArrival(), 0, 0, 1, 1),
                          GetDayPartName(s.GetArrivalPart()),
                          FormatDate(s.GetDeparture(), 0, 0, 1, 1),
                          GetDayPartName(s.GetDeparturePart()));
            list.AddEntry(line, i, 1, nullptr);
        }
        // Room stays have no holder and no new-reservation line, so an empty result shows the
        // plain empty-list message.
        uint8_t* picked = RunList(list, slot, stays.data()->Bytes(), RoomStayEntry::kSize, 0, 0);
        return picked;
    }

    const bool golf = kind == kGolfStarts;
    int32_t capacity = kNoLimit;
    if (index < kListCodes)
        capacity = golf ? GetStartCapacity(index) : GetPeriodCapacity(index);
    int32_t holder = 0;
    int32_t count = 0;
    std::vector<TablePeriodEntry> tables;
    std::vector<GolfStartEntry> starts;
    if (!golf) {
        tables.resize(TablePeriodEntry::kListCount);
        count = FetchTablePeriodDetail(time, index, phone, tables.data(), &holder);
        if (count < 0)
            return nullptr;
        // The web is asked just for the day list. The span ends at time + 86399, the last second
        // of a 24-hour day. When the web fails, count is untouched and the server's own
        // reservations are still listed.
        if (index == kDayList) {
            auto block = std::make_unique<WebAgendaBlock>();
            block->SetSpan(time, time + 86399);
            if (PostWebAgenda(block.get()) == 1) {
                if (block->GetResult() == WebAgendaBlock::kResultNotice)
                    ShowMessage(block->GetMessage(), -1);
                else if (block->GetResult() == WebAgendaBlock::kResultPresent)
                    count = MergeWebReservations(tables.data(), count, *block);
            }
        }
    } else {
        if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETGOLFSTARTSDETAIL", 0, 0) == 0)
            return nullptr;
        starts.resize(GolfStartEntry::kListCount);
        GolfStartEntry search;
        search.SetPhone(phone);
        const int16_t word = static_cast<int16_t>(index);
        // List codes send -1 in place of the course argument.
        const int16_t courseWord = static_cast<int16_t>(index >= kListCodes ? -1 : course);
        g_serverLink->SendBlock(&time, sizeof time);
        g_serverLink->SendBlock(&word, sizeof word);
        g_serverLink->SendBlock(&courseWord, sizeof courseWord);
        g_serverLink->SendBlock(search.Bytes(), GolfStartEntry::kSize);
        // The reply carries the full 240 entries, 15120 bytes, before the count that tells how
        // many are filled. The buffer must therefore have its full size beforehand, and the reads
        // must keep this order.
        g_serverLink->ReceiveBlock(starts.data(),
                                   GolfStartEntry::kListCount * GolfStartEntry::kSize);
        int16_t received = 0;
        int16_t station = 0;
        g_serverLink->ReceiveBlock(&received, sizeof received);
        g_serverLink->ReceiveBlock(&station, sizeof station);
        g_serverLink->CloseRequest();
        // ClampInt takes the low bound, the value, then the high bound. The clamp keeps the loop
        // below inside starts whatever count arrives.
        count = ClampInt(0, received, GolfStartEntry::kListCount);
        holder = station;
    }

    CPickList list(static_cast<int32_t>(kResReservations), 1, 10);
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        char when[40] = {};
        int32_t persons, entryTime;
        const char* entryPhone;
        const char* entryName;
        bool web = false;
        if (golf) {
            const GolfStartEntry& e = starts[static_cast<size_t>(i)];
            persons = e.GetPersons();
            entryTime = e.GetTime();
            entryPhone = e.GetPhone();
            entryName = e.GetName();
            std::snprintf(when, sizeof when, "%ld-%5s%2s", static_cast<long>(e.GetCourse() + 1),
                          FormatStartTime(e.GetStart()), GetStartLetter(e.GetStart()));
        } else {
            const TablePeriodEntry& e = tables[static_cast<size_t>(i)];
            persons = e.GetPersons();
            entryTime = e.GetTime();
            entryPhone = e.GetPhone();
            entryName = e.GetName();
            web = e.GetId() == TablePeriodEntry::kWebId;
            std::snprintf(when, sizeof when, "%5s", FormatTime(entryTime, 0));
        }
        // In a telephone search the number is already known, so its column shows the entry's date
        // instead.
        if (index == kPhoneSearch)
            entryPhone = FormatDate(entryTime, 0, 1, 1, 1);
        if (index < kListCodes)
            total += persons;
        AppendEntryLine(list, i, index, persons, entryPhone, entryName, when, golf ? 21 : 17, web);
    }
    // A telephone search offers the new line regardless of holder; the day list does not offer it.
    // A single period needs no holder and room left: with capacity 20, entries of 12 and 6 persons
    // total 18 and offer it, while 2 more persons reach 20 and remove it.
    const bool offerNew = index == kPhoneSearch || (index < kListCodes && holder == 0 &&
                                                    (capacity == kNoLimit || total < capacity));
    if (offerNew)
        list.AddEntry(GetResText(kResNewReservation), kNewLine, 1, nullptr);
    if (golf)
        return RunList(list, slot, starts.data()->Bytes(), GolfStartEntry::kSize, holder,
                       kResStartHeld);
    return RunList(list, slot, tables.data()->Bytes(), TablePeriodEntry::kSize, holder,
                   kResPeriodHeld);
}
