// The order screen's line commands in process: the arrows, the selection of
// a touched row, "More" and "Less" with their refusals, rights, countdowns,
// combo use and void log, the price override, the "+" line discount with its
// slip, and the course given to rows touched after a service key.
#include "OrderScreenSupport.h"

#include "base/DataFiles.h"
#include "catalogue/ComboTable.h"
#include "order/OrderScreen.h"
#include "printing/PrintJob.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace {

// Scripts are text with one command a line, so each piece ends in a newline and pieces are joined
// into one script. The pieces are plain char pointers, which C++ can't add together, so the first
// piece of a joined script is wrapped in std::string.
constexpr const char* kTapUp = "tap 225 46\n";
constexpr const char* kTapDown = "tap 225 82\n";
constexpr const char* kTapMore = "tap 32 280\n";
constexpr const char* kTapLess = "tap 32 304\n";
// A message's OK or a question's Yes; Escape answers No and leaves the
// manager's number unentered.
constexpr const char* kOk = "key ENTER\n";
constexpr const char* kEsc = "key ESC\n";
// Lets a pass that takes a queued item run before the script ends.
constexpr const char* kPassGoesOn = "wait 10\n";

// The row is counted from the top of the list as shown, not by line number in the seat. Rows are 9
// apart from y 56 and the tap lands 7 below the row's top, so row 0 gives "tap 100 63" and row 3
// gives "tap 100 90". Lines without a quantity take no row, so row and line can differ.
std::string TapRow(int32_t r) {
    return "tap 100 " + std::to_string(56 + 9 * r + 7) + "\n";
}

// The numbers index the item table. SetUp stores a record for each except kNotLive, which must
// stay unstored for the cases of an item that is no longer live. The slips name items by these
// numbers, as in "Item10", so renumbering one also changes expected texts further down.
constexpr int32_t kRegular = 10;    // 3.50
constexpr int32_t kScale = 11;      // 12.00 a kilo
constexpr int32_t kByQuantity = 12; // remark by quantity
constexpr int32_t kIncluded = 13;
constexpr int32_t kCounted = 14; // countdown 4
constexpr int32_t kNotLive = 15; // never stored
constexpr int32_t kSoldOut = 16; // countdown 5, nothing left
constexpr int32_t kClientLinked = 17;
constexpr int32_t kComboItem = 18; // combo 0: one item 19
constexpr int32_t kComponent = 19;
constexpr int32_t kModifier = 20;

constexpr uint8_t kCombo = OrderLineBlock::kFlagCombo;
// A line flag given by its bare value, unlike its neighbours, which take theirs from
// OrderLineBlock. The cases show its effect: "More" refuses such a line unless it is unsent and
// negative, and "Less" refuses it once the server holds it.
constexpr uint8_t kCopied = 2;
constexpr uint8_t kOwnPrice = OrderLineBlock::kFlagOwnPrice;
constexpr uint8_t kAttached = OrderLineBlock::kFlagModifier;
constexpr uint8_t kAnswer = OrderLineBlock::kFlagPopupChoice;
constexpr uint8_t kFlag128 = OrderLineBlock::kFlag128;
constexpr uint8_t kPercent = OrderLineBlock::kPackedPercent;

// Fixture for line commands on seat 0. SetUp stores one item for each behaviour under test,
// PutLine writes order lines directly, RunUntilEnd plays a script on a screen, and the tests then
// read the document, the messages, the void log and the countdown table. Those are shared globals,
// so a test that loops over cases resets them itself for each case.
class LineCommands : public OrderScreenTest {
protected:
    void SetUp() override {
        OrderScreenTest::SetUp();
        ForgetVoidLog();
        Item({kRegular, kItemTypeRegular, 3.5f});
        Item({kScale, kItemTypeScale, 12.0f});
        Item({kByQuantity, kItemTypeRemarkByQuantity, 0.5f});
        Item({kIncluded, kItemTypeIncluded, 1.0f});
        // The record keeps the countdown number plus one: 5 here means countdown 4, whose name and
        // quantity are set below. Likewise 6 is countdown 5, and the 1 in kCombo is combo 0.
        Item({kCounted, kItemTypeRegular, 2.0f},
             [](ItemRecord& r) { r.SetInt8(ItemRecord::kCountdown, 5); });
        Item({kSoldOut, kItemTypeRegular, 2.0f},
             [](ItemRecord& r) { r.SetInt8(ItemRecord::kCountdown, 6); });
        Item({kClientLinked, kItemTypeClientLinked, 4.0f});
        Item({kComboItem, kItemTypeRegular, 9.0f},
             [](ItemRecord& r) { r.SetInt8(ItemRecord::kCombo, 1); });
        Item({kComponent, kItemTypeRegular, 0.0f});
        Item({kModifier, kItemTypeModifier, 0.5f});
        g_countdownTable.Record(4).SetName("Special");
        // Countdown 4 starts at 20 units and countdown 5 at none. The first lets the tests see
        // units taken and given back, the second makes "More" refuse kSoldOut.
        g_countdownTable.Record(4).SetQuantity(20);
        g_countdownTable.Record(5).SetName("Oysters");
        g_countdownTable.Record(5).SetQuantity(0);
        ComboRecord& combo = g_comboTable.Record(0);
        combo.SetName("Menu");
        // A component reference is also stored one higher than the item it names, so 20 here is
        // item 19 and not kModifier.
        combo.SetComponentRef(0, kComponent + 1);
        Layout(0, 2, 2);
    }
    void TearDown() override {
        // The combo table is global, so combo 0 is emptied here; otherwise its name and component
        // would still be there for whatever test runs next.
        g_comboTable.Record(0).Clear();
        OrderScreenTest::TearDown();
    }

