// The tip declaration record: its fields at their offsets, whether a
// declaration is made, the percentage text of the reading report, and the
// "GETDECLARATION" / "PUTDECLARATION" exchanges with the bytes the station
// does not use travelling back as they came.
#include "ReadingTestSupport.h"
#include "sampledata/SampleTips.h"

namespace {

using TipDeclaration = ReadingTest;

// A field is either set by name and read back at its raw offset, or, for the time, the transfers
// in and the team flag, written raw and read by name. Using the named pair on both sides would let
// a wrong offset cancel itself out.
TEST(TipRecords, FieldsAtTheirOffsets) {
    DeclarationRecord r;
    r.SetNetSales(1.0f);
    r.SetNoContributionSales(2.0f);
    r.SetCashTips(3.0f);
    r.SetChargedTips(4.0f);
    r.SetTransfersOut(5.0f);
    r.SetDeclaredFlag(1);
    r.SetNoContributionDiscount(6.0f);
    r.SetInt32(12, 400000000);
    r.SetFloat(32, 7.0f);
    r.SetInt8(49, 1);
    const auto floatAt = [&r](size_t at) { return r.GetFloat(at); };
    EXPECT_EQ(floatAt(16), 1.0f);
    EXPECT_EQ(floatAt(20), 2.0f);
    EXPECT_EQ(floatAt(24), 3.0f);
    EXPECT_EQ(floatAt(28), 4.0f);
    EXPECT_EQ(floatAt(36), 5.0f);
    EXPECT_EQ(r.GetInt8(48), 1);
    EXPECT_EQ(floatAt(58), 6.0f);
    EXPECT_EQ(r.GetTime(), 400000000);
    EXPECT_EQ(r.GetTransfersIn(), 7.0f);
    EXPECT_EQ(r.GetTeamFlag(), 1);

    TipTransferBlock given;
    // Entries are four-byte floats, so 199 lies at byte 796 and 200 at byte 800. The block thus
    // has 201 entries, and an index outside it is ignored on writing and reads 0 on getting.
    given.SetAmount(0, 1.5f);
    given.SetAmount(199, 2.5f);
    given.SetAmount(200, -3.5f);
    given.SetAmount(201, 9.0f); // beyond the block: ignored
    EXPECT_EQ(given.GetFloat(0), 1.5f);
    EXPECT_EQ(given.GetFloat(796), 2.5f);
    EXPECT_EQ(given.GetFloat(800), -3.5f);
    EXPECT_EQ(given.GetAmount(-1), 0.0f);
}

// The flag decides when it is set, and -1 counts as set; otherwise the time must lie from
// 400000000 to 2147000000, both ends included. The cases sit on those bounds and one step outside
// them.
TEST(TipRecords, IsTipDeclared) {
    const struct {
        int32_t time;
        int32_t flag;
        bool declared;
    } cases[] = {
        {0, 0, false},          {399999999, 0, false}, {400000000, 0, true},
        {2147000000, 0, true},  {2147000001, 0, false}, {0, 1, true},
        {-5, -1, true},
    };
    for (const auto& c : cases) {
        CReading reading;
        reading.GetDeclarationRecord().SetInt32(DeclarationRecord::kTime, c.time);
        reading.GetDeclarationRecord().SetDeclaredFlag(c.flag);
        EXPECT_EQ(reading.IsTipDeclared(), c.declared) << c.time << " " << c.flag;
    }
}

// A zero whole gives dashes instead of a division. From 100 to 200 percent the text is "100 "
// without a decimal, while 99.995 stays below that range and merely rounds to "100.0". Two
// negatives make a positive ratio, so -100 of -100 falls in the range as well.
TEST(TipRecords, FormatPercentOf) {
    const struct {
        double part, whole;
        const char* text;
    } cases[] = {
        {0, 0, "---"},       {5, 0, "---"},        {99.995, 100, "100.0"}, {100, 100, "100 "},
        {150, 100, "100 "},  {200, 100, "100 "},   {300, 100, "300.0"},   {-5, 100, "-5.0"},
        {250, 100, "250.0"}, {12.34, 100, "12.3"}, {-100, -100, "100 "},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CReading::FormatPercentOf(c.part, c.whole), c.text)
            << c.part << " of " << c.whole;
}

TEST_F(TipDeclaration, DeclarationTravelsBackAsItCame) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    CReading reading;
    ASSERT_EQ(reading.GetDeclaration(kSampleWaiter), 1);
    DeclarationRecord sample;
    BuildSampleDeclaration(kSampleWaiter, sample);
    EXPECT_EQ(Hex(reading.GetDeclarationRecord().Bytes(), 65), Hex(sample.Bytes(), 65));
    EXPECT_FALSE(reading.IsTipDeclared());
    EXPECT_EQ(reading.GetDeclarationRecord().GetTransfersIn(), kSampleDeclarationTransfersIn);

