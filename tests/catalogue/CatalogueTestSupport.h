#pragma once
// Helpers of the catalogue tests: the local time zone of the restaurant and
// the device clock set to a local time, the menu count of the settings, and
// items built at the record's own offsets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "platform/Clock.h"

// Runs the test under TZ=Europe/Paris and gives back the zone and the clock.
class ParisClock {
public:
    ParisClock() {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz)
            m_tz = tz;
        setenv("TZ", "Europe/Paris", 1);
        tzset();
        m_savedMillis = PlatGetUtcMillis();
    }
    ~ParisClock() {
        PlatSetUtcMillis(m_savedMillis);
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Local wall time in Paris; the second is 20 so that a running host clock
    // stays inside the minute.
    static int64_t LocalSeconds(int year, int month, int day, int hour, int minute) {
        struct tm t {};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = 20;
        t.tm_isdst = -1;
        return static_cast<int64_t>(mktime(&t));
    }
    static void SetUtc(int64_t seconds) { PlatSetUtcMillis(seconds * 1000); }
    static void SetLocal(int year, int month, int day, int hour, int minute) {
        SetUtc(LocalSeconds(year, month, day, hour, minute));
    }

private:
    bool m_hadTz = false;
    std::string m_tz;
    int64_t m_savedMillis = 0;
};

// Sets the settings' menu count for the scope of a test.
class MenuCountScope {
public:
    explicit MenuCountScope(int32_t menus) : m_saved(g_settings.GetData()[kMenuCountByte]) {
        g_settings.GetData()[kMenuCountByte] = static_cast<uint8_t>(menus - 1);
    }
    ~MenuCountScope() { g_settings.GetData()[kMenuCountByte] = m_saved; }

private:
    static constexpr size_t kMenuCountByte = 146;
    uint8_t m_saved;
};

// A live item with a name, at the record's raw offsets.
inline CSaleItem MakeLiveItem(const char* name) {
    CSaleItem item;
    item.ResetRecord();
    item.Record().SetText(0, 25, name);
    item.Record().SetInt32(224, 1);
    item.SetLoaded();
    return item;
}
