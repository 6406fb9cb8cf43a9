/*
 * Answers power queries from the text files of a power_supply folder, with an override that can
 * replace the answer. PlatGetPowerStatus takes a base status, fixed when headless and otherwise
 * read by PlatReadPowerSupplies, then applies g_override over it. PlatForcePowerStatus only stores
 * the level, which later queries pick up.
 */
#include "platform/Power.h"

#include <dirent.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/Display.h"

namespace {

std::atomic<int> g_override{static_cast<int>(PowerOverride::None)};

std::string ReadLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line))
        return std::string();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// Battery levels as the terminal's battery flag counts them: below 5 % is
// critical and below 33 % low, unless the driver names the level itself.
uint8_t FlagForBattery(const std::string& level, int capacity) {
    // A named level wins over the number: "Normal" at 3 % gives kBatteryHigh. Other names, or
    // none, fall through to capacity, where a negative value means not known.
    if (level == "Critical")
        return kBatteryCritical;
    if (level == "Low")
        return kBatteryLow;
    if (level == "Normal" || level == "High" || level == "Full")
        return kBatteryHigh;
    if (capacity < 0)
        return kBatteryUnknown;
    if (capacity < 5)
        return kBatteryCritical;
    if (capacity < 33)
        return kBatteryLow;
    return kBatteryHigh;
}

} // namespace

PlatPowerStatus PlatReadPowerSupplies(const std::string& folder) {
    PlatPowerStatus status = {kAcOnline, kBatteryNone, 255};
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return status;
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    }
    closedir(dir);
    bool sawMains = false;
    bool mainsOnline = false;
    bool sawBattery = false;
    for (const std::string& name : names) {
        std::string base = folder + "/" + name + "/";
        std::string type = ReadLine(base + "type");
        if (type == "Mains") {
            sawMains = true;
            mainsOnline = mainsOnline || ReadLine(base + "online") == "1";
        } else if (type == "Battery" && !sawBattery) {
            // A battery of scope "Device" powers a peripheral (a wireless
            // mouse or keyboard), not this machine.
            if (ReadLine(base + "present") == "0" || ReadLine(base + "scope") == "Device")
                continue;
            // Set only after the test above, so an absent or peripheral battery does not use up
            // the single place and a later one can still be reported.
            sawBattery = true;
            std::string capacityText = ReadLine(base + "capacity");
            int capacity = capacityText.empty() ? -1 : std::atoi(capacityText.c_str());
            // A reading of 104 becomes 100, which keeps the field within its range; a missing file
            // gives -1 and is reported as 255.
            if (capacity > 100)
                capacity = 100;
            status.batteryLifePercent = capacity < 0 ? 255 : static_cast<uint8_t>(capacity);
            status.batteryFlag = FlagForBattery(ReadLine(base + "capacity_level"), capacity);
            // Charging is a bit added to the level: low while charging is 2 | 8 = 10, so the level
            // must be tested by its bit, not by equality.
            if (ReadLine(base + "status") == "Charging" && status.batteryFlag != kBatteryUnknown)
                status.batteryFlag |= kBatteryCharging;
        }
    }
    // A battery without a mains entry leaves the line state unknown; with neither, the initial
    // kAcOnline stays.
    if (sawMains)
        status.acLineStatus = mainsOnline ? kAcOnline : kAcOffline;
    else if (sawBattery)
        status.acLineStatus = kAcUnknown;
    return status;
}

int32_t PlatGetPowerStatus(PlatPowerStatus* out) {
    if (out == nullptr)
        return 0;
    if (PlatIsHeadless())
        *out = PlatPowerStatus{kAcOnline, kBatteryNone, 255};
    else
        *out = PlatReadPowerSupplies("/sys/class/power_supply");
    // Applied last, so a forced level replaces the whole status, headless or not. The percentages
    // agree with FlagForBattery: 20 lies in its low range and 3 in its critical one.
    switch (static_cast<PowerOverride>(g_override.load())) {
    case PowerOverride::Low:
        *out = PlatPowerStatus{kAcOffline, kBatteryLow, 20};
        break;
    case PowerOverride::Critical:
        *out = PlatPowerStatus{kAcOffline, kBatteryCritical, 3};
        break;
    case PowerOverride::None:
        break;
    }
    return 1;
}

void PlatForcePowerStatus(PowerOverride level) {
    g_override.store(static_cast<int>(level));
}
