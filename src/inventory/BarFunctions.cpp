// The beverage-control functions of the manager menu besides the reports:
// the manual inventory receipt, the bar memory, shift and key commands, and
// the bar inventory kept by hand (bottles, counts, weighings, calibration).
// Each ends in one request whose outcome the server does not report.
#include "inventory/BarConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarRecords.h"
#include "link/ServerLink.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// Limits both the typed code and the stored code it is compared with, so the two are cut alike.
constexpr int32_t kCodeLength = 19;
// What the scale reading gives, in grams, for its extra Bottle button.
constexpr int32_t kBottleButtonGrams = -10000000;

// Forces an employee index into the table's range, so that the lookups that follow stay on an
// existing row.
int32_t Clamped(int32_t employee) {
    return ClampInt(0, employee, CEmployeeTable::kCount - 1);
}

bool Confirm(const char* text) {
    CMessageBox box(0, text);
    // Only the answer 1 is consent; however else the box ends, the caller sends nothing.
    return box.Run() == 1;
}

// A request whose whole command is its header; 1 when it was made.
int32_t SendCommand(const char* keyword, int32_t a, int32_t b) {
    // A missing link or a refused request returns before CloseRequest, so closing is done only for
    // a request that was opened. Both numbers are narrowed to 16 bits for the header; -1 for "all"
    // survives that unchanged.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest(keyword, static_cast<int16_t>(a), static_cast<int16_t>(b)) == 0)
        return 0;
    g_serverLink->CloseRequest();
    return 1;
}

// A request with one or two 4-byte values after its header.
int32_t SendValues(const char* keyword, int32_t a, int32_t b, const void* first,
                   const void* second) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest(keyword, static_cast<int16_t>(a), static_cast<int16_t>(b)) == 0)
        return 0;
    // The values go out as their raw four bytes, so the pointers must be to 4-byte types. The
    // callers pass int32_t and float; a double has to be converted first.
    g_serverLink->SendBlock(first, 4);
    if (second != nullptr)
        g_serverLink->SendBlock(second, 4);
    g_serverLink->CloseRequest();
    return 1;
}

// The blank screen of a product question with its name at the top.
void ShowProductName(CScreenWindow& window, int32_t plu) {
    window.DrawTextCentred(120, 10, 5, GetUiColor(kUiBarItemTitleText), g_barPlus.GetName(plu), -1,
                           0);
}

// The question about every section (-1) or about the numbered one.
const char* AllOrNumbered(int32_t number, uint32_t allId, uint32_t numberedId) {
    // The numbered resource text is itself the format and has to take exactly one long, whereas
    // the text for all is passed as plain data. A number other than -1, even another negative one,
    // is worded as a numbered section.
    char* out = NextScratchBuffer();
    if (number == -1)
        std::snprintf(out, kScratchBufferSize, "%s", GetResText(allId));
    else
        std::snprintf(out, kScratchBufferSize, GetResText(numberedId), static_cast<long>(number));
    return out;
}

// Gives the form in which codes are compared: upper case and at most 19 characters. The cast to
// unsigned char is needed because toupper is undefined for negative char values other than EOF.
const char* UpperCode(const char* text) {
    char* out = NextScratchBuffer();
    int32_t n = 0;
    for (; n < kCodeLength && text[n] != 0; ++n)
        out[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[n])));
    out[n] = 0;
    return out;
}

} // namespace

// The section is both input and output: on entry it is the proposal for the ready-made button, on
// return the choice. When the result is false it has not been touched.
bool AskBarSectionByKeypad(bool withAll, int32_t* section) {
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(kResSection));
    CKeypadBox box(title, "");
    box.SetNumericMode(4);
    if (withAll)
        box.AddButtonRes(static_cast<int32_t>(kResAll), 1, 0, -1);
    // Negative values are not section numbers, so they get no button of their own.
    if (*section >= 0) {
        char label[120];
        std::snprintf(label, sizeof label, GetResText(kResSection146), static_cast<long>(*section));
        box.AddButton(label, 2, 0, -1);
    }
    const int32_t answer = box.Run();
    // Answer 2 passes through every branch without a change, because its button stands for the
    // number already in the variable. Text without digits reads as 0.
    if (withAll && answer == 1)
        *section = -1;
    else if (answer == kDialogAccepted)
        *section = static_cast<int32_t>(std::strtol(box.GetText(), nullptr, 10));
    else if (answer != 2)
        return false;
    return true;
}

