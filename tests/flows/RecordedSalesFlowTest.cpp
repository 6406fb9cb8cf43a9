// What a cashier sold and was paid, read back through the real program: she
// settles a table part by card and part in cash, then verifies her sales
// shift printed; the reading the server computed holds those amounts on top
// of the sample's figures.
#include "SampleOrderFlow.h"

#include "billing/PaymentModeTable.h"
#include "catalogue/DiversFile.h"
#include "printing/SpoolRecord.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleReading.h"
#include "sampledata/SampleStaff.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kCashierLogin = "type " + std::string(kSampleCashierPin) + "\nkey ENTER\n";
const std::string kManagerLogin = "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n";
// The menu's Table button, free table 4 and the lunch price mode.
const std::string kOpenTableFour = "tap 185 107\nwait 300\ntap 110 187\nwait 300\ntap 190 107\n"
                                   "wait 300\n";
const std::string kColaKey = "tap 40 140\nwait 300\n";
const std::string kColaCode = "type 401\nkey ENTER\nwait 300\n";
const std::string kPaymentsPage = "tap 40 184\nwait 300\n";
const std::string kCardTwentyKey = "tap 177 121\nwait 300\n";
const std::string kFunctionsButton = TapAt(185, 134);
const std::string kGridExit = TapAt(198, 302);
const std::string kControl = "commerce-byte 469 0\ncommerce-byte 450 50\nsettings-byte 10 0\n"
                             "settings-byte 258 0\n";

std::string GridRow(int n) {
    return TapAt(120, 31 + static_cast<int>((n + 0.5f) * (288 - 31) / 7.0f));
}

std::string SpooledMarkup(const std::string& spool) {
    std::string out;
    for (size_t at = 0; at + SpoolRecord::kSize <= spool.size(); at += SpoolRecord::kSize) {
        SpoolRecord record;
        std::memcpy(record.Bytes(), spool.data() + at, SpoolRecord::kSize);
        out.append(spool, at + SpoolRecord::kText, static_cast<size_t>(record.GetTextLength()));
    }
    return out;
}

using RecordedSalesFlow = SampleOrderFlow;

// The money text of a reading line, "$488.14".
std::string Money(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", amount);
    return text;
}

double Cents(double amount) {
    return std::floor(amount * 100.0 + 0.5) / 100.0;
}

TEST_F(RecordedSalesFlow, ShiftReadingHoldsTheCardAndCashJustTaken) {
    m_dir.WriteFile("share/file93.dat", "");
    // Cash asks what the guest hands over instead of taking the whole bill.
    PatchStationByte(divers::kFileName,
                     divers::kPaymentModesOffset +
                         int64_t{kSampleModeCash} * PaymentModeRecord::kSize +
                         static_cast<int64_t>(PaymentModeRecord::kDefaultAmount),
                     0);
    // Six colas at 3.00, with the sample's 5 % and, on both, 9.975 %.
    const double subtotal = 6 * 3.00;
    const double federal = Cents(0.05 * subtotal);
    const double total = subtotal + federal + Cents(0.09975 * (subtotal + federal));
    const double card = 20.00;
    const double cash = Cents(total - card);
    const std::string sell =
        kCashierLogin + kOpenTableFour + kColaKey + kColaKey + kColaKey + kColaCode + kColaCode +
        kColaCode + kPaymentsPage + kCardTwentyKey +
        "type 4500123412341234\nkey ENTER\ntype 1230\nkey ENTER\nwait 3000\ntap 182 185\n"
        "wait 3000\ntap 60 131\nwait 300\ntype " +
        std::to_string(static_cast<int>(cash * 100 + 0.5)) +
        "\nkey ENTER\nwait 500\ntap 58 185\nwait 500\n";
    // Then she verifies her sales shift, printed.
    const std::string verify = kCashierLogin + kFunctionsButton + GridRow(0) + GridRow(1) +
                               "wait 500\n" + kGridExit + "key ESC\n" + kExitCode;
    TerminalRun run = Run(sell + verify, kControl);
    ASSERT_EQ(run.status, 0) << run.errors;
    bool read = false;
    for (const LoggedRequest& r : Log())
        read = read || (r.keyword == "READING" && r.a == 1 && r.b == kSampleCashier);
    EXPECT_TRUE(read);

    // The reading is the last job of the spool, after the bill.
    const std::string markup = SpooledMarkup(m_dir.ReadFile("share/file93.dat"));
    const size_t reading = markup.rfind("[MAXSIZE][ST]TOTAL ");
    ASSERT_NE(reading, std::string::npos) << markup;
    const std::string lines = markup.substr(markup.rfind("SOUS-TOTAL"));
    const double saleCash = kSampleReadingCash + cash;
    const double saleCard = kSampleReadingCard + card;
    for (const std::string& expected :
         {"SOUS-TOTAL[ST] [/ST]  " + Money(530.00 + subtotal),
          "TOTAL " + Money(kSampleReadingCash + kSampleReadingCard + total),
          "Comptant  10[ST] [/ST]  " + Money(saleCash), "Visa   3[ST] [/ST]  " + Money(saleCard)})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\n" << lines;
}

} // namespace