    // Line l of seat 0.
    static void PutLine(int32_t l, int32_t item, float quantity, float sent = 0.0f,
                        uint8_t flags = 0, uint8_t packed = 0, float price = 0.0f) {
        OrderDataRecord& d = g_orderDoc.LiveData();
        d.SetLineItem(0, l, static_cast<uint16_t>(item));
        d.SetLineQuantity(0, l, quantity);
        d.SetLineFlags(0, l, flags);
        d.SetLinePacked(0, l, packed);
        d.SetLinePrice(0, l, price);
        g_orderDoc.SetSentQuantity(0, l, sent);
        if (g_orderDoc.GetLineCount(0) < l + 1)
            g_orderDoc.SetLineCount(0, l + 1);
    }
    static float Quantity(int32_t l) { return g_orderDoc.LiveData().GetLineQuantity(0, l); }

    // Runs the screen until its script is used up; the screen object keeps
    // its state for the test.
    static void RunUntilEnd(COrderScreen& screen, const std::string& script) {
        Script(script);
        try {
            screen.Run();
            ADD_FAILURE() << "the screen ended before its script";
        } catch (const ScriptUsedUp&) {
        }
    }
    // Uses a screen of its own that is gone on return, so only the order and the global tables can
    // be checked afterwards. Calling it twice also starts a fresh screen each time, with the
    // selection back on the last main line and no key armed.
    static void RunUntilEnd(const std::string& script) {
        COrderScreen screen(g_orderDoc, 0);
        RunUntilEnd(screen, script);
    }

    static JobProfileRecord& Profile() { return g_employeeTable.GetProfileTable().At(0); }
    // Permission 15 (cancel unsent units) and the void right refused.
    static void RefuseCancel() { Profile().SetUInt8(153, Profile().GetUInt8(153) | 0x80); }
    static void RefuseVoid() { Profile().SetInt8(28, 1); }

    // Returns the messages gathered so far, which pile up over several runs. A test that loops
    // over cases clears OrderMessages::Texts() before each one, or it would compare against the
    // messages of earlier cases too.
    static std::vector<std::string> Messages() { return OrderMessages::Texts(); }
    // The void log outlives Clear until a save sends it; each case starts
    // without one.
    static void ForgetVoidLog() { const_cast<VoidLogRecord&>(g_orderDoc.GetVoidLog()).Clear(); }
};

// With 10 lines and 4 rows shown, the first row can run from 0 to 6. An arrow moves it by 4 and
// stops at the ends: 6 goes up to 2, then to 0 instead of -2; from 0 down gives 4, then 6 instead
// of 8.
TEST_F(LineCommands, ArrowsScrollByFourRowsWithinTheList) {
    for (int32_t l = 0; l < 10; ++l)
        PutLine(l, kRegular, 1.0f);
    struct Case {
        std::string script;
        int32_t firstRow;
    };
    // The screen starts on the last line: rows 6..9 show.
    const Case cases[] = {
        {"", 6},
        {kTapUp, 2},
        {std::string(kTapUp) + kTapUp, 0},
        {std::string(kTapUp) + kTapUp + kTapUp, 0},
        {std::string(kTapUp) + kTapUp + kTapDown, 4},
        {std::string(kTapUp) + kTapUp + kTapDown + kTapDown, 6},
        {kTapDown, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The scroll position lives in the screen, so each case builds its own and reads firstRow
        // from it after the script.
        COrderScreen screen(g_orderDoc, 0);
        RunUntilEnd(screen, c.script);
        EXPECT_EQ(screen.firstRow, c.firstRow);
    }
}

TEST_F(LineCommands, TouchedRowSelectsItsMainLine) {
    PutLine(0, kRegular, 1.0f);
    PutLine(1, kModifier, 1.0f, 0.0f, kAttached);
    PutLine(2, 0x0103, 1.0f, 0.0f, kAnswer);
    PutLine(3, kScale, 0.0f); // no quantity: no row
    PutLine(4, kCounted, 1.0f);
    struct Case {
        int32_t row;
        int32_t selected;
    };
    // The screen starts on the last main line (1).
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        COrderScreen screen(g_orderDoc, 0);
        RunUntilEnd(screen, TapRow(c.row));
        EXPECT_EQ(screen.selectedLine, c.selected);
    }
    // A row without a line leaves the selection.
    g_orderDoc.Clear();
    PutLine(0, kRegular, 1.0f);
    PutLine(1, kCounted, 1.0f);
    // Two lines fill rows 0 and 1, so row 3 is empty. The selection must stay on 1, the last main
    // line, where the screen put it at the start.
    COrderScreen screen(g_orderDoc, 0);
    RunUntilEnd(screen, TapRow(3));
    EXPECT_EQ(screen.selectedLine, 1);
}

