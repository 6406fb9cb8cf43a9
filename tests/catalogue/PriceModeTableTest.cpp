// The price-mode records against their bytes, their divers.dat section, and
// how the current mode is chosen: the employee's profile, the kind of order,
// then the station's weekly schedule in its three passes, on ordinary days
// and on both days of the daylight changes in Paris.
#include "PricingTestSupport.h"

#include "catalogue/DiversFile.h"
#include "catalogue/PriceModeTable.h"
#include "data/CommerceSetup.h"
#include "staff/EmployeeTable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kStation = 3;
constexpr int32_t kS = kStation - 1;
constexpr int32_t kUnset = -1;

class PriceModeTest : public StationFolderTest {
protected:
    void SetUp() override {
        StationFolderTest::SetUp();
        SetStation(kStation);
        m_table = std::make_unique<CPriceModeTable>();
    }
    void TearDown() override {
        std::memset(g_commerceSetup.GetData(), 0, CCommerceSetup::kSize);
        g_employeeTable.GetProfileTable().At(0).SetUInt8(112, 0);
    }

    // Names the four modes, so that each is defined.
    void NameModes() {
        const char* const names[] = {"Midi", "Soir", "Happy", "Nuit"};
        for (int32_t m = 0; m < 4; ++m)
            m_table->Record(m).SetName(names[m]);
    }
    // The mode's times for this station on every weekday, or on one.
    void Every(int32_t m, int16_t start, int16_t end) {
        for (int32_t d = 0; d < 7; ++d)
            On(m, d, start, end);
    }
    void On(int32_t m, int32_t d, int16_t start, int16_t end) {
        m_table->Record(m).SetStartTime(kS, d, start);
        m_table->Record(m).SetEndTime(kS, d, end);
    }
    // The mode found (kUnset when none) and its weekday.
    std::pair<int32_t, int32_t> Update(int32_t kind = -1) {
        EXPECT_EQ(m_table->UpdateModeBySchedule(kind, CEmployeeTable::kCurrent), 1);
        return {m_table->IsModeUnset() ? kUnset : m_table->GetCurrentMode(),
                m_table->GetModeWeekday()};
    }

    std::unique_ptr<CPriceModeTable> m_table;
};

} // namespace

TEST_F(PriceModeTest, RecordFieldsSitAtTheirOffsets) {
    PriceModeRecord& r = m_table->Record(1);
    r.SetName("Soir");
    r.SetStartTime(2, 3, 1234);
    r.SetEndTime(30, 6, -2);
    r.SetStationValue(30, -7);
    r.SetNextModeMask(30, 0x41);
    const uint8_t* b = r.Bytes();
    EXPECT_STREQ(reinterpret_cast<const char*>(b), "Soir");
    EXPECT_EQ(RawAt(b, 25 + 14 * 2 + 2 * 3, 2), 1234);
    EXPECT_EQ(RawAt(b, 459 + 14 * 30 + 2 * 6, 2), -2);
    EXPECT_EQ(RawAt(b, 893 + 30, 1), -7);
    EXPECT_EQ(RawAt(b, 924 + 30, 1), 0x41);
    // The records follow each other; positions are clamped into 0..3.
    EXPECT_EQ(m_table->GetRecord(1), m_table->GetData() + 1093);
    EXPECT_EQ(m_table->GetRecord(9), m_table->GetData() + 3 * 1093);
    EXPECT_EQ(m_table->GetRecord(-4), m_table->GetData());
    EXPECT_EQ(m_table->GetDataSize(), 4372);
    EXPECT_EQ(m_table->GetRecordSize(), 1093);
    EXPECT_TRUE(m_table->IsUsed(1));
    EXPECT_FALSE(m_table->IsUsed(0));
    // A name that fills its field is read within it.
    std::memset(m_table->GetRecord(2), 'N', 25);
    EXPECT_EQ(std::string(m_table->GetNameAt(2)), std::string(25, 'N'));
}

