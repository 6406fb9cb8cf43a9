/*
 * Builds settings records byte by byte, writes them as setup.dat in the test's data folder, loads
 * them into one CSettings object and compares what the getters make of the raw bytes. The offsets
 * in the tests are therefore the stored layout, and a field that moves breaks them. The expected
 * values cover clamping, signed bytes, cut texts, empty names and ids that are not found. The last
 * test combines the settings with bills of different kinds.
 */
#include "support/DataFolder.h"

#include "base/Text.h"
#include "billing/Bill.h"
#include "data/Settings.h"
#include "display/Draw.h"

#include <cstring>

namespace {

// A settings record built byte by byte, as the server would send it.
struct SettingsFixture {
    std::string bytes = std::string(CSettings::kSize, '\0');
    // The value is cut to one byte, so 0xFE is what a signed reader sees as -2. Returning the
    // fixture lets calls be chained.
    SettingsFixture& Byte(int offset, int value) {
        bytes[static_cast<size_t>(offset)] = static_cast<char>(value);
        return *this;
    }
    SettingsFixture& Float(int offset, float value) {
        // Copied with memcpy because the record's fields need not be aligned: the tests put floats
        // at odd offsets such as 35 and 1447.
        std::memcpy(&bytes[static_cast<size_t>(offset)], &value, 4);
        return *this;
    }
    SettingsFixture& Int16(int offset, int16_t value) {
        std::memcpy(&bytes[static_cast<size_t>(offset)], &value, 2);
        return *this;
    }
    SettingsFixture& Text(int offset, const std::string& text) {
        // No terminating zero is written: a text ends at the zeros of the blank record, and offset
        // plus length must stay within it.
        std::memcpy(&bytes[static_cast<size_t>(offset)], text.data(), text.size());
        return *this;
    }
};

class SettingsTest : public DataFolderTest {
protected:
    // Each call reloads the same m_settings, so a reference returned earlier shows the newest
    // record, not the one it was returned for.
    CSettings& Loaded(const SettingsFixture& fixture) {
        Write("setup.dat", fixture.bytes);
        m_settings.Load();
        return m_settings;
    }
    CSettings m_settings;
};

} // namespace

TEST_F(SettingsTest, LoadsAndSavesTheWholeRecord) {
    SettingsFixture fixture;
    // Thirteen is odd, so 256 consecutive offsets get 256 different values, and a record loaded a
    // few bytes off cannot match.
    for (int i = 0; i < CSettings::kSize; ++i)
        fixture.Byte(i, (i * 13 + 1) & 0xFF);
    Loaded(fixture);
    EXPECT_EQ(m_settings.GetDataSize(), 1710);
    EXPECT_EQ(std::memcmp(m_settings.GetData(), fixture.bytes.data(), 1710), 0);
    Write("setup.dat", std::string(3000, 'x'));
    m_settings.Save();
    std::string saved = Read("setup.dat");
    ASSERT_EQ(saved.size(), 3000u); // written from the start, the rest untouched
    EXPECT_EQ(saved.substr(0, 1710), fixture.bytes);
}

TEST_F(SettingsTest, AShortFileLeavesTheRestAsItWas) {
    Write("setup.dat", std::string(100, '\x01'));
    m_settings.Load();
    EXPECT_EQ(m_settings.GetData()[99], 1);
    EXPECT_EQ(m_settings.GetData()[100], 0);
    // The menu count comes from byte 146, past the 100 bytes in the file, so it is still zero and
    // gives 1.
    EXPECT_EQ(m_settings.GetMenuCount(), 1);
}

TEST_F(SettingsTest, NeverLoadedReadsAsZeros) {
    EXPECT_EQ(m_settings.GetMenuCount(), 1);
    EXPECT_EQ(m_settings.GetPriceLevelCount(), 1);
    EXPECT_EQ(m_settings.GetLanguage(), 0);
    EXPECT_STREQ(m_settings.GetWeightUnit(), "kg");
    EXPECT_EQ(m_settings.GetWeightDecimals(), 3);
    EXPECT_EQ(m_settings.ChoosePriceLevel(633), 0); // one level: nothing shown
}

