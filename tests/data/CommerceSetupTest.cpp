/*
 * Drives the commerce setup record by writing raw bytes at its offsets and checking the decisions
 * it derives from them: start pages, price levels, devices, footer markup, drawers and bar
 * sections. Many answers depend on global objects as well, such as the open order, the settings,
 * the clock and the bar configuration. Tests therefore set up both sides before asking, and reset
 * globals they change where a leftover value could alter another test. The record itself is a
 * fixture member and starts fresh for each test.
 */
#include "support/DataFolder.h"

#include "catalogue/PriceModeTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "data/StationOptions.h"
#include "inventory/BarConfig.h"
#include "order/OrderDocument.h"
#include "payments/EftContext.h"
#include "platform/Clock.h"
#include "printing/PrintJob.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class CommerceSetupTest : public DataFolderTest {
protected:
    // The order document is global and outlives the fixture, so an order opened by one test would
    // otherwise decide the order kind seen by the next.
    void TearDown() override { g_orderDoc.Clear(); }
    // Writes single bytes as offset and value pairs and returns the record, so a check can be
    // chained to the call. Earlier bytes stay in place: a later call in the same test adds to
    // them.
    CCommerceSetup& With(std::initializer_list<std::pair<int, int>> bytes) {
        for (const auto& [offset, value] : bytes)
            m_setup.GetData()[offset] = static_cast<uint8_t>(value);
        return m_setup;
    }
    // Several of these fields sit at odd offsets, such as 451 and 461, so the value is copied
    // bytewise instead of being stored through a cast pointer.
    void SetInt16(int offset, int16_t value) { std::memcpy(m_setup.GetData() + offset, &value, 2); }
    void SetInt32(int offset, int32_t value) { std::memcpy(m_setup.GetData() + offset, &value, 4); }
    // Copies no terminating NUL. A short text ends at the zeros already in the record, and a text
    // of the full field length leaves the field with no NUL at all.
    void SetText(int offset, const char* text) {
        std::memcpy(m_setup.GetData() + offset, text, std::strlen(text));
    }
    CCommerceSetup m_setup;
};

// The markup a job holds after its sales-recording block.
std::string JobMarkup(const CPrintJob& job) {
    // The job must already hold this block: the remaining length is a difference cast to an
    // unsigned size, so a shorter job would not give an empty text.
    constexpr int32_t kFiscalBlock = 9 + 1688;
    return std::string(reinterpret_cast<const char*>(job.GetText()) + kFiscalBlock,
                       static_cast<size_t>(job.GetTextLength() - kFiscalBlock));
}

// Sets the device clock to a UTC date-time of 15 December 2026.
void SetClockTo(int hour, int minute) {
    // The base is midnight UTC of that day in seconds. It is a long long so that the
    // multiplication to milliseconds does not overflow 32 bits.
    PlatSetUtcMillis((1797292800LL + hour * 3600 + minute * 60) * 1000);
}

} // namespace

// Zero is not always the answer for an empty record: the second drawer falls back to device 1, and
// the card device number is the stored zero plus one.
TEST_F(CommerceSetupTest, ZeroRecordDefaults) {
    EXPECT_EQ(m_setup.GetDataSize(), 2334);
    EXPECT_EQ(m_setup.GetColourScheme(), 0);
    EXPECT_EQ(m_setup.HasScanner(), 0);
    EXPECT_FALSE(m_setup.IsFloorPlanOn(1));
    EXPECT_EQ(m_setup.GetStartPage(0), 0);
    EXPECT_EQ(m_setup.GetDrawerDevice(0), 0);
    EXPECT_EQ(m_setup.GetDrawerDevice(1), 1);
    EXPECT_EQ(m_setup.GetEftDeviceNumber(), 1);
}

// Both sources store the number less one, so 7 gives 8 and 3 gives 4. Byte 527 switches from the
// card context to the station's own value at 932.
TEST_F(CommerceSetupTest, EftDeviceNumberIsTheCardContextsUnlessTheStationHasItsOwn) {
    g_eftContext.GetData()[644] = 7;
    EXPECT_EQ(m_setup.GetEftDeviceNumber(), 8);
    With({{527, 1}});
    SetInt16(932, 3);
    EXPECT_EQ(m_setup.GetEftDeviceNumber(), 4);
    g_eftContext.GetData()[644] = 0;
}

