#pragma once
// Helpers of the staff tests: the global employee table emptied, raw bytes
// put into records, the configuration records the rights read set and put
// back, and a message box that records what it was asked to show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "data/StationOptions.h"
#include "display/MessageBox.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeClockConfig.h"

// Empties g_employeeTable: no records, nobody logged in, a zero access
// block received just now.
inline void ResetEmployees(CEmployeeTable& table = g_employeeTable) {
    std::memset(table.GetData(), 0, CEmployeeTable::kDataSize);
    std::memset(table.GetProfileTable().GetData(), 0, CJobProfileTable::kDataSize);
    table.ClearCurrent();
    table.SetPaymentEmployee(0);
    const uint8_t zeros[CEmployeeTable::kAccessBlockSize] = {};
    table.SetAccessStates(zeros);
}

// A used employee with a code and a password, on profile profile.
inline void PutEmployee(CEmployeeTable& table, int32_t n, const char* name, const char* pin,
                        const char* password, int32_t profile = 0) {
    EmployeeRecord& r = table.GetEmployee(n);
    r.SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize, name);
    r.SetText(EmployeeRecord::kPin, EmployeeRecord::kPinSize, pin);
    r.SetText(EmployeeRecord::kPassword, EmployeeRecord::kPasswordSize, password);
    r.SetUInt8(EmployeeRecord::kProfileNumber, static_cast<uint8_t>(profile));
}

// An access block with byte b for employee n and zero elsewhere.
inline std::vector<uint8_t> AccessBlock(std::initializer_list<std::pair<int32_t, uint8_t>> bytes) {
    std::vector<uint8_t> block(CEmployeeTable::kAccessBlockSize, 0);
    for (const auto& [n, b] : bytes)
        block[static_cast<size_t>(n)] = b;
    return block;
}

// Saves the bytes of the configuration records the rights read and puts them
// back when it goes, so a test can set any of them.
class ConfigRecordsGuard {
public:
    ConfigRecordsGuard()
        : m_settings(g_settings.GetData(), g_settings.GetData() + CSettings::kSize),
          m_commerce(g_commerceSetup.GetData(), g_commerceSetup.GetData() + CCommerceSetup::kSize),
          m_options(g_stationOptions.GetData(),
                    g_stationOptions.GetData() + CStationOptions::kSize),
          m_clock(g_timeClockConfig.GetData(),
                  g_timeClockConfig.GetData() + CTimeClockConfig::kSize) {
        std::memset(g_settings.GetData(), 0, CSettings::kSize);
        std::memset(g_commerceSetup.GetData(), 0, CCommerceSetup::kSize);
        std::memset(g_stationOptions.GetData(), 0, CStationOptions::kSize);
        std::memset(g_timeClockConfig.GetData(), 0, CTimeClockConfig::kSize);
    }
    ~ConfigRecordsGuard() {
        std::memcpy(g_settings.GetData(), m_settings.data(), m_settings.size());
        std::memcpy(g_commerceSetup.GetData(), m_commerce.data(), m_commerce.size());
        std::memcpy(g_stationOptions.GetData(), m_options.data(), m_options.size());
        std::memcpy(g_timeClockConfig.GetData(), m_clock.data(), m_clock.size());
    }

private:
    std::vector<uint8_t> m_settings, m_commerce, m_options, m_clock;
};

// Texts in English while it lives (the station language source answers 1).
class EnglishStation {
public:
    EnglishStation() {
        SetStationLanguageSource([] { return int32_t{1}; });
    }
    ~EnglishStation() { SetStationLanguageSource(nullptr); }
};

// Message boxes whose texts are recorded; the box still waits for Enter or a
// tap, which the test's script gives.
class RecordingPanel : public CMessagePanel {
public:
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    static CMessagePanel* Make(const char* text) {
        Texts().push_back(text != nullptr ? text : "");
        return new RecordingPanel;
    }
    void DrawPanel() override {}
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};
