// The screen engine shared by the reservation forms: the passes of rows and
// buttons, the editors, the Void and Save checks, the member lookup and
// write-back, and the common lines of the printed ticket.
#include "agenda/ReservationForm.h"

#include "agenda/AgendaConfig.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/ClubMember.h"
#include "payments/MemberRecords.h"
#include "platform/Window.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/CalendarFields.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The list spans 257 pixels, and RunPass divides them by the kind's grid rows. With 12 rows each
// is 257 / 12 = 21 pixels high, and the 5 left over stay empty at the bottom.
constexpr int32_t kListTop = 31;
constexpr int32_t kListBottom = 288;
constexpr int32_t kLabelX = 5;
constexpr int32_t kValueX = 80;
constexpr int32_t kFont = 5;

bool AskYesRes(uint32_t resId) {
    CMessageBox box(0, static_cast<int32_t>(resId));
    return box.Run() == 1;
}

// The resource text is itself the format string, so it must take exactly one long: the station
// number.
void ShowHeldBy(uint32_t resId, int32_t station) {
    char text[200];
    std::snprintf(text, sizeof text, GetResText(resId), static_cast<long>(station));
    ShowMessage(text, -1);
}

// The text of a record field, read within its width.
const char* FieldText(const ReservationRecord& record, size_t offset, size_t width) {
    // A field that fills its whole width has no terminating zero, so the length is bounded by
    // width and the zero is added in the copy, never in the record.
    char* out = NextScratchBuffer();
    const size_t n = strnlen(reinterpret_cast<const char*>(record.Bytes()) + offset, width);
    std::memcpy(out, record.Bytes() + offset, n);
    out[n] = 0;
    return out;
}

// The size of the record field that a text row edits.
size_t FieldSize(size_t offset) {
    // Rows carry only an offset, so the store width is found from it here. A new text field with
    // its own width needs a case, or it falls into the default and is cut or overrun as a player
    // or an address line.
    switch (offset) {
    case ReservationRecord::kName:
    case ReservationRecord::kEmail:
        return ReservationRecord::kNameSize;
    case ReservationRecord::kRemark:
        return ReservationRecord::kRemarkSize;
    case ReservationRecord::kPhone:
        return ReservationRecord::kPhoneSize;
    case ReservationRecord::kBirthDate:
        return ReservationRecord::kBirthDateSize;
    case ReservationRecord::kParticipant:
        return ReservationRecord::kParticipantSize;
    default:
        // Player rows are many offsets from kPlayers up, so they are told by a comparison rather
        // than by cases. The fields above with a case of their own are matched first, and what
        // remains below kPlayers counts as an address line.
        if (offset >= ReservationRecord::kPlayers)
            return ReservationRecord::kPlayerSize;
        return ReservationRecord::kAddressSize;
    }
}

void StoreText(ReservationRecord& record, size_t offset, const char* text) {
    record.SetText(offset, FieldSize(offset), text);
}

// Copies between the reservation's guest fields and a member record.
void CopyToMember(const ReservationRecord& r, MemberRecord& m) {
    // Each text goes through SetText with the member field's own size, as the widths of the target
    // are what must hold here. Fields of the member that a reservation does not have keep what the
    // caller loaded.
    m.SetText(MemberRecord::kName, MemberRecord::kNameSize, r.GetName());
    for (int32_t line = 0; line < 3; ++line)
        m.SetText(MemberRecord::kAddress +
                      MemberRecord::kAddressLineSize * static_cast<size_t>(line),
                  MemberRecord::kAddressLineSize, r.GetAddress(line));
    m.SetText(MemberRecord::kEmail, MemberRecord::kEmailSize, r.GetEmail());
    m.SetText(MemberRecord::kBirthDate, MemberRecord::kBirthDateSize, r.GetBirthDate());
    m.SetText(MemberRecord::kTelephone, MemberRecord::kTelephoneSize, r.GetPhone());
}

void CopyFromMember(const MemberRecord& m, ReservationRecord& r) {
    // Raw copies with the reservation's widths: the matching member fields must be laid out alike.
    // The telephone is not copied, so the reservation keeps the one it was opened with.
    std::memcpy(r.Bytes() + ReservationRecord::kName, m.Bytes() + MemberRecord::kName,
                ReservationRecord::kNameSize);
    // The three address lines go as one block, which holds only while both records keep them
    // adjacent and with the same line size.
    std::memcpy(r.Bytes() + ReservationRecord::kAddress, m.Bytes() + MemberRecord::kAddress,
                3 * ReservationRecord::kAddressSize);
    std::memcpy(r.Bytes() + ReservationRecord::kEmail, m.Bytes() + MemberRecord::kEmail,
                ReservationRecord::kEmailSize);
    std::memcpy(r.Bytes() + ReservationRecord::kBirthDate, m.Bytes() + MemberRecord::kBirthDate,
                ReservationRecord::kBirthDateSize);
}

