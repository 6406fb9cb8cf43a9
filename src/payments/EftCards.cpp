// Card texts: the parse of a swiped, typed or composed card text into card
// number, expiry and service code with the payment mode it belongs to, and
// the entry of card number and expiry when no card was swiped.
#include "base/Text.h"
#include "base/Wipe.h"
#include "billing/PaymentModeTable.h"
#include "display/MessageBox.h"
#include "payments/EftContext.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <cstring>

namespace {
// One less than the 99-byte card fields, so the terminating zero still fits after the last kept
// character.
constexpr int32_t kMaxKept = 98;
constexpr int32_t kMaxCardDigits = 19;
// Keypad result for a card that was read instead of typed; its text goes through ParseCardSwipe
// first.
constexpr int32_t kReadCard = 14;

bool NeedsPosPad(const char* serviceCode) {
    return std::strcmp(serviceCode, "120") == 0 || std::strcmp(serviceCode, "220") == 0 ||
           std::strcmp(serviceCode, "799") == 0;
}

// Checks no bounds: callers stop at kMaxKept or change state after four or three characters. The
// terminator is rewritten each time, so the field is a valid string at any point.
void Append(char* field, int32_t* length, char c) {
    field[(*length)++] = c;
    field[*length] = 0;
}

// A composed, typed or read card text, wiped once used.
using CardText = WipedText<CEftContext::kCardTextSize>;
} // namespace

// Walks the text once as a small state machine, then scans the payment modes for one that takes
// the card. The fields are wiped before text is read, so text must not point into this context's
// own card text; TakeCardEntry and EnterCardData pass local copies. A null text is parsed as an
// empty one.
int32_t CEftContext::ParseCardSwipe(const char* text, int32_t preferredMode) {
    ClearCardFields();
    std::snprintf(m_cardText, sizeof m_cardText, "%.998s", text != nullptr ? text : "");
    int32_t numberLength = 0;
    int32_t expiryLength = 0;
    int32_t codeLength = 0;
    int32_t state = 0;
    bool complete = false;
    const bool track1 = m_cardText[0] == 'B';
    if (track1) {
        // With a leading B, '^' separates the parts: B4000^NAME^2512101 gives number 4000, skips
        // NAME in state 1, then takes 2512 as expiry and 101 as service code, ending in state 4.
        for (const char* p = m_cardText + 1; *p != 0; ++p) {
            if (*p == '^') {
                ++state;
                continue;
            }
            if (state == 0) {
                if (numberLength < kMaxKept)
                    Append(m_cardNumber, &numberLength, *p);
            } else if (state == 2) {
                Append(m_expiry, &expiryLength, *p);
                if (expiryLength == 4)
                    state = 3;
            } else if (state == 3) {
                Append(m_serviceCode, &codeLength, *p);
                if (codeLength == 3)
                    state = 4;
            }
        }
        complete = state == 4;
    } else {
        // Without the B, '=' ends the number, and an M marks manual entry without becoming part of
        // it: M4000=1225101 gives 4000, 1225 and 101.
        for (const char* p = m_cardText; *p != 0; ++p) {
            if (state == 0) {
                if (*p == '=')
                    state = 1;
                else if (*p == 'M')
                    m_manualEntry = 1;
                else if (numberLength < kMaxKept)
                    Append(m_cardNumber, &numberLength, *p);
            } else if (state == 1) {
                Append(m_expiry, &expiryLength, *p);
                if (expiryLength == 4)
                    state = 2;
            } else if (state == 2) {
                Append(m_serviceCode, &codeLength, *p);
                if (codeLength == 3)
                    state = 3;
            }
        }
        // A manual text is complete once its expiry is in, even with no service code.
        complete = state == 3 || (state == 2 && m_manualEntry != 0);
    }
    // No separator was met, so the text counts as a bare number, as in M4000.
    const bool plain = state == 0;
    // A refused text leaves only the text itself.
    if ((!complete && !plain) || numberLength >= 20 ||
        (complete && track1 && NeedsPosPad(m_serviceCode))) {
        KeepOnlyCardText();
        return 0;
    }
    // Reached with the '=' form only, since a text starting with B was refused above for these
    // codes.
    if (complete && NeedsPosPad(m_serviceCode))
        m_posPadRequired = 1;

    int32_t found[2] = {0, 0};
    int32_t qualifying = 0;
    for (int32_t i = 0; i < CPaymentModeTable::kModes; ++i) {
        // The first pass tries the caller's preference, later ones the table from mode 1. A
        // preference such as -1 fails the range test and is skipped.
        const int32_t candidate = i == 0 ? preferredMode : i;
        if (candidate <= 0 || candidate >= CPaymentModeTable::kModes ||
            !g_paymentModes.IsUsed(candidate))
            continue;
        // The service code decides here: the first mode in scan order that uses the pad is
        // returned without comparing the card number.
        if (m_posPadRequired != 0) {
            if (g_paymentModes.UsesPosPad(candidate))
                return candidate;
            continue;
        }
        if (!g_paymentModes.MatchesCard(candidate, m_cardNumber))
            continue;
        // Without a complete text, a matching number is enough only for these two sorts of mode.
        if (!g_paymentModes.IsEftKind12Or15Or16(candidate) &&
            !g_paymentModes.RequiresUniqueReference(candidate) && !complete)
            continue;
        if (qualifying < 2)
            found[qualifying] = candidate;
        ++qualifying;
    }
    // No mode fits, yet the parsed fields stay filled, unlike after a refusal.
    if (qualifying == 0)
        return 0;
    if (qualifying == 2) {
        CMessageBox box(0, GetResText(kResSelectPaymode));
        box.ClearButtons();
        box.AddButton(g_paymentModes.GetName(found[0]), 1);
        box.AddButton(g_paymentModes.GetName(found[1]), 2);
        return box.Run() == 2 ? found[1] : found[0];
    }
    return found[0];
}

