// The charge reference fields a member's club asks with a charge.
#include "payments/ClubMember.h"

#include "base/Numbers.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "payments/EntryPrompt.h"
#include "resources/StringIds.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int32_t kMaxFieldLength = 47;
} // namespace

int32_t CClubMember::PromptChargeFields(char* text) {
    // The fields are copied in without their terminators, so this zero fill is what ends the text.
    std::memset(text, 0, kChargeTextSize);
    uint8_t* defs = m_record.Bytes() + MemberRecord::kChargeFields;
    int32_t sum = 0;
    for (int32_t k = 0; k < ChargeFieldDef::kCount; ++k) {
        uint8_t& length = defs[k * ChargeFieldDef::kSize + ChargeFieldDef::kLength];
        // The limited length is written back into m_record, so the second loop reads checked
        // values. A byte of 200 reads as -56 and becomes 0, which switches the field off.
        length = static_cast<uint8_t>(ClampInt(0, static_cast<int8_t>(length), kMaxFieldLength));
        sum += length;
    }
    // Lengths count here even for fields whose label is too short to be asked.
    if (sum >= kMaxFieldLength) {
        ShowMessageRes(kResFieldSetupError, 0);
        return 0;
    }
    size_t used = 0;
    for (int32_t k = 0; k < ChargeFieldDef::kCount; ++k) {
        const uint8_t* def = defs + k * ChargeFieldDef::kSize;
        const char* label = reinterpret_cast<const char*>(def);
        const size_t labelLength = strnlen(label, ChargeFieldDef::kLabelSize);
        const int32_t length = def[ChargeFieldDef::kLength];
        if (labelLength <= 1 || length <= 0)
            continue;
        char title[ChargeFieldDef::kLabelSize + 4];
        // The precision bounds a label that fills its 25 bytes without a zero.
        std::snprintf(title, sizeof title, "%.*s=>", static_cast<int>(labelLength), label);
        char entry[kMaxFieldLength + 1] = {};
        const int32_t result =
            AskEntry(title, 0, def[ChargeFieldDef::kEntryKind] == 0, length, entry, sizeof entry);
        if (result != kDialogAccepted)
            return 0;
        // At most 49 characters and the terminating zero.
        const size_t room = kChargeTextSize - 1 - used;
        char field[kMaxFieldLength + 2];
        // One column more than the length separates the fields: "AB" in a field of 5 takes six
        // columns. Lengths adding to 46 over four fields need 50, so the cut to the remaining room
        // costs only the last blank.
        std::snprintf(field, sizeof field, "%-*.*s", length + 1, length + 1, entry);
        const size_t n = std::strlen(field) < room ? std::strlen(field) : room;
        std::memcpy(text + used, field, n);
        used += n;
    }
    return 1;
}
