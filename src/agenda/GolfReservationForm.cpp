// The reservation form of a golf start: the start held for this station,
// the players' rows, the language and level cycles, the Tournament toggle,
// and a new group spread over the following starts when its own start has
// too few places, each part saved and printed as its own reservation.
#include "agenda/AgendaConfig.h"
#include "agenda/ReservationForm.h"
#include "resources/StringIds.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/Font.h"
#include "display/InputState.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "widgets/Button.h"
#include "widgets/ScreenWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The languages a guest may have: items 0 and 1 of the language list.
constexpr int32_t kLastLanguage = 1;
// Only a green fee item number from 1 to 64000 is handed on as a picked result. The rental bill
// numbers its own items above 64000, so the two ranges do not meet.
constexpr int32_t kFirstItem = 1;
constexpr int32_t kLastItem = 64000;

// Item n of a list resource whose items are separated by line breaks.
const char* ListItem(uint32_t resId, int32_t n) {
    const char* text = GetResText(resId);
    for (int32_t i = 0; i < n && text != nullptr; ++i) {
        const char* next = std::strchr(text, '\r');
        text = next == nullptr ? nullptr : next + 1;
    }
    char* out = NextScratchBuffer();
    out[0] = 0;
    if (text != nullptr) {
        const char* end = std::strchr(text, '\r');
        // This n is the length of the item and hides the index parameter of the same name.
        const size_t n = end == nullptr ? std::strlen(text) : static_cast<size_t>(end - text);
        std::snprintf(out, kScratchBufferSize, "%.*s", static_cast<int>(n), text);
    }
    return out;
}

// Supplies the golf answers to the hooks of CReservationForm. The record being edited is m_record;
// m_start and m_course keep what the form was opened for, while the record's place moves during
// Save.
class CGolfReservationForm : public CReservationForm {
public:
    CGolfReservationForm(CAgendaConfig& config, int32_t day, int32_t id, int32_t start,
                         int32_t course, const char* phone)
        : CReservationForm(config, day, id, phone), m_start(ClampInt(0, start, 99)),
          m_course(course) {}

protected:
    // The course travels as a single byte, read through a pointer to a local that lives only until
    // this method returns.
    bool Open() override {
        const uint8_t course = static_cast<uint8_t>(m_course);
        return FindReservation("FINDRESERVATIONGOLF", m_start, &course);
    }

    void Release() override { ReleaseHold("UNLOCKGOLFSTARTS"); }

    uint32_t GetHeldMessage() const override { return kResStartHeld; }

    // The start time holds just the day. The hour shown and printed comes from the place, through
    // FormatStartTime.
    void PrepareNew() override {
        m_record.SetPersons(1);
        m_record.SetStartTime(m_day);
    }

    void PrepareOpened() override {
        m_record.SetPlace(m_start);
        m_record.SetCourse(m_course);
        m_record.SetPhone(m_phone);
    }

    int32_t GetGridRows() const override { return 17; }
    int32_t GetFirstLineOffset() const override { return 5; }

    void DrawHeader(CScreenWindow& window, int32_t y, int32_t rowHeight) override {
        const int32_t colour = GetUiColor(kUiReservationText);
        char line[200];
        std::snprintf(line, sizeof line, "%s: %s", GetResText(kResDate1116),
                      FormatDate(m_day, 1, 1, 1, 0));
        // A line wider than the form (to x 236) is drawn smaller.
        window.DrawText(5, y, FitTextSize(line, 5, 231, 1), colour, line, -1, 0, 0);
        const int32_t place = m_record.GetPlace();
        if (m_config.GetCourseCount() < 2)
            std::snprintf(line, sizeof line, "%s: %s%s", GetResText(kResStart1117),
                          m_config.GetStartLetter(place), m_config.FormatStartTime(place));
        else
            std::snprintf(line, sizeof line, "%s: %s - %s%s", GetResText(kResStart1117),
                          m_config.GetCourseName(m_record.GetCourse()),
                          m_config.GetStartLetter(place), m_config.FormatStartTime(place));
        window.DrawText(5, y + rowHeight, FitTextSize(line, 5, 231, 1), colour, line, -1, 0, 0);
    }

