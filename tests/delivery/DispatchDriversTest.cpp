// The drivers' departure and return: the departure ticket's markup, and each
// answer of the server to a start and to an arrival.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../staff/StaffScreensTestSupport.h"
#include "catalogue/ItemTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"
#include "delivery/Delivery.h"
#include "delivery/DeliverySettings.h"
#include "delivery/Dispatch.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleTaxes.h"

namespace {

using R = DeliveryRecord;

// Lends the tests a batch of deliveries as the dispatch code takes it: tests fill records through
// Slot, Batch lays them out as one block of bytes, and the vectors here own what a DispatchBatch
// points to. A batch is therefore usable no longer than its fixture.
class DispatchDrivers : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        // Kept before the sample settings overwrite them. TearDown copies these bytes back, which
        // also undoes a flag that a test sets, such as kFirstDriverOnly.
        std::memcpy(m_delivery, g_deliverySettings.GetData(), sizeof m_delivery);
        BuildSampleDeliverySettings(g_deliverySettings);
        BuildSampleItems(g_itemTable);
        m_slots.assign(kDispatchSlotsSize, 0);
        StartServer("", LocalTime(2026, 12, 15, 12, 0));
    }
    void TearDown() override {
        std::memcpy(g_deliverySettings.GetData(), m_delivery, sizeof m_delivery);
        StaffScreensTest::TearDown();
    }
    // The first call makes room for every slot and later calls leave the size as it is, so a
    // reference from an earlier call stays valid: SampleBatch holds slots 4 and 9 at once. The
    // slot must lie in 0 to kDispatchSlots - 1.
    R& Slot(int32_t slot) {
        m_records.resize(kDispatchSlots);
        return m_records[static_cast<size_t>(slot)];
    }
    // The result points into the fixture's vectors and copies nothing, so a second call changes
    // what an earlier batch sees. Records go to i * R::kSize, slot 4 starting at 4 * R::kSize;
    // with no record filled yet the slots stay zero.
    DispatchBatch Batch(const std::vector<int32_t>& slots, const std::vector<int32_t>& drivers) {
        for (size_t i = 0; i < m_records.size(); ++i)
            std::memcpy(m_slots.data() + i * R::kSize, m_records[i].Bytes(), R::kSize);
        m_batch = slots;
        m_drivers = drivers;
        DispatchBatch pass;
        pass.slots = m_slots.data();
        pass.batch = m_batch.data();
        pass.batchCount = static_cast<int32_t>(m_batch.size());
        pass.drivers = m_drivers.data();
        pass.driverCount = static_cast<int32_t>(m_drivers.size());
        return pass;
    }
    void Control(const std::string& lines) {
        // The server time goes in front of each test's lines, so that a case's control text keeps
        // the clock at the same noon that SetUp started with.
        WriteControl("server-time " + std::to_string(LocalTime(2026, 12, 15, 12, 0)) + "\n" +
                     lines);
    }
    // Two deliveries: one of three parts with a note, a pre-order; both
    // with two steaks, one with an item the catalogue has not.
    DispatchBatch SampleBatch() {
        R& a = Slot(4);
        a.SetInt16(R::kDeliveryNumber, -301);
        a.SetInt32(R::kOrderNumber, 5001);
        a.SetFloat(R::kTotal, 60.0f);
        // Seven digits copied without a terminating zero, unlike the address and note, which go
        // through SetText with their field sizes.
        std::memcpy(a.Bytes() + R::kPhone, "5550187", 7);
        a.SetText(R::kAddress, R::kAddressSize, "125 Rue des Erables");
        a.SetText(R::kNote, R::kNoteSize, "Porte [B]");
        a.SetInt8(R::kPartCount, 3);
        for (int32_t i = 0; i < 3; ++i)
            a.SetFloat(static_cast<size_t>(R::kPartAmounts + 4 * i), 10.0f + 10.0f * i);
        a.SetInt8(R::kItemCount, 2);
        // Items start at byte 0 of the record, four bytes each: the code at 4 * i and the quantity
        // at 4 * i + 2. Here that gives steak at 0 with 2 at byte 2, and pasta at 4 with 1 at byte
        // 6.
        a.SetUInt16(0, kSampleItemSteak);
        a.SetInt16(2, 2);
        a.SetUInt16(4, kSampleItemPasta);
        a.SetInt16(6, 1);
        R& b = Slot(9);
        b.SetInt16(R::kDeliveryNumber, -302);
        b.SetInt32(R::kOrderNumber, 5002);
        b.SetFloat(R::kTotal, 24.5f);
        std::memcpy(b.Bytes() + R::kPhone, "5550142", 7);
        b.SetText(R::kAddress, R::kAddressSize, "41 Avenue des Pins");
        // Half past seven on the evening of the server's day, so the pre-order is still ahead of
        // the noon clock.
        b.SetInt32(R::kPreOrderTime, LocalTime(2026, 12, 15, 19, 30));
        b.SetInt8(R::kItemCount, 2);
        b.SetUInt16(0, kSampleItemSteak);
        b.SetInt16(2, 2);
        // The code the catalogue lacks. It is above 32767, so it fits the field only as an
        // unsigned value.
        b.SetUInt16(4, 63000);
        b.SetInt16(6, 1);
        return Batch({4, 9}, {kSampleDriver});
    }
    std::vector<R> m_records;
    std::vector<uint8_t> m_slots;
    std::vector<int32_t> m_batch;
    std::vector<int32_t> m_drivers;
    uint8_t m_delivery[DeliverySettingsRecord::kSize];
};

} // namespace

