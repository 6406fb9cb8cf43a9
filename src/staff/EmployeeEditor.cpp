// The employee editor, the record's way back to the server ("PUTEMPLOYE")
// and the two setters of section and floor plan. The editor works on a copy;
// only a confirmed Save that reached the server changes the table.
#include "staff/EmployeeEditor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/SmallTables.h"
#include "data/StationOptions.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "tables/FloorPlanTable.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

namespace {

// Limits both text entries, in the entry box and again when the result is cut before being stored.
constexpr int32_t kTextMax = 24;
// Must agree with the "%.39s" in Scratch39, which cuts the secret to the same length.
constexpr int32_t kSecretMax = 39;
// The plan value shown as "none". It is also the upper limit SetSectionAndPlan clamps to, so it
// passes through a save unchanged.
constexpr int32_t kNoPlan = 100;

using R = EmployeeRecord;

// One button of the editor: the field it edits, its rectangle, the colour ids that GetUiColor
// resolves, and whether it carries a check image.
struct FieldPlace {
    EditorField field;
    int32_t x1, y1, x2, y2;
    int32_t fill, ink;
    bool check;
};

// A row's index here is also the index of its button in EditEmployee. Every field named in
// kTouchOrder needs a row, because the search that links the two has no end test.
constexpr FieldPlace kPlaces[] = {
    {EditorField::Name, 3, 3, 119, 31, kUiEditorFieldFill, kUiEditorFieldInk, false},
    {EditorField::Function, 3, 31, 119, 60, kUiEditorFieldFill, kUiEditorFieldInk, false},
    {EditorField::Code, 3, 60, 119, 88, kUiEditorFieldFill, kUiEditorFieldInk, false},
    {EditorField::Password, 3, 88, 119, 117, kUiEditorFieldFill, kUiEditorFieldInk, false},
    {EditorField::Department, 3, 117, 119, 145, kUiEmployeeDepartmentFieldFill,
     kUiEmployeeDepartmentFieldInk, false},
    {EditorField::Redirection, 3, 145, 119, 174, kUiEmployeeDepartmentFieldFill,
     kUiEmployeeDepartmentFieldInk, false},
    {EditorField::Section, 3, 174, 119, 202, kUiEmployeeSectionFieldFill,
     kUiEmployeeSectionFieldInk, false},
    {EditorField::Plan, 3, 202, 119, 231, kUiEmployeeSectionFieldFill, kUiEmployeeSectionFieldInk,
     false},
    {EditorField::BarSection, 3, 231, 119, 259, kUiEmployeeBarFieldFill, kUiEmployeeBarFieldInk,
     false},
    {EditorField::BarKey, 3, 259, 119, 288, kUiEmployeeBarFieldFill, kUiEmployeeBarFieldInk, false},
    {EditorField::PublicName, 119, 3, 236, 31, kUiOptionFill, kUiOptionInk, true},
    {EditorField::UseStation, 119, 31, 236, 60, kUiOptionFill, kUiOptionInk, true},
    {EditorField::Hand, 119, 60, 236, 88, kUiEditorFieldFill, kUiEditorFieldInk, false},
    {EditorField::Drawer, 119, 88, 236, 117, kUiEditorFieldFill, kUiEditorFieldInk, false},
    {EditorField::Language, 119, 117, 236, 145, kUiEditorFieldFill, kUiEditorFieldInk, false},
};

// The order in which a touch is offered to the fields.
constexpr EditorField kTouchOrder[] = {
    EditorField::Name,     EditorField::PublicName, EditorField::Function,    EditorField::Code,
    EditorField::Password, EditorField::Department, EditorField::Redirection, EditorField::Section,
    EditorField::Plan,     EditorField::BarSection, EditorField::UseStation,  EditorField::BarKey,
    EditorField::Hand,     EditorField::Drawer,     EditorField::Language,
};

// Shows only how long a secret is: one star for each byte up to the first zero or the end of the
// field, so a three-character password gives "***".
std::string Stars(const EmployeeRecord& r, int32_t offset, int32_t size) {
    std::string stars;
    for (int32_t i = 0; i < size && r.GetUInt8(static_cast<size_t>(offset + i)) != 0; ++i)
        stars += '*';
    return stars;
}

std::string TextOf(const EmployeeRecord& r, int32_t offset, int32_t size) {
    char text[100];
    r.CopyText(static_cast<size_t>(offset), static_cast<size_t>(size), text, sizeof text);
    return text;
}

std::string Labelled(uint32_t label, const std::string& value) {
    char text[300];
    std::snprintf(text, sizeof text, "%s:\r%s", GetResText(label), value.c_str());
    return text;
}

std::string Number(long value) {
    char text[32];
    std::snprintf(text, sizeof text, "#%ld", value);
    return text;
}

// The keypad of a numeric field titled with the field's label: its result
// (13, an extra button's value, or anything else for no change).
int32_t RunKeypad(uint32_t label, int32_t digits, bool password,
                  std::initializer_list<std::pair<uint32_t, int32_t>> extras, std::string& text) {
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(label));
    CKeypadBox pad(title, "");
    pad.SetNumericMode(digits);
    if (password)
        pad.SetPasswordMode(1);
    for (const auto& [res, value] : extras)
        pad.AddButtonRes(static_cast<int32_t>(res), value, 0, 0);
    // The text is handed back whatever ended the keypad, so callers must look at the answer before
    // using it. Extra buttons need values other than kDialogAccepted, or they would pass for a
    // typed entry.
    const int32_t answer = pad.Run();
    text = pad.GetText();
    return answer;
}

