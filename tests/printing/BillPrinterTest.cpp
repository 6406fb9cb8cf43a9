/*
 * Prints bills, payment receipts and number tickets into a spooled job and reads the outcome back
 * from several places: the markup in the job's text, the fiscal record embedded in that text, the
 * spool file, and the counters and recorded values left on the bill or on the order's slot. The
 * first fixture serves closed bills, whose copy count lives on the bill itself. The second adds an
 * open order, where the print count belongs to the slot. Job, settings and tables are global, so
 * the fixtures zero or rebuild them before a test, and cases that depend on a setting write it
 * themselves.
 */
#include <gtest/gtest.h>

#include "BillPrintFolder.h"
#include "PrintTestSupport.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "order/OrderDocument.h"
#include "printing/BillPrintContext.h"
#include "printing/BillPrinter.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleTaxes.h"
#include "support/DataFolder.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Saves the configuration records a bill print reads and gives each test a
// zeroed set, a spooled job and the sample catalogue.
class BillPrint : public BillPrintFolderTest {
protected:
    // The base saves and zeroes the settings and the commerce record. The delivery settings are
    // not among them, so they are copied here before being zeroed.
    void SetUp() override {
        BillPrintFolderTest::SetUp();
        m_delivery.assign(g_deliverySettings.GetData(),
                          g_deliverySettings.GetData() + g_deliverySettings.GetDataSize());
        std::memset(g_deliverySettings.GetData(), 0, g_deliverySettings.GetDataSize());
        BuildSamplePaymentModes(g_paymentModes);
        g_printJob.ResetText(nullptr);
    }
    // Puts back this class's own record first, then lets the base undo its part.
    void TearDown() override {
        std::memcpy(g_deliverySettings.GetData(), m_delivery.data(), m_delivery.size());
        BillPrintFolderTest::TearDown();
    }
    // Copies the fiscal record out of the job's text, where it starts 9 bytes in. A text shorter
    // than one fiscal block holds no whole record, so the default one is returned and nothing is
    // read past the end.
    static FiscalRecord JobRecord() {
        FiscalRecord record;
        const uint8_t* text = g_printJob.GetText();
        if (g_printJob.GetTextLength() >= kFiscalBlockSize)
            std::memcpy(record.Bytes(), text + 9, FiscalRecord::kSize);
        return record;
    }
    static std::string Markup() { return JobMarkup(g_printJob); }
    // Sets bit 16 alone and keeps the other bits of the settings byte.
    static void RecorderOn() { g_settings.GetData()[571] |= 16; }
    // Moves on by one character after a match, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    std::vector<uint8_t> m_delivery;
};

TEST_F(BillPrint, ClosedBillMarkupAndRecord) {
    CBill bill;
    BuildSampleClosedBill(bill);
    EXPECT_EQ(PrintBill(bill, 0, kBillSourceClosed, kBillPrintWithPayments, 0, 0, nullptr, nullptr,
                        nullptr),
              1);
    std::string markup = Markup();
    EXPECT_NE(markup.find("TBL#[LARGE]5[/LARGE]-3,5[/ST]"), std::string::npos) << markup;
    EXPECT_NE(markup.find("[MAXSIZE][CENTER][ST]Table du fond[/ST]"), std::string::npos);
    EXPECT_NE(markup.find("[CUTTER][/FOOTERMEV]"), std::string::npos);
    FiscalRecord r = JobRecord();
    EXPECT_EQ(r.GetRequestKind(), 0);
    EXPECT_EQ(r.GetTransactionNumber(), kSampleClosedInvoice);
    // The record numbers employees from 1, one above the number kept on the bill.
    EXPECT_EQ(r.GetServer(), kSampleClosedEmployee + 1);
    EXPECT_EQ(r.GetTable(), kSampleClosedTable);
    // 37.5 has an exact binary form, so the comparison needs no tolerance.
    EXPECT_DOUBLE_EQ(r.GetAmountBeforeTaxes(), 37.5);
    // The closed bill's print is counted and its payments saved for a later reversal.
    EXPECT_EQ(bill.GetCopyCount(), 1);
    EXPECT_EQ(bill.GetRecorderSlotByte(0), kSampleModeCard);
    EXPECT_FLOAT_EQ(GetSavedPaymentAmount(bill, 1), 23.31f);
    // A print that began also takes the bill out of its closed state. When the job does not begin,
    // the bill stays closed, as a later test checks.
    EXPECT_FALSE(bill.IsClosed());
}