const char* MemberCode(const char* phone) {
    char* out = NextScratchBuffer();
    // A member is looked up by at most the first ten characters of the telephone. Open and save
    // both go through here, so the same number gives the same code.
    std::snprintf(out, kScratchBufferSize, "%.10s", phone);
    return out;
}

} // namespace

CReservationForm::CReservationForm(CAgendaConfig& config, int32_t day, int32_t id,
                                   const char* phone)
    : m_config(config), m_day(day), m_id(id) {
    // At most size - 1 characters are copied into a zeroed buffer, so m_phone always ends in a
    // zero. A null phone leaves it empty.
    if (phone != nullptr)
        std::memcpy(m_phone, phone, strnlen(phone, sizeof m_phone - 1));
}

// The request and its reply are plain blocks without field names, so their order and sizes are the
// protocol. Any change here needs the same change on the server.
bool CReservationForm::FindReservation(const char* keyword, int32_t slot, const uint8_t* course) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest(keyword, 0, 0) == 0)
        return false;
    // The slot travels as two bytes while the day and the id travel as four, hence the narrowed
    // copy.
    const int16_t word = static_cast<int16_t>(slot);
    g_serverLink->SendBlock(m_phone, sizeof m_phone);
    g_serverLink->SendBlock(&m_day, sizeof m_day);
    g_serverLink->SendBlock(&word, sizeof word);
    // The course byte is sent only when given. The keyword has to match, since the server must
    // know whether to expect that byte before the id.
    if (course != nullptr)
        g_serverLink->SendBlock(course, 1);
    g_serverLink->SendBlock(&m_id, sizeof m_id);
    // Cleared only after the asked id has gone out, because the same member receives the answer.
    // The id that comes back decides IsNew: -1 is a new reservation, anything else a stored one.
    m_id = 0;
    m_holder = 0;
    m_existing = 0;
    g_serverLink->ReceiveBlock(m_record.Bytes(), ReservationRecord::kSize);
    g_serverLink->ReceiveBlock(&m_id, sizeof m_id);
    g_serverLink->ReceiveBlock(&m_holder, sizeof m_holder);
    g_serverLink->ReceiveBlock(&m_existing, sizeof m_existing);
    g_serverLink->CloseRequest();
    return true;
}

void CReservationForm::ReleaseHold(const char* keyword) {
    // A release that cannot be sent is left: the server frees the hold.
    if (g_serverLink != nullptr && g_serverLink->OpenRequest(keyword, 0, 0) != 0)
        g_serverLink->CloseRequest();
}

void CReservationForm::AddRow(const Row& row) {
    // Rows past kMaxRows are dropped silently, so m_rowCount never runs beyond the array.
    if (m_rowCount < kMaxRows)
        m_rows[m_rowCount++] = row;
}

void CReservationForm::AddContactRows() {
    using R = ReservationRecord;
    AddRow({.id = 1,
            .editor = Editor::Phone,
            .labelRes = kResTelephone,
            .offset = R::kPhone,
            .limit = 10});
    AddRow({.id = 2, .labelRes = kResName913, .offset = R::kName, .limit = 39});
}

void CReservationForm::AddGuestRows(int32_t firstId) {
    using R = ReservationRecord;
    AddRow({.id = firstId,
            .labelRes = kResAddress,
            .offset = R::kAddress,
            .limit = 24,
            .wholeLabel = true});
    // Lines two and three have no label of their own, so they show a blank one, but titleRes still
    // names the address in the editor's title.
    for (int32_t line = 1; line < 3; ++line)
        AddRow({.id = firstId + line,
                .offset = R::kAddress + R::kAddressSize * static_cast<size_t>(line),
                .limit = 24,
                .titleRes = kResAddress});
    // The ids run on from the address lines: with firstId 3 the address takes 3 to 5, the remark
    // 6, the e-mail 7 and the birth date 8, so a kind's next free id is firstId + 6.
    AddRow({.id = firstId + 3, .labelRes = kResRemark1126, .offset = R::kRemark, .limit = 50});
    AddRow({.id = firstId + 4, .labelRes = kResEmail, .offset = R::kEmail, .limit = 39});
    AddRow({.id = firstId + 5,
            .editor = Editor::BirthDate,
            .labelRes = kResBirthDate,
            .offset = R::kBirthDate,
            .limit = 9});
}

