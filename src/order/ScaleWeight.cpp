// Reading a weight: from the scale the server reads for this station
// ("BALANCEINQUIRY"), shown live until accepted, or typed on the keypad when
// the station has no scale or the scale reports an error.
#include "order/ScaleWeight.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr double kCancelled = -9999.0;
constexpr double kThirdButton = -10000.0;

bool HasScale(int32_t code) {
    return code >= 5 && code <= 12;
}

// One "BALANCEINQUIRY"; a request that cannot be opened leaves the reply zero.
ScaleReplyRecord InquireScale(int32_t code) {
    ScaleReplyRecord reply;
    if (g_serverLink == nullptr)
        return reply;
    if (g_serverLink->OpenRequest("BALANCEINQUIRY", static_cast<int16_t>(code - 5), 0) == 0)
        return reply;
    g_serverLink->ReceiveBlock(reply.Bytes(), ScaleReplyRecord::kSize);
    g_serverLink->CloseRequest();
    return reply;
}

// A typed weight above this many weight units is put to the user before it
// is taken: the keypad takes up to four whole digits, and one digit too many
// would otherwise sell a hundred times the weight without a word.
constexpr double kTypedWeightQuestionAbove = 50.0;

// The weight with the station's decimals (1..3) followed by its unit.
std::string WeightText(double weight, int32_t decimals) {
    static const char* const kForms[] = {"%.01f%s", "%.02f%s", "%.03f%s"};
    char text[100];
    std::snprintf(text, sizeof text, kForms[ClampInt(1, decimals, 3) - 1], weight,
                  g_settings.GetWeightUnit());
    return text;
}

// Whether the user confirms the typed weight (YES of the question).
bool ConfirmTypedWeight(double weight, int32_t decimals) {
    char text[200];
    std::snprintf(text, sizeof text, GetResText(kResConfirmWeight),
                  WeightText(weight, decimals).c_str());
    CMessageBox box(0, text);
    return box.Run() == 1;
}

double ParseWeight(const char* text) {
    double value = 0;
    while (*text == ' ')
        ++text;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

} // namespace

const char* FormatScaleText(const ScaleReplyRecord& reply, int32_t tare, const char* name,
                            double unitPrice, int32_t withPrice, double* weight) {
    char* out = NextScratchBuffer();
    *weight = 0;
    if (!reply.MayShow()) {
        std::snprintf(out, kScratchBufferSize, "%s", GetResText(kResRemoveItem));
        return out;
    }
    double w = reply.GetWeight() - tare / 1000.0;
    if (!(w >= 0))
        w = 0;
    *weight = w;
    const char* unit = g_settings.GetWeightUnit();
    std::string text = name != nullptr ? name : "";
    text += "\r";
    text += WeightText(w, g_settings.GetWeightDecimals());
    char part[200];
    if (withPrice != 0) {
        std::string price = FormatMoney(unitPrice, 0, -1);
        std::snprintf(part, sizeof part, " @ %s/%s = %s", price.c_str(), unit,
                      FormatMoney(unitPrice * w, 0, -1));
        text += part;
    }
    if (tare != 0) {
        std::snprintf(part, sizeof part, "\r%s = %.03f", GetResText(kResTare), tare / 1000.0);
        text += part;
    }
    std::snprintf(out, kScratchBufferSize, "%s", text.c_str());
    return out;
}

double CCommerceSetup::ReadScaleWeight(int32_t tare, const char* name, double unitPrice,
                                       int32_t withPrice, int32_t acceptZero, int32_t thirdLabel) {
    const int32_t code = GetScaleCode();
    ScaleReplyRecord reply;
    if (HasScale(code))
        reply = InquireScale(code);
    double result;
    if (!HasScale(code) || reply.HasError()) {
        if (HasScale(code))
            ShowMessageRes(kResScaleError, -1);
        const int32_t decimals = ClampInt(1, g_settings.GetWeightDecimals(), 3);
        // A weight above the question's bound that the user does not
        // confirm is typed again.
        for (;;) {
            CKeypadBox box(kResWeight, "");
            box.SetAmountMode(decimals + 4, decimals);
            if (box.Run() != 13) {
                result = kCancelled;
                break;
            }
            result = ParseWeight(box.GetText()) - tare / 1000.0;
            if (result <= kTypedWeightQuestionAbove || ConfirmTypedWeight(result, decimals))
                break;
        }
    } else {
        DimScreen();
        result = 1.0; // not decided yet: any value above 0 keeps the loop
        bool decided = false;
        bool first = true;
        while (!decided) {
            if (!first)
                reply = InquireScale(code);
            first = false;
            double weight = 0;
            const std::string text =
                FormatScaleText(reply, tare, name, unitPrice, withPrice, &weight);
            CButton panel(3, 115, 236, 205, GetUiColor(kUiMessageBoxBackground), "", 0, nullptr, 0);
            panel.SetVisible(0);
            panel.SetNoRestore(1);
            panel.Draw();
            int32_t lineNumber = 0;
            size_t start = 0;
            while (start <= text.size()) {
                size_t end = text.find_first_of("\r\n", start);
                if (end == std::string::npos)
                    end = text.size();
                panel.DrawText(5, 10 + 9 * lineNumber, 5, GetUiColor(kUiMessageBoxText),
                               text.substr(start, end - start).c_str(), -1, 0, 0);
                ++lineNumber;
                start = end + 1;
            }
            const int32_t count = thirdLabel != 0 ? 3 : 2;
            const int32_t width = 233 / count;
            std::unique_ptr<CButton> keys[3];
            const uint32_t labels[3] = {kResNo, kResYes, static_cast<uint32_t>(thirdLabel)};
            for (int32_t k = 0; k < count; ++k) {
                const double centre = width * (k + 0.5);
                const double half = width * 0.9 / 2.0;
                keys[k] = std::make_unique<CButton>(static_cast<int32_t>(centre - half), 55,
                                                    static_cast<int32_t>(centre + half), 85,
                                                    GetUiColor(kUiMessageBoxButtonFill), labels[k],
                                                    GetUiColor(kUiMessageBoxButtonInk), &panel, 0);
                keys[k]->SetNoRestore(1);
                keys[k]->Draw();
            }
            SetInputTimeout(1);
            WaitForInput(1, 0);
            SetInputTimeout(0);
            if (keys[0]->IsClicked() != 0) {
                result = kCancelled;
                decided = true;
            } else if (keys[1]->IsClicked() != 0) {
                if (weight != 0 || acceptZero != 0) {
                    result = weight;
                    decided = true;
                } else {
                    ShowMessageRes(kResNotAvailable, -1);
                }
            } else if (count == 3 && keys[2]->IsClicked() != 0) {
                result = kThirdButton;
                decided = true;
            }
            ResetTouch();
        }
    }
    if (result > kCancelled && result < 0)
        result = 0;
    return result;
}