// Up to four seats are listed in full. A fifth shortens the list to the first three and dots, so 1
// to 5 reads 1,2,3,... on the paper.
TEST_F(BillPrint, SeatNumbersOnTheTableLine) {
    struct Case {
        std::vector<uint8_t> seats;
        const char* expected;
    } cases[] = {
        {{}, "TBL#[LARGE]5[/LARGE][/ST]"},
        {{1, 2, 3, 4}, "TBL#[LARGE]5[/LARGE]-1,2,3,4[/ST]"},
        {{1, 2, 3, 4, 5}, "TBL#[LARGE]5[/LARGE]-1,2,3,...[/ST]"},
    };
    for (const Case& c : cases) {
        CBill bill;
        BuildSampleClosedBill(bill);
        // Writes all five places: a 0 is an empty place, and without it the sample's own seats 3
        // and 5 would show up in the shorter lists.
        for (int32_t i = 0; i < 5; ++i)
            bill.Data().SetSeat(i, i < static_cast<int32_t>(c.seats.size()) ? c.seats[i] : 0);
        PrintBill(bill, 0, kBillSourceClosed, kBillPrintOrdinary, 0, 0, nullptr, nullptr, nullptr);
        EXPECT_NE(Markup().find(c.expected), std::string::npos) << c.expected;
    }
}

TEST_F(BillPrint, DataTextsCannotOpenTags) {
    CBill bill;
    BuildSampleClosedBill(bill);
    bill.Data().SetRunningBillName("[CUTTER]Fond");
    PrintBill(bill, 0, kBillSourceClosed, kBillPrintOrdinary, 0, 0, nullptr, nullptr, nullptr);
    std::string markup = Markup();
    // Only the opening bracket is replaced, by a parenthesis. That is enough, because a tag cannot
    // start without it.
    EXPECT_NE(markup.find("(CUTTER]Fond"), std::string::npos);
    // The single cut left is the printer's own at the foot of the bill.
    EXPECT_EQ(Count(markup, "[CUTTER]"), 1u);
}

// The sample's closed bill with a lower provincial tax: a total of 43.12.
void BuildClosedBillOf4312(CBill& bill) {
    BuildSampleClosedBill(bill);
    // The sample has 37.50 before taxes, so with 3.74 here the total of 43.12 leaves 1.88 for the
    // rest of the taxes.
    bill.Data().SetTaxAmount(kSampleTaxProvincial, 3.74f);
}

