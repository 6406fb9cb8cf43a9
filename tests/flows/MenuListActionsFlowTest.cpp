// The main menu's invoice lookups through the real program on the sample
// share: the cashier's last invoices listed from "GET50LASTINVOICES", and a
// CMD number turned into its invoice by "GETFACTURECMD".
#include "SampleMenuButtons.h"
#include "SampleOrderFlow.h"

#include "app/MenuPass.h"

#include "sampledata/SampleBilling.h"
#include "sampledata/SampleStaff.h"

namespace {

const std::string kCashier = "type " + std::string(kSampleCashierPin) + "\nkey ENTER\n";
// The Invoice button and the CMD shortcut are shown with these options.
const std::string kInvoiceOptions = "stamp settings 2\nsettings-byte 28 2\nsettings-byte 31 2\n";
const std::string kCmdShortcut = TapAt(205, 16);

// The cashier's menu buttons under those options.
std::string CashierButton(int32_t value) {
    // The menu is given the same bytes, 28 and 31 at 2, that kInvoiceOptions writes for the
    // program. The two must change together: the tap is worked out from these bytes, so a layout
    // that differs from the program's could put it on another button.
    return TapMenuButton({kSampleCashier, kServiceCashier, {{28, 2}, {31, 2}}, {}}, value);
}
// The tables view's Functions button: back to the menu, still logged in.
const std::string kViewFunctions = TapAt(206, 277);
const std::string kFirstListEntry = TapAt(60, 28);
const std::string kListExit = TapAt(197, 302);
// The closed bill's settlement screen: Exit, then the menu's ESC.
const std::string kLeaveClosedBill = TapAt(206, 302) + "key ESC\n";

// Each test makes a single Run and then reads the log. The log keeps growing over the runs of one
// test, so a second Run would need the earlier requests skipped before From could be trusted.
class MenuListActionsFlow : public SampleOrderFlow {
protected:
    // "KEYWORD a b note" of every request from the first one named on.
    std::vector<std::string> From(const char* first) const {
        std::vector<std::string> words;
        // The first match makes words non-empty, and from then on the left side of the condition
        // lets each later request through, whatever its keyword. If the keyword was never logged
        // the result stays empty, so callers check the size before they index.
        for (const LoggedRequest& r : Log())
            if (!words.empty() || r.keyword == first)
                words.push_back(r.keyword + " " + std::to_string(r.a) + " " + std::to_string(r.b) +
                                (r.note.empty() ? "" : " " + r.note));
        return words;
    }
    static std::string Invoice(int32_t number) {
        // Must match the text From builds, spaces included, because the tests compare whole
        // strings: a is 0, b is the cashier and the note is "invoice" with the number.
        return "GETTABLEBYFACTURE 0 " + std::to_string(kSampleCashier) + " invoice " +
               std::to_string(number);
    }
};

TEST_F(MenuListActionsFlow, LastInvoicesListOnlyRealInvoicesAndTheChosenOneOpens) {
    const std::string script = kCashier + CashierButton(kChoiceInvoice) +
                               "shot flow_last_invoices\n" + kFirstListEntry + kLeaveClosedBill +
                               kExitCode;
    TerminalRun run = Run(script, kInvoiceOptions + "last-invoices-small 1\n");
    // Status 0 means the script got as far as kExitCode. A run still waiting on a screen when its
    // script ends gives 3, so a tap that missed its target shows up here first.
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_last_invoices", "app");
    const std::vector<std::string> words = From("GET50LASTINVOICES");
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0], "GET50LASTINVOICES 0 " + std::to_string(kSampleCashier) + " employee " +
                            std::to_string(kSampleCashier) + " count 3");
    // Index 1 also fixes the order: the invoice is fetched by the very next request after the
    // list, with nothing in between.
    EXPECT_EQ(words[1], Invoice(kSampleClosedInvoice));
}

TEST_F(MenuListActionsFlow, NoLastInvoicesShowNoList) {
    // ESC follows the shot directly, without kListExit, because no list is open to be left.
    TerminalRun none = Run(kCashier + CashierButton(kChoiceInvoice) +
                               "shot flow_no_invoices\nkey ESC\n" + kExitCode,
                           kInvoiceOptions + "last-invoices 0\n");
    ASSERT_EQ(none.status, 0) << none.errors;
    ExpectShot("flow_no_invoices", "app");
}

TEST_F(MenuListActionsFlow, SixtyLastInvoicesListTheFiftyReceived) {
    // Here the list does open, so kListExit closes it before ESC leaves the menu.
    TerminalRun sixty = Run(kCashier + CashierButton(kChoiceInvoice) +
                                "shot flow_fifty_invoices\n" + kListExit + "key ESC\n" + kExitCode,
                            kInvoiceOptions + "last-invoices 60\n");
    ASSERT_EQ(sixty.status, 0) << sixty.errors;
    ExpectShot("flow_fifty_invoices", "app");
}

TEST_F(MenuListActionsFlow, CmdNumberOpensItsInvoiceUnlessTheServerNamesNone) {
    const std::string script = kCashier + kCmdShortcut +
                               "shot flow_cmd_number\ntype 1\nkey ENTER\n" + kLeaveClosedBill +
                               kExitCode;
    TerminalRun run = Run(script, kInvoiceOptions);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_cmd_number", "app");
    const std::vector<std::string> words = From("GETFACTURECMD");
    ASSERT_GE(words.size(), 2u);
    // The typed 1 is sent as the request's first number, and the invoice named in the note is the
    // one fetched next.
    EXPECT_EQ(words[0], "GETFACTURECMD 1 0 cmd 1 invoice 5001");
    EXPECT_EQ(words[1], Invoice(kSampleClosedInvoice));
}

TEST_F(MenuListActionsFlow, CmdNumberUnderAThousandLeavesTheMenuAsItWas) {
    // The server answers with invoice 500, below a thousand. No bill opens, so the script skips
    // kLeaveClosedBill and a single ESC leaves the menu.
    TerminalRun small = Run(kCashier + kCmdShortcut + "type 2\nkey ENTER\nkey ESC\n" + kExitCode,
                            kInvoiceOptions + "cmd-invoice 500\n");
    ASSERT_EQ(small.status, 0) << small.errors;
    const std::vector<std::string> words = From("GETFACTURECMD");
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0], "GETFACTURECMD 2 0 cmd 2 invoice 500");
    // Covers everything logged from the CMD request to the end of the run, so a late fetch fails
    // too.
    for (const std::string& word : words)
        EXPECT_EQ(word.find("GETTABLEBYFACTURE"), std::string::npos) << word;
}

TEST_F(MenuListActionsFlow, TakeOutListShowsTheTakeOutTablesAndItsFunctionsStayInTheMenu) {
    const std::string script = kCashier + CashierButton(kChoiceTakeOut) +
                               "shot flow_takeout_list\n" + kViewFunctions +
                               "shot flow_takeout_back\nkey ESC\n" + kExitCode;
    TerminalRun run = Run(script, kInvoiceOptions);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_takeout_list", "app");
    // Back at the cashier's menu, not at the login.
    ExpectShot("flow_takeout_back", "app");
    const std::vector<std::string> words = From("GETEMPLOYETABLES");
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0].rfind("GETEMPLOYETABLES ", 0), 0u) << words[0];
}

} // namespace