// Opens the reservation, prepares it, then repeats RunPass until it answers 0 or 1. The steps
// depend on each other: IsNew and m_holder are known only after Open, the common fields come
// before PrepareNew, and AddRows runs once the record is complete.
int32_t CReservationForm::Run() {
    m_record.Clear();
    if (!Open())
        return 0;
    // Done before m_personsAtOpen is taken, so a stored reservation with no persons counts as one
    // person from the start.
    if (m_record.GetPersons() < 1)
        m_record.SetPersons(1);
    // A new reservation keeps these values, 0 persons and table -1: it took nothing before it was
    // opened. A stored one replaces them below.
    m_personsAtOpen = 0;
    m_tableAtOpen = -1;
    m_now = GetNowSeconds();
    int32_t result = 0;
    bool refused = false;
    if (IsNew()) {
        if (m_holder > 0) {
            ShowHeldBy(GetHeldMessage(), m_holder);
            // This station does not hold the slot: nothing to release.
            return 0;
        }
        // A refusal does not return at once: the slot is already held for this station, and the
        // release at the end must still run.
        if (m_existing > 0 && !AskYesRes(kResReservationExistForThisDate))
            refused = true;
        if (!refused) {
            FetchMemberAtOpen();
            // The record counts the languages the other way round from the setting: 0 is stored as
            // 1, and any other setting as 0.
            m_record.SetLanguage(g_settings.GetLanguage() == 0 ? 1 : 0);
            const int32_t employee = g_employeeTable.GetCurrent();
            m_record.SetCreatedAt(m_now);
            m_record.SetCreatedBy(employee);
            m_record.SetChangedAt(m_now);
            m_record.SetChangedBy(employee);
            PrepareNew();
        }
    } else {
        m_personsAtOpen = m_record.GetPersons();
        m_tableAtOpen = m_record.GetPlace();
    }
    if (!refused) {
        PrepareOpened();
        // Taken after PrepareOpened, so a deposit state changed there is part of the starting
        // point later handed to RunDeposit.
        m_depositAtOpen = m_record.HoldsDeposit() ? 1 : 0;
        m_rowCount = 0;
        AddRows();
        m_selected = 0;
        for (;;) {
            const int32_t pass = RunPass();
            if (pass >= 0) {
                result = pass;
                break;
            }
        }
    }
    // A nonzero m_holder means the slot belongs to another station, and its hold must not be
    // released from here.
    if (m_holder == 0)
        Release();
    return result;
}

const char* CReservationForm::RowLabel(const Row& row) const {
    char* out = NextScratchBuffer();
    if (row.labelRes == 0)
        std::snprintf(out, kScratchBufferSize, "%s", row.plainLabel);
    else if (row.wholeLabel)
        std::snprintf(out, kScratchBufferSize, "%s:", GetResText(row.labelRes));
    else
        std::snprintf(out, kScratchBufferSize, "%.8s:", GetFormRowLabel(row.labelRes));
    return out;
}

const char* CReservationForm::FormatValue(const Row& row) {
    char* out = NextScratchBuffer();
    switch (row.editor) {
    case Editor::Phone: {
        const char* phone = m_record.GetPhone();
        const size_t n = std::strlen(phone);
        // A part that starts at or past the end becomes an empty text instead of a read beyond the
        // terminator. 5145551234 shows as (514)555-1234, and 514555 as (514)555- followed by four
        // blanks.
        auto part = [&](size_t from) { return from < n ? phone + from : ""; };
        std::snprintf(out, kScratchBufferSize, "(%-3.3s)%-3.3s-%-4.4s", part(0), part(3), part(6));
        return out;
    }
    case Editor::Persons:
        std::snprintf(out, kScratchBufferSize, "%-5ld", static_cast<long>(m_record.GetPersons()));
        return out;
    case Editor::Table:
        std::snprintf(out, kScratchBufferSize, "%3ld", static_cast<long>(m_record.GetPlace()));
        return out;
    default:
        // The value is both cut and padded to the row's limit, so the selected row's coloured bar
        // shows the full room for typing even when the field is empty.
        std::snprintf(out, kScratchBufferSize, "%-*.*s", row.limit, row.limit,
                      FieldText(m_record, row.offset, FieldSize(row.offset)));
        return out;
    }
}

