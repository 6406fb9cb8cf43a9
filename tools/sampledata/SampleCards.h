#pragma once
// The sample gift and fidelity cards that the test server's card interface
// knows, and the card ranges of the sample's smart-card payment modes.
#include <cstdint>

struct SampleCard {
    const char* number;
    int32_t kind;    // 12 gift, 15 prepaid gift, 16 fidelity
    bool activated;
    double giftBalance;
    double fidelityPoints;
};

// Gift cards take 16 digits from 6011...; prepaid cards 6015...; fidelity
// cards 6016....
constexpr const char* kSampleGiftRange = "6011";
constexpr const char* kSamplePrepaidRange = "6015";
constexpr const char* kSampleFidelityRange = "6016";
constexpr uint8_t kSampleCardLength = 16;

// A sold gift card holding 50.00, a new one waiting for its activation, and
// a fidelity card holding 120 points.
constexpr const char* kSampleGiftCard = "6011000000001234";
constexpr const char* kSampleNewGiftCard = "6011000000005678";
constexpr const char* kSampleFidelityCard = "6016000000009012";
constexpr double kSampleGiftBalance = 50.0;
constexpr double kSampleFidelityPoints = 120.0;

constexpr SampleCard kSampleCards[] = {
    {kSampleGiftCard, 12, true, kSampleGiftBalance, 0},
    {kSampleNewGiftCard, 12, false, 0, 0},
    {kSampleFidelityCard, 16, true, 0, kSampleFidelityPoints},
};
// The kind-15 gift mode of the sample.
constexpr int32_t kSampleModePrepaidCard = 9; // "Carte prepayee"
