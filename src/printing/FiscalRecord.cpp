/*
 * Builds and reads the fixed-size record by byte offset, with presets for printouts that are no
 * bill and parallel arrays of references addressed by one index.
 */
#include "printing/FiscalRecord.h"

FiscalRecord FiscalRecord::MakeDefault() {
    FiscalRecord record;
    record.SetUInt8(kDocumentState, 1);
    record.SetUInt8(kRequestKind, kKindOtherDocument);
    return record;
}

FiscalRecord FiscalRecord::MakeDrawerKick() {
    FiscalRecord record;
    record.SetUInt8(kRequestKind, kKindIrRequest);
    return record;
}

bool FiscalRecord::IsTransaction() const {
    int32_t kind = GetRequestKind();
    // Works by exclusion, so kind 0 and any unlisted value, such as 1 or 4, count as transactions.
    return kind != kKindOtherDocument && kind != kKindIrRequest && kind != kKindSalesSummary &&
           kind != kKindPeriodicSummary;
}

double FiscalRecord::GetTotal() const {
    return GetAmountBeforeTaxes() + GetTpsAmount() + GetTvqAmount() + GetFurtherAmount();
}

int32_t FiscalRecord::GetReferenceNumber(int32_t i) const {
    if (i < 0 || i >= kReferenceCount)
        return 0;
    // The last index, 99, reads bytes 479 to 482, ending just before the times at 483.
    return GetInt32(static_cast<size_t>(kReferenceNumbers + 4 * i));
}

int32_t FiscalRecord::GetReferenceTime(int32_t i) const {
    if (i < 0 || i >= kReferenceCount)
        return 0;
    return GetInt32(static_cast<size_t>(kReferenceTimes + 4 * i));
}

double FiscalRecord::GetReferenceAmount(int32_t i) const {
    if (i < 0 || i >= kReferenceCount)
        return 0.0;
    return GetDouble(static_cast<size_t>(kReferenceAmounts + 8 * i));
}

void FiscalRecord::SetReference(int32_t i, int32_t number, int32_t time, double amount) {
    // An index outside 0 to 99 leaves the record unchanged.
    if (i < 0 || i >= kReferenceCount)
        return;
    SetInt32(static_cast<size_t>(kReferenceNumbers + 4 * i), number);
    SetInt32(static_cast<size_t>(kReferenceTimes + 4 * i), time);
    // Amount 0 starts at byte 883, the offset of kUserCode too, so storing it overwrites what is
    // there.
    SetDouble(static_cast<size_t>(kReferenceAmounts + 8 * i), amount);
}
