#pragma once
// Where a main-menu keypad button of the sample share stands, found by its
// menu value: the sample's own records are loaded in this process and the
// menu's own ListMenuButtons lists the buttons of the employee, so that a
// flow taps the button it means even when buttons are added before it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/MainMenu.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SampleReference.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"

struct SampleMenu {
    int32_t employee = 0;
    int32_t serviceMode = 0;
    // Bytes patched as the flow's control file patches the download.
    std::vector<std::pair<int32_t, uint8_t>> settingsBytes;
    std::vector<std::pair<int32_t, uint8_t>> deliveryBytes;
};

// "tap X Y" of the button with that menu value; a failure, and no tap,
// when the sample's menu of that employee does not show it.
inline std::string TapMenuButton(const SampleMenu& menu, int32_t value) {
    BuildSampleStaff(g_employeeTable);
    BuildSampleSettings(g_settings);
    BuildSampleCommerceSetup(g_commerceSetup);
    BuildSampleDeliverySettings(g_deliverySettings);
    for (const auto& [at, byte] : menu.settingsBytes)
        g_settings.GetData()[at] = byte;
    for (const auto& [at, byte] : menu.deliveryBytes)
        g_deliverySettings.GetData()[at] = byte;
    g_employeeTable.SetCurrent(menu.employee);
    MenuButton buttons[kMenuButtonCapacity];
    const int32_t count = ListMenuButtons(menu.serviceMode, buttons, kMenuButtonCapacity);
    // The keypad shows the first eight, 27 pixels apart at its right.
    for (int32_t i = 0; i < count && i < 8; ++i)
        if (buttons[i].value == value)
            return "tap 185 " + std::to_string(61 + 35 + 27 * i + 11) + "\n";
    ADD_FAILURE() << "menu value " << value << " is not on employee " << menu.employee << "'s menu";
    return "";
}