TEST_F(CommerceSetupTest, FooterLinesPrintCentredAndEnlarged) {
    // Footer lines are 30 bytes apart. A leading & asks for the enlarged size and is not printed.
    // The line holding nothing but & and the empty one at 240 produce no output, not even a line
    // break, and the 30 x characters are cut to 29.
    SetText(150, "&Merci");
    SetText(180, "&");
    SetText(210, std::string(30, 'x').c_str());
    SetText(270, "Bye");
    auto job = std::make_unique<CPrintJob>();
    job->ResetText(nullptr);
    EXPECT_EQ(m_setup.PrintFooter(*job), 1);
    EXPECT_EQ(JobMarkup(*job), "[CENTER][MAXSIZE][ST]Merci[/ST][/MAXSIZE][/CENTER][CR][LF]"
                               "[CENTER][ST]" +
                                   std::string(29, 'x') +
                                   "[/ST][/CENTER][CR][LF]"
                                   "[CENTER][ST]Bye[/ST][/CENTER][CR][LF]");
}

TEST_F(CommerceSetupTest, StartPageRotatesByDays) {
    SetClockTo(9, 0);
    // The stored time is noon while the clock stands at 09:00, so four days back means three full
    // days elapsed. The expected pages fit those full days modulo 2: 3 leaves 1 and moves page 3
    // to 4, while five days back leaves 0 and keeps page 98.
    const int32_t noon = 1797292800 + 12 * 3600;
    const struct {
        int16_t page;
        int32_t daysBack;
        int32_t expected;
    } cases[] = {{3, 4, 4}, {98, 4, 99}, {98, 5, 98}};
    for (const auto& c : cases) {
        SetInt16(451, c.page);
        With({{583, 2}, {146, 0}});
        SetInt32(938, noon - c.daysBack * 86400);
        g_settings.GetData()[146] = 15;
        EXPECT_EQ(m_setup.GetStartPage(0), c.expected) << c.page << " " << c.daysBack;
    }
    g_settings.GetData()[146] = 0;
    // A delivery order takes the delivery start page.
    g_orderDoc.Clear();
    // A negative order number marks a delivery. Its page is stored one higher than the result, so
    // 7 gives page 6.
    g_orderDoc.LiveData().SetOrderNumber(-12);
    SetInt16(590, 7);
    EXPECT_EQ(m_setup.GetStartPage(0), 6);
    EXPECT_EQ(m_setup.GetStartPage(1), 98); // ignoring the order type keeps the day page
}

TEST_F(CommerceSetupTest, DefaultPriceLevelFollowsTheOpenOrdersKind) {
    // Bytes 592 + kind: table, quick service, take-out and queue lane,
    // delivery; clamped to 0..3.
    With({{592, 1}, {593, 2}, {594, 3}, {595, 9}});
    // Number 105 is a table and reads 1, and 50 is quick service and reads 2. A state of -1 or a
    // mode of 5 overrides the number and reads byte 594. The delivery order -4 reads the 9 in byte
    // 595, which is limited to 3.
    const struct {
        int16_t number;
        int32_t state;
        int8_t mode;
        int32_t level;
    } cases[] = {{105, 0, 0, 1}, {50, 0, 0, 2}, {105, -1, 0, 3},
                 {50, 0, 5, 3},  {-4, 7, 0, 3}, {12000, 0, 0, 1}};
    for (const auto& c : cases) {
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(c.number);
        g_orderDoc.LiveData().SetOrderState(c.state);
        g_orderDoc.LiveData().SetOrderMode(c.mode);
        EXPECT_EQ(m_setup.GetOrderTypeOption592(), c.level) << c.number << " " << c.state;
    }
}

