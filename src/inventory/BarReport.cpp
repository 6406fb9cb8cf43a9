// The bar report: what the dispensing interface poured against what the
// terminals ordered, for a bar section and a shift. Printed from the manager
// menu (comparison or poured quantities, per level, then consolidated), or
// turned into sale items still to charge when the order screen balances the
// bar.
#include "inventory/BarConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarRecords.h"
#include "inventory/BarSizeTable.h"
#include "link/ServerLink.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

const char* Station(uint32_t id) {
    return GetStationResText(id);
}

// The questions of a printed report: the section (-1 all) and the shift
// value to send; false when abandoned.
bool AskReportScope(int32_t e, int32_t* section, int32_t* shift) {
    *section = g_employeeTable.GetBarSection(e, 0);
    if (!g_employeeTable.IsBarSectionFixed(e)) {
        if (!AskBarSectionByKeypad(true, section))
            return false;
    } else {
        *section = g_employeeTable.GetBarSection(e, 1);
    }
    *shift = 0;
    if (*section == -1) {
        CMessageBox question(0, static_cast<int32_t>(kResCumulative));
        if (question.Run() == 1)
            *shift = 1;
        return true;
    }
    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(kResShiftsBack));
    CKeypadBox box(title, "");
    box.SetNumericMode(1);
    box.AddButtonRes(static_cast<int32_t>(kResCumulative), 1, 0, -1);
    const int32_t answer = box.Run();
    if (answer == 1) {
        *shift = 1;
    } else if (answer == kDialogAccepted) {
        const long n = std::strtol(box.GetText(), nullptr, 10);
        *shift = n == 0 ? 0 : static_cast<int32_t>(n) + 1;
    } else {
        return false;
    }
    return true;
}

// One report line and the three sets of running sums it adds to.
struct ReportLine {
    std::string description;
    std::string size;
    // Sums of int32 counts, merged in the consolidated pass: 64 bits.
    int64_t poured = 0;
    int64_t ordered = 0;
    double valueDiff = 0;
    double valuePoured = 0;
    bool inactive = false;
    bool volumetric = false;
    bool none = false; // a product code that names nothing
};

struct Sums {
    double poured = 0;
    double diff = 0;
    int64_t count = 0;
    void Add(const ReportLine& l, bool comparison) {
        poured += l.valuePoured;
        diff += l.valueDiff;
        if (comparison)
            count += l.poured - l.ordered;
    }
};

// The value of one entry's quantities at its own size and level; false when
// the product is neither a known PLU nor a volumetric product.
bool EntryValues(const BarPluIndex& plus, const BarReportEntry& e, double* diff, double* poured) {
    double price = 0;
    const int32_t code = e.GetProductCode();
    if (code < 10000) {
        const int32_t i = plus.Find(code);
        if (i < 0)
            return false;
        price = g_barPlus.GetPrice(i, e.GetSize(), e.GetLevel());
    } else {
        const int32_t v = GetVolumetricIndex(code);
        if (v < 0)
            return false;
        price = g_barSizes.GetPrice(v, e.GetSize());
    }
    *diff = RoundMoney((e.GetPoured() - static_cast<double>(e.GetOrdered())) * price);
    *poured = RoundMoney(e.GetPoured() * price);
    return true;
}

