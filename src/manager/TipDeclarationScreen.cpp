// The tip declaration: the screen on which an employee states the tips of the
// shift after the tip declaration reading, the "PUTDECLARATION" it sends on
// acceptance, and the declaration slip, divided among the tip team members
// when the employee declares for a team.
#include "base/Numbers.h"
#include "base/Text.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/MessageBox.h"
#include "manager/Reading.h"
#include "manager/TipTeam.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

constexpr int32_t kTextSize = 3;

// These codes come back from the keypad in the same result as the dialog's accept and cancel, and
// one switch handles both, so the values must not collide.
enum Key : int32_t { kAdd = 1, kSubstract, kAdjust, kPercent, kGive, kNegativeGive, kSales };

const char* Money(double v) {
    return FormatMoney(v, 0, -1);
}

// The divisor of the tip percentage, worked out in float32 as the record
// holds its amounts.
float PercentBase(const DeclarationRecord& r) {
    // Sales of 1000 with 100 of sales and 50 of discount without contribution leave a base of 850.
    return r.GetNetSales() - r.GetNoContributionSales() - r.GetNoContributionDiscount();
}

} // namespace

// Cash and charged tips together over the base: 60 + 67.50 over 850 gives "15.0%". A zero base
// gives dashes and avoids the division.
const char* FormatTipPercentage(const DeclarationRecord& r, double chargedTips) {
    const float base = PercentBase(r);
    if (base == 0.0f)
        return "- - -";
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "%.01f%%",
                  100.0 * (r.GetCashTips() + chargedTips) / static_cast<double>(base));
    return out;
}

int32_t CReading::StartTipDeclaration(int32_t employee) {
    return RunReading(employee, 7, 0, 0, 0, 0);
}