void CReservationForm::DrawRows(CScreenWindow& window, int32_t top, int32_t rowHeight) {
    const int32_t text = GetUiColor(kUiReservationText);
    const int32_t fill = GetUiColor(kUiReservationListFill);
    for (int32_t i = 0; i < m_rowCount; ++i) {
        // Field rows start below the header lines: with two header lines and a row height of 21,
        // row 0 is drawn 42 pixels below top. RunPass takes the same offset off again when a row
        // is touched.
        const int32_t y = top + (i + GetHeaderLines()) * rowHeight;
        const Row& row = m_rows[i];
        window.DrawText(kLabelX, y, kFont, text, RowLabel(row), -1, 0, 0);
        // The selected row is drawn with text and fill colour swapped.
        if (i == m_selected)
            window.DrawText(kValueX, y, kFont, fill, FormatValue(row), text, 0, 0);
        else
            window.DrawText(kValueX, y, kFont, text, FormatValue(row), -1, 0, 0);
    }
}

// Builds the whole screen, waits for one input and acts on it. The window is rebuilt on each pass,
// so changes to the record show without any redraw code. Negative means another pass; 0 and 1
// become the result of Run.
int32_t CReservationForm::RunPass() {
    const int32_t gridRows = GetGridRows();
    const int32_t rowHeight = (kListBottom - kListTop) / gridRows;
    const int32_t firstLine = kListTop + GetFirstLineOffset();
    const int32_t headerLines = GetHeaderLines();
    bool openEditor = false;
    int32_t typed = 0;
    // The touches are copied out of the block because the buttons end with it. The window is then
    // gone before an editor, a question or the deposit screen opens.
    bool exitTouched = false, voidTouched = false, saveTouched = false, depositTouched = false;
    {
        CScreenWindow window(0, 1, 0, 0);
        window.SetUseInnerCoords(0);
        CButton list(3, kListTop, 236, kListBottom, GetUiColor(kUiReservationListFill), "", 0,
                     &window, 0);
        list.Draw();
        list.SetVisible(0);
        std::unique_ptr<CButton> rows[kMaxRows];
        for (int32_t i = 0; i < gridRows && i < kMaxRows; ++i) {
            rows[i] = std::make_unique<CButton>(
                3, kListTop + i * rowHeight, 236, kListTop + (i + 1) * rowHeight,
                GetUiColor(kUiReservationListFill), "", 0, &window, 0);
            // Only buttons below the header lines are made active; the ones over the header cannot
            // open a row.
            if (i >= headerLines)
                rows[i]->SetActive();
        }
        DrawHeader(window, firstLine, rowHeight);
        DrawRows(window, firstLine, rowHeight);

        char depositLabel[120];
        std::snprintf(depositLabel, sizeof depositLabel, "%s\r%s", GetResText(kResDeposit1123),
                      FormatMoney(m_record.GetDeposit(), 0, -1));
        CButton deposit(80, 3, 159, 31, GetUiColor(kUiReservationDepositFill), depositLabel,
                        GetUiColor(kUiReservationDepositInk), &window, 0);
        if (m_config.AlwaysOffersDeposit() || RoundMoney(m_record.GetDeposit()) != 0.0)
            deposit.Draw();
        else
            deposit.SetVisible(0);
        CButton voidButton(3, 288, 80, 316, GetUiColor(kUiReservationVoidFill), kResVoid1124,
                           GetUiColor(kUiReservationVoidInk), &window, 0);
        if (!IsNew())
            voidButton.Draw();
        else
            voidButton.SetVisible(0);
        CButton exit(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit, GetUiColor(kUiExitInk),
                     &window, 0);
        if (m_exitHidden == 0)
            exit.Draw();
        else
            exit.SetVisible(0);
        CButton save(80, 288, 159, 316, GetUiColor(kUiReservationSaveFill), kResSave,
                     GetUiColor(kUiReservationSaveInk), &window, 0);
        save.Draw();
        BuildKindButtons(window);

        EnableCharKeys(1);
        EnableArrowKeys(1);
        WaitForInput(1, 0);

        for (int32_t i = headerLines; i < gridRows && i < kMaxRows; ++i)
            if (rows[i]->IsClicked() != 0) {
                // The grid can have more lines than the form has rows. A touch on an empty line
                // below the last row changes nothing.
                if (i - headerLines < m_rowCount) {
                    m_selected = i - headerLines;
                    openEditor = true;
                }
                break;
            }
        if (IsArrowPending() != 0) {
            const int32_t arrow = GetArrowCode();
            ClearArrowPending();
            if (arrow == kArrowUp && m_selected > 0)
                --m_selected;
            else if (arrow == kArrowDown && m_selected < m_rowCount - 1)
                ++m_selected;
            else if ((arrow == kArrowLeft || arrow == kArrowRight) && m_rowCount > 0)
                HandleSideArrow(m_rows[ClampInt(0, m_selected, m_rowCount - 1)], arrow);
        }
        if (IsKeyPending() != 0) {
            const int32_t key = GetLastKey();
            ClearKeyPending();
            // Any printable key from 33 to 122 opens the selected row and is passed on as its
            // first character. The space, 32, is left out, so it does not open an editor.
            if (key >= 33 && key <= 122) {
                openEditor = true;
                // Enter only moves down, and stops at the last row.
                typed = key;
            } else if (key == kVkReturn && m_selected < m_rowCount - 1) {
                ++m_selected;
            }
        }
        EnableCharKeys(0);
        EnableArrowKeys(0);
        // A kind button takes the whole pass: the common buttons are not looked at, and a row
        // picked in the same pass is not opened. The kind's buttons must be destroyed on this path
        // too, while their window still exists.
        if (HandleKindButtons()) {
            DestroyKindButtons();
            return -1;
        }
        // At most one of the four flags becomes true, in the order Exit, Void, Save, Deposit. The
        // code after the block relies on this: a refused Void never falls through to a save.
        exitTouched = m_exitHidden == 0 && exit.IsClicked() != 0;
        voidTouched = !exitTouched && !IsNew() && voidButton.IsClicked() != 0;
        saveTouched = !exitTouched && !voidTouched && save.IsClicked() != 0;
        depositTouched = !exitTouched && !voidTouched && !saveTouched && deposit.IsActive() != 0 &&
                         deposit.IsClicked() != 0;
        DestroyKindButtons();
    }
    if (openEditor && m_rowCount > 0)
        OpenEditor(m_rows[ClampInt(0, m_selected, m_rowCount - 1)], typed);
    if (exitTouched)
        return 0;
    // Void and CheckAndSave can raise this flag when the user chooses to handle the deposit first.
    // The deposit screen then opens in this same pass, as if its button had been touched.
    bool pressDeposit = depositTouched;
    if (voidTouched && Void(pressDeposit))
        return 0;
    if (saveTouched && CheckAndSave(pressDeposit))
        return 1;
    if (pressDeposit)
        m_config.RunDeposit(&m_record, m_depositAtOpen, &m_exitHidden);
    return -1;
}