// When the entry is not accepted, text is left as it was and the result is false, which callers
// take as no change.
bool RunTextEntry(uint32_t label, std::string& text) {
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(label));
    CTextEntryBox box(title);
    box.SetMaxLength(kTextMax);
    if (box.Run() != kDialogAccepted)
        return false;
    text = box.GetText();
    return true;
}

// Copies at most 39 characters into a buffer from NextScratchBuffer, so the returned pointer does
// not depend on the entry box or temporary string the text came from. A null text gives an empty
// one.
const char* Scratch39(const char* text) {
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "%.39s", text != nullptr ? text : "");
    return out;
}

// Asks for a sales-recorder secret; null when the entry was not accepted.
const char* AskSecret(uint32_t titleResId, bool masked) {
    CTextEntryBox box(static_cast<int32_t>(titleResId));
    box.SetMaxLength(kSecretMax);
    if (masked)
        box.SetPasswordMode(1);
    if (box.Run() != kDialogAccepted)
        return nullptr;
    // The box is destroyed on return, so its text has to be copied out first.
    return Scratch39(box.GetText());
}

} // namespace

// Builds a button's label from the record passed in, which in the editor is the working copy, so
// changes show before they are saved. It changes neither the record nor the tables. Secrets go
// through Stars and never appear in plain text.
std::string FormatEditorField(EditorField field, const EmployeeRecord& r,
                              CEmployeeEditorTables& tables) {
    switch (field) {
    case EditorField::Name:
        return Labelled(kResName913, TextOf(r, R::kName, R::kNameSize));
    case EditorField::Function:
        return Labelled(kResFunction,
                        g_employeeTable.GetProfileTable().GetNameAt(r.GetUInt8(R::kProfileNumber)));
    case EditorField::Code:
        return Labelled(kResCode, Stars(r, R::kPin, R::kPinSize));
    case EditorField::Password:
        return Labelled(kResPasswordLabel, Stars(r, R::kPassword, R::kPasswordSize));
    case EditorField::Department:
        // The record holds a number one above the table position: a stored 3 shows the name at
        // position 2. The redirection below follows the same rule.
        return Labelled(kResDepartment,
                        tables.departments->GetNameAt(r.GetUInt8(R::kDepartment) - 1));
    case EditorField::Redirection:
        return Labelled(kResRedirection,
                        tables.redirections->GetNameAt(r.GetUInt8(R::kRedirection) - 1));
    case EditorField::Section: {
        // Sections are stored from 0 and shown from 1, so a stored 4 reads "#5". The value -1
        // stands for all sections, which is why the byte is read as signed.
        const int32_t section = r.GetInt8(R::kSection);
        return Labelled(kResSection, section == -1 ? GetResText(kResAll) : Number(section + 1));
    }
    case EditorField::Plan: {
        const int32_t plan = r.GetUInt8(R::kFloorPlan);
        return Labelled(kResPlan,
                        plan == kNoPlan ? GetResText(kResNone) : g_floorPlans.GetPlanName(plan));
    }
    case EditorField::BarSection: {
        // The two negative codes are choices of their own, -1 for the workstation and -2 for the
        // redirection button. Other values are shown as stored, without the shift by one that
        // sections have.
        const int32_t bar = r.GetInt16(R::kBarSection);
        return Labelled(kResBarSection, bar == -2   ? GetResText(kResRedirectionButton)
                                        : bar == -1 ? GetResText(kResWorkstation)
                                                    : Number(bar));
    }
    case EditorField::BarKey:
        return Labelled(kResBarKey, Number(r.GetInt16(R::kBarKey)));
    case EditorField::PublicName: {
        const std::string name = TextOf(r, R::kPublicName, R::kPublicNameSize);
        char text[300];
        // Without a public name only the label and its colon remain, with no second line. The
        // station field does the same for station 0.
        if (name.empty())
            std::snprintf(text, sizeof text, "%s:", GetResText(kResPublicName));
        else
            std::snprintf(text, sizeof text, "%s:\r%.24s", GetResText(kResPublicName),
                          name.c_str());
        return text;
    }
    case EditorField::UseStation: {
        const int32_t station = r.GetUInt8(R::kStation);
        char text[300];
        if (station == 0)
            std::snprintf(text, sizeof text, "%s:", GetResText(kResUseStation));
        else
            std::snprintf(text, sizeof text, "%s:\r#%ld", GetResText(kResUseStation),
                          static_cast<long>(station));
        return text;
    }
    case EditorField::Hand:
        return GetResText(r.GetUInt8(R::kRightHanded) != 0 ? kResRightHand : kResLeftHand);
    case EditorField::Drawer: {
        const int32_t drawer = r.GetInt8(R::kDrawerCode);
        // Code 0 is the first drawer and 2 the second. Every other value, including the 1 that
        // NextDrawerCode produces, reads as none.
        return Labelled(kResDrawer, drawer == 0 ? "#1" : drawer == 2 ? "#2" : GetResText(kResNone));
    }
    case EditorField::Language:
        return GetResText(r.GetUInt8(R::kLanguage) == 0 ? kResFrench : kResEnglish);
    }
    return {};
}

