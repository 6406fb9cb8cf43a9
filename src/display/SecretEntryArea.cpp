/*
 * Each object saves the current area and hands its own to the platform; the destructor reinstates
 * the saved one, so overlapping objects must end in reverse order.
 */
#include "display/SecretEntryArea.h"

#include "platform/Display.h"

namespace {

// No area: x2 < x1.
int32_t g_area[4] = {0, 0, -1, -1};

void Apply(const int32_t* area) {
    for (int i = 0; i < 4; ++i)
        g_area[i] = area[i];
    PlatSetHiddenArea(area[0], area[1], area[2], area[3]);
}

} // namespace

CSecretEntryArea::CSecretEntryArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    for (int i = 0; i < 4; ++i)
        m_previous[i] = g_area[i];
    const int32_t area[4] = {x1, y1, x2, y2};
    Apply(area);
}

CSecretEntryArea::~CSecretEntryArea() {
    Apply(m_previous);
}
