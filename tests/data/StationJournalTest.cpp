// The station's journal: what it holds survives an end of the program at any
// of its writes, entries go when they are done, and no card number, expiry,
// track or PIN reaches its file.
#include "support/DataFolder.h"

#include "data/StationJournal.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using J = CStationJournal;

std::vector<uint32_t> IdsOnDisk() {
    CStationJournal restarted;
    restarted.Load();
    std::vector<uint32_t> ids;
    for (const J::Entry& e : restarted.Entries())
        ids.push_back(e.id);
    return ids;
}

// Each step of a card payment and its save, as the terminal takes them: after
// each write a new start reads exactly what was written, and a sibling file
// half-written by a stop in the middle of the next write changes nothing.
TEST_F(DataFolderTest, StationJournalEachWriteIsWholeOnDiskAfterAStop) {
    CStationJournal journal;
    journal.Load();
    const char order[] = "order bytes as sent";
    const int32_t length = static_cast<int32_t>(sizeof order);
    struct Step {
        const char* what;
        std::vector<uint32_t> expected;
    };
    uint32_t card = 0;
    uint32_t save = 0;
    std::vector<Step> steps;
    const auto check = [&](const char* what, const std::vector<uint32_t>& expected) {
        EXPECT_EQ(IdsOnDisk(), expected) << what;
        // A stop while the next save wrote its sibling: the file stays whole.
        Write(std::string(J::kFileName) + ".new", "QJN1\x07");
        EXPECT_EQ(IdsOnDisk(), expected) << what << " (sibling left half-written)";
    };
    card = journal.BeginPayment(J::Kind::Card, 1, 101, 0, 0, 12, 5.00, "4111111111111111");
    check("card asked", {card});
    journal.SetRequestId(card, 77);
    check("request id known", {card});
    journal.SetApproved(card, 5.00, 77);
    check("approved", {card});
    save = journal.BeginSave("PUTTABLENOCOMMAND", 101, 1, 101, J::SaveReply::None,
                             {{&length, 4}, {order, length}});
    check("save asked", {card, save});
    journal.Finish(save);
    journal.FinishCarriedBy(101);
    check("save done", {});

    CStationJournal restarted;
    journal.BeginSave("PUTTABLEUNLOCK", 101, 1, 101, J::SaveReply::None, {{order, length}});
    restarted.Load();
    ASSERT_EQ(restarted.Entries().size(), 1u);
    const J::Entry& kept = restarted.Entries()[0];
    EXPECT_STREQ(kept.keyword, "PUTTABLEUNLOCK");
    EXPECT_EQ(kept.a, 101);
    EXPECT_EQ(kept.b, 1);
    ASSERT_EQ(kept.fields.size(), 1u);
    EXPECT_EQ(std::string(kept.fields[0].begin(), kept.fields[0].end()),
              std::string(order, sizeof order));
}