TEST_F(SettingsTest, ClampedValuesFollowTheirBytes) {
    const struct {
        int offset, value;
        // Lambdas without captures convert to this function pointer, so one column can hold
        // getters of different return types.
        int32_t (*read)(CSettings&);
        int32_t expected;
    } cases[] = {
        {146, 15, [](CSettings& s) { return s.GetMenuCount(); }, 16},
        {146, 20, [](CSettings& s) { return s.GetMenuCount(); }, 16},
        {146, 255, [](CSettings& s) { return s.GetMenuCount(); }, 1},
        {592, 0, [](CSettings& s) { return s.GetWeightDecimals(); }, 3},
        {592, 2, [](CSettings& s) { return s.GetWeightDecimals(); }, 2},
        {592, 7, [](CSettings& s) { return s.GetWeightDecimals(); }, 3},
        {592, 255, [](CSettings& s) { return s.GetWeightDecimals(); }, 1},
        {599, 0, [](CSettings& s) { return s.GetPriceLevelCount(); }, 1},
        {599, 9, [](CSettings& s) { return s.GetPriceLevelCount(); }, 4},
        {132, 200, [](CSettings& s) { return int32_t{s.GetOption132Plus8()}; }, 1},
        {132, 95, [](CSettings& s) { return int32_t{s.GetOption132Plus8()}; }, 99},
        {158, 0xFE, [](CSettings& s) { return s.GetMasterStation(); }, -2},
        {199, 7, [](CSettings& s) { return s.GetLanguage(); }, 1},
        {456, 40, [](CSettings& s) { return s.GetOption456(); }, 29},
        {541, 0x80, [](CSettings& s) { return s.GetOption541(); }, 0},
        {6, 8, [](CSettings& s) { return int32_t{s.UsesKitchenScreen()}; }, 0},
        {24, 1, [](CSettings& s) { return int32_t{s.IsOption140()}; }, 0},
        {571, 16, [](CSettings& s) { return int32_t{s.IsOption258Clear()}; }, 1},
        {571, 16, [](CSettings& s) { return int32_t{s.IsSalesRecorderActive()}; }, 1},
        {28, 2, [](CSettings& s) { return int32_t{s.IsOption28ZeroOrTwo()}; }, 1},
        {163, 0x81, [](CSettings& s) { return int32_t{s.IsOption163Positive()}; }, 0},
    };
    // At offset 146, 15 gives 16 menus and 20 is cut to 16, but 255 is -1 as a signed byte and so
    // ends at the lower limit, 1.
    for (const auto& c : cases) {
        SettingsFixture fixture;
        fixture.Byte(c.offset, c.value);
        EXPECT_EQ(c.read(Loaded(fixture)), c.expected) << "offset " << c.offset << " = " << c.value;
    }
}

TEST_F(SettingsTest, ServiceKindFlags) {
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_TRUE(Loaded(SettingsFixture().Byte(153, 1)).TestOption153Bit(kind));
        EXPECT_FALSE(Loaded(SettingsFixture().Byte(153, 0)).TestOption153Bit(kind));
    }
    // Kind 4 lies outside the four flags and reads false even when the byte turns them all on.
    EXPECT_FALSE(Loaded(SettingsFixture().Byte(153, 1)).TestOption153Bit(4));
    // 16 - 14 = 2: only kind 3 (bit 2).
    CSettings& s = Loaded(SettingsFixture().Byte(12, 14));
    EXPECT_FALSE(s.TestOption12Bit(0));
    EXPECT_TRUE(s.TestOption12Bit(3));
}

TEST_F(SettingsTest, TextsAreCutAndFallBack) {
    CSettings& s = Loaded(SettingsFixture()
                              .Text(75, "ABCDEFGHIJ")
                              .Text(542, "TWENTY-CHARACTERS-XX")
                              .Text(580, "pounds")
                              .Text(600 + 25, "Happy")
                              .Text(260 + 20, "Twenty"));
    // Ten characters were written and nine come back, which leaves the field room for its end. The
    // next name is empty, so station text 232 stands in.
    EXPECT_STREQ(s.GetTipName(0), "ABCDEFGHI");
    EXPECT_STREQ(s.GetTipName(1), GetStationResText(232));
    EXPECT_STREQ(s.GetTakeOutLabel(0), "TWENTY-CHARACT");
    EXPECT_STREQ(s.GetWeightUnit(), "pound");
    // Level names are 25 bytes apart, and a second argument of 1 puts the index plus one in front.
    EXPECT_STREQ(s.GetPriceLevelName(1, 1), "2.Happy");
    EXPECT_STREQ(s.GetPriceLevelName(9, 0), "");
    EXPECT_TRUE(s.HasDenomination(2));
    EXPECT_FALSE(s.HasDenomination(3));
    EXPECT_STREQ(s.GetDenominationName(99), "");
}

TEST_F(SettingsTest, AmountsAreClampedAndRounded) {
    CSettings& s = Loaded(SettingsFixture()
                              .Float(1640, -5.0f)
                              .Float(1644, 12000.0f)
                              .Float(1648, 2.345f)
                              .Float(35, 15.0f)
                              .Int16(410 + 4, 2500));
    EXPECT_FLOAT_EQ(s.GetQuickTenderAmount(0), 0.0f);
    EXPECT_FLOAT_EQ(s.GetQuickTenderAmount(1), 9999.0f);
    EXPECT_FLOAT_EQ(s.GetQuickTenderAmount(2), 2.35f);
    // The stored 15.0 comes back as a fraction for a second argument of 0 and as a percentage for
    // 1. Index -3 is clamped to 0.
    EXPECT_DOUBLE_EQ(s.GetTipRate(0, 0), 0.15);
    EXPECT_DOUBLE_EQ(s.GetTipRate(-3, 1), 15.0);
    // Values are 16-bit hundredths, two bytes apart from offset 410, so 2500 in entry 2 is 25.00.
    EXPECT_DOUBLE_EQ(s.GetDenominationValue(2), 25.0);
}

