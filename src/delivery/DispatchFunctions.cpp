// The dispatch functions of the manager menu: the dispatch configuration
// ("PUTDISPATCH", with the zones of "GETZONAGE" for its sector), the
// cancellation of a driver's start ("CANCELCHAUFFEUR") and the rebuild of
// the dispatch ("REBUILDDELIVERY").
#include "delivery/DeliverySettings.h"

#include "base/Text.h"
#include "delivery/DeliveryZoneTable.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "printing/PrintMarkup.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// The dialog result of the added No button. It must differ from kDialogAccepted, or EditValue
// would read the keypad text instead of storing 0.
constexpr int32_t kNoButton = 1;

// The kind decides both display and entry: NumberOrNo shows 0 as No, Beeper is held in hundreds,
// and Sector is picked from the zone list and held as index plus one.
enum class Kind { Number, NumberOrNo, Beeper, Sector };

// The position in the table is the byte's place in the block, while offset is its place in the
// settings record. maximum applies to the number as typed, so 9900 for the Beeper kind becomes a
// stored 99.
struct DispatchValue {
    uint32_t label;
    size_t offset;
    int32_t digits;
    int32_t maximum;
    Kind kind;
};

// In the order "PUTDISPATCH" sends them.
constexpr DispatchValue kValues[DispatchBlock::kSize] = {
    {770, 33, 2, 39, Kind::Number},     {774, 34, 2, 10, Kind::Number},
    {768, 36, 2, 99, Kind::NumberOrNo}, {767, 48, 2, 99, Kind::Number},
    {776, 38, 4, 9900, Kind::Beeper},   {773, 39, 2, 99, Kind::Number},
    {765, 61, 2, 99, Kind::Number},     {769, 62, 2, 99, Kind::Number},
    {766, 63, 2, 99, Kind::Number},     {775, 40, 0, 100, Kind::Sector},
    {772, 67, 2, 99, Kind::NumberOrNo}, {771, 69, 2, 99, Kind::NumberOrNo},
};

// Turns the stored byte back into what the user typed or picked: a Beeper byte of 3 shows 300, and
// a Sector byte of 3 shows the zone at index 2.
std::string ValueText(const DispatchBlock& block, int32_t i, CDeliveryZoneTable& zones) {
    const DispatchValue& v = kValues[i];
    // Every byte is signed but the delay warning's.
    const int32_t value = i == 11 ? block.bytes[i] : static_cast<int8_t>(block.bytes[i]);
    char text[200];
    const char* label = GetResText(v.label);
    if (v.kind == Kind::Beeper)
        std::snprintf(text, sizeof text, "%s: %ld", label, static_cast<long>(value) * 100);
    else if (v.kind == Kind::Sector)
        std::snprintf(text, sizeof text, "%s: %s", label,
                      value <= 0 ? GetResText(kResNo) : zones.GetName(value - 1));
    else if (v.kind == Kind::NumberOrNo && value <= 0)
        std::snprintf(text, sizeof text, "%s: %s", label, GetResText(kResNo));
    else
        std::snprintf(text, sizeof text, "%s: %ld", label, static_cast<long>(value));
    return text;
}

// Changes one byte of the caller's block and nothing else; the server sees it only when the screen
// is saved.
void EditValue(DispatchBlock& block, int32_t i, CDeliveryZoneTable& zones) {
    const DispatchValue& v = kValues[i];
    if (v.kind == Kind::Sector) {
        const int32_t chosen = zones.PickFromList(kResYourChoice, 0, 0, 0);
        // A negative result stores 0, which displays as No. A real pick is shifted by one to keep
        // 0 free, so index 2 is stored as 3.
        block.bytes[i] = static_cast<uint8_t>(chosen < 0 ? 0 : chosen + 1);
        return;
    }
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(v.label));
    CKeypadBox pad(title, "");
    pad.SetNumericMode(v.digits);
    if (v.kind == Kind::NumberOrNo)
        pad.AddButtonRes(static_cast<int32_t>(kResNo), kNoButton, 0, 0);
    const int32_t answer = pad.Run();
    long value = 0;
    // Accepting an empty keypad gives 0. The No button also leaves 0, and any other way out keeps
    // the old byte.
    if (answer == kDialogAccepted)
        value = std::atol(pad.GetText());
    else if (!(v.kind == Kind::NumberOrNo && answer == kNoButton))
        return;
    // Checked before the cast, because a larger number would be cut to its low eight bits and
    // stored as a different value.
    if (value < 0 || value > v.maximum) {
        ShowRangeMessage(0, v.maximum);
        return;
    }
    // The division drops the remainder: 1250 is stored as 12 and shown again as 1200.
    block.bytes[i] = static_cast<uint8_t>(v.kind == Kind::Beeper ? value / 100 : value);
}
} // namespace

