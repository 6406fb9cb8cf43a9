// The bar dispensing link as the back office answers it, from the sample's
// bar (sampledata/SampleBar.h). Every note names the header words and the
// fields the terminal sent.
//   "GETBARREPORT" (section, shift): int16 count, the 32,000-byte block of
//     the sample's report (the section's entries, all for -1). Switches:
//       bar-report-count N      send N as the count (-1, 0, 2001 ...)
//       bar-report-distinct 1   101 unbalanced entries of PLUs 1..101 at key
//                               2 and the asked section, in place of the
//                               sample's
//   "GETMANUALINVENTORY" (section, 0): int16 count, the block. Switch
//     "manual-inventory-count N" sends N as the count.
//   "DELBARBUFFER", "CLOSEBARSHIFT" (number, 0), "ASSIGNEMPLOYEOP" (0,
//     employee): nothing sent either way.
//   "ADDBARPLUBOTTLEINVENTORY" (PLU, section): float bottles in.
//   "SETPLUCURRENTINVENTORY", "SETPLUSTARTINVENTORY" (PLU, section): int32.
//   "SETBARPLUINVENTORYCALIBRATION" (PLU, 0): int32 tare, int32 ratio x 10.
//   "GETRUNNINGBILLNAMES" (0, 0): int16 count, the names, the numbers.
//     Switch "running-bill-names-count N" sends N as the count and nothing
//     after it.
#include "Commands.h"
#include "Session.h"
#include "inventory/BarRecords.h"
#include "sampledata/SampleBar.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::string Header(const CSession& session, const char* a, const char* b) {
    return std::string(a) + " " + std::to_string(session.A()) + " " + b + " " +
           std::to_string(session.B());
}

bool SendReport(CSession& session, const BarReportBlock& block, int16_t count) {
    return session.SendField(&count, sizeof count) &&
           session.SendField(block.Bytes(), BarReportBlock::kSize);
}

std::string Float(float value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

} // namespace

bool HandleGetBarReport(CSession& session) {
    auto block = std::make_unique<BarReportBlock>();
    int32_t count = BuildSampleBarReport(*block, session.A());
    if (session.Switch("bar-report-distinct", 0) != 0) {
        std::memset(block->Bytes(), 0, BarReportBlock::kSize);
        for (count = 0; count < 101; ++count) {
            BarReportEntry entry;
            entry.Set(session.A(), 2, 1, 0, count + 1, 0, 0);
            block->SetEntry(count, entry);
        }
    }
    session.LoadFixture(block->Bytes(), BarReportBlock::kSize);
    count = static_cast<int32_t>(session.Switch("bar-report-count", count));
    session.Note(Header(session, "section", "shift") + " count " + std::to_string(count));
    return SendReport(session, *block, static_cast<int16_t>(count));
}

bool HandleGetManualInventory(CSession& session) {
    auto block = std::make_unique<BarReportBlock>();
    int32_t count = BuildSampleManualInventory(*block);
    count = static_cast<int32_t>(session.Switch("manual-inventory-count", count));
    session.Note(Header(session, "section", "b") + " count " + std::to_string(count));
    return SendReport(session, *block, static_cast<int16_t>(count));
}

bool HandleBarCommand(CSession& session) {
    session.Note(Header(session, "a", "b"));
    return true;
}

bool HandleAddBottles(CSession& session) {
    float bottles = 0;
    if (!session.ReceiveField(&bottles, sizeof bottles))
        return false;
    session.Note(Header(session, "plu", "section") + " bottles " + Float(bottles));
    return true;
}

bool HandleSetPluInventory(CSession& session) {
    int32_t quantity = 0;
    if (!session.ReceiveField(&quantity, sizeof quantity))
        return false;
    session.Note(Header(session, "plu", "section") + " quantity " + std::to_string(quantity));
    return true;
}

bool HandleCalibration(CSession& session) {
    int32_t tare = 0;
    int32_t ratio = 0;
    if (!session.ReceiveField(&tare, sizeof tare) || !session.ReceiveField(&ratio, sizeof ratio))
        return false;
    session.Note(Header(session, "plu", "b") + " tare " + std::to_string(tare) + " ratio " +
                 std::to_string(ratio));
    return true;
}

bool HandleRunningBillNames(CSession& session) {
    const int64_t forced = session.Switch("running-bill-names-count", -99999);
    if (forced != -99999) {
        const int16_t count = static_cast<int16_t>(forced);
        session.Note("count " + std::to_string(count));
        return session.SendField(&count, sizeof count);
    }
    static const char* const kNames[2] = {"Comptoir", "Terrasse"};
    const int16_t count = 2;
    char names[2][RunningBillNames::kNameSize] = {};
    int16_t numbers[2] = {};
    for (int32_t i = 0; i < 2; ++i) {
        std::strncpy(names[i], kNames[i], RunningBillNames::kNameSize - 1);
        numbers[i] = static_cast<int16_t>(kSampleRunningBills[i]);
    }
    session.Note("count 2");
    return session.SendField(&count, sizeof count) && session.SendField(names, sizeof names) &&
           session.SendField(numbers, sizeof numbers);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kBarSwitches[] = {
    {"bar-report-count", "N", "the bar's reports and lists"},
    {"bar-report-distinct", "1", nullptr},
    {"manual-inventory-count", "N", nullptr},
    {"running-bill-names-count", "N", nullptr},
};
const CSwitchRegistration kBarSwitchesRegistration("CmdBar", kBarSwitches);
