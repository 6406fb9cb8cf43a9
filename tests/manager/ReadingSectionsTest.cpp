// The sections of a reading: whole readings of the test server's fixtures
// against golden markup (a close of shift with every section, the global
// reading of the same figures, a French station, a self-employed driver's
// close with its invoices, the invoice alone), and tables of cases over the
// reading buffer for the rules each section decides.
#include "ReadingTestSupport.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/TaxTable.h"
#include "data/SmallTables.h"
#include "delivery/DeliverySettings.h"
#include "inventory/SupplierTable.h"
#include "manager/ReadingMarkup.h"
#include "payments/MemberCategoryTable.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTaxes.h"

#include <cmath>
#include <cstdio>

namespace {

using R = ReadingRecord;

void SetName(CRecordTable& table, int32_t position, int32_t recordSize, const char* name) {
    uint8_t* at = table.GetData() + static_cast<size_t>(position * recordSize);
    std::memset(at, 0, static_cast<size_t>(recordSize));
    std::memcpy(at, name, std::strlen(name));
}

JobProfileRecord& Profile(int32_t number) {
    return g_employeeTable.GetProfileTable().At(number);
}

class ReadingSections : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        m_settings.assign(g_settings.GetData(), g_settings.GetData() + CSettings::kSize);
        m_delivery.assign(g_deliverySettings.GetData(),
                          g_deliverySettings.GetData() + DeliverySettingsRecord::kSize);
        BuildSampleItems(g_itemTable);
        BuildSampleDivisions(g_divisionTable);
        BuildSamplePopups(g_popupTable);
        BuildSampleTaxes(g_taxTable);
        BuildSampleDiscounts(g_discountTable);
        BuildSampleDeliverySettings(g_deliverySettings);
        SetName(g_majorDivisions, 1, CMajorDivisionTable::kRecordSize, "Cuisine");
        SetName(g_majorDivisions, 2, CMajorDivisionTable::kRecordSize, "Bar");
        SetName(g_statusNames, 0, CStatusNameTable::kRecordSize, "Couverts");
        SetName(g_statusNames, 3, CStatusNameTable::kRecordSize, "Menus enfant");
        SetName(g_splitNames, 1, CSplitNameTable::kRecordSize, "Cuisiniers");
        // The cooks share 10 % of the mains.
        g_divisionTable.Record(kSampleDivisionMains).SetSplit(1, 10);
        // Every section the settings decide: the grand total, tips in the
        // total (line 1 paid out apart), price modes, two price levels, the
        // discount without contribution.
        uint8_t* s = g_settings.GetData();
        s[26] = 1;
        s[131] = 1;
        s[133] = 1;
        s[204] = 1;
        s[599] = 1;
        s[125 + 1] |= 0x04;
        std::memcpy(s + 75, "Pourboire", 9);
        std::memcpy(s + 85, "Service", 7);
        // The waiter shares with the cooks and pays the busboy 10 %.
        JobProfileRecord& waiter = Profile(kSampleProfileWaiter);
        waiter.SetInt8(101 + 1, 1);
        waiter.SetInt8(96, 10);
    }
    void TearDown() override {
        std::memcpy(g_settings.GetData(), m_settings.data(), m_settings.size());
        std::memcpy(g_deliverySettings.GetData(), m_delivery.data(), m_delivery.size());
        ReadingTest::TearDown();
    }

    // A reading of the fixture, printed; its markup.
    std::string Printed(const std::string& fixture, int32_t employee, int32_t kind,
                        const std::string& script) {
        WriteControl("server-time " + std::to_string(m_now) + "\nreading-fixture " + fixture +
                     "\n");
        EXPECT_EQ(Read(employee, kind, 1, 0, script), 1);
        return PrintedMarkup();
    }

    // One section builder over the reading buffer as the test filled it;
    // the markup it appended.
    template <typename Builder> std::string Build(Builder builder, ReadingSectionValues v = {}) {
        g_printJob.ResetText(nullptr);
        const int32_t start = g_printJob.GetTextLength();
        {
            CReadingMarkup out(g_printJob, "");
            (m_reading.get()->*builder)(v, out);
        }
        m_values = v;
        return std::string(reinterpret_cast<const char*>(g_printJob.GetText()) + start,
                           static_cast<size_t>(g_printJob.GetTextLength() - start));
    }
    R& Record() { return *m_reading->GetReadingRecord(); }

    int32_t m_now = LocalTime(2026, 12, 15, 12, 0);
    std::unique_ptr<CReading> m_reading = std::make_unique<CReading>();
    ReadingSectionValues m_values;
    std::vector<uint8_t> m_settings;
    std::vector<uint8_t> m_delivery;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string Line(const char* format, const char* label, const char* amount) {
    char line[200];
    std::snprintf(line, sizeof line, format, label, amount);
    return line;
}

