// The reservation form of a hotel room: the stay chosen on the room grid
// (room type, arrival and departure with their day parts) shown above the
// guest's rows and never edited here, no hold on the server, any number of
// persons from 1 to 9999, and the ticket of a new reservation.
#include "agenda/AgendaConfig.h"
#include "agenda/ReservationForm.h"
#include "agenda/RoomRequests.h"
#include "agenda/RoomTypeTable.h"
#include "resources/StringIds.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>

namespace {

constexpr int32_t kMostPersons = 9999;
constexpr int32_t kDayPartNameSize = 7;
constexpr int32_t kRoomNameSize = 25;

// Supplies the room-specific steps of CReservationForm, whose Run is started by
// EditRoomReservation. The stay is the source: PrepareOpened writes it into the record, and the
// header and the ticket then read the record, so what is shown and printed is what gets saved.
class CRoomReservationForm : public CReservationForm {
public:
    // The base is constructed before m_stay, so the telephone is taken from the parameter through
    // a static function and not from the member.
    CRoomReservationForm(CAgendaConfig& config, const RoomStayEntry& stay)
        : CReservationForm(config, 0, -1, PhoneOf(stay)), m_stay(stay) {}

protected:
    bool Open() override {
        // Set here as well, since FetchRoomReservation leaves the id untouched when the request
        // can't be opened.
        m_id = -1;
        return FetchRoomReservation(m_stay, &m_id, &m_record);
    }

    // No slot is held for rooms.
    uint32_t GetHeldMessage() const override { return 0; }

    // A new reservation starts from a blank record, so the telephone is filled in here.
    void PrepareNew() override { m_record.SetPhone(m_phone); }

    void PrepareOpened() override {
        // The stay as chosen on the grid, for new and stored reservations.
        m_record.SetPersons(ClampInt(1, m_stay.GetPersons(), kMostPersons));
        // The record has no fields of its own for price level and room type: the place holds the
        // first and the course the second. The ticket and the header read the type back from
        // there.
        m_record.SetPlace(m_stay.GetPriceLevel());
        // A room type from outside is held to the table's 0..99.
        m_record.SetCourse(ClampInt(0, m_stay.GetRoomType(), CRoomTypeTable::kCount - 1));
        m_record.SetStartTime(m_stay.GetArrival());
        m_record.SetEndTime(m_stay.GetDeparture());
        // The slots hold day parts here, which is why they are shown by GetDayPartName.
        m_record.SetStartSlot(m_stay.GetArrivalPart());
        m_record.SetEndSlot(m_stay.GetDeparturePart());
    }

    int32_t GetGridRows() const override { return 13; }
    // Must agree with DrawHeader, which draws three lines, the last at y + 2 * rowHeight.
    int32_t GetHeaderLines() const override { return 3; }
    int32_t GetFirstLineOffset() const override { return 8; }

    void DrawHeader(CScreenWindow& window, int32_t y, int32_t rowHeight) override {
        const int32_t colour = GetUiColor(kUiReservationText);
        char line[200];
        std::snprintf(line, sizeof line, "%s: %s %s", GetResText(kResDate1116),
                      FormatDate(m_record.GetStartTime(), 0, 1, 1, 0),
                      m_config.GetDayPartName(m_record.GetStartSlot()));
        window.DrawText(5, y, 5, colour, line, -1, 0, 0);
        std::snprintf(line, sizeof line, "%s: %s %s", GetResText(kResEnd),
                      FormatDate(m_record.GetEndTime(), 0, 1, 1, 0),
                      m_config.GetDayPartName(m_record.GetEndSlot()));
        window.DrawText(5, y + rowHeight, 5, colour, line, -1, 0, 0);
        // The label is cut to 8 characters because the room name starts at a fixed x of 80 on the
        // same line.
        std::snprintf(line, sizeof line, "%.8s:", GetResText(kResRoom1243));
        window.DrawText(5, y + 2 * rowHeight, 5, colour, line, -1, 0, 0);
        std::snprintf(line, sizeof line, "%.24s", g_roomTypes.GetNameAt(m_record.GetCourse()));
        window.DrawText(80, y + 2 * rowHeight, 5, colour, line, -1, 0, 0);
    }

    void AddRows() override {
        AddContactRows();
        // The limit of 4 goes with kMostPersons: 9999 has four digits.
        AddRow({.id = 3, .editor = Editor::Persons, .labelRes = kResPersons, .limit = 4});
        AddGuestRows(4);
    }

    // Rooms are booked by type: the persons are only bounded.
    bool GetPersonsMaximum(int32_t* maximum) override {
        *maximum = kMostPersons;
        return true;
    }

    // Passes the kind, so the reservation is saved as a room and not as a table period or golf
    // start.
    bool Save() override { return SaveWithTicket(ReservationRecord::kRoom); }

private:
    static const char* PhoneOf(const RoomStayEntry& stay) {
        // Cut to 10 characters, the length that FetchRoomStays also sends, and placed in a scratch
        // buffer that needs no freeing.
        char* out = NextScratchBuffer();
        std::snprintf(out, kScratchBufferSize, "%.10s", stay.GetPhone());
        return out;
    }

    // Ticket lines carry their markup in square brackets, so names set up elsewhere go through
    // PrintSafeText before they are placed between the tags.
    const char* PartName(int32_t part) const {
        return PrintSafeText(m_config.GetDayPartName(part), kDayPartNameSize);
    }

    // Appends to the shared print job in printing order: the common head, persons, arrival,
    // departure and room type, then the common tail. Labels come from GetStationResText here,
    // while the screen header uses GetResText.
    void PrintTicket() override {
        AppendTicketHead();
        g_printJob.AppendFormat("[ST]%s: %ld[/ST][CR][LF]", GetStationResText(kResPersons),
                                static_cast<long>(m_record.GetPersons()));
        g_printJob.AppendFormat("[ST]%s:%.39s %s[/ST][CR][LF]", GetStationResText(kResFrom),
                                FormatDate(m_record.GetStartTime(), 1, 1, 1, 0),
                                PartName(m_record.GetStartSlot()));
        g_printJob.AppendFormat("[ST]%s:%.39s %s[/ST][CR][LF]", GetStationResText(kResTo),
                                FormatDate(m_record.GetEndTime(), 1, 1, 1, 0),
                                PartName(m_record.GetEndSlot()));
        g_printJob.AppendFormat(
            "[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResRoomTicket),
            PrintSafeText(g_roomTypes.GetNameAt(m_record.GetCourse()), kRoomNameSize));
        g_printJob.AppendText("[LF]");
        AppendTicketTail();
    }

    // A copy, so the form does not depend on the caller's entry while it is open.
    RoomStayEntry m_stay;
};

} // namespace

// The form lives only for this call; the result of Run is handed on unchanged.
int32_t CAgendaConfig::EditRoomReservation(const RoomStayEntry& stay) {
    CRoomReservationForm form(*this, stay);
    return form.Run();
}
