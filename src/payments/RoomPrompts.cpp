// What the room link asks of the cashier: the room, guest and folio numbers
// and the guest chosen among the names the front desk returned.
#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/Font.h"
#include "payments/EntryPrompt.h"
#include "payments/RoomLink.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Buttons get the ids 101 to 108, and GuestOfAnswer subtracts this base to get the button's number
// back.
constexpr int32_t kGuestButton = 100; // + the button's number 1..8
constexpr int32_t kMaxRoomDigits = 16;

// The leading decimal digits of an entry; 0 when it starts with none.
int32_t LeadingNumber(const char* text) {
    // The loop stops once nine significant digits are held, so the result cannot overflow:
    // 1234567890 gives 123456789, and 12A gives 12.
    int32_t n = 0;
    for (const char* p = text; *p >= '0' && *p <= '9' && n < 100000000; ++p)
        n = n * 10 + (*p - '0');
    return n;
}
} // namespace

int32_t CRoomLink::AddGuestButtons(CKeypadBox& pad, int32_t listed, int32_t* guestOf) {
    int32_t buttons = 0;
    for (int32_t i = 0; i < ClampInt(0, listed, kGuestNames); ++i) {
        const char* name = GetNameField(i);
        if (name[0] == 0)
            continue;
        // Empty names get no button, so button and guest numbers can differ: with names in places
        // 1 and 3, button 2 stands for guest 3.
        guestOf[buttons++] = i + 1;
        char label[kGuestNameSize + 8];
        std::snprintf(label, sizeof label, "%d %s", static_cast<int>(buttons), name);
        pad.AddButton(label, kGuestButton + buttons, 0, -1);
    }
    return buttons;
}

// The names arrive as one raw block, so each is terminated here before it is read as text.
const char* CRoomLink::GetNameField(int32_t i) {
    m_guestNames[i][kGuestNameSize - 1] = 0;
    return m_guestNames[i];
}

// The guest number of button k (or typed k), 0 when k names no button.
static int32_t GuestOfAnswer(int32_t result, const char* typed, const int32_t* guestOf,
                             int32_t buttons) {
    int32_t k = 0;
    if (result == kDialogAccepted)
        k = LeadingNumber(typed);
    else if (result > kGuestButton && result <= kGuestButton + buttons)
        k = result - kGuestButton;
    // Checks typed numbers and buttons alike, which keeps the index within the entries
    // AddGuestButtons filled.
    return k >= 1 && k <= buttons ? guestOf[k - 1] : 0;
}

int32_t CRoomLink::ChooseGuest(int32_t titleResId, const char* roomNumber, int32_t listed) {
    CScreenWindow window(0, 1, 0, 0);
    char heading[kScratchBufferSize];
    std::snprintf(heading, sizeof heading, GetResText(kResRoomTitle), roomNumber);
    DrawTextCentered(heading, 117, 35, GetUiColor(kUiTitleText), -1, 5);
    CKeypadBox pad(titleResId, "");
    pad.SetNumericMode(1);
    int32_t guestOf[kGuestNames] = {};
    const int32_t buttons = AddGuestButtons(pad, listed, guestOf);
    // The pad runs once; a cancel or a number without a button gives 0, where PromptGuestNumber
    // would ask again.
    const int32_t result = pad.Run();
    return GuestOfAnswer(result, pad.GetText(), guestOf, buttons);
}

int32_t CRoomLink::PromptRoomNumber(char* textOut) {
    CScreenWindow window(0, 1, 0, 0);
    char entry[kMaxRoomDigits + 1] = {};
    const bool keyboard = TestBits(0x01, U8(RoomLinkConfigRecord::kEntryAndForm)) != 0;
    const int32_t result =
        AskEntry(nullptr, kResRoomNumber, keyboard, kMaxRoomDigits, entry, sizeof entry);
    // An empty entry counts as a cancel, and textOut is then left untouched.
    if (result != kDialogAccepted || entry[0] == 0)
        return 0;
    // At most 16 characters and the terminator are copied, which fits the 17 bytes the caller
    // provides.
    std::memcpy(textOut, entry, std::strlen(entry) + 1);
    return 1;
}

int32_t CRoomLink::PromptGuestNumber() {
    // Each turn builds a new pad, so a refused answer starts again with an empty entry and a fresh
    // set of buttons.
    for (;;) {
        CKeypadBox pad(kResGuestNumber, "");
        pad.SetNumericMode(1);
        int32_t guestOf[kGuestNames] = {};
        int32_t buttons = 0;
        if (PicksGuestFromList() != 0)
            buttons = AddGuestButtons(pad, m_guestCount, guestOf);
        const int32_t result = pad.Run();
        if (result == kDialogCancelled)
            return 0;
        // Without the guest list there is nothing to match the number against, so an accepted
        // entry is returned as typed.
        if (PicksGuestFromList() == 0) {
            if (result == kDialogAccepted)
                return LeadingNumber(pad.GetText());
            continue;
        }
        const int32_t guest = GuestOfAnswer(result, pad.GetText(), guestOf, buttons);
        if (guest != 0)
            return guest;
    }
}

int32_t CRoomLink::PromptFolioNumber() {
    CKeypadBox pad(kResFolioNumber, "");
    pad.SetNumericMode(4);
    // A cancel needs its own value because an accepted entry can itself give 0.
    if (pad.Run() != kDialogAccepted)
        return -1;
    return LeadingNumber(pad.GetText());
}
