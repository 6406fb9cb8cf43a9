/*
 * Prints variations of one sample closed bill and compares the readable markup of each print with
 * a recorded text that bears the case's name. The fixture fixes the clock and fills the payment
 * modes, the staff and two extra items. Each case then starts from zeroed settings, rebuilt
 * payment modes and a newly built bill, applies its own change, normalizes the bill and prints it.
 * The settings and tables are global, so this reset at the head of the loop is what keeps one case
 * out of the next one's paper.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "BillGolden.h"
#include "BillPrintFolder.h"
#include "PrintTestSupport.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "platform/Clock.h"
#include "printing/BillPrinter.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTaxes.h"
#include "staff/EmployeeTable.h"
#include "support/DataFolder.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A scale item and a modifier of the sample catalogue's free ids.
constexpr int32_t kScaleItem = 40;
constexpr int32_t kModifierItem = 41;

class BillGolden : public BillPrintFolderTest {
protected:
    // The base fixture fills the item table, so the two extra items are stored after it has run.
    void SetUp() override {
        BillPrintFolderTest::SetUp();
        // Tuesday 15 December 2026, 10:20 UTC: the recorded prints date
        // their paper with the current time.
        PlatSetUtcMillis(1797330000000LL);
        BuildSamplePaymentModes(g_paymentModes);
        BuildSampleStaff(g_employeeTable);
        StoreItem(kScaleItem, "Crevettes", kItemTypeScale, 250);
        StoreItem(kModifierItem, "Sans sel", kItemTypeModifier, 0);
    }
    // Sets a few fields on a reset record and leaves the others as the reset gave them. The type
    // is narrowed to one byte, so it must stay within 0 to 255.
    static void StoreItem(int32_t id, const char* name, int32_t type, int16_t scaleValue) {
        CSaleItem sale;
        sale.ResetRecord();
        ItemRecord& r = sale.Record();
        r.SetText(ItemRecord::kName, ItemRecord::kNameSize, name);
        r.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(type));
        r.SetInt8(ItemRecord::kAvailable, 1);
        r.SetInt32(ItemRecord::kState, 1);
        r.SetInt16(ItemRecord::kScaleValue, scaleValue);
        g_itemTable.StoreItem(r.Bytes(), id, -1);
    }
};

TEST_F(BillGolden, ClosedBills) {
    struct Case {
        const char* name;
        std::function<void(CBill&)> prepare;
        int32_t kind;
    } cases[] = {
        {"table_five_seats",
         [](CBill& b) {
             // Five seats are one more than the table line lists in full, so this print takes the
             // shortened form 1,2,3,...
             for (int32_t i = 0; i < 5; ++i)
                 b.Data().SetSeat(i, static_cast<uint8_t>(i + 1));
         },
         kBillPrintOrdinary},
        {"tare_two_decimals",
         [](CBill& b) {
             g_settings.GetData()[592] = 2;
             b.Data().SetLineItemId(3, kScaleItem);
             b.Data().SetLineQuantity(3, 1.25f);
             b.Data().SetLineAmount(3, 25.0f);
         },
         kBillPrintOrdinary},
        {"rental_two_and_a_half_hours",
         [](CBill& b) {
             b.Data().SetLineItemId(3, 64001);
             // The quantity of a rental counts hours; 2.5 covers a part of an hour as well as
             // whole ones.
             b.Data().SetLineQuantity(3, 2.5f);
             b.Data().SetLineAmount(3, 30.0f);
         },
         kBillPrintOrdinary},
        {"modifier_without_quantity",
         [](CBill& b) {
             b.Data().SetLineItemId(2, kModifierItem);
             // The low two bits hold the line's service, so this is a modifier in service 1. Its
             // quantity stays the sample's, and the next case differs from this one only by a
             // settings byte.
             b.Data().SetLineFlags(2, BillDataBlock::kModifierLine | 1);
             b.Data().SetLineAmount(2, 1.0f);
         },
         kBillPrintOrdinary},
        {"modifier_with_quantity_setting",
         [](CBill& b) {
             g_settings.GetData()[1639] = 1;
             b.Data().SetLineItemId(2, kModifierItem);
             b.Data().SetLineFlags(2, BillDataBlock::kModifierLine | 1);
             b.Data().SetLineAmount(2, 1.0f);
         },
         kBillPrintOrdinary},
        {"transfers",
         [](CBill& b) {
             b.Data().SetTransfer(0, 11, 10.0f);
             b.Data().SetTransfer(1, 12, 5.5f);
             // 0.004 is below half a cent and rounds to 0.00 at two decimals, next to two ordinary
             // amounts.
             b.Data().SetTransfer(2, 13, 0.004f);
         },
         kBillPrintOrdinary},
        {"conversions_without_foreign_mode",
         [](CBill&) {
             g_settings.GetData()[558] = 1;
             // Zeroes the two-byte rate in the shared table itself; the rebuild at the start of
             // the next case brings it back.
             std::memset(g_paymentModes.GetRecord(kSampleModeForeign) +
                             PaymentModeRecord::kExchangeRate,
                         0, 2);
         },
         kBillPrintOrdinary},
        {"refund_of_an_overpayment",
         [](CBill& b) {
             b.Data().SetTaxAmount(0, 2.5f);
             b.Data().SetTaxAmount(1, 3.75f);
             // With nothing on the first payment, the second has to cover the whole bill. Taxes of
             // 2.50 and 3.75 on the sample's 37.50 make 43.75, so 50.00 leaves 6.25 over.
             b.Data().SetPaymentAmount(0, 0);
             b.Data().SetPaymentAmount(1, 50.0f);
         },
         kBillPrintWithPayments},
        {"overpayment_as_tip",
         [](CBill& b) {
             b.Data().SetTaxAmount(0, 2.5f);
             b.Data().SetTaxAmount(1, 3.75f);
             b.Data().SetPaymentAmount(0, 0);
             // The amounts are those of the refund case. Only the payment mode changes, and with
             // it the surplus becomes a tip.
             b.Data().SetPaymentMode(1, kSampleModeNoChange);
             b.Data().SetPaymentAmount(1, 50.0f);
         },
         kBillPrintWithPayments},
        // 29 March 2026 01:30 UTC is 03:30 in Paris, just after the change
        // to summer time.
        {"summer_time_change_day", [](CBill& b) { b.Data().SetTime(1774747800); },
         kBillPrintOrdinary},
        {"name_with_a_tag", [](CBill& b) { b.Data().SetRunningBillName("[CUTTER]Fond"); },
         kBillPrintOrdinary},
        {"merchant_copy_recorded", [](CBill&) { g_settings.GetData()[571] = 16; },
         kBillPrintRecordedMerchant},
        {"customer_copy_recorded", [](CBill&) { g_settings.GetData()[571] = 16; },
         kBillPrintRecordedCustomer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(g_settings.GetData(), 0, CSettings::kSize);
        BuildSamplePaymentModes(g_paymentModes);
        CBill bill;
        BuildSampleClosedBill(bill);
        bill.Data().SetClosedMarker(0);
        c.prepare(bill);
        // Runs after the case's change, so that the print works on a bill normalized with that
        // change in it.
        bill.Normalize();
        PrintBill(bill, 0, kBillSourceClosed, c.kind, 1, 0, nullptr, nullptr, nullptr);
        // An expectation and not an assertion, so a case that differs does not keep the later ones
        // from being compared.
        EXPECT_TRUE(MatchesGolden(Readable(JobMarkup(g_printJob)), c.name));
    }
}

} // namespace