TEST_F(SettingsTest, LayoutFieldsTakeTheFirstOfTheirId) {
    SettingsFixture fixture;
    // Entries are 28 bytes each from offset 784: left, top, width and height as floats, then the
    // id at byte 16 and the shown flag at byte 17.
    fixture.Float(784 + 28 * 2, 0.5f).Float(784 + 28 * 2 + 4, 1.25f);
    fixture.Float(784 + 28 * 2 + 8, 2.0f).Float(784 + 28 * 2 + 12, 0.25f);
    fixture.Byte(784 + 28 * 2 + 16, 5).Byte(784 + 28 * 2 + 17, 1);
    fixture.Float(784 + 28 * 7, 9.0f).Byte(784 + 28 * 7 + 16, 5);
    for (int i = 0; i < 20; ++i)
        if (i != 2 && i != 7)
            fixture.Byte(784 + 28 * i + 16, 200);
    CSettings& s = Loaded(fixture);
    EXPECT_EQ(s.FindLayoutField(5), 2);
    EXPECT_EQ(s.FindLayoutField(6), -1);
    Rect rect{};
    s.GetLayoutFieldRect(&rect, 5);
    EXPECT_EQ(rect.left, 500);
    EXPECT_EQ(rect.top, 1250);
    // The right edge is left plus width, in thousandths: (0.5 + 2.0) x 1000 = 2500. The bottom is
    // (1.25 + 0.25) x 1000 = 1500.
    EXPECT_EQ(rect.right, 2500);
    EXPECT_EQ(rect.bottom, 1500);
    Point origin{};
    s.GetLayoutFieldOrigin(&origin, 6);
    EXPECT_EQ(origin.x, 0);
    EXPECT_TRUE(s.IsLayoutFieldShown(5));
    EXPECT_FALSE(s.IsLayoutFieldShown(6));
}

TEST_F(SettingsTest, BusinessDayStartsAtTheDayChangeHour) {
    CSettings& s = Loaded(SettingsFixture().Byte(21, 4));
    const int32_t midnight = 1797292800; // 2026-12-15 00:00 UTC
    // With the change at 4:00, 3:00 still belongs to the day that began at 4:00 the day before,
    // while 4:00 exactly opens the new one. A second argument of 0 ignores the hour and gives
    // midnight.
    EXPECT_EQ(s.GetBusinessDayStart(midnight + 3 * 3600, 1), midnight - 86400 + 4 * 3600);
    EXPECT_EQ(s.GetBusinessDayStart(midnight + 4 * 3600, 1), midnight + 4 * 3600);
    EXPECT_EQ(s.GetBusinessDayStart(midnight + 3 * 3600, 0), midnight);
}

namespace {
CBill MakeBill(uint8_t kind, int16_t number, uint8_t subKind) {
    CBill bill;
    bill.Data().SetKind(kind);
    bill.Data().SetTableNumber(number);
    bill.Data().SetSubKind(subKind);
    return bill;
}
} // namespace

TEST_F(SettingsTest, BillKindExemptions) {
    struct Case {
        const char* name;
        uint8_t kind;
        int16_t number;
        uint8_t subKind;
        int32_t exemptingByte; // 0: no byte exempts the bill
    };
    const Case cases[] = {
        {"table", 0, 150, 0, 71},          {"quick service", 1, 50, 0, 72},
        {"running bill", 1, 10001, 0, 72}, {"take-out", 2, 50, 0, 73},
        {"queue lane", 2, 50, 5, 73},      {"delivery", 3, -5, 0, 74},
        {"kind 0 below 100", 0, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBill bill = MakeBill(c.kind, c.number, c.subKind);
        // Each bill meets each of the four bytes alone, which proves both that its own byte
        // exempts it and that the other three do not.
        for (int32_t byte = 71; byte <= 74; ++byte) {
            CSettings& s = Loaded(SettingsFixture().Byte(byte, 1).Float(1447, 3.5f));
            bool exempt = byte == c.exemptingByte;
            EXPECT_EQ(s.AppliesToBillKind(bill), !exempt) << "byte " << byte;
            EXPECT_DOUBLE_EQ(s.GetFloat1447For(bill), exempt ? 0.0 : 3.5) << "byte " << byte;
        }
    }
}
