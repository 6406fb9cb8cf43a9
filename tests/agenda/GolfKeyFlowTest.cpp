// A golf key of the order screen against the test server: the agenda opens
// on the key's start and day, the group is booked on the golf form, and the
// booked players' green fees come into the open order.
#include "../order/OrderScreenSupport.h"
#include "agenda/ShareServer.h"

#include "agenda/AgendaConfig.h"
#include "sampledata/SampleAgenda.h"
#include "widgets/CalendarFields.h"

#include <cstring>
#include <string>

namespace {

class GolfKeyFlow : public OrderScreenTest {
protected:
    void SetUp() override {
        OrderScreenTest::SetUp();
        BuildSampleAgendaConfig(g_agendaConfig);
        ASSERT_TRUE(m_server.Start());
    }
    void TearDown() override {
        m_server.Stop();
        std::memset(g_agendaConfig.GetData(), 0, CAgendaConfig::kSize);
        g_agendaConfig.SetPickedResults(0.0f, 0);
        OrderScreenTest::TearDown();
    }

    CShareServer m_server;
};

} // namespace

TEST_F(GolfKeyFlow, GolfKeyBooksItsStartAndAddsTheGreenFees) {
    // The sample's green fee is item number 6 (item id 5), the daily special.
    Item({kSampleGreenFeeItem - 1, kItemTypeRegular, 45.0f});
    Layout(0, 2, 2);
    // The stored kind 25 is the agenda link.
    Key(0, 0, 0, 25, 0, "Golf");
    const size_t cell = KeyPageRecord::CellOffset(0, 0);
    const int32_t day = static_cast<int32_t>(MakeLocalTime(2026, 12, 20, 0, 1, 0));
    PageRecord(0).SetInt32(cell + KeyCellRecord::kAgendaDay, day);
    PageRecord(0).SetInt16(cell + KeyCellRecord::kAgendaEntry, 1); // start 0
    // The key; the telephone, Nb of ppl 2 (the golf form's third row), Save
    // and no deposit; then Send.
    const std::string golfPersons = "tap 120 " + std::to_string(31 + 15 * 4 + 7) + "\n";
    EXPECT_EQ(RunScreen(TapKey(0, 0) + "type 1112223\nkey ENTER\n" + golfPersons +
                        "type 2\nkey ENTER\ntap 120 300\nkey ESC\n" + kTapSend),
              1);
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].item, kSampleGreenFeeItem - 1);
    EXPECT_EQ(lines[0].quantity, 2.0f);
    // The form saved the group of two on start 0 before the screen went on.
    const std::vector<std::string> log = m_server.WaitLogKeyword("PUTRESERVATION");
    ASSERT_FALSE(log.empty());
    const std::string saved = JsonField(log.back(), "note");
    EXPECT_NE(saved.find("kind 0 status 0 persons 2 place 0"), std::string::npos) << saved;
    EXPECT_TRUE(OrderMessages::Texts().empty());
}