// "%18.18s[ST] [/ST]%9s     [CR][LF]"
std::string AmountText(const char* label, const char* amount) {
    return Line("%18.18s[ST] [/ST]%9s     [CR][LF]", label, amount);
}

TEST_F(ReadingSections, WholeReadingsOfTheFixtures) {
    StartServer("", m_now);
    // A close of shift of the waiter with every section.
    EXPECT_TRUE(MatchesManagerGolden(Printed("sections", kSampleWaiter, 0, kYes),
                                     "reading_sections_close"));
    // The global reading of the same figures: no tip section, no deliveries.
    const std::string global = Printed("sections", kSampleManager, 3, "");
    EXPECT_TRUE(MatchesManagerGolden(global, "reading_sections_global"));
    EXPECT_FALSE(Has(global, "===TIP==="));
    EXPECT_TRUE(Has(global, AmountText("Opened tables", "$42.00")));
    // A French station, with the deliveries of the dispatch board.
    g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 2;
    SetStationLanguageSource([] { return int32_t{0}; });
    const std::string french = Printed("dispatch", kSampleWaiter, 1, "");
    SetStationLanguageSource([] { return int32_t{1}; });
    EXPECT_TRUE(MatchesManagerGolden(french, "reading_sections_french"));
    // A dispatch text never opens a tag.
    EXPECT_FALSE(Has(french, "[CUTTER] place"));
}

TEST_F(ReadingSections, ScreenPageTwo) {
    StartServer("", m_now);
    WriteControl("server-time " + std::to_string(m_now) + "\nreading-fixture sections\n");
    EXPECT_EQ(
        Read(kSampleWaiter, 1, 0, 1, kTapViewNext + "shot reading_sections_page2\n" + kTapViewExit),
        1);
    ExpectShotIn("manager", "reading_sections_page2");
}

TEST_F(ReadingSections, SelfEmployedDriver) {
    StartServer("", m_now);
    // Byte 50 at 51: the reading and two invoices in one job, then the
    // question; NO ends the copies.
    const int32_t before = SpooledRecords();
    const std::string close = Printed("sections", kSampleDriver, 2, kKeypadExtra + kNo);
    EXPECT_EQ(Count(close, "[ST]Self worker invoice:[/ST]"), 2u);
    EXPECT_TRUE(MatchesManagerGolden(close, "reading_driver_last_copy"));
    const int32_t oneJob = SpooledRecords() - before;
    EXPECT_GT(oneJob, 0);
    // Each YES prints one more invoice in a job of its own.
    const int32_t second = SpooledRecords();
    Printed("sections", kSampleDriver, 2, kKeypadExtra + kYes + kNo);
    EXPECT_GT(SpooledRecords() - second, oneJob);
    // Byte 50 at 2: the reading and two invoices in one job, no question.
    g_deliverySettings.GetData()[DeliverySettingsRecord::kReadingCopies] = 2;
    const std::string two = Printed("sections", kSampleDriver, 2, kKeypadExtra);
    EXPECT_EQ(Count(two, "[ST]Self worker invoice:[/ST]"), 2u);
    EXPECT_TRUE(Has(two, "[ST]Cumul. of Nina Leroy[/ST]"));
    EXPECT_TRUE(MatchesManagerGolden(two, "reading_driver_two_copies"));
    // Byte 60 at 1: the invoice alone.
    g_deliverySettings.GetData()[DeliverySettingsRecord::kReadingOption] = 1;
    g_deliverySettings.GetData()[DeliverySettingsRecord::kReadingCopies] = 1;
    const std::string alone = Printed("sections", kSampleDriver, 2, kKeypadExtra);
    EXPECT_FALSE(Has(alone, "Cumul. of"));
    EXPECT_TRUE(MatchesManagerGolden(alone, "reading_driver_invoice_alone"));
    // Nobody else gets an invoice.
    EXPECT_FALSE(Has(Printed("sections", kSampleWaiter, 2, kKeypadExtra), "Self worker"));
}

