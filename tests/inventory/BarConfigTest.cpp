// The bar configuration against its bytes: kind families, kind codes of the
// order modes, options, bar mode and levels; and the inventory records.
#include <gtest/gtest.h>

#include "data/CommerceSetup.h"
#include "inventory/BarConfig.h"
#include "inventory/BarPluTable.h"
#include "inventory/InventoryConfig.h"
#include "inventory/InventoryPosItem.h"

#include <cstring>
#include <string>

namespace {

// Each test gets its own m_config, filled byte by byte, while the mode-dependent rules also read
// the process-wide g_commerceSetup. Expectations are tied to raw offsets, so a shifted field fails
// here even if the class still agrees with itself.
class BarConfigTest : public ::testing::Test {
protected:
    // Both tables are globals that outlive a test. An option or PLU left in them would change what
    // the next test reads, whereas m_config is rebuilt anyway.
    void TearDown() override {
        std::memset(g_commerceSetup.GetData(), 0, CCommerceSetup::kSize);
        std::memset(g_barPlus.GetData(), 0, CBarPluTable::kDataSize);
    }
    // The cast keeps the low eight bits: -5 is stored as 251 and must come back as -5, so the kind
    // has to be read as a signed byte.
    void Set(int offset, int value) { m_config.GetData()[offset] = static_cast<uint8_t>(value); }
    CBarConfig m_config;
};

} // namespace

TEST_F(BarConfigTest, KindFamilies) {
    EXPECT_EQ(m_config.GetDataSize(), 283);
    struct Case {
        int kind;
        int32_t family1;
        int32_t family2;
    };
    // Kind 0 is in neither family, so "not family 1" does not mean family 2. Odd and even do not
    // decide it either: 11 is in family 2 and 13 in family 1. Negative kinds fall in family 2.
    const Case cases[] = {
        {0, 0, 0},  {1, 1, 0},  {2, 0, 1},   {3, 1, 0},  {5, 0, 1},
        {10, 1, 0}, {11, 0, 1}, {12, 0, 1},  {13, 1, 0}, {29, 1, 0},
        {30, 0, 1}, {31, 0, 1}, {127, 0, 1}, {-5, 0, 1}, {-1, 0, 1},
    };
    for (const Case& c : cases) {
        Set(40, c.kind);
        EXPECT_EQ(m_config.GetKind(), c.kind);
        EXPECT_EQ(m_config.IsKindFamily1(), c.family1) << c.kind;
        EXPECT_EQ(m_config.IsKindFamily2(), c.family2) << c.kind;
    }
}

TEST_F(BarConfigTest, KindCodeOfTheOrderModes) {
    struct Case {
        int kind;
        int mode;
        int option;
        int32_t code;
    };
    // Mode 0 returns the station's own kind and ignores the option. In modes 1 and 2, option 7
    // gives 2 x 7 - 1 = 13 outside family 2 and 2 x 7 = 14 in it, but options 1 and 2 break that
    // pattern, so the codes cannot be reduced to this formula. Options 0 and 16 and unknown modes
    // give 0.
    const Case cases[] = {
        {7, 0, 0, 7},
        {-5, 0, 3, -5},
        // Option 1 gives 2 outside family 2 and 1 in it.
        {1, 1, 1, 2},
        {2, 1, 1, 1},
        {0, 1, 1, 2},
        {1, 2, 2, 3},
        {2, 2, 2, 12},
        {1, 1, 7, 13},
        {2, 1, 7, 14},
        {1, 1, 15, 29},
        {2, 1, 15, 30},
        {1, 1, 16, 0},
        {1, 1, 0, 0},
        {1, 3, 1, 0},
        {1, -1, 1, 0},
    };
    for (const Case& c : cases) {
        Set(40, c.kind);
        // Clearing first leaves only one of the two option bytes set, so a lookup that read the
        // other mode's byte would find 0 and fail.
        std::memset(g_commerceSetup.GetData(), 0, CCommerceSetup::kSize);
        // The bar option of mode 1 lies at 600, of mode 2 at 604.
        g_commerceSetup.GetData()[c.mode == 2 ? 604 : 600] = static_cast<uint8_t>(c.option);
        EXPECT_EQ(m_config.GetKindCode(c.mode), c.code)
            << "kind " << c.kind << " mode " << c.mode << " option " << c.option;
    }
}