int32_t CBarConfig::RunManualInventoryReceipt(int32_t employee) {
    const int32_t e = Clamped(employee);
    int32_t section = static_cast<int16_t>(g_employeeTable.GetBarSection(e, 0));
    // An employee with a fixed section is not asked. For the others that section is only the
    // proposal on the keypad, and abandoning it ends the command before a request is made.
    if (!g_employeeTable.IsBarSectionFixed(e) && !AskBarSectionByKeypad(false, &section))
        return 0;
    int32_t count = 0;
    const std::unique_ptr<BarReportBlock> block =
        ReceiveBarEntries("GETMANUALINVENTORY", section, 0, &count);
    // The block is tested before the count is used, since a null block means that the request
    // could not be made. A count of -1 or 0 leaves nothing to print, so no job is begun for it.
    if (!block || count <= 0)
        return 0;
    PrintManualInventoryReceipt(*block, count, e, section);
    return 1;
}

void CBarConfig::PrintManualInventoryReceipt(const BarReportBlock& block, int32_t count,
                                             int32_t employee, int32_t section) {
    const int32_t e = Clamped(employee);
    // Leaving here, before anything is appended, keeps Render and EndJob to jobs that really
    // began.
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    g_printJob.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", GetStationResText(kResInventoryReceipt));
    g_printJob.AppendFormat("[CPRESS][ST]%s %s[/ST][/CPRESS][CR][LF]",
                            GetStationResText(kResBarInterface),
                            PrintSafeText(g_employeeTable.GetNameAt(e), EmployeeRecord::kNameSize));
    g_printJob.AppendText("[LF]");
    g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[CENTER][CPRESS][ST]-------------- %s#%ld "
                            "-------------------[/ST][/CPRESS][/CENTER][CR][LF]",
                            GetStationResText(kResSection), static_cast<long>(section));
    for (int32_t i = 0; i < count; ++i) {
        const BarReportEntry entry = block.GetEntry(i);
        // The reply identifies products by number only. One that the PLU table does not know is
        // printed as # and its number, so its quantity still appears on the receipt.
        const int32_t plu = FindBarPluNumber(entry.GetProductCode());
        char description[120];
        if (plu >= 0)
            std::snprintf(description, sizeof description, "%.98s",
                          PrintSafeText(g_barPlus.GetName(plu), BarPluRecord::kNameSize));
        else
            std::snprintf(description, sizeof description, "#%ld",
                          static_cast<long>(entry.GetProductCode()));
        // The name is cut or padded to 20 columns and the quantity right-aligned in 9, which keeps
        // the amounts in one column; a longer description cannot push them aside.
        g_printJob.AppendFormat("[ST]%-20.20s%9ld[/ST][CR][LF]", description,
                                static_cast<long>(entry.GetPoured()));
    }
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
}