TEST_F(ReadingSections, KindSevenDeclaresTheSplitTotalsOfAKindOneReading) {
    // The mains' 118.50 at 10 % for the cooks.
    Record().Clear();
    Record().SetDouble(R::kDivisionAmounts + 8 * kSampleDivisionMains, 118.50);
    Record().SetDouble(R::kDivisionAmounts + 8 * kSampleDivisionWines, 64.00);
    ReadingSectionValues v;
    v.employee = kSampleWaiter;
    m_reading->ComputeSplitTotals(v);
    EXPECT_DOUBLE_EQ(v.splitTotals[1], 11.85);
    for (int32_t s = 0; s < 10; ++s) {
        if (s != 1) {
            EXPECT_EQ(v.splitTotals[s], 0) << s;
        }
    }
    v.kind = 1;
    EXPECT_TRUE(Has(Build(&CReading::AppendTipSection, v), AmountText("Cuisiniers", "$11.85")));
    // Not allowed by the profile: no share.
    Profile(kSampleProfileWaiter).SetInt8(101 + 1, 0);
    m_reading->ComputeSplitTotals(v);
    EXPECT_EQ(v.splitTotals[1], 0);
}

TEST_F(ReadingSections, DivisionsAndGrandTotal) {
    R& r = Record();
    r.Clear();
    // Grand total T0 - T6 + T1 + ... + T5 = 1 - 64 + 2 + 4 + 8 + 16 + 32.
    for (int32_t k = 0; k < 7; ++k)
        m_reading->GetTotals().SetDouble(static_cast<size_t>(8 * k), 1 << k);
    const struct {
        int32_t kind;
        bool printed;
    } grand[] = {{0, true}, {3, true}, {99, true}, {100, false}, {105, false}, {200, false}};
    for (const auto& c : grand) {
        ReadingSectionValues v;
        v.kind = c.kind;
        EXPECT_EQ(Has(Build(&CReading::AppendDivisions, v), "[ST]G.T.: $-1.00[/ST][CR][LF][LF]"),
                  c.printed)
            << c.kind;
    }
    // A division with a quantity and no amount is printed and counts in its
    // big division; a division without sales prints nothing, not even its
    // items; an item no longer in the table never prints; a popup prints
    // under its popup's division.
    r.SetDouble(R::kSubTotal, 0);
    r.SetDouble(R::kDivisionQuantities + 8 * kSampleDivisionSides, 4);
    r.SetDouble(R::kDivisionQuantities + 8 * kSampleDivisionMains, 2);
    r.SetDouble(R::kDivisionAmounts + 8 * kSampleDivisionMains, 40);
    const auto item = [&r](int32_t i, int32_t number, int8_t popup) {
        SetReadingItem(r, i, number, 1.0f, 20.0f, 0, popup);
    };
    item(0, kSampleItemSteak, 0);
    item(1, 61, 0);                  // not in the table
    item(2, 22, 0);                  // a drink: no drink was sold
    item(3, kSamplePopupCooking, 1); // a main's popup
    item(4, 40000, 1);               // no such popup
    g_settings.GetData()[26] = 0;
    const std::string text = Build(&CReading::AppendDivisions);
    EXPECT_TRUE(Has(text, "[ST]   4.0-Accompagnements[/ST]    $0.00  ---[CR][LF]")) << text;
    EXPECT_TRUE(Has(text, "[ST]   2.0-Plats[/ST]   $40.00  ---[CR][LF]"
                          "[ST][  1.0-Steak frites[/ST]   $20.00]    [CR][LF]"
                          "[ST][  1.0-Cuisson[/ST]   $20.00]    [CR][LF]"
                          "[ST]   4.0-Accompagnements"))
        << text;
    EXPECT_EQ(Count(text, "[ST]["), 2u) << text;
    EXPECT_TRUE(Has(text, "[CENTER][ST]===Big divisions===[/ST][/CENTER][CR][LF]"
                          "[ST]   6.0-Cuisine[/ST]   $40.00  ---[CR][LF]"))
        << text;
    // Divisions hidden, big divisions shown: no heading, then the rule.
    Profile(kSampleProfileManager).SetInt8(59, 1);
    EXPECT_EQ(Build(&CReading::AppendDivisions),
              "[ST]   6.0-Cuisine[/ST]   $40.00  ---[CR][LF]"
              "    [ST]======================================[/ST]    "
              "[CR][LF][LF]");
}

