/*
 * Builds small imitations of the sysfs power supply tree in /tmp and checks the status that is
 * read from them. Each row of the table lists the files to create and the three values expected
 * back. The loop writes a row's tree, reads it through the root path, compares, and deletes the
 * tree before the next row.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Power.h"

namespace {

struct SupplyFile {
    const char* supply;
    const char* file;
    const char* value;
};

// An empty files list leaves a bare root folder, which must read as mains power without a battery.
// A percent of 255 stands for no battery reading; a battery without a mains entry gives kAcUnknown
// unless it is marked absent.
struct PowerCase {
    const char* name;
    std::vector<SupplyFile> files;
    uint8_t ac;
    uint8_t flag;
    uint8_t percent;
};

TEST(PowerSupplies, BatteryFlagsFromSysfs) {
    const PowerCase cases[] = {
        {"no supplies", {}, kAcOnline, kBatteryNone, 255},
        {"mains only",
         {{"AC", "type", "Mains"}, {"AC", "online", "1"}},
         kAcOnline,
         kBatteryNone,
         255},
        {"full on battery",
         {{"AC", "type", "Mains"},
          {"AC", "online", "0"},
          {"BAT0", "type", "Battery"},
          {"BAT0", "capacity", "80"},
          {"BAT0", "status", "Discharging"}},
         kAcOffline,
         kBatteryHigh,
         80},
        {"low by capacity",
         {{"BAT0", "type", "Battery"}, {"BAT0", "capacity", "20"}},
         kAcUnknown,
         kBatteryLow,
         20},
        {"critical by capacity",
         {{"BAT0", "type", "Battery"}, {"BAT0", "capacity", "4"}},
         kAcUnknown,
         kBatteryCritical,
         4},
        {"level named by the driver",
         {{"BAT0", "type", "Battery"},
          {"BAT0", "capacity", "50"},
          {"BAT0", "capacity_level", "Critical"}},
         kAcUnknown,
         kBatteryCritical,
         50},
        {"charging adds its bit",
         {{"AC", "type", "Mains"},
          {"AC", "online", "1"},
          {"BAT0", "type", "Battery"},
          {"BAT0", "capacity", "20"},
          {"BAT0", "status", "Charging"}},
         kAcOnline,
         kBatteryLow | kBatteryCharging,
         20},
        {"a peripheral's battery is not the machine's",
         {{"AC", "type", "Mains"},
          {"AC", "online", "1"},
          {"hid-mouse", "type", "Battery"},
          {"hid-mouse", "scope", "Device"},
          {"hid-mouse", "capacity", "10"}},
         kAcOnline,
         kBatteryNone,
         255},
        {"absent battery",
         {{"BAT0", "type", "Battery"}, {"BAT0", "present", "0"}},
         kAcOnline,
         kBatteryNone,
         255},
    };
    int n = 0;
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each row its own folder, so no supply of an earlier row can be read by
        // a later one.
        std::string root =
            "/tmp/quorin-power-" + std::to_string(getpid()) + "-" + std::to_string(n++);
        mkdir(root.c_str(), 0755);
        for (const SupplyFile& f : c.files) {
            // The folder already exists from the second file of a supply on; mkdir then fails
            // without harm, so its result is not checked.
            mkdir((root + "/" + f.supply).c_str(), 0755);
            // The stream is a temporary, closed at the end of the statement, so the content is on
            // file before the status is read.
            std::ofstream(root + "/" + f.supply + "/" + f.file) << f.value << "\n";
        }
        PlatPowerStatus status = PlatReadPowerSupplies(root);
        EXPECT_EQ(status.acLineStatus, c.ac);
        EXPECT_EQ(status.batteryFlag, c.flag);
        EXPECT_EQ(status.batteryLifePercent, c.percent);
        std::string remove = "rm -rf '" + root + "'";
        // A failed removal ends the test here, skipping the remaining rows.
        ASSERT_EQ(std::system(remove.c_str()), 0);
    }
}

} // namespace