// Steps through the codes in the order 1, 0, 2 and back to 1, which the label shows as none, "#1",
// "#2", none. An unexpected code goes to 1, so one touch brings it back into the cycle.
int32_t NextDrawerCode(int32_t code) {
    switch (code) {
    case 1:
        return 0;
    case 0:
        return 2;
    default:
        return 1;
    }
}

// Only the two fields marked check in kPlaces can be ticked. The tick is worked out from the
// record's content and not stored: any public name, or any station other than 0.
bool IsEditorFieldTicked(EditorField field, const EmployeeRecord& r) {
    if (field == EditorField::PublicName)
        return !r.IsTextEmpty(R::kPublicName);
    if (field == EditorField::UseStation)
        return r.GetUInt8(R::kStation) != 0;
    return false;
}

// Changes one field of the record it is given and sends nothing to the server. A list or entry
// that is cancelled, or a number out of range, leaves the field as it was; hand, drawer and
// language change at once, without a dialog.
void EditEmployeeField(EditorField field, EmployeeRecord& r, CEmployeeEditorTables& tables) {
    std::string text;
    switch (field) {
    case EditorField::Name:
        if (RunTextEntry(kResName913, text))
            r.SetText(R::kName, R::kNameSize, text.substr(0, kTextMax).c_str());
        break;
    case EditorField::PublicName:
        if (RunTextEntry(kResPublicName, text))
            r.SetText(R::kPublicName, R::kPublicNameSize, text.substr(0, kTextMax).c_str());
        break;
    case EditorField::Function: {
        const int32_t choice =
            g_employeeTable.GetProfileTable().PickFromList(kResYourChoice, 0, 0, 0);
        // -1 means nothing was picked. It must be caught before the cast, which would turn it into
        // 255.
        if (choice != -1)
            r.SetUInt8(R::kProfileNumber, static_cast<uint8_t>(choice));
        ResetTouch();
        break;
    }
    case EditorField::Department:
    case EditorField::Redirection: {
        // The two tables have different types, so both are cast to their common base to let one
        // picker call serve either field.
        CRecordTable& table = field == EditorField::Department
                                  ? static_cast<CRecordTable&>(*tables.departments)
                                  : static_cast<CRecordTable&>(*tables.redirections);
        const int32_t choice = table.PickFromList(kResYourChoice, 0, 0, 1);
        if (choice != -1)
            r.SetUInt8(field == EditorField::Department ? R::kDepartment : R::kRedirection,
                       static_cast<uint8_t>(choice));
        ResetTouch();
        break;
    }
    case EditorField::Plan: {
        const int32_t choice = g_floorPlans.PickPlan(0, 1);
        if (choice != -1)
            r.SetUInt8(R::kFloorPlan, static_cast<uint8_t>(choice));
        ResetTouch();
        break;
    }
    case EditorField::Code:
        // The code is cut to four characters and the password below to three, the same lengths
        // their keypads are given.
        if (RunKeypad(kResCode, 4, true, {}, text) == kDialogAccepted)
            r.SetText(R::kPin, R::kPinSize, text.substr(0, 4).c_str());
        break;
    case EditorField::Password:
        if (RunKeypad(kResPasswordLabel, 3, true, {}, text) == kDialogAccepted)
            r.SetText(R::kPassword, R::kPasswordSize, text.substr(0, 3).c_str());
        break;
    case EditorField::Section: {
        // The extra button answers 1, which is the button's value and not a typed digit. A typed 1
        // arrives as text with kDialogAccepted and selects the first section.
        const int32_t answer = RunKeypad(kResSection, 2, false, {{kResAll, 1}}, text);
        if (answer == 1) {
            r.SetInt8(R::kSection, -1);
        } else if (answer == kDialogAccepted) {
            // The typed number counts from 1 and the stored one from 0, so 30 is stored as 29.
            // Empty text converts to 0, which falls outside the range and brings up the message.
            const int32_t v = std::atoi(text.c_str());
            if (v >= 1 && v <= 30)
                r.SetInt8(R::kSection, static_cast<int8_t>(v - 1));
            else
                ShowRangeMessage(1, 30);
        }
        break;
    }
    case EditorField::BarSection: {
        // The extra buttons supply the two negative codes. A typed number is stored as it is; four
        // digits reach at most 9,999, which fits the int16 field.
        const int32_t answer = RunKeypad(kResBarSection, 4, false,
                                         {{kResWorkstation, 1}, {kResRedirectionButton, 2}}, text);
        if (answer == 1)
            r.SetInt16(R::kBarSection, -1);
        else if (answer == 2)
            r.SetInt16(R::kBarSection, -2);
        else if (answer == kDialogAccepted)
            r.SetInt16(R::kBarSection, static_cast<int16_t>(std::atoi(text.c_str())));
        break;
    }
    case EditorField::UseStation: {
        const int32_t answer = RunKeypad(kResUseStation, 2, false, {{kResNone, 1}}, text);
        // The upper limit comes from the station options and not from a constant, so the accepted
        // range and the one named in the message always agree. Station 0 is reached through the
        // extra button only, as a typed 0 is refused.
        const int32_t highest = g_stationOptions.GetValue12();
        if (answer == 1) {
            r.SetUInt8(R::kStation, 0);
        } else if (answer == kDialogAccepted) {
            const int32_t v = std::atoi(text.c_str());
            if (v >= 1 && v <= highest)
                r.SetUInt8(R::kStation, static_cast<uint8_t>(v));
            else
                ShowRangeMessage(1, highest);
        }
        break;
    }
    case EditorField::BarKey:
        if (RunKeypad(kResBarKey, 4, false, {}, text) == kDialogAccepted)
            r.SetInt16(R::kBarKey, static_cast<int16_t>(std::atoi(text.c_str())));
        break;
    case EditorField::Hand:
        // Any value other than 0 counts as right-handed and turns into 0, so after one touch the
        // byte is 0 or 1.
        r.SetUInt8(R::kRightHanded, r.GetUInt8(R::kRightHanded) != 0 ? 0 : 1);
        break;
    case EditorField::Drawer:
        r.SetInt8(R::kDrawerCode, static_cast<int8_t>(NextDrawerCode(r.GetInt8(R::kDrawerCode))));
        break;
    case EditorField::Language:
        r.SetUInt8(R::kLanguage, r.GetUInt8(R::kLanguage) == 0 ? 1 : 0);
        break;
    }
}

