// Fuzzes the tax, discount, division and popup tables: the input becomes
// "divers.dat", "file1801.dat" and "file1100.dat" (any size, any bytes), each
// table loads its part, and every rule that walks the records runs on what
// was loaded, with amounts, codes and division numbers taken from the input.
#include "FuzzDataFolder.h"
#include "base/DataFiles.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string g_folder;

// Reads values from the input in turn, wrapping around; zeros when empty.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_size == 0 ? 0 : m_data[m_at++ % m_size]; }
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | Byte();
        return static_cast<int32_t>(v);
    }
    double Amount() {
        double v = 0;
        uint8_t bytes[8];
        for (uint8_t& b : bytes)
            b = Byte();
        std::memcpy(&v, bytes, sizeof v);
        // NaN and huge values are legal inputs of the rules, but keep most
        // amounts in money range so that the interesting paths run.
        if ((bytes[7] & 1) == 0)
            v = static_cast<double>(Int() % 100000000) / 100.0;
        return v;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = MakeFuzzDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile(g_folder, "divers.dat", data, size);
    WriteFuzzFile(g_folder, "file1801.dat", data, size);
    WriteFuzzFile(g_folder, "file1100.dat", data, size);
    static auto taxes = std::make_unique<CTaxTable>();
    static auto categories = std::make_unique<CTaxCategoryTable>();
    static auto discounts = std::make_unique<CDiscountTable>();
    static auto popups = std::make_unique<CPopupTable>();
    taxes->Load();
    categories->Load();
    discounts->Load();
    popups->Load();
    g_divisionTable.Load();

    Cursor in(data, size);
    volatile double sink = 0;
    volatile size_t length = 0;

    double amounts[5];
    for (int32_t t = -1; t <= 5; ++t) {
        const double amount = in.Amount();
        sink = sink + taxes->ComputeTax(t, amount, t & 1, in.Byte() & 1);
        length = length + std::strlen(taxes->GetNameAt(t)) + std::strlen(taxes->GetNumberText(t));
        sink = sink + taxes->IsDefined(t) + taxes->GetGroup(t) + taxes->GetByte69(t) +
               categories->GetByte25(t) + std::strlen(categories->GetNameAt(t));
        if (t >= 0 && t < 5)
            amounts[t] = amount;
    }
    taxes->GroupTaxes(amounts, 0);

    double divisionAmounts[100];
    for (double& d : divisionAmounts)
        d = in.Amount();
    for (int32_t i = 0; i < 29; ++i) {
        length = length + std::strlen(discounts->GetNameAt(i));
        sink = sink + discounts->GetValue(i) + discounts->UsesDivisionFilter(i) +
               discounts->IsAvailableOnDay(i, in.Int(), in.Int()) +
               discounts->ReducesTaxBase(i, in.Int()) +
               discounts->GetListPercent(i, in.Int() % 70000) + discounts->HasListId(i, i);
        sink = sink + discounts->ComputeRate(in.Int(), in.Amount(), in.Amount(), divisionAmounts);
    }
    sink = sink + discounts->FindAutomatic();

    int32_t divisions[120];
    double quantities[120];
    for (int32_t i = 0; i < 120; ++i) {
        divisions[i] = in.Int() % 200 - 50;
        quantities[i] = in.Amount();
    }
    MissingDivision missing[100];
    const int32_t n =
        g_divisionTable.FindMissingDivisions(in.Int(), divisions, quantities, missing);
    if (n < 0 || n > 100)
        std::abort();
    for (int32_t d = -1; d <= 100; ++d)
        sink = sink + g_divisionTable.GetSplitAmount(in.Amount(), d, in.Int()) +
               g_divisionTable.GetEntryValue(d, in.Int()) + g_divisionTable.GetGroup(d);

    // The popups and choices asked are the edges of their ranges and a few
    // the input names: every query walks the table, and asking all 62 x 33
    // of them made each input cost thirty times more for the same reach.
    int32_t codes[200];
    double answerAmounts[200];
    int32_t popupsAsked[8] = {-1, 0, 59, 60};
    int32_t choicesAsked[8] = {-1, 0, 30, 31};
    for (int32_t i = 4; i < 8; ++i) {
        popupsAsked[i] = static_cast<int32_t>(in.Byte() % 62) - 1;
        choicesAsked[i] = static_cast<int32_t>(in.Byte() % 33) - 1;
    }
    for (const int32_t p : popupsAsked) {
        for (int32_t& code : codes)
            code = (in.Byte() == 0 && (p & 1) != 0) ? 0 : in.Int() % 9000;
        sink = sink + popups->EvaluateLine(p, codes, answerAmounts);
        for (const int32_t k : choicesAsked) {
            length = length + std::strlen(popups->GetChoiceText(p, k)) +
                     std::strlen(popups->GetQualifierText(p, k));
            sink = sink + popups->GetQualifierFactor(p, k) + popups->GetQualifierOrdinal(p, k) +
                   popups->MayPrintWhenFree(p, k, in.Int()) + popups->ChoiceExists(p, k);
        }
        sink = sink + popups->GetAnswerCount(p) + popups->GetDivision(p) + popups->IsTaxedBy(p, p);
    }
    (void)sink;
    (void)length;
    return 0;
}
