// Leaving the order screen in process: the buttons that end it with their
// results, the send checks of "Send", "Print", "Table" and a Special menu
// transfer (the course to print, the voids question), "Exit" with its
// cancel permission, question and void log, and the start pages of "Menu".
#include "OrderScreenSupport.h"

#include "order/OrderScreen.h"
#include "staff/JobProfileTable.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kTapPrint = "tap 148 304\n";
constexpr const char* kTapClose = "tap 206 304\n";
constexpr const char* kTapTable = "tap 148 15\n";
constexpr const char* kTapInvoices = "tap 60 15\n";
constexpr const char* kTapNext = "tap 206 15\n";
constexpr const char* kTapPrevious = "tap 90 15\n";
constexpr const char* kTapGoto = "tap 32 15\n";
constexpr const char* kTapMenu = "tap 90 280\n";
constexpr const char* kTapSpecial = "tap 148 280\n";
// The extra button of a keypad box.
constexpr const char* kTapKeypadButton = "tap 185 107\n";
constexpr const char* kYes = "key ENTER\n";
constexpr const char* kNo = "key ESC\n";

constexpr int32_t kSteak = 10; // 3.50
constexpr int32_t kWine = 11;  // 2.00
constexpr int32_t kSauce = 12; // a modifier

class OrderLeave : public OrderScreenTest {
protected:
    void SetUp() override {
        OrderScreenTest::SetUp();
        Item({kSteak, kItemTypeRegular, 3.5f});
        Item({kWine, kItemTypeRegular, 2.0f});
        Item({kSauce, kItemTypeModifier, 0.5f});
        Layout(0, 2, 2);
        ForgetVoidLog();
    }
    void TearDown() override {
        ForgetVoidLog();
        OrderScreenTest::TearDown();
    }
    static void ForgetVoidLog() { const_cast<VoidLogRecord&>(g_orderDoc.GetVoidLog()).Clear(); }
    static JobProfileRecord& Profile() { return g_employeeTable.GetProfileTable().At(0); }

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
    static void Modified() { g_orderDoc.MarkBillChanged(0, 1); }
};