int32_t CBarConfig::RunEmptyBarMemory(int32_t employee) {
    // Only a family 2 interface gets past this point; for the others no window is opened.
    if (IsKindFamily2() == 0)
        return 0;
    const int32_t e = Clamped(employee);
    CScreenWindow window(0, 1, 0, 0);
    char title[120];
    if (UsesBarSections() != 0)
        std::snprintf(title, sizeof title, "%s=>", GetResText(kResSectionQuestion));
    else
        std::snprintf(title, sizeof title, "%s", GetResText(kResWorkstationQuestion));
    CKeypadBox box(title, "");
    box.SetNumericMode(4);
    box.AddButtonRes(static_cast<int32_t>(kResAll), 1, 0, -1);
    const int32_t workstation = g_commerceSetup.GetBarSection(0, -1);
    const int32_t own = g_employeeTable.GetBarSection(e, 0);
    const int32_t station = g_idStore.GetStationNumber();
    char label[3][160];
    // The answers are numbered across both layouts: 1 is all, 2 this station, 3 the workstation's
    // section and 4 the employee's own. With sections in use 3 and 4 are offered, otherwise at
    // most 2, so one chain below can translate the answer for either layout.
    if (UsesBarSections() != 0) {
        std::snprintf(label[0], sizeof label[0], "%s#%ld\r(%s)", GetResText(kResSection),
                      static_cast<long>(workstation), GetResText(kResWorkstation));
        std::snprintf(label[1], sizeof label[1], "%s#%ld\r(%s)", GetResText(kResSection),
                      static_cast<long>(own), GetResText(kResEmployee711));
        box.AddButton(label[0], 3, 0, -1);
        box.AddButton(label[1], 4, 0, -1);
    } else if (g_commerceSetup.AllowsBarMemoryCommands(0) != 0) {
        std::snprintf(label[2], sizeof label[2], GetResText(kResStation),
                      static_cast<long>(station));
        box.AddButton(label[2], 2, 0, -1);
    }
    const int32_t answer = box.Run();
    int32_t number = 0;
    if (answer == 1)
        number = -1;
    else if (answer == 2)
        number = station;
    else if (answer == 3)
        number = workstation;
    else if (answer == 4)
        number = own;
    else if (answer == kDialogAccepted)
        number = static_cast<int32_t>(std::strtol(box.GetText(), nullptr, 10));
    else
        return 0;
    // The -1 of the All button has to pass, although the range shown to the user starts at 0. The
    // test also covers numbers that came from buttons: an own section of -2 is refused here just
    // like a typed 32.
    if (number < -1 || number > 31) {
        ShowRangeMessage(0, 31);
        return 0;
    }
    // The question names sections or workstations to match the title above, since the same number
    // means one or the other depending on the sections flag.
    if (!Confirm(AllOrNumbered(number, kResEmptyAll,
                               UsesBarSections() != 0 ? kResEmptySection : kResEmptyWorkstation)))
        return 0;
    return SendCommand("DELBARBUFFER", number, 0);
}

int32_t CBarConfig::RunCloseBarShift(int32_t employee) {
    const int32_t e = Clamped(employee);
    CScreenWindow window(0, 1, 0, 0);
    int32_t section = g_employeeTable.GetBarSection(e, 0);
    // A fixed section skips the keypad, and with it the All button. It is read again with 1 as the
    // second argument, and that value replaces the first one.
    if (g_employeeTable.IsBarSectionFixed(e))
        section = g_employeeTable.GetBarSection(e, 1);
    else if (!AskBarSectionByKeypad(true, &section))
        return 0;
    // Question and request use the same variable, so what the user confirms is what is sent; after
    // All it is -1 in both.
    if (!Confirm(AllOrNumbered(section, kResCloseAll, kResCloseSection)))
        return 0;
    return SendCommand("CLOSEBARSHIFT", section, 0);
}

int32_t CBarConfig::RunAssignBarKey(int32_t employee) {
    const int32_t e = Clamped(employee);
    CScreenWindow window(0, 1, 0, 0);
    const int32_t section = g_employeeTable.GetBarSection(e, 0);
    // The value -2 ends the command with a notice before anything is asked; other values go on to
    // the question.
    if (section == -2) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    char text[300];
    std::snprintf(text, sizeof text, "%s#%ld -> %s\r(%s#%ld)", GetResText(kResSection),
                  static_cast<long>(section), g_employeeTable.GetNameAt(e), GetResText(kResKey),
                  static_cast<long>(g_employeeTable.GetBarKey(e)));
    if (!Confirm(text))
        return 0;
    // Section and key appear only in the question. The request carries just the clamped employee
    // index, as its second number.
    return SendCommand("ASSIGNEMPLOYEOP", 0, e);
}

