// The places left in table periods and golf starts, from the booked counts
// the server sends, against the configuration's bytes.
#include <gtest/gtest.h>

#include "agenda/AgendaConfig.h"

#include <cstring>
#include <vector>

namespace {

// Sets up periods and golf starts as raw configuration bytes, fills an array of booked counts and
// checks which periods are shown and how many places remain. The booked array is indexed by period
// or by start, depending on the getter it is passed to. Remaining places are the capacity less the
// bookings that count, and 29999 stands for unlimited.
class AvailabilityTest : public ::testing::Test {
protected:
    void Periods(const std::vector<int>& lengths) {
        for (size_t i = 0; i < lengths.size(); ++i)
            m_config.GetData()[66 + i] = static_cast<uint8_t>(static_cast<int8_t>(lengths[i]));
    }
    void Set16(int offset, int16_t v) { std::memcpy(m_config.GetData() + offset, &v, 2); }
    // The players byte holds the number less one and takes effect while byte 153 is 255, so a test
    // has to set that as well.
    void Start(int start, int minutes, int playersByte) {
        Set16(154 + 2 * start, static_cast<int16_t>(minutes));
        m_config.GetData()[662 + start] = static_cast<uint8_t>(playersByte);
    }
    CAgendaConfig m_config;
    int16_t m_booked[100] = {};
};

TEST_F(AvailabilityTest, ShownPeriodsAreTheOpenOnesAndTheClosingSlot) {
    struct Case {
        std::vector<int> lengths;
        std::vector<int> shown;
        std::vector<int> offsets; // of the shown periods
    };
    // The slot after the last open period is shown too, as the closing time: three periods of 60
    // give a fourth at 180. A closed period is hidden but its length counts, so after 60 and -30
    // the next one starts at 90.
    const Case cases[] = {
        {{60, 60, 60}, {0, 1, 2, 3}, {0, 60, 120, 180}},
        {{60, -30, 60}, {0, 2, 3}, {0, 90, 150}},
        {{}, {}, {}},
        {{0, 60}, {1, 2}, {0, 60}},
        // The sum is capped at 23:59.
        {{127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127}, {}, {}},
    };
    for (const Case& c : cases) {
        // Periods writes just the lengths it is given, so those of a longer earlier case would
        // otherwise remain.
        std::memset(m_config.GetData(), 0, CAgendaConfig::kSize);
        Periods(c.lengths);
        std::vector<int> shown, offsets;
        for (int p = 0; p < 40; ++p)
            if (m_config.IsPeriodShown(p)) {
                shown.push_back(p);
                offsets.push_back(m_config.GetPeriodStartOffset(p));
            }
        // Twelve times 127 is 1524 minutes, so the closing slot is held at 1439; with the twelve
        // periods it makes 13 shown. The lists of this case are left empty and not compared.
        if (c.lengths.size() == 12) {
            EXPECT_EQ(m_config.GetPeriodStartOffset(12), 1439);
            EXPECT_EQ(shown.size(), 13u);
            continue;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(offsets, c.offsets);
    }
}

TEST_F(AvailabilityTest, BookingsWithinTheOverlapWindowTakePlaces) {
    // 18:00, 19:00, 20:00, 21:00 after a closed day start.
    Periods({-120, -120, -120, -120, -120, -120, -120, -120, -120, 60, 60, 60, 60});
    Set16(865, 20);
    m_booked[10] = 8; // 19:00
    m_booked[11] = 5; // 20:00
    struct Case {
        int16_t window;
        int period;
        int remaining;
        int freeFlag;
    };
    // The window includes its edge: at 19:00 with 60 minutes, the 5 booked at 20:00 count along
    // with the 8, leaving 20 - 13 = 7. At 18:00 they are 120 minutes away and do not. The flag is
    // 1 when no booking counts.
    const Case cases[] = {
        {60, 10, 7, 0}, {0, 10, 12, 0}, {60, 9, 12, 0}, {0, 9, 20, 1}, {60, 12, 15, 0},
    };
    for (const Case& c : cases) {
        Set16(64, c.window);
        // Starts at a value that is neither answer, so a flag left unwritten would show.
        int32_t freeFlag = -5;
        EXPECT_EQ(m_config.GetPeriodRemaining(c.period, m_booked, &freeFlag), c.remaining)
            << "window " << c.window << " period " << c.period;
        EXPECT_EQ(freeFlag, c.freeFlag) << "window " << c.window << " period " << c.period;
    }
    // Unlimited capacity.
    Set16(865, 0);
    EXPECT_EQ(m_config.GetPeriodRemaining(10, m_booked, nullptr), 29999);
}

TEST_F(AvailabilityTest, StartPlacesRunOnOverTheFollowingStartsWhenAsked) {
    m_config.GetData()[153] = 255;
    Start(10, 600, 5);   // 6 players
    Start(11, 610, 3);   // 4
    Start(12, 620, 255); // unlimited
    Start(14, 640, 3);   // 13 has no time
    m_booked[10] = 4;
    EXPECT_EQ(m_config.GetStartRemaining(10, m_booked, nullptr), 2);
    EXPECT_EQ(m_config.GetStartRemaining(12, m_booked, nullptr), 29999);
    int32_t freeFlag = 1;
    m_config.GetStartRemaining(11, m_booked, &freeFlag);
    EXPECT_EQ(freeFlag, 1);
    m_config.GetStartRemaining(10, m_booked, &freeFlag);
    EXPECT_EQ(freeFlag, 0);

    EXPECT_EQ(m_config.GetStartRemainingFrom(10, m_booked), 2);
    m_config.GetData()[360] = 1;
    // Start 10 has 2 left and start 11 has 4, which makes 6. The run ends before the unlimited
    // start 12; going on to start 14 would give 10.
    EXPECT_EQ(m_config.GetStartRemainingFrom(10, m_booked), 6);
    EXPECT_EQ(m_config.GetStartRemainingFrom(12, m_booked), 29999);
    // Start 13 without a time is skipped; 14 counts.
    EXPECT_EQ(m_config.GetStartRemainingFrom(13, m_booked), 4);
}

} // namespace
