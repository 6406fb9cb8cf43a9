#include "widgets/DialogScreen.h"

#include <cstring>
#include <memory>
#include <string>

#include "payments/EftContext.h"

namespace {

// The NO and YES buttons of the question box.
const std::string kTapNo = "tap 61 185\n";
const std::string kTapYes = "tap 177 185\n";

std::unique_ptr<CEftContext> MakeContext(int8_t kind, float tolerance) {
    auto context = std::make_unique<CEftContext>();
    context->GetData()[21] = static_cast<uint8_t>(kind);
    std::memcpy(context->GetData() + 27, &tolerance, 4);
    return context;
}

using EftQuestions = DialogScreen;

} // namespace

TEST_F(EftQuestions, CompletionBeyondTheToleranceIsQuestioned) {
    const struct {
        int8_t kind;
        float tolerance;
        double authorised;
        double completion;
        bool asks;
    } cases[] = {
        {5, 10, 80, 100, true}, // extra 8.00, limit 88.00
        {5, 10, 80, 88, false}, // at the limit
        {5, 1, 80, 81, false},  // extra 0.80 raised to 1.00
        {5, 1, 80, 81.01, true}, {7, 10, 80, 88.01, true},
        {2, 10, 80, 100, true},  {8, 10, 80, 100, false}, // kind 8 never asks
        {6, 10, 80, 100, false}, {1, 0, 80, 100, false},  // no tolerance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.tolerance) + " " +
                     std::to_string(c.completion));
        auto context = MakeContext(c.kind, c.tolerance);
        // A question is answered NO; without one the empty script is never read.
        Script(c.asks ? kTapNo : "");
        EXPECT_EQ(RunCall([&] {
                      return context->ConfirmCompletionLimit(1, c.authorised, c.completion,
                                                             "Visa 1234");
                  }),
                  c.asks ? 0 : 1);
    }
    auto context = MakeContext(5, 10);
    Script(kTapYes);
    EXPECT_EQ(RunCall([&] { return context->ConfirmCompletionLimit(1, 80, 100, "Visa"); }), 1);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

TEST_F(EftQuestions, NonPositiveCompletionWithoutCardEntryIsIllegal) {
    const struct {
        int8_t kind;
        double amount;
        bool tells;
    } cases[] = {{7, 0, true}, {6, -5, true}, {8, 0.01, false}, {1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.amount));
        auto context = MakeContext(c.kind, 0);
        // "Illegal data" waits for its Enter; without it the empty script is never read.
        Script(c.tells ? "key ENTER\n" : "");
        EXPECT_EQ(RunCall([&] { return context->RejectsNonPositiveAmount(1, 44, c.amount, 1001); }),
                  0);
    }
}