    reading.GetDeclarationRecord().SetCashTips(15.25f);
    reading.GetDeclarationRecord().SetTransfersOut(5.0f);
    TipTransferBlock given;
    given.SetAmount(kSampleCashier, 5.0f);
    given.SetAmount(200, -20.0f);
    ASSERT_TRUE(reading.PutDeclaration(kSampleWaiter, given));
    const std::vector<std::string> fields = FieldsIn("PUTDECLARATION");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], Hex(reading.GetDeclarationRecord().Bytes(), 65));
    // Two hex digits stand for one byte: digits 0, 80, 100 and 124 are bytes 0, 40, 50 and 62.
    // None of these stretches holds the cash tips at byte 24 or the transfers out at byte 36, so
    // they must still equal the sample.
    EXPECT_EQ(fields[0].substr(0, 24), Hex(sample.Bytes(), 12)) << "unused bytes echoed";
    EXPECT_EQ(fields[0].substr(80, 16), Hex(sample.Bytes() + 40, 8));
    EXPECT_EQ(fields[0].substr(100, 16), Hex(sample.Bytes() + 50, 8));
    EXPECT_EQ(fields[0].substr(124), Hex(sample.Bytes() + 62, 3));
    // 804 bytes are the 201 floats of the transfer block, entry 200 included.
    EXPECT_EQ(fields[1].size(), 804u * 2);
    EXPECT_EQ(NotesOf("PUTDECLARATION").back(),
              "employee 0 sales 640.25 nocontrib 0.00 cash 15.25 charged 0.00 out 5.00 declared 0 "
              "discount 0.00 to" +
                  std::to_string(kSampleCashier) + " 5.00 to200 -20.00");
    EXPECT_EQ(Requests(4)[0].substr(0, 16), "GETDECLARATION 0");

    // The server keeps it: the next fetch answers what was put.
    CReading again;
    // A second reading object is used so that the 15.25 can come from the server alone and not
    // from the record edited above.
    ASSERT_EQ(again.GetDeclaration(kSampleWaiter), 1);
    EXPECT_EQ(again.GetDeclarationRecord().GetCashTips(), 15.25f);
    // Paul's sample declaration is made.
    ASSERT_EQ(again.GetDeclaration(kSampleWaiterWithPassword), 1);
    EXPECT_TRUE(again.IsTipDeclared());
}

TEST_F(TipDeclaration, RequestsThatCannotOpen) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    CReading reading;
    reading.GetDeclarationRecord().SetCashTips(9.0f);
    // This request occupies the link, so the fetch and the put below cannot open their own. Both
    // must report failure, and the 9.00 set beforehand shows that a failed fetch does not clear
    // the record.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 1, 2), 1);
    EXPECT_EQ(reading.GetDeclaration(kSampleWaiter), 0);
    EXPECT_EQ(reading.GetDeclarationRecord().GetCashTips(), 9.0f) << "the record is unchanged";
    EXPECT_FALSE(reading.PutDeclaration(kSampleWaiter, TipTransferBlock()));
    g_serverLink->CloseRequest();
    EXPECT_TRUE(NotesOf("PUTDECLARATION").empty());
}

} // namespace