TEST_F(ReadingSections, TotalsDiscountsTaxesTipsAndPriceModes) {
    R& r = Record();
    r.Clear();
    r.SetDouble(R::kSubTotal, 100.00);
    r.SetDouble(R::kTotal, 115.00);
    r.SetFloat(R::kAmountTable + 4 * 211, 6.00f);
    r.SetFloat(R::kAmountTable + 4 * 212, 4.50f);
    // No discount: the sub-total only above the taxes, the sum stays 0.
    std::string text = Build(&CReading::AppendTotals);
    EXPECT_EQ(Count(text, "SUB-TOTAL"), 1u);
    EXPECT_EQ(m_values.discountSum, 0);
    EXPECT_TRUE(Has(text, "[CENTER][MAXSIZE][ST]TOTAL $125.50[/ST]")) << text;
    // A discount of amount 0 granted 3 times.
    r.SetInt16(R::kDiscountCounts + 2 * 1, 3);
    r.SetDouble(R::kDiscountAmounts + 8 * 2, 2.50);
    text = Build(&CReading::AppendTotals);
    char line[100];
    std::snprintf(line, sizeof line, "%14.14s%4ld[ST] [/ST]%9s     [CR][LF]",
                  g_discountTable.GetName(0), 3L, "$0.00");
    EXPECT_TRUE(Has(text, line)) << text;
    EXPECT_TRUE(Has(text, AmountText("SUB-TOTAL#2", "$97.50"))) << text;
    EXPECT_EQ(m_values.discountSum, 2.50);
    // Option 131 off: the tips stay out of the total.
    g_settings.GetData()[131] = 0;
    EXPECT_TRUE(Has(Build(&CReading::AppendTotals), "[ST]TOTAL $115.00[/ST]"));
    // A price mode whose first amount is 0 is skipped; the difference is
    // worked in single precision.
    g_settings.GetData()[204] = 1;
    r.SetFloat(R::kAmountTable + 4 * 201, 0.0f);
    r.SetFloat(R::kAmountTable + 4 * 205, 15.0f);
    r.SetFloat(R::kAmountTable + 4 * 202, 100.10f);
    r.SetFloat(R::kAmountTable + 4 * 206, 90.05f);
    text = Build(&CReading::AppendTotals);
    EXPECT_FALSE(Has(text, "$15.00")) << text;
    EXPECT_TRUE(Has(text, "[ST]$100.10-$90.05=$10.05[/ST]")) << text;
    EXPECT_EQ(Count(text, "[ST]======"), 2u);
}