TEST_F(CommerceSetupTest, ModeStartPagesFollowTheCurrentPriceMode) {
    // Byte 451 = -1: the start page is the one of the current price mode.
    SetInt16(451, -1);
    // The pages are 16-bit values two bytes apart, so mode 0 reads offset 493 and mode 2 reads
    // 497.
    SetInt16(493, 5);
    SetInt16(497, 17);
    g_settings.GetData()[146] = 0; // one menu: pages 0..99
    g_priceModeTable.SetCurrentMode(2);
    EXPECT_EQ(m_setup.GetStartPage(1), 17);
    g_priceModeTable.SetCurrentMode(0);
    EXPECT_EQ(m_setup.GetStartPage(1), 5);
}

TEST_F(CommerceSetupTest, TimedPageIsTheStoredPageLessOneClamped) {
    // One menu: pages 0..100 (the order document clamps again to the last).
    const struct {
        // INT32_MIN is included because subtracting one from it before clamping would overflow.
        int32_t stored, page;
    } cases[] = {{1, 0}, {8, 7}, {101, 100}, {250, 100}, {0, 0}, {-5, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        SetInt32(1054, c.stored);
        EXPECT_EQ(m_setup.GetTimedPage(), c.page) << c.stored;
    }
}

TEST_F(CommerceSetupTest, TimeWindowWrapsPastMidnight) {
    With({{477, 2}});
    // Times are stored as hours times 100 plus minutes, so the window runs from 22:00 to 02:00. As
    // the start is later than the end, a time is inside when it is after the one or before the
    // other. The end minute belongs to the window: 02:00 is inside and 02:01 is not.
    SetInt16(461, 2200);
    SetInt16(463, 200);
    const struct {
        int hour, minute;
        bool inside;
    } cases[] = {{23, 30, true}, {1, 0, true}, {12, 0, false}, {2, 0, true}, {2, 1, false}};
    for (const auto& c : cases) {
        SetClockTo(c.hour, c.minute);
        EXPECT_EQ(m_setup.IsWithinTimeWindow(), c.inside) << c.hour << ":" << c.minute;
    }
    // 23:30 was inside the window a moment ago, so the false answer comes from byte 477 alone.
    With({{477, 0}});
    SetClockTo(23, 30);
    EXPECT_FALSE(m_setup.IsWithinTimeWindow());
}

TEST_F(CommerceSetupTest, PriceModesDevicesAndSchemes) {
    // The byte holds the mode plus one, with 0 for none: 2 gives mode 1 and 9 is limited to mode
    // 3. 0xFF counts as negative and gives -1, not the highest mode.
    const struct {
        int value;
        int32_t mode;
    } modes[] = {{0, -1}, {2, 1}, {9, 3}, {0xFF, -1}};
    for (const auto& c : modes)
        EXPECT_EQ(With({{465, c.value}}).GetPriceModeForOrderType(0), c.mode) << c.value;
    EXPECT_EQ(m_setup.GetPriceModeForOrderType(4), -1);

    With({{467, 12}, {542, 1}, {543, 2}, {544, 0}, {533, 0xF0}});
    EXPECT_EQ(m_setup.GetModeDevice(0, 1), 12);
    EXPECT_EQ(m_setup.GetModeDevice(1, 1), 1);
    EXPECT_EQ(m_setup.GetModeDevice(2, 1), 0);
    EXPECT_EQ(m_setup.GetModeDevice(0, 0), 1);
    EXPECT_EQ(m_setup.GetModeDevice(1, 0), 12);
    EXPECT_EQ(m_setup.GetModeDevice(0, 2), 0);

    // Scheme 2 is reported as 0 until the station option is set, whereas scheme 1 needs no option.
    With({{483, 2}});
    EXPECT_EQ(m_setup.GetColourScheme(), 0);
    g_stationOptions.GetData()[47] = 1;
    EXPECT_EQ(m_setup.GetColourScheme(), 2);
    g_stationOptions.GetData()[47] = 0;
    EXPECT_EQ(With({{483, 1}}).GetColourScheme(), 1);
}

// Argument 1 of the toggle flips the live state, and 0 just reports it. IsFloorPlanOn(0) follows
// the live state while IsFloorPlanOn(1) keeps reading the stored setting, which is why the two
// differ after the first toggle.
TEST_F(CommerceSetupTest, FloorPlanToggleLivesInMemory) {
    With({{469, 1}});
    EXPECT_TRUE(m_setup.IsFloorPlanOn(0));
    EXPECT_EQ(m_setup.ToggleFloorPlan(1), 0);
    EXPECT_FALSE(m_setup.IsFloorPlanOn(0));
    EXPECT_TRUE(m_setup.IsFloorPlanOn(1));
    EXPECT_EQ(m_setup.ToggleFloorPlan(0), 0);
    EXPECT_EQ(m_setup.ToggleFloorPlan(1), 1);
}

TEST_F(CommerceSetupTest, DrawerCodesMapToDevices) {
    // The main job prints on a direct printer whose device is a file of the
    // common folder: each drawer opening writes the drawer-1 command to it.
    const uint8_t kick[] = {0x1B, 0x70, 0x00};
    Write("drawer.prn", "");
    PrinterDefinition& printer = g_printJob.GetPrinterDefinition();
    printer.SetText(PrinterDefinition::kDevicePath, PrinterDefinition::kTextFieldSize,
                    "drawer.prn");
    // The length is passed separately because the command ends in a zero byte, which a C string
    // would drop.
    printer.SetCommand(PrinterCommand::Drawer1, kick, 3);
    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindDirect, 0);
    With({{519, 0x50}});
    // No server link here: the event log is skipped, the drawer still opens.
    EXPECT_EQ(m_setup.OpenDrawerAndLog(0, 5), 1);
    EXPECT_EQ(m_setup.OpenDrawerAndLog(1, 200), 1);
    // Two openings must leave two commands one after the other, so the second one appends. The
    // explicit length 6 keeps the zero bytes in the expected text.
    EXPECT_EQ(Read("drawer.prn"), std::string("\x1Bp\x00\x1Bp\x00", 6));
    // The print job is global too, so it is disabled and its printer cleared before the remaining
    // checks; later printing must not reach this test's file.
    g_printJob.SetEnabled(0);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    printer.Clear();
    With({{519, 0x62}});
    EXPECT_EQ(m_setup.OpenDrawerAndLog(0, 5), 0);
    EXPECT_EQ(m_setup.GetDrawerState(0, 0), 3);
    EXPECT_EQ(m_setup.GetDrawerState(1, 0), 0);
    EXPECT_EQ(m_setup.GetDrawerState(2, 0), 0);
}