// Creates both tables once for a whole editing session, so that redrawing the labels after every
// touch does not build them again.
CEmployeeEditorTables::CEmployeeEditorTables()
    : redirections(std::make_unique<CRedirectionTable>()),
      departments(std::make_unique<CDepartmentTable>()) {}

CEmployeeEditorTables::~CEmployeeEditorTables() = default;

// Each pass draws the screen from the working copy, waits, and handles one touch. An employee
// number out of range returns 0 before any screen is shown. Save and Exit both return 1, so the
// result does not tell a caller whether the record changed.
int32_t CEmployeeTable::EditEmployee(int32_t employee) {
    if (employee < 0 || employee >= kCount)
        return 0;
    CEmployeeEditorTables tables;
    // Edits go to this copy, so leaving by Exit needs no undo: the table's record has not been
    // touched.
    EmployeeRecord working = m_records[employee];
    for (;;) {
        // Declared ahead of the buttons that hold its pointer, so that it is destroyed after them
        // at the end of every pass.
        auto window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
        auto background = std::make_unique<CButton>(
            3, 3, 236, 288, GetUiColor(kUiEmployeeEditorBackground), "", 0, window.get(), 0);
        background->Draw();
        background->SetVisible(0);
        std::unique_ptr<CButton> buttons[std::size(kPlaces)];
        for (size_t i = 0; i < std::size(kPlaces); ++i) {
            const FieldPlace& p = kPlaces[i];
            const std::string label = FormatEditorField(p.field, working, tables);
            buttons[i] =
                std::make_unique<CButton>(p.x1, p.y1, p.x2, p.y2, GetUiColor(p.fill), label.c_str(),
                                          GetUiColor(p.ink), window.get(), 0);
            buttons[i]->SetTextAlign(1);
            if (p.check)
                buttons[i]->SetCheckImage(IsEditorFieldTicked(p.field, working) ? 1 : 0);
            buttons[i]->Draw();
        }
        auto save = std::make_unique<CButton>(80, 288, 159, 316, GetUiColor(kUiEditorSaveFill),
                                              GetResText(kResSave), GetUiColor(kUiEditorSaveInk),
                                              window.get(), 0);
        save->Draw();
        auto exitButton = std::make_unique<CButton>(159, 288, 236, 316, GetUiColor(kUiExitFill),
                                                    GetResText(kResExit), GetUiColor(kUiExitInk),
                                                    window.get(), 0);
        exitButton->Draw();

        WaitForInput(1, 0);

        bool handled = false;
        // The first clicked field in this order wins, and only one field is edited per pass.
        for (EditorField field : kTouchOrder) {
            size_t i = 0;
            // Turns the field into its row in kPlaces, which is also its button's index, since the
            // touch order differs from the drawing order.
            while (kPlaces[i].field != field)
                ++i;
            if (buttons[i]->IsClicked() != 0) {
                EditEmployeeField(field, working, tables);
                handled = true;
                break;
            }
        }
        // Going round again rebuilds every button, which is how the edited value reaches the
        // screen.
        if (handled)
            continue;
        if (save->IsClicked() != 0) {
            CMessageBox box(0, static_cast<int32_t>(kResDoYouAcceptThisTransaction));
            // Declining returns to the editor with the working copy intact.
            if (box.Run() != 1)
                continue;
            // PutEmployee sends the record held in the table, so the working copy has to be stored
            // there before the call. The old record is kept to be put back if the send fails.
            const EmployeeRecord previous = m_records[employee];
            m_records[employee] = working;
            // The save goes through this setter and not straight to PutEmployee, because the plan
            // byte has to be complemented for the journey.
            if (SetSectionAndPlan(employee, working.GetInt8(R::kFloorPlan),
                                  working.GetInt8(R::kSection)) != 0)
                return 1;
            // The server did not take the record: the table keeps the codes
            // the server knows, and the editor keeps the changes.
            m_records[employee] = previous;
            ShowMessageRes(kResNotDone, -1);
        } else if (exitButton->IsClicked() != 0) {
            return 1;
        }
    }
}

