#pragma once
// The delivery screens' fixture: the staff screens' one with the sample's
// delivery settings (put back afterwards), the test server on loopback at
// noon on 15 December 2026, and the requests logged since the last look.
#include <cstring>
#include <string>
#include <vector>

#include "../staff/StaffScreensTestSupport.h"
#include "delivery/DeliverySettings.h"
#include "sampledata/SampleDelivery.h"

class DeliveryScreensTest : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        std::memcpy(m_saved, g_deliverySettings.GetData(), sizeof m_saved);
        BuildSampleDeliverySettings(g_deliverySettings);
    }
    void TearDown() override {
        std::memcpy(g_deliverySettings.GetData(), m_saved, sizeof m_saved);
        StaffScreensTest::TearDown();
    }
    static int32_t Noon() { return LocalTime(2026, 12, 15, 12, 0); }
    void StartAtNoon() { StartServer("", Noon()); }
    // The control file: the server's time and lines.
    void Control(const std::string& lines) {
        WriteControl("server-time " + std::to_string(Noon()) + "\n" + lines);
    }
    // The requests since the previous call, as "KEYWORD a b".
    std::vector<std::string> NewRequests() {
        Marker();
        std::vector<std::string> out;
        const std::vector<std::string> lines = WaitUntilMarker();
        for (size_t i = m_seen; i < lines.size(); ++i) {
            const std::string keyword = JsonField(lines[i], "keyword");
            if (keyword != "TESTECHO")
                out.push_back(keyword + " " + JsonField(lines[i], "a") + " " +
                              JsonField(lines[i], "b"));
        }
        m_seen = lines.size();
        return out;
    }
    // The keywords of the requests since the previous call.
    std::vector<std::string> NewKeywords() {
        std::vector<std::string> out;
        for (const std::string& request : NewRequests())
            out.push_back(request.substr(0, request.find(' ')));
        return out;
    }

private:
    size_t m_seen = 0;
    uint8_t m_saved[DeliverySettingsRecord::kSize];
};