// Mode 0 takes its section from 520 and mode 1 from 602. An enabled map can override that for one
// index: index 3 gives 33, while index 4 has no entry and falls back to 12.
TEST_F(CommerceSetupTest, BarSectionsFromMapsAndStation) {
    SetInt16(520, 7);
    SetInt16(602, 12);
    // Mode 1 map, enabled, index 3 -> section 33.
    With({{608 + 106, 1}});
    SetInt16(608 + 106 + 1 + 5 * 2 + 2, 33);
    EXPECT_EQ(m_setup.GetBarSectionForMode(0, -1), 7);
    EXPECT_EQ(m_setup.GetBarSectionForMode(1, -1), 12);
    EXPECT_EQ(m_setup.GetBarSectionForMode(1, 3), 33);
    EXPECT_EQ(m_setup.GetBarSectionForMode(1, 4), 12);
    // The third argument is the fallback, returned unchanged when the map has no section for the
    // index.
    EXPECT_EQ(m_setup.GetMappedBarSection(1, 21, -4), -4);
    // Without several sections in the bar configuration, the station's own section wins; it is
    // stored plus one, so 5 gives 4.
    EXPECT_EQ(With({{503, 5}}).GetBarSection(1, 3), 4);
    // The bar configuration keeps several sections: the per-mode section.
    g_barConfig.GetData()[48] = 1;
    EXPECT_EQ(m_setup.GetBarSection(1, 3), 33);
    // A family-2 interface (kind 2) limits sections to 0..39.
    SetInt16(520, 45);
    EXPECT_EQ(m_setup.GetBarSectionForMode(0, -1), 45);
    // The stored 45 is unchanged; the limit is applied when the section is read, so switching the
    // interface kind is enough to turn the answer into 39.
    g_barConfig.GetData()[40] = 2;
    EXPECT_EQ(m_setup.GetBarSectionForMode(0, -1), 39);
    std::memset(g_barConfig.GetData(), 0, static_cast<size_t>(g_barConfig.GetDataSize()));
}