// The markup is compared with a stored ticket, so a change to a value in SampleBatch can call for
// a new stored file as well.
TEST_F(DispatchDrivers, DepartureTicketMarkup) {
    const DispatchBatch pass = SampleBatch();
    ASSERT_EQ(PrintDepartureTicket(pass, kSampleDriver), 1);
    EXPECT_TRUE(MatchesTimeClockGolden(PrintedMarkup(), "../../delivery/departure_ticket"));
}

// Runs one batch through three refusals and then an accepted start. A refusal returns 0, shows its
// message and spools nothing; the accepted start returns 1, shows no message and prints.
TEST_F(DispatchDrivers, StartAnswers) {
    struct Case {
        const char* control;
        int32_t started;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"depart-answer -3\n", 0, {"You should make your deposit"}},
        {"depart-answer -2\n", 0, {"Driver already started"}},
        {"depart-answer -1\n", 0, {"Order(s)\ralready assigned"}},
        {"", 1, {}},
    };
    const DispatchBatch pass = SampleBatch();
    for (const Case& k : cases) {
        Control(k.control);
        // The recorded texts pile up across calls, so they are emptied for each case to be
        // compared with its own messages.
        RecordingButton::Texts().clear();
        const int32_t before = SpooledRecords();
        // The automatic start takes the first driver of the list.
        Script(k.messages.empty() ? "" : "key ENTER\n");
        EXPECT_EQ(RunCall([&] { return StartDriver(pass, 1); }), k.started) << k.control;
        EXPECT_EQ(RecordingButton::Texts(), k.messages) << k.control;
        EXPECT_EQ(SpooledRecords() > before, k.started == 1) << k.control;
    }
    const std::vector<std::string> notes = NotesOf("DEPARTCHAUFFEUR");
    // Refused starts count too: the server notes each of the four requests, whatever it answers.
    // The note names the order numbers 5001 and 5002, not the slots 4 and 9 or the delivery
    // numbers -301 and -302.
    ASSERT_EQ(notes.size(), cases.size());
    EXPECT_EQ(notes[0], "driver " + std::to_string(kSampleDriver) + " orders 5001 5002");
}