// Gathers bytes scattered through the record into sending order: bytes[0] comes from offset 33 and
// bytes[9] from offset 40.
DispatchBlock CDeliverySettings::GetDispatchBlock() const {
    DispatchBlock block;
    for (int32_t i = 0; i < DispatchBlock::kSize; ++i)
        block.bytes[i] = m_record.GetUInt8(kValues[i].offset);
    return block;
}

// The server answers with a settings record, which is received into this object, so the values
// held afterwards are the server's reply and not a copy of the block. Without a request nothing
// changes and 0 is returned.
int32_t CDeliverySettings::PutDispatch(const DispatchBlock& block) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("PUTDISPATCH", 0, 0) == 0)
        return 0;
    g_serverLink->SendBlock(block.bytes, DispatchBlock::kSize);
    g_serverLink->ReceiveRecord(*this);
    g_serverLink->CloseRequest();
    return 1;
}

// Works on a local copy, so Exit discards the edits. A save that is declined or cannot be sent
// returns to the screen with them intact; 1 comes back only after a sent save.
int32_t CDeliverySettings::RunDispatchConfigScreen() {
    CDeliveryZoneTable zones;
    DispatchBlock block = GetDispatchBlock();
    for (;;) {
        // Built anew on each pass so that the rows show the edited values. The buttons are
        // declared after the window they point to and are therefore destroyed before it.
        CScreenWindow window(0, 1, 0, 0);
        std::unique_ptr<CButton> rows[DispatchBlock::kSize];
        for (int32_t i = 0; i < DispatchBlock::kSize; ++i) {
            // Twelve rows at a pitch of 23 put the last one at 257 to 278, clear of the buttons
            // that start at 288.
            const int32_t y = 4 + i * 23;
            rows[i] =
                std::make_unique<CButton>(3, y, 236, y + 21, GetUiColor(kUiEditorFieldFill),
                                          PrintSafeText(ValueText(block, i, zones).c_str(), 199),
                                          GetUiColor(kUiEditorFieldInk), &window, 0);
            rows[i]->SetTextAlign(1);
            rows[i]->FitFontSize(1);
            rows[i]->Draw();
        }
        CButton save(80, 288, 159, 316, GetUiColor(kUiEditorSaveFill), GetResText(kResSave),
                     GetUiColor(kUiEditorSaveInk), &window, 0);
        save.Draw();
        CButton exitButton(159, 288, 236, 316, GetUiColor(kUiExitFill), GetResText(kResExit),
                           GetUiColor(kUiExitInk), &window, 0);
        exitButton.Draw();
        WaitForInput(1, 0);
        bool edited = false;
        for (int32_t i = 0; i < DispatchBlock::kSize && !edited; ++i) {
            if (rows[i]->IsClicked() != 0) {
                EditValue(block, i, zones);
                edited = true;
            }
        }
        // The click has been used by a row, so Save and Exit are not tested until the screen has
        // been redrawn.
        if (edited)
            continue;
        if (save.IsClicked() != 0) {
            CMessageBox box(0, kResDoYouAcceptThisTransaction);
            if (box.Run() == 1 && PutDispatch(block) != 0)
                return 1;
        } else if (exitButton.IsClicked() != 0) {
            return 0;
        }
    }
}

// Offers only drivers the status marks, the same filter an arrival uses. Backing out of the list
// or the confirmation returns 0 before any request is opened.
int32_t CDeliverySettings::CancelDriverStart() {
    CEmployeeListScreen chooser(GetResText(kResSelectDriver562));
    chooser.SetDriverFilterListed();
    const int32_t driver = chooser.Run(1);
    if (driver < 0)
        return 0;
    char text[300];
    std::snprintf(text, sizeof text, "%s\r%s %s", GetResText(kResStartCancellation),
                  GetResText(kResFor), g_employeeTable.GetNameAt(driver));
    CMessageBox box(0, text);
    if (box.Run() != 1)
        return 0;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("CANCELCHAUFFEUR", 0, static_cast<int16_t>(driver)) == 0)
        return 0;
    int16_t answer = 0;
    g_serverLink->ReceiveBlock(&answer, sizeof answer);
    g_serverLink->CloseRequest();
    // Only -2 is treated as a refusal; other answers count as a cancelled start.
    if (answer == -2) {
        ShowMessageRes(kResDriverNotStarted, -1);
        return 0;
    }
    return 1;
}

// The request carries the current employee but no data, and no answer is read. A result of 1
// therefore means that the request was opened, not that the rebuild has finished.
int32_t CDeliverySettings::RebuildDispatch() {
    CMessageBox box(0, kResRebuild);
    if (box.Run() != 1)
        return 0;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("REBUILDDELIVERY", 0,
                                  static_cast<int16_t>(g_employeeTable.GetCurrent())) == 0)
        return 0;
    g_serverLink->CloseRequest();
    return 1;
}
