#pragma once
// Europe/Paris as the local time zone while it lives; the zone before it
// afterwards.
#include <cstdlib>
#include <ctime>
#include <string>

class ParisZone {
public:
    ParisZone() {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        setenv("TZ", "Europe/Paris", 1);
        tzset();
    }
    ~ParisZone() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ParisZone(const ParisZone&) = delete;
    ParisZone& operator=(const ParisZone&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};
