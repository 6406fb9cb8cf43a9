// The bill separation against the test server: bills kept, seats billed one
// by one or on the seat screen, the invoice numbers asked with
// "NUMEROFACTURES", and the chooser of the settle loop.
#include "../tables/TableFlowSupport.h"
#include "sampledata/SampleBilling.h"

#include "billing/BillSeparation.h"
#include "billing/PrintAndSettle.h"
#include "display/Colours.h"
#include "platform/Png.h"
#include "support/RefImage.h"

#include <cstring>

namespace {

// Each test fills the global order document with seats and bills, then runs the separation screen
// through Answer with a script of keys, taps and shots. Afterwards it reads the bills back from
// that document and the requests from the server's log. The script has to end on an Exit of the
// screen that is open at that moment.
class SeparationFlow : public TableFlow {
protected:
    static constexpr int32_t kDish = 31;
    // The chooser's Exit, and the seat screen's Individual.
    static constexpr const char* kChooserExit = "tap 200 300\n";
    static constexpr const char* kIndividual = "tap 40 277\n";
    // When the separation ends with a single bill the settlement screen opens directly, without
    // the chooser, and its Exit sits elsewhere.
    static constexpr const char* kSettlementExit = "tap 206 302\n";

    void SetUp() override {
        TableFlow::SetUp();
        TestItem dish{kDish};
        dish.regularPrice = 12.5f;
        PutItem(dish);
        // 112 makes this a table order; the last test switches to 50 for a quick-service order.
        OrderDataRecord& d = g_orderDoc.LiveData();
        d.SetOrderNumber(112);
        d.SetOrderState(0);
        // Nothing printed here: the printing flows print.
        g_orderDoc.ScreenArea().recorderSkip = 1;
    }
    void TearDown() override {
        // The setup is global and several tests change this byte, so it is put back before the
        // base fixture ends.
        g_commerceSetup.GetData()[450] = 0;
        TableFlow::TearDown();
    }

    // The id is remembered only after the store succeeded, since a failed ASSERT leaves the
    // function before the push_back.
    void PutItem(const TestItem& item) {
        ItemRecord record;
        record.SetText(ItemRecord::kName, ItemRecord::kNameSize, "Plat du jour");
        record.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(item.type));
        record.SetUInt8(ItemRecord::kCountPerUnit, 1);
        record.SetFloat(ItemRecord::kRegularPrice, item.regularPrice);
        // All four price levels get the same price, so the bills don't depend on which level is in
        // force.
        for (int32_t level = 0; level < 4; ++level)
            record.SetFloat(ItemRecord::PriceOffset(level, 0), item.regularPrice);
        record.SetInt32(ItemRecord::kState, 1);
        ASSERT_EQ(g_itemTable.StoreItem(record.Bytes(), item.id, -1), 1);
        m_items.push_back(item.id);
    }
    // A seat needs all of this to count as ordered: the line itself, the used mark on its block,
    // and the line count, which is kept by the document and not in the record. The seat index
    // counts from 0.
    static void Seat(int32_t seat, float quantity) {
        OrderDataRecord& d = g_orderDoc.LiveData();
        d.SetLineItem(seat, 0, kDish);
        d.SetLineQuantity(seat, 0, quantity);
        d.SetBlockUsed(seat, 1);
        g_orderDoc.SetLineCount(seat, 1);
    }
    // Bill entries name seats from 1, one more than the index Seat takes, because 0 means an empty
    // entry. SavedBill(0, 1, 4001) thus bills the seat made by Seat(0, ...).
    static void SavedBill(int32_t bill, int16_t seatRef, int32_t invoice) {
        OrderDataRecord& d = g_orderDoc.LiveData();
        d.SetBillEntry(bill, 0, seatRef);
        d.SetBillInt32(bill, OrderBillRecord::kInvoiceNumber, invoice);
    }
    static std::vector<int32_t> Invoices(int32_t count) {
        std::vector<int32_t> out;
        for (int32_t b = 0; b < count; ++b)
            out.push_back(g_orderDoc.LiveData().GetBillInt32(b, OrderBillRecord::kInvoiceNumber));
        return out;
    }
    // Callers ask for one bill more than they expect; the 0 at the end proves that no further bill
    // was made.
    static std::vector<int32_t> FirstSeats(int32_t count) {
        std::vector<int32_t> out;
        for (int32_t b = 0; b < count; ++b)
            out.push_back(g_orderDoc.LiveData().GetBillEntry(b, 0));
        return out;
    }
    // Works only after Answer has run a script with a "shot" of the same name, which writes the
    // picture read here. An unreadable picture ends the check before anything is compared.
    void ExpectShot(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &width, &height), 1);
        EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "billing", name));
    }
};

} // namespace

TEST_F(SeparationFlow, ThreeNewBillsAfterTwoKeptAreNumberedInTurn) {
    StartServer("invoice-number 6100\n");
    for (int32_t s = 0; s < 5; ++s)
        Seat(s, 1.0f);
    // Seats 1 and 2 already have bills with numbers of their own. Those numbers must stay, and
    // only seats 3 to 5 may get new ones.
    SavedBill(0, 1, 4001);
    SavedBill(1, 2, 4002);
    // Some seats are billed: No bills the others, each on its own bill;
    // then the chooser is left.
    EXPECT_EQ(Answer(std::string("key ESC\n") + kChooserExit,
                     [] { return RunBillSeparationScreen(g_orderDoc, 0); }),
              0);
    EXPECT_EQ(Invoices(5), (std::vector<int32_t>{4001, 4002, 6100, 6101, 6102}));
    EXPECT_EQ(FirstSeats(6), (std::vector<int32_t>{1, 2, 3, 4, 5, 0}));
    const auto lines = Log(2);
    ASSERT_GE(lines.size(), 1u);
    // One request asks for three numbers at once. The server answers with the first, 6100, and the
    // following bills count up from it to 6102.
    EXPECT_EQ(Requests(lines)[0], "NUMEROFACTURES 3 0");
    EXPECT_EQ(Note(lines[0]), "number 6100");
}

