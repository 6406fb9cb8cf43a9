#pragma once
// Power status for the battery checks of the input wait loop.
#include <cstdint>
#include <string>

constexpr uint8_t kBatteryHigh = 1;
constexpr uint8_t kBatteryLow = 2;
constexpr uint8_t kBatteryCritical = 4;
constexpr uint8_t kBatteryCharging = 8;
constexpr uint8_t kBatteryNone = 128;
constexpr uint8_t kBatteryUnknown = 255;

constexpr uint8_t kAcOffline = 0;
constexpr uint8_t kAcOnline = 1;
constexpr uint8_t kAcUnknown = 255;

struct PlatPowerStatus {
    uint8_t acLineStatus;
    uint8_t batteryFlag;
    uint8_t batteryLifePercent; // 0..100, 255 unknown
};

// The host's power status (from /sys/class/power_supply, else "on mains").
// Under the headless backend the host is not read: the status is "on mains"
// unless the input script forced a level. Returns 1 (the status is always known).
int32_t PlatGetPowerStatus(PlatPowerStatus* out);

// Reads a power_supply-style folder (one subfolder per supply with its "type",
// "online", "capacity", "capacity_level" and "status" files).
PlatPowerStatus PlatReadPowerSupplies(const std::string& folder);

enum class PowerOverride { None, Low, Critical };
// Forces the battery flag to low or critical until set back to None.
void PlatForcePowerStatus(PowerOverride level);