// Loads the declaration, merges in the figures of the reading, then lets the keypad change it
// until it is accepted or cancelled. Returns 0 when the record cannot be fetched or is already
// declared, and 1 after either ending, so 1 does not prove that something was sent.
int32_t CReading::DeclareTips(int32_t employee, double sales, double salesWithoutContribution,
                              double chargedTips, double discountWithoutContribution,
                              const double*) {
    employee = ClampInt(0, employee, CEmployeeTable::kCount - 1);
    if (GetDeclaration(employee) == 0)
        return 0;
    DeclarationRecord& r = m_declaration;
    // A declaration can be made once; a set flag stops here, before the record is changed.
    if (r.GetDeclaredFlag() != 0) {
        ShowNotAvailable();
        return 0;
    }
    CEmployeeTable& staff = g_employeeTable;
    r.SetNoContributionSales(static_cast<float>(RoundMoney(salesWithoutContribution)));
    // Without the option the discount is stored as zero, which also keeps it out of the percentage
    // base.
    r.SetNoContributionDiscount(g_settings.IsOption133()
                                    ? static_cast<float>(RoundMoney(discountWithoutContribution))
                                    : 0.0f);
    // Read before the net sales are overwritten below, because the own pool case puts this value
    // back before sending.
    const float receivedSales = static_cast<float>(RoundMoney(r.GetNetSales()));
    const bool sharedSales = g_settings.IsOption70Equal2();
    const bool ownPool = sharedSales && staff.GetRecordValue170(employee) == employee;
    bool salesKey = false;
    double charged = chargedTips;
    // Own pool: the reading's sales are added to the received ones, so 500 received and 300 read
    // show as 800. Shared sales of another: the received sales stay, the reading's charged tips
    // are ignored, and a key lets the employee enter sales. Otherwise the reading's sales replace
    // the received ones.
    if (ownPool) {
        r.SetNetSales(receivedSales + static_cast<float>(RoundMoney(sales)));
    } else if (sharedSales) {
        r.SetNoContributionSales(0.0f);
        charged = 0.0;
        salesKey = true;
    } else {
        r.SetNetSales(static_cast<float>(RoundMoney(sales)));
    }
    // Lives outside the loop because it collects the amounts given to each employee over several
    // passes.
    TipTransferBlock given;

    // Each key press ends the keypad, changes the record and starts a new pass, which shows the
    // new figures with an empty keypad.
    for (;;) {
        CScreenWindow window(0, 1, 0, 0);
        CButton frame(3, 3, 236, 61, GetUiColor(kUiTipDeclarationFrame), "", 0, &window, 0);
        frame.Draw();
        frame.SetVisible(0);
        const int32_t ink = GetUiColor(kUiTipDeclarationText);
        const auto line = [&](int32_t x, int32_t right, int32_t y, const char* label,
                              const char* amount) {
            window.DrawText(x, y, kTextSize, ink, label, -1, 0, 0);
            window.DrawTextRight(right, y, kTextSize, ink, amount, -1, 0, 0);
        };
        line(5, 119, 4, GetResText(kResNetSales), Money(r.GetNetSales()));
        line(121, 231, 4, GetResText(kResTransferIn), Money(r.GetTransfersIn()));
        line(121, 231, 12, GetResText(kResTransferOut), Money(r.GetTransfersOut()));
        line(5, 119, 14, GetResText(kResNoContribution), Money(r.GetNoContributionSales()));
        if (g_settings.IsOption133() || r.GetNoContributionDiscount() != 0.0f) {
            char label[16];
            // The label is cut to 12 characters to fit the half line before its amount.
            std::snprintf(label, sizeof label, "%.12s", GetResText(kResNoContribDiscount));
            line(5, 119, 25, label, Money(r.GetNoContributionDiscount()));
        }
        // Cash 60, charged 40, received 10 and given 5 make a total of 105.
        line(121, 231, 25, GetResText(kResTotal),
             Money(r.GetCashTips() + charged + r.GetTransfersIn() - r.GetTransfersOut()));
        line(5, 119, 37, GetResText(kResCashTips), Money(r.GetCashTips()));
        line(5, 119, 50, GetResText(kResChargedTips), Money(charged));
        line(121, 231, 50, GetResText(kResPercentage), FormatTipPercentage(r, charged));

        char title[120];
        std::snprintf(title, sizeof title, "%s=>", GetResText(kResAmount));
        CKeypadBox keypad(title, "");
        keypad.SetMoneyMode(7);
        keypad.AddButtonRes(static_cast<int32_t>(kResAdd), kAdd, 0, -1);
        keypad.AddButtonRes(static_cast<int32_t>(kResSubstract), kSubstract, 0, -1);
        keypad.AddButtonRes(static_cast<int32_t>(kResAdjust), kAdjust, 0, -1);
        keypad.AddButtonRes(static_cast<int32_t>(kResPercent), kPercent, 0, -1);
        keypad.AddButtonRes(static_cast<int32_t>(kResToGive), kGive, 0, -1);
        keypad.AddButtonRes(static_cast<int32_t>(kResNegativeToGive), kNegativeGive, 0, -1);
        if (salesKey)
            keypad.AddButtonRes(static_cast<int32_t>(kResSales), kSales, 0, -1);
        const int32_t result = keypad.Run();
        // The amount is read once for all keys; those that do not need it ignore it.
        double v = ParseAmount(NarrowToWide(keypad.GetText()));
        switch (result) {
        case kAdd:
            if (v != 0.0)
                r.SetCashTips(static_cast<float>(RoundMoney(r.GetCashTips() + v)));
            break;
        case kSubstract:
            if (v != 0.0)
                r.SetCashTips(static_cast<float>(RoundMoney(r.GetCashTips() - v)));
            break;
        case kAdjust:
            // Replaces the cash tips in place of adding to them. Zero is accepted here, so a wrong
            // entry can be cleared.
            r.SetCashTips(static_cast<float>(v));
            break;
        case kPercent: {
            std::snprintf(title, sizeof title, "%s=>", GetResText(kResPercentage));
            CKeypadBox percent(title, "");
            percent.SetAmountMode(5, 2);
            if (percent.Run() == kDialogAccepted) {
                // The reverse of FormatTipPercentage: 15 percent of a base of 850 is 127.50, and
                // less 67.50 of charged tips it leaves 60 as cash tips.
                const double p = std::strtod(percent.GetText(), nullptr);
                r.SetCashTips(static_cast<float>(
                    RoundMoney(p / 100.0 * static_cast<double>(PercentBase(r)) - charged)));
            }
            break;
        }
        case kGive:
        case kNegativeGive: {
            // The negative key runs through the same steps with the sign turned, which takes back
            // an amount given before.
            if (result == kNegativeGive)
                v = -v;
            if (v == 0.0)
                break;
            // With this setting only the total given is kept, and no receiver is asked for.
            if (!g_settings.IsOption130Not1()) {
                r.SetTransfersOut(static_cast<float>(RoundMoney(r.GetTransfersOut() + v)));
                break;
            }
            const int32_t receiver = staff.PromptEmployee(CEmployeeTable::kCurrent, 1,
                                                          static_cast<int32_t>(kResEmployeeNumber));
            // The number is used as an index into the block, so a cancelled or too large one ends
            // the step before anything changes.
            if (receiver < 0 || receiver >= TipTransferBlock::kEmployees)
                break;
            char question[300];
            std::snprintf(question, sizeof question, GetResText(kResGive), Money(v),
                          staff.GetNameAt(receiver));
            CMessageBox box(0, question);
            if (box.Run() != kDialogYes)
                break;
            // The total and the receiver's amount change together, and only after the yes, so that
            // they stay in agreement. Giving 20 and then 5 to one employee leaves 25 for that
            // employee.
            r.SetTransfersOut(static_cast<float>(RoundMoney(r.GetTransfersOut() + v)));
            given.SetAmount(receiver,
                            static_cast<float>(RoundMoney(given.GetAmount(receiver) + v)));
            break;
        }
        case kSales:
            r.SetNetSales(static_cast<float>(v));
            given.SetAmount(TipTransferBlock::kSalesEntered,
                            static_cast<float>(
                                RoundMoney(given.GetAmount(TipTransferBlock::kSalesEntered) - v)));
            break;
        case kDialogCancelled:
            return 1;
        case kDialogAccepted: {
            const bool team = r.GetTeamFlag() != 0;
            // Leaving the team screen without a result returns to the declaration, with nothing
            // sent.
            if (team && RunTipTeam(employee, 0) == 0)
                break;
            // The sum with the reading's sales served the display and the percentage; the record
            // is sent with the net sales it came with.
            if (ownPool)
                r.SetNetSales(receivedSales);
            // Must come before PutDeclaration, which sends the record as it stands. In other cases
            // the charged tips stay as the server gave them.
            if (team || (g_settings.IsOption70Clear() && g_settings.IsOption27Set()))
                r.SetChargedTips(static_cast<float>(RoundMoney(charged)));
            if (team)
                r.SetDeclaredFlag(1);
            if (!PutDeclaration(employee, given)) {
                // Nothing reached the server: say so, and let the employee
                // accept again.
                ShowMessageRes(kResInternalError, 0);
                break;
            }
            // Printed only after the server has taken the declaration. A slip that fails to print
            // does not undo it, as the result is not used.
            if (!ownPool)
                PrintDeclarationSlip(employee, charged);
            return 1;
        }
        default:
            break;
        }
    }
}

