// The void log: its header and entries, the cases that log nothing, a full
// log, and the walk that carries a main line's new quantity to its group.
#include "OrderTestSupport.h"

#include <memory>
#include <vector>

namespace {

class VoidLog : public OrderTest {
protected:
    void SetUp() override {
        OrderTest::SetUp();
        m_doc = std::make_unique<COrderDocument>();
        m_doc->Clear();
    }
    int32_t Add(int32_t item, float q, uint8_t flags = 0, int32_t packed = 0, double price = 0.0) {
        const int32_t line = m_doc->GetLineCount(0);
        m_doc->AddLine(0, item, packed, q, 0, price, &flags, 0);
        return line;
    }
    std::unique_ptr<COrderDocument> m_doc;
};

} // namespace

TEST_F(VoidLog, EntriesCarryTheOrderAsAtTheLastOne) {
    OrderDataRecord& d = m_doc->LiveData();
    d.SetOrderNumber(105);
    d.SetOrderState(-1); // a take-out order
    m_doc->SetOwnerEmployee(7);
    m_doc->SetPriceLevel(2);
    // The current employee has no department: the station's is taken.
    g_employeeTable.SetCurrent(4);
    g_commerceSetup.GetData()[456] = 6;
    EXPECT_EQ(m_doc->LogVoidedLine(130, 70000, 9, -1.5f, 2.345), 1);
    const VoidLogRecord& log = m_doc->GetVoidLog();
    EXPECT_EQ(log.GetCount(), 1);
    EXPECT_EQ(log.GetInt16(VoidLogRecord::kOrderNumber), 105);
    EXPECT_EQ(log.GetUInt8(VoidLogRecord::kNewOrder), 1);
    EXPECT_EQ(log.GetInt16(VoidLogRecord::kOwner), 7);
    EXPECT_EQ(log.GetInt16(VoidLogRecord::kEmployee), 4);
    EXPECT_EQ(log.GetInt8(VoidLogRecord::kDepartment), 6);
    EXPECT_EQ(log.GetInt8(VoidLogRecord::kPriceLevel), 2);
    EXPECT_EQ(log.GetEntrySeat(0), 99);
    EXPECT_EQ(log.GetEntryItem(0), 63999);
    EXPECT_EQ(log.GetEntryQuantity(0), -1.5f);
    EXPECT_EQ(log.GetEntryPrice(0), 2.35f);
    EXPECT_EQ(log.GetEntryMode(0), 3);
    // With a department of his own, the owner's department is written.
    g_employeeTable.GetEmployee(4).SetInt8(EmployeeRecord::kDepartment, 3);
    g_employeeTable.GetEmployee(7).SetInt8(EmployeeRecord::kDepartment, 12);
    d.SetOrderState(0);
    EXPECT_EQ(m_doc->LogVoidedLine(1, 2, 0, 1.0f, 1.0), 1);
    EXPECT_EQ(log.GetInt8(VoidLogRecord::kDepartment), 11);
    EXPECT_EQ(log.GetUInt8(VoidLogRecord::kNewOrder), 0);
    EXPECT_EQ(log.GetCount(), 2);
}

TEST_F(VoidLog, WhatIsNeverLogged) {
    EXPECT_EQ(m_doc->LogVoidedLine(0, 5, 0, 0.0f, 1.0), 0);
    m_doc->LiveData().SetOrderNumber(50);
    m_doc->LiveData().SetOrderMode(6);
    EXPECT_EQ(m_doc->LogVoidedLine(0, 5, 0, -1.0f, 1.0), 0);
    m_doc->LiveData().SetOrderMode(5);
    for (int32_t i = 0; i < 200; ++i)
        ASSERT_EQ(m_doc->LogVoidedLine(0, i, 0, -1.0f, 1.0), 1);
    EXPECT_EQ(m_doc->LogVoidedLine(0, 5, 0, -1.0f, 1.0), 0);
    EXPECT_EQ(m_doc->GetVoidLog().GetCount(), 200);
    EXPECT_EQ(m_doc->GetVoidLog().GetEntryItem(199), 199);
    // An empty log needs no request: flushing it gives 1 without a link.
    auto empty = std::make_unique<COrderDocument>();
    EXPECT_EQ(empty->FlushVoidLog(), 1);
}

