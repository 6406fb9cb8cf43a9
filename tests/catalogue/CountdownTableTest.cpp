// The countdown records against their bytes and the consumed counters; then,
// against the test server, the download with and without a time and the
// manager's countdown screen with what it sends.
#include "PricingTestSupport.h"

#include "catalogue/CountdownTable.h"
#include "flows/LinkFixture.h"
#include "link/LinkScreenFixture.h"
#include "sampledata/SamplePricing.h"
#include "support/ServerLog.h"

#include <memory>
#include <string>
#include <vector>

TEST(CountdownTable, RecordFieldsSitAtTheirOffsets) {
    auto table = std::make_unique<CCountdownTable>();
    CountdownRecord& r = table->Record(59);
    r.SetName("Plat du jour");
    r.SetQuantity(-12);
    r.SetAlarmLevel(300);
    const uint8_t* b = r.Bytes();
    EXPECT_STREQ(reinterpret_cast<const char*>(b), "Plat du jour");
    EXPECT_EQ(RawAt(b, 25, 2), -12);
    EXPECT_EQ(RawAt(b, 30, 2), 300);
    EXPECT_EQ(table->GetData() + 59 * 44, b);
    EXPECT_EQ(table->GetDataSize(), 2640);
    // Countdown numbers are clamped into 0..59.
    EXPECT_EQ(table->GetQuantity(75, 0), -12);
    EXPECT_EQ(table->GetAlarmLevel(75), 300);
    EXPECT_STREQ(table->GetNameAt(75), "Plat du jour");
    EXPECT_TRUE(table->IsUsed(59));
    EXPECT_FALSE(table->IsUsed(0));
}

TEST(CountdownTable, ConsumedCountersLowerTheRemainingQuantity) {
    auto table = std::make_unique<CCountdownTable>();
    table->Record(4).SetQuantity(5);
    // Adding three units takes minus the quantity off the counter.
    EXPECT_EQ(table->SubtractConsumed(4, -3), 1);
    EXPECT_EQ(table->GetQuantity(4, 1), 2);
    EXPECT_EQ(table->GetQuantity(4, 0), 5);
    // A void order gives units back.
    table->SubtractConsumed(4, 1);
    EXPECT_EQ(table->GetQuantity(4, 1), 3);
    table->SubtractConsumed(99, -1); // countdown 59
    EXPECT_EQ(table->GetQuantity(59, 1), -1);
    table->ClearConsumed();
    EXPECT_EQ(table->GetQuantity(4, 1), 5);
    EXPECT_EQ(table->GetQuantity(59, 1), 0);
    // The counters are not part of the record array the server fills.
    table->SubtractConsumed(0, -2);
    std::memset(table->GetData(), 0, CCountdownTable::kDataSize);
    EXPECT_EQ(table->GetQuantity(0, 1), -2);
}

namespace {

// The manager screen's keypad: extra buttons at the right, Ok and Cancel.
const std::string kTapShown = "tap 185 107\n";
const std::string kTapAdd = "tap 185 134\n";
const std::string kTapSubtract = "tap 185 161\n";
const std::string kTapOk = "tap 38 291\n";
const std::string kTapCancel = "tap 104 291\n";

// Countdown n of the pick list (first column).
std::string TapCountdown(int n) {
    return "tap 60 " + std::to_string(28 + n * 273 / 10) + "\n";
}

// The headless screen with the test server on loopback and the link started
// for station 5.
class CountdownFlow : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        SetMasterStationSource(nullptr);
        m_table = std::make_unique<CCountdownTable>();
    }
    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        LinkScreen::TearDown();
    }

    // The server with its countdowns: the given ones, else the sample's.
    void StartServer(const CCountdownTable* countdowns = nullptr) {
        if (countdowns != nullptr) {
            m_share.MakeFolder("testserver");
            m_share.WriteFile("testserver/GETCOUNTDOWNS.bin",
                              std::string(reinterpret_cast<const char*>(
                                              const_cast<CCountdownTable*>(countdowns)->GetData()),
                                          CCountdownTable::kDataSize));
        }
        ASSERT_TRUE(m_server.Start(m_share.Path(), m_share.Join("server.log"), {}));
        g_serverLink = new CServerLink;
        ASSERT_EQ(g_serverLink->Initialize(5), 1);
    }

    std::vector<std::string> WaitLog(size_t count) const {
        return WaitLogLines(m_share.Join("server.log"), count, 10000);
    }

    PricingStrings m_strings;
    CTempDir m_share;
    CFlowServer m_server;
    std::unique_ptr<CCountdownTable> m_table;
};

} // namespace