// Cash gives the surplus back, while a no-change mode keeps it and prints no refund. The last two
// cases sit on either side of the limit, 43.13 and 43.12 paid on a total of 43.12. As floats their
// difference need not be exactly 0.01, so a plain comparison with 0.01 could miss the first.
TEST_F(BillPrint, RefundOrTipOfAnOverpayment) {
    struct Case {
        int32_t mode;
        float paid;
        const char* expected;
        bool printed;
    } cases[] = {
        {kSampleModeCash, 50.0f, "REFUND OF", true},
        {kSampleModeNoChange, 50.0f, "REFUND OF", false},
        // Exactly 0.01 over is change.
        {kSampleModeCash, 43.13f, "REFUND OF", true},
        {kSampleModeCash, 43.12f, "REFUND OF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        CBill bill;
        BuildClosedBillOf4312(bill);
        // Empties the first payment so that the second one is all that was paid.
        bill.Data().SetPaymentAmount(0, 0);
        bill.Data().SetPaymentMode(1, static_cast<uint8_t>(c.mode));
        bill.Data().SetPaymentAmount(1, c.paid);
        bill.Normalize();
        PrintBill(bill, 0, kBillSourceClosed, kBillPrintWithPayments, 0, 0, nullptr, nullptr,
                  nullptr);
        EXPECT_EQ(Markup().find(c.expected) != std::string::npos, c.printed) << Markup();
    }
    CBill bill;
    BuildClosedBillOf4312(bill);
    bill.Data().SetPaymentAmount(0, 0);
    bill.Data().SetPaymentAmount(1, 50.0f);
    bill.Normalize();
    PrintBill(bill, 0, kBillSourceClosed, kBillPrintWithPayments, 0, 0, nullptr, nullptr, nullptr);
    // 50.00 less 43.12 leaves 6.88 to show.
    EXPECT_NE(Markup().find("6.88"), std::string::npos) << Markup();
}

TEST_F(BillPrint, DiscountBeforeOrAfterTheTaxes) {
    struct Case {
        const char* name;
        bool recorder;
        float rate;
        bool discountFirst;
        bool discountShown;
    } cases[] = {
        {"module active: discount, second sub-total, then taxes", true, 0.1f, true, true},
        {"no module, uncapped discount: taxes first", false, 0.1f, false, true},
        {"zero discount: no line, no second sub-total", true, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written in both directions, since the byte is global and would otherwise carry over from
        // the case before.
        g_settings.GetData()[571] = c.recorder ? 16 : 0;
        CBill bill;
        BuildSampleClosedBill(bill);
        bill.Data().SetClosedMarker(0);
        bill.Data().SetDiscountRate(c.rate);
        bill.Normalize();
        PrintBill(bill, 0, kBillSourceClosed, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
        const std::string markup = Markup();
        const size_t discount = markup.find("DISCOUNT[ST]");
        const size_t tax = markup.find("TPS[ST]");
        // Without a tax line the order compared below would mean nothing, so the test stops here.
        ASSERT_NE(tax, std::string::npos) << markup;
        EXPECT_EQ(discount != std::string::npos, c.discountShown) << markup;
        // The second sub-total goes with a discount taken before the taxes. The zero discount
        // expects neither, which is why its flag is false as well.
        EXPECT_EQ(markup.find("SUB-TOTAL#2") != std::string::npos, c.discountFirst) << markup;
        if (c.discountShown) {
            EXPECT_EQ(discount < tax, c.discountFirst) << markup;
        }
    }
}

TEST_F(BillPrint, WholeQuantitiesReadAsThePrinterFormatsThem) {
    // Whole quantities (within a thousandth) print as "%5.00f" would,
    // negative zero and very large values included.
    const double quantities[] = {1, 2, -3, 2.0004, -0.0004, 123456, -98765, 1e9, 0};
    // 2.0004 counts as whole and gives "    2", and -0.0004 keeps its sign as "   -0". 123456 is
    // wider than five places and prints all its digits.
    for (double q : quantities) {
        SCOPED_TRACE(q);
        CBill bill;
        BuildSampleClosedBill(bill);
        bill.Data().SetClosedMarker(0);
        bill.Data().SetLineQuantity(0, static_cast<float>(q));
        bill.Normalize();
        PrintBill(bill, 0, kBillSourceClosed, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
        char expected[64];
        // Goes through float first, because the bill keeps its quantity as a float and the
        // expected text has to start from the same value.
        std::snprintf(expected, sizeof expected, "[ST]%5.00f Soupe du jour[/ST]",
                      static_cast<double>(static_cast<float>(q)));
        EXPECT_NE(Markup().find(expected), std::string::npos) << expected << "\n" << Markup();
    }
}

// The customer's copy is the original. The merchant's copy and the internal one are marked as
// duplicates in the record, and both papers say they are for internal use.
TEST_F(BillPrint, CopyKindsAndDuplicateRecords) {
    RecorderOn();
    struct Case {
        int32_t kind;
        const char* banner;
        int32_t duplicate;
        bool internal;
    } cases[] = {
        {kBillPrintRecordedCustomer, "** CUSTOMER'S COPY **", 0, false},
        {kBillPrintRecordedMerchant, "** MERCHANT'S COPY **", 1, true},
        {kBillPrintInternal, "*INTERNAL USE*", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CBill bill;
        BuildSampleClosedBill(bill);
        bill.Data().SetClosedMarker(0);
        // Stands for an earlier recording. A duplicate has to repeat this time and not the time of
        // its own printing.
        bill.Data().SetRecorderTime(1797320000);
        PrintBill(bill, 0, kBillSourceClosed, c.kind, 0, 0, nullptr, nullptr, nullptr);
        std::string markup = Markup();
        EXPECT_NE(markup.find(c.banner), std::string::npos);
        EXPECT_EQ(markup.find("*INTERNAL USE*") != std::string::npos, c.internal);
        FiscalRecord r = JobRecord();
        EXPECT_EQ(r.GetInt32(FiscalRecord::kDuplicate), c.duplicate);
        if (c.duplicate == 1) {
            EXPECT_EQ(r.GetTransactionTime(), 1797320000);
        }
    }
}

TEST_F(BillPrint, ReRecordedBillPrintsItsReversalFirst) {
    RecorderOn();
    CBill bill;
    BuildSampleClosedBill(bill); // closed: its payments changed since the recording
    bill.Data().SetRecorderTime(1797320000);
    bill.Data().SetRecorderSlotByte(0, kSampleModeCash);
    // The slot holds the bit pattern of a float in an integer. A plain conversion would store the
    // number 20, which reads back as a tiny amount.
    bill.Data().SetRecorderSlotValue(0, std::bit_cast<int32_t>(20.0f));
    EXPECT_EQ(PrintBill(bill, 0, kBillSourceClosed, kBillPrintRecordedReprint, 0, 0, nullptr,
                        nullptr, nullptr),
              1);
    // Two jobs: the reversal, then the new bill.
    std::string spool = Read("file93.dat");
    // Each spooled job takes 25111 bytes, so the length gives the number of jobs and the first
    // part is the job printed first.
    ASSERT_EQ(spool.size(), 2u * 25111u);
    std::string reversal = spool.substr(0, 25111);
    EXPECT_NE(reversal.find("$-20.00"), std::string::npos);
    // The job's text now holds the last print only, so the reversed amount must be gone from it.
    EXPECT_EQ(Markup().find("$-20.00"), std::string::npos);
    EXPECT_FALSE(bill.IsClosed());
    // The test filled slot 0 alone. Slot 1 shows that the bill's present payments have replaced
    // the recorded ones, ready for the next reversal.
    EXPECT_EQ(bill.GetRecorderSlotByte(1), kSampleModeCash);
}

// A recorder time of 0 means that there is no recording to repeat. The call then returns 0 before
// it touches the job, the spool or the copy count.
TEST_F(BillPrint, ClosedReprintWithNothingRecordedPrintsNothing) {
    RecorderOn();
    CBill bill;
    BuildSampleClosedBill(bill);
    bill.Data().SetRecorderTime(0);
    g_printJob.ResetText(nullptr);
    int32_t before = g_printJob.GetTextLength();
    EXPECT_EQ(PrintBill(bill, 0, kBillSourceClosed, kBillPrintClosedReprint, 0, 0, nullptr, nullptr,
                        nullptr),
              0);
    EXPECT_EQ(g_printJob.GetTextLength(), before);
    EXPECT_EQ(bill.GetCopyCount(), 0);
    EXPECT_EQ(Read("file93.dat").size(), 0u);
}

// The call still returns 1, so the return value does not tell that paper came out. What matters is
// that counters and closed state wait for a job that began.
TEST_F(BillPrint, JobThatDidNotBeginKeepsTheBillAndItsCounters) {
    g_printJob.SetEnabled(0);
    CBill bill;
    BuildSampleClosedBill(bill);
    EXPECT_EQ(
        PrintBill(bill, 0, kBillSourceClosed, kBillPrintOrdinary, 0, 0, nullptr, nullptr, nullptr),
        1);
    // No "DUPLICATE #1" on the guest's first paper, no recording named.
    EXPECT_EQ(bill.GetCopyCount(), 0);
    EXPECT_EQ(bill.GetRecorderTime(), 0);
    EXPECT_TRUE(bill.IsClosed());
    EXPECT_EQ(Read("file93.dat").size(), 0u);
}

// The count is kept on the bill, so both prints have to use the same object. The number on the
// paper is the count before that print, hence 1 on the second.
TEST_F(BillPrint, SecondPrintSaysDuplicate) {
    CBill bill;
    BuildSampleClosedBill(bill);
    PrintBill(bill, 0, kBillSourceClosed, kBillPrintOrdinary, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(Markup().find("DUPLICATE"), std::string::npos);
    PrintBill(bill, 0, kBillSourceClosed, kBillPrintOrdinary, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_NE(Markup().find("DUPLICATE#1"), std::string::npos);
}

TEST_F(BillPrint, ReferenceCountIsClampedToTheRecord) {
    // A count beyond the record's 100 references writes only those 100.
    std::vector<int32_t> bills(1000, 5001), times(1000, 1797320000);
    std::vector<float> amounts(1000, 37.5f);
    for (int32_t i = 0; i < 1000; ++i)
        bills[i] = 7000 + i;
    CBill bill;
    BuildSampleClosedBill(bill);
    bill.Data().SetClosedMarker(0);
    PrintBill(bill, 0, kBillSourceCancellation, kBillPrintOrdinary, 0, 1000, bills.data(),
              times.data(), amounts.data());
    FiscalRecord r = JobRecord();
    EXPECT_EQ(r.GetReferenceNumber(0), 7000);
    EXPECT_EQ(r.GetReferenceNumber(99), 7099);
    EXPECT_NE(Markup().find("CANCEL INVOICE"), std::string::npos);
}

// One category used alone gives its own kind, and two payments of the same category still give
// that one. Different categories together give 4, and no payment at all gives 0.
TEST_F(BillPrint, PaymentKindByRecordingCategory) {
    struct Case {
        std::vector<std::pair<int32_t, uint8_t>> payments; // mode, category
        int32_t kind;
    } cases[] = {
        {{{0, 0}}, 5},         {{{0, 1}}, 2},         {{{0, 2}}, 3}, {{{0, 3}}, 1},
        {{{0, 1}, {1, 1}}, 2}, {{{0, 1}, {1, 3}}, 4}, {{}, 0},
    };
    for (const Case& c : cases) {
        CBill bill;
        bill.Clear();
        for (size_t i = 0; i < c.payments.size(); ++i) {
            int32_t mode = c.payments[i].first;
            // Changes the shared mode table. A case sets the category of each mode it uses, so
            // nothing left by an earlier case counts.
            g_paymentModes.GetRecord(mode)[PaymentModeRecord::kFiscalCategory] =
                c.payments[i].second;
            bill.Data().SetPaymentMode(static_cast<int32_t>(i), static_cast<uint8_t>(mode));
            bill.Data().SetPaymentAmount(static_cast<int32_t>(i), 10.0f);
        }
        EXPECT_EQ(ComputePaymentKind(bill), c.kind);
    }
}

// The bill number is split before its last two digits, which are padded: 1234 reads 12 34 and 7
// reads 0 07. With option 2 the ticket number is printed in its place, as two digits.
TEST_F(BillPrint, ReceiptAndNumberTicket) {
    struct Ticket {
        int32_t billNumber;
        int32_t ticket;
        uint8_t option31;
        const char* expected;
    } tickets[] = {
        {1234, 0, 0, "[LARGE][CENTER][ST]12 34[/ST]"},
        {7, 0, 0, "[LARGE][CENTER][ST]0 07[/ST]"},
        {1234, 5, 2, "[LARGE][CENTER][ST]05[/ST]"},
    };
    for (const Ticket& t : tickets) {
        CBill bill;
        BuildSampleClosedBill(bill);
        bill.Data().SetBillNumber(t.billNumber);
        bill.Data().SetTicketNumber(static_cast<uint8_t>(t.ticket));
        g_settings.GetData()[31] = t.option31;
        EXPECT_EQ(PrintNumberTicket(bill), 1);
        EXPECT_NE(Markup().find(t.expected), std::string::npos) << Markup();
    }
    // 30.00 paid 40.00 in cash: a refund of 10.00; with a no-change mode a tip.
    for (int32_t mode : {kSampleModeCash, kSampleModeNoChange}) {
        CBill bill;
        bill.Clear();
        bill.Data().SetLineItemId(0, kSampleItemSoup);
        bill.Data().SetLineQuantity(0, 1);
        bill.Data().SetLineAmount(0, 30.0f);
        bill.Data().SetSubtotal(30.0f);
        bill.Data().SetPaymentMode(0, static_cast<uint8_t>(mode));
        bill.Data().SetPaymentAmount(0, 40.0f);
        bill.Normalize();
        EXPECT_EQ(PrintPaymentReceipt(bill, 3), 1);
        std::string markup = Markup();
        // The same surplus of 10.00 appears in both rounds, but only cash calls it a refund.
        EXPECT_EQ(markup.find("REFUND OF") != std::string::npos, mode == kSampleModeCash);
        EXPECT_NE(markup.find("10.00"), std::string::npos);
        EXPECT_NE(markup.find("** MERCHANT'S COPY **"), std::string::npos);
        EXPECT_NE(markup.find("[CENTER][ST]CHECK#"), std::string::npos);
    }
    // With the job disabled these two return 0, unlike the bill print, which returns 1 in that
    // state.
    g_printJob.SetEnabled(0);
    CBill bill;
    EXPECT_EQ(PrintPaymentReceipt(bill, 0), 0);
    EXPECT_EQ(PrintNumberTicket(bill), 0);
}

// Bills of the open order: the slot's counters, recorded values and line
// blocks.
class OrderBillPrint : public BillPrint {
protected:
    void SetUp() override {
        BillPrint::SetUp();
        // The order is global, so it is cleared here as well as at the end; print counts then
        // start from 0.
        g_orderDoc.Clear();
        // Bills 0 and 2 refer to line blocks 1 and 3 (entries are block + 1).
        g_orderDoc.LiveData().SetBillEntry(0, 0, 1);
        g_orderDoc.LiveData().SetBillEntry(2, 0, 3);
        // Marked as changed so that a test can see the print clear the mark.
        g_orderDoc.LiveData().SetBlockChanged(0, 1);
        g_orderDoc.LiveData().SetBlockChanged(2, 1);
    }
    void TearDown() override {
        g_orderDoc.Clear();
        BillPrint::TearDown();
    }
    // The sample bill without its closed marker, normalized again after that change.
    static CBill OpenBill() {
        CBill bill;
        BuildSampleClosedBill(bill);
        bill.Data().SetClosedMarker(0);
        bill.Normalize();
        return bill;
    }
};

// A negative index counts from -1, so -3 names slot 2, and one past the end falls back to slot 0.
// The count, the changed mark and the recorded time are then checked on that slot and bill.
TEST_F(OrderBillPrint, BillIndexNamesTheSlot) {
    struct Case {
        int32_t index;
        int32_t slot;
    } cases[] = {{-1, 0}, {-3, 2}, {1000, 0}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetBillEntry(c.slot, 0, static_cast<int16_t>(c.slot + 1));
        g_orderDoc.LiveData().SetBlockChanged(c.slot, 1);
        CBill bill = OpenBill();
        EXPECT_EQ(PrintBill(bill, c.index, kBillSourceOrder, kBillPrintOrdinary, 1, 0, nullptr,
                            nullptr, nullptr),
                  1);
        EXPECT_EQ(OrderBillPrintFields(g_orderDoc, c.slot).GetPrintCount(), 1);
        EXPECT_EQ(g_orderDoc.LiveData().GetBlockChanged(c.slot), 0);
        // The bill keeps the very time written in its fiscal record, which is how a later
        // duplicate can name this recording.
        EXPECT_EQ(bill.GetRecorderTime(), JobRecord().GetTransactionTime());
    }
}

TEST_F(OrderBillPrint, SecondPrintOfTheSlotSaysDuplicate) {
    CBill bill = OpenBill();
    PrintBill(bill, 0, kBillSourceOrder, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(Markup().find("DUPLICATE"), std::string::npos);
    PrintBill(bill, 0, kBillSourceOrder, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
    EXPECT_NE(Markup().find("[LARGE][CENTER][ST]DUPLICATE#1[/ST]"), std::string::npos);
    // Counts both prints, while the paper above names the count before the second one.
    EXPECT_EQ(OrderBillPrintFields(g_orderDoc, 0).GetPrintCount(), 2);
}

TEST_F(OrderBillPrint, BookkeepingBySource) {
    struct Case {
        int32_t kind;
        bool jobEnabled;
        bool printed;
        int32_t printCount;
        bool recorded;
    } cases[] = {
        // A record copy whose bill kind has no flagged device is skipped but
        // still records its references; it is not counted as a print.
        {kBillPrintDispatchFirst, true, false, 0, true},
        // The internal copy keeps no bookkeeping at all.
        {kBillPrintInternal, true, true, 0, false},
        // A print that was to be made but did not begin keeps none either.
        {kBillPrintOrdinary, false, false, 0, false},
        {kBillPrintOrdinary, true, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The slot is shared by the cases, so its count goes back to 0, and the spool is emptied
        // below for the same reason.
        g_orderDoc.LiveData().SetBillByte(0, OrderBillPrintFields::kPrintCount, 0);
        g_printJob.SetEnabled(c.jobEnabled ? 1 : 0);
        Write("file93.dat", "");
        CBill bill = OpenBill();
        // The result is 1 in all four cases, even where no paper is made, so the spool has to tell
        // whether one was.
        EXPECT_EQ(PrintBill(bill, 0, kBillSourceOrder, c.kind, 1, 0, nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(!Read("file93.dat").empty(), c.printed);
        EXPECT_EQ(OrderBillPrintFields(g_orderDoc, 0).GetPrintCount(), c.printCount);
        EXPECT_EQ(bill.GetRecorderTime() != 0, c.recorded);
    }
}

TEST_F(OrderBillPrint, PrintBySeatGivesASectionPerSeatAndOneForAll) {
    // Gives each of the four seats a line block of its own, as entries 1 to 4.
    for (int32_t seat = 0; seat < 4; ++seat)
        g_orderDoc.LiveData().SetBillEntry(0, seat, static_cast<int16_t>(seat + 1));
    CBill bill = OpenBill();
    bill.Data().SetGuestCount(4);
    bill.SetDetailedFlag(1);
    PrintBill(bill, 0, kBillSourceOrder, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
    std::string markup = Markup();
    for (int32_t seat = 1; seat <= 4; ++seat)
        EXPECT_NE(markup.find("** SEAT # " + std::to_string(seat) + " **"), std::string::npos);
    EXPECT_EQ(Count(markup, "** ALL SEATS **"), 1u);
    // Four seats and the section for all make five sub-totals.
    EXPECT_EQ(Count(markup, "SUB-TOTAL"), 5u);
    // The bill comes back as it was given.
    EXPECT_EQ(bill.GetDetailedFlag(), 1);
}

// Option 2 prints the ticket number, 42. Option 1 keeps to the bill's own number although a ticket
// number is set.
TEST_F(OrderBillPrint, QuickServiceOrderNumber) {
    struct Case {
        uint8_t option31;
        const char* expected;
    } cases[] = {{1, "CMD#5001"}, {2, "CMD#42"}};
    for (const Case& c : cases) {
        g_settings.GetData()[31] = c.option31;
        CBill bill = OpenBill();
        bill.Data().SetKind(1);
        bill.Data().SetTicketNumber(42);
        bill.Normalize();
        // Makes sure that the kind set above took effect, since the order number is expected for a
        // quick service bill.
        ASSERT_TRUE(bill.IsQuickServiceBill());
        PrintBill(bill, 0, kBillSourceOrder, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
        EXPECT_NE(Markup().find(c.expected), std::string::npos) << c.expected;
    }
}

TEST_F(OrderBillPrint, DeliveryBarcodeAndCouponCount) {
    uint8_t* delivery = g_deliverySettings.GetData();
    delivery[DeliverySettingsRecord::kBarcodeFlags] = 1;
    delivery[DeliverySettingsRecord::kOrderCycle] = 5;
    // Two orders of five counted: three before the coupon.
    g_client.GetRecord()[ClientRecord::kCouponCounter] = 2;
    CBill bill = OpenBill();
    bill.Data().SetKind(3);
    // A delivery carries a negative number here. The barcode prints it as 1000 plus its size, so
    // -25 becomes 1025.
    bill.Data().SetTableNumber(-25);
    bill.Normalize();
    ASSERT_TRUE(bill.IsDeliveryBill());
    PrintBill(bill, 0, kBillSourceOrder, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
    std::string markup = Markup();
    EXPECT_NE(markup.find("[BARCODE][ST]1025[/ST][/BARCODE]"), std::string::npos);
    EXPECT_NE(markup.find("[CENTER][ST]3 ORDERS BEFORE COUPON[/ST][/CENTER]"), std::string::npos)
        << markup;
    // The client record is not saved by the fixtures, so the counter is put back by hand for the
    // tests that follow.
    g_client.GetRecord()[ClientRecord::kCouponCounter] = 0;
}

} // namespace
