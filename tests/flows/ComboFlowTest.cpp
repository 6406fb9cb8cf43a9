// A combo on the sample share through the real program: the seat's burger,
// fries and cola complete the "Menu burger" combo, and the waiter's answer
// to the replacement box decides what the printed bill charges.
#include "SampleOrderFlow.h"

#include <string>
#include <vector>

namespace {

using ComboFlow = SampleOrderFlow;

// Table 15, then the burger (code 208), the house fries (304), an espresso
// (409, not part of the combo) and a cola (401), which completes the combo.
const std::string kSeat = kWaiterLogin + "type 15\nkey ENTER\n" + "type 208\nkey ENTER\n" +
                          "type 304\nkey ENTER\n" + "type 409\nkey ENTER\n" +
                          "type 401\nkey ENTER\nwait 200\n";
// The box's answers along its bottom strip, and the order screen's Print.
const std::string kNo = TapAt(40, 256) + "wait 200\n";
const std::string kYes = TapAt(120, 256) + "wait 200\n";
const std::string kSkip = TapAt(200, 256) + "wait 200\n";
const std::string kOneMoreEspresso = "type 409\nkey ENTER\nwait 200\n";
const std::string kPrint = TapAt(148, 304) + "wait 500\n";

// The printed line of a quantity and item with its amount, as the bill
// template lays it out.
std::string BillLine(const std::string& quantityAndName) {
    return "[ST]    " + quantityAndName + "[/ST]";
}

TEST_F(ComboFlow, ReplacementAnswerDecidesWhatTheBillCharges) {
    struct Case {
        const char* name;
        std::string answers;                 // after the seat, before Print
        std::vector<std::string> lines;      // printed
        std::vector<std::string> notPrinted; // lines that must be gone
        const char* subtotal;
    };
    const Case cases[] = {
        // The combo's item at its own price, plus what was not part of it.
        {"yes",
         kYes,
         {"1 Menu burger", "1 Espresso"},
         {"1 Burger", "1 Frites maison", "1 Cola"},
         "$18.50"},
        // The lines stay, and the declined units are not offered again when
        // another item is added.
        {"no",
         kNo + kOneMoreEspresso,
         {"1 Burger", "1 Frites maison", "1 Cola", "2 Espresso"},
         {"1 Menu burger"},
         "$25.50"},
        // Skip asks nothing more until an item is added ...
        {"skip",
         kSkip,
         {"1 Burger", "1 Frites maison", "1 Cola", "1 Espresso"},
         {"1 Menu burger"},
         "$23.00"},
        // ... and the next item brings the question back.
        {"skip then an item",
         kSkip + kOneMoreEspresso + kYes,
         {"1 Menu burger", "2 Espresso"},
         {"1 Burger", "1 Cola"},
         "$21.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dir.WriteFile("share/file93.dat", "");
        // The script ends at the settlement that follows the print.
        const TerminalRun run = Run(kSeat + c.answers + kPrint);
        ASSERT_EQ(run.status, 3) << run.errors;
        const std::string spool = m_dir.ReadFile("share/file93.dat");
        ASSERT_FALSE(spool.empty()) << "nothing printed: the box may still wait";
        for (const std::string& line : c.lines)
            EXPECT_NE(spool.find(BillLine(line)), std::string::npos) << line;
        for (const std::string& line : c.notPrinted)
            EXPECT_EQ(spool.find(BillLine(line)), std::string::npos) << line;
        const size_t subtotal = spool.find("SOUS-TOTAL");
        ASSERT_NE(subtotal, std::string::npos);
        EXPECT_NE(spool.substr(subtotal, 40).find(c.subtotal), std::string::npos)
            << spool.substr(subtotal, 40);
    }
}

TEST_F(ComboFlow, BoxIsReadableAndGoesAwayAfterItsAnswer) {
    // The box lists the three lines above "PAR:" and the combo line, with
    // answers a finger high; after NON the order screen is drawn again.
    const TerminalRun run = Run(kSeat + "shot combo_box\n" + kNo + "shot combo_declined\n");
    ASSERT_EQ(run.status, 3) << run.errors;
    ExpectShot("combo_box");
    ExpectShot("combo_declined");
}

} // namespace