// Sends the table's record exactly as it stands, so a caller must have complemented the plan byte
// already and must restore it afterwards, as both setters below do. The result is 0 without a
// server link or when the request cannot be opened.
int32_t CEmployeeTable::PutEmployee(int32_t employee) {
    const int32_t n = MapIndex(employee, 0, 0);
    // The null test comes first, so the link is not used when there is none. A request that was
    // opened must be closed again, which happens after the block is sent.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("PUTEMPLOYE", 0, static_cast<int16_t>(n)) == 0)
        return 0;
    g_serverLink->SendBlock(m_records[n].Bytes(), EmployeeRecord::kSize);
    g_serverLink->CloseRequest();
    return 1;
}

// Stores the section and sends the whole record along with the plan it already has. The new
// section stays in the table whatever the result, so a caller that wants the old one back on
// failure has to keep it, as EditEmployee does around SetSectionAndPlan.
int32_t CEmployeeTable::SetSection(int32_t employee, int32_t section) {
    const int32_t n = MapIndex(employee, 0, 0);
    EmployeeRecord& r = m_records[n];
    // -1 keeps its meaning of all sections, and 0 to 29 are the single ones. A larger value such
    // as 45 becomes 29.
    r.SetInt8(R::kSection, static_cast<int8_t>(ClampInt(-1, section, 29)));
    // The plan byte travels complemented; memory keeps the plain value.
    r.SetUInt8(R::kFloorPlan, static_cast<uint8_t>(~r.GetUInt8(R::kFloorPlan)));
    const int32_t sent = PutEmployee(n);
    // Complementing twice gives the first value back: plan 3 travels as 252 and is 3 again here.
    // This runs after a failed send too, otherwise the table would be left with the wire form.
    r.SetUInt8(R::kFloorPlan, static_cast<uint8_t>(~r.GetUInt8(R::kFloorPlan)));
    return sent;
}

