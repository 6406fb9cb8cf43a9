// The remark-quantity ladders against their bytes, their cache file and the
// entry reads that ladder pricing uses.
#include "PricingTestSupport.h"

#include "catalogue/RemarkQuantityTable.h"

#include <memory>

namespace {

class RemarkQuantityTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Made anew for each test, after the base class has done its own setup, so no record
        // written by one test is seen by the next.
        m_table = std::make_unique<CRemarkQuantityTable>();
    }
    std::unique_ptr<CRemarkQuantityTable> m_table;
};

} // namespace

TEST_F(RemarkQuantityTest, RecordFieldsSitAtTheirOffsets) {
    // The last ladder is used, so the offsets are checked at the far end of the table: it starts
    // at 199 * 468 = 93,132 and ends at 93,600.
    RemarkQuantityRecord& r = m_table->Record(199);
    r.SetName("Garnitures");
    r.SetInForce(14, -3);
    r.SetPrice(14, 3, 1.25f);
    r.SetPrice(0, 0, 2.0f);
    const uint8_t* b = r.Bytes();
    EXPECT_STREQ(reinterpret_cast<const char*>(b), "Garnitures");
    // An entry takes 26 bytes from offset 25 on: the signed in-force byte, then the floats by
    // price mode. Entry 14 starts at 389, so its mode 3 price sits at 390 + 12 = 402.
    EXPECT_EQ(RawAt(b, 25 + 26 * 14, 1), -3);
    EXPECT_EQ(RawFloatAt(b, 25 + 26 * 14 + 1 + 4 * 3), 1.25f);
    EXPECT_EQ(RawFloatAt(b, 25 + 1), 2.0f);
    // Entry 14 ends where the unread tail begins.
    EXPECT_EQ(25 + 26 * 15, 415);
    EXPECT_EQ(m_table->GetData() + 199 * 468, b);
    EXPECT_EQ(m_table->GetDataSize(), 93600);
    EXPECT_STREQ(m_table->GetNameAt(250), "Garnitures");
    EXPECT_TRUE(m_table->IsUsed(199));
    EXPECT_FALSE(m_table->IsUsed(0));
}

TEST_F(RemarkQuantityTest, EntriesOfALadder) {
    // 2.00, 1.50, 1.00 in price mode 0; entry 3 is not in force.
    RemarkQuantityRecord& r = m_table->Record(4);
    const float prices[] = {2.00f, 1.50f, 1.00f};
    for (int32_t j = 0; j < 3; ++j) {
        r.SetInForce(j, 1);
        r.SetPrice(j, 0, prices[j]);
        r.SetPrice(j, 3, prices[j] + 10);
    }
    // The in-force byte of entry 3 stays 0, yet the case below still reads 0.75: a caller has to
    // ask GetEntryByte before it uses the value.
    r.SetPrice(3, 0, 0.75f);
    r.SetInForce(14, 1);
    r.SetPrice(14, 2, 0.25f);
    const struct {
        int32_t ladder, entry, mode;
        int32_t inForce;
        double price;
    } cases[] = {
        {4, 0, 0, 1, 2.00},  {4, 1, 0, 1, 1.50},  {4, 2, 0, 1, 1.00},
        {4, 3, 0, 0, 0.75},  {4, 2, 3, 1, 11.00}, {4, 2, 9, 1, 11.00}, // mode clamped to 3
        {4, 0, -1, 1, 2.00}, {4, 14, 2, 1, 0.25}, {4, 15, 2, 0, 0.0},  // only 0..14 exist
        {4, -1, 0, 0, 0.0},  {5, 0, 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ladder << " " << c.entry << " " << c.mode);
        EXPECT_EQ(m_table->GetEntryByte(c.ladder, c.entry), c.inForce);
        EXPECT_DOUBLE_EQ(m_table->GetEntryValue(c.ladder, c.entry, c.mode), c.price);
    }
    // A ladder number outside 0..199 reads the nearest ladder.
    m_table->Record(0).SetInForce(0, 7);
    // The 7 also shows that the byte comes back as stored, not turned into 0 or 1.
    EXPECT_EQ(m_table->GetEntryByte(-20, 0), 7);
}

TEST_F(RemarkQuantityTest, CacheFileRoundTrips) {
    // A missing file is an empty table.
    m_table->Record(3).SetName("stale");
    m_table->Load();
    EXPECT_FALSE(m_table->IsUsed(3));

    // The period of 251 does not divide the record size of 468, so neighbouring records differ and
    // a shifted read would not match.
    for (int32_t i = 0; i < m_table->GetDataSize(); ++i)
        m_table->GetData()[i] = static_cast<uint8_t>(i % 251);
    m_table->Save();
    const std::string file = Read(CRemarkQuantityTable::kFileName);
    ASSERT_EQ(file.size(), 93600u);
    EXPECT_EQ(0, std::memcmp(file.data(), m_table->GetData(), 93600));
    auto reloaded = std::make_unique<CRemarkQuantityTable>();
    reloaded->Load();
    EXPECT_EQ(0, std::memcmp(reloaded->GetData(), m_table->GetData(), 93600));

    // A short file leaves the rest zero.
    Write(CRemarkQuantityTable::kFileName, std::string(468, 'A'));
    // The table still holds the pattern of the reload above, 217 at byte 468 and 227 at byte
    // 93,599, so the zeros show that Load clears what the file does not cover.
    reloaded->Load();
    EXPECT_EQ(reloaded->GetData()[467], 'A');
    EXPECT_EQ(reloaded->GetData()[468], 0);
    EXPECT_EQ(reloaded->GetData()[93599], 0);
}
