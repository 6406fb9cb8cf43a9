// The central relay: packing and unpacking the blocks in the relay buffer,
// and the request and query against the test server playing the other
// region, with each of its answers and the time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../staff/StaffScreensTestSupport.h"
#include "delivery/DeliverySettings.h"

namespace {
using Part = CDeliverySettings::RelayPart;
using Reply = CDeliverySettings::ReplyPart;
} // namespace

TEST(CentralRelayPacking, BlocksAreCopiedBackToBackWithinTheBuffer) {
    auto settings = std::make_unique<CDeliverySettings>();
    EXPECT_EQ(settings->GetRelayBuffer(), nullptr);
    std::vector<uint8_t> big(CDeliverySettings::kRelayBufferSize, 7);
    const uint8_t a[3] = {1, 2, 3};
    const uint8_t b[2] = {9, 8};
    struct Case {
        const char* name;
        std::vector<Part> parts;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"no block", {}, 0},
        {"null and empty blocks skipped", {{nullptr, 5}, {a, 0}, {a, -4}, {a, 3}}, 3},
        {"two blocks", {{a, 3}, {b, 2}}, 5},
        {"499,999 bytes", {{big.data(), 499998}, {a, 1}}, 499999},
        {"500,000 bytes refused", {{big.data(), 499998}, {a, 2}}, -1},
        {"one block of 500,000 refused", {{big.data(), 500000}}, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(settings->PackCentralRequest(k.parts.data(), static_cast<int32_t>(k.parts.size())),
                  k.expected)
            << k.name;
    ASSERT_NE(settings->GetRelayBuffer(), nullptr);
    const uint8_t* buffer = settings->GetRelayBuffer();
    // Allocated once, whatever the packing did.
    const Part two[] = {{a, 3}, {b, 2}};
    ASSERT_EQ(settings->PackCentralRequest(two, 2), 5);
    EXPECT_EQ(settings->GetRelayBuffer(), buffer);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{1, 2, 3, 9, 8}));

    // Unpacked in the same order; a block that does not fit stops it.
    uint8_t x[3] = {};
    uint8_t y[2] = {};
    const Reply back[] = {{x, 3}, {nullptr, 4}, {y, 2}};
    EXPECT_EQ(settings->UnpackCentralReply(5, back, 3), 1);
    EXPECT_EQ(std::vector<uint8_t>(y, y + 2), (std::vector<uint8_t>{9, 8}));
    uint8_t z[2] = {0x55, 0x55};
    std::memset(x, 0, sizeof x);
    const Reply shorter[] = {{x, 3}, {z, 2}};
    EXPECT_EQ(settings->UnpackCentralReply(4, shorter, 2), 0);
    EXPECT_EQ(x[2], 3);
    EXPECT_EQ(z[0], 0x55);
    // Without a buffer nothing is unpacked.
    auto fresh = std::make_unique<CDeliverySettings>();
    EXPECT_EQ(fresh->UnpackCentralReply(5, back, 3), 0);
}

namespace {

class CentralRelay : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        StartServer("", LocalTime(2026, 12, 15, 12, 0));
    }
    // Table 105 is posted at region 2.
    void Control(const std::string& lines) {
        WriteControl("server-time " + std::to_string(LocalTime(2026, 12, 15, 12, 0)) +
                     "\nregion 105 2\n" + lines);
    }
    // A LOCKORDER of table 105 relayed to region 2 and its query.
    struct Outcome {
        int32_t id = 0;
        int32_t answered = -9;
        int32_t result = -9;
        int16_t status = 0x5555;
    };
    Outcome LockThroughRelay(const std::string& script = "") {
        Outcome o;
        o.id = m_settings->SendCentralRequest(1, "LOCKORDER", 105, 0, nullptr, 0);
        if (o.id < 0)
            return o;
        Script(script);
        o.answered = RunCall([&] {
            const Reply reply[] = {{&o.status, 2}};
            return m_settings->QueryCentralReply(o.id, &o.result, reply, 1);
        });
        return o;
    }
    std::unique_ptr<CDeliverySettings> m_settings = std::make_unique<CDeliverySettings>();
};

} // namespace

