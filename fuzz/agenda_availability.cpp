// Fuzzes the booked counts of the "GETTABLEPERIODS" and "GETGOLFSTARTS"
// replies together with an agenda configuration taken from the same bytes,
// through every places-left rule of the periods and starts.
#include "agenda/AgendaConfig.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CAgendaConfig config;
    std::memset(config.GetData(), 0, CAgendaConfig::kSize);
    std::memcpy(config.GetData(), data, size < CAgendaConfig::kSize ? size : CAgendaConfig::kSize);
    int16_t booked[CAgendaConfig::kStartCount] = {};
    if (size > CAgendaConfig::kSize) {
        const size_t rest = size - CAgendaConfig::kSize;
        std::memcpy(booked, data + CAgendaConfig::kSize, rest < sizeof booked ? rest : sizeof booked);
    }
    uint32_t sum = 0;
    for (int32_t p = -1; p <= CAgendaConfig::kPeriodCount; ++p) {
        int32_t freeFlag = 0;
        sum += static_cast<uint32_t>(config.GetPeriodRemaining(p, booked, &freeFlag));
        sum += static_cast<uint32_t>(freeFlag) + (config.IsPeriodShown(p) ? 1u : 0u);
        sum += static_cast<uint32_t>(config.GetPeriodStartOffset(p));
    }
    for (int32_t s = -1; s <= CAgendaConfig::kStartCount; ++s) {
        int32_t freeFlag = 1;
        sum += static_cast<uint32_t>(config.GetStartRemaining(s, booked, &freeFlag));
        sum += static_cast<uint32_t>(config.GetStartRemainingFrom(s, booked));
    }
    volatile uint32_t sink = sum;
    (void)sink;
    return 0;
}