// "More" adds one unit, but a negative line stops at zero on its way up: -0.5 becomes 0 and not
// 0.5, while -2 becomes -1. The refusals come in two sorts. Most show a message, yet an included
// item and an item that is no longer live are left alone without one, and the table pins down
// which is which.
TEST_F(LineCommands, MoreAddsOneUnitOrRefuses) {
    struct Case {
        const char* name;
        int32_t item;
        float quantity;
        float sent;
        uint8_t flags;
        uint8_t packed; // low bits: the line's price mode
        float after;
        const char* message; // nullptr: none
    };
    const char* const notAvailable = "Not available";
    const Case cases[] = {
        {"new line", kRegular, 1.0f, 0.0f, 0, 0, 2.0f, nullptr},
        {"sent line", kRegular, 2.0f, 2.0f, 0, 0, 3.0f, nullptr},
        {"half a unit below zero goes back to zero", kRegular, -0.5f, 0.0f, 0, 0, 0.0f, nullptr},
        {"minus one goes back to zero", kRegular, -1.0f, 0.0f, 0, 0, 0.0f, nullptr},
        {"minus two gains one", kRegular, -2.0f, 0.0f, 0, 0, -1.0f, nullptr},
        {"other price mode", kRegular, 1.0f, 0.0f, 0, 1, 1.0f,
         "Price shift\rPlease re-order the item"},
        {"combo line", kRegular, 1.0f, 0.0f, kCombo, 0, 1.0f, notAvailable},
        {"copied line", kRegular, 1.0f, 0.0f, kCopied, 0, 1.0f, notAvailable},
        {"copied line on the server", kRegular, -2.0f, -2.0f, kCopied, 0, -2.0f, notAvailable},
        {"copied negative line", kRegular, -2.0f, 0.0f, kCopied, 0, -1.0f, nullptr},
        {"flag 128 outside a batch order", kRegular, 1.0f, 0.0f, kFlag128, 0, 2.0f, nullptr},
        {"scale item", kScale, 1.25f, 0.0f, 0, 0, 1.25f, notAvailable},
        {"remark by quantity", kByQuantity, 1.0f, 0.0f, 0, 0, 1.0f, notAvailable},
        {"included item", kIncluded, 1.0f, 0.0f, 0, 0, 1.0f, nullptr},
        {"item no longer live", kNotLive, 1.0f, 0.0f, 0, 0, 1.0f, nullptr},
        {"countdown used up", kSoldOut, 1.0f, 0.0f, 0, 0, 1.0f, notAvailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_orderDoc.Clear();
        // Clear also wipes the order number, so the number of a table order is set again before
        // the line is put.
        g_orderDoc.LiveData().SetOrderNumber(112);
        OrderMessages::Texts().clear();
        PutLine(0, c.item, c.quantity, c.sent, c.flags, c.packed);
        // The key after "More" closes a message if one came up. In the cases without a message it
        // must leave the line and the message list as they are.
        RunUntilEnd(std::string(kTapMore) + kOk);
        EXPECT_EQ(Quantity(0), c.after);
        EXPECT_EQ(Messages(), c.message != nullptr ? std::vector<std::string>{c.message}
                                                   : std::vector<std::string>{});
        // A change is a change of the order.
        EXPECT_EQ(g_orderDoc.IsModified(), c.after != c.quantity);
    }

    // A batch order holds its flag-128 lines.
    g_orderDoc.Clear();
    g_orderDoc.LiveData().SetOrderNumber(112);
    // The mode is what differs from the case "flag 128 outside a batch order" above: there the
    // same line went from 1 to 2, here it stays at 1 and the refusal is shown.
    g_orderDoc.LiveData().SetOrderMode(10);
    OrderMessages::Texts().clear();
    PutLine(0, kRegular, 1.0f, 0.0f, kFlag128);
    RunUntilEnd(std::string(kTapMore) + kOk);
    EXPECT_EQ(Quantity(0), 1.0f);
    EXPECT_EQ(Messages(), std::vector<std::string>{notAvailable});

    // A seat listed by a bill, for a profile that may not order on it.
    g_orderDoc.Clear();
    g_orderDoc.LiveData().SetOrderNumber(112);
    // Entry 0 of bill 0 is set to 1, which stands for seat 0, the seat the line is put on.
    // Together with the profile byte set next, this makes "More" refuse with the invoice message
    // instead of adding a unit.
    g_orderDoc.LiveData().SetBillEntry(0, 0, 1);
    Profile().SetUInt8(140, 0x02);
    OrderMessages::Texts().clear();
    PutLine(0, kRegular, 1.0f);
    RunUntilEnd(std::string(kTapMore) + kOk);
    EXPECT_EQ(Quantity(0), 1.0f);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Can't order\rbecause of the invoice(s)"});

    // An empty seat: nothing to add to, nothing said.
    g_orderDoc.Clear();
    g_orderDoc.LiveData().SetOrderNumber(112);
    OrderMessages::Texts().clear();
    RunUntilEnd(kTapMore);
    EXPECT_TRUE(Messages().empty());
}

// "Less" treats a line as two parts. Units above the sent quantity need the cancel permission and
// go into the void log at once; sent units need the void right and wait in the held voids for the
// next save. With 1.5 units of which 1 is sent, one press logs -0.5 and holds -0.5, leaving 0.5;
// with the void refused it logs -0.5 and stops at 1.0. A line with the combo flag needs the void
// right even when unsent.
TEST_F(LineCommands, LessRemovesUnsentUnitsOrAsksTheRights) {
    struct Case {
        const char* name;
        int32_t item;
        float quantity;
        float sent;
        uint8_t flags;
        bool refuseCancel;
        bool refuseVoid;
        // The keys differ by refusal. Escape leaves the manager's number unentered; a refused
        // cancel then shows a message that needs an OK, while a refused void ends without one. An
        // empty string means the command must go through, or do nothing, without asking.
        std::string answers; // after "Less"
        float after;
        float logged; // the void log's quantity, 0 = no entry
        const char* message;
        // Of the units the server holds, what the next save logs (0 = none).
        float held = 0.0f;
    };
    const char* const notAvailable = "Not available";
    const Case cases[] = {
        {"one of two new units", kRegular, 2.0f, 0.0f, 0, false, false, "", 1.0f, -1.0f, nullptr},
        {"the last new unit", kRegular, 1.0f, 0.0f, 0, false, false, "", 0.0f, -1.0f, nullptr},
        {"half a new unit", kRegular, 0.5f, 0.0f, 0, false, false, "", 0.0f, -0.5f, nullptr},
        {"three of which two sent", kRegular, 3.0f, 2.0f, 0, false, false, "", 2.0f, -1.0f,
         nullptr},
        {"three of which two sent, cancel refused", kRegular, 3.0f, 2.0f, 0, true, false,
         std::string(kEsc) + kOk, 3.0f, 0.0f, notAvailable},
        {"a sent unit with the void right", kRegular, 2.0f, 2.0f, 0, false, false, "", 1.0f, 0.0f,
         nullptr, -1.0f},
        {"a sent unit, void refused", kRegular, 2.0f, 2.0f, 0, true, true, kEsc, 2.0f, 0.0f,
         nullptr},
        {"1.5 of which 1 sent, void refused", kRegular, 1.5f, 1.0f, 0, false, true, kEsc, 1.0f,
         -0.5f, nullptr},
        {"1.5 of which 1 sent, with the void right", kRegular, 1.5f, 1.0f, 0, false, false, "",
         0.5f, -0.5f, nullptr, -0.5f},
        {"combo line with the void right", kRegular, 1.0f, 0.0f, kCombo, true, false, "", 0.0f,
         -1.0f, nullptr},
        {"combo line, void refused", kRegular, 1.0f, 0.0f, kCombo, false, true, kEsc, 1.0f, 0.0f,
         nullptr},
        {"copied line on the server", kRegular, 1.0f, 1.0f, kCopied, false, false, kOk, 1.0f, 0.0f,
         notAvailable},
        {"copied new line", kRegular, 1.0f, 0.0f, kCopied, false, false, "", 0.0f, -1.0f, nullptr},
        {"negative line", kRegular, -1.0f, 0.0f, 0, false, false, "", -1.0f, 0.0f, nullptr},
        {"item no longer live", kNotLive, 2.0f, 0.0f, 0, false, false, "", 2.0f, 0.0f, nullptr},
        {"client-linked sent unit", kClientLinked, 1.0f, 1.0f, 0, false, false, kOk, 1.0f, 0.0f,
         notAvailable},
        {"client-linked new unit", kClientLinked, 1.0f, 0.0f, 0, false, false, "", 0.0f, -1.0f,
         nullptr},
        {"new weight goes whole", kScale, 1.25f, 0.0f, 0, false, false, "", 0.0f, -1.25f, nullptr},
        {"sent weight, void refused", kScale, 1.25f, 1.25f, 0, false, true, kEsc, 1.25f, 0.0f,
         nullptr},
        {"sent weight with the void right", kScale, 1.25f, 1.25f, 0, false, false, "", 0.0f, 0.0f,
         nullptr, -1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        OrderMessages::Texts().clear();
        // RefuseCancel and RefuseVoid only set refusals, so the profile is cleared before each
        // case. Without this, a refusal from one case would carry over into the ones after it.
        Profile().Clear();
        ForgetVoidLog();
        if (c.refuseCancel)
            RefuseCancel();
        if (c.refuseVoid)
            RefuseVoid();
        PutLine(0, c.item, c.quantity, c.sent, c.flags);
        RunUntilEnd(kTapLess + c.answers);
        EXPECT_EQ(Quantity(0), c.after);
        EXPECT_EQ(Messages(), c.message != nullptr ? std::vector<std::string>{c.message}
                                                   : std::vector<std::string>{});
        EXPECT_EQ(g_orderDoc.IsModified(), c.after != c.quantity);
        const VoidLogRecord& held = g_orderDoc.GetHeldVoids();
        if (c.held == 0.0f) {
            EXPECT_EQ(held.GetCount(), 0);
        } else {
            // These asserts leave the whole test when the count is wrong, since entry 0 would then
            // hold nothing worth comparing and the remaining cases would be judged on top of a
            // broken one.
            ASSERT_EQ(held.GetCount(), 1);
            EXPECT_EQ(held.GetEntryItem(0), c.item);
            EXPECT_EQ(held.GetEntryQuantity(0), c.held);
        }
        const VoidLogRecord& log = g_orderDoc.GetVoidLog();
        if (c.logged == 0.0f) {
            EXPECT_EQ(log.GetCount(), 0);
            // Ends the checks for this case, because a case without a log entry has no item, mode
            // or price to compare.
            continue;
        }
        ASSERT_EQ(log.GetCount(), 1);
        EXPECT_EQ(log.GetEntryItem(0), c.item);
        EXPECT_EQ(log.GetEntryQuantity(0), c.logged);
        EXPECT_EQ(log.GetEntryMode(0), 0);
        // The log keeps the price of one unit or one kilo, not the amount of the line: 1.25 kilo
        // of the scale item is logged at 12.00 and not 15.00. The last value, 4.00, fits the
        // client-linked item, the one other item that gets logged here. A new logged case with a
        // different item needs its own branch.
        EXPECT_EQ(log.GetEntryPrice(0), c.item == kScale     ? 12.0f
                                        : c.item == kRegular ? 3.5f
                                                             : 4.0f);
    }
}

TEST_F(LineCommands, LessTwiceOnThreeOfWhichTwoSent) {
    // Permission 15 for the new unit, then the void right for a sent one,
    // refused: the line stays at the two the server holds.
    RefuseVoid();
    // The 6.0 is there to be ignored: the line lacks the own-price flag, so the logged price must
    // come from the item's price in mode 2, which is 3.50.
    PutLine(0, kRegular, 3.0f, 2.0f, 0, 2, 6.0f);
    PutLine(1, kModifier, 3.0f, 2.0f, kAttached);
    RunUntilEnd(std::string(kTapLess) + kTapLess + kEsc);
    EXPECT_EQ(Quantity(0), 2.0f);
    // The attached modifier goes down with its main line, from 3 to 2. It gets no log entry of its
    // own, which is why the count below is 1.
    EXPECT_EQ(Quantity(1), 2.0f);
    const VoidLogRecord& log = g_orderDoc.GetVoidLog();
    ASSERT_EQ(log.GetCount(), 1);
    EXPECT_EQ(log.GetEntryQuantity(0), -1.0f);
    // A line of price mode 2 is counted at that mode's price.
    EXPECT_EQ(log.GetEntryMode(0), 2);
    EXPECT_EQ(log.GetEntryPrice(0), 3.5f);
    EXPECT_TRUE(Messages().empty());
}

// With the own-price flag set, the line's stored price is what gets logged. It is the price of one
// unit, 6.25, although the line held two.
TEST_F(LineCommands, OwnPriceIsTheVoidLogPrice) {
    PutLine(0, kRegular, 2.0f, 0.0f, kOwnPrice, 0, 6.25f);
    RunUntilEnd(kTapLess);
    const VoidLogRecord& log = g_orderDoc.GetVoidLog();
    ASSERT_EQ(log.GetCount(), 1);
    EXPECT_EQ(log.GetEntryPrice(0), 6.25f);
}

TEST_F(LineCommands, CountdownsFollowTheUnitsAndNothingComesBackForAnUnchangedLine) {
    PutLine(0, kCounted, 1.0f);
    RunUntilEnd(kTapMore);
    EXPECT_EQ(Quantity(0), 2.0f);
    EXPECT_EQ(g_countdownTable.GetQuantity(4, 1), 19);
    RunUntilEnd(std::string(kTapLess) + kTapLess);
    EXPECT_EQ(Quantity(0), 0.0f);
    // PutLine took nothing from the countdown, so the line's first unit was never counted. "More"
    // brings 20 down to 19, then the two presses of "Less" give back two units, which makes 21.
    EXPECT_EQ(g_countdownTable.GetQuantity(4, 1), 21);

    // A refused void leaves the line, and the countdown, as they were.
    g_countdownTable.ClearConsumed();
    RefuseVoid();
    PutLine(0, kCounted, 1.0f, 1.0f);
    RunUntilEnd(std::string(kTapLess) + kEsc);
    EXPECT_EQ(Quantity(0), 1.0f);
    EXPECT_EQ(g_countdownTable.GetQuantity(4, 1), 20);
}

TEST_F(LineCommands, LessTakesTheComboUseDownNeverBelowZero) {
    PutLine(0, kRegular, 3.0f);
    PutLine(1, kCounted, 2.0f);
    PutLine(2, kRegular, 2.0f, 2.0f);
    double used[COrderDocument::kLines] = {};
    used[0] = 1.5;
    used[1] = 0.5;
    used[2] = 2.0;
    g_orderDoc.AddComboUsedQuantities(0, used);
    RunUntilEnd(TapRow(0) + kTapLess + TapRow(1) + kTapLess);
    EXPECT_EQ(g_orderDoc.GetComboUsedQuantity(0, 0), 0.5f);
    EXPECT_EQ(g_orderDoc.GetComboUsedQuantity(0, 1), 0.0f);
    // A sent line whose void is refused keeps what combos took of it.
    RefuseVoid();
    RunUntilEnd(TapRow(2) + kTapLess + kEsc);
    EXPECT_EQ(Quantity(2), 2.0f);
    EXPECT_EQ(g_orderDoc.GetComboUsedQuantity(0, 2), 2.0f);
}

TEST_F(LineCommands, ComboLineQueuesAndTakesBackItsComponents) {
    // The line has an item with a combo but not the combo flag, with which "More" would refuse. It
    // is put without its component, so after "More" the combo stands at 2 while the component line
    // holds just the 1 that was queued.
    PutLine(0, kComboItem, 1.0f);
    // "More" queues one more component; the next pass adds it.
    RunUntilEnd(std::string(kTapMore) + kPassGoesOn);
    std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].item, kComboItem);
    EXPECT_EQ(lines[0].quantity, 2.0f);
    EXPECT_EQ(lines[1].item, kComponent);
    EXPECT_EQ(lines[1].quantity, 1.0f);
    // "Less" on the combo line queues the component back out.
    RunUntilEnd(TapRow(0) + kTapLess + kPassGoesOn);
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].item, kComboItem);
    EXPECT_EQ(lines[0].quantity, 1.0f);
}