ReportLine DescribeEntry(const BarPluIndex& plus, const BarReportEntry& e) {
    ReportLine l;
    char text[120];
    std::snprintf(text, sizeof text, "#%ld", static_cast<long>(e.GetProductCode()));
    l.description = text;
    std::snprintf(text, sizeof text, "S%d", e.GetSize() + 1);
    l.size = text;
    l.poured = e.GetPoured();
    l.ordered = e.GetOrdered();
    const int32_t code = e.GetProductCode();
    if (code < 10000) {
        const int32_t i = plus.Find(code);
        l.inactive = i < 0 || g_barPlus.IsActive(i) == 0;
        if (i >= 0) {
            l.description = PrintSafeText(g_barPlus.GetName(i), BarPluRecord::kNameSize);
            l.size = PrintSafeText(g_barPlus.GetSizeName(i, e.GetSize()), 98);
            EntryValues(plus, e, &l.valueDiff, &l.valuePoured);
        }
    } else if (GetVolumetricIndex(code) >= 0) {
        const int32_t v = GetVolumetricIndex(code);
        l.volumetric = true;
        l.description = PrintSafeText(g_barSizes.GetName(v), BarSizeRecord::kNameSize);
        l.size = PrintSafeText(g_barSizes.GetSizeName(v, e.GetSize()), 98);
        EntryValues(plus, e, &l.valueDiff, &l.valuePoured);
    } else {
        l.none = true;
    }
    return l;
}

const char* Money(double value) {
    return FormatMoney(value, 1, -1);
}

// Prints a report pass by pass (see RunBarReport).
class BarReportPrinter {
public:
    BarReportPrinter(const BarReportBlock& block, int32_t count, int32_t kind, int32_t employee,
                     int32_t shift)
        : m_block(block), m_count(count), m_comparison(kind == 0), m_employee(employee),
          m_shift(shift) {}

    bool Print() {
        const int32_t passes = g_barConfig.GetLevelCount();
        int32_t headings = 0;
        for (int32_t s = 0; s <= passes; ++s) {
            if (s == passes && headings <= 1)
                break;
            if (RunPass(s, s == passes))
                ++headings;
        }
        return m_printed;
    }

private:
    // The next entry of the pass after index, or -1.
    int32_t Next(int32_t index, int32_t level, bool consolidated) const {
        for (int32_t i = index + 1; i < m_count; ++i)
            if (consolidated || m_block.GetEntry(i).GetLevel() == level)
                return i;
        return -1;
    }

    bool RunPass(int32_t level, bool consolidated) {
        m_passHeading = false;
        m_section = -1;
        m_key = -1;
        m_volumetricPending = true;
        m_keySums = m_sectionSums = m_passSums = Sums{};
        int32_t i = Next(-1, level, consolidated);
        while (i >= 0) {
            const BarReportEntry entry = m_block.GetEntry(i);
            ReportLine line = DescribeEntry(m_plus, entry);
            int32_t last = i;
            if (consolidated) {
                while (last + 1 < m_count) {
                    const BarReportEntry n = m_block.GetEntry(last + 1);
                    if (n.GetProductCode() != entry.GetProductCode() ||
                        n.GetSection() != entry.GetSection() || n.GetKey() != entry.GetKey() ||
                        n.GetSize() != entry.GetSize())
                        break;
                    line.poured += n.GetPoured();
                    line.ordered += n.GetOrdered();
                    double diff = 0;
                    double poured = 0;
                    if (EntryValues(m_plus, n, &diff, &poured)) {
                        line.valueDiff += diff;
                        line.valuePoured += poured;
                    }
                    ++last;
                }
            }
            if (Shows(line))
                PrintLine(entry, line, level, consolidated);
            const int32_t next = Next(last, level, consolidated);
            CloseBlocks(next);
            i = next;
        }
        if (m_passHeading) {
            Underline();
            Subtotal(Station(kResTotal), m_passSums);
            g_printJob.AppendText("[LF]");
        }
        return m_passHeading;
    }

    bool Shows(const ReportLine& l) const {
        if (l.none)
            return false;
        if (!m_comparison)
            return l.poured != 0;
        return (l.poured != 0 || l.ordered != 0) &&
               (!l.inactive || g_barConfig.IsKindFamily1() != 0);
    }

