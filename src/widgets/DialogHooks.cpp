/*
 * Forwards each question of the dialogs to the function bound for it and, while none is bound,
 * gives a fixed answer or computes local midnight instead.
 */
#include "widgets/DialogHooks.h"

#include "widgets/CalendarFields.h"

namespace {

// A zeroed settings record has the day-change hour 0: the business day starts
// at local midnight of the date.
int32_t ZeroBusinessDayStart(int32_t time, int32_t /*useDayChangeHour*/) {
    // The limits keep the steps below and the final cast within 32 bits.
    if (time < 400000000)
        time = 400000000;
    if (time > 2147000000)
        time = 2147000000;
    int64_t start = TimeOnDateOf(time, 0, 0, 0);
    // Should midnight of the date lie after time, the day before is taken, so that the start does
    // not follow time.
    if (start > time)
        start = TimeOnDateOf(static_cast<int64_t>(time) - 86400, 0, 0, 0);
    return static_cast<int32_t>(start);
}

DialogHooks g_hooks;

} // namespace

void SetDialogHooks(const DialogHooks& hooks) {
    // The structure is copied whole, so each call replaces every earlier binding.
    g_hooks = hooks;
}

const char* HookGetTitleLine(int32_t line) {
    return g_hooks.getTitleLine != nullptr ? g_hooks.getTitleLine(line) : "";
}

int32_t HookIsOption450Bit64() {
    return g_hooks.isOption450Bit64 != nullptr ? g_hooks.isOption450Bit64() : 0;
}

int32_t HookGetStationNumber() {
    return g_hooks.getStationNumber != nullptr ? g_hooks.getStationNumber() : 0;
}

int32_t HookGetBusinessDayStart(int32_t time, int32_t useDayChangeHour) {
    if (g_hooks.getBusinessDayStart != nullptr)
        return g_hooks.getBusinessDayStart(time, useDayChangeHour);
    return ZeroBusinessDayStart(time, useDayChangeHour);
}

int32_t HookHasRight100(int32_t employee) {
    return g_hooks.hasRight100 != nullptr ? g_hooks.hasRight100(employee) : 0;
}
