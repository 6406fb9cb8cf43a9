// A closed invoice recalled at the main menu, through the real program on
// the sample share: the cashier types its number, the settlement screen
// opens on the closed bill, and its reprint counts one more copy.
#include "StartupFixture.h"

#include "sampledata/SampleBilling.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTaxes.h"
#include "support/RefImage.h"

#include <algorithm>

namespace {

std::string Tap(int x, int y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

const std::string kExit = "type 6142\nkey ENTER\n";

class RecalledInvoiceFlow : public StartupFlow {
protected:
    void SetUp() override { MakeSampleShare(); }
    std::vector<LoggedRequest> Requests() const {
        // The server writes its line after the request's connection ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return ParseLog(LogPath());
    }
};

TEST_F(RecalledInvoiceFlow, TypedInvoiceOpensTheClosedBillAndItsReprintStoresItAgain) {
    ASSERT_TRUE(StartServer());
    // The cashier's code, the invoice's number at the main menu, the closed
    // bill (paid: no grid), Reprint (the card terminal's copy is not
    // available yet), Exit, then back to the login.
    const std::string script = "type " + std::string(kSampleCashierPin) + "\nkey ENTER\ntype " +
                               std::to_string(kSampleClosedInvoice) +
                               "\nkey ENTER\nshot flow_recalled\n" + Tap(206, 273) + "key ENTER\n" +
                               Tap(206, 302) + "key ESC\n" + kExit;
    TerminalRun run = RunTerminal(script, 120);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<uint16_t> pixels;
    int32_t w = 0, h = 0;
    ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/flow_recalled.png", &pixels, &w, &h), 1);
    EXPECT_TRUE(MatchesRefImage(pixels.data(), w, h, "billing", "flow_recalled"));

    // After the login's requests: the invoice asked by its number, the
    // receipt copy of its card payment asked from the terminal, then the
    // reprinted closed bill stored again; a bill never printed before logs
    // no reprint event.
    std::vector<std::string> words;
    for (const LoggedRequest& r : Requests())
        if (r.keyword != "GETNEWIDS" && !words.empty())
            words.push_back(r.keyword);
        else if (r.keyword == "GETTABLEBYFACTURE")
            words.push_back(r.keyword);
    EXPECT_EQ(words, std::vector<std::string>({"GETTABLEBYFACTURE", "EFTQUERY", "PUTCLOSEDTABLE"}));
    // The reprinted bill went to the spool.
    EXPECT_GT(StampOf(Share() + "/file93.dat").size, 0);
}

TEST_F(RecalledInvoiceFlow, VoidedInvoiceIsRefundedInItsModesByWhatItTook) {
    // The cashier recalls the closed invoice, voids it (a name for the void,
    // YES to the void of its card payment, Ok to what goes back how, the
    // lunch price mode), and prints the void order of quick service (NO to
    // the card's receipt): its
    // negated lines are refunded, the card part on the card and the rest in
    // cash, and the refund is what the invoice took, whatever today's tax
    // setup would give for its lines.
    struct Case {
        const char* name;
        std::string control;
        const char* paid; // the refund bill's payments in the server's note
    } cases[] = {
        {"taxes of the sample's setup", "", "paid 0{1:-20.00}{0:-23.31} end"},
        {"sold under a lower provincial rate",
         "closed-invoice-tax " + std::to_string(kSampleTaxProvincial) + " 374\n",
         "paid 0{1:-20.00}{0:-23.12} end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteControl(c.control);
        ASSERT_TRUE(StartServer());
        const std::string script =
            "type " + std::string(kSampleCashierPin) + "\nkey ENTER\ntype " +
            std::to_string(kSampleClosedInvoice) + "\nkey ENTER\nwait 300\n" + Tap(206, 245) +
            "wait 300\ntype Erreur\nkey ENTER\nwait 300\n" + Tap(182, 185) + "wait 3000\n" +
            Tap(120, 185) + "wait 500\n" + Tap(185, 107) + "wait 300\n" + Tap(148, 304) +
            "wait 2000\nkey ENTER\nwait 2000\n" + kExit;
        TerminalRun run = RunTerminal(script, 120);
        m_server.Stop();
        ASSERT_EQ(run.status, 0) << run.errors;
        std::string save;
        for (const LoggedRequest& r : Requests())
            if (r.keyword == "PUTTABLEUNLOCK")
                save = r.note;
        EXPECT_EQ(save.rfind("order 50 ", 0), 0u) << save;
        EXPECT_NE(save.find(c.paid), std::string::npos) << save;
        EXPECT_NE(save.find("unlocked"), std::string::npos) << save;
    }
}

} // namespace