// The price keys and the "+" discount key of the test page.
class LinePrices : public LineCommands {
protected:
    void SetUp() override {
        LineCommands::SetUp();
        PriceKey(0, 0, "5.00");
        // This amount is not used as a price. A row touched after this key goes back to the item's
        // regular price, if it has a price of its own and the question is answered with Yes.
        PriceKey(1, 0, "200000.00");
        // The key sits in column 0, row 1. Its value 10 ends up in the line's price column as 10.0
        // with the percent bit set, and its caption is printed in brackets on the slip.
        Key(0, 0, 1, 24, 10, "STAFF 10%");
        // The slips go to the spool file of a temporary share.
        std::u16string disk;
        // Widens the path one char at a time, which gives the right text as long as the temporary
        // folder's path is plain ASCII.
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        m_share.WriteFile("file93.dat", "");
        // The print job is global, so its settings are kept here before they are changed and
        // TearDown puts them back. New printer settings changed in this SetUp need the same
        // treatment.
        m_printEnabled = g_printJob.IsEnabled();
        m_printerKind = g_printJob.GetPrinterKind();
        m_defaultPrinter = g_printJob.GetDefaultPrinter();
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        g_printJob.ResetText(nullptr);
        SetByte(159, 1);
        g_employeeTable.GetEmployee(2).SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize,
                                               "Julie");
        // Employee 2 becomes the owner of the order, and the name given just above is what the
        // slip prints at its foot.
        g_orderDoc.SetOwnerEmployee(2);
        // The waiter may change prices.
        Profile().SetUInt8(148, 0x02);
    }
    void TearDown() override {
        g_printJob.SetEnabled(m_printEnabled);
        g_printJob.SetPrinterKind(m_printerKind, 0);
        g_printJob.SetDefaultPrinter(m_defaultPrinter);
        LineCommands::TearDown();
    }
    // The amount is stored as text in the key's cell, so it is written in a second step at the
    // cell's offset plus the offset of its text field.
    static void PriceKey(int32_t column, int32_t row, const char* amount) {
        Key(0, column, row, 29, 0, "Price");
        PageRecord(0).SetText(KeyPageRecord::CellOffset(column, row) + KeyCellRecord::kText,
                              KeyCellRecord::kTextSize, amount);
    }
    // Builds the string from the stored length, not up to a terminator, so a zero byte inside the
    // print text would not cut it short.
    static std::string Printed() {
        return std::string(reinterpret_cast<const char*>(g_printJob.GetText()),
                           static_cast<size_t>(g_printJob.GetTextLength()));
    }

    CTempDir m_share;
    int32_t m_printEnabled = 0;
    int32_t m_printerKind = 0;
    int32_t m_defaultPrinter = 0;
};