TEST_F(BarConfigTest, OptionsNeedTheirKindsAndBits) {
    struct Case {
        int kind;
        int sections;
        int bits;
        int option1;
        int32_t option4Mode0;
        int32_t option4Mode1;
        int32_t option2Mode1;
        int32_t family2Option8;
    };
    // Option 4 needs bit 4 and a fitting kind, and option 2 needs bit 2. In mode 1 the code from
    // byte 600 must fit as well, which is why option 0 fails there. Option 8 needs bit 8, sections
    // set to 1 and a family-2 kind: 12 passes, 13 does not.
    const Case cases[] = {
        // Kind 10 with bit 4: mode 0 needs only the station's kind.
        {10, 0, 4, 0, 1, 0, 0, 0},
        // Option 6 is code 10 on a family-1 station: mode 1 qualifies too.
        {10, 0, 4, 6, 1, 1, 0, 0},
        {10, 0, 6, 6, 1, 1, 1, 0},
        {10, 0, 2, 6, 0, 0, 0, 0},
        // Option 13 on a family-2 station is 26.
        {26, 1, 14, 13, 1, 1, 1, 1},
        {26, 1, 6, 13, 1, 1, 1, 0},
        {26, 0, 8, 13, 0, 0, 0, 0},
        {12, 1, 8, 0, 0, 0, 0, 1},
        {13, 1, 8, 0, 0, 0, 0, 0},
        {24, 1, 4, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " bits " + std::to_string(c.bits));
        Set(40, c.kind);
        Set(48, c.sections);
        Set(49, c.bits);
        g_commerceSetup.GetData()[600] = static_cast<uint8_t>(c.option1);
        EXPECT_EQ(m_config.HasKindOption4(0), c.option4Mode0);
        EXPECT_EQ(m_config.HasKindOption4(1), c.option4Mode1);
        EXPECT_EQ(m_config.HasKindOption2(1), c.option2Mode1);
        EXPECT_EQ(m_config.HasFamily2Option8(), c.family2Option8);
    }
    // Only the exact value 1 turns sections on; 2 is not taken as true.
    Set(48, 2);
    EXPECT_EQ(m_config.UsesBarSections(), 0);
    Set(48, 1);
    EXPECT_EQ(m_config.UsesBarSections(), 1);
    Set(49, 0xFE);
    EXPECT_EQ(m_config.HasFlag1(), 0);
    Set(49, 1);
    EXPECT_EQ(m_config.HasFlag1(), 1);
    Set(41, 1);
    EXPECT_EQ(m_config.IsByte41Positive(), 1);
    // 0x80 is -128 as a signed byte, so it is not positive.
    Set(41, 0x80);
    EXPECT_EQ(m_config.IsByte41Positive(), 0);
}

TEST_F(BarConfigTest, ModeAndLevels) {
    struct Mode {
        int byte;
        int32_t mode;
    };
    // Values above 3 are held to 3, and 0xFF, read as -1, is held to 0.
    for (const Mode& m : {Mode{0, 0}, Mode{2, 2}, Mode{3, 3}, Mode{7, 3}, Mode{0xFF, 0}}) {
        Set(50, m.byte);
        EXPECT_EQ(m_config.GetMode(), m.mode) << m.byte;
    }
    EXPECT_EQ(m_config.GetLevelCount(), 1);
    // Level 2 alone active: three levels.
    std::memcpy(m_config.GetData() + 51 + 64, "Happy hour", 10);
    // Levels are 32-byte records from byte 51, with the flags 27 bytes in. The count is the
    // highest active level plus one, so the inactive level 1 below is still counted.
    Set(51 + 64 + 27, 1);
    EXPECT_EQ(m_config.GetLevelCount(), 3);
    EXPECT_TRUE(m_config.GetLevel(2).IsActive());
    EXPECT_FALSE(m_config.GetLevel(1).IsActive());
    EXPECT_EQ(std::string(m_config.GetLevel(2).GetName()), "Happy hour");
    // Flag bit 1 only; the level is clamped.
    Set(51 + 96 + 27, 0xFE);
    EXPECT_EQ(m_config.GetLevelCount(), 3);
    Set(51 + 96 + 27, 0x01);
    EXPECT_EQ(m_config.GetLevelCount(), 4);
    // The name fills all 27 bytes with no terminator and the flag byte 0x01 follows directly, so
    // the getter must stop by length.
    std::memset(m_config.GetData() + 51 + 96, 'L', 27);
    EXPECT_EQ(std::string(m_config.GetLevel(9).GetName()), std::string(27, 'L'));
    std::memcpy(m_config.GetData() + 51, "Normal", 6);
    EXPECT_EQ(std::string(m_config.GetLevel(-1).GetName()), "Normal");
}

TEST_F(BarConfigTest, BarPlusNeedAnActiveNamedRecord) {
    EXPECT_EQ(HasBarPlus(), 0);
    // This is the last record, so a scan that ended early would miss it.
    BarPluRecord& plu = g_barPlus.GetPlu(1023);
    plu.SetFlags(1);
    EXPECT_EQ(HasBarPlus(), 0);
    plu.SetName("Whisky");
    EXPECT_EQ(HasBarPlus(), 1);
    plu.SetFlags(2);
    EXPECT_EQ(HasBarPlus(), 0);
}

TEST(InventoryRecords, ConfigurationAndPointOfSaleItemStartEmpty) {
    CInventoryConfig config;
    EXPECT_EQ(config.GetDataSize(), 447);
    EXPECT_EQ(config.GetCurrentItemNumber(), -1);
    EXPECT_EQ(config.GetCurrentRequisitionNumber(), -1);
    EXPECT_EQ(config.IsEnabled(), 0);
    struct Case {
        int byte;
        int32_t enabled;
    };
    // Enabled means exactly 1. 0x81 also has the lowest bit set but must give 0, which rules out a
    // bit test.
    for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{0xFF, 0}, Case{0x81, 0}}) {
        std::memset(config.GetData(), 0, 447);
        config.GetData()[84] = static_cast<uint8_t>(c.byte);
        EXPECT_EQ(config.IsEnabled(), c.enabled) << c.byte;
    }
    // Only byte 84 counts.
    std::memset(config.GetData(), 1, 447);
    config.GetData()[84] = 0;
    EXPECT_EQ(config.IsEnabled(), 0);

    CInventoryPosItem item;
    EXPECT_EQ(item.GetDataSize(), 102);
    // An empty record reports -1 although its bytes are all zero, so it cannot be mistaken for
    // item 0.
    EXPECT_EQ(item.GetItemId(), -1);
    for (int i = 0; i < 102; ++i)
        EXPECT_EQ(item.GetData()[i], 0);
}