TEST_F(ReadingSections, TipSectionAndOpenedTables) {
    R& r = Record();
    r.Clear();
    r.SetDouble(R::kSubTotal, 100.00);
    r.SetDouble(R::kTotal, 115.00);
    r.SetFloat(R::kOpenedTables, 42.0f);
    ReadingSectionValues v;
    v.employee = kSampleWaiter;
    // The busboy share is tested on the total and printed on the sub-total.
    v.kind = 0;
    std::string text = Build(&CReading::AppendTipSection, v);
    EXPECT_TRUE(Has(text, AmountText("'BossBoy'", "$10.00"))) << text;
    EXPECT_TRUE(Has(text, AmountText("Opened tables", "$42.00")));
    // With "No contribution" equal to the sub-total, net is 0 and no
    // required percentage is printed.
    r.SetDouble(R::kSalesWithoutContribution, 100.00);
    text = Build(&CReading::AppendTipSection, v);
    EXPECT_TRUE(Has(text, AmountText("TOTAL", "$0.00"))) << text;
    EXPECT_FALSE(Has(text, "Required percentage"));
    r.SetDouble(R::kSalesWithoutContribution, 40.00);
    EXPECT_TRUE(
        Has(Build(&CReading::AppendTipSection, v), AmountText("Required percentage", "$4.80")));
    // A global reading: no tip section, still the opened tables.
    v.kind = 3;
    EXPECT_EQ(Build(&CReading::AppendTipSection, v), AmountText("Opened tables", "$42.00"));
}

TEST_F(ReadingSections, PaymentModesAndFigures) {
    R& r = Record();
    r.Clear();
    r.SetDouble(R::kSubTotal, 100.00);
    r.SetFloat(R::kAmountTable + 4 * 211, 6.00f);
    r.SetFloat(R::kAmountTable + 4 * 212, 4.50f);
    r.SetDouble(R::kModeAmounts + 8 * kSampleModeForeign, 75.00);
    r.SetInt16(R::kModeCounts + 2 * kSampleModeForeign, 1);
    r.SetInt32(R::kFirstOrder, 399999999);
    r.SetInt32(R::kLastOrder, 1797250000);
    r.SetDouble(R::kCancelledCount, std::nan(""));
    r.SetInt16(R::kMeals, 0);
    // Level 1 has no meals: it is skipped.
    r.SetDouble(R::kPriceLevels, 80.0);
    r.SetInt32(R::kPriceLevels + 28, 4);
    ReadingSectionValues v;
    std::string text = Build(&CReading::AppendPaymentsAndFigures, v);
    // Byte 131 at 1: only the tip line without the flag, as it is.
    EXPECT_TRUE(Has(text, AmountText("Pourboire", "$6.00"))) << text;
    EXPECT_FALSE(Has(text, "Service"));
    // The always-listed cash mode; the foreign amount in its currency.
    char line[120];
    std::snprintf(line, sizeof line, "%14.14s%4ld[ST] [/ST]%9s     [CR][LF]",
                  g_paymentModes.GetName(kSampleModeCash), 0L, "$0.00");
    EXPECT_TRUE(Has(text, line)) << text;
    EXPECT_TRUE(Has(text, "[ST]>>>" + std::string(FormatMoney(100.0, 0, kSampleModeForeign)) +
                              "<<<[/ST][CR][LF]"))
        << text;
    // "Total-Discounts" for the price levels and for the departments.
    EXPECT_EQ(Count(text, "Total-Discounts"), 2u);
    // An order time below 400,000,000: neither order-time line.
    EXPECT_FALSE(Has(text, "First order"));
    EXPECT_FALSE(Has(text, "Last order"));
    // A count that is not a number prints 0.
    EXPECT_TRUE(Has(text, "[ST] Nb of cancelled trx: 0[/ST]")) << text;
    // Meals 0: the count but neither value nor average.
    EXPECT_TRUE(Has(text, "[ST]         Meal number: 0[/ST]")) << text;
    EXPECT_FALSE(Has(text, "Per meal value"));
    EXPECT_FALSE(Has(text, "Average per meal"));
    // With meals, the level without meals is skipped.
    r.SetInt16(R::kMeals, 4);
    r.SetDouble(R::kMealValue, 60.0);
    text = Build(&CReading::AppendPaymentsAndFigures, v);
    EXPECT_TRUE(Has(text, "[ST]      Per meal value: $15.00[/ST]")) << text;
    EXPECT_EQ(Count(text, ":   4[/ST]"), 1u) << text;
    // Byte 131 at 0: only the flagged line, negated.
    g_settings.GetData()[131] = 0;
    text = Build(&CReading::AppendPaymentsAndFigures, v);
    EXPECT_TRUE(Has(text, AmountText("Service", "$-4.50"))) << text;
    EXPECT_FALSE(Has(text, "Pourboire"));
    // Huge counts stay within the int32 range.
    r.SetDouble(R::kCancelledCount, 1e300);
    EXPECT_TRUE(
        Has(Build(&CReading::AppendPaymentsAndFigures, v), "Nb of cancelled trx: 2147483647"));
}

