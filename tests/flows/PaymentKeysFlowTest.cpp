// The order screen's payment keys and printing through the real program on
// the sample share: the cashier opens a table, orders, and a key of the
// Paiements page starts the settlement with its mode and amount; the bill
// printed on a share whose spool is missing or cannot be opened.
#include "SampleOrderFlow.h"

#include "billing/PaymentModeTable.h"
#include "catalogue/DiversFile.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleStaff.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The cashier's login (her code alone, no password is asked then).
const std::string kCashierLogin = "type " + std::string(kSampleCashierPin) + "\nkey ENTER\n";
// The menu's Table button, free table 4 of the tables view and the lunch
// price mode the cashier chooses.
const std::string kOpenTableFour = "tap 185 107\nwait 300\ntap 110 187\nwait 300\ntap 190 107\n"
                                   "wait 300\n";
// A cola (3.00 before its two taxes) by its key and one by its code; the
// Paiements page of the order screen.
const std::string kColaKey = "tap 40 140\nwait 300\n";
const std::string kColaCode = "type 401\nkey ENTER\nwait 300\n";
const std::string kPaymentsPage = "tap 40 184\nwait 300\n";
// The keys of the Paiements page.
const std::string kCardTwentyKey = "tap 177 121\nwait 300\n";
const std::string kAskAmountKey = "tap 177 163\nwait 300\n";
// The settlement's Exit, which leaves the bill open.
const std::string kSettlementExit = "tap 205 300\nwait 300\n";
// The order screen's Print.
const std::string kPrint = "tap 148 304\nwait 500\n";
// The tables view is the cashier's way to a table, whatever the sample's
// default; the bill is neither printed again nor asked to be split.
const std::string kControl = "commerce-byte 469 0\ncommerce-byte 450 50\nsettings-byte 10 0\n"
                             "settings-byte 258 0\n";

class PaymentKeysFlow : public SampleOrderFlow {
protected:
    // One byte of a payment mode in the station's cached divers.dat (the
    // sample's stamps match the server's, so the cache is not downloaded).
    void PatchPaymentMode(int32_t mode, size_t offset, uint8_t value) {
        PatchStationByte(divers::kFileName,
                         divers::kPaymentModesOffset + int64_t{mode} * PaymentModeRecord::kSize +
                             static_cast<int64_t>(offset),
                         value);
    }
    // The notes of every save of the order.
    std::vector<std::string> Saves() const {
        std::vector<std::string> notes;
        for (const LoggedRequest& r : Log())
            if (r.keyword.rfind("PUTTABLE", 0) == 0)
                notes.push_back(r.keyword + " " + r.note);
        return notes;
    }
    // The message box's panel across the middle of a shot (rows 140..180),
    // against its reference: the rest of the screen moves with the clock.
    void ExpectMessagePanel(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/" + name + ".png", &pixels, &w, &h), 1)
            << "no shot " << name;
        constexpr int32_t kTop = 140;
        constexpr int32_t kRows = 41;
        ASSERT_GE(h, kTop + kRows);
        EXPECT_TRUE(MatchesRefImage(pixels.data() + static_cast<size_t>(kTop * w), w, kRows,
                                    "flows", name));
    }
    std::string LastSave() const {
        const std::vector<std::string> saves = Saves();
        return saves.empty() ? "" : saves.back();
    }
};

TEST_F(PaymentKeysFlow, PaymentKeyLeavesItsAmountInItsModeAndTheRestToPay) {
    // Cash asks what the guest hands over instead of taking the whole bill.
    PatchPaymentMode(kSampleModeCash, PaymentModeRecord::kDefaultAmount, 0);
    struct Case {
        const char* name;
        std::string order; // what the cashier orders before the Paiements page
        std::string keys;
        std::string bills; // the bills of the last save, and their payments {mode:amount}
        std::string shot;  // empty: no shot compared
    } cases[] = {
        // Two colas, one by the key and one by the code, bill 6.93: 2.00 stay
        // in cash and the settlement shows 4.93 left to pay, which a second
        // cash payment settles.
        {"asked amount", kColaKey + kColaCode,
         kAskAmountKey + "type 200\nkey ENTER\nwait 300\nshot payment_key_rest\n" +
             "tap 60 131\nwait 300\ntype 493\nkey ENTER\nwait 500\n",
         "bills [3001] paid 0{0:2.00}{0:4.93} end", "payment_key_rest"},
        // Six colas, three by the key and three by the code, bill 20.79: an
        // asked 15.00 stays whole and 5.79 is left.
        {"asked fifteen", kColaKey + kColaKey + kColaKey + kColaCode + kColaCode + kColaCode,
         kAskAmountKey + "type 1500\nkey ENTER\nwait 300\n" +
             "tap 60 131\nwait 300\ntype 579\nkey ENTER\nwait 500\n",
         "bills [3001] paid 0{0:15.00}{0:5.79} end", ""},
        // The card mode asks the card and the payment terminal (the test
        // server's, which approves): 20.00 of the 20.79 go on the card, the
        // rest is paid in cash and the card receipt refused.
        {"card key", kColaKey + kColaKey + kColaKey + kColaCode + kColaCode + kColaCode,
         kCardTwentyKey + "type 4500123412341234\nkey ENTER\ntype 1230\nkey ENTER\n" +
             "wait 3000\ntap 182 185\nwait 3000\nshot payment_key_card\n" +
             "tap 60 131\nwait 300\ntype 79\nkey ENTER\nwait 500\ntap 58 185\nwait 500\n",
         "paid 0{1:20.00}{0:0.79} end", "payment_key_card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalRun run =
            Run(kCashierLogin + kOpenTableFour + c.order + kPaymentsPage + c.keys + kExitCode,
                kControl);
        ASSERT_EQ(run.status, 0) << run.errors;
        if (!c.shot.empty())
            ExpectShot(c.shot);
        const std::string save = LastSave();
        EXPECT_NE(save.find(c.bills), std::string::npos) << save;
    }
}

TEST_F(PaymentKeysFlow, PrintOnAShareWithoutAWritableSpool) {
    struct Case {
        const char* name;
        bool folder;      // file93.dat is a folder, which no open takes
        std::string keys; // after Print
        size_t spoolSize; // bytes of file93.dat afterwards
    } cases[] = {
        // A missing spool is created and takes the bill.
        {"missing", false, "", 25111},
        // One that cannot be opened says so; the table is still released.
        {"cannot be opened", true, "shot spool_cannot_open\nkey ENTER\nwait 300\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove((Share() + "/file93.dat").c_str());
        if (c.folder)
            m_dir.MakeFolder("share/file93.dat");
        TerminalRun run = Run(kCashierLogin + kOpenTableFour + "tap 40 140\nwait 300\n" + kPrint +
                                  c.keys + kSettlementExit + kExitCode,
                              kControl);
        ASSERT_EQ(run.status, 0) << run.errors;
        if (c.folder) {
            ExpectMessagePanel("spool_cannot_open");
            rmdir((Share() + "/file93.dat").c_str());
        } else {
            EXPECT_EQ(StampOf(Share() + "/file93.dat").size, static_cast<int64_t>(c.spoolSize));
        }
        const std::string save = LastSave();
        EXPECT_EQ(save.rfind("PUTTABLEUNLOCK order 104", 0), 0u) << save;
        EXPECT_NE(save.find("unlocked"), std::string::npos) << save;
    }
}

} // namespace
