// The discount authorization slip, compared as exact markup: the discount
// mode with and without its reference, the item modes, the table line of
// every service and the switches that print nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OrderTestSupport.h"
#include "base/DataFiles.h"
#include "billing/Bill.h"
#include "printing/PrintJob.h"
#include "support/TempDir.h"

namespace {

// The employee passed to every call here; the name set for this number in SetUp is the one Tail
// expects on the slip.
constexpr int16_t kWaiter = 2;

// Prints through the global print job and compares the markup left in its text buffer. The job's
// settings outlive a test, so SetUp saves them before changing them and TearDown puts them back.
class AuthorizationSlip : public OrderTest {
protected:
    void SetUp() override {
        OrderTest::SetUp();
        // The spooled slips go to the common folder of a temporary share.
        std::u16string disk;
        // Widens the path byte by byte, which keeps ASCII characters as they are; the slash added
        // here ends the path before it is passed on as the disk.
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        m_share.WriteFile("file93.dat", "");
        m_printEnabled = g_printJob.IsEnabled();
        m_printerKind = g_printJob.GetPrinterKind();
        m_defaultPrinter = g_printJob.GetDefaultPrinter();
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        // Option 159 switches the slips on. At 0 the print call still returns 1 but adds no text.
        SetByte(159, 1);
        // The name holds a printer tag on purpose: the slip must show "(CUTTER]", its opening
        // bracket replaced, so that a typed name cannot cut the paper.
        g_employeeTable.GetEmployee(kWaiter).SetText(EmployeeRecord::kName,
                                                     EmployeeRecord::kNameSize, "Julie [CUTTER]");
        // A positive mode is the discount's index plus one, so record 2 is the one that mode 3
        // prints as "STAFF 10%".
        DiscountRecord& d = g_discountTable.Record(2);
        d.SetNameText("STAFF 10%");
        d.SetFlags(DiscountRecord::kFlagReference);
        // Item 21 is left undefined for the case of an unknown item.
        Item({20, kItemTypeRegular, 3.25f});
        m_bill = std::make_unique<CBill>();
    }
    void TearDown() override {
        // Done here for all tests, though just one sets a language source, so that its lambdas do
        // not stay in use after it.
        SetEmployeeLanguageSource(nullptr, nullptr);
        g_printJob.SetEnabled(m_printEnabled);
        g_printJob.SetPrinterKind(m_printerKind, 0);
        g_printJob.SetDefaultPrinter(m_defaultPrinter);
        OrderTest::TearDown();
    }

    // The markup from the slip's title to its end.
    static std::string SlipBody() {
        const std::string text(reinterpret_cast<const char*>(g_printJob.GetText()),
                               static_cast<size_t>(g_printJob.GetTextLength()));
        // Skips whatever the job wrote ahead of the title. Without a title the result is empty,
        // which cannot equal an expected text beginning with kTitle, so a slip that was not
        // printed fails the comparison.
        const size_t title = text.find("[CENTER][LARGE][ST]DISCOUNT");
        return title == std::string::npos ? std::string() : text.substr(title);
    }
    // The lines every slip ends with, after its mode's lines.
    static std::string Tail(const std::string& tableLine) {
        // An empty tableLine stands for a slip without a table line, as with service 0 and table
        // 0. The closing [CUTTER] is a real tag and keeps its bracket, unlike the one in the
        // waiter's name.
        return tableLine + "[LF][CENTER][ST]Julie (CUTTER][/ST][/CENTER][CR][LF][LF][LF]" +
               "[ST]REASON:__________________________________________________[/ST][CR][LF]" +
               "[ST]__________________________________________________[/ST][CR][LF]"
               "[ST]__________________________________________________[/ST][CR][LF]"
               "[ST]__________________________________________________[/ST][CR][LF]"
               "[LF][LF][ST]X:________________________________________________[/ST][CR][LF]"
               "[CENTER][ST]AUTHORIZATION[/ST][/CENTER][CR][LF][LF][LF]" +
               GetStationResText(203) + "[CUTTER]";
    }

