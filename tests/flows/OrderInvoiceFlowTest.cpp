// Invoice numbers typed at the main menu by the cashier, through the real
// program on the sample share: every number, however short, is looked up as
// an invoice; a table held by another employee is refused, an invoice the
// server does not know is said so, and an open order whose number names no
// table is released again.
#include "SampleOrderFlow.h"

#include "sampledata/SampleStaff.h"

#include <string>
#include <vector>

namespace {

using OrderInvoiceFlow = SampleOrderFlow;

TEST_F(OrderInvoiceFlow, CashierInvoiceLookupsAndTheirAnswers) {
    // The cashier logs in by his code (no second code is asked then); the
    // sample logs him out after each choice. Each refusal waits for Enter.
    const std::string login = std::string("type ") + kSampleCashierPin + "\nkey ENTER\n";
    const std::string script = login + "type 7001\nkey ENTER\nkey ENTER\n" + // held
                               login + "type 7003\nkey ENTER\n" +            // open, no table
                               login + "type 12\nkey ENTER\nshot invoice_not_found\nkey ENTER\n" +
                               kExitCode;
    TerminalRun run = Run(script, "invoice-occupied 7001\ninvoice-open 7003\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("invoice_not_found");

    std::vector<std::string> seen;
    for (const LoggedRequest& r : Log()) {
        if (r.keyword == "GETTABLEBYFACTURE")
            seen.push_back(r.keyword + " " + std::to_string(r.b) + " " + r.note);
        else if (r.keyword == "TRANSFERTABLEUNLOCK" || r.keyword.rfind("GETTABLE", 0) == 0 ||
                 r.keyword.rfind("PUTTABLE", 0) == 0)
            seen.push_back(r.keyword + " " + std::to_string(r.a));
    }
    const std::string cashier = std::to_string(kSampleCashier);
    EXPECT_EQ(seen, std::vector<std::string>({
                        "GETTABLEBYFACTURE " + cashier + " invoice 7001",
                        "GETTABLEBYFACTURE " + cashier + " invoice 7003",
                        "TRANSFERTABLEUNLOCK 0",
                        "GETTABLEBYFACTURE " + cashier + " invoice 12",
                    }));
}

} // namespace
