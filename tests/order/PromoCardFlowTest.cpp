// Promo cards against the test server: one line and every eligible line
// made free and counted as sent, the refusals with their messages, and the
// slips of what was used and what remains.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "OrderFlowSupport.h"
#include "order/PromoCard.h"
#include "printing/PrintJob.h"

namespace {

class PromoCardFlow : public OrderFlow {
protected:
    void SetUp() override {
        OrderFlow::SetUp();
        m_share.WriteFile("file93.dat", "");
        m_share.MakeFolder("testserver");
        m_printEnabled = g_printJob.IsEnabled();
        m_printerKind = g_printJob.GetPrinterKind();
        m_defaultPrinter = g_printJob.GetDefaultPrinter();
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        for (int32_t id = 30; id <= 34; ++id)
            Item({id, kItemTypeRegular, 3.0f});
    }
    void TearDown() override {
        g_printJob.SetEnabled(m_printEnabled);
        g_printJob.SetPrinterKind(m_printerKind, 0);
        g_printJob.SetDefaultPrinter(m_defaultPrinter);
        OrderFlow::TearDown();
    }
    static void Line(int32_t seat, int32_t item, float q, uint8_t flags = 0) {
        ASSERT_EQ(g_orderDoc.AddLine(seat, item, 0, q, 0, 3.0, &flags, 0), 1);
    }
    static bool IsFree(int32_t seat, int32_t line) {
        return (g_orderDoc.LiveData().GetLinePacked(seat, line) & 8) != 0 &&
               g_orderDoc.LiveData().GetLinePrice(seat, line) == 100.0f &&
               g_orderDoc.GetSentQuantity(seat, line) ==
                   g_orderDoc.LiveData().GetLineQuantity(seat, line);
    }
    // A reply with item 32 x3 remaining until expiry, and the automatic
    // promo 2/5 of item 31.
    void WriteReply(const char* keyword, int32_t expiry) {
        uint8_t reply[340] = {};
        const uint16_t code = 33;
        const int16_t count = 3;
        std::memcpy(reply + 20, &code, 2);
        std::memcpy(reply + 22, &count, 2);
        std::memcpy(reply + 28, &expiry, 4);
        const uint16_t autoCode = 32;
        const int16_t first = 2;
        const int16_t second = 5;
        std::memcpy(reply + 240, &autoCode, 2);
        std::memcpy(reply + 242, &first, 2);
        std::memcpy(reply + 244, &second, 2);
        m_share.WriteFile(std::string("testserver/") + keyword + ".bin",
                          std::string(reinterpret_cast<const char*>(reply), sizeof reply));
    }
    // The slip from the card line to its end.
    static std::string Slip() {
        const std::string text(reinterpret_cast<const char*>(g_printJob.GetText()),
                               static_cast<size_t>(g_printJob.GetTextLength()));
        const size_t at = text.find("[ST]Card:");
        return at == std::string::npos ? std::string() : text.substr(at);
    }
    int32_t m_printEnabled = 0;
    int32_t m_printerKind = 0;
    int32_t m_defaultPrinter = 0;
};

} // namespace

TEST_F(PromoCardFlow, PromoCardMakesLinesFree) {
    WriteReply("CHECKITEMCARTEPROMO", 0);
    WriteReply("CHECKITEMCARTEPROMOMULTI", 0);
    Start("promo_result C1 -1\npromo_result C2 -2\npromo_result C3 -3\npromo_result C4 -4\n"
          "promo_result C5 -5\npromo_applies 0 1\n");
    Line(0, 30, 2.5f);
    Line(0, 31, 1, OrderLineBlock::kFlagModifier);
    Line(0, 33, 1, OrderLineBlock::kFlagOwnPrice);

    // Refusals change nothing; -5 shows nothing.
    for (const char* card : {"C1", "C2", "C3", "C4", "C5"}) {
        Script(std::string("type ") + card + "\nkey ENTER\nkey ENTER\n");
        EXPECT_EQ(RunCall([] { return RunPromoCard(g_orderDoc, 0, 0); }), 0) << card;
        EXPECT_FALSE(IsFree(0, 0)) << card;
    }
    EXPECT_EQ(OrderMessages::Texts(), (std::vector<std::string>{"Card not found", "Invalid item",
                                                                "Too many units", "Expired date"}));
    EXPECT_EQ(g_orderDoc.ScreenArea().promoCardUsed, 0);

    // Accepted: the line and its attached line are free and sent; 2.5 goes as 2.
    g_printJob.ResetText(nullptr);
    Script("type 12 [CUTTER]\nkey ENTER\n");
    EXPECT_EQ(RunCall([] { return RunPromoCard(g_orderDoc, 0, 0); }), 1);
    EXPECT_TRUE(IsFree(0, 0));
    EXPECT_TRUE(IsFree(0, 1));
    EXPECT_FALSE(IsFree(0, 2));
    EXPECT_EQ(g_orderDoc.ScreenArea().promoCardUsed, 1);
    // The server's notes show a card number as its last four characters.
    EXPECT_EQ(Note(5), "card ...TER] item 30 quantity 2 mode 0 level 0 result 0");
    EXPECT_EQ(Slip(), "[ST]Card:12 (CUTTER][/ST][CR][LF][LF][ST]Used:[/ST][CR][LF]"
                      "[ST]2 Item30[/ST][CR][LF][LF][ST]Remaining:[/ST][CR][LF]"
                      "[ST]3 Item32[/ST][CR][LF][LF][ST]Automatic promo:[/ST][CR][LF]"
                      "[ST]2/5 Item31[/ST][CR][LF]" +
                          std::string(GetStationResText(203)) + "[CUTTER]");

    // Free already, own price, an attached line: not offered.
    OrderMessages::Texts().clear();
    for (int32_t line : {0, 1, 2}) {
        Script("key ENTER\n");
        EXPECT_EQ(RunCall([=] { return RunPromoCard(g_orderDoc, 0, line); }), 0);
    }
    EXPECT_EQ(OrderMessages::Texts(),
              (std::vector<std::string>{"Item already free", "Not available", "Not available"}));

    // Every eligible line of seat 1: the reply's bytes choose the second.
    Line(1, 32, 1);
    Line(1, 34, 3);
    Line(1, 33, 1, OrderLineBlock::kFlagOwnPrice);
    g_printJob.ResetText(nullptr);
    Script("type 77\nkey ENTER\n");
    EXPECT_EQ(RunCall([] { return RunPromoCardAll(g_orderDoc, 1); }), 1);
    EXPECT_FALSE(IsFree(1, 0));
    EXPECT_TRUE(IsFree(1, 1));
    EXPECT_FALSE(IsFree(1, 2));
    EXPECT_EQ(Note(6), "card 77 lines 32x1 34x3 level 0 result 0");
    EXPECT_EQ(Slip(), "[ST]Card:77[/ST][CR][LF][LF][ST]Used:[/ST][CR][LF]"
                      "[ST]3 Item34[/ST][CR][LF][LF][ST]Remaining:[/ST][CR][LF]"
                      "[LF][ST]3 Item32[/ST][CR][LF][ST]Automatic promo:[/ST][CR][LF]"
                      "[ST]2/5 Item31[/ST][CR][LF]" +
                          std::string(GetStationResText(203)) + "[CUTTER]");
    // Seat 0 has no eligible line left.
    OrderMessages::Texts().clear();
    Script("key ENTER\n");
    EXPECT_EQ(RunCall([] { return RunPromoCardAll(g_orderDoc, 0); }), 0);
    EXPECT_EQ(OrderMessages::Texts(), (std::vector<std::string>{"Not available"}));
}