void CReservationForm::OpenEditor(const Row& row, int32_t typed) {
    switch (row.editor) {
    case Editor::Text:
    case Editor::Phone:
        EditText(row, typed);
        break;
    case Editor::Persons:
        EditPersons(row, typed);
        break;
    case Editor::BirthDate:
        EditBirthDate(row, typed);
        break;
    case Editor::Table:
        PickTableRow();
        break;
    case Editor::Language:
    case Editor::Level:
        Cycle(row);
        break;
    }
    ResetTouch();
}

void CReservationForm::EditText(const Row& row, int32_t typed) {
    char title[120];
    std::snprintf(title, sizeof title, row.titleFormat,
                  GetResText(row.titleRes != 0 ? row.titleRes : row.labelRes));
    // Stays empty until the box is accepted; a cancelled box returns before StoreText, so the
    // field keeps its text.
    char accepted[100] = {};
    if (row.editor == Editor::Phone) {
        CKeypadBox pad(title, "");
        pad.SetPhoneMode(1);
        // Only a digit is carried into the keypad. Another key still opens it, but blank.
        if (typed >= '0' && typed <= '9') {
            const char initial[2] = {static_cast<char>(typed), 0};
            pad.SetText(initial);
        }
        if (pad.Run() != kDialogAccepted)
            return;
        std::snprintf(accepted, sizeof accepted, "%.98s", pad.GetText());
    } else {
        CTextEntryBox box(title);
        box.SetMaxLength(row.limit);
        if (typed != 0) {
            // The first letter typed on the list is put in as a capital: j opens the box with J.
            const char initial[2] = {static_cast<char>(std::toupper(typed)), 0};
            box.SetText(initial);
        }
        if (box.Run() != kDialogAccepted)
            return;
        std::snprintf(accepted, sizeof accepted, "%.98s", box.GetText());
    }
    StoreText(m_record, row.offset, accepted);
}