TEST_F(PriceModeTest, ModesSectionOfDiversFileRoundTrips) {
    // A missing file leaves the records zeroed.
    m_table->Record(0).SetName("stale");
    m_table->Load();
    EXPECT_FALSE(m_table->IsUsed(0));

    // Save creates the whole file with only the section written.
    for (int32_t i = 0; i < m_table->GetDataSize(); ++i)
        m_table->GetData()[i] = static_cast<uint8_t>(i * 7 + 1);
    m_table->Save();
    std::string file = Read(divers::kFileName);
    ASSERT_EQ(file.size(), 34103u);
    EXPECT_EQ(file.substr(0, 16561), std::string(16561, '\0'));
    EXPECT_EQ(0, std::memcmp(file.data() + 16561, m_table->GetData(), 4372));
    EXPECT_EQ(file.substr(16561 + 4372), std::string(34103 - 16561 - 4372, '\0'));

    // The other sections are left as they are, and a reload is byte-identical.
    std::string other(34103, 'x');
    Write(divers::kFileName, other);
    m_table->Save();
    file = Read(divers::kFileName);
    EXPECT_EQ(file.substr(0, 16561), other.substr(0, 16561));
    EXPECT_EQ(file.substr(20933), other.substr(20933));
    CPriceModeTable reloaded;
    reloaded.Load();
    EXPECT_EQ(0, std::memcmp(reloaded.GetData(), m_table->GetData(), 4372));
}

TEST_F(PriceModeTest, CurrentModeReadsZeroUntilChosen) {
    EXPECT_EQ(m_table->GetCurrentMode(), 0);
    EXPECT_TRUE(m_table->IsModeUnset());
    ParisZone paris;
    SetLocalClock(2026, 6, 10, 12, 0); // a Wednesday
    EXPECT_EQ(m_table->SetCurrentMode(7), 1);
    EXPECT_FALSE(m_table->IsModeUnset());
    EXPECT_EQ(m_table->GetCurrentMode(), 3);
    EXPECT_EQ(m_table->GetModeWeekday(), 3);
    m_table->SetCurrentMode(-2);
    EXPECT_EQ(m_table->GetCurrentMode(), 0);
}

TEST_F(PriceModeTest, StationValueIsTheSignedByteOfThisStation) {
    m_table->Record(2).SetStationValue(kS, -5);
    m_table->Record(2).SetStationValue(0, 11);
    m_table->Record(2).SetStationValue(30, 44);
    EXPECT_EQ(m_table->GetStationValue(2), -5);
    EXPECT_EQ(m_table->GetStationValue(6), 0); // mode clamped to 3
    SetStation(0);
    EXPECT_EQ(m_table->GetStationValue(2), 11);
    SetStation(200);
    EXPECT_EQ(m_table->GetStationValue(2), 44);
}

namespace {

// Lets a case build its schedule on the fixture's table.
class ScheduleHarness {
public:
    explicit ScheduleHarness(std::function<void(int32_t, int32_t, int16_t, int16_t)> on,
                             std::function<void(int32_t, uint8_t)> mask)
        : m_on(std::move(on)), m_mask(std::move(mask)) {}
    void Every(int32_t m, int16_t start, int16_t end) {
        for (int32_t d = 0; d < 7; ++d)
            m_on(m, d, start, end);
    }
    void On(int32_t m, int32_t d, int16_t start, int16_t end) { m_on(m, d, start, end); }
    void Mask(int32_t m, uint8_t bits) { m_mask(m, bits); }

private:
    std::function<void(int32_t, int32_t, int16_t, int16_t)> m_on;
    std::function<void(int32_t, uint8_t)> m_mask;
};

struct ScheduleCase {
    const char* name;
    std::function<void(ScheduleHarness&)> schedule;
    int32_t year, month, day, hour, minute;
    int32_t mode, weekday;
};

} // namespace