TEST_F(VoidLog, GroupWalkCarriesTheQuantityAndLogsWhatWasNotSent) {
    Item({20, kItemTypeRegular, 5.0f});
    Item({21, kItemTypeRegular, 1.0f}); // a modifier by its flag
    Item({22, kItemTypeRemark});
    Item({23, kItemTypeRemarkByQuantity, 0.5f});
    Item({24, kItemTypeMessage});
    Item({25, kItemTypeRegular, 9.0f});
    const uint8_t modifier = OrderLineBlock::kFlagModifier;
    const uint8_t own = OrderLineBlock::kFlagOwnPrice;
    Add(20, 3.0f, 0, 0x18, 25.0);    // 0 main: mode 0, percent bit
    Add(21, 3.0f, modifier, 0, 7.0); // 1 modifier
    Add(22, 1.0f);                   // 2 remark: passed over
    Add(23, 3.0f, own, 2, 0.75);     // 3 remark by quantity, own price
    Add(24, 1.0f);                   // 4 message: passed over
    Add(23, 0.0f);                   // 5 no quantity
    Add(25, 2.0f);                   // 6 next main item: the walk ends
    OrderDataRecord& d = m_doc->LiveData();
    m_doc->SetSentQuantity(0, 3, 2.0f);
    m_doc->ClearChangeLog();
    // The main line was changed by the caller; the group follows it.
    d.SetLineQuantity(0, 0, 1.0f);
    m_doc->LogLineGroupVoid(1.0, 0, 0, 0);
    EXPECT_EQ(d.GetLineQuantity(0, 0), 1.0f);
    EXPECT_EQ(d.GetLineQuantity(0, 1), 1.0f);
    EXPECT_EQ(d.GetLineQuantity(0, 2), 1.0f);
    EXPECT_EQ(d.GetLineQuantity(0, 3), 1.0f);
    EXPECT_EQ(d.GetLineQuantity(0, 4), 1.0f);
    EXPECT_EQ(d.GetLineQuantity(0, 6), 2.0f);
    // The modifier takes the main line's packed byte and, as a percent
    // line's, its price.
    EXPECT_EQ(d.GetLinePacked(0, 1), 0x18);
    EXPECT_EQ(d.GetLinePrice(0, 1), 25.0f);
    // Only the remark by quantity is logged: 3 less the larger of its sent
    // 2 and its new 1, as a reduction, at its own price.
    const VoidLogRecord& log = m_doc->GetVoidLog();
    ASSERT_EQ(log.GetCount(), 1);
    EXPECT_EQ(log.GetEntryItem(0), 23);
    EXPECT_EQ(log.GetEntryQuantity(0), -1.0f);
    EXPECT_EQ(log.GetEntryPrice(0), 0.75f);
    EXPECT_EQ(log.GetEntryMode(0), 2);
    EXPECT_EQ(d.GetBlockChanged(0), 1);
    // The sent unit it lost waits for the save.
    ASSERT_EQ(m_doc->GetHeldVoids().GetCount(), 1);
    EXPECT_EQ(m_doc->GetHeldVoids().GetEntryItem(0), 23);
    EXPECT_EQ(m_doc->GetHeldVoids().GetEntryQuantity(0), -1.0f);

    // With the line itself and nothing sent, the whole reduction is logged
    // at the catalogue's price.
    m_doc->LogLineGroupVoid(0.5, 0, 6, 1);
    ASSERT_EQ(log.GetCount(), 2);
    EXPECT_EQ(log.GetEntryItem(1), 25);
    EXPECT_EQ(log.GetEntryQuantity(1), -1.5f);
    EXPECT_EQ(log.GetEntryPrice(1), 9.0f);

    // The same quantity again changes nothing and marks nothing.
    m_doc->ClearChangeLog();
    m_doc->LogLineGroupVoid(0.5, 0, 6, 1);
    EXPECT_EQ(log.GetCount(), 2);
    EXPECT_EQ(d.GetBlockChanged(0), 0);
    // A raise logs nothing.
    m_doc->LogLineGroupVoid(4.0, 0, 6, 1);
    EXPECT_EQ(log.GetCount(), 2);
    EXPECT_EQ(d.GetLineQuantity(0, 6), 4.0f);
}

TEST_F(VoidLog, SentUnitsTakenOffAreLoggedByTheSaveThatStillTakesThemOff) {
    // Three sent units of a line, two taken off one by one; then what the
    // line holds when the order is flushed (the link is missing, so the log
    // stays to be read), or a release in between.
    struct Case {
        const char* name;
        float atSave;
        bool released;
        std::vector<float> logged;
    };
    const Case cases[] = {
        {"both saved", 1.0f, false, {-1.0f, -1.0f}},
        {"one ordered again", 2.0f, false, {-1.0f}},
        {"both ordered again", 3.0f, false, {}},
        {"left without a save", 1.0f, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_doc->Clear();
        m_doc->LiveData().SetOrderNumber(112);
        const int32_t line = Add(20, 3.0f);
        m_doc->SetSentQuantity(0, line, 3.0f);
        m_doc->LogLineReduction(0, line, 20, 0, 3.0f, 2.0f, 4.5);
        m_doc->LogLineReduction(0, line, 20, 0, 2.0f, 1.0f, 4.5);
        EXPECT_EQ(m_doc->GetVoidLog().GetCount(), 0);
        EXPECT_EQ(m_doc->GetHeldVoids().GetCount(), 2);
        m_doc->LiveData().SetLineQuantity(0, line, c.atSave);
        if (c.released)
            m_doc->DropHeldVoids();
        EXPECT_EQ(m_doc->FlushVoidLog(), c.logged.empty() ? 1 : 0);
        const VoidLogRecord& log = m_doc->GetVoidLog();
        ASSERT_EQ(log.GetCount(), static_cast<int32_t>(c.logged.size()));
        for (size_t i = 0; i < c.logged.size(); ++i) {
            const int32_t at = static_cast<int32_t>(i);
            EXPECT_EQ(log.GetEntryItem(at), 20);
            EXPECT_EQ(log.GetEntryQuantity(at), c.logged[i]);
            EXPECT_EQ(log.GetEntryPrice(at), 4.5f);
        }
        EXPECT_EQ(log.GetInt16(VoidLogRecord::kOrderNumber), c.logged.empty() ? 0 : 112);
        EXPECT_EQ(m_doc->GetHeldVoids().GetCount(), 0);
        const_cast<VoidLogRecord&>(log).Clear();
    }
}