void CReservationForm::EditPersons(const Row& row, int32_t typed) {
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(row.labelRes));
    CKeypadBox pad(title, "");
    pad.SetNumericMode(row.limit);
    if (typed >= '0' && typed <= '9') {
        const char initial[2] = {static_cast<char>(typed), 0};
        pad.SetText(initial);
    }
    if (pad.Run() != kDialogAccepted)
        return;
    char accepted[100];
    std::snprintf(accepted, sizeof accepted, "%.98s", pad.GetText());
    int32_t maximum = 0;
    // The maximum is asked after the entry, so it is as fresh as possible. If it cannot be had,
    // the typed number is dropped and the record stays as it was.
    if (!GetPersonsMaximum(&maximum))
        return;
    // Text without a number gives 0, which the range test turns away like any other value below 1.
    const long value = std::atol(accepted);
    if (value >= 1 && value <= maximum)
        m_record.SetPersons(static_cast<int32_t>(value));
    else
        ShowRangeMessage(1, maximum);
}

void CReservationForm::EditBirthDate(const Row& row, int32_t typed) {
    // Without the picker option the birth date is edited as free text, like any other text row.
    if (!m_config.IsBirthDatePicked()) {
        EditText(row, typed);
        return;
    }
    // Here a key that is not a digit is ignored entirely; a touch, with typed 0, opens an empty
    // keypad.
    if (typed != 0 && (typed < '0' || typed > '9'))
        return;
    CKeypadBox pad(static_cast<int32_t>(kResYear), "");
    pad.SetNumericMode(4);
    if (typed != 0) {
        const char initial[2] = {static_cast<char>(typed), 0};
        pad.SetText(initial);
    }
    if (pad.Run() != kDialogAccepted)
        return;
    const long year = std::atol(pad.GetText());
    if (year < 1980 || year > 2038) {
        ShowRangeMessage(1980, 2038);
        return;
    }
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(row.labelRes));
    CDateTimePicker picker(title);
    picker.SetMode(CDateTimePicker::kDates);
    // The picker starts at 1 January of the typed year, which saves paging through the years. The
    // time is kept in 32 bits, and the start of 2038 is the last one that fits.
    const int32_t first =
        static_cast<int32_t>(MakeLocalTime(static_cast<int32_t>(year), 1, 1, 0, 0, 0));
    if (picker.Run(first, 0) != kDialogAccepted)
        return;
    const time_t t = picker.GetStartTime();
    struct tm local {};
    localtime_r(&t, &local);
    // Each field has two digits in a calendar date; the buffer holds any int.
    char text[40];
    // The order is day, month, year, and the century is not kept: 7 March 1995 becomes 07/03/95,
    // and in 2004 the year part is 04.
    std::snprintf(text, sizeof text, "%02ld/%02ld/%02ld", static_cast<long>(local.tm_mday),
                  static_cast<long>(local.tm_mon + 1),
                  static_cast<long>((local.tm_year + 1900) % 100));
    m_record.SetBirthDate(text);
}

bool CReservationForm::Void(bool& pressDeposit) {
    // A deposit that is still open is offered first. Yes leaves the reservation as it is and opens
    // the deposit; no goes on to the void question, so voiding with an open deposit takes two
    // answers.
    if (m_record.HoldsDeposit() && m_record.GetDepositClosed() != 1) {
        if (AskYesRes(kResVoidDepositQuestion)) {
            pressDeposit = true;
            return false;
        }
    }
    if (!AskYesRes(kResVoidReservation))
        return false;
    // Voiding is a save with another status under the same id; the record is not deleted here. The
    // form closes only if that save succeeds.
    m_record.SetStatus(ReservationRecord::kVoided);
    return SaveOrTell(m_id);
}

