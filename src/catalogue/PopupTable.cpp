/*
 * Looks up names, choices, qualifiers and charging rules in the popup records and turns the answer
 * codes of an item into charges. Lookups by popup go through Record, which clamps the popup
 * number, and choice arguments are clamped too, so an out-of-range argument reads the nearest
 * entry instead of failing. EvaluateLine splits each code into a qualifier ordinal and a choice,
 * fetches factor and price through the same lookups, and keeps its running allowance in locals.
 * The records are the shared state, so they must be filled before prices mean anything.
 */
#include "catalogue/PopupTable.h"

#include "base/Numbers.h"

#include <cstring>

namespace {

constexpr const char* kStatusWord = "POPUPS";
constexpr int32_t kLastChoice = PopupRecord::kChoiceCount - 1;
// Either half of a code runs from 0 for none to 30, so an array indexed by one needs 31 entries.
constexpr int32_t kMaxCodePart = 30;
constexpr int32_t kMaxAnswers = 10;
constexpr int32_t kLastTax = 4;
constexpr int32_t kLastDivision = 99;
// Beyond the allowance by more than this counts as charged.
constexpr double kAllowanceSlack = 0.01;
// A total this close below the minimum already meets it.
constexpr double kMinimumSlack = 0.0009;

} // namespace

CPopupTable::CPopupTable() : CRecordTable(0, kCount, 0) {}

PopupRecord& CPopupTable::Record(int32_t popup) {
    return m_records[MapIndex(popup, 0, 0)];
}

uint8_t* CPopupTable::GetRecord(int32_t popup) {
    return Record(popup).Bytes();
}

// The records lie back to back, so the first one's address starts the whole block of 60 x 734 =
// 44,040 bytes.
uint8_t* CPopupTable::GetData() {
    return m_records[0].Bytes();
}

void CPopupTable::Save() {
    SaveToDataFileLater(kFileName, kStatusWord);
}

void CPopupTable::Load() {
    LoadFromDataFile(kFileName);
}

const char* CPopupTable::GetName(int32_t popup) {
    return NameFromField(Record(popup).Bytes() + PopupRecord::kName, PopupRecord::kNameSize);
}

const char* CPopupTable::GetChoiceText(int32_t popup, int32_t choice) {
    const size_t offset = PopupRecord::ChoiceOffset(ClampInt(0, choice, kLastChoice));
    return NameFromField(Record(popup).Bytes() + offset + PopupRecord::kChoiceText,
                         PopupRecord::kChoiceTextSize);
}

bool CPopupTable::ChoiceExists(int32_t popup, int32_t choice) {
    const char* text = GetChoiceText(popup, choice);
    return text[0] != 0 && std::strcmp(text, " ") != 0;
}

bool CPopupTable::IsQualifier(int32_t popup, int32_t choice) {
    return Record(popup).GetChoiceQualifier(ClampInt(0, choice, kLastChoice)) == 1;
}

// The choice itself is counted: with qualifiers at choices 2 and 5, choice 5 gives 2, choice 3
// gives 1 and choice 0 gives 0. For a qualifier, FindQualifier maps the result back to the same
// choice.
int32_t CPopupTable::GetQualifierOrdinal(int32_t popup, int32_t choice) {
    PopupRecord& record = Record(popup);
    const int32_t last = ClampInt(0, choice, kLastChoice);
    int32_t ordinal = 0;
    for (int32_t k = 0; k <= last; ++k)
        if (record.GetChoiceQualifier(k) == 1)
            ++ordinal;
    return ordinal;
}

int32_t CPopupTable::FindQualifier(int32_t popup, int32_t ordinal) {
    if (ordinal <= 0)
        return -1;
    PopupRecord& record = Record(popup);
    int32_t seen = 0;
    // The && matters: seen advances on qualifiers only, so plain choices take no ordinal.
    for (int32_t k = 0; k < PopupRecord::kChoiceCount; ++k)
        if (record.GetChoiceQualifier(k) == 1 && ++seen == ordinal)
            return k;
    return -1;
}

const char* CPopupTable::GetQualifierText(int32_t popup, int32_t ordinal) {
    const int32_t choice = FindQualifier(popup, ordinal);
    if (choice < 0)
        return "";
    return GetChoiceText(popup, choice);
}

float CPopupTable::GetQualifierFactor(int32_t popup, int32_t ordinal) {
    const int32_t choice = FindQualifier(popup, ordinal);
    if (choice < 0)
        return 1.0f;
    // The field holds tenths: 5 gives 0.5 and 20 gives 2.0.
    return static_cast<float>(Record(popup).GetChoiceFactor(choice)) / 10.0f;
}

bool CPopupTable::QualifierMayPrintWhenFree(int32_t popup, int32_t ordinal) {
    const int32_t choice = FindQualifier(popup, ordinal);
    return choice < 0 ||
           (Record(popup).GetChoiceFlags(choice) & PopupRecord::kFlagNoPrintWhenFree) == 0;
}

bool CPopupTable::MayPrintWhenFree(int32_t popup, int32_t choice, int32_t ordinal) {
    const uint8_t flags = Record(popup).GetChoiceFlags(ClampInt(0, choice, kLastChoice));
    if ((flags & PopupRecord::kFlagNoPrintWhenFree) != 0)
        return false;
    return ordinal == 0 || QualifierMayPrintWhenFree(popup, ordinal);
}