// Prints one part for each team member and then one for the whole declaration. The charged tips
// come as a parameter because the record need not hold them.
bool CReading::PrintDeclarationSlip(int32_t employee, double chargedTips) {
    const DeclarationRecord& r = m_declaration;
    const bool team = r.GetTeamFlag() != 0;
    // Stays empty for a single employee, or when the team cannot be fetched; the loop then prints
    // just the whole declaration.
    TipTeamMembers members;
    if (team && GetTipTeam(employee) != 0)
        members = ListTipTeamMembers(m_tipTeam, false);
    const int32_t count = static_cast<int32_t>(members.members.size());

    CPrintJob& job = g_printJob;
    if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return false;
    job.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(-1, 1, 0);
    job.AppendText("[CR][LF]");
    const struct {
        uint32_t label;
        double amount;
    } amounts[] = {
        {kResNetSales, r.GetNetSales()},
        {kResNoContribution, r.GetNoContributionSales()},
        {kResNoContribDiscount, r.GetNoContributionDiscount()},
        {kResCashTipsSlip, r.GetCashTips()},
        {kResChargedTips, chargedTips},
    };
    // Running sums of what the members have been given, one for each entry of amounts. The two
    // arrays must keep the same length.
    double sums[5] = {};
    // The pass with k equal to count is the whole declaration, so the loop runs once even without
    // members.
    for (int32_t k = 0; k <= count; ++k) {
        job.AppendText("[LF]");
        const char* heading;
        double share = 0.0;
        if (k < count) {
            heading = g_employeeTable.GetNameAt(members.members[static_cast<size_t>(k)]);
            // A member's part follows the points: 2 points of a total of 8 give a quarter of each
            // amount.
            share = static_cast<double>(members.points[static_cast<size_t>(k)]) / members.total;
        } else {
            heading = team ? GetResText(kResTeam) : g_employeeTable.GetNameAt(employee);
        }
        job.AppendFormat("[ST]%s:[/ST][CR][LF]", GetStationResText(kResTipDeclaration1015));
        job.AppendFormat("[ST]%s[/ST][CR][LF][LF]", PrintSafeText(heading, kScratchBufferSize));
        for (size_t a = 0; a < std::size(amounts); ++a) {
            double v = amounts[a].amount;
            // Each member but the last gets a rounded share, and the last gets what remains, so
            // the parts add up to the whole. An amount of 100 over three equal shares prints as
            // 33.33, 33.33 and 33.34.
            if (k < count - 1) {
                v = RoundMoney(v * share);
                sums[a] += v;
            } else if (k == count - 1) {
                v = RoundMoney(v - sums[a]);
            }
            job.AppendFormat("[ST]%s:[/ST]%s[CR][LF]", GetStationResText(amounts[a].label),
                             Money(v));
        }
        // The transfers, the total, the percentage and the signature line belong to the whole
        // declaration and are not divided among the members.
        if (k < count)
            continue;
        job.AppendFormat("[ST]%s:[/ST]%s[CR][LF]", GetStationResText(kResTransferIn),
                         Money(r.GetTransfersIn()));
        job.AppendFormat("[ST]%s:[/ST]%s[CR][LF]", GetStationResText(kResTransferOut),
                         Money(r.GetTransfersOut()));
        job.AppendFormat("[ST] [/ST]%s[CR][LF]", "==========");
        job.AppendFormat(
            "[ST]%s:[/ST]%s[CR][LF]", GetStationResText(kResTotal),
            Money(r.GetCashTips() + chargedTips + r.GetTransfersIn() - r.GetTransfersOut()));
        job.AppendFormat("[ST]%s:[/ST]%s[CR][LF]", GetStationResText(kResPercentage),
                         FormatTipPercentage(r, chargedTips));
        job.AppendText("[LF][LF][LF]");
        job.AppendText("[ST]X _________________________________________[/ST][CR][LF]");
    }
    job.AppendResText(kResSeparator, 1);
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
    return true;
}
