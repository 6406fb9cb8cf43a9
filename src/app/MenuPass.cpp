// The keypad helpers of a main menu pass, shared by the menu actions and the
// order opening.
#include "app/MenuPass.h"

#include "widgets/KeypadBox.h"

namespace {

// A chosen entry carrying this offset asks for the delivery discount first.
constexpr int32_t kDiscountOffset = 100000;

} // namespace

std::string MenuPass::KeypadText() const {
    return keypad != nullptr ? std::string(keypad->GetText()) : std::string();
}

void MenuPass::SetKeypadText(const char* text) {
    if (keypad != nullptr)
        keypad->SetText(text);
}

void MenuPass::PutNumber(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(n));
    SetKeypadText(text);
}

int32_t MenuPass::TakeDiscountOffset(int32_t entry) {
    if (entry >= kDiscountOffset) {
        askDeliveryDiscount = 1;
        return entry - kDiscountOffset;
    }
    typedService = 1;
    return entry;
}
