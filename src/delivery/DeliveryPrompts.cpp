// The two delivery questions of the settings object; they sit apart from the
// record's accessors since they draw on the screen.
#include "base/Text.h"
#include "delivery/DeliverySettings.h"
#include "resources/StringIds.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>

int32_t CDeliverySettings::ConfirmDeliveryDelay() const {
    const int32_t minutes = U8(DeliverySettingsRecord::kDelayWarning);
    if (minutes <= 0)
        return 1;
    char text[500];
    std::snprintf(text, sizeof text, GetResText(kResDelayWarning), static_cast<long>(minutes));
    // The box answers NO 0 and YES 1 by default.
    CMessageBox box(0, text);
    return box.Run();
}

int32_t CDeliverySettings::AskApplyDiscount() const {
    if (U8(DeliverySettingsRecord::kAskDiscount) == 0)
        return 0;
    CMessageBox box(0, static_cast<int32_t>(kResApplyDiscount));
    box.AddButtonRes(kResGoBack, CMessageBox::kAnswerIndex);
    return box.Run();
}