// Both abandoning the keypad and a number out of range give -1, and the range message has then
// already been shown. Callers therefore stop on -1 without a message of their own.
int32_t CBarConfig::AskBarSection() {
    CScreenWindow window(0, 1, 0, 0);
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(kResSectionQuestion));
    CKeypadBox box(title, "");
    box.SetNumericMode(2);
    const int32_t workstation = g_commerceSetup.GetBarSectionForMode(0, -1);
    const int32_t own = g_employeeTable.GetBarSection(g_employeeTable.GetCurrent(), 0);
    char label[2][160];
    // Each button is offered only for a number within 0..39, so the range test after the box can
    // fail only for a typed number.
    if (workstation >= 0 && workstation <= 39) {
        std::snprintf(label[0], sizeof label[0], "%s#%ld\r(%s)", GetResText(kResSection),
                      static_cast<long>(workstation), GetResText(kResWorkstation));
        box.AddButton(label[0], 3, 0, -1);
    }
    if (own >= 0 && own <= 39) {
        std::snprintf(label[1], sizeof label[1], "%s#%ld\r(%s)", GetResText(kResSection),
                      static_cast<long>(own), GetResText(kResEmployee711));
        box.AddButton(label[1], 4, 0, -1);
    }
    const int32_t answer = box.Run();
    int32_t section = -1;
    if (answer == 3)
        section = workstation;
    else if (answer == 4)
        section = own;
    else if (answer == kDialogAccepted)
        section = static_cast<int32_t>(std::strtol(box.GetText(), nullptr, 10));
    else
        return -1;
    if (section < 0 || section > 39) {
        ShowRangeMessage(0, 39);
        return -1;
    }
    return section;
}

// Asks for a code, lists the products whose codes begin with it and repeats until one is taken.
// Leaving the code entry gives -1, while leaving the list leads back to the code entry. An empty
// code lists all products that qualify.
int32_t CBarConfig::PickBarPlu(int32_t requireWeighed) {
    for (;;) {
        std::string text;
        {
            CScreenWindow window(0, 1, 0, 0);
            CTextEntryBox box(static_cast<int32_t>(kResItemCode));
            box.SetMaxLength(kCodeLength);
            if (box.Run() != kDialogAccepted)
                return -1;
            // Copied into a string because UpperCode writes to scratch buffers and is called again
            // for the candidates below. The block then closes the entry window before the list or
            // a message appears.
            text = UpperCode(box.GetText());
        }
        CPickList list(static_cast<int32_t>(kResProducts), 2, 10);
        int32_t exact = -1;
        int32_t candidates = 0;
        for (int32_t i = 0; i < CBarPluTable::kCount; ++i) {
            if (!g_barPlus.IsUsed(i) || g_barPlus.IsActive(i) == 0 ||
                (requireWeighed != 0 && g_barPlus.IsWeighed(i) == 0))
                continue;
            const std::string code = UpperCode(g_barPlus.GetCode(i));
            // A prefix test: "BE" keeps "BEER1" and drops "ABE".
            if (!text.empty() && code.compare(0, text.size(), text) != 0)
                continue;
            // After the prefix test equal length means equal codes. With the codes "AB" and "ABC",
            // typing "AB" marks the first as exact but still lists both.
            if (!text.empty() && code.size() == text.size())
                exact = i;
            list.AddEntry(g_barPlus.GetName(i), i, 0, nullptr);
            ++candidates;
        }
        if (candidates == 0) {
            ShowMessageRes(kResNotFound, -1);
            // Without a typed code nothing was filtered by text, so another code could find
            // nothing either; asking again would only repeat the message.
            if (text.empty())
                return -1;
            continue;
        }
        // The list is skipped only when the single candidate also matches the whole code. A lone
        // candidate found by a partial code is still shown, so the user sees which product it is.
        const int32_t taken = candidates == 1 && exact >= 0 ? exact : list.Run(0);
        if (taken >= 0 && taken < CBarPluTable::kCount)
            return taken;
    }
}

int32_t CBarConfig::RunAddBottleInventory() {
    const int32_t section = AskBarSection();
    if (section == -1)
        return 0;
    // Becomes 1 with the first request that is made and stays so, because the results are combined
    // with OR; a later refusal does not reset it.
    int32_t sent = 0;
    for (;;) {
        const int32_t plu = PickBarPlu(0);
        if (plu < 0 || plu >= CBarPluTable::kCount)
            return sent;
        // Both figures must be positive before bottles can be booked; otherwise the user is told
        // and may pick another product for the same section.
        if (!(g_barPlus.GetBottleSize(plu) > 0) || !(g_barPlus.GetRatio(plu) > 0)) {
            ShowMessageRes(kResMisprogrammed, -1);
            continue;
        }
        // Zero means nothing to book. It remains when the keypad is abandoned and also results
        // from a typed 0; either way the loop returns to the product choice without a question.
        float bottles = 0;
        {
            CScreenWindow window(0, 1, 0, 0);
            ShowProductName(window, plu);
            CKeypadBox box(static_cast<int32_t>(kResBottles), "");
            box.SetNumericMode(4);
            box.AddButtonRes(static_cast<int32_t>(kResAdd), 1, 0, -1);
            box.AddButtonRes(static_cast<int32_t>(kResSubstract), 2, 0, -1);
            const int32_t answer = box.Run();
            const float typed = static_cast<float>(std::atof(box.GetText()));
            // Enter counts as Add. Removal travels as a negative number: 3 typed with the subtract
            // button is sent as -3.
            if (answer == 1 || answer == kDialogAccepted)
                bottles = typed;
            else if (answer == 2)
                bottles = -typed;
        }
        if (bottles == 0)
            continue;
        char text[300];
        std::snprintf(text, sizeof text, "%.0f %s\r%s", static_cast<double>(bottles),
                      GetResText(kResBottle), g_barPlus.GetName(plu));
        if (Confirm(text))
            sent |= SendValues("ADDBARPLUBOTTLEINVENTORY", plu, section, &bottles, nullptr);
    }
}