TEST_F(DispatchDrivers, EmptyBatchOrNotFirstDriverStartsNobody) {
    RecordingButton::Texts().clear();
    Script("key ENTER\n");
    EXPECT_EQ(RunCall([&] { return StartDriver(Batch({}, {kSampleDriver}), 1); }), 0);
    // Only the first driver of the queue may leave: the typed driver is
    // second.
    g_deliverySettings.GetData()[DeliverySettingsRecord::kFirstDriverOnly] = 1;
    // Called for the records it fills; its batch is dropped. The next line builds another over the
    // same slots, with the manager queued ahead of the driver.
    SampleBatch();
    const DispatchBatch second = Batch({4, 9}, {kSampleManager, kSampleDriver});
    g_employeeTable.SetCurrent(kSampleDriver);
    // One more ENTER than the typed number needs, to answer the message that refuses the start.
    Script("type 1011\nkey ENTER\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return StartDriver(second, 0); }), 0);
    // The texts were cleared once at the top, so both refusals appear here in order. Neither start
    // reached the server, as the missing note shows.
    EXPECT_EQ(RecordingButton::Texts(),
              (std::vector<std::string>{"No order selected", "Not first on list"}));
    EXPECT_TRUE(NotesOf("DEPARTCHAUFFEUR").empty());
}

TEST_F(DispatchDrivers, ArrivalAnswers) {
    struct Case {
        const char* control;
        int32_t result;
        std::vector<std::string> messages;
    };
    // Negative counts are refusals with their own messages, while a count of 0 is a valid arrival
    // with no bills to close and returns 1.
    const std::vector<Case> cases = {
        {"arrive-count -2\n", 0, {"Driver already arrived"}},
        {"arrive-count -3\n", 0, {"At least one order\rin access"}},
        {"arrive-count 0\n", 1, {}},
    };
    g_employeeTable.SetCurrent(kSampleDriver);
    for (const Case& k : cases) {
        Control(k.control);
        RecordingButton::Texts().clear();
        Script("type 1011\nkey ENTER\n" + Tap(175, 185) +
               (k.messages.empty() ? "" : "key ENTER\n"));
        EXPECT_EQ(RunCall([] { return RecordDriverArrival(); }), k.result) << k.control;
        EXPECT_EQ(RecordingButton::Texts(), k.messages) << k.control;
    }
}

TEST_F(DispatchDrivers, ArrivalClosesTheDeliveredBillsWithTheSalesRecorder) {
    // The sample's closed invoice twice, a zero and an invoice the server
    // has not: two bills printed and sent closed.
    g_settings.GetData()[571] |= 16;
    g_settings.GetData()[573] = 0;
    // The fixture does not keep the tax tables, so the test saves them itself and copies them back
    // at the end. Its checks are EXPECTs, which carry on after a failure and so do not skip that
    // step.
    const std::vector<uint8_t> taxes(g_taxTable.GetData(),
                                     g_taxTable.GetData() + g_taxTable.GetDataSize());
    const std::vector<uint8_t> categories(
        g_taxCategoryTable.GetData(),
        g_taxCategoryTable.GetData() + g_taxCategoryTable.GetDataSize());
    BuildSampleTaxes(g_taxTable);
    BuildSampleTaxCategories(g_taxCategoryTable);
    Control("arrive-invoice 5001\narrive-invoice 0\narrive-invoice 7777\narrive-invoice 5001\n");
    g_employeeTable.SetCurrent(kSampleDriver);
    const int32_t before = SpooledRecords();
    Script("type 1011\nkey ENTER\n" + Tap(175, 185));
    EXPECT_EQ(RunCall([] { return RecordDriverArrival(); }), 1);
    // The zero is passed over without a request, and the repeated 5001 is fetched again, not
    // merged. Of the three fetches, 7777 finds no bill, which leaves two to be closed.
    EXPECT_EQ(NotesOf("GETTABLEBYFACTURE"),
              (std::vector<std::string>{"invoice 5001", "invoice 7777", "invoice 5001"}));
    EXPECT_EQ(NotesOf("PUTCLOSEDTABLE").size(), 2u);
    EXPECT_GE(SpooledRecords() - before, 2);
    g_settings.GetData()[571] &= static_cast<uint8_t>(~16);
    std::memcpy(g_taxTable.GetData(), taxes.data(), taxes.size());
    std::memcpy(g_taxCategoryTable.GetData(), categories.data(), categories.size());
}