bool CPopupTable::IsAutoChoice(int32_t popup, int32_t choice) {
    return (Record(popup).GetChoiceFlags(ClampInt(0, choice, kLastChoice)) &
            PopupRecord::kFlagAutomatic) != 0;
}

double CPopupTable::GetChoicePrice(int32_t popup, int32_t choice) {
    return static_cast<double>(Record(popup).GetChoicePriceField(ClampInt(0, choice, kLastChoice)));
}

int32_t CPopupTable::GetAnswerCount(int32_t popup) {
    // A negative field gives 1 answer, and 127 becomes 128 in int32_t before it is cut to 10.
    return ClampInt(1, Record(popup).GetAnswersMinusOne() + 1, kMaxAnswers);
}

bool CPopupTable::HasMinimum(int32_t popup) {
    return Record(popup).GetMinimumOn() == 1;
}

double CPopupTable::GetMinimum(int32_t popup) {
    return static_cast<double>(Record(popup).GetMinimumField());
}

int32_t CPopupTable::GetDivision(int32_t popup) {
    return ClampInt(0, Record(popup).GetDivisionByte(), kLastDivision);
}

bool CPopupTable::IsTaxedBy(int32_t popup, int32_t tax) {
    // A set bit exempts: with mask 4, tax 2 is not charged while taxes 0, 1, 3 and 4 are.
    return (Record(popup).GetTaxExemptMask() & (1u << ClampInt(0, tax, kLastTax))) == 0;
}

// Code 516 is 2 x 256 + 4: ordinal 2 here and 4 from GetChoiceOfCode, which means choice index 3.
int32_t CPopupTable::GetQualifierOfCode(int32_t code) {
    return ClampInt(0, code / 256, kMaxCodePart);
}

int32_t CPopupTable::GetChoiceOfCode(int32_t code) {
    return ClampInt(0, code % 256, kMaxCodePart);
}

// Order matters, because earlier answers use up the allowance first. A null codes prices like an
// empty list, but amounts needs room for kCodes entries in any case, since they are all written.
double CPopupTable::EvaluateLine(int32_t popup, const int32_t codes[kCodes],
                                 double amounts[kCodes]) {
    for (int32_t i = 0; i < kCodes; ++i)
        amounts[i] = 0.0;
    PopupRecord& record = Record(popup);
    const int32_t mode = record.GetFreeMode();
    const int32_t overallFree = record.GetFreeUnits();
    const int32_t groupFree = record.GetFreeUnitsPerGroup();
    // Tenths do not add up exactly in float; kAllowanceSlack absorbs the error and stays well
    // below the smallest step of 0.1.
    float used = 0.0f;
    float groupUsed[kMaxCodePart + 1] = {};
    int32_t lastCharged = -1;
    int32_t answers = 0;

    for (int32_t i = 0; i < kCodes && codes != nullptr && codes[i] != 0; ++i) {
        answers = i + 1;
        const int32_t qualifier = GetQualifierOfCode(codes[i]);
        const int32_t choice = GetChoiceOfCode(codes[i]);
        const float factor = GetQualifierFactor(popup, qualifier);
        const double price = GetChoicePrice(popup, choice > 0 ? choice - 1 : 0);
        if (mode == 0) {
            const float before = used;
            used = before + factor;
            // An allowance of 0 means nothing is free, so each answer pays its whole factor.
            if (overallFree != 0 && !(used > overallFree + kAllowanceSlack))
                continue;
            lastCharged = i;
            // With 2 free units and factors 1, 1.5 and 1, used runs 1, 2.5, 3.5: the first answer
            // is free, the second pays 0.5 units and the third its whole unit.
            if (overallFree == 0 || before > overallFree + kAllowanceSlack)
                amounts[i] = factor * price;
            else // Only the units beyond the allowance are paid.
                amounts[i] = static_cast<float>(used - static_cast<float>(overallFree)) * price;
        } else if (mode == 1) {
            // Ordinal 0 gathers the answers without a qualifier. With groupFree 0 the first answer
            // pays count - 0, its whole factor, so no special case is needed.
            float& count = groupUsed[qualifier];
            const float before = count;
            count = before + factor;
            if (!(count > groupFree + kAllowanceSlack))
                continue;
            lastCharged = i;
            if (before > groupFree + kAllowanceSlack)
                amounts[i] = factor * price;
            else
                amounts[i] = static_cast<float>(count - static_cast<float>(groupFree)) * price;
        }
    }

    double total = 0.0;
    // Rounding comes before summing, so the total equals the sum of the printed amounts.
    for (int32_t i = 0; i < kCodes; ++i) {
        amounts[i] = RoundMoney(amounts[i]);
        total += amounts[i];
    }
    // With a minimum of 5.00 and a total of 3.20, the last charged answer gains 1.80. Without
    // answers only the returned total is raised.
    if (HasMinimum(popup) && total < GetMinimum(popup) - kMinimumSlack) {
        const double difference = RoundMoney(GetMinimum(popup) - total);
        total += difference;
        // When every answer was free the first one carries the difference,
        // so the answer lines still add up to the minimum.
        const int32_t carrier = lastCharged >= 0 ? lastCharged : (answers > 0 ? 0 : -1);
        if (carrier >= 0)
            amounts[carrier] += difference;
    }
    return total;
}