    void ReportHeading() {
        g_printJob.AppendText("[RESET]");
        g_receiptHeader.AppendToJob(&g_printJob);
        g_printJob.AppendText("[LF]");
        if (m_shift == 0)
            g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", Station(kResCurrentShift));
        else if (m_shift == 1)
            g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", Station(kResCumulative));
        else
            g_printJob.AppendFormat("[ST]%s=%d[/ST][CR][LF]", Station(kResShiftsBack), m_shift - 1);
        g_printJob.AppendFormat(
            "[CPRESS][ST]%s %s[/ST][/CPRESS][CR][LF]", Station(kResBarInterface),
            PrintSafeText(g_employeeTable.GetNameAt(m_employee), EmployeeRecord::kNameSize));
        g_printJob.AppendText("[LF]");
        g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
        g_printJob.AppendText("[LF]");
        const std::string rule = "[ST]" + std::string(64, '=') + "[/ST][CR][LF]";
        g_printJob.AppendText(rule.c_str());
        g_printJob.AppendFormat("[LARGE][ST]%s[/ST][/LARGE][CR][LF]",
                                GetStationResListItem(kResReportNames, m_comparison ? 1 : 0));
        g_printJob.AppendText(rule.c_str());
    }

    void PrintLine(const BarReportEntry& entry, const ReportLine& line, int32_t level,
                   bool consolidated) {
        if (!m_printed)
            ReportHeading();
        m_printed = true;
        if (!m_passHeading) {
            if (consolidated)
                g_printJob.AppendFormat("[LARGE][ST] %s:[/ST][/LARGE][CR][LF]",
                                        Station(kResConsolidated));
            else
                g_printJob.AppendFormat("[LARGE][ST] %ld.%s:[/ST][/LARGE][CR][LF]",
                                        static_cast<long>(level + 1),
                                        PrintSafeText(g_barConfig.GetLevel(level).GetName(),
                                                      BarLevelRecord::kNameSize));
            m_passHeading = true;
        }
        if (entry.GetSection() != m_section) {
            m_section = entry.GetSection();
            m_key = -1;
            m_keySums = m_sectionSums = Sums{};
            g_printJob.AppendFormat("[CENTER][CPRESS][ST]-------------- %s#%ld "
                                    "-------------------[/ST][/CPRESS][/CENTER][CR][LF]",
                                    Station(kResSection), static_cast<long>(m_section));
            // Every line of the comparison leaves a blank after the
            // description (cut to the width its columns leave): its size
            // column is five characters wide, which a size name or its
            // title may fill.
            if (m_comparison)
                g_printJob.AppendFormat("[CPRESS][ST]%1s[/ST] %5s%6s%5s%5s%8s[/CPRESS][CR][LF]",
                                        Station(kResDescription), Station(kResSize),
                                        Station(kResPour), Station(kResOrdered), Station(kResDiff),
                                        Station(kResValue));
            else
                g_printJob.AppendFormat("[CPRESS][ST]%1s[/ST]%9s%9s%9s[/CPRESS][CR][LF]",
                                        Station(kResDescription), Station(kResSize),
                                        Station(kResPour), Station(kResValue));
            g_printJob.AppendText("[LF]");
        }
        if (g_barConfig.HasFlag1() != 0 && entry.GetKey() != m_key) {
            m_key = entry.GetKey();
            m_keySums = Sums{};
            g_printJob.AppendFormat(
                "[CENTER][CPRESS][ST]-- %s#%ld --[/ST][/CPRESS][/CENTER][CR][LF]", Station(kResKey),
                static_cast<long>(m_key));
            g_printJob.AppendText("[LF]");
        }
        if (line.volumetric && m_volumetricPending) {
            g_printJob.AppendFormat("[CENTER][ST]***%s***[/ST][/CENTER][CR][LF]",
                                    Station(kResVolumetric));
            m_volumetricPending = false;
        }
        if (m_comparison)
            g_printJob.AppendFormat("[CPRESS][ST]%1s[/ST] %5s%6ld%5ld%5ld%8s[/CPRESS][CR][LF]",
                                    line.description.c_str(), line.size.c_str(),
                                    static_cast<long>(line.poured), static_cast<long>(line.ordered),
                                    static_cast<long>(line.poured - line.ordered),
                                    Money(line.valueDiff));
        else
            g_printJob.AppendFormat("[CPRESS][ST]%1s[/ST]%9s%9ld%9s[/CPRESS][CR][LF]",
                                    line.description.c_str(), line.size.c_str(),
                                    static_cast<long>(line.poured), Money(line.valuePoured));
        m_keySums.Add(line, m_comparison);
        m_sectionSums.Add(line, m_comparison);
        m_passSums.Add(line, m_comparison);
    }

