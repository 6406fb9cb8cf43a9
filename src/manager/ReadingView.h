#pragma once
// The screen view of a reading: the preview lines of g_printJob page by page
// (20 lines a page), with Exit, Print when allowed, and an arrow towards
// each page there is.
#include <cstdint>

#include "data/SmallTables.h"

constexpr int32_t kViewExit = 1;
constexpr int32_t kViewPrint = 0;

// Shows the view from page (kept within the pages there are) until Exit or
// Print; page is left on the page shown last.
int32_t RunReadingView(int32_t& page, int32_t printAllowed);

// The department picker of readings and statistics: 0 for all, p + 1 for
// department position p, -1 when the manager left it.
int32_t PickDepartment(CDepartmentTable& departments);