bool CReservationForm::CheckAndSave(bool& pressDeposit) {
    int32_t maximum = 0;
    // Asked again at save, since the limit may have changed since the persons were entered, and a
    // stored count was never checked by the editor.
    if (!GetPersonsMaximum(&maximum))
        return false;
    // Answering yes stops this save and opens the deposit; the user then has to press Save again.
    // Once the deposit is above zero the question does not return.
    if (m_config.AlwaysOffersDeposit() && RoundMoney(m_record.GetDeposit()) == 0.0 &&
        AskYesRes(kResAskDeposit)) {
        pressDeposit = true;
        return false;
    }
    const int32_t persons = m_record.GetPersons();
    if (persons < 1 || persons > maximum) {
        ShowRangeMessage(1, maximum);
        return false;
    }
    return Save();
}

bool CReservationForm::SaveOrTell(int32_t id) {
    // Only 1 counts as saved; every other answer keeps the form open with the record intact for
    // another try.
    if (m_config.PutReservation(id, &m_record) == 1)
        return true;
    // A save that did not reach the server must not look done: the guest
    // (and a deposit already taken) would be on no reservation.
    ShowMessageRes(kResInternalError, -1);
    return false;
}

bool CReservationForm::SaveWithTicket(int32_t kind) {
    m_record.SetKind(kind);
    // A stored reservation stops here: no member write-back and no ticket, both of which belong to
    // creation.
    if (!IsNew())
        return SaveOrTell(m_id);
    WriteBackMember();
    m_record.SetKind(kind);
    if (!SaveOrTell(-1))
        return false;
    // The reservation is already saved at this point, so a print job that cannot begin only costs
    // the ticket and the form still closes as saved. PrintTicket has to end the job begun here,
    // which AppendTicketTail does.
    if (m_config.PrintsTicketOnCreate() && g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 1)
        PrintTicket();
    return true;
}

void CReservationForm::FetchMemberAtOpen() {
    if (!m_config.IsMemberLookupOn())
        return;
    auto member = std::make_unique<MemberRecord>();
    const int32_t found = g_clubMember.FetchMember(MemberCode(m_phone), member.get(), 1);
    if (found >= 0)
        CopyFromMember(*member, m_record);
    else if (found == -1)
        m_memberMissing = 1;
}

void CReservationForm::WriteBackMember() {
    if (!m_config.IsMemberLookupOn())
        return;
    auto member = std::make_unique<MemberRecord>();
    // Looked up by the telephone now in the record, which may have been edited since the form
    // opened with m_phone.
    const int32_t found =
        g_clubMember.FetchMember(MemberCode(m_record.GetPhone()), member.get(), 1);
    // A member found now but missing at open is left untouched: its data was never shown in the
    // form, so the guest fields here could replace good data with blanks.
    if (found >= 0 && m_config.IsMemberWriteBackOn() && m_memberMissing == 0) {
        // The fetched record is the base, so member fields that the reservation does not carry
        // survive the save.
        CopyToMember(m_record, *member);
        g_clubMember.SaveMember(found, *member);
    } else if (found == -1 && m_record.GetName()[0] != 0) {
        CopyToMember(m_record, *member);
        member->SetText(MemberRecord::kCode, MemberRecord::kTelephoneSize, m_record.GetPhone());
        g_clubMember.SaveMember(-1, *member);
    }
}

// Expects a job already begun. Kinds add their own lines between this and AppendTicketTail.
void CReservationForm::AppendTicketHead() {
    g_printJob.AppendLogo(0);
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendFormat("[LARGE][CENTER][ST]%s[/ST][/CENTER][/LARGE][CR][LF]",
                            GetStationResText(kResReservation));
    g_printJob.AppendFormat("[LARGE][CENTER][ST]#%ld[/ST][/LARGE][/CENTER][CR][LF]",
                            static_cast<long>(m_config.GetDisplayNumber(&m_record)));
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResDeposit1123),
                            FormatMoney(m_record.GetDeposit(), 0, -1));
    g_printJob.AppendFormat("[ST]%s:%.39s[/ST][CR][LF]", GetStationResText(kResName913),
                            PrintSafeText(m_record.GetName(), ReservationRecord::kNameSize));
}

void CReservationForm::AppendTicketTail() {
    // Names the employee of the last change; for a new reservation this starts as the one who
    // created it.
    g_printJob.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResBy),
                            PrintSafeText(g_employeeTable.GetNameAt(m_record.GetChangedBy()), 40));
    g_printJob.AppendText("[LF][LF][LF]");
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    // Rendering comes after the last append and before the job ends, so nothing may be added to
    // the ticket after this method.
    g_printJob.Render(0);
    g_printJob.EndJob();
}
