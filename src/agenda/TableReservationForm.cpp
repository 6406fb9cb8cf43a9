// The reservation form of a table period: the period held for this station
// while the form is open, the guest's rows, the table picked on the
// reservation floor plan, and the ticket of a new reservation.
#include "agenda/AgendaConfig.h"
#include "agenda/ReservationForm.h"
#include "resources/StringIds.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "printing/PrintJob.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>

namespace {

// Fills in the steps of CReservationForm for a reservation that belongs to a period of a day. The
// period number is passed to the look-up, the start time, the table choice and the persons limit,
// while the guest's data live in the inherited record.
class CTableReservationForm : public CReservationForm {
public:
    // Persons and table are kept only as starting values for a new reservation. From then on the
    // record holds the current ones.
    CTableReservationForm(CAgendaConfig& config, int32_t day, int32_t id, int32_t period,
                          int32_t persons, int32_t table, const char* phone)
        : CReservationForm(config, day, id, phone), m_period(period), m_persons(persons),
          m_table(table) {}

protected:
    bool Open() override { return FindReservation("FINDRESERVATIONTABLE", m_period, nullptr); }

    // The counterpart of Open: it gives back the hold on the period, under a request name of its
    // own.
    void Release() override { ReleaseHold("UNLOCKTABLEPERIODS"); }

    uint32_t GetHeldMessage() const override { return kResPeriodHeld; }

    void PrepareNew() override {
        m_record.SetPersons(m_persons);
        m_record.SetPlace(m_table);
    }

    // The start time comes from the period's settings for this day. The header and the ticket both
    // take their date and time from the record, so it has to be set before either is produced.
    void PrepareOpened() override {
        m_record.SetStartTime(m_config.GetPeriodStartTime(m_day, m_period));
        m_record.SetPhone(m_phone);
    }

    int32_t GetGridRows() const override { return 12; }
    int32_t GetFirstLineOffset() const override { return 8; }

    void DrawHeader(CScreenWindow& window, int32_t y, int32_t rowHeight) override {
        const int32_t colour = GetUiColor(kUiReservationText);
        const int32_t start = m_record.GetStartTime();
        char line[200];
        std::snprintf(line, sizeof line, "%s: %s", GetResText(kResDate1116),
                      FormatDate(start, 1, 1, 1, 0));
        window.DrawText(5, y, 5, colour, line, -1, 0, 0);
        std::snprintf(line, sizeof line, "%s: %s", GetResText(kResPeriod), FormatTime(start, 0));
        window.DrawText(5, y + rowHeight, 5, colour, line, -1, 0, 0);
    }

    // The row ids must stay distinct: persons has 3, the guest rows start at 4 and the table has
    // 10. The table row appears only when a table plan is set, as there is nothing to pick from
    // otherwise.
    void AddRows() override {
        AddContactRows();
        AddRow({.id = 3, .editor = Editor::Persons, .labelRes = kResPersons, .limit = 3});
        AddGuestRows(4);
        if (m_config.GetTablePlanNumber() > 0)
            AddRow({.id = 10, .editor = Editor::Table, .labelRes = kResTable1142});
    }

    // Whatever PickTable returns becomes the record's place. It is given the persons now entered,
    // the present table and the one held when the form opened.
    void PickTableRow() override {
        m_record.SetPlace(m_config.PickTable(m_day, m_period, 0, m_record.GetPersons(),
                                             m_record.GetPlace(), m_tableAtOpen));
    }

    bool GetPersonsMaximum(int32_t* maximum) override {
        // The variable goes in holding the period and is read back as the number of persons still
        // free. The persons this reservation had at opening are added again: 6 free and 4 at
        // opening allow 10. Without a result of 1 the caller's maximum is left untouched.
        int32_t spare = m_period;
        if (m_config.ShowTablePeriods(1, m_day, &spare) != 1)
            return false;
        *maximum = spare + m_personsAtOpen;
        return true;
    }

    bool Save() override { return SaveWithTicket(ReservationRecord::kTablePeriod); }

    // The ticket's labels come from GetStationResText, whereas the form on the screen uses
    // GetResText. The head must be appended first and the tail last, because the print job is
    // built up in order.
    void PrintTicket() override {
        AppendTicketHead();
        const int32_t start = m_record.GetStartTime();
        g_printJob.AppendFormat("[ST]%s: %ld[/ST][CR][LF]", GetStationResText(kResPersons),
                                static_cast<long>(m_record.GetPersons()));
        g_printJob.AppendFormat("[ST]%s:%.39s[/ST][CR][LF]", GetStationResText(kResTicketDate),
                                FormatDate(start, 1, 1, 1, 0));
        g_printJob.AppendFormat("[ST]%s:%.39s[/ST][CR][LF]", GetStationResText(kResTime1144),
                                FormatTime(start, 0));
        g_printJob.AppendText("[LF]");
        AppendTicketTail();
    }

private:
    int32_t m_period;
    int32_t m_persons;
    int32_t m_table;
};

} // namespace

int32_t CAgendaConfig::EditTableReservation(int32_t day, int32_t reservationId, int32_t period,
                                            int32_t persons, int32_t table, const char* phoneKey,
                                            int32_t /*spare*/) {
    // The form exists for this one call, so nothing of it remains once Run has returned its
    // result.
    CTableReservationForm form(*this, day, reservationId, period, persons, table, phoneKey);
    return form.Run();
}
