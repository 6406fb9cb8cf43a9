// The combo records against their bytes, and the matcher that counts how many
// times a combo is complete among the unsent lines of a seat.
#include "PricingTestSupport.h"

#include "catalogue/ComboTable.h"
#include "order/OrderDocument.h"

#include <memory>
#include <vector>

namespace {

constexpr int32_t kBurger = 5;
constexpr int32_t kFries = 6;
constexpr int32_t kCola = 7;
constexpr int32_t kJuice = 8;
constexpr int32_t kWater = 9;
constexpr int32_t kMeal = 50;
constexpr int32_t kGroup = 1; // combo 1 is the drinks choice group
constexpr int32_t kSeat = 4;

struct Line {
    int32_t item;
    float quantity;
    uint8_t flags = 0;
    bool sent = false; // held by the server already
};

struct Component {
    int32_t ref; // as stored: item id + 1, or a group reference
    int32_t quantity;
};

class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_orderDoc.Clear();
        m_table = std::make_unique<CComboTable>();
        // The drinks group: cola, juice or water, one of each.
        Define(kGroup, {{kCola + 1, 1}, {kJuice + 1, 1}, {kWater + 1, 1}}, 0);
    }
    void TearDown() override { g_orderDoc.Clear(); }

    void Define(int32_t combo, const std::vector<Component>& components, int32_t resultRef) {
        ComboRecord& r = m_table->Record(combo);
        r.Clear();
        r.SetName("Combo");
        for (size_t i = 0; i < components.size(); ++i) {
            r.SetComponentRef(static_cast<int32_t>(i), static_cast<uint16_t>(components[i].ref));
            r.SetQuantityByte(static_cast<int32_t>(i),
                              static_cast<uint8_t>(components[i].quantity - 1));
        }
        r.SetResultRef(static_cast<uint16_t>(resultRef));
    }

    // The seat's lines: those held by the server first, then the others.
    static void Seat(const std::vector<Line>& lines) {
        g_orderDoc.Clear();
        for (const Line& line : lines)
            if (line.sent)
                Add(line);
        g_orderDoc.TakeServerSnapshot();
        for (const Line& line : lines)
            if (!line.sent)
                Add(line);
    }
    static void Add(const Line& line) {
        ASSERT_EQ(g_orderDoc.AddLine(kSeat, line.item, 0, line.quantity, 0,
                                     COrderDocument::kKeepPrice, &line.flags, 0),
                  1);
    }

    std::unique_ptr<CComboTable> m_table;
};

} // namespace

TEST_F(ComboTest, RecordFieldsSitAtTheirOffsets) {
    ComboRecord& r = m_table->Record(3);
    r.SetName("Menu");
    r.SetComponentRef(9, 64050);
    r.SetResultRef(64000);
    r.SetFlags(ComboRecord::kFlagReplaceAtOnce);
    r.SetQuantityByte(9, 254);
    const uint8_t* b = r.Bytes();
    EXPECT_STREQ(reinterpret_cast<const char*>(b), "Menu");
    EXPECT_EQ(RawAt(b, 25 + 18, 2) & 0xFFFF, 64050);
    EXPECT_EQ(RawAt(b, 45, 2) & 0xFFFF, 64000);
    EXPECT_EQ(b[49], 1);
    EXPECT_EQ(b[59], 254);
    EXPECT_EQ(m_table->GetData() + 3 * 96, b);
    EXPECT_EQ(m_table->GetDataSize(), 9600);

    // Accessors clamp the combo into 0..99 and the component into 0..9; a
    // quantity byte of 255 still reads 255.
    EXPECT_EQ(m_table->GetComponentRef(3, 12), 64050);
    EXPECT_EQ(m_table->GetComponentQuantity(3, 9), 255.0);
    r.SetQuantityByte(0, 2);
    EXPECT_EQ(m_table->GetComponentQuantity(3, -1), 3.0);
    EXPECT_FALSE(m_table->IsFlag01Clear(3));
    EXPECT_TRUE(m_table->IsFlag01Clear(0));
    m_table->Record(99).SetName("Last");
    EXPECT_STREQ(m_table->GetNameAt(150), "Last");
}

