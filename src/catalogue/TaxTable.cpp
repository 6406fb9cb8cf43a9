/*
 * Answers questions about the five tax records and computes the tax on an amount. Lookups go
 * through Record, so a tax number out of range lands on a real record. ComputeTax handles one tax
 * at a time, while GroupTaxes rewrites a caller's array of five amounts in place. Load and Save
 * must keep using the same section offset.
 */
#include "catalogue/TaxTable.h"

#include "base/Numbers.h"
#include "catalogue/DiversFile.h"

#include <cstring>

namespace {

constexpr const char* kStatusWord = "TAXES";

} // namespace

CTaxTable::CTaxTable() : CRecordTable(0, kCount, 0) {}

TaxRecord& CTaxTable::Record(int32_t tax) {
    return m_records[MapIndex(tax, 0, 0)];
}

uint8_t* CTaxTable::GetRecord(int32_t tax) {
    return Record(tax).Bytes();
}

uint8_t* CTaxTable::GetData() {
    return m_records[0].Bytes();
}

void CTaxTable::Save() {
    SaveToDataFile(divers::kFileName, kStatusWord, divers::kTaxesOffset, divers::kFileSize);
}

void CTaxTable::Load() {
    LoadFromDataFile(divers::kFileName, divers::kTaxesOffset);
}

const char* CTaxTable::GetName(int32_t tax) {
    return NameFromField(Record(tax).Bytes() + TaxRecord::kName, TaxRecord::kNameSize);
}

bool CTaxTable::IsDefined(int32_t tax) {
    TaxRecord& record = Record(tax);
    return !record.IsTextEmpty(TaxRecord::kName) && record.GetRatePercent() > 0.0f;
}

double CTaxTable::GetRate(int32_t tax) {
    return static_cast<double>(Record(tax).GetRatePercent()) / 100.0;
}

// An amount that rounds to 0 gives 0 even when forced, because force counts only inside the two
// signed branches. With a 5 % rate and thresholds 4.00 and 0, 3.00 gives 0 and 10.20 gives 0.51.
double CTaxTable::ComputeTax(int32_t tax, double amount, int32_t roundToCents, int32_t force) {
    TaxRecord& record = Record(tax);
    const double x = RoundMoney(amount);
    const float lower = record.GetLowerThreshold();
    const float upper = record.GetUpperThreshold();
    bool applies = false;
    if (x > 0.0) {
        const double low = RoundMoney(static_cast<double>(lower));
        const double high = RoundMoney(static_cast<double>(upper));
        applies = (x >= low && (x <= high || upper == 0.0f)) || force != 0;
    } else if (x < 0.0) {
        // A refund mirrors the thresholds.
        const double low = RoundMoney(-static_cast<double>(lower));
        const double high = RoundMoney(-static_cast<double>(upper));
        // With thresholds 4.00 and 20.00, -10.00 passes (-10 <= -4 and -10 >= -20) and -3.00 does
        // not.
        applies = (x <= low && (x >= high || upper == 0.0f)) || force != 0;
    }
    double result = applies ? x * GetRate(tax) : 0.0;
    if (roundToCents != 0)
        result = RoundMoney(result);
    // Every tax is a value a float32 field of a bill holds exactly.
    return static_cast<double>(static_cast<float>(result));
}

int32_t CTaxTable::GroupTaxes(double taxes[kCount], int32_t keepUnrounded) {
    double sum[kGroups + 1] = {};
    // -1 marks a group without a carrier, as 0 is a valid tax number; a larger kGroups needs more
    // -1 entries here.
    int32_t carrier[kGroups + 1] = {-1, -1, -1, -1, -1, -1};
    for (int32_t t = 0; t < kCount; ++t) {
        const int32_t g = GetGroup(t);
        if (g == 0)
            continue;
        sum[g] += taxes[t];
        if (taxes[t] != 0.0 && Record(t).GetGroupCarrier() == 1 && carrier[g] < 0)
            carrier[g] = t;
    }
    // Needs the finished sums, hence a second pass. Amounts 1.00 and 2.00 in one group, with only
    // the second allowed to carry, become 0 and 3.00. A group whose possible carriers are all 0
    // keeps its amounts.
    for (int32_t t = 0; t < kCount; ++t) {
        const int32_t g = GetGroup(t);
        if (g == 0 || carrier[g] < 0)
            continue;
        if (carrier[g] != t)
            taxes[t] = 0.0;
        else
            taxes[t] = keepUnrounded != 0 ? sum[g] : RoundMoney(sum[g]);
    }
    return 1;
}

int32_t CTaxTable::GetGroup(int32_t tax) {
    // GroupTaxes indexes its arrays with this result, so the clamp also keeps it inside them.
    return ClampInt(0, Record(tax).GetGroupByte(), kGroups);
}

const char* CTaxTable::GetNumberText(int32_t tax) {
    return NameFromField(Record(tax).Bytes() + TaxRecord::kNumber, TaxRecord::kNumberSize);
}

bool CTaxTable::HasNumberText(int32_t tax) {
    // A text of a single character counts as no number.
    return std::strlen(GetNumberText(tax)) > 1;
}

bool CTaxTable::IsFlag01Clear(int32_t tax) {
    return (Record(tax).GetFlags() & TaxRecord::kFlagAmountAlone) == 0;
}

bool CTaxTable::IsFlag02Set(int32_t tax) {
    return (Record(tax).GetFlags() & TaxRecord::kFlagIncluded) != 0;
}

bool CTaxTable::IsFlag04Clear(int32_t tax) {
    return (Record(tax).GetFlags() & TaxRecord::kFlagTipExempt) == 0;
}

int32_t CTaxTable::GetByte69(int32_t tax) {
    return Record(tax).GetQuantityLimit();
}
