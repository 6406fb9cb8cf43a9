/*
 * Loads the caller ID lines over a link to the test server and compares all 672 bytes with the
 * built-in sample or a fixture file. A null argument makes the settings ask the server, while a
 * given block is taken without a request. The server's log then shows which requests reached it.
 */
#include "flows/LinkFixture.h"

#include <cstring>
#include <vector>

#include "delivery/DeliverySettings.h"
#include "sampledata/SampleDelivery.h"

TEST_F(LinkFlow, CallerIdLinesAreFetchedWhenNoneAreGiven) {
    ASSERT_TRUE(StartServer());
    StartLink(4);
    CDeliverySettings settings;
    EXPECT_EQ(settings.LoadCallerIdLines(nullptr), 1);
    std::vector<uint8_t> sample(672);
    BuildSampleCallerIdLines(sample.data());
    EXPECT_EQ(std::memcmp(settings.GetCallerIdLines(), sample.data(), 672), 0);

    // The share's fixture replaces the sample.
    m_share.MakeFolder("testserver");
    const std::vector<uint8_t> fixture = Pattern(672);
    {
        // The inner scope closes the stream, so the file is whole on disk before the next load
        // makes the server read it.
        std::ofstream out(m_share.Join("testserver/GETCALLERIDLINES.bin"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(fixture.data()), 672);
    }
    EXPECT_EQ(settings.LoadCallerIdLines(nullptr), 1);
    EXPECT_EQ(std::memcmp(settings.GetCallerIdLines(), fixture.data(), 672), 0);

    std::vector<std::string> log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    for (const std::string& line : log) {
        EXPECT_EQ(JsonField(line, "keyword"), "GETCALLERIDLINES");
        EXPECT_EQ(JsonField(line, "a"), "0");
        EXPECT_EQ(JsonField(line, "b"), "0");
        EXPECT_EQ(JsonField(line, "result"), "ok");
        EXPECT_NE(line.find("{\"dir\":\"out\",\"size\":672,\"wire\":672"), std::string::npos);
    }
}

TEST_F(LinkFlow, CallerIdLinesStayWhenTheRequestCannotOpen) {
    ASSERT_TRUE(StartServer());
    CServerLink* link = StartLink(4);
    CDeliverySettings settings;
    const std::vector<uint8_t> before = Pattern(672);
    settings.LoadCallerIdLines(before.data());
    // Only one request is open at a time.
    ASSERT_EQ(link->OpenRequest("TESTECHO", 0, 0), 1);
    EXPECT_EQ(settings.LoadCallerIdLines(nullptr), 0);
    int32_t size = 0;
    link->SendBlock(&size, sizeof size);
    link->CloseRequest();
    EXPECT_EQ(std::memcmp(settings.GetCallerIdLines(), before.data(), 672), 0);
    std::vector<std::string> log = WaitLog(1);
    // Only the request held open is logged: the load from memory and the refused load both sent
    // nothing.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "TESTECHO");
}