TEST_F(CentralRelay, EachAnswerOfTheOtherRegion) {
    struct Case {
        const char* control;
        std::string script; // dismisses the message, when there is one
        int32_t answered;
        int16_t status;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"", "", 1, 0, nullptr},
        {"relay-lock-status 254\n", "", 1, 254, nullptr},
        {"relay-not-ready 3\n", "", 1, 0, nullptr},
        {"relay-status 1\n", "key ENTER\n", 0, 0, "Error during\rtreatment"},
        {"relay-length -2\n", "key ENTER\n", 0, 0x5555, "Comm. error\rReq. not found"},
        {"relay-length -3\n", "key ENTER\n", 0, 0x5555, "Communication error"},
        // Longer than the buffer: never received, so not an answer.
        {"relay-length 600000\n", "key ENTER\n", 0, 0x5555, "Communication error"},
        // A short answer fills no block and still counts as the answer.
        {"relay-short 1\n", "", 1, 0x5555, nullptr},
        {"relay-length 0\n", "", 1, 0x5555, nullptr},
    };
    for (const Case& k : cases) {
        Control(k.control);
        RecordingButton::Texts().clear();
        const Outcome o = LockThroughRelay(k.script);
        EXPECT_GT(o.id, 0) << k.control;
        EXPECT_EQ(o.answered, k.answered) << k.control;
        EXPECT_EQ(o.status, k.status) << k.control;
        if (k.message != nullptr)
            EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{k.message}) << k.control;
        else
            EXPECT_TRUE(RecordingButton::Texts().empty()) << k.control;
    }
    // The requests were numbered from 1 and named their inner command.
    const std::vector<std::string> notes = NotesOf("DELIVERYCENTRALREQUEST");
    ASSERT_EQ(notes.size(), cases.size());
    EXPECT_EQ(notes[0], "request 1 target 1 inner LOCKORDER a 105 b 0 length 0 hash 811c9dc5");
    EXPECT_EQ(notes[2].substr(0, 10), "request 3 ");
    // Not ready three times: four queries.
    const std::vector<std::string> queries = NotesOf("DELIVERYCENTRALQUERY");
    EXPECT_EQ(std::count(queries.begin(), queries.end(), "request 3 length -1"), 3);
}

TEST_F(CentralRelay, QueryGivesUpAfterAMinuteWithoutAnswer) {
    Control("relay-never-ready 1\n");
    const uint32_t before = PlatGetTickCount();
    const Outcome o = LockThroughRelay("key ENTER\n");
    EXPECT_EQ(o.answered, 0);
    EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{"Communication error"});
    const uint32_t waited = PlatGetTickCount() - before;
    EXPECT_GE(waited, 60000u);
    EXPECT_LT(waited, 62000u);
}

TEST_F(CentralRelay, RefusedRequestsSendNothing) {
    const uint8_t a[4] = {1, 2, 3, 4};
    const Part one[] = {{a, 4}};
    EXPECT_EQ(m_settings->SendCentralRequest(1, "", 0, 0, one, 1), -1);
    EXPECT_EQ(m_settings->SendCentralRequest(1, nullptr, 0, 0, one, 1), -1);
    std::vector<uint8_t> big(CDeliverySettings::kRelayBufferSize);
    const Part tooBig[] = {{big.data(), CDeliverySettings::kRelayBufferSize}};
    EXPECT_EQ(m_settings->SendCentralRequest(1, "NEWORDER", 0, 0, tooBig, 1), -1);
    // Request number -2 is answered without an exchange.
    EXPECT_EQ(m_settings->QueryCentralReply(-2, nullptr, nullptr, 0), 1);
    EXPECT_TRUE(KeywordsSent().empty());
    // A number left at its preset is a failure.
    Control("relay-number -1\n");
    EXPECT_EQ(m_settings->SendCentralRequest(1, "UNLOCKORDER", 105, 0, nullptr, 0), -1);
}

TEST_F(CentralRelay, OrderBlocksTravelWholeAndTheResultComesBack) {
    std::vector<uint8_t> header(4704, 0x11);
    std::vector<uint8_t> order(351481);
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint8_t>(i * 7);
    const Part parts[] = {{header.data(), 4704}, {order.data(), 351481}};
    const int32_t id = m_settings->SendCentralRequest(2, "NEWORDER", 0, 0, parts, 2);
    ASSERT_GT(id, 0);
    int32_t result = 0;
    EXPECT_EQ(m_settings->QueryCentralReply(id, &result, nullptr, 0), 1);
    EXPECT_EQ(result, 3);
    const std::vector<std::string> notes = NotesOf("DELIVERYCENTRALREQUEST");
    ASSERT_EQ(notes.size(), 1u);
    // The server got both blocks back to back, byte for byte, and the
    // caller's blocks are as they were.
    uint32_t hash = 2166136261u;
    for (const std::vector<uint8_t>* block : {&header, &order})
        for (uint8_t byte : *block)
            hash = (hash ^ byte) * 16777619u;
    char expected[100];
    std::snprintf(expected, sizeof expected, "target 2 inner NEWORDER a 0 b 0 length 356185 hash %08x",
                  hash);
    EXPECT_NE(notes[0].find(expected), std::string::npos) << notes[0];
    EXPECT_EQ(header, std::vector<uint8_t>(4704, 0x11));
    for (size_t i = 0; i < order.size(); i += 4099)
        ASSERT_EQ(order[i], static_cast<uint8_t>(i * 7)) << i;
}