// Which entries a finished save, a paid-in or a reply takes away.
TEST_F(DataFolderTest, StationJournalDoneEntriesGo) {
    struct Case {
        const char* name;
        J::Kind kind;
        int32_t order;
        bool approved;
        int action; // 0 the order's save done, 1 a paid-in, 2 the entry's reply
        bool stays;
    };
    const Case cases[] = {
        {"approved card, its order saved", J::Kind::Card, 101, true, 0, false},
        {"card still asked, its order saved", J::Kind::Card, 101, false, 0, true},
        {"approved card, another order saved", J::Kind::Card, 102, true, 0, true},
        {"approved room charge, its order saved", J::Kind::RoomCharge, 101, true, 0, false},
        {"approved gift load, an order saved", J::Kind::GiftLoad, 101, true, 0, true},
        {"approved gift load, its paid-in", J::Kind::GiftLoad, 0, true, 1, false},
        {"gift load still asked, a paid-in", J::Kind::GiftLoad, 0, false, 1, true},
        {"member charge, its reply", J::Kind::MemberCharge, 101, false, 2, false},
    };
    for (const Case& c : cases) {
        CStationJournal journal;
        journal.Clear();
        const uint32_t id = journal.BeginPayment(c.kind, 0, c.order, 0, 1, 12, 3.15, "");
        if (c.approved)
            journal.SetApproved(id, 3.15, 5);
        if (c.action == 0)
            journal.FinishCarriedBy(101);
        else if (c.action == 1)
            journal.FinishGiftLoads();
        else
            journal.Finish(id);
        EXPECT_EQ(IdsOnDisk().size(), c.stays ? 1u : 0u) << c.name;
    }
    // A later save of the same order and keyword stands for the earlier one.
    CStationJournal journal;
    journal.Clear();
    const char first[] = "first";
    const char second[] = "second";
    journal.BeginSave("PUTTABLENOCOMMAND", 101, 1, 101, J::SaveReply::None, {{first, 5}});
    const uint32_t last =
        journal.BeginSave("PUTTABLENOCOMMAND", 101, 1, 101, J::SaveReply::None, {{second, 6}});
    EXPECT_EQ(IdsOnDisk(), (std::vector<uint32_t>{last}));
    // A save sent whole with no reply stays, Sent, until a later save of the
    // order stands for it, whatever its keyword; another order's does not.
    journal.SetSent(last);
    const uint32_t other =
        journal.BeginSave("PUTTABLEUNLOCK", 102, 1, 102, J::SaveReply::None, {{first, 5}});
    EXPECT_EQ(IdsOnDisk(), (std::vector<uint32_t>{last, other}));
    CStationJournal reread;
    reread.Load();
    ASSERT_NE(reread.Find(last), nullptr);
    EXPECT_EQ(reread.Find(last)->state, J::State::Sent);
    const uint32_t unlock =
        journal.BeginSave("PUTTABLEUNLOCK", 101, 1, 101, J::SaveReply::None, {{second, 6}});
    EXPECT_EQ(IdsOnDisk(), (std::vector<uint32_t>{other, unlock}));
}

// The card's text as each kind of entry gets it: only its last four digits
// reach the file, never the number, the expiry, the track's rest or a PIN.
TEST_F(DataFolderTest, StationJournalWritesNoCardSecret) {
    struct Case {
        const char* name;
        const char* card;
        const char* kept;
        std::vector<std::string> secrets;
    };
    const Case cases[] = {
        {"typed number", "4111111111111111", "1111", {"4111111111111111", "411111"}},
        {"track 2", ";4500000000000007=2812101?", "0007", {"4500000000000007", "2812", "=28"}},
        {"track 1",
         "%B4111111111111111^CARD/TEST^28121010000?",
         "1111",
         {"4111111111111111", "CARD/TEST", "2812"}},
        {"gift card", "6011000000001234", "1234", {"6011000000001234", "601100"}},
        {"short number", "123", "123", {}},
        {"no card", "", "", {}},
    };
    for (const Case& c : cases) {
        CStationJournal journal;
        journal.Clear();
        const uint32_t id = journal.BeginPayment(J::Kind::Card, 1, 101, 0, 0, 12, 5.00, c.card);
        journal.SetRequestId(id, 4242);
        EXPECT_STREQ(journal.Find(id)->tag, c.kept) << c.name;
        const std::string file = Read(J::kFileName);
        for (const std::string& secret : c.secrets)
            EXPECT_EQ(file.find(secret), std::string::npos) << c.name << ": " << secret;
        EXPECT_EQ(J::LastFourDigits(c.card), c.kept) << c.name;
    }
    // A room charge keeps the room.
    CStationJournal journal;
    journal.Clear();
    const uint32_t room = journal.BeginPayment(J::Kind::RoomCharge, 0, 112, 0, 0, 30, 62.94, "214");
    EXPECT_STREQ(journal.Find(room)->tag, "214");
}

// A file that does not parse whole (cut, a count past its bytes) starts an
// empty journal and is kept aside as it was.
TEST_F(DataFolderTest, StationJournalKeepsAsideAFileItCannotRead) {
    CStationJournal journal;
    journal.Clear();
    journal.BeginPayment(J::Kind::Card, 1, 101, 0, 0, 12, 5.00, "");
    const std::string whole = Read(J::kFileName);
    const std::string cut = whole.substr(0, whole.size() - 3);
    std::string countPast = whole;
    countPast[8] = 9;
    for (const std::string& bad : {cut, countPast, std::string("QJN1")}) {
        Write(J::kFileName, bad);
        CStationJournal restarted;
        restarted.Load();
        EXPECT_TRUE(restarted.Entries().empty());
        EXPECT_EQ(Read("journal.bad"), bad);
    }
}

} // namespace