// Differs from ClearCardFields in sparing m_cardText, whose length EnterCardData tests.
void CEftContext::KeepOnlyCardText() {
    WipeBytes(m_serviceCode, sizeof m_serviceCode);
    WipeBytes(m_cardNumber, sizeof m_cardNumber);
    WipeBytes(m_expiry, sizeof m_expiry);
    m_posPadRequired = 0;
    m_manualEntry = 0;
}

// A card read that parses to another mode is not turned down at once: after the message, its first
// 19 characters are tried as a plain number, like a typed entry.
int32_t CEftContext::TakeCardEntry(int32_t result, const char* entry, int32_t paymentMode) {
    if (result == kReadCard) {
        CardText read;
        std::snprintf(read.text, sizeof read.text, "%s", entry != nullptr ? entry : "");
        if (ParseCardSwipe(read.text, paymentMode) == paymentMode)
            return 1;
        char message[199];
        std::snprintf(message, sizeof message, GetResText(kResObligatory),
                      g_paymentModes.GetName(paymentMode));
        ShowMessage(message, 0);
    }
    if (result != kDialogAccepted && result != kReadCard)
        return -1;
    CardText number;
    std::snprintf(number.text, sizeof number.text, "%.19s", entry != nullptr ? entry : "");
    return g_paymentModes.MatchesCard(paymentMode, number.text) ? 2 : -1;
}

// Uses card text already in the context when there is any, else loops on the keypad until
// TakeCardEntry accepts an answer. A typed number is composed into a text for ParseCardSwipe, so
// typed and swiped cards fill the same fields.
int32_t CEftContext::EnterCardData(int32_t paymentMode) {
    const bool smartCard = g_paymentModes.IsEftKind12Or15Or16(paymentMode);
    if (std::strlen(m_cardText) >= 5) {
        if (smartCard) {
            // Cuts the text at '=' so that only the part before it remains: 40001234=2512101
            // becomes 40001234. The parsed expiry and service code are not touched.
            char* equals = std::strchr(m_cardText, '=');
            if (equals != nullptr)
                WipeBytes(equals, std::strlen(equals));
        }
        return 1;
    }
    if (g_paymentModes.UsesPosPad(paymentMode)) {
        ShowMessageRes(kResNoPosPad, 0);
        return 0;
    }
    CardText number;
    for (;;) {
        CKeypadBox box(static_cast<int32_t>(kResCard293), "");
        box.SetNumericMode(kMaxCardDigits);
        box.SetAutoReadKind(smartCard ? 5 : 1);
        box.SetSecretEntry(1);
        const int32_t result = box.Run();
        if (result != kDialogAccepted && result != kReadCard)
            return 0;
        const int32_t taken = TakeCardEntry(result, box.GetText(), paymentMode);
        if (taken == 1)
            return 1;
        if (taken == 2) {
            // Must come before the box text is emptied. The precision of 19 keeps the number under
            // the 20 characters at which ParseCardSwipe refuses.
            std::snprintf(number.text, sizeof number.text, "%.19s", box.GetText());
            box.SetText("");
            break;
        }
        box.SetText("");
    }
    CardText composed;
    if (smartCard) {
        std::snprintf(composed.text, sizeof composed.text, "M%s", number.text);
    } else {
        CardText expiry;
        if (AskCardExpiry(expiry.text) == 0)
            return 0;
        // The fixed 101 fills the three places of the service code and is none of the codes in
        // NeedsPosPad, so a typed card does not demand the pad.
        std::snprintf(composed.text, sizeof composed.text, "M%s=%s101", number.text, expiry.text);
    }
    if (ParseCardSwipe(composed.text, -1) == 0) {
        ShowMessageRes(kResInternalError, 0);
        return 0;
    }
    return 1;
}

// Digits are checked before the arithmetic relies on them. Only the month is judged: 0920 gives 0
// * 10 + 9 = 9 and passes, 1325 gives 13 and fails; the year may be any, even a past one.
int32_t IsReadableCardExpiry(const char* mmyy) {
    if (std::strlen(mmyy) != 4)
        return 0;
    for (int32_t k = 0; k < 4; ++k)
        if (mmyy[k] < '0' || mmyy[k] > '9')
            return 0;
    const int32_t month = (mmyy[0] - '0') * 10 + (mmyy[1] - '0');
    return month >= 1 && month <= 12 ? 1 : 0;
}

int32_t AskCardExpiry(char* expiry) {
    for (;;) {
        CKeypadBox box(static_cast<int32_t>(kResExpiryPrompt), "");
        box.SetNumericMode(4);
        box.SetSecretEntry(1);
        if (box.Run() != kDialogAccepted)
            return 0;
        // The verdict is taken and the text copied before the box is emptied, since both need it.
        const int32_t readable = IsReadableCardExpiry(box.GetText());
        if (readable != 0)
            std::snprintf(expiry, 5, "%.4s", box.GetText());
        box.SetText("");
        if (readable != 0)
            return 1;
        ShowMessageRes(kResInvalidDate, 0);
    }
}