    // Row ids are fixed, not counted: players have 3 to 5, persons 6, the guest rows begin at 7,
    // and language, level and participant have 13 to 15. A row left out by the configuration
    // therefore leaves a gap and does not shift the others.
    void AddRows() override {
        using R = ReservationRecord;
        AddContactRows();
        if (m_config.AsksOtherPlayers() != 0)
            for (int32_t n = 0; n < 3; ++n)
                AddRow({.id = 3 + n,
                        .plainLabel = "+",
                        .offset = R::kPlayers + R::kPlayerSize * static_cast<size_t>(n),
                        .limit = 39,
                        .titleRes = kResName913,
                        .titleFormat = "%s(+)=>"});
        AddRow({.id = 6, .editor = Editor::Persons, .labelRes = kResPersons, .limit = 3});
        AddGuestRows(7);
        if (m_config.AsksLanguage() != 0)
            AddRow({.id = 13, .editor = Editor::Language, .labelRes = kResLanguage});
        if (m_config.GetLevelCount() > 0)
            AddRow({.id = 14, .editor = Editor::Level, .labelRes = kResLevel});
        if (m_config.AsksParticipant() != 0)
            AddRow({.id = 15, .labelRes = kResParticipant, .offset = R::kParticipant, .limit = 39});
    }

    const char* FormatValue(const Row& row) override {
        if (row.editor != Editor::Language && row.editor != Editor::Level)
            return CReservationForm::FormatValue(row);
        // This buffer and the one ListItem returns must be different, since snprintf may not read
        // from the buffer it writes to.
        char* out = NextScratchBuffer();
        if (row.editor == Editor::Language)
            std::snprintf(out, kScratchBufferSize, "%-25.25s",
                          ListItem(kResLanguages, m_record.GetLanguage()));
        else
            std::snprintf(out, kScratchBufferSize, "%-14.14s",
                          m_config.GetLevelName(m_record.GetLevel()));
        return out;
    }

    // The side arrows stop at both ends of a list, whereas Cycle wraps round. Levels without a
    // name are passed over: with the names "A", "" and "C", right from level 0 gives 2, and left
    // from 2 gives 0.
    void HandleSideArrow(const Row& row, int32_t arrow) override {
        if (row.editor == Editor::Language) {
            const int32_t language = m_record.GetLanguage();
            if (arrow == kArrowLeft && language >= 1)
                m_record.SetLanguage(language - 1);
            else if (arrow == kArrowRight && language < kLastLanguage)
                m_record.SetLanguage(language + 1);
        } else if (row.editor == Editor::Level) {
            const int32_t level = m_record.GetLevel();
            const int32_t found = arrow == kArrowLeft
                                      ? FindLevel(level - 1, -1, -1)
                                      : FindLevel(level + 1, m_config.GetLevelCount(), 1);
            if (found >= 0)
                m_record.SetLevel(found);
        }
    }

    // Any row other than the language row is treated as the level row, so a new cycling editor
    // needs its own branch here.
    void Cycle(const Row& row) override {
        if (row.editor == Editor::Language) {
            const int32_t language = m_record.GetLanguage();
            m_record.SetLanguage(language >= kLastLanguage ? 0 : language + 1);
            return;
        }
        const int32_t level = m_record.GetLevel();
        // Searches above the current level first, then from 0 up to just below it. With three
        // named levels and level 2 current, the first search is empty and the second gives 0. When
        // no other level has a name, the current one stays.
        int32_t found = FindLevel(level + 1, m_config.GetLevelCount(), 1);
        if (found < 0)
            found = FindLevel(0, level, 1);
        if (found >= 0)
            m_record.SetLevel(found);
    }

