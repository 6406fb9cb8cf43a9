#include "sampledata/SampleAgenda.h"

#include "agenda/RentalRecords.h"

void BuildSampleRentalRecords(RentalRecord* records) {
    for (int32_t i = 0; i < kSampleRentalCount; ++i)
        records[i].Clear();
    RentalRecord& running = records[kSampleRunningRental];
    running.SetStart(kSampleRunningStart);
    running.SetRentalNumber(kSampleRunningRental + 1);
    RentalRecord& ended = records[kSampleEndedRental];
    ended.SetStart(kSampleEndedStart);
    ended.SetEnd(kSampleEndedEnd);
    ended.SetRentalNumber(kSampleEndedRental + 1);
    ended.SetPrintCount(1);
    ended.SetDiscountNumber(3);
    ended.SetEnteredDiscount(2.5f);
    ended.SetPayment(0, 0, 12.0f, 0);
}