    // The key and section subtotals that the next entry (-1: none) closes.
    void CloseBlocks(int32_t next) {
        const bool last = next < 0;
        const BarReportEntry n = last ? BarReportEntry{} : m_block.GetEntry(next);
        if (g_barConfig.HasFlag1() != 0 &&
            (last || n.GetKey() != m_key || n.GetSection() != m_section)) {
            if (m_key != -1)
                Block(kResKey, m_key, m_keySums);
            m_key = -1;
            m_volumetricPending = true;
        }
        if (last || n.GetSection() != m_section) {
            if (m_section != -1)
                Block(kResSection, m_section, m_sectionSums);
            m_section = -1;
            m_volumetricPending = true;
        }
    }

    void Block(uint32_t labelId, int32_t number, const Sums& sums) {
        char label[120];
        std::snprintf(label, sizeof label, "%s#%ld", Station(labelId), static_cast<long>(number));
        Underline();
        Subtotal(label, sums);
        g_printJob.AppendText("[LF]");
    }

    void Underline() {
        if (m_comparison)
            g_printJob.AppendFormat("[CPRESS][ST]%1s[/ST] %5s%6s%5s%5s%8s[/CPRESS][CR][LF]", "", "",
                                    "", "", "=====", "======");
        else
            g_printJob.AppendFormat("[CPRESS][ST]%1s[/ST]%9s%9s%9s[/CPRESS][CR][LF]", "", "", "",
                                    "======");
    }

    void Subtotal(const char* label, const Sums& sums) {
        if (m_comparison)
            g_printJob.AppendFormat("[CPRESS][ST]%1s[/ST] %5s%6s%5s%5ld%8s[/CPRESS][CR][LF]", label,
                                    "", "", "", static_cast<long>(sums.count), Money(sums.diff));
        else
            g_printJob.AppendFormat("[CPRESS][ST]%1s[/ST]%9s%9s%9s[/CPRESS][CR][LF]", label, "", "",
                                    Money(sums.poured));
    }

    const BarReportBlock& m_block;
    const BarPluIndex m_plus;
    int32_t m_count;
    bool m_comparison;
    int32_t m_employee;
    int32_t m_shift;
    bool m_printed = false;
    bool m_passHeading = false;
    int32_t m_section = -1;
    int32_t m_key = -1;
    bool m_volumetricPending = true;
    Sums m_keySums;
    Sums m_sectionSums;
    Sums m_passSums;
};

} // namespace

std::unique_ptr<BarReportBlock> ReceiveBarEntries(const char* keyword, int32_t a, int32_t b,
                                                  int32_t* count) {
    *count = 0;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest(keyword, static_cast<int16_t>(a), static_cast<int16_t>(b)) == 0)
        return nullptr;
    std::unique_ptr<BarReportBlock> block(new (std::nothrow) BarReportBlock);
    int16_t received = 0;
    g_serverLink->ReceiveBlock(&received, sizeof received);
    if (block)
        g_serverLink->ReceiveBlock(block->Bytes(), BarReportBlock::kSize);
    g_serverLink->CloseRequest();
    *count = ClampBarReportCount(received);
    return block;
}