int32_t CBarConfig::RunSetPluInventory(int32_t mode) {
    const int32_t section = AskBarSection();
    if (section == -1)
        return 0;
    // The mode affects nothing but the keyword; asking, weighing and confirming are the same for
    // both inventories.
    const char* keyword = mode == 0 ? "SETPLUCURRENTINVENTORY" : "SETPLUSTARTINVENTORY";
    int32_t sent = 0;
    for (;;) {
        const int32_t plu = PickBarPlu(0);
        if (plu < 0 || plu >= CBarPluTable::kCount)
            return sent;
        // Holds a count in the product's unit when it is not weighed, but grams when it is. It
        // starts at 0 for every product, so amounts do not carry over to the next one.
        int32_t total = 0;
        bool confirmed = false;
        // Unit and name are kept as strings because they are used again after further boxes and
        // scale readings.
        const std::string unit = g_barPlus.GetSizeName(plu, 0);
        const std::string name = g_barPlus.GetName(plu);
        char text[300];
        if (g_barPlus.IsWeighed(plu) == 0) {
            {
                CScreenWindow window(0, 1, 0, 0);
                ShowProductName(window, plu);
                char title[120];
                std::snprintf(title, sizeof title, "%s=>", unit.c_str());
                CKeypadBox box(title, "");
                box.SetNumericMode(6);
                if (box.Run() == kDialogAccepted)
                    total = static_cast<int32_t>(std::strtol(box.GetText(), nullptr, 10));
            }
            // A total of 0, whether typed or left by an abandoned keypad, asks nothing and sends
            // nothing.
            if (total != 0) {
                std::snprintf(text, sizeof text, "%ld %s\r%s\r%s#%ld", static_cast<long>(total),
                              unit.c_str(), name.c_str(), GetResText(kResSection),
                              static_cast<long>(section));
                confirmed = Confirm(text);
            }
        } else {
            const double ratio = g_barPlus.GetRatio(plu);
            // The ratio converts between grams and units below, so it has to be positive. Written
            // as a negation, the test also turns away a NaN.
            if (!(ratio > 0)) {
                ShowMessageRes(kResMisprogrammed, -1);
                continue;
            }
            bool added = false;
            // Gathers several containers of one product, for instance two readings of 700 and 300
            // grams to a total of 1000. It ends when the user wants no further item or the scale
            // reading is left.
            for (;;) {
                const double kg =
                    g_commerceSetup.ReadScaleWeight(g_barPlus.GetTare(plu), name.c_str(), 0, 0, 1,
                                                    static_cast<int32_t>(kResBottle));
                const int32_t grams = BarGramsFromKg(kg);
                // The sign separates the outcomes: zero or more is a weight, the one special
                // negative value asks for full bottles by number, and other negative values end
                // the weighing. The special value must be tested before that last case.
                if (grams >= 0) {
                    total += grams;
                    added = true;
                } else if (grams == kBottleButtonGrams) {
                    CKeypadBox box(static_cast<int32_t>(kResBottles), "");
                    box.SetNumericMode(4);
                    if (box.Run() == kDialogAccepted) {
                        // Full bottles need no weighing: their number is turned into grams through
                        // ratio and bottle size, so they can be added to weighed amounts.
                        total += BarBottleGrams(std::atof(box.GetText()), ratio,
                                                g_barPlus.GetBottleSize(plu));
                        added = true;
                    }
                } else {
                    break;
                }
                // Until something has been added there is nothing to continue from, so an
                // abandoned bottle count leads straight back to the scale. Once an amount exists,
                // the question is asked after each round.
                if (!added)
                    continue;
                CMessageBox another(0, static_cast<int32_t>(kResAnotherItem));
                if (another.Run() != 1)
                    break;
            }
            // Amounts gathered before the weighing was left still count. The user sees them
            // converted to units, while the total itself stays in grams.
            if (added) {
                std::snprintf(text, sizeof text, "%ld %s\r%s\r%s#%ld",
                              static_cast<long>(BarUnitsOfGrams(total, ratio)), unit.c_str(),
                              name.c_str(), GetResText(kResSection), static_cast<long>(section));
                confirmed = Confirm(text);
            }
        }
        // The total is sent as it stands, grams for a weighed product and units for the others, so
        // the receiver has to tell them apart by the PLU.
        if (confirmed)
            sent |= SendValues(keyword, plu, section, &total, nullptr);
    }
}

