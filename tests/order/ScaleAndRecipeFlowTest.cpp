// Weights from the scale the server reads and from the keypad, and recipes
// asked of the server, shown and printed, against the test server.
#include "OrderFlowSupport.h"

#include "catalogue/Recipe.h"
#include "data/CommerceSetup.h"
#include "order/ScaleWeight.h"
#include "printing/PrintJob.h"
#include "printing/SpoolRecord.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr const char* kTapNo = "tap 60 185\n";
constexpr const char* kTapYes = "tap 175 185\n";

class ScaleFlow : public OrderFlow {
protected:
    static void ScaleCode(int8_t code) {
        g_commerceSetup.GetData()[492] = static_cast<uint8_t>(code);
    }
    double Read(const std::string& script, int32_t tare = 0, int32_t acceptZero = 0) {
        // What earlier steps left on the screen stays out of the shots.
        PaintBackdrop();
        Script(script);
        double result = 0;
        RunCall([&] {
            result = g_commerceSetup.ReadScaleWeight(tare, "Cheese", 10.0, 1, acceptZero, 0);
            return 0;
        });
        return result;
    }
};

TEST_F(ScaleFlow, LiveWeightAfterTheScaleAskedToRemoveTheItem) {
    Start("scale_reply 0 0 0\nscale_reply 1.5 0 1\n");
    ScaleCode(7);
    // The first reply asks to remove the item; a second later the weight
    // shows and YES takes it.
    EXPECT_DOUBLE_EQ(Read("wait 2500\nshot scale_live\n" + std::string(kTapYes)), 1.5);
    ExpectShotIn("order", "scale_live");
    const Lines requests = Requests(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "BALANCEINQUIRY 2 0");
    EXPECT_EQ(requests[1], "BALANCEINQUIRY 2 0");
}

TEST_F(ScaleFlow, NoCancelsAndYesOnZeroIsRefused) {
    Start("scale_reply 0.2 0 1\n");
    ScaleCode(5);
    EXPECT_EQ(Read(kTapNo), -9999.0);
    // A tare above the reading shows 0, which YES may not take.
    EXPECT_EQ(Read(std::string(kTapYes) + "key ENTER\n" + kTapNo, 300), -9999.0);
    EXPECT_EQ(OrderMessages::Texts().back(), "Not available");
    EXPECT_EQ(Read(kTapYes, 300, 1), 0.0);
}

