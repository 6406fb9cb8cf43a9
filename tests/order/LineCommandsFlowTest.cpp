// Line commands against the test server: the units "Less" takes off before
// they were sent reach the server's void log with the next save, and the
// recipe of a line is asked with the lines attached to it.
#include "OrderFlowSupport.h"

#include "order/OrderScreen.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleOrders.h"
#include "sampledata/SampleStaff.h"

#include <string>

namespace {

constexpr const char* kTapMore = "tap 32 280\n";
constexpr const char* kTapLess = "tap 32 304\n";
// The manager by his keypad number, then his password.
const std::string kManager = "type " + std::to_string(kSampleManager + 1) + "\nkey ENTER\ntype " +
                             kSampleManagerPassword + "\nkey ENTER\n";

std::string TapRow(int32_t r) {
    return "tap 100 " + std::to_string(56 + 9 * r + 7) + "\n";
}

class LineCommandsFlow : public OrderFlow {
protected:
    // Runs the screen on seat 0 until its script is used up.
    static void RunUntilEnd(const std::string& script) {
        Script(script);
        COrderScreen screen(g_orderDoc, 0);
        try {
            screen.Run();
            ADD_FAILURE() << "the screen ended before its script";
        } catch (const ScriptUsedUp&) {
        }
    }
};

TEST_F(LineCommandsFlow, UnsentUnitsTakenOffGoToTheVoidLogBeforeTheSave) {
    Item({kSampleItemSoup, kItemTypeRegular, 4.25f});
    Item({kSampleItemSteak, kItemTypeRegular, 18.0f});
    g_divisionTable.Record(0).SetAvailable(1);
    Start();
    ASSERT_EQ(Open(kSampleOrderTable), 1);
    ASSERT_EQ(g_orderDoc.GetSentQuantity(0, 0), 2.0f);
    // Two more soups, one taken off again: the server never saw it. The
    // waiter may not cancel; the manager allows it.
    RunUntilEnd(TapRow(0) + kTapMore + kTapMore + kTapLess + kManager);
    EXPECT_EQ(OrderMessages::Texts(), Lines{});
    EXPECT_EQ(g_orderDoc.LiveData().GetLineQuantity(0, 0), 3.0f);
    ASSERT_EQ(g_orderDoc.PutTable(1, 0), 1);
    const Lines requests = Requests(3);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], "GETTABLE 112 0");
    EXPECT_EQ(requests[1].substr(0, 21), "ADDTRANSACTIONANNULEE");
    EXPECT_EQ(requests[2].substr(0, 18), "PUTTABLEUNLOCK 112");
    const std::string note = Note(1);
    EXPECT_NE(note.find("order 112 "), std::string::npos) << note;
    EXPECT_NE(note.find("count 1 [0 " + std::to_string(kSampleItemSoup) + " -1 4.25 0]"),
              std::string::npos)
        << note;
    // Sent once, the log is empty: the next save sends none.
    ASSERT_EQ(g_orderDoc.PutTable(1, 0), 1);
    EXPECT_EQ(Requests(4)[3].substr(0, 18), "PUTTABLEUNLOCK 112");
}

TEST_F(LineCommandsFlow, RecipeOfALineCarriesItsAttachedLinesAtTheirIndexes) {
    Item({kSampleItemSteak, kItemTypeRegular, 18.0f});
    Item({40, kItemTypeModifier, 0.5f});
    Start();
    OrderDataRecord& d = g_orderDoc.LiveData();
    d.SetOrderNumber(112);
    g_orderDoc.AddLine(0, kSampleItemSoup, 0, 1.0f, 0, 0.0, nullptr, 0);
    g_orderDoc.AddLine(0, kSampleItemSteak, 2, 1.0f, 0, 0.0, nullptr, 0);
    const uint8_t modifier = OrderLineBlock::kFlagModifier;
    const uint8_t answer = OrderLineBlock::kFlagPopupChoice | OrderLineBlock::kFlagModifier;
    g_orderDoc.AddLine(0, 40, 2, 1.0f, 0, 0.0, &modifier, 0);
    g_orderDoc.AddLine(0, 0x0203, 2, 1.0f, 4, 0.0, &answer, 0);
    g_orderDoc.AddLine(0, kSampleItemSoup, 0, 1.0f, 0, 0.0, nullptr, 0);
    COrderScreen screen(g_orderDoc, 0);
    // The viewer's Exit.
    Script("tap 200 300\n");
    RunCall([&] {
        screen.ShowLineRecipe(1);
        return 0;
    });
    ASSERT_EQ(Requests(1).size(), 1u);
    EXPECT_EQ(Note(0).substr(0, 41), "mode 0 item 6 entries 2:40 3:515/p4 count") << Note(0);
    // No line: nothing is asked.
    Script("key ENTER\n");
    RunCall([&] {
        screen.ShowLineRecipe(-1);
        return 0;
    });
    EXPECT_EQ(OrderMessages::Texts(), (Lines{"Not available"}));
}

} // namespace
