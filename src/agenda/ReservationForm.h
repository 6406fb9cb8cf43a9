#pragma once
// The screen engine of the three reservation forms (table period, golf
// start, room): the record loaded or created by the server, a list of
// labelled rows edited one at a time, the Deposit, Void, Exit and Save
// buttons, the save and the printed ticket. Each kind says how it opens,
// which rows it shows, how many persons it accepts and how it saves.
#include "agenda/ReservationRecord.h"

#include <cstdint>

class CAgendaConfig;
class CButton;
class CScreenWindow;

class CReservationForm {
public:
    // How a row is edited.
    enum class Editor { Phone, Text, Persons, BirthDate, Table, Language, Level };

    struct Row {
        int32_t id = 0;
        Editor editor = Editor::Text;
        // The label resource (0: the plain label below).
        uint32_t labelRes = 0;
        const char* plainLabel = "";
        // The record field of a text row and the characters it takes.
        size_t offset = 0;
        int32_t limit = 0;
        // The editor's title: titleFormat of resource titleRes (0: the
        // label's resource).
        uint32_t titleRes = 0;
        const char* titleFormat = "%s=>";
        // The first address line's label is not cut.
        bool wholeLabel = false;
    };

    static constexpr int32_t kMaxRows = 99;

    // 1 when the reservation was saved, 0 when left by Exit or Void or when
    // the form could not start.
    int32_t Run();

    const ReservationRecord& GetRecord() const { return m_record; }

protected:
    CReservationForm(CAgendaConfig& config, int32_t day, int32_t id, const char* phone);
    virtual ~CReservationForm() = default;

    // The server's exchange at open; false when the request could not be
    // opened (nothing is held then).
    virtual bool Open() = 0;
    // Releases what Open held for this station.
    virtual void Release() {}
    // The message shown when another station holds the reservation's slot.
    virtual uint32_t GetHeldMessage() const = 0;
    // Fields set for a new reservation, after the common ones.
    virtual void PrepareNew() = 0;
    // Fields set for every reservation once it is open.
    virtual void PrepareOpened() = 0;
    // Grid rows of the screen (the header lines included) and the offset of
    // the first line's centre below the list's top.
    virtual int32_t GetGridRows() const = 0;
    // The header lines above the field rows.
    virtual int32_t GetHeaderLines() const { return 2; }
    virtual int32_t GetFirstLineOffset() const = 0;
    virtual void DrawHeader(CScreenWindow& window, int32_t y, int32_t rowHeight) = 0;
    // Adds the kind's field rows in display order.
    virtual void AddRows() = 0;
    // The shown value of a row that is not a plain text field.
    virtual const char* FormatValue(const Row& row);
    // The most persons the reservation may hold now; false when the server
    // could not be asked (the action is then dropped).
    virtual bool GetPersonsMaximum(int32_t* maximum) = 0;
    // Saves the checked reservation: true to close with result 1, false to
    // stay in the form (the user was told).
    virtual bool Save() = 0;
    // Kind buttons drawn beside the common ones, and their test, made before
    // the common buttons; true when one was touched.
    virtual void BuildKindButtons(CScreenWindow& /*window*/) {}
    virtual bool HandleKindButtons() { return false; }
    virtual void DestroyKindButtons() {}
    // Arrows left and right, and the opening of a row without an editor.
    virtual void HandleSideArrow(const Row& /*row*/, int32_t /*arrow*/) {}
    virtual void Cycle(const Row& /*row*/) {}
    // The Table row: the table picked on the reservation floor plan.
    virtual void PickTableRow() {}

    // The opening exchange of a table or golf form: the telephone, the day,
    // the period or start (golf: and its course byte) and the asked id out;
    // the record, its id, the holding station and the existing count back.
    // False when the request could not be opened.
    bool FindReservation(const char* keyword, int32_t slot, const uint8_t* course);
    // Releases the period or start this station held.
    static void ReleaseHold(const char* keyword);
    void AddRow(const Row& row);
    // The telephone and name rows (ids 1 and 2) that every form starts with.
    void AddContactRows();
    // The three address lines, the remark, the e-mail and the birth date,
    // with ids from firstId on, as every form shows them.
    void AddGuestRows(int32_t firstId);
    bool IsNew() const { return m_id == -1; }
    // The ticket's common lines up to the guest's name, and its end.
    void AppendTicketHead();
    void AppendTicketTail();
    // Saves the record under id; a save that could not be sent is told with
    // "Internal error" (398) and answers false.
    bool SaveOrTell(int32_t id);
    // The save of a form of one reservation: a stored one under its id; a
    // new one after the member write-back, then its ticket when the option
    // asks for one. False when the save could not be sent.
    bool SaveWithTicket(int32_t kind);
    // The ticket of a new reservation, on the job begun for it.
    virtual void PrintTicket() {}
    // The member lookup by the telephone at open, and the write-back of a
    // new reservation's guest data at save.
    void FetchMemberAtOpen();
    void WriteBackMember();

    CAgendaConfig& m_config;
    ReservationRecord m_record;
    int32_t m_day = 0;
    int32_t m_id = -1;
    char m_phone[ReservationRecord::kPhoneSize] = {};
    int16_t m_holder = 0;
    int16_t m_existing = 0;
    int32_t m_personsAtOpen = 0;
    int32_t m_tableAtOpen = -1;
    int32_t m_depositAtOpen = 0;
    int32_t m_exitHidden = 0;
    int32_t m_memberMissing = 0;
    int32_t m_now = 0;

private:
    // One pass of the screen; 1 saved, 0 left, -1 go on.
    int32_t RunPass();
    void DrawRows(CScreenWindow& window, int32_t top, int32_t rowHeight);
    void OpenEditor(const Row& row, int32_t typed);
    void EditText(const Row& row, int32_t typed);
    void EditPersons(const Row& row, int32_t typed);
    void EditBirthDate(const Row& row, int32_t typed);
    // The Void button; true when the form closes.
    bool Void(bool& pressDeposit);
    // The Save button; true when the reservation was saved.
    bool CheckAndSave(bool& pressDeposit);
    const char* RowLabel(const Row& row) const;

    Row m_rows[kMaxRows];
    int32_t m_rowCount = 0;
    int32_t m_selected = 0;
};