TEST_F(ScaleFlow, KeypadAfterAScaleErrorAndWithoutAScale) {
    Start("scale_reply 3.0 1 1\n");
    ScaleCode(5);
    // Typed weights are read with a point whatever the locale; the tare in
    // grams comes off, never below zero.
    EXPECT_NEAR(Read("key ENTER\nshot scale_keypad\ntype 1.250\nkey ENTER\n", 250), 1.0, 1e-9);
    ExpectShotIn("order", "scale_keypad");
    EXPECT_EQ(OrderMessages::Texts().front(), "Error with scale");
    EXPECT_EQ(Read("key ENTER\ntype 0.250\nkey ENTER\n", 300), 0.0);

    // The two inquiries above are logged; without a scale none follows.
    ASSERT_EQ(Requests(2).size(), 2u);
    for (int8_t code : {4, 13}) {
        SCOPED_TRACE(code);
        ScaleCode(code);
        EXPECT_EQ(Read("type 2.000\nkey ENTER\n"), 2.0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Log(0).size(), 2u);
}

// A typed weight of more than 50 units is taken only once the user says it
// is right; NO brings the keypad back for the weight to be typed again.
TEST_F(ScaleFlow, TypedWeightAboveFiftyIsPutToTheUser) {
    Start("");
    ScaleCode(4);
    const struct {
        const char* what;
        std::string script;
        double weight;
    } cases[] = {
        {"one digit too many, NO, typed again",
         "type 99.999\nkey ENTER\nwait 300\n" + std::string(kTapNo) +
             "wait 300\ntype 1.000\nkey ENTER\n",
         0.95},
        {"one digit too many, YES", "type 99.999\nkey ENTER\nwait 300\n" + std::string(kTapYes),
         99.949},
        {"fifty after the tare, no question", "type 50.050\nkey ENTER\n", 50.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Read(c.script, 50), c.weight, 1e-9);
    }
}

TEST_F(ScaleFlow, TextOfWeightPriceAndTare) {
    ScaleReplyRecord reply;
    reply.SetWeight(1.5);
    reply.SetShow(1);
    double weight = 0;
    const std::string text = FormatScaleText(reply, 0, "Cheese", 10.0, 1, &weight);
    EXPECT_EQ(weight, 1.5);
    EXPECT_EQ(text.substr(0, 7), "Cheese\r");
    EXPECT_NE(text.find("kg @ "), std::string::npos);
    EXPECT_NE(text.find("/kg = "), std::string::npos);
    const std::string tared = FormatScaleText(reply, 2000, "Cheese", 10.0, 0, &weight);
    EXPECT_EQ(weight, 0.0);
    EXPECT_NE(tared.find("\rTare = 2.000"), std::string::npos);
    reply.SetShow(0);
    EXPECT_EQ(std::string(FormatScaleText(reply, 0, "Cheese", 10.0, 1, &weight)),
              "Please remove\ritem from scale");
}

class RecipeFlow : public OrderFlow {
protected:
    void SetUp() override {
        OrderFlow::SetUp();
        m_share.WriteFile("file93.dat", "");
        m_printEnabled = g_printJob.IsEnabled();
        m_printerKind = g_printJob.GetPrinterKind();
        m_defaultPrinter = g_printJob.GetDefaultPrinter();
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        Item({20, kItemTypeRegular, 7.0f});
    }
    void TearDown() override {
        g_printJob.SetEnabled(m_printEnabled);
        g_printJob.SetPrinterKind(m_printerKind, 0);
        g_printJob.SetDefaultPrinter(m_defaultPrinter);
        OrderFlow::TearDown();
    }
    int32_t m_printEnabled = 0;
    int32_t m_printerKind = 0;
    int32_t m_defaultPrinter = 0;
};

TEST_F(RecipeFlow, StructuredRecipeIsShownAndPrinted) {
    Start("recipe_line 2 eggs\nrecipe_line 1 pinch of salt\nrecipe_line 10 g butter\n");
    RecipeRequestRecord request;
    request.SetItem(20);
    request.SetEntry(0, 0x0103, RecipeRequestRecord::kUsed | RecipeRequestRecord::kPopupAnswer, 4);
    auto recipe = std::make_unique<CRecipe>();
    // Print (x 80..159), then Order (x 3..80).
    Script("shot recipe_structured\ntap 120 300\ntap 40 300\n");
    EXPECT_EQ(RunCall([&] { return recipe->ShowScreen(request, 0, 1, -1); }), 1);
    ExpectShotIn("order", "recipe_structured");
    EXPECT_EQ(recipe->IsStructured(), 1);
    EXPECT_EQ(recipe->GetLineCount(), 3);
    EXPECT_STREQ(recipe->GetLine(2), "10 g butter");
    const Lines requests = Requests(1);
    EXPECT_EQ(requests[0], "CMDRECETTE 0 0");
    EXPECT_EQ(Note(0), "mode 0 item 20 entries 0:259/p4 count 1003");
    const std::string spool = m_share.ReadFile("file93.dat");
    ASSERT_GE(spool.size(), static_cast<size_t>(SpoolRecord::kSize));
    EXPECT_NE(spool.find(">>Recipe<<"), std::string::npos);
    EXPECT_NE(spool.find("[ST]10 g butter[/ST]"), std::string::npos);
    EXPECT_NE(spool.find("Ingredients:"), std::string::npos);
}

TEST_F(RecipeFlow, ExitAndARefusedRequestReturnZero) {
    Start("recipe_plain 1\n");
    RecipeRequestRecord request;
    request.SetItem(20);
    auto recipe = std::make_unique<CRecipe>();
    Script("tap 200 300\n");
    EXPECT_EQ(RunCall([&] { return recipe->ShowScreen(request, 0, 0, -1); }), 0);
    EXPECT_EQ(recipe->IsStructured(), 0);
    EXPECT_EQ(recipe->GetLineCount(), 3);
    delete g_serverLink;
    g_serverLink = nullptr;
    EXPECT_EQ(recipe->Fetch(request, 0), 0);
}

} // namespace