TEST_F(PriceModeTest, ScheduleCasesInParis) {
    ParisZone paris;
    const ScheduleCase cases[] = {
        // Lunch 11:00-15:00, dinner 17:00-23:00 every day.
        {"lunch",
         [](ScheduleHarness& h) {
             h.Every(1, 1100, 1500);
             h.Every(2, 1700, 2300);
         },
         2026, 6, 10, 12, 0, 1, 3},
        {"between",
         [](ScheduleHarness& h) {
             h.Every(1, 1100, 1500);
             h.Every(2, 1700, 2300);
         },
         2026, 6, 10, 16, 0, kUnset, 3},
        {"dinner",
         [](ScheduleHarness& h) {
             h.Every(1, 1100, 1500);
             h.Every(2, 1700, 2300);
         },
         2026, 6, 10, 22, 59, 2, 3},
        // Night 22:00-02:00: tonight with today's weekday, after midnight
        // with the weekday the period began on.
        {"night before midnight", [](ScheduleHarness& h) { h.Every(3, 2200, 200); }, 2026, 6, 10,
         23, 30, 3, 3},
        {"night after midnight", [](ScheduleHarness& h) { h.Every(3, 2200, 200); }, 2026, 6, 11, 1,
         30, 3, 3},
        {"night ended", [](ScheduleHarness& h) { h.Every(3, 2200, 200); }, 2026, 6, 11, 2, 1,
         kUnset, 4},
        // All day and night: the night mode crossing midnight wins over the
        // in-day mode 0 with its higher number.
        {"higher crossing mode wins",
         [](ScheduleHarness& h) {
             h.Every(0, 0, 2359);
             h.Every(3, 2200, 200);
         },
         2026, 6, 10, 23, 0, 3, 3},
        {"lower crossing mode loses",
         [](ScheduleHarness& h) {
             h.Every(0, 2200, 200);
             h.Every(3, 0, 2359);
         },
         2026, 6, 10, 23, 0, 3, 3},
        {"in-day mode at noon",
         [](ScheduleHarness& h) {
             h.Every(0, 0, 2359);
             h.Every(3, 2200, 200);
         },
         2026, 6, 10, 12, 0, 0, 3},
        // An end of 0: current only in the first minute of the next day.
        {"end 0 at 18:30", [](ScheduleHarness& h) { h.Every(1, 1800, 0); }, 2026, 6, 10, 18, 30,
         kUnset, 3},
        {"end 0 at 00:00", [](ScheduleHarness& h) { h.Every(1, 1800, 0); }, 2026, 6, 11, 0, 0, 1,
         3},
        {"end 0 at 00:01", [](ScheduleHarness& h) { h.Every(1, 1800, 0); }, 2026, 6, 11, 0, 1,
         kUnset, 4},
        // Tuesday bit of mode 0: on Tuesday it lasts until mode 1 starts.
        {"next-mode end on Tuesday",
         [](ScheduleHarness& h) {
             h.Every(0, 1100, 1500);
             h.Every(1, 1800, 2200);
             h.Mask(0, 4);
         },
         2026, 6, 9, 17, 0, 0, 2},
        {"own end on Wednesday",
         [](ScheduleHarness& h) {
             h.Every(0, 1100, 1500);
             h.Every(1, 1800, 2200);
             h.Mask(0, 4);
         },
         2026, 6, 10, 17, 0, kUnset, 3},
        // Mode 3 with the Tuesday bit ends when mode 0 starts on Wednesday.
        {"last mode ends at next day's first",
         [](ScheduleHarness& h) {
             h.Every(3, 2200, 2300);
             h.Mask(3, 4);
             h.Every(0, 1100, 1400);
             h.On(0, 3, 600, 1400);
         },
         2026, 6, 10, 5, 0, 3, 2},
        {"last mode's own end on other days",
         [](ScheduleHarness& h) {
             h.Every(3, 2200, 2300);
             h.Mask(3, 4);
             h.Every(0, 1100, 1400);
             h.On(0, 3, 600, 1400);
         },
         2026, 6, 11, 5, 0, kUnset, 4},
        // The spring change (Sunday 29 March, 23 hours): the night of
        // Saturday runs through the missing hour.
        {"spring night of Saturday", [](ScheduleHarness& h) { h.On(3, 6, 2200, 400); }, 2026, 3, 29,
         3, 30, 3, 6},
        {"spring lunch", [](ScheduleHarness& h) { h.On(1, 0, 1100, 1500); }, 2026, 3, 29, 12, 0, 1,
         0},
        // The Monday after it, just after midnight: yesterday is Sunday,
        // though 86,400 seconds earlier was still Saturday.
        {"night of the 23-hour Sunday", [](ScheduleHarness& h) { h.On(3, 0, 2200, 100); }, 2026, 3,
         30, 0, 30, 3, 0},
        {"Saturday's night is over by Monday", [](ScheduleHarness& h) { h.On(3, 6, 2200, 100); },
         2026, 3, 30, 0, 30, kUnset, 1},
        // The autumn change (Sunday 25 October, 25 hours).
        {"autumn night of Saturday", [](ScheduleHarness& h) { h.On(3, 6, 2200, 300); }, 2026, 10,
         25, 2, 30, 3, 6},
        {"autumn dinner", [](ScheduleHarness& h) { h.On(2, 0, 1700, 2300); }, 2026, 10, 25, 22, 0,
         2, 0},
        {"night of the 25-hour Sunday", [](ScheduleHarness& h) { h.On(3, 0, 2200, 100); }, 2026, 10,
         26, 0, 30, 3, 0},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_table = std::make_unique<CPriceModeTable>();
        NameModes();
        ScheduleHarness harness(
            [this](int32_t m, int32_t d, int16_t s, int16_t e) { On(m, d, s, e); },
            [this](int32_t m, uint8_t bits) { m_table->Record(m).SetNextModeMask(kS, bits); });
        c.schedule(harness);
        SetLocalClock(c.year, c.month, c.day, c.hour, c.minute);
        auto [mode, weekday] = Update();
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(weekday, c.weekday);
    }
}