TEST_F(ReadingSections, DeliveriesAndItemFees) {
    R& r = Record();
    r.Clear();
    for (int32_t n = 0; n < 6; ++n)
        r.SetInt16(static_cast<size_t>(R::kDeliveryNumbers + 2 * n),
                   static_cast<int16_t>(1000 * (n + 1)));
    r.SetInt16(R::kDeliveryNumberCount, 6);
    r.SetInt32(R::kDeliveries, 3);
    r.SetDouble(R::kDeliveryFee, 2.50);
    r.SetFloat(R::kAmountTable + 4 * 210, 12.00f);
    SetReadingItem(r, 0, kSampleItemSoup, 2.0f, 4.00f, 1, 0);
    ReadingSectionValues v;
    v.employee = kSampleDriver;
    std::string text = Build(&CReading::AppendDepositsAndDeliveries, v);
    EXPECT_TRUE(Has(text, "[ST](1000)(2000)(3000)(4000)(5000)[/ST][CR][LF]"
                          "[ST](6000)[/ST][CR][LF]"))
        << text;
    const std::string driver = "    [ST]======================================[/ST]    [CR][LF]"
                               "  Number of delivery:[ST] [/ST]        3[CR][LF]"
                               "    Fee per delivery:[ST] [/ST]x   $2.50[CR][LF]"
                               "[ST] [/ST] ========[CR][LF]"
                               "               TOTAL:[ST] [/ST]    $7.50[CR][LF]"
                               "       Delivery fees:[ST] [/ST]+   $8.00[CR][LF]"
                               "[ST] [/ST] ========[CR][LF]"
                               "               TOTAL:[ST] [/ST]   $15.50[CR][LF]"
                               "       Fees per item:[ST] [/ST]+   $4.00[CR][LF]"
                               "[ST] [/ST] ========[CR][LF]"
                               "               TOTAL:[ST] [/ST]   $19.50[CR][LF]"
                               "[LF][CENTER][ST]===Fees per item details===[/ST][/CENTER][CR][LF]"
                               "  2.00 Soupe du jour:[ST] [/ST]    $4.00[CR][LF]"
                               "[ST] [/ST] ========[CR][LF]"
                               "               TOTAL:[ST] [/ST]    $4.00[CR][LF]";
    EXPECT_TRUE(Has(text, driver)) << text;
    // Neither a driver nor allowed to read back: no deduction, no item fees.
    v.employee = kSampleWaiter;
    text = Build(&CReading::AppendDepositsAndDeliveries, v);
    EXPECT_TRUE(Has(text, "       Delivery fees:[ST] [/ST]+  $12.00[CR][LF]")) << text;
    EXPECT_FALSE(Has(text, "Fees per item"));
    // A global reading lists no deliveries.
    v.kind = 3;
    EXPECT_EQ(Build(&CReading::AppendDepositsAndDeliveries, v), "");
}

