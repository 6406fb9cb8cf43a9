// Fuzzes the card texts as a swipe, a scanner or the keypad brings them: any
// bytes parsed with any preferred payment mode over the sample's modes and a
// mode the input fills, then taken as a keypad's answer. The two-mode choice
// and the messages are answered by touches. The card fields stay within their buffers.
#include "FuzzScreen.h"
#include "billing/PaymentModeTable.h"
#include "display/MessageBox.h"
#include "payments/EftContext.h"
#include "platform/Headless.h"
#include "sampledata/SampleBilling.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

void Setup() {
    static bool done = false;
    if (done)
        return;
    done = true;
    OpenFuzzScreen(u"FuzzEftCards");
}

// Touches of the first answer of a choice or a message, more than a call
// can ask for.
const char* const kAnswers = "tap 61 185\nkey ENTER\ntap 61 185\nkey ENTER\ntap 61 185\nkey ENTER\n";

// The input's mode takes the place of an unused one.
constexpr int32_t kFuzzedMode = 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    if (size < 2)
        return 0;
    BuildSamplePaymentModes(g_paymentModes);
    const size_t modeBytes = size - 2 < PaymentModeRecord::kSize ? size - 2 : PaymentModeRecord::kSize;
    if ((data[1] & 1) != 0)
        std::memcpy(g_paymentModes.Record(kFuzzedMode).Bytes(), data + 2, modeBytes);
    const int32_t preferred = data[0] % 42 - 1; // -1 .. 40
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    static CEftContext context;
    PlatLoadScript(kAnswers);
    const int32_t mode = context.ParseCardSwipe(text.c_str(), preferred);
    Check(mode >= 0 && mode <= 39);
    Check(std::strlen(context.GetCardText()) <= 998);
    Check(std::strlen(context.GetCardNumber()) < 20);
    Check(std::strlen(context.GetCardExpiry()) <= 4);
    Check(std::strlen(context.GetServiceCode()) <= 3);

    PlatLoadScript(kAnswers);
    const int32_t taken =
        context.TakeCardEntry((data[1] & 2) != 0 ? 14 : 13, text.c_str(), preferred < 0 ? 1 : preferred);
    Check(taken == 1 || taken == 2 || taken == -1);
    context.ResetForOperation(0);
    return 0;
}