int32_t CBarConfig::PrintBarReport(const BarReportBlock& block, int32_t count, int32_t kind,
                                   int32_t employee, int32_t shift) {
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    BarReportPrinter printer(block, ClampInt(0, count, BarReportBlock::kEntries), kind,
                             ClampInt(0, employee, 199), shift);
    if (!printer.Print()) {
        g_printJob.EndJob();
        return 0;
    }
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
    return 1;
}

int32_t CBarConfig::RunBarReport(int32_t employee, int32_t kind, int16_t* items, float* quantities,
                                 int32_t* merges, int32_t* forced, double* prices, uint8_t* levels,
                                 int32_t* flags) {
    const int32_t e = ClampInt(0, employee, 199);
    const bool balance = items != nullptr && quantities != nullptr && merges != nullptr &&
                         forced != nullptr && prices != nullptr && levels != nullptr &&
                         flags != nullptr;
    int32_t section = 0;
    int32_t shift = 0;
    const int32_t key = g_employeeTable.GetBarKey(e);
    if (balance) {
        section = g_employeeTable.GetBarSection(e, 1);
        char text[300];
        int32_t n = std::snprintf(text, sizeof text, GetResText(kResBalanceSection),
                                  static_cast<long>(section));
        if (HasFlag1() != 0 && n >= 0 && static_cast<size_t>(n) < sizeof text)
            std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "\r%s#%ld",
                          GetResText(kResKey), static_cast<long>(key));
        CMessageBox question(0, text);
        if (question.Run() != 1)
            return 0;
    } else if (!AskReportScope(e, &section, &shift)) {
        return 0;
    }

    int32_t count = 0;
    const std::unique_ptr<BarReportBlock> block =
        ReceiveBarEntries("GETBARREPORT", section, shift, &count);
    if (!block)
        return 0;
    if (count == -1) {
        ShowMessageRes(kResInterfaceError, -1);
        return 0;
    }
    if (count == 0) {
        if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) != 0)
            g_printJob.EndJob();
        ShowMessageRes(balance ? kResAlreadyInBalance : kResEmptyReport, -1);
        return 0;
    }
    if (!balance) {
        if (PrintBarReport(*block, count, kind, e, shift) != 0)
            return 1;
        ShowMessageRes(kResEmptyReport, -1);
        return 0;
    }

    // The order screen's queue holds signed ids of the same bits.
    std::unique_ptr<BarBalanceSlots> slots(new (std::nothrow) BarBalanceSlots);
    if (!slots)
        return 0;
    constexpr size_t n = BarBalanceSlots::kSlots;
    std::memcpy(slots->items, items, n * sizeof slots->items[0]);
    std::memcpy(slots->quantities, quantities, n * sizeof slots->quantities[0]);
    std::memcpy(slots->third, merges, n * sizeof slots->third[0]);
    std::memcpy(slots->converted, forced, n * sizeof slots->converted[0]);
    std::memcpy(slots->prices, prices, n * sizeof slots->prices[0]);
    std::memcpy(slots->sizeTags, levels, n * sizeof slots->sizeTags[0]);
    std::memcpy(slots->seventh, flags, n * sizeof slots->seventh[0]);
    const BarBalanceOutcome outcome = AccumulateBarBalance(*block, count, key, *slots);
    if (outcome == BarBalanceOutcome::OutOfMemory)
        ShowMessageRes(kResOutOfMemory, -1);
    if (slots->items[0] == 0)
        ShowMessageRes(kResAlreadyInBalance, -1);
    std::memcpy(items, slots->items, n * sizeof slots->items[0]);
    std::memcpy(quantities, slots->quantities, n * sizeof slots->quantities[0]);
    std::memcpy(merges, slots->third, n * sizeof slots->third[0]);
    std::memcpy(forced, slots->converted, n * sizeof slots->converted[0]);
    std::memcpy(prices, slots->prices, n * sizeof slots->prices[0]);
    std::memcpy(levels, slots->sizeTags, n * sizeof slots->sizeTags[0]);
    std::memcpy(flags, slots->seventh, n * sizeof slots->seventh[0]);
    return 0;
}