TEST_F(OrderLeave, ButtonsEndTheScreenWithTheirResults) {
    struct Case {
        const char* name;
        int32_t number; // order number
        int8_t mode;    // order mode
        std::string script;
        int32_t result;
        int32_t closeRequest;
    };
    const Case cases[] = {
        {"send", 112, 0, kTapSend, 1, 0},
        {"print", 112, 0, kTapPrint, 2, 0},
        {"close", 112, 0, kTapClose, 2, 1},
        {"table", 112, 0, kTapTable, -1, 0},
        {"next seat", 112, 0, kTapNext, 1001, 0},
        // No seat before the first: the screen goes on.
        {"previous on seat 0", 112, 0, std::string(kTapPrevious) + kTapExit, 27, 0},
        {"goto", 112, 0, std::string(kTapGoto) + "type 5\nkey ENTER\n", 1004, 0},
        {"goto out of range", 112, 0, std::string(kTapGoto) + "type 101\nkey ENTER\n" + kTapExit,
         27, 0},
        {"invoices", 50, 0, kTapInvoices, 4, 0},
        {"void", 50, 6, kTapSend, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(static_cast<int16_t>(c.number));
        g_orderDoc.LiveData().SetOrderMode(c.mode);
        EXPECT_EQ(RunScreen(c.script), c.result);
        EXPECT_EQ(g_orderDoc.ScreenArea().closeRequest[0], c.closeRequest);
    }
}

TEST_F(OrderLeave, CourseToPrintIsAskedWhenLaterCoursesWait) {
    SetByte(24, 1);
    SetByte(15, 16);
    struct Case {
        const char* name;
        std::string script;
        int32_t result;
        int32_t held; // the held course afterwards
    };
    // Held course 1, courses up to 3: the button offers 2, a typed 9 keeps 4
    // and a typed 0 keeps the held course.
    const Case cases[] = {
        {"button", std::string(kTapSend) + "shot print_service_course\n" + kTapKeypadButton, 1, 2},
        {"typed above", std::string(kTapSend) + "type 9\nkey ENTER\n", 1, 4},
        {"typed below", std::string(kTapSend) + "type 0\nkey ENTER\n", 1, 1},
        {"left", std::string(kTapSend) + kNo + kTapExit, 27, 1},
        // Table and Print send nothing to the kitchen: no question.
        {"table", kTapTable, -1, 1},
        {"print", kTapPrint, 2, 1},
        // A transfer of the Special menu asks it like a send.
        {"transfer", std::string(kTapSpecial) + "tap 41 44\n" + kTapKeypadButton, 201, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_orderDoc.LiveData().SetHeldServiceNumber(1);
        g_orderDoc.LiveData().SetHighestServiceNumber(3);
        EXPECT_EQ(RunScreen(c.script), c.result);
        EXPECT_EQ(g_orderDoc.LiveData().GetHeldServiceNumber(), c.held);
    }
    ExpectShotIn("order", "print_service_course");
}

TEST_F(OrderLeave, VoidsQuestionFollowsTheSendKind) {
    SetByte(144, 1);
    struct Case {
        const char* name;
        bool heldCourses; // settings options 24 and 15 bit 16
        std::string script;
        int32_t result;
        int32_t reprintFlag;
    };
    // A line of course 3 is reduced below what was sent; the held course
    // is 1. With held courses only the print counts every reduced line.
    const Case cases[] = {
        {"send", false, std::string(kTapSend) + kNo, 1, 157},
        {"send printing the voids", false, std::string(kTapSend) + kYes, 1, 0},
        {"send of a later course", true, kTapSend, 1, 0},
        {"print", true, std::string(kTapPrint) + kNo, 2, 157},
        {"table", false, std::string(kTapTable) + kNo, -1, 157},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetByte(24, c.heldCourses ? 1 : 0);
        SetByte(15, c.heldCourses ? 16 : 0);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        g_orderDoc.LiveData().SetHeldServiceNumber(1);
        g_orderDoc.LiveData().SetHighestServiceNumber(1);
        PutLine(0, kSteak, 1.0f, 2.0f, 0, 2 * 16);
        EXPECT_EQ(RunScreen(c.script), c.result);
        EXPECT_EQ(g_orderDoc.LiveData().GetReprintFlag(), c.reprintFlag);
    }
}

TEST_F(OrderLeave, ExitCancelsTheEntriesNeverSent) {
    // Two steaks never sent with their sauce, three wines of which one was
    // sent at their own price, and a steak sent whole.
    PutLine(0, kSteak, 2.0f);
    PutLine(1, kSauce, 2.0f, 0.0f, OrderLineBlock::kFlagModifier);
    PutLine(2, kWine, 3.0f, 1.0f, OrderLineBlock::kFlagOwnPrice, 1, 5.0f);
    PutLine(3, kSteak, 1.0f, 1.0f);
    Modified();
    // Asked once for the whole order.
    EXPECT_EQ(RunScreen(std::string(kTapExit) + kYes), 27);
    const VoidLogRecord& log = g_orderDoc.GetVoidLog();
    ASSERT_EQ(log.GetCount(), 2);
    EXPECT_EQ(log.GetEntryItem(0), kSteak);
    EXPECT_EQ(log.GetEntryQuantity(0), -2.0f);
    EXPECT_EQ(log.GetEntryPrice(0), 3.5f);
    EXPECT_EQ(log.GetEntryItem(1), kWine);
    EXPECT_EQ(log.GetEntryQuantity(1), -2.0f);
    EXPECT_EQ(log.GetEntryPrice(1), 5.0f);
    EXPECT_EQ(log.GetEntryMode(1), 1);
    // The lines themselves stay as they were.
    EXPECT_EQ(g_orderDoc.LiveData().GetLineQuantity(0, 0), 2.0f);
    EXPECT_EQ(g_orderDoc.LiveData().GetLineQuantity(0, 2), 3.0f);
    EXPECT_TRUE(OrderMessages::Texts().empty());
}

TEST_F(OrderLeave, ExitRefusalsKeepTheScreen) {
    struct Case {
        const char* name;
        bool allSent;
        bool promoCard;
        bool refuseCancel; // permission 15
        bool refuseVoid;
        std::string script; // after the touch of Exit
        int32_t result;
        bool notAvailable;
    };
    // A refused manager number (Escape at its prompt) or "No" keeps the
    // screen; Send then ends it.
    const Case cases[] = {
        {"cancel refused", false, false, true, false, std::string(kNo) + kYes + kTapSend, 1, true},
        {"question answered no", false, false, false, false, std::string(kNo) + kTapSend, 1, false},
        {"promo card without the void right", true, true, false, true,
         std::string(kNo) + kYes + kTapSend, 1, true},
        {"promo card with the void right", true, true, false, false, "", 27, false},
        {"everything sent", true, false, true, false, "", 27, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(112);
        Profile().Clear();
        if (c.refuseCancel)
            Profile().SetUInt8(153, 0x80);
        if (c.refuseVoid)
            Profile().SetInt8(28, 1);
        PutLine(0, kSteak, 2.0f, c.allSent ? 2.0f : 0.0f);
        Modified();
        g_orderDoc.ScreenArea().promoCardUsed = c.promoCard ? 1 : 0;
        OrderMessages::Texts().clear();
        ForgetVoidLog();
        EXPECT_EQ(RunScreen(kTapExit + c.script), c.result);
        EXPECT_EQ(Said("Not available"), c.notAvailable);
        EXPECT_EQ(g_orderDoc.GetVoidLog().GetCount(), 0);
    }
    Profile().Clear();
}

TEST_F(OrderLeave, MenuOffersTheStartPagesOrGoesBack) {
    Layout(1, 2, 2);
    Layout(2, 2, 2);
    PageRecord(0).SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, "Starters");
    PageRecord(1).SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, "Mains");
    PageRecord(2).SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, "Wines");
    // Start pages 0, 2, 0, 1, 0: three buttons, in that order.
    const int16_t starts[] = {0, 2, 0, 1, 0};
    for (int32_t k = 0; k < 5; ++k)
        Profile().SetInt16(static_cast<size_t>(JobProfileRecord::kStartPages + 2 * k), starts[k]);
    g_orderDoc.SetKeyPage(0);
    EXPECT_EQ(
        RunScreen(std::string(kTapMenu) + "shot menu_start_pages\n" + "tap 60 170\n" + kTapExit),
        27);
    ExpectShotIn("order", "menu_start_pages");
    EXPECT_EQ(g_orderDoc.GetCurrentKeyPage(), 2);
    // "Menu" again closes the panel and changes nothing.
    EXPECT_EQ(RunScreen(std::string(kTapMenu) + kTapMenu + kTapExit), 27);
    EXPECT_LE(g_orderDoc.GetPageDepth(), 1);
    // With the history kept (option 175) "Menu" goes one page back.
    SetByte(175, 1);
    g_orderDoc.ClearPageHistory();
    g_orderDoc.PushPage(0, 1, 0);
    g_orderDoc.PushPage(1, 1, 0);
    EXPECT_EQ(RunScreen(std::string(kTapMenu) + kTapExit), 27);
    EXPECT_EQ(g_orderDoc.GetCurrentKeyPage(), 0);
    Profile().Clear();
    // Pages 1 and 2 are emptied here: the fixture empties only page 0.
    for (int32_t page : {1, 2})
        std::memset(PageRecord(page).Bytes(), 0, KeyPageRecord::kSize);
}

} // namespace