    CTempDir m_share;
    std::unique_ptr<CBill> m_bill;
    int32_t m_printEnabled = 0;
    int32_t m_printerKind = 0;
    int32_t m_defaultPrinter = 0;
};

const std::string kTitle = "[CENTER][LARGE][ST]DISCOUNT[/ST][/LARGE][/CENTER][CR][LF][LF]";

} // namespace

TEST_F(AuthorizationSlip, MarkupOfEachMode) {
    struct Case {
        const char* name;
        int32_t service;
        int32_t table;
        // Money in the discount mode, but a quantity in the item modes: 2.0 at a unit price of
        // 3.25 prints "2 Item20" and $6.50, and 1.5 prints as "1.50".
        double amount;
        // 3 prints the discount, -1 an item's amount, -2 two for one; 0 and -3 leave just the
        // table line and the tail.
        int32_t mode;
        // Printed after "#" in the discount mode; in modes -1 and -2 it is the item's number.
        int32_t number;
        double unitPrice;
        const char* reference; // of the bill; nullptr passes no bill
        // Printed in square brackets in the item modes. In mode -2 it takes the place of "2 FOR
        // 1"; mode -3 ignores it.
        const char* text;
        std::string expected;
    };
    // Built inside the test, after SetUp, because Tail reads a station text. The table line
    // depends on service and table: 112 gives "Table#12", 105 "T/O#5" and -45 "Deliv#45", while
    // Quick, Queue and R.Bill show no number.
    const Case cases[] = {
        {"discount with a typed tag in its reference", 0, 112, 4.5, 3, 4711, 0, "BON-12 [CUTTER]",
         nullptr,
         "[ST]REF:BON-12 (CUTTER][/ST][CR][LF][LARGE][ST]STAFF 10%[/ST][/LARGE][CR][LF]"
         "[LARGE][ST]AMOUNT $4.50[/ST][/LARGE][CR][LF][LF][ST]#4711[/ST][CR][LF][LF]" +
             Tail("[LARGE][ST]Table#12[/ST][/LARGE][CR][LF]")},
        {"reference cut to 19 characters", 2, 105, 1, 3, 7, 0, "ABCDEFGHIJKLMNOPQRST", nullptr,
         "[ST]REF:ABCDEFGHIJKLMNOPQRS[/ST][CR][LF][LARGE][ST]STAFF 10%[/ST][/LARGE][CR][LF]"
         "[LARGE][ST]AMOUNT $1.00[/ST][/LARGE][CR][LF][LF][ST]#7[/ST][CR][LF][LF]" +
             Tail("[LARGE][ST]T/O#5[/ST][/LARGE][CR][LF]")},
        {"discount with an empty reference", 3, -45, 2, 3, 12, 0, "", nullptr,
         "[LARGE][ST]STAFF 10%[/ST][/LARGE][CR][LF]"
         "[LARGE][ST]AMOUNT $2.00[/ST][/LARGE][CR][LF][LF][ST]#12[/ST][CR][LF][LF]" +
             Tail("[LARGE][ST]Deliv#45[/ST][/LARGE][CR][LF]")},
        {"discount without a bill", 1, 1, 2, 3, 12, 0, nullptr, nullptr,
         "[LARGE][ST]STAFF 10%[/ST][/LARGE][CR][LF]"
         "[LARGE][ST]AMOUNT $2.00[/ST][/LARGE][CR][LF][LF][ST]#12[/ST][CR][LF][LF]" +
             Tail("[LARGE][ST]Quick[/ST][/LARGE][CR][LF]")},
        {"item amount of a whole quantity", 5, 9, 2.0, -1, 20, 3.25, nullptr, "Happy [DRAWER1]",
         "[ST][LARGE]2 Item20[/ST][/LARGE][CR][LF][LARGE][ST]AMOUNT $6.50[/ST][/LARGE][CR][LF]"
         "[LARGE][ST][Happy (DRAWER1]][/ST][/LARGE][CR][LF]" +
             Tail("[LARGE][ST]R.Bill[/ST][/LARGE][CR][LF]")},
        {"item amount of an unknown item", 0, 0, 1.5, -1, 21, 2, nullptr, nullptr,
         "[LARGE][ST]AMOUNT $3.00[/ST][/LARGE][CR][LF]" + Tail("")},
        {"two for one of a part quantity", 0, 0, 1.5, -2, 20, 3.25, nullptr, nullptr,
         "[ST][LARGE]1.50 Item20[/ST][/LARGE][CR][LF][LARGE][ST][2 FOR 1][/ST][/LARGE][CR][LF]" +
             Tail("")},
        {"two for one with a text", 4, 3, 1, -2, 20, 3.25, nullptr, "Promo",
         "[ST][LARGE]1 Item20[/ST][/LARGE][CR][LF][LARGE][ST][Promo][/ST][/LARGE][CR][LF]" +
             Tail("[LARGE][ST]Queue[/ST][/LARGE][CR][LF]")},
        {"mode 0", 0, 112, 5, 0, 1, 0, nullptr, nullptr,
         Tail("[LARGE][ST]Table#12[/ST][/LARGE][CR][LF]")},
        {"mode -3", 0, 0, 5, -3, 20, 1, nullptr, "x", Tail("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBill* bill = nullptr;
        // An empty reference still passes a bill, so a bill with nothing to print and no bill at
        // all are tested apart; both leave out the REF line.
        if (c.reference != nullptr) {
            m_bill->Data().SetDiscountReference(c.reference);
            bill = m_bill.get();
        }
        // SlipBody starts at the first title it finds, so a slip left from the case before would
        // be compared as well.
        g_printJob.ResetText(nullptr);
        EXPECT_EQ(g_discountTable.PrintAuthorizationForm(c.service, c.table, c.amount, kWaiter,
                                                         c.mode, c.number, c.unitPrice, bill,
                                                         c.text),
                  1);
        EXPECT_EQ(SlipBody(), kTitle + c.expected);
    }
}

TEST_F(AuthorizationSlip, TwoForOneInTheUserLanguage) {
    // An English station, a French-speaking waiter logged in.
    SetEmployeeLanguageSource([] { return int32_t{1}; }, [](int32_t) { return int32_t{0}; });
    g_printJob.ResetText(nullptr);
    // With no text given, mode -2 falls back on its own wording, the part that follows the user's
    // language.
    g_discountTable.PrintAuthorizationForm(0, 0, 1, kWaiter, -2, 20, 3.25, nullptr, nullptr);
    // Title and tail are expected unchanged: they stay in the station's language, and "2 POUR 1"
    // alone is French.
    EXPECT_EQ(SlipBody(),
              kTitle +
                  "[ST][LARGE]1 Item20[/ST][/LARGE][CR][LF][LARGE][ST][2 POUR 1][/ST][/LARGE]"
                  "[CR][LF]" +
                  Tail(""));
}

TEST_F(AuthorizationSlip, SlipsOffOrNoPrinter) {
    // Slips switched off: nothing is begun and the call succeeds.
    SetByte(159, 0);
    g_printJob.ResetText(nullptr);
    // Taken after the reset, so the comparison below holds whatever length an empty job reports.
    const int32_t before = g_printJob.GetTextLength();
    EXPECT_EQ(g_discountTable.PrintAuthorizationForm(0, 112, 1, kWaiter, 3, 1, 0, nullptr, nullptr),
              1);
    EXPECT_EQ(g_printJob.GetTextLength(), before);
    // A job that cannot begin: 0.
    SetByte(159, 1);
    // The option has to be on again first, or the call would return 1 before it needed the
    // printer. TearDown restores the enabled state.
    g_printJob.SetEnabled(0);
    EXPECT_EQ(g_discountTable.PrintAuthorizationForm(0, 112, 1, kWaiter, 3, 1, 0, nullptr, nullptr),
              0);
}