TEST_F(CountdownFlow, DownloadSendsTheTimeOnlyWhenItIsValid) {
    StartServer();
    const int32_t times[] = {0, 399999999, 1797330000};
    for (int32_t t : times) {
        m_table->Record(kSampleCountdownDailySpecial).Clear();
        m_table->Download(t);
        EXPECT_STREQ(m_table->GetNameAt(kSampleCountdownDailySpecial), "Plat du jour");
        EXPECT_EQ(m_table->GetQuantity(kSampleCountdownCake, 0), 10);
    }
    std::vector<std::string> log = WaitLog(3);
    ASSERT_EQ(log.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(log[i].substr(0, 200));
        EXPECT_EQ(JsonField(log[i], "keyword"), "GETCOUNTDOWNS");
        EXPECT_EQ(JsonField(log[i], "result"), "ok");
        EXPECT_EQ(JsonField(log[i], "a"), "0");
        EXPECT_NE(log[i].find("{\"dir\":\"out\",\"size\":2640,\"wire\":2640"), std::string::npos);
    }
    EXPECT_EQ(JsonField(log[0], "b"), "0");
    EXPECT_EQ(log[0].find("\"dir\":\"in\""), std::string::npos);
    EXPECT_EQ(JsonField(log[1], "b"), "0");
    EXPECT_EQ(log[1].find("\"dir\":\"in\""), std::string::npos);
    // 1,797,330,000 = 0x6B211450, little-endian in one 500-byte block.
    EXPECT_EQ(JsonField(log[2], "b"), "1");
    EXPECT_NE(log[2].find("{\"dir\":\"in\",\"size\":4,\"wire\":500"), std::string::npos);
    EXPECT_NE(log[2].find("\"hex\":\"5014216b\""), std::string::npos);
}

TEST_F(CountdownFlow, DownloadWithoutALinkChangesNothing) {
    m_table->Record(3).SetQuantity(7);
    m_table->Download(1797330000);
    EXPECT_EQ(m_table->GetQuantity(3, 0), 7);
}

TEST_F(CountdownFlow, EditCountdownSendsTheNewCountAndTheServerKeepsIt) {
    // Seven countdowns of 10, and one close to the 16-bit limit.
    auto server = std::make_unique<CCountdownTable>();
    const char* const names[] = {"Add", "Sub", "Zero", "Enter", "Typed", "Shown", "Cancel"};
    for (int32_t n = 0; n < 7; ++n) {
        server->Record(n).SetName(names[n]);
        server->Record(n).SetQuantity(10);
    }
    server->Record(7).SetName("Limit");
    server->Record(7).SetQuantity(32760);
    StartServer(server.get());

    struct Case {
        int countdown;
        std::string keys;
        int32_t sent;           // 0: nothing sent
        bool rangeShot = false; // the range message is compared
    };
    const Case cases[] = {
        {0, "type 3\n" + kTapAdd, 13},
        // The count may become negative.
        {1, "type 15\n" + kTapSubtract, -5},
        // A result of 0 sends nothing.
        {2, "type 10\n" + kTapSubtract, 0},
        {3, "type 0\nkey ENTER\n", 0},
        {4, "type 25\n" + kTapOk, 25},
        {5, kTapShown, 0},
        {6, "type 4\n" + kTapCancel, 0},
        // Add or Substract with no entry sends nothing.
        {0, kTapAdd, 0},
        // 32,760 + 10 does not fit the server's 16 bits: refused with the
        // range message, nothing sent.
        // (The message box ignores an ENTER that follows a key within a
        // second.)
        {7, "type 10\n" + kTapAdd + "wait 1100\nshot countdown_range\nkey ENTER\n", 0, true},
        {7, "type 99999\nkey ENTER\nwait 1100\nkey ENTER\n", 0},
    };
    size_t expectedLines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Script(TapCountdown(c.countdown) + c.keys);
        RunCall([&] {
            m_table->EditCountdown();
            return 0;
        });
        if (c.rangeShot)
            ExpectShotIn("catalogue", "countdown_range");
        expectedLines += c.sent != 0 ? 2 : 1;
        std::vector<std::string> log = WaitLog(expectedLines);
        ASSERT_EQ(log.size(), expectedLines);
        const std::string& last = log.back();
        if (c.sent == 0) {
            EXPECT_EQ(JsonField(last, "keyword"), "GETCOUNTDOWNS");
            continue;
        }
        EXPECT_EQ(JsonField(last, "keyword"), "SETCOUNTDOWN");
        EXPECT_EQ(JsonField(last, "a"), std::to_string(c.countdown));
        EXPECT_EQ(JsonField(last, "b"), std::to_string(c.sent));
        EXPECT_EQ(last.find("\"dir\":"), std::string::npos); // no field either way
        // The terminal's own table waits for the next download.
        EXPECT_EQ(m_table->GetQuantity(c.countdown, 0), 10);
    }
    m_table->Download(0);
    EXPECT_EQ(m_table->GetQuantity(0, 0), 13);
    EXPECT_EQ(m_table->GetQuantity(1, 0), -5);
    EXPECT_EQ(m_table->GetQuantity(2, 0), 10);
    EXPECT_EQ(m_table->GetQuantity(4, 0), 25);
    EXPECT_EQ(m_table->GetQuantity(7, 0), 32760);
}

TEST_F(CountdownFlow, EditCountdownScreen) {
    StartServer();
    Script(TapCountdown(kSampleCountdownCake) + "type 3\nshot edit_countdown\n" + kTapCancel);
    RunCall([&] {
        m_table->EditCountdown();
        return 0;
    });
    ExpectShotIn("catalogue", "edit_countdown");
    // Leaving the list sends nothing more.
    Script("tap 197 302\n");
    RunCall([&] {
        m_table->EditCountdown();
        return 0;
    });
    EXPECT_EQ(WaitLog(2).size(), 2u);
}