TEST_F(ComboTest, CountsCompleteCombosAmongTheSeatsUnsentLines) {
    const std::vector<Component> burgerFries = {{kBurger + 1, 1}, {kFries + 1, 1}};
    struct Case {
        const char* name;
        std::vector<Component> components;
        int32_t resultRef;
        std::vector<Line> lines;
        double count;             // 0: not complete
        std::vector<double> used; // per line, in AddLine order of the unsent lines
    };
    const Case cases[] = {
        {"three burgers and two fries",
         burgerFries,
         kMeal + 1,
         {{kBurger, 3}, {kFries, 2}},
         2,
         {2, 2}},
        // Each attempt takes the first line that still holds enough.
        {"burgers on two lines",
         burgerFries,
         kMeal + 1,
         {{kBurger, 1}, {kBurger, 2}, {kFries, 2}},
         2,
         {1, 1, 2}},
        {"result field 0 never matches", burgerFries, 0, {{kBurger, 3}, {kFries, 2}}, 0, {}},
        {"result field above 64000 never matches",
         burgerFries,
         64001,
         {{kBurger, 3}, {kFries, 2}},
         0,
         {}},
        {"result 64000 is the last item",
         burgerFries,
         64000,
         {{kBurger, 1}, {kFries, 1}},
         1,
         {1, 1}},
        // One component is met by one line: two lines of 1 do not make 2.
        {"quantity 2 against lines of 1",
         {{kBurger + 1, 2}},
         kMeal + 1,
         {{kBurger, 1}, {kBurger, 1}},
         0,
         {}},
        {"group of quantity 2: two colas on a line",
         {{ComboRecord::kFirstGroupRef + kGroup, 2}},
         kMeal + 1,
         {{kCola, 2}},
         1,
         {2}},
        {"group of quantity 2: a cola and a juice",
         {{ComboRecord::kFirstGroupRef + kGroup, 2}},
         kMeal + 1,
         {{kCola, 1}, {kJuice, 1}},
         0,
         {}},
        // The first alternative that a line holds wins.
        {"group takes its first alternative a line holds",
         {{kBurger + 1, 1}, {ComboRecord::kFirstGroupRef + kGroup, 1}},
         kMeal + 1,
         {{kWater, 1}, {kBurger, 1}, {kJuice, 1}},
         1,
         {0, 1, 1}},
        {"sent lines do not count",
         burgerFries,
         kMeal + 1,
         {{kBurger, 2, 0, true}, {kFries, 2, 0, true}, {kFries, 1}},
         0,
         {}},
        {"modifier and popup answers do not count",
         burgerFries,
         kMeal + 1,
         {{kBurger, 1, 32}, {kFries, 1}, {kBurger, 1, 64}},
         0,
         {}},
        // Flag-1 lines are used only when the others complete nothing.
        {"flagged lines only as a second pass",
         burgerFries,
         kMeal + 1,
         {{kBurger, 1}, {kFries, 1, 1}, {kBurger, 1, 1}},
         1,
         {0, 1, 1}},
        {"unflagged lines first",
         burgerFries,
         kMeal + 1,
         {{kBurger, 1, 1}, {kFries, 1, 1}, {kBurger, 1}, {kFries, 1}},
         1,
         {0, 0, 1, 1}},
        {"no component is never complete", {}, kMeal + 1, {{kBurger, 1}}, 0, {}},
        {"other references are skipped",
         {{0, 1}, {64101, 1}, {kBurger + 1, 1}},
         kMeal + 1,
         {{kBurger, 2}},
         2,
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Define(0, c.components, c.resultRef);
        Seat(c.lines);
        double count = -7;
        double used[200];
        for (double& u : used)
            u = -7;
        const int32_t result = m_table->CountComplete(0, kSeat, &count, used);
        if (c.count == 0) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(count, -7); // nothing written
            EXPECT_EQ(used[0], -7);
            continue;
        }
        EXPECT_EQ(result, c.resultRef - 1);
        EXPECT_EQ(count, c.count);
        // The unsent lines follow the sent ones in the seat.
        int32_t sent = 0;
        for (const Line& line : c.lines)
            sent += line.sent ? 1 : 0;
        for (size_t i = 0; i < c.used.size(); ++i)
            EXPECT_EQ(used[sent + i], c.used[i]) << "line " << i;
        for (size_t i = sent + c.used.size(); i < 200; ++i)
            ASSERT_EQ(used[i], 0.0) << "line " << i;
    }
}

TEST_F(ComboTest, DeclinedUnitsAreNotOfferedAgain) {
    Define(0, {{kBurger + 1, 1}, {kFries + 1, 1}}, kMeal + 1);
    Seat({{kBurger, 3}, {kFries, 2}});
    double count = 0;
    double used[200] = {};
    ASSERT_EQ(m_table->CountComplete(0, kSeat, &count, used), kMeal);
    g_orderDoc.AddComboUsedQuantities(kSeat, used);
    EXPECT_EQ(m_table->CountComplete(0, kSeat, &count, nullptr), -1);
    // One more fries: one burger was left over, so one combo again.
    Add({kFries, 1});
    EXPECT_EQ(m_table->CountComplete(0, kSeat, &count, nullptr), kMeal);
    EXPECT_EQ(count, 1);
    // Another seat is not concerned.
    EXPECT_EQ(m_table->CountComplete(0, kSeat + 1, &count, nullptr), -1);
}
