#include "sampledata/SampleDelivery.h"

#include "delivery/DeliverySettings.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int32_t kLineSize = kSampleCallerIdLinesSize / 16;
} // namespace

void BuildSampleCallerIdLines(uint8_t* lines) {
    if (lines == nullptr)
        return;
    std::memset(lines, 0, kSampleCallerIdLinesSize);
    static const char* const kCallers[] = {"1 5145550187 Tremblay", "2 4385550142 Gagnon"};
    for (int32_t i = 0; i < 2; ++i)
        std::snprintf(reinterpret_cast<char*>(lines + i * kLineSize), kLineSize, "%s", kCallers[i]);
}

void BuildSampleDeliverySettings(CDeliverySettings& settings) {
    std::memset(settings.GetData(), 0, DeliverySettingsRecord::kSize);
    settings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 1;
}