    void BuildKindButtons(CScreenWindow& window) override {
        const int32_t cross = GetUiColor(kUiReservationKindInk);
        m_tournament = std::make_unique<CButton>(3, 3, 80, 31, GetUiColor(kUiReservationKindFill),
                                                 kResTournament, cross, &window, 0);
        // Drawn before the cross, which would otherwise be painted over. The cross marks a
        // reservation that is not a tournament.
        m_tournament->Draw();
        if (!m_record.IsTournament()) {
            window.DrawLine(6, 6, 77, 28, cross, 1);
            window.DrawLine(77, 6, 6, 28, cross, 1);
        }
    }

    bool HandleKindButtons() override {
        if (m_tournament == nullptr || m_tournament->IsClicked() == 0)
            return false;
        // Flips the lowest bit and leaves the other golf flags as they are.
        m_record.SetGolfFlags(m_record.GetGolfFlags() ^ 1);
        return true;
    }

    void DestroyKindButtons() override { m_tournament.reset(); }

    // ShowGolfStarts takes the start number in spare1 and puts a count of persons in its place.
    // The persons the reservation had when opened are added, because they already occupy places: 2
    // free and 3 at opening allow 5.
    bool GetPersonsMaximum(int32_t* maximum) override {
        int32_t spare1 = m_start;
        int32_t spare2 = 0;
        if (m_config.ShowGolfStarts(1, m_day, &spare1, &spare2, m_course) != 1)
            return false;
        // An existing reservation is saved on one start and never spread, so the second figure
        // must not raise its maximum.
        if (!IsNew())
            spare2 = spare1;
        *maximum = std::max(spare1, spare2) + m_personsAtOpen;
        return true;
    }

    // An existing reservation is saved whole under its id. A new group is dealt out from m_start
    // upwards: 7 persons, with 4 places free on each of two successive starts, become reservations
    // of 4 and 3.
    bool Save() override {
        if (!IsNew()) {
            m_record.SetKind(ReservationRecord::kGolfStart);
            return SaveOrTell(m_id);
        }
        WriteBackMember();
        // Read before the loop, because each part overwrites the record's persons with its own
        // share.
        const int32_t total = m_record.GetPersons();
        int32_t placed = 0;
        for (int32_t s = m_start; s < CAgendaConfig::kStartCount && placed < total; ++s) {
            if (!m_config.IsStartDefined(s))
                continue;
            // A copy of s, since the call replaces the start number with the free places and the
            // loop still needs its counter.
            int32_t free = s;
            if (m_config.ShowGolfStarts(1, m_day, &free, nullptr, m_course) != 1)
                break;
            const int32_t here = std::min(free, total - placed);
            // A full start is passed over; the next one may still have room.
            if (here <= 0)
                continue;
            m_record.SetPersons(here);
            m_record.SetKind(ReservationRecord::kGolfStart);
            m_record.SetPlace(s);
            if (placed == 0) {
                // Until a first part is saved the form can go back to the user, so the record gets
                // the whole group and the first start again. Once a part is stored, a failure
                // merely ends the spreading and the stored parts stay.
                if (!SaveOrTell(-1)) {
                    m_record.SetPersons(total);
                    m_record.SetPlace(m_start);
                    return false;
                }
            } else if (m_config.PutReservation(-1, &m_record) != 1) {
                break;
            }
            placed += here;
            // Printing comes before ClearDeposit and before the next round, while the record still
            // describes exactly the part just saved.
            if (m_config.PrintsTicketOnCreate() && g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 1)
                PrintTicket();
            // The deposit belongs to the group once: the parts after the
            // first carry none, so that it is neither counted nor given back
            // twice.
            ClearDeposit();
        }
        // The item is that of the start asked for, even when parts went to later starts, and the
        // quantity is the persons placed, not the persons requested.
        const int32_t item = m_config.GetGreenFeeItem(m_start);
        if (placed > 0 && item >= kFirstItem && item <= kLastItem)
            m_config.SetPickedResults(static_cast<float>(placed), item);
        return true;
    }

private:
    // The first level from `from` towards `end` (exclusive) by step whose
    // name is not empty; -1 when none is.
    int32_t FindLevel(int32_t from, int32_t end, int32_t step) const {
        for (int32_t level = from; level != end; level += step) {
            // Also ends the search when it begins outside the list. A stored level of 5 with only
            // 3 levels would start at 6 and, stepping up, never meet the end value 3.
            if (level < 0 || level >= m_config.GetLevelCount())
                break;
            if (m_config.GetLevelName(level)[0] != 0)
                return level;
        }
        return -1;
    }