TEST_F(PriceModeTest, SecondPassOfTheAutumnHourKeepsTheNight) {
    ParisZone paris;
    NameModes();
    On(3, 6, 2200, 300);
    // 02:30 comes twice on 25 October: 00:30 and 01:30 UTC.
    SetClockSeconds(1792888230);
    EXPECT_EQ(Update(), std::make_pair(3, 6));
    SetClockSeconds(1792891830);
    EXPECT_EQ(Update(), std::make_pair(3, 6));
    SetClockSeconds(LocalSeconds(2026, 10, 25, 3, 1));
    EXPECT_EQ(Update(), std::make_pair(kUnset, 0));
}

TEST_F(PriceModeTest, UnnamedModesNeverMatch) {
    ParisZone paris;
    Every(1, 1100, 1500);
    SetLocalClock(2026, 6, 10, 12, 0);
    EXPECT_EQ(Update().first, kUnset);
}

TEST_F(PriceModeTest, ProfileThenOrderKindComeBeforeTheSchedule) {
    ParisZone paris;
    NameModes();
    Every(1, 0, 2359);
    SetLocalClock(2026, 6, 10, 12, 0);
    // Profile byte 112 holds mode + 1.
    g_employeeTable.GetProfileTable().At(0).SetUInt8(112, 3);
    EXPECT_EQ(Update(0), std::make_pair(2, 3));
    g_employeeTable.GetProfileTable().At(0).SetUInt8(112, 0);
    // Kind 0 reads byte 465, mode + 1; kind -1 asks no kind.
    g_commerceSetup.GetData()[465] = 4;
    EXPECT_EQ(Update(0).first, 3);
    EXPECT_EQ(Update(-1).first, 1);
    g_commerceSetup.GetData()[465] = 0;
    EXPECT_EQ(Update(0).first, 1);
}

TEST_F(PriceModeTest, StationOutsideTheScheduleGetsNoSchedule) {
    ParisZone paris;
    NameModes();
    // Every station's slot, and the name bytes before them, say mode 1.
    for (int32_t s = 0; s < 31; ++s)
        for (int32_t d = 0; d < 7; ++d) {
            m_table->Record(1).SetStartTime(s, d, 0);
            m_table->Record(1).SetEndTime(s, d, 2359);
        }
    std::memset(m_table->Record(1).Bytes() + 1, 0x01, 24);
    SetLocalClock(2026, 6, 10, 12, 0);
    for (int32_t station : {0, 32, 255}) {
        SCOPED_TRACE(station);
        SetStation(station);
        EXPECT_EQ(Update(-1).first, kUnset);
        // The kind of order still applies.
        g_commerceSetup.GetData()[465] = 3;
        EXPECT_EQ(Update(0).first, 2);
        g_commerceSetup.GetData()[465] = 0;
    }
    SetStation(31);
    EXPECT_EQ(Update(-1).first, 1);
}