TEST_F(LinePrices, PriceChangeAsksFromTheUnitPriceOfTheList) {
    // 2 x 3.50 shows 7.00 on its row: the question starts from 3.50.
    PutLine(0, kRegular, 2.0f);
    COrderScreen screen(g_orderDoc, 0);
    // The picture is taken between the touch and the OK, while the question is still open. The new
    // price of 5.00 then replaces the price of one unit, so the line of two shows 5.0 and not 10.0
    // in its price column.
    RunUntilEnd(screen, TapKey(0, 0) + TapRow(0) + "shot price_change_confirm\n" + kOk);
    ExpectShotIn("order", "price_change_confirm");
    EXPECT_EQ(Lines(), (std::vector<Line>{{kRegular, 2.0f, kOwnPrice, 0, 5.0f}}));
    EXPECT_FALSE(screen.overrideArmed);
    EXPECT_TRUE(g_orderDoc.IsModified());
}

// Each case starts with a line of two units and touches it after one of the price keys. Escape
// must leave flags and price as they were. A regular line touched after the regular-price key has
// no answer in its script, since no question may come up there.
TEST_F(LinePrices, PriceOverrideAndRegularPrice) {
    struct Case {
        const char* name;
        int32_t item;
        uint8_t flags;
        uint8_t packed;
        float price;
        std::string script;
        Line after;
        const char* message;
    };
    const Case cases[] = {
        {"change refused",
         kRegular,
         0,
         0,
         0.0f,
         TapKey(0, 0) + TapRow(0) + kEsc,
         {kRegular, 2.0f, 0, 0, 0.0f},
         nullptr},
        {"change of a discounted line ends its discount",
         kRegular,
         0,
         kPercent,
         10.0f,
         TapKey(0, 0) + TapRow(0) + kOk,
         {kRegular, 2.0f, kOwnPrice, 0, 5.0f},
         nullptr},
        {"change of an own price",
         kRegular,
         kOwnPrice,
         0,
         4.0f,
         TapKey(0, 0) + TapRow(0) + kOk,
         {kRegular, 2.0f, kOwnPrice, 0, 5.0f},
         nullptr},
        {"back to the regular price",
         kRegular,
         kOwnPrice,
         0,
         4.0f,
         TapKey(1, 0) + TapRow(0) + kOk,
         {kRegular, 2.0f, 0, 0, 0.0f},
         nullptr},
        {"regular price refused",
         kRegular,
         kOwnPrice,
         0,
         4.0f,
         TapKey(1, 0) + TapRow(0) + kEsc,
         {kRegular, 2.0f, kOwnPrice, 0, 4.0f},
         nullptr},
        // Nothing to ask: the line already has the regular price.
        {"regular price of a regular line",
         kRegular,
         0,
         0,
         0.0f,
         TapKey(1, 0) + TapRow(0),
         {kRegular, 2.0f, 0, 0, 0.0f},
         nullptr},
        {"item no longer live",
         kNotLive,
         0,
         0,
         0.0f,
         TapKey(0, 0) + TapRow(0) + kOk,
         {kNotLive, 2.0f, 0, 0, 0.0f},
         "Not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        OrderMessages::Texts().clear();
        PutLine(0, c.item, 2.0f, 0.0f, c.flags, c.packed, c.price);
        COrderScreen screen(g_orderDoc, 0);
        RunUntilEnd(screen, c.script);
        EXPECT_EQ(Lines(), std::vector<Line>{c.after});
        // The percent bit must be gone even in the case that starts with it; otherwise the new
        // price of 5.00 would be read as a discount of 5 percent.
        EXPECT_EQ(g_orderDoc.LiveData().GetLinePacked(0, 0) & kPercent, 0);
        EXPECT_EQ(Messages(), c.message != nullptr ? std::vector<std::string>{c.message}
                                                   : std::vector<std::string>{});
        // The override ends in every case.
        EXPECT_FALSE(screen.overrideArmed);
    }
}

// One touch puts the discount on the main line and its modifier together, the next takes it off
// both. The script touches the modifier's row first and the main row the second time, so both ways
// of reaching the main line are covered.
TEST_F(LinePrices, PlusDiscountTogglesTheLineDiscountWithItsSlip) {
    PutLine(0, kRegular, 2.0f);
    PutLine(1, kModifier, 2.0f, 0.0f, kAttached);
    COrderScreen screen(g_orderDoc, 0);
    RunUntilEnd(screen, TapKey(0, 1) + TapRow(1));
    const OrderDataRecord& d = g_orderDoc.LiveData();
    EXPECT_EQ(d.GetLinePacked(0, 0), kPercent);
    EXPECT_EQ(d.GetLinePrice(0, 0), 10.0f);
    // The modifier follows its main line.
    EXPECT_EQ(d.GetLinePacked(0, 1), kPercent);
    EXPECT_EQ(d.GetLinePrice(0, 1), 10.0f);
    EXPECT_FALSE(screen.discountArmed);
    EXPECT_TRUE(g_orderDoc.IsModified());
    const std::string slip = Printed();
    // The amount is that of the main line before the discount: 2 x 3.50 makes 7.00. Neither the 10
    // percent nor the modifier's price enters into it.
    EXPECT_NE(slip.find("[ST][LARGE]2 Item10[/ST][/LARGE][CR][LF]"
                        "[LARGE][ST]AMOUNT $7.00[/ST][/LARGE][CR][LF]"
                        "[LARGE][ST][STAFF 10%][/ST][/LARGE][CR][LF]"
                        "[LARGE][ST]Table#12[/ST][/LARGE][CR][LF]"
                        "[LF][CENTER][ST]Julie[/ST][/CENTER]"),
              std::string::npos)
        << slip;

    // Pressed again on the discounted line, the discount goes and no slip
    // is printed.
    g_printJob.ResetText(nullptr);
    // The length is taken after the reset and compared later, so the check doesn't depend on the
    // print text being empty after a reset.
    const int32_t before = g_printJob.GetTextLength();
    RunUntilEnd(TapKey(0, 1) + TapRow(0));
    EXPECT_EQ(d.GetLinePacked(0, 0), 0);
    EXPECT_EQ(d.GetLinePacked(0, 1), 0);
    EXPECT_EQ(g_printJob.GetTextLength(), before);

    // A line of its own price takes no discount.
    OrderMessages::Texts().clear();
    PutLine(0, kRegular, 2.0f, 0.0f, kOwnPrice, 0, 4.0f);
    COrderScreen again(g_orderDoc, 0);
    RunUntilEnd(again, TapKey(0, 1) + TapRow(0) + kOk);
    EXPECT_EQ(d.GetLinePacked(0, 0), 0);
    EXPECT_EQ(d.GetLinePrice(0, 0), 4.0f);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Not available"});
    EXPECT_FALSE(again.discountArmed);
}

// A two-for-one item added from its key prints its slip with the line's
// quantity, not its price.
TEST_F(LinePrices, TwoForOneKeyPrintsTheSlipOfItsLine) {
    constexpr int32_t kTwoForOne = 21;
    Item({kTwoForOne, kItemTypeTwoForOneItem, 4.0f});
    // Uses the cell in column 1, row 1, because SetUp has put the price and discount keys on the
    // other three.
    ItemKey(0, 1, 1, kTwoForOne);
    RunUntilEnd(TapKey(1, 1));
    const std::string slip = Printed();
    EXPECT_NE(slip.find("[ST][LARGE]1 Item21[/ST][/LARGE][CR][LF]"
                        "[LARGE][ST][2 FOR 1][/ST][/LARGE][CR][LF]"
                        "[LARGE][ST]Table#12[/ST][/LARGE]"),
              std::string::npos)
        << slip;
}

// A service key's function code is 3 plus the service number, and its caption counts from one, so
// code 5 is service 2 and reads "Svc 3". A touched line takes the service as its course in the
// upper four bits of its packed byte: course 2 with price mode 1 gives 2 x 16 + 1 = 33.
TEST_F(LineCommands, RowsTouchedAfterAServiceKeyTakeItsCourse) {
    Key(0, 0, 0, 3 + 2, 0, "Svc 3"); // service number 2
    Key(0, 1, 0, 3 + 4, 0, "Svc 5");
    SetByte(24, 1);
    SetByte(570, 1);
    struct Case {
        const char* name;
        std::string script;
        uint8_t courses[4]; // of lines 0..3
    };
    const Case cases[] = {
        // New lines and their attached lines take the course, sent lines
        // keep theirs.
        {"rows after the key", TapKey(0, 0) + TapRow(0) + TapRow(2) + TapRow(3), {2, 2, 0, 2}},
        {"a second key", TapKey(0, 0) + TapRow(0) + TapKey(1, 0) + TapRow(3), {2, 2, 0, 4}},
        {"other input ends it", TapKey(0, 0) + kTapUp + TapRow(0), {0, 0, 0, 0}},
        {"no key", TapRow(0), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        PutLine(0, kRegular, 1.0f, 0.0f, 0, 1);
        PutLine(1, kModifier, 1.0f, 0.0f, kAttached, 1);
        // Sent quantity equals quantity, so this line is held by the server and must keep course 0
        // even when its row is touched.
        PutLine(2, kRegular, 1.0f, 1.0f, 0, 1);
        PutLine(3, kCounted, 1.0f, 0.0f, 0, 1);
        RunUntilEnd(c.script);
        for (int32_t l = 0; l < 4; ++l) {
            // The price mode in the low bits stays.
            EXPECT_EQ(g_orderDoc.LiveData().GetLinePacked(0, l), (c.courses[l] << 4) | 1) << l;
        }
    }

    // Without option 570 bit 1 the key only sets the service number.
    SetByte(570, 0);
    g_orderDoc.Clear();
    g_orderDoc.LiveData().SetOrderNumber(112);
    PutLine(0, kRegular, 1.0f);
    RunUntilEnd(TapKey(0, 0) + TapRow(0));
    EXPECT_EQ(g_orderDoc.LiveData().GetLinePacked(0, 0), 0);
    EXPECT_EQ(g_orderDoc.GetServiceNumber(), 2);
}

} // namespace
