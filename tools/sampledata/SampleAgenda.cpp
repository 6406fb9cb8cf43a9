#include "sampledata/SampleAgenda.h"

#include "agenda/AgendaConfig.h"
#include "agenda/RentalRecords.h"
#include "agenda/RoomTypeTable.h"

#include <cstring>

namespace {
// The byte of the reservation kinds (bit 0: tables) that the configuration
// reads.
constexpr int32_t kAgendaKindsByte = 150;
} // namespace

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

void BuildSampleAgendaConfig(CAgendaConfig& config) {
    std::memset(config.GetData(), 0, CAgendaConfig::kSize);
    config.GetData()[kAgendaKindsByte] = 0x01;
}

void BuildSampleRoomTypes(CRoomTypeTable& table) {
    std::memset(table.GetData(), 0, CRoomTypeTable::kDataSize);
    struct Type {
        const char* code;
        const char* description;
        float nightly;
        float extra;
    };
    static const Type kTypes[] = {{"STD", "Standard", 95.00f, 15.00f},
                                  {"SUP", "Sup\xE9rieure", 140.00f, 20.00f}};
    for (int32_t i = 0; i < 2; ++i) {
        RoomTypeRecord& type = table.GetType(i);
        type.SetTexts(kTypes[i].code, kTypes[i].description);
        for (int32_t level = 0; level < RoomTypeRecord::kPriceLevels; ++level)
            type.SetRates(level, kTypes[i].nightly, kTypes[i].extra);
        type.SetIncludedPersons(2);
    }
}