// Works like SetSection but replaces the plan as well, so it starts from the argument and not from
// the stored byte.
int32_t CEmployeeTable::SetSectionAndPlan(int32_t employee, int32_t plan, int32_t section) {
    const int32_t n = MapIndex(employee, 0, 0);
    EmployeeRecord& r = m_records[n];
    r.SetInt8(R::kSection, static_cast<int8_t>(ClampInt(-1, section, 29)));
    // The clamp comes before the complement, because it applies to the plain value. For plan 100
    // the complement is -101, and the cast keeps its low byte, 155.
    r.SetUInt8(R::kFloorPlan, static_cast<uint8_t>(~ClampInt(0, plan, kNoPlan)));
    const int32_t sent = PutEmployee(n);
    // Brings the plain plan back into memory whether or not the record was sent; 155 becomes 100
    // again.
    r.SetUInt8(R::kFloorPlan, static_cast<uint8_t>(~r.GetUInt8(R::kFloorPlan)));
    return sent;
}

// A name stored in the record is returned without asking. Otherwise the user is prompted, and the
// result is null when that entry is not accepted, so callers must be ready for it.
const char* CEmployeeTable::GetUserName(int32_t employee) {
    const EmployeeRecord& r = GetEmployee(MapIndex(employee, 0, 0));
    if (!r.IsTextEmpty(R::kUserName))
        return Scratch39(TextOf(r, R::kUserName, R::kUserNameSize).c_str());
    return AskSecret(kResUserName, false);
}

const char* CEmployeeTable::GetUserPassword(int32_t employee) {
    const EmployeeRecord& r = GetEmployee(MapIndex(employee, 0, 0));
    // The test is on the user name, not the password, so both halves come from the same place.
    // With a stored name the stored password is returned even if it is empty; without one the
    // password is asked for, masked, and may come back null.
    if (!r.IsTextEmpty(R::kUserName))
        return Scratch39(TextOf(r, R::kUserPassword, R::kUserPasswordSize).c_str());
    return AskSecret(kResPassword, true);
}
