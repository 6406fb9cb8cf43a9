// The review of a delivery's bills and its hand-over to a driver, on the
// headless screen: a driver given beforehand or no driver asked hands over at
// once, the review's Exit and the chooser's Cancel change nothing, and the
// marks of 4000 are added only to seats and bills not yet marked.
#include "TableFlowSupport.h"

#include "delivery/DeliverySettings.h"
#include "sampledata/SampleStaff.h"
#include "staff/JobProfileTable.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kCurrent = kSampleCashier;

class BillPicker : public TableFlow {
protected:
    void SetUp() override {
        TableFlow::SetUp();
        m_employees.assign(g_employeeTable.GetData(),
                           g_employeeTable.GetData() + CEmployeeTable::kDataSize);
        m_profiles.assign(g_employeeTable.GetProfileTable().GetData(),
                          g_employeeTable.GetProfileTable().GetData() +
                              CJobProfileTable::kDataSize);
        m_commerce450 = g_commerceSetup.GetData()[450];
        BuildSampleStaff(g_employeeTable);
        g_employeeTable.SetCurrent(kCurrent);
        // The chosen driver's station access is checked with the server.
        StartServer("");
    }
    void TearDown() override {
        g_commerceSetup.GetData()[450] = m_commerce450;
        std::memcpy(g_employeeTable.GetData(), m_employees.data(), m_employees.size());
        std::memcpy(g_employeeTable.GetProfileTable().GetData(), m_profiles.data(),
                    m_profiles.size());
        TableFlow::TearDown();
    }

    // A delivery with two bills: seat 0 not yet handed over, seat 1 already
    // marked; bill 0 not marked, bill 1 marked.
    static void MakeDelivery() {
        g_orderDoc.Clear();
        OrderDataRecord& d = g_orderDoc.LiveData();
        d.SetOrderNumber(-17);
        g_orderDoc.SetOwnerEmployee(kCurrent);
        d.SetBlockUsed(0, 1);
        d.SetBlockUsed(1, 4002);
        d.SetBillEntry(0, 0, 1);
        d.SetBillEntry(1, 0, 4002);
    }
    // Owner, seat statuses 0..2 and first references of bills 0..2.
    static std::vector<int32_t> State() {
        const OrderDataRecord& d = g_orderDoc.LiveData();
        return {g_orderDoc.GetOwnerEmployee(),
                d.GetBlockUsed(0),
                d.GetBlockUsed(1),
                d.GetBlockUsed(2),
                d.GetBillEntry(0, 0),
                d.GetBillEntry(1, 0),
                d.GetBillEntry(2, 0)};
    }

    std::vector<uint8_t> m_employees;
    std::vector<uint8_t> m_profiles;
    uint8_t m_commerce450 = 0;
};

} // namespace

TEST_F(BillPicker, HandOverFollowsTheDriverChoice) {
    const std::vector<int32_t> untouched = {kCurrent, 1, 4002, 0, 1, 4002, 0};
    const auto handedTo = [](int32_t driver) {
        return std::vector<int32_t>{driver, 4001, 4002, 0, 4001, 4002, 0};
    };
    struct Case {
        const char* what;
        bool askDriver;
        int32_t show;
        int32_t driver;
        std::string script;
        int32_t result;
        std::vector<int32_t> state;
    };
    const Case cases[] = {
        // A driver given beforehand: no screen even when a driver is asked.
        {"given driver", true, 1, 5, "", 1, handedTo(5)},
        {"no driver asked", false, 1, -1, "", 1, handedTo(kCurrent)},
        // The chooser at once; Marie is its first entry.
        {"chooser", true, 0, -1, "tap 40 32\n", 1, handedTo(kSampleWaiter)},
        {"chooser left", true, 0, -1, "tap 197 302\n", 0, untouched},
        // The review of bill 0: Exit ends everything, Close goes on to the
        // chooser.
        {"review exit", true, 1, -1, "tap 177 302\n", 0, untouched},
        {"review close", true, 1, -1, "tap 60 302\ntap 40 32\n", 1, handedTo(kSampleWaiter)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_commerceSetup.GetData()[450] = c.askDriver ? 0x08 : 0;
        MakeDelivery();
        EXPECT_EQ(Answer(c.script, [&] { return g_orderDoc.RunBillPicker(c.show, c.driver); }),
                  c.result);
        EXPECT_EQ(State(), c.state);
    }
}

TEST_F(BillPicker, DriverPasswordIsCheckedBeforeTheHandOver) {
    // The manager (sixth in the chooser: third column, second row) has a
    // password.
    g_commerceSetup.GetData()[450] = 0x08;
    const uint8_t saved = g_deliverySettings.GetData()[DeliverySettingsRecord::kDriverPassword];
    g_deliverySettings.GetData()[DeliverySettingsRecord::kDriverPassword] = 1;
    MakeDelivery();
    EXPECT_EQ(
        Answer("tap 197 66\ntype 999\nkey ENTER\n", [] { return g_orderDoc.RunBillPicker(0, -1); }),
        0);
    EXPECT_EQ(State(), (std::vector<int32_t>{kCurrent, 1, 4002, 0, 1, 4002, 0}));
    EXPECT_EQ(Answer("tap 197 66\ntype " + std::string(kSampleManagerPassword) + "\nkey ENTER\n",
                     [] { return g_orderDoc.RunBillPicker(0, -1); }),
              1);
    EXPECT_EQ(g_orderDoc.GetOwnerEmployee(), kSampleManager);
    g_deliverySettings.GetData()[DeliverySettingsRecord::kDriverPassword] = saved;
}