int32_t CBarConfig::RunCalibration() {
    int32_t sent = 0;
    for (;;) {
        // Only weighed products are offered, as tare and ratio are used for scale readings.
        const int32_t plu = PickBarPlu(1);
        if (plu < 0 || plu >= CBarPluTable::kCount)
            return sent;
        const double bottleSize = g_barPlus.GetBottleSize(plu);
        // The bottle size is the divisor of the ratio below, so zero, negative and NaN values have
        // to stop here.
        if (!(bottleSize > 0)) {
            ShowMessageRes(kResMisprogrammed, -1);
            continue;
        }
        const std::string name = g_barPlus.GetName(plu);
        // Both values start from the table, so when only one of them is measured the other is sent
        // back as it was.
        int32_t tare = g_barPlus.GetTare(plu);
        double ratio = g_barPlus.GetRatio(plu);
        bool changed = false;
        for (;;) {
            CScreenWindow window(0, 1, 0, 0);
            ShowProductName(window, plu);
            char text[300];
            std::snprintf(text, sizeof text, "%s\r%s", name.c_str(), GetResText(kResCalibration));
            CMessageBox box(0, text);
            // The box's own buttons are removed so that the answer is the position of a button
            // added here: 0 empty bottle, 1 full bottle, 2 exit. Changing the order of these calls
            // changes what the tests below mean.
            box.ClearButtons();
            box.AddButtonRes(static_cast<int32_t>(kResEmptyBottle), CMessageBox::kAnswerIndex);
            box.AddButtonRes(static_cast<int32_t>(kResFullBottle), CMessageBox::kAnswerIndex);
            box.AddButtonRes(static_cast<int32_t>(kResExit), CMessageBox::kAnswerIndex);
            const int32_t answer = box.Run();
            if (answer == 0) {
                // The empty bottle is read with a tare of 0, so its whole weight becomes the new
                // tare. A negative reading leaves the old value and the changed flag alone.
                const int32_t grams =
                    BarGramsFromKg(g_commerceSetup.ReadScaleWeight(0, name.c_str(), 0, 0, 0, 0));
                if (grams >= 0) {
                    tare = grams;
                    changed = true;
                }
            } else if (answer == 1) {
                // The full bottle is read with the current tare, including one just measured. If
                // both are to be renewed, the empty bottle must therefore be weighed first, or the
                // ratio rests on the old tare.
                const int32_t grams =
                    BarGramsFromKg(g_commerceSetup.ReadScaleWeight(tare, name.c_str(), 0, 0, 0, 0));
                if (grams >= 0) {
                    // Net grams per unit of bottle size: 700 grams in a bottle of size 70 give 10.
                    // The double divisor keeps the fraction.
                    ratio = grams / bottleSize;
                    changed = true;
                }
            } else {
                break;
            }
        }
        // One request carries both values once the user leaves the box, however many readings were
        // taken. The ratio is converted to an integer first, because SendValues sends four bytes
        // per value and a double has eight.
        if (changed) {
            const int32_t times10 = BarRatioTimes10(ratio);
            sent |= SendValues("SETBARPLUINVENTORYCALIBRATION", plu, 0, &tare, &times10);
        }
    }
}
