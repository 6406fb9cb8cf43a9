// The completion-limit question of the card-payment context; apart from the
// context's record code since it draws on the screen.
#include "base/Numbers.h"
#include "base/Text.h"
#include "payments/EftContext.h"
#include "resources/StringIds.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>

// Returns 1 to let the completion go on, without asking when it is within the limit or the check
// does not apply; otherwise the answer to the question.
int32_t CEftContext::ConfirmCompletionLimit(int32_t, double authorised, double completion,
                                            const char* description) const {
    const double tolerance = m_config.GetCompletionTolerance();
    const int32_t kind = m_config.GetInterfaceKind();
    const bool checked = kind == 5 || kind == 7 || kind == 1 || kind == 2;
    // A tolerance of zero or less turns the check off.
    if (!(tolerance > 0) || !checked)
        return 1;
    // The tolerance is a percentage with a floor of 1.00. At 10 percent, 5.00 authorised gives
    // 0.50, raised to 1.00, so 6.00 passes and 6.01 asks.
    double extra = RoundMoney(authorised * tolerance / 100);
    if (extra < 1.00)
        extra = 1.00;
    const double limit = RoundMoney(authorised + extra);
    if (!(limit < RoundMoney(completion)))
        return 1;
    char text[999];
    std::snprintf(text, sizeof text, "%s\r%s", GetResText(kResOverLimit),
                  description != nullptr ? description : "");
    CMessageBox box(0, text);
    return box.Run();
}

// The tip is the amount less what was due: 50.00 due and 60.00 paid show a tip of 10.00.
void FormatTipConfirmation(char* out, size_t size, double due, double amount, const char* name) {
    char tip[64];
    std::snprintf(tip, sizeof tip, GetResText(kResTipLine), FormatMoney(amount - due, 0, -1));
    std::snprintf(out, size, "%s\r%s\r= %s\r%s", FormatMoney(due, 0, -1), tip,
                  FormatMoney(amount, 0, -1), name);
}