TEST_F(SeparationFlow, KeepCompleteOrRemake) {
    // No preset cash payment, so that the settlement screen offers Exit.
    g_commerceSetup.GetData()[450] = 0x10;
    StartServer("");
    using V = std::vector<int32_t>;
    const struct {
        const char* name;
        int32_t seats;
        int32_t billed;     // seats 1..billed on bills of their own
        uint8_t remakeBan;  // profile byte 36: not 0 forbids a remake
        const char* script; // the question's answer, if one is asked
        V firstSeats;
    } cases[] = {
        {"one billed seat: kept, nothing asked", 1, 1, 0, "", {1, 0}},
        {"all billed, no right: kept", 2, 2, 1, "", {1, 2, 0}},
        {"all billed, remake refused", 2, 2, 0, "key ESC\n", {1, 2, 0}},
        {"some billed, no right: the others", 3, 1, 1, "key ENTER\n", {1, 2, 3, 0}},
        {"some billed, kept as they are", 3, 1, 1, "key ESC\n", {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clear also wipes what SetUp put into the document, so the order number, the state and
        // the recorder skip are set again in each turn.
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        g_orderDoc.LiveData().SetOrderState(0);
        g_orderDoc.ScreenArea().recorderSkip = 1;
        SetProfileByte(36, c.remakeBan);
        for (int32_t s = 0; s < c.seats; ++s)
            Seat(s, 1.0f);
        for (int32_t b = 0; b < c.billed; ++b)
            SavedBill(b, static_cast<int16_t>(b + 1), 4001 + b);
        // The expected list ends with the 0 of the first unused bill, which isn't counted. {1, 0}
        // is one bill and is left from the settlement screen; {1, 2, 0} is two and is left from
        // the chooser.
        const int32_t bills = static_cast<int32_t>(c.firstSeats.size()) - 1;
        const std::string leave = bills > 1 ? kChooserExit : kSettlementExit;
        Answer(std::string(c.script) + leave,
               [] { return RunBillSeparationScreen(g_orderDoc, 0); });
        EXPECT_EQ(FirstSeats(bills + 1), c.firstSeats);
    }
    // The profile outlives the loop, so the last case's ban is lifted here.
    SetProfileByte(36, 0);
}

TEST_F(SeparationFlow, SeatScreenIndividualBillsAndTheChooser) {
    g_commerceSetup.GetData()[450] = 0x20;
    StartServer("");
    Seat(0, 2.0f);
    Seat(1, 1.0f);
    // The order in the script matters: the first shot shows the seat screen before Individual is
    // tapped, the second the chooser that follows it.
    EXPECT_EQ(Answer(std::string("shot separation_seats\n") + kIndividual + "shot bill_chooser\n" +
                         kChooserExit,
                     [] { return RunBillSeparationScreen(g_orderDoc, 0); }),
              0);
    EXPECT_EQ(FirstSeats(3), (std::vector<int32_t>{1, 2, 0}));
    // No bill was saved beforehand, so both seats need a number, and the two come in turn from a
    // single request.
    EXPECT_EQ(Invoices(2), (std::vector<int32_t>{kSampleNextInvoice, kSampleNextInvoice + 1}));
    const auto lines = Log(1);
    EXPECT_EQ(Requests(lines)[0], "NUMEROFACTURES 2 0");
    ExpectShot("separation_seats");
    ExpectShot("bill_chooser");
}

TEST_F(SeparationFlow, SelectedSeatKeepsAReadableTitle) {
    g_commerceSetup.GetData()[450] = 0x20;
    StartServer("");
    Seat(0, 1.0f);
    Seat(1, 1.0f);
    // The first seat is selected, then the screen is left by Exit.
    EXPECT_EQ(Answer("tap 60 80\nshot separation_seat_selected\ntap 197 303\n",
                     [] { return RunBillSeparationScreen(g_orderDoc, 0); }),
              0);
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(shots_ + "/separation_seat_selected.png", &pixels, &width, &height),
              1);
    // "Client#1" sits on the selected panel's top rows, away from its frame:
    // some of its pixels differ from the panel's fill.
    const auto fill = static_cast<uint16_t>(GetUiColor(78));
    int32_t inked = 0;
    // The window holds 62 by 10 pixels, 620 in all, stored row by row. More than 40 must differ,
    // which asks for visible letters without fixing their exact shape; the reference picture does
    // that.
    for (int32_t y = 25; y < 35; ++y)
        for (int32_t x = 30; x < 92; ++x)
            inked += pixels[static_cast<size_t>(y * width + x)] != fill ? 1 : 0;
    EXPECT_GT(inked, 40);
    ExpectShot("separation_seat_selected");
}

TEST_F(SeparationFlow, EmptyOrderShowsItsMessage) {
    StartServer("");
    // The message waits for the ENTER of the script, and the run then ends with 0 like the silent
    // case below.
    EXPECT_EQ(Answer("key ENTER\n", [] { return RunBillSeparationScreen(g_orderDoc, 0); }), 0);
    // A quick-service order without lines returns silently.
    g_orderDoc.LiveData().SetOrderNumber(50);
    // The empty script is the check: a message would wait for a key that never comes.
    EXPECT_EQ(Answer("", [] { return RunBillSeparationScreen(g_orderDoc, 0); }), 0);
    // Neither run may have sent the server anything, as there was nothing to number.
    EXPECT_TRUE(LogExactly(0).empty());
}
