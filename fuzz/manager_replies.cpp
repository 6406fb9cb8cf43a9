// Fuzzes the manager replies of the statistics, the status screen, the work
// team and the tip team: the same bytes laid over the "BIGREADING" record
// (every block's rows and totals made into a table as the statistics do,
// then printed), the "GETSTATUSSCREEN" figures and a layout taken from the
// input (every line's text), the "GETASSIGNEDEMPLOYEES" count and blocks
// (the team's rules over them) and the "GETTIPTEAM" record (its members and
// shares).
#include "manager/Reading.h"
#include "manager/StatisticsView.h"
#include "manager/StatusScreen.h"
#include "manager/TipTeam.h"
#include "manager/WorkTeam.h"

#include "base/Numbers.h"

#include <cstring>
#include <memory>

namespace {

void Lay(uint8_t* target, size_t length, const uint8_t* data, size_t size) {
    std::memset(target, 0, length);
    std::memcpy(target, data, size < length ? size : length);
}

int32_t IntAt(const uint8_t* data, size_t size, size_t at) {
    int32_t v = 0;
    if (at + 4 <= size)
        std::memcpy(&v, data + at, 4);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto reading = std::make_unique<CReading>();
    static auto departments = std::make_unique<CDepartmentTable>();
    volatile size_t sink = 0;

    // "BIGREADING": one block's 200 rows and totals, as the statistics table;
    // the input's last byte picks the block, so that every block is reached
    // over the inputs without filling four tables for each.
    ReadingRecord* buffer = reading->GetReadingRecord();
    Lay(buffer->Bytes(), ReadingRecord::kSize, data, size);
    const BigReadingRecord big(*buffer);
    sink = sink + static_cast<size_t>(big.GetStatus() & 1);
    using Block = BigReadingRecord::Block;
    const Block blocks[] = {BigReadingRecord::kSalesPerEmployee, BigReadingRecord::kUnitsPerEmployee,
                            BigReadingRecord::kHourlyActivity, BigReadingRecord::kHourlyUnits};
    {
        const Block block = blocks[size > 0 ? data[size - 1] & 3 : 0];
        reading->StartTable("Label", {"a", "b", "c", "d", "e", "f", "g", "h", "i"});
        for (int32_t r = -1; r <= BigReadingRecord::kRows; ++r) {
            const char* c[9];
            for (int32_t v = 0; v < 9; ++v)
                c[v] =
                    FormatMoney(r < 0 ? big.GetTotal(block, v) : big.GetValue(block, r, v), 0, -1);
            const char* percent =
                FormatPayrollPercent(big.GetValue(block, r, 6), big.GetValue(block, r, 4));
            if (r < 0)
                reading->SetTableTotals(percent,
                                        {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
            else
                reading->AddTableRow(percent,
                                     {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
        }
        StatTableRecord* table = reading->GetStatTableRecord();
        for (int32_t column = 0; column < StatTableRecord::kColumns; ++column)
            sink = sink + std::strlen(table->GetCell(table->GetRowCount() - 1, column));
        for (int32_t page = 0; page < 4; ++page)
            sink = sink + static_cast<size_t>(
                              StatHeaderCut(GetStatColumnPage(table->GetColumnCount(), page), 6));
    }

    // "GETSTATUSSCREEN": the figures, and the layout from the input too.
    auto figures = std::make_unique<StatusScreenFigures>();
    Lay(reinterpret_cast<uint8_t*>(figures->amounts), sizeof figures->amounts, data, size);
    if (size > sizeof figures->amounts)
        Lay(reinterpret_cast<uint8_t*>(figures->counts), sizeof figures->counts,
            data + sizeof figures->amounts, size - sizeof figures->amounts);
    if (size > sizeof figures->amounts + sizeof figures->counts)
        Lay(reinterpret_cast<uint8_t*>(figures->texts), sizeof figures->texts,
            data + sizeof figures->amounts + sizeof figures->counts,
            size - sizeof figures->amounts - sizeof figures->counts);
    StatusScreenLayout layout;
    for (int32_t i = 0; i < 120; ++i) {
        layout.kinds[i] = IntAt(data, size, static_cast<size_t>(i) * 4) & 0x0F;
        layout.first[i] = IntAt(data, size, 480 + static_cast<size_t>(i) * 4);
        layout.second[i] = IntAt(data, size, 960 + static_cast<size_t>(i) * 4);
    }
    char label[16] = {};
    std::memcpy(label, figures->texts[0], 15);
    for (int32_t i = -1; i <= 120; ++i)
        sink = sink + FormatStatusLine(i, label, layout, *figures, *departments).text.size();

    // "GETASSIGNEDEMPLOYEES": the team, then the assignable ids.
    AssignedTeamRecord block;
    Lay(block.Bytes(), AssignedTeamRecord::kSize, data, size);
    TeamIdBlock assignable;
    Lay(assignable.Bytes(), TeamIdBlock::kSize, data + (size > 2 ? 2 : 0), size > 2 ? size - 2 : 0);
    const int32_t count = static_cast<int16_t>(IntAt(data, size, 0));
    WorkTeam team;
    team.Take(count, block);
    uint8_t filter[200];
    BuildAddFilter(team, true, static_cast<int16_t>(IntAt(data, size, 2)), assignable, filter);
    sink = sink + filter[size % 200] +
           static_cast<size_t>(ChooseTeamRedirection(true, 0, count, block.GetRedirection()) + 1);
    team.Remove(count);
    team.Remove(0);
    team.UseLastTeam();
    team.Add(count);
    TeamIdBlock members;
    team.FillMembers(members);
    sink = sink + static_cast<size_t>(members.GetId(0));

    // "GETTIPTEAM": the members with and without points, and their shares.
    TipTeamRecord& tips = reading->GetTipTeamRecord();
    Lay(tips.Bytes(), TipTeamRecord::kSize, data, size);
    for (bool withoutPoints : {false, true}) {
        const TipTeamMembers listed = ListTipTeamMembers(tips, withoutPoints);
        for (int32_t p : listed.points)
            sink = sink + static_cast<size_t>(TipTeamShare(p, listed.total));
    }
    return 0;
}
