#pragma once
// Where a main-menu keypad button or a manager-functions entry of the sample
// share stands, found by its value: the sample's own records are loaded in
// this process as the download hands them to the terminal, and the menus'
// own lists (ListMenuButtons, GetManagerMenuEntries) give the employee's
// entries, so that a flow taps the one it means even when entries are added
// before it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/MainMenu.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "inventory/BarConfig.h"
#include "inventory/BarPluTable.h"
#include "inventory/InventoryConfig.h"
#include "manager/ManagerMenu.h"
#include "payments/EftContext.h"
#include "sampledata/SampleBar.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SampleInventory.h"
#include "sampledata/SampleReference.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTimeClock.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeClockConfig.h"

struct SampleMenu {
    int32_t employee = 0;
    int32_t serviceMode = 0;
    // Bytes patched as the flow's control file patches the download.
    std::vector<std::pair<int32_t, uint8_t>> settingsBytes;
    std::vector<std::pair<int32_t, uint8_t>> deliveryBytes;
    // Bytes of the employee's job profile, as the flow patches the station's
    // copy of the profiles.
    std::vector<std::pair<int32_t, uint8_t>> profileBytes{};
};

// The sample's records that decide which entries the employee's menus
// show, patched as the flow's control file patches the download, with the
// employee current.
inline void LoadSampleMenuState(const SampleMenu& menu) {
    BuildSampleStaff(g_employeeTable);
    BuildSampleSettings(g_settings);
    BuildSampleCommerceSetup(g_commerceSetup);
    BuildSampleDeliverySettings(g_deliverySettings);
    BuildSampleBarConfig(g_barConfig);
    BuildSampleBarPlus(g_barPlus);
    BuildSampleEftConfig(g_eftContext);
    BuildSampleTimeClockConfig(g_timeClockConfig);
    // The test server keeps stock by location (byte 84).
    std::memset(g_inventoryConfig.GetData(), 0, CInventoryConfig::kSize);
    g_inventoryConfig.GetData()[84] = 1;
    // A new terminal starts with the floor plan toggled on.
    if (g_commerceSetup.ToggleFloorPlan(0) == 0)
        g_commerceSetup.ToggleFloorPlan(1);
    for (const auto& [at, byte] : menu.settingsBytes)
        g_settings.GetData()[at] = byte;
    for (const auto& [at, byte] : menu.deliveryBytes)
        g_deliverySettings.GetData()[at] = byte;
    JobProfileRecord& profile = g_employeeTable.GetProfileTable().At(
        g_employeeTable.GetEmployee(menu.employee).GetUInt8(EmployeeRecord::kProfileNumber));
    for (const auto& [at, byte] : menu.profileBytes)
        profile.SetUInt8(static_cast<size_t>(at), byte);
    g_employeeTable.SetCurrent(menu.employee);
}

// "tap X Y" of the button with that menu value; a failure, and no tap,
// when the sample's menu of that employee does not show it.
inline std::string TapMenuButton(const SampleMenu& menu, int32_t value) {
    LoadSampleMenuState(menu);
    MenuButton buttons[kMenuButtonCapacity];
    const int32_t count = ListMenuButtons(menu.serviceMode, buttons, kMenuButtonCapacity);
    // The keypad shows the first eight, 27 pixels apart at its right.
    for (int32_t i = 0; i < count && i < 8; ++i)
        if (buttons[i].value == value)
            return "tap 185 " + std::to_string(61 + 35 + 27 * i + 11) + "\n";
    ADD_FAILURE() << "menu value " << value << " is not on employee " << menu.employee << "'s menu";
    return "";
}

// The taps that open the entry with that code of the employee's manager
// functions, from the first page of their top menu: Next page as often as
// needed, then the entry's row. A failure, and no tap, when his top menu
// does not offer it.
inline std::string TapFunctionsEntry(const SampleMenu& menu, int32_t code) {
    LoadSampleMenuState(menu);
    const ManagerMenuEntries m = GetManagerMenuEntries(ManagerMenu::Top);
    for (int32_t i = 0; i < m.count; ++i) {
        if (m.entries[i].code != code)
            continue;
        // Seven rows a page between y 31 and 288; Next page at the bottom.
        std::string taps;
        for (int32_t page = 0; page < i / 7; ++page)
            taps += "tap 120 302\nwait 300\n";
        const int32_t row = i % 7;
        return taps + "tap 120 " +
               std::to_string(31 + static_cast<int>((row + 0.5f) * (288 - 31) / 7.0f)) + "\n";
    }
    ADD_FAILURE() << "functions entry " << code << " is not on employee " << menu.employee
                  << "'s menu";
    return "";
}