    // Empties the deposit fields in the form's own record, so they are gone after Save as well. A
    // deposit field added to the record must be cleared here too.
    void ClearDeposit() {
        m_record.SetDeposit(0.0f);
        m_record.SetDepositMode(0);
        m_record.SetDepositMember(0);
        m_record.SetDepositRoom("");
        m_record.SetDepositGuest(0);
        m_record.SetDepositFolio(0);
        m_record.SetDepositGuestName("");
        m_record.SetDepositBill(0);
        m_record.SetDepositClosed(0);
        m_record.SetDepositDepartment(0);
    }

    // Called for each part of a new group, so persons and place are taken from the record and not
    // from m_start or the group's total.
    void PrintTicket() override {
        AppendTicketHead();
        using R = ReservationRecord;
        if (m_config.AsksOtherPlayers() != 0)
            for (int32_t n = 0; n < 3; ++n)
                if (m_record.GetPlayer(n)[0] != 0)
                    g_printJob.AppendFormat("[ST]+ %.39s[/ST][CR][LF]",
                                            PrintSafeText(m_record.GetPlayer(n), R::kPlayerSize));
        if (m_config.AsksParticipant() != 0)
            g_printJob.AppendFormat("[ST]%s:%.39s[/ST][CR][LF]", GetStationResText(kResParticipant),
                                    PrintSafeText(m_record.GetParticipant(), R::kParticipantSize));
        g_printJob.AppendFormat("[ST]%s: %ld[/ST][CR][LF]", GetStationResText(kResPersons),
                                static_cast<long>(m_record.GetPersons()));
        g_printJob.AppendFormat("[ST]%s:%.39s[/ST][CR][LF]", GetStationResText(kResTicketDate),
                                FormatDate(m_record.GetStartTime(), 1, 1, 1, 0));
        // Opens a line that the course, the start letter and the time share; it is closed after
        // the time.
        g_printJob.AppendText("[ST]");
        const int32_t place = m_record.GetPlace();
        if (m_config.GetCourseCount() >= 2)
            g_printJob.AppendFormat(
                "%.39s - ", PrintSafeText(m_config.GetCourseName(m_record.GetCourse()), 15));
        g_printJob.AppendFormat("%s%.39s", PrintSafeText(m_config.GetStartLetter(place), 2),
                                m_config.FormatStartTime(place));
        g_printJob.AppendText("[/ST][CR][LF]");
        if (m_record.IsTournament())
            g_printJob.AppendFormat("[ST]***%s***[/ST]", GetStationResText(kResTournament));
        g_printJob.AppendText("[LF]");
        AppendTicketTail();
    }

    int32_t m_start;
    int32_t m_course;
    // Exists only between BuildKindButtons and DestroyKindButtons; outside that span it is null
    // and HandleKindButtons reports no click.
    std::unique_ptr<CButton> m_tournament;
};

} // namespace

int32_t CAgendaConfig::EditGolfReservation(int32_t day, int32_t reservationId, int32_t start,
                                           int32_t course, const char* phoneKey, int32_t /*spare1*/,
                                           int32_t /*spare2*/) {
    CGolfReservationForm form(*this, day, reservationId, start, course, phoneKey);
    return form.Run();
}
