// Fuzzes what the club's server sends the member screens, over any bytes:
// a member record attached and read through every accessor, the charge
// reference lines of any definitions and text, a search result's list
// entry, the lookup's confirmation, the account report of a count and
// entries the input gives (printed within the job), and a promotion card's
// statement.
#include "FuzzDataFolder.h"
#include "payments/ClubMember.h"
#include "payments/MemberCategoryTable.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

const std::string& Share() {
    static const std::string folder = [] {
        const std::string made = MakeFuzzDataFolder();
        BuildSampleStaff(g_employeeTable);
        return made;
    }();
    return folder;
}

void EmptySpool() {
    WriteFuzzFile(Share(), "file93.dat", nullptr, 0);
}

void CheckJob() {
    Check(g_printJob.GetTextLength() >= 0 && g_printJob.GetTextLength() <= CPrintJob::kTextSize);
}

// Copies the input from at over out (out is zero beyond the input).
void Lay(const uint8_t* data, size_t size, size_t at, void* out, size_t outSize) {
    std::memset(out, 0, outSize);
    if (at < size)
        std::memcpy(out, data + at, size - at < outSize ? size - at : outSize);
}

bool Bounded(const char* text, size_t limit) {
    return text != nullptr && std::strlen(text) <= limit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    EmptySpool();
    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    g_printJob.SetDefaultPrinter(1);
    static CClubMember club;
    Lay(data, size, 8, club.GetData(), ClubOptionsRecord::kSize);

    auto record = std::make_unique<MemberRecord>();
    Lay(data, size, 0, record->Bytes(), MemberRecord::kSize);
    int32_t id = 0;
    std::memcpy(&id, data, 4);
    club.SetFromRecord(*record, id);
    Check(Bounded(club.GetCode(), 19) && Bounded(club.GetName(), 39) &&
          Bounded(club.GetText236(), 24) && Bounded(club.GetOptionTitle(), 31));
    for (int32_t i = -1; i < 4; ++i)
        Check(Bounded(club.GetAddressLine(i), 24));
    Check(club.GetDiscountNumber() >= 0 && club.GetDiscountNumber() <= 29);
    Check(club.GetBenefitDiscount(data[4], data[5]) <= 29);
    Check(club.GetReceiptCopies() >= 1 && club.GetReceiptCopies() <= 2);
    Check(club.GetChargePayModeIndex() >= 0 && club.GetChargePayModeIndex() <= 39);
    for (int32_t i = -1; i < 6; ++i)
        club.IsBenefitDay(i);
    club.WouldExceedCreditLimit(1);
    club.GetPrepaidPayableAmount(nullptr);

    char text[CClubMember::kChargeTextSize];
    Lay(data, size, 60, text, sizeof text);
    for (int32_t n = 0; n < 6; ++n) {
        const char* line = club.FormatChargeFields(n, text);
        Check(line == nullptr || std::strlen(line) < CClubMember::kLineSize);
    }

    uint8_t result[MemberSearchResult::kSize];
    Lay(data, size, 8, result, sizeof result);
    Check(std::strlen(FormatSearchResult(result)) == 19 + 1 + 19 + 1 + 19 + 1 + 19);
    Check(FormatMemberConfirmation(club.GetOptions(), *record).size() < 2000);
    for (int32_t row = -1; row <= 21; ++row)
        Check(FormatMemberFileRow(*record, row, nullptr).size() < 200);

    // The report: any count, the entries and figures from the input.
    auto report = std::make_unique<CClubMember::PeriodReport>();
    int16_t count = 0;
    std::memcpy(&count, data + 4, 2);
    report->count = count;
    Lay(data, size, 8, report->entries, sizeof report->entries);
    Lay(data, size, 16, &report->discount, 8);
    Lay(data, size, 24, report->taxes, 40);
    const int32_t flags = data[6];
    Check(club.AppendPeriodReport(*record, flags, 0, 0, *report) <= 1);
    CheckJob();

    auto card = std::make_unique<PromoCardRecord>();
    Lay(data, size, 8, card->Bytes(), PromoCardRecord::kSize);
    club.ShowPromoCardStatement(card.get(), data[7] & 1);
    CheckJob();
    return 0;
}