TEST_F(ReadingSections, InvoicesPaymentsAndCategories) {
    R& r = Record();
    r.Clear();
    int32_t n = 0;
    const auto invoice = [&](int32_t number, float amount, int8_t type, int16_t table) {
        SetReadingInvoice(r, n++, number, amount, type, table);
    };
    invoice(1500, 1, 1, 5);
    invoice(1234, 12.50f, 0, 105);
    invoice(999, 1, 0, 105);
    invoice(-999, 1, 0, 105);
    invoice(1020, 2, 1, -7);
    invoice(10001, 3, 0, 10001);
    invoice(1100, 4, 2, 50);
    invoice(1300, 5, -2, 120);
    int32_t p = 0;
    const auto payment = [&](int32_t mode, float amount, int32_t reference) {
        SetReadingPayment(r, p++, mode, amount, reference);
    };
    payment(200, 30.0f, 77);
    payment(203, 12.5f, 78);
    payment(200, 5.0f, 79);
    payment(kSampleModeTransfer, 18.0f, 4100);
    payment(kSampleModePaidOut, 9.99f, 2);
    payment(kSampleModeCash, 15.0f, -1);
    CSupplierTable suppliers;
    CMemberCategoryTable categories;
    ReadingSectionValues v;
    v.suppliers = &suppliers;
    v.categories = &categories;
    g_settings.GetData()[30] = 1;
    const std::string text = Build(&CReading::AppendLists, v);
    const std::string invoices = "[CENTER][ST]===Invoices list===[/ST][/CENTER][CR][LF]"
                                 "[ST]Quick   7      1020     $2.00[/ST][CR][LF]"
                                 "[ST]Queue          1100     $4.00[/ST][CR][LF]"
                                 "[ST]Table   5      1234    $12.50[/ST][CR][LF]"
                                 "[ST]       20      1300     $5.00[/ST][CR][LF]"
                                 "[ST]Quick          1500     $1.00[/ST][CR][LF]"
                                 "[ST]R.Bill        10001     $3.00[/ST][CR][LF]";
    EXPECT_TRUE(Has(text, invoices)) << text;
    EXPECT_FALSE(Has(text, " 999 "));
    // Member categories 0 and 3 under mode 36 and summed per category; the
    // transfer mode (bit 0x80) left out; mode 38 by the empty supplier name.
    const std::string member = Line("[ST]%s:[/ST][CR][LF]", g_paymentModes.GetName(36), "");
    EXPECT_TRUE(Has(text, member + "                  77[ST] [/ST]   $30.00[CR][LF]"
                                   "                  78[ST] [/ST]   $12.50[CR][LF]"
                                   "                  79[ST] [/ST]    $5.00[CR][LF]"))
        << text;
    EXPECT_FALSE(Has(text, "4100"));
    EXPECT_TRUE(Has(text, "                    [ST] [/ST]    $9.99[CR][LF]")) << text;
    EXPECT_TRUE(Has(text, "            Transfer[ST] [/ST]   $15.00[CR][LF]")) << text;
    EXPECT_TRUE(Has(text, "[CENTER][ST]===Member categories===[/ST][/CENTER][CR][LF]"));
    EXPECT_TRUE(Has(text, "[ST] [/ST]   $35.00[CR][LF]")) << text;
    // Training: printed only with the flag, by magnitude, negated.
    invoice(-1500, 9, 0, 112);
    invoice(-1200, 4.5f, 0, 112);
    EXPECT_FALSE(Has(Build(&CReading::AppendLists, v), "Training"));
    r.SetInt8(R::kTrainingFlag, 1);
    EXPECT_TRUE(Has(Build(&CReading::AppendLists, v),
                    "[CENTER][ST]===Training===[/ST][/CENTER][CR][LF]"
                    "[ST]Table  12      1200     $4.50[/ST][CR][LF]"
                    "[ST]Table  12      1500     $9.00[/ST][CR][LF]"));
}

