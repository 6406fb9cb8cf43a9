// The payment mode table: its record layout through the accessors, the
// conversions, the card matching, mode numbers outside the table and the
// section of divers.dat it owns.
#include "BillTestSupport.h"
#include "data/StationOptions.h"
#include "payments/ClubMember.h"
#include "sampledata/SampleBilling.h"
#include "support/DataFolder.h"

#include <fstream>
#include <functional>
#include <string>

namespace {

using R = PaymentModeRecord;
using Predicate = std::function<bool(const CPaymentModeTable&, int32_t)>;

class PaymentModeTest : public BillRulesTest {
protected:
    // Byte 53 of the station options and byte 77 of the club member options are globals that
    // single tests switch on. Both go back to 0 here, so a test that fails halfway can't leave
    // them set for the next one.
    void TearDown() override {
        g_stationOptions.GetData()[53] = 0;
        g_clubMember.GetData()[77] = 0;
        BillRulesTest::TearDown();
    }
    // The reference points into the global table, so what a test writes through it is at once what
    // the accessors of g_paymentModes read.
    static PaymentModeRecord& Mode(int32_t mode) { return g_paymentModes.Record(mode); }
};

// Every row must give false on a cleared record and true once its single byte is written, which
// ties each accessor to one offset and value. The offsets are plain numbers rather than the
// record's constants, so a constant moved by mistake makes a row fail.
TEST_F(PaymentModeTest, EachTestReadsItsByte) {
    struct Case {
        const char* name;
        size_t offset;
        uint8_t value;
        Predicate test;
    };
    // Offsets 273 and 283 hold a choice, where 1 and 2 mean different rules, while 290 and 293
    // hold independent bits. Rows with a negated call cover bits that switch something off: a
    // cleared record is transferable, and bit 0x02 of byte 290 ends that. The two "without pad"
    // rows need only the kind byte, because clearing the record leaves its pad byte at 0.
    const Case cases[] = {
        {"active", 50, 1, [](auto& t, int32_t m) { return t.IsActive(m); }},
        {"asks card number", 271, 1, [](auto& t, int32_t m) { return t.AsksCardNumber(m); }},
        {"asks expiry", 272, 1, [](auto& t, int32_t m) { return t.AsksCardExpiry(m); }},
        {"asks receipt", 273, 1, [](auto& t, int32_t m) { return t.AsksReceipt(m); }},
        {"prints receipt", 273, 2, [](auto& t, int32_t m) { return t.PrintsReceipt(m); }},
        {"reprints bill", 274, 1, [](auto& t, int32_t m) { return t.ReprintsBillAsReceipt(m); }},
        {"card mode", 279, 1, [](auto& t, int32_t m) { return t.IsEftMode(m); }},
        {"pos pad", 280, 1, [](auto& t, int32_t m) { return t.UsesPosPad(m); }},
        {"paid-in mode", 281, 1, [](auto& t, int32_t m) { return t.IsOption281Set(m); }},
        {"quick paid-in", 282, 1, [](auto& t, int32_t m) { return t.IsQuickPaidIn(m); }},
        {"no change", 283, 1, [](auto& t, int32_t m) { return t.GivesNoChange(m); }},
        {"capped at balance", 283, 2, [](auto& t, int32_t m) { return t.IsCappedAtBalance(m); }},
        {"two copies", 288, 1, [](auto& t, int32_t m) { return t.PrintsTwoCopies(m); }},
        {"drawer totals", 290, 0x01, [](auto& t, int32_t m) { return t.HasOption293Bit1(m); }},
        {"listed when zero", 290, 0x20, [](auto& t, int32_t m) { return t.IsListedWhenZero(m); }},
        {"not transferable", 290, 0x02, [](auto& t, int32_t m) { return !t.IsTransferable(m); }},
        {"out of transactions", 290, 0x80,
         [](auto& t, int32_t m) { return !t.IsInPaymentTransactions(m); }},
        {"starred line", 293, 0x04, [](auto& t, int32_t m) { return t.HasOption293Bit4(m); }},
        {"icon fills", 293, 0x02, [](auto& t, int32_t m) { return t.GetIconPlacement(m) == 0; }},
        {"icon", 299, 'v', [](auto& t, int32_t m) { return t.HasIcon(m); }},
        {"kind 13 without pad", 289, 13,
         [](auto& t, int32_t m) { return t.IsKind13WithoutPosPad(m); }},
        {"kind 14 without pad", 289, 14,
         [](auto& t, int32_t m) { return t.IsKind14WithoutPosPad(m); }},
        {"fiscal category", 324, 3, [](auto& t, int32_t m) { return t.GetFiscalCategory(m) == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing per row removes the byte of the row before. Without it the rows that share an
        // offset or a record would no longer prove that their own byte is enough.
        Mode(7).Clear();
        EXPECT_FALSE(c.test(g_paymentModes, 7));
        Mode(7).SetUInt8(c.offset, c.value);
        EXPECT_TRUE(c.test(g_paymentModes, 7));
    }
}

// The kind accessors answer true for mode 7 with kinds 12, 15 and 16, but not for kind 3. Modes 35
// and 36, the room and member charges, refuse the same kinds because of their number alone.
TEST_F(PaymentModeTest, CardKindsNeedACardModeAndNeverRoomOrMemberCharges) {
    struct Case {
        int32_t mode;
        int8_t kind;
        bool kind12, kind15, kind16, any;
    };
    const Case cases[] = {
        {7, 12, true, false, false, true},    {7, 15, false, true, false, true},
        {7, 16, false, false, true, true},    {7, 3, false, false, false, false},
        {35, 12, false, false, false, false}, {36, 16, false, false, false, false}};
    for (const Case& c : cases) {
        Mode(c.mode).Clear();
        // Both flag bytes are set for each row, so a false answer for modes 35 and 36 comes from
        // the mode number and not from a missing flag.
        Mode(c.mode).SetUInt8(R::kEftMode, 1);
        Mode(c.mode).SetUInt8(R::kPosPad, 1);
        Mode(c.mode).SetInt8(R::kCardKind, c.kind);
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.kind));
        EXPECT_EQ(g_paymentModes.IsEftKind12(c.mode), c.kind12);
        EXPECT_EQ(g_paymentModes.IsEftKind15(c.mode), c.kind15);
        EXPECT_EQ(g_paymentModes.IsEftKind16(c.mode), c.kind16);
        EXPECT_EQ(g_paymentModes.IsEftKind12Or15Or16(c.mode), c.any);
        // The change rule byte is still 0 from Clear, yet modes 35 and 36 give no change, while
        // mode 7 with the same record does.
        const bool charge = c.mode == 35 || c.mode == 36;
        EXPECT_EQ(g_paymentModes.IsEftMode(c.mode), !charge);
        EXPECT_EQ(g_paymentModes.UsesPosPad(c.mode), !charge);
        EXPECT_EQ(g_paymentModes.GivesNoChange(c.mode), charge);
    }
}

// A rate of 0, 100 or -1 means the house currency, and then the symbol and the mode's own decimals
// are off even when their bytes are filled.
TEST_F(PaymentModeTest, ForeignCurrencyRatesSymbolsAndDecimals) {
    struct Case {
        int16_t rate;
        uint8_t decimals;
        bool foreign, symbol, own;
        int32_t decimalsRead;
    };
    // The decimals byte holds the count plus one, so 3 reads as 2 decimals, 1 as none, and 0 says
    // that the mode has no setting of its own. The value 9 is out of range: it doesn't count as an
    // own setting and reads as 3. GetDecimals doesn't look at the rate, as the rows with rate 0
    // and 100 still read 2.
    const Case cases[] = {{75, 3, true, true, true, 2},    {-1000, 1, true, true, true, 0},
                          {0, 3, false, false, false, 2},  {100, 3, false, false, false, 2},
                          {-1, 3, false, false, false, 2}, {75, 0, true, true, false, 0},
                          {75, 9, true, true, false, 3}};
    for (const Case& c : cases) {
        Mode(2).Clear();
        Mode(2).SetInt16(R::kExchangeRate, c.rate);
        Mode(2).SetUInt8(R::kDecimals, c.decimals);
        // Four characters are written without a terminator. The symbol must come back as three,
        // and byte 297, which held the X, must then be 0 in the record itself. Reading the symbol
        // can therefore change the table's bytes.
        std::memcpy(Mode(2).Bytes() + 294, "US$X", 4);
        SCOPED_TRACE(std::to_string(c.rate) + "/" + std::to_string(c.decimals));
        EXPECT_EQ(g_paymentModes.IsForeignCurrency(2), c.foreign);
        EXPECT_EQ(g_paymentModes.HasCurrencySymbol(2), c.symbol);
        EXPECT_EQ(g_paymentModes.HasOwnDecimals(2), c.own);
        EXPECT_EQ(g_paymentModes.GetDecimals(2), c.decimalsRead);
        EXPECT_STREQ(g_paymentModes.GetCurrencySymbol(2), "US$");
        EXPECT_EQ(Mode(2).GetUInt8(297), 0);
    }
}

// A positive rate is a percentage: 30 local at 75 is 30 / 0.75 = 40 foreign. A negative one is a
// multiplier: 2 local at -1000 is 2 x 1000 = 2000. The rates 0, 100 and -1 leave the amount as it
// is. The last argument is 1 from local to foreign and 0 for the way back.
TEST_F(PaymentModeTest, ConvertAmountBothWays) {
    struct Case {
        int16_t rate;
        double local, foreign;
    };
    const Case cases[] = {
        {75, 30, 40}, {-1000, 2, 2000}, {0, 12.5, 12.5}, {100, 12.5, 12.5}, {-1, 12.5, 12.5}};
    for (const Case& c : cases) {
        Mode(2).SetInt16(R::kExchangeRate, c.rate);
        EXPECT_NEAR(g_paymentModes.ConvertAmount(2, c.local, 1), c.foreign, 1e-9) << c.rate;
        EXPECT_NEAR(g_paymentModes.ConvertAmount(2, c.foreign, 0), c.local, 1e-9) << c.rate;
    }
}

// A card mode matches in one of two ways: the text CT followed by its kind number, or a card
// number whose first characters lie between two bounds. The kind is compared without leading
// zeros, so CT016 is not kind 16.
TEST_F(PaymentModeTest, MatchesCardByKindCodeOrRangePairs) {
    BuildSamplePaymentModes(g_paymentModes);
    const std::string visa = "4512345678901234";
    struct Case {
        int32_t mode;
        std::string card;
        bool matches;
    };
    const Case cases[] = {
        {kSampleModeFidelity, "CT16", true},
        {kSampleModeFidelity, "CT016", false},
        {kSampleModeFidelity, "CT12", false},
        {kSampleModeGiftCard, "CT12", true},
        {kSampleModeCash, "CT00", false}, // not a card mode
        {kSampleModeCard, visa, true},
        {kSampleModeCard, "4599999999999999", true},
        {kSampleModeCard, "4600000000000000", false},
        {kSampleModeCard, "449999999999999", false}, // 15 characters
        {kSampleModeCard, "45", false},              // shorter than the bounds
        {kSampleModeCard, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_paymentModes.MatchesCard(c.mode, c.card.c_str()), c.matches)
            << c.mode << " " << c.card;

    // Mode 35 is not excluded from the kind code.
    Mode(35).SetUInt8(R::kEftMode, 1);
    // The kind accessors refuse mode 35 whatever its bytes say, but MatchesCard goes by the kind
    // byte, so the two must not be merged into one check.
    Mode(35).SetInt8(R::kCardKind, 16);
    EXPECT_TRUE(g_paymentModes.MatchesCard(35, "CT16"));
    // Bounds of unequal lengths never match; a pair without lengths is skipped.
    PaymentModeRecord& card = Mode(kSampleModeCard);
    // Each bound takes 22 bytes: 16 of text, then a length byte at offset 16. Bounds 0 and 1 form
    // the first pair, 2 and 3 the second. Here the upper bound of the first pair is cut to two
    // characters, and the Visa number no longer matches.
    card.SetText(R::kCardRanges + 22 * 1, 16, "46");
    EXPECT_FALSE(g_paymentModes.MatchesCard(kSampleModeCard, visa.c_str()));
    card.SetText(R::kCardRanges + 22 * 1, 16, "4599");
    // The upper text has four characters again, so the refusal that follows can only come from the
    // two length bytes being 0.
    card.SetUInt8(R::kCardRanges + 16, 0);
    card.SetUInt8(R::kCardRanges + 22 + 16, 0);
    EXPECT_FALSE(g_paymentModes.MatchesCard(kSampleModeCard, visa.c_str()));
    // The second pair: lengths differ, the card's length must be one of them.
    card.SetText(R::kCardRanges + 22 * 2, 16, "37");
    // Both bounds are 37 and the two lengths are 15 and 16. Cards of 15 and 16 digits pass, and
    // the one of 17 fails although its prefix fits.
    card.SetUInt8(R::kCardRanges + 22 * 2 + 16, 15);
    card.SetText(R::kCardRanges + 22 * 3, 16, "37");
    card.SetUInt8(R::kCardRanges + 22 * 3 + 16, 16);
    EXPECT_TRUE(g_paymentModes.MatchesCard(kSampleModeCard, "371234567890123"));
    EXPECT_TRUE(g_paymentModes.MatchesCard(kSampleModeCard, "3712345678901234"));
    EXPECT_FALSE(g_paymentModes.MatchesCard(kSampleModeCard, "37123456789012345"));
    // Bound texts that fill their 16 bytes are read within them.
    std::memset(card.Bytes() + R::kCardRanges + 22 * 2, '3', 16);
    // With all 16 bytes filled there is no terminator before the length byte. A read that went on
    // to a zero byte would take the length as part of the bound, and sixteen 3s would no longer
    // match.
    std::memset(card.Bytes() + R::kCardRanges + 22 * 3, '3', 16);
    EXPECT_TRUE(g_paymentModes.MatchesCard(kSampleModeCard, "3333333333333333"));
}

// A mode number below the table reads record 0 and one above it reads record 39: -5 gives
// "Comptant" and 57 gives "Dernier". Callers get a real record for any of these numbers, not an
// error.
TEST_F(PaymentModeTest, ModeNumbersOutsideTheTableReadItsEnds) {
    Mode(0).SetText(R::kName, R::kNameSize, "Comptant");
    Mode(39).SetText(R::kName, R::kNameSize, "Dernier");
    Mode(39).SetUInt8(R::kRestriction, 1);
    EXPECT_STREQ(g_paymentModes.GetNameAt(-5), "Comptant");
    EXPECT_STREQ(g_paymentModes.GetNameAt(57), "Dernier");
    EXPECT_TRUE(g_paymentModes.IsActive(57));
    EXPECT_FALSE(g_paymentModes.IsActive(-5));
    // This check is static and looks at the number alone, without bringing it into range. 78 is 38
    // + 40, so it also shows that numbers past the table don't wrap round to mode 38.
    EXPECT_TRUE(CPaymentModeTable::IsPaidOutMode(38));
    EXPECT_FALSE(CPaymentModeTable::IsPaidOutMode(78));
    EXPECT_FALSE(CPaymentModeTable::IsPaidOutMode(37));
}

TEST_F(PaymentModeTest, AmountsOfTheRecord) {
    struct Case {
        uint8_t units;
        double amount;
        bool has;
    };
    // The default amount is one byte of whole units. 0 means that there is none, 254 is the
    // largest literal amount, and 255 reads as 999999999.
    const Case defaults[] = {
        {0, 0, false}, {12, 12, true}, {254, 254, true}, {255, 999999999.0, true}};
    for (const Case& c : defaults) {
        Mode(4).SetUInt8(R::kDefaultAmount, c.units);
        EXPECT_DOUBLE_EQ(g_paymentModes.GetDefaultAmount(4), c.amount);
        EXPECT_EQ(g_paymentModes.HasDefaultAmount(4), c.has);
    }
    struct Ceiling {
        std::string text;
        double amount;
    };
    // The ceiling is stored as text and rounded to cents, so 500.005 becomes 500.01. Text that
    // isn't a plain decimal number gives 0, and that includes "inf" and "0x10", which the C
    // library's strtod would accept. A leading space does no harm.
    const Ceiling ceilings[] = {{"500.005", 500.01},
                                {"", 0},
                                {"abc", 0},
                                {"inf", 0},
                                {"0x10", 0},
                                {" 75.5", 75.5},
                                {std::string(22, '9'), 9999999999999999999999.0}};
    for (const Ceiling& c : ceilings) {
        // The field is zeroed first, so that a shorter text isn't followed by the digits of the
        // one before.
        std::memset(Mode(4).Bytes() + R::kAmountCeiling, 0, R::kAmountCeilingSize);
        std::memcpy(Mode(4).Bytes() + R::kAmountCeiling, c.text.data(), c.text.size());
        // With the 22 nines there is no terminator, and a read past the field would take this '1'
        // as one more digit.
        Mode(4).SetUInt8(R::kDefaultAmount, '1'); // the byte after the field
        EXPECT_DOUBLE_EQ(g_paymentModes.GetAmountCeiling(4), c.amount) << c.text;
        EXPECT_EQ(g_paymentModes.HasAmountCeiling(4), c.amount > 0) << c.text;
    }
}

// The fee stays 0 while the change rule is 0, even with a percentage set. With rule 1, 3 % of
// 12.50 is 0.375, rounded to 0.38. A negative percentage gives 0 rather than a negative fee.
TEST_F(PaymentModeTest, TipFeeOnlyForModesWithoutChange) {
    Mode(3).SetFloat(R::kTipFeePercent, 3.0f);
    EXPECT_DOUBLE_EQ(g_paymentModes.ComputeTipFee(3, 12.5), 0);
    Mode(3).SetInt8(R::kChangeRule, 1);
    EXPECT_DOUBLE_EQ(g_paymentModes.ComputeTipFee(3, 12.5), 0.38);
    Mode(3).SetFloat(R::kTipFeePercent, -1.0f);
    EXPECT_DOUBLE_EQ(g_paymentModes.ComputeTipFee(3, 12.5), 0);
}

// Bit 0x04 of the mode's byte is not enough by itself: byte 53 of the station options has to be
// set too.
TEST_F(PaymentModeTest, UniqueReferencesNeedTheStationOption) {
    Mode(1).SetUInt8(R::kOptions290, 0x04);
    EXPECT_FALSE(g_paymentModes.RequiresUniqueReference(1));
    g_stationOptions.GetData()[53] = 1;
    EXPECT_TRUE(g_paymentModes.RequiresUniqueReference(1));
}

TEST_F(PaymentModeTest, TheMemberChargeModeIsNeverTransferable) {
    EXPECT_TRUE(g_paymentModes.IsTransferable(12));
    // The option holds the mode number plus one, so 13 names mode 12 and 0 can stand for no mode
    // at all.
    g_clubMember.GetData()[77] = 12 + 1; // the club's member-prepaid mode is 12
    EXPECT_FALSE(g_paymentModes.IsTransferable(12));
    EXPECT_TRUE(g_paymentModes.IsTransferable(13));
}

TEST_F(PaymentModeTest, ChargedOutsideAreCardsRoomMemberAndTheClubsPrepaidMode) {
    Mode(1).SetUInt8(R::kEftMode, 1);
    g_clubMember.GetData()[77] = 12 + 1; // the club's member-prepaid mode is 12
    // Each of the four gets here by another way: mode 1 by its card flag, 12 by the club option,
    // 35 and 36 by their numbers.
    for (int32_t mode : {1, 12, 35, 36})
        EXPECT_TRUE(g_paymentModes.IsChargedOutside(mode)) << mode;
    // Mode 13 is the raw value of the option byte and 34 lies just below the fixed pair, so a
    // comparison that is off by one shows here.
    for (int32_t mode : {0, 13, 34})
        EXPECT_FALSE(g_paymentModes.IsChargedOutside(mode)) << mode;
    g_clubMember.GetData()[77] = 0; // no prepaid mode: mode 0 is not named
    EXPECT_FALSE(g_paymentModes.IsChargedOutside(0));
    EXPECT_FALSE(g_paymentModes.IsChargedOutside(12));
}

TEST_F(PaymentModeTest, ANameThatFillsItsFieldIsReadWithinIt) {
    BuildSamplePaymentModes(g_paymentModes);
    // A name as long as its field has no room for a terminator, so the accessor has to end the
    // string itself instead of running into the next field.
    EXPECT_STREQ(g_paymentModes.GetNameAt(kSampleModeFullName), kSampleFullModeName);
    EXPECT_TRUE(g_paymentModes.IsUsed(kSampleModeFullName));
    EXPECT_FALSE(g_paymentModes.IsUsed(20));
}

class PaymentModeFileTest : public DataFolderTest {
protected:
    void TearDown() override {
        // The file tests fill the global table, so all of its 14560 bytes are zeroed for the tests
        // that come after.
        std::memset(g_paymentModes.GetData(), 0, 14560);
        DataFolderTest::TearDown();
    }
};

// The table is filled before Load, so the zeros afterwards prove that a missing file clears the
// modes rather than leaving the old ones.
TEST_F(PaymentModeFileTest, MissingFileGivesZeroedModesAndSaveCreatesTheWholeFile) {
    BuildSamplePaymentModes(g_paymentModes);
    g_paymentModes.Load();
    for (int32_t i = 0; i < 14560; ++i)
        ASSERT_EQ(g_paymentModes.GetData()[i], 0) << i;
    BuildSamplePaymentModes(g_paymentModes);
    g_paymentModes.Save();
    const std::string file = Read("divers.dat");
    ASSERT_EQ(file.size(), 34103u);
    // The section starts at 2001 and ends at 2001 + 14560 = 16561. The other 17542 bytes of the
    // 34103 belong to other data and are created as zeros.
    EXPECT_EQ(file.substr(2001, 14560),
              std::string(reinterpret_cast<const char*>(g_paymentModes.GetData()), 14560));
    EXPECT_EQ(file.substr(0, 2001), std::string(2001, '\0'));
    EXPECT_EQ(file.substr(16561), std::string(34103 - 16561, '\0'));
}

TEST_F(PaymentModeFileTest, SaveRewritesItsSectionOnlyAndLoadReadsItBack) {
    // The filler is Z and not zero, so a Save that blanked or rewrote the surrounding bytes would
    // be noticed.
    Write("divers.dat", std::string(34103, 'Z'));
    BuildSamplePaymentModes(g_paymentModes);
    g_paymentModes.Save();
    const std::string file = Read("divers.dat");
    ASSERT_EQ(file.size(), 34103u);
    EXPECT_EQ(file.substr(0, 2001), std::string(2001, 'Z'));
    EXPECT_EQ(file.substr(16561), std::string(34103 - 16561, 'Z'));
    // Without this the names would still be in memory, and the checks below would pass even if
    // Load read nothing.
    std::memset(g_paymentModes.GetData(), 0, 14560);
    g_paymentModes.Load();
    EXPECT_STREQ(g_paymentModes.GetNameAt(kSampleModeCard), "Visa");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_paymentModes.GetData()), 14560),
              file.substr(2001, 14560));
}

} // namespace
