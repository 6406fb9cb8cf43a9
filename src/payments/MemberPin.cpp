// The member PIN: its stored form and its check before a charge.
#include "payments/ClubMember.h"
#include "payments/EftRecords.h"
#include "resources/StringIds.h"

#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "platform/Registry.h"
#include "widgets/KeypadBox.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr int32_t kDefaultPinKey = 183;
// Five digits and a terminating zero fill the six bytes of the record's PIN field.
constexpr int32_t kPinBytes = 6;
constexpr int32_t kMaxPinDigits = 5;

// Each byte to its complement with respect to the key, modulo 256: the same
// mapping both ways.
void MapPin(const uint8_t* in, char* out, int32_t key) {
    // With key 183 the digit '1' (49) becomes 134, and 183 - 134 gives 49 again. All six bytes are
    // mapped, so padding zeros are stored as the key itself.
    for (int32_t i = 0; i < kPinBytes; ++i)
        out[i] = static_cast<char>(static_cast<uint8_t>(key - in[i]));
}
} // namespace

int32_t CClubMember::GetPinKey() {
    const std::string text = PlatGetSetting("MemberPinKey", "");
    if (text.empty())
        return kDefaultPinKey;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a decimal number from 0 to 255: "12x" and "300" both fall back to the
    // default key.
    if (end == text.c_str() || *end != 0 || value < 0 || value > 255)
        return kDefaultPinKey;
    return static_cast<int32_t>(value);
}

// The result is six raw bytes in m_pinText, not a printable string, and the next encode or decode
// overwrites it. A null PIN is handled as an empty one.
const char* CClubMember::EncodePin(const char* pin) {
    uint8_t text[kPinBytes] = {};
    if (pin != nullptr)
        std::memcpy(text, pin, strnlen(pin, kPinBytes));
    WipeBytes(m_pinText, sizeof m_pinText);
    MapPin(text, m_pinText, GetPinKey());
    WipeBytes(text, sizeof text);
    return m_pinText;
}

const char* CClubMember::DecodePin(const uint8_t* stored) {
    WipeBytes(m_pinText, sizeof m_pinText);
    MapPin(stored, m_pinText, GetPinKey());
    return m_pinText;
}

int32_t CClubMember::VerifyMemberPin(int32_t allowNoPin, int32_t memberId, int32_t billNumber) {
    if (IsPinRequired() == 0)
        return 1;
    if (m_summary.pin[0] == 0) {
        if (IsPinMandatory() != 0 && allowNoPin == 0) {
            ShowMessageRes(kResPinObligatory, 0);
            return 0;
        }
        return 1;
    }
    // A PIN already accepted for this member and bill is not asked again; member -1 and bill 0
    // never match, so they prompt each time.
    if (memberId == m_pinMemberId && billNumber == m_pinBillNumber && m_pinMemberId != -1 &&
        m_pinBillNumber != 0)
        return 1;
    DecodePin(m_summary.pin);
    CKeypadBox pad(kResPinTitle, "");
    pad.SetPasswordMode(1);
    pad.SetNumericMode(kMaxPinDigits);
    const int32_t result = pad.Run();
    // The comparison must come before the two wipes below, which clear both the typed and the
    // decoded PIN.
    const bool same = result == kDialogAccepted && std::strcmp(pad.GetText(), m_pinText) == 0;
    pad.WipeText();
    WipeBytes(m_pinText, sizeof m_pinText);
    if (same) {
        m_pinMemberId = memberId;
        m_pinBillNumber = billNumber;
        return 1;
    }
    // A cancelled pad refuses the charge without a message.
    if (result == kDialogAccepted)
        ShowMessageRes(kResInvalidPin, 0);
    return 0;
}