// The server's numbers at the ends of their ranges: a training number of
// -2147483648 shows its magnitude (its 32-bit negation would overflow), and
// the lowest table number its magnitude too.
TEST_F(ReadingSections, InvoiceNumbersAtTheEndsOfTheirRanges) {
    R& r = Record();
    r.Clear();
    SetReadingInvoice(r, 0, INT32_MIN, 1, 0, 112);
    SetReadingInvoice(r, 1, -1000, 2, 0, INT16_MIN);
    SetReadingInvoice(r, 2, INT32_MAX, 3, 0, 105);
    r.SetInt8(R::kTrainingFlag, 1);
    ReadingSectionValues v;
    const std::string text = Build(&CReading::AppendLists, v);
    EXPECT_TRUE(Has(text, "[CENTER][ST]===Training===[/ST][/CENTER][CR][LF]"
                          "[ST]Table 32768      1000     $2.00[/ST][CR][LF]"
                          "[ST]Table  122147483648     $1.00[/ST][CR][LF]"))
        << text;
    EXPECT_TRUE(Has(text, "[ST]Table   52147483647     $3.00[/ST][CR][LF]")) << text;
}

TEST_F(ReadingSections, SelfWorkerInvoiceRules) {
    R& r = Record();
    r.Clear();
    r.SetDouble(R::kTotal, 50.00);
    SetReadingInvoice(r, 0, 2001, 10.0f, 3, 0); // a delivery: not invoiced
    SetReadingInvoice(r, 1, -1500, 7.0f, 0, 0); // training: not invoiced
    SetReadingInvoice(r, 2, 2002, 12.0f, 0, 0);
    ReadingSectionValues v;
    v.employee = kSampleDriver;
    v.output = 2;
    g_deliverySettings.GetData()[DeliverySettingsRecord::kReadingCopies] = 1;
    g_printJob.ResetText(nullptr);
    const int32_t start = g_printJob.GetTextLength();
    m_reading->AppendSelfWorkerInvoice(v, false);
    const std::string text(reinterpret_cast<const char*>(g_printJob.GetText()) + start,
                           static_cast<size_t>(g_printJob.GetTextLength() - start));
    EXPECT_FALSE(Has(text, "2001"));
    EXPECT_FALSE(Has(text, "1500"));
    EXPECT_TRUE(Has(text, "[ST]      2002[/ST]$12.00     [CR][LF]")) << text;
    EXPECT_TRUE(Has(text, "[ST]Other sales:[/ST]$38.00     [CR][LF]")) << text;
    // No payment: one "Balance" line only.
    EXPECT_EQ(Count(text, "Balance"), 1u) << text;
    EXPECT_FALSE(v.jobEnded);
    // Copy codes: 0 and 100 give none; 2 and 51 two copies.
    const struct {
        int8_t byte50;
        bool applies;
    } codes[] = {{0, false}, {2, true}, {51, true}, {99, true}, {100, false}, {-3, false}};
    for (const auto& c : codes) {
        g_deliverySettings.GetData()[DeliverySettingsRecord::kReadingCopies] =
            static_cast<uint8_t>(c.byte50);
        EXPECT_EQ(CReading::SelfWorkerInvoiceApplies(0, kSampleDriver), c.applies) << +c.byte50;
        EXPECT_FALSE(CReading::SelfWorkerInvoiceApplies(1, kSampleDriver));
        EXPECT_FALSE(CReading::SelfWorkerInvoiceApplies(0, kSampleWaiter));
    }
}

} // namespace
