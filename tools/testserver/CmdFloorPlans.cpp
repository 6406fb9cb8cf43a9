// "GETGSTTABLE" (0, employee): the floor plans. A uint16 count, then per plan
// a uint16 plan number and the plan's 38,478 bytes, each its own field. The
// plans are the sample's (dining room and terrace), or those of the share's
// fixture file, which holds the 100 plans as "plntable.dat" does; every plan
// with a name is sent. Switches:
//   gsttable-count N          send N as the count and only the first N plans
//   gsttable-extra NUMBER NAME  one more entry under NUMBER (any uint16, sent
//                             even above 99): a copy of the first plan named
//                             NAME; each line adds one, in order
#include "Commands.h"
#include "Session.h"
#include "sampledata/SampleFloorPlans.h"
#include "tables/FloorPlanTable.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PlanEntry {
    uint16_t number;
    std::vector<uint8_t> record;
};

std::vector<uint8_t> PlanBytes(CFloorPlanTable& plans, int32_t plan) {
    const uint8_t* bytes = plans.GetPlan(plan).Bytes();
    return std::vector<uint8_t>(bytes, bytes + FloorPlanRecord::kSize);
}

} // namespace

bool HandleFloorPlans(CSession& session) {
    CFloorPlanTable plans;
    BuildSampleFloorPlans(plans);
    std::vector<uint8_t> fixture(CFloorPlanTable::kPlansSize, 0);
    if (session.LoadFixture(fixture.data(), CFloorPlanTable::kPlansSize))
        std::copy(fixture.begin(), fixture.end(), plans.GetPlanData());

    std::vector<PlanEntry> entries;
    for (int32_t p = 0; p < CFloorPlanTable::kPlanCount; ++p)
        if (plans.HasPlanName(p) != 0)
            entries.push_back({static_cast<uint16_t>(p), PlanBytes(plans, p)});
    for (const std::string& line : session.SwitchLines("gsttable-extra")) {
        std::istringstream in(line);
        long number = 0;
        std::string name;
        in >> number >> name;
        FloorPlanRecord copy = plans.GetPlan(0);
        copy.SetName(name.c_str());
        entries.push_back({static_cast<uint16_t>(number),
                           std::vector<uint8_t>(copy.Bytes(), copy.Bytes() + copy.kSize)});
    }
    int64_t count = session.Switch("gsttable-count", static_cast<int64_t>(entries.size()));
    if (count < 0 || count > static_cast<int64_t>(entries.size()))
        count = static_cast<int64_t>(entries.size());
    entries.resize(static_cast<size_t>(count));

    uint16_t sent = static_cast<uint16_t>(count);
    if (!session.SendField(&sent, sizeof sent))
        return false;
    std::string note = "plans";
    for (const PlanEntry& entry : entries) {
        if (!session.SendField(&entry.number, sizeof entry.number) ||
            !session.SendField(entry.record.data(), static_cast<int32_t>(entry.record.size())))
            return false;
        note += " " + std::to_string(entry.number);
    }
    session.Note(note);
    return true;
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kFloorPlansSwitches[] = {
    {"gsttable-count", "N", "GETGSTTABLE's count / one more entry"},
    {"gsttable-extra", "NUMBER NAME ...", nullptr},
};
const CSwitchRegistration kFloorPlansSwitchesRegistration("CmdFloorPlans", kFloorPlansSwitches);
