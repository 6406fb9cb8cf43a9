/*
 * Checks the delivery settings' two questions, the delay warning and the discount offer, by
 * playing scripted touches on a dialog screen. A test sets the settings byte that turns a question
 * on, gives the script, and only then runs the question, whose result is the index of the touched
 * button. Screenshots are compared with reference images, and the back buffer must show the bare
 * backdrop again afterwards.
 */
#include "widgets/DialogScreen.h"

#include <string>

#include "base/Text.h"
#include "delivery/DeliverySettings.h"

namespace {

// A touch on button i of n of the question box, whose buttons share the
// box's 233 pixels from x 3 and lie at y 170..200.
std::string Tap(int32_t i, int32_t n) {
    // Integer division: three buttons give slots of 77 pixels, so button 2 is touched at 3 + 154 +
    // 38 = 195.
    const int32_t slot = 233 / n;
    return "tap " + std::to_string(3 + slot * i + slot / 2) + " 185\n";
}

class DeliveryQuestions : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        SetStationLanguageSource(+[] { return 1; });
    }
    void TearDown() override {
        SetStationLanguageSource(nullptr);
        DialogScreen::TearDown();
    }
    void ExpectDeliveryShot(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        // Stops here when the shot is missing, before the empty pixels are compared.
        ASSERT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &width, &height), 1)
            << "no shot " << name;
        EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "delivery", name));
    }
    // A member rather than the global settings, so bytes set in one test don't reach the next.
    CDeliverySettings settings_;
};

} // namespace

TEST_F(DeliveryQuestions, NothingIsAskedWhenTheRecordDoesNotSaySo) {
    // An empty script: a question would wait for input and fail the test.
    Script("");
    // Without a delay the order goes ahead, hence 1, while an unasked discount counts as 0.
    EXPECT_EQ(RunCall([this] { return settings_.ConfirmDeliveryDelay(); }), 1);
    EXPECT_EQ(RunCall([this] { return settings_.AskApplyDiscount(); }), 0);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

TEST_F(DeliveryQuestions, DelayWarningShowsTheMinutesAndTakesTheAnswer) {
    settings_.GetData()[69] = 25;
    Script("shot delivery_delay\n" + Tap(1, 2));
    EXPECT_EQ(RunCall([this] { return settings_.ConfirmDeliveryDelay(); }), 1);
    ExpectDeliveryShot("delivery_delay");
    Script(Tap(0, 2));
    EXPECT_EQ(RunCall([this] { return settings_.ConfirmDeliveryDelay(); }), 0);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

TEST_F(DeliveryQuestions, DiscountOfferAnswersNoYesOrGoBack) {
    settings_.GetData()[15] = 1;
    Script("shot apply_discount\n" + Tap(2, 3));
    EXPECT_EQ(RunCall([this] { return settings_.AskApplyDiscount(); }), 2);
    ExpectDeliveryShot("apply_discount");
    for (int32_t answer : {0, 1}) {
        Script(Tap(answer, 3));
        EXPECT_EQ(RunCall([this] { return settings_.AskApplyDiscount(); }), answer);
    }
    EXPECT_TRUE(BackBufferIsBackdrop());
}
