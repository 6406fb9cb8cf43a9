// The time cards, kept by the test server in its durable store (a saved card
// and schedule are found again after a restart; the break types stay the
// sample's or the fixture's):
//   "HORODATEUR" (mode, employee)
//     mode 0: the employee's card (7,040 bytes), schedule (960), busy flag
//       (1) and break types (1,080). The first load of an employee takes the
//       share's fixture "HORODATEUR-<employee>.bin" (card, schedule and break
//       types back to back) when the tests left one, else the sample's card.
//       Switch "timecard-busy E" (repeatable) reports employee E's card busy.
//     mode 1: receives card and schedule and keeps them for the next load.
//       The note names each record that changed with its punches, actual
//       punches, reasons, job slot, flags, breaks and editor.
//     mode 2: nothing is exchanged.
#include "Commands.h"
#include "Session.h"
#include "Store.h"
#include "sampledata/SampleTimeClock.h"
#include "staff/TimeCard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

std::map<int32_t, std::unique_ptr<CTimeCard>>& Cards() {
    static std::map<int32_t, std::unique_ptr<CTimeCard>> cards;
    return cards;
}

// The cards saved, card and schedule back to back, in the durable store.
serverstore::CTopic& SavedCards() {
    static serverstore::CTopic saved("time-cards", nullptr);
    return saved;
}

CTimeCard& CardOf(const CSession& session, int32_t employee) {
    std::unique_ptr<CTimeCard>& card = Cards()[employee];
    if (card)
        return *card;
    card = std::make_unique<CTimeCard>();
    BuildSampleTimeCard(employee, *card);
    const serverstore::Bytes* saved = SavedCards().Find(employee);
    if (saved != nullptr &&
        saved->size() == static_cast<size_t>(CTimeCard::kCardSize + CTimeCard::kScheduleSize)) {
        card->SetCardBytes(saved->data());
        card->SetScheduleBytes(saved->data() + CTimeCard::kCardSize);
        return *card;
    }
    if (!session.ShareFolder().empty()) {
        const std::string path = session.ShareFolder() + "/testserver/" + CTimeCard::kKeyword +
                                 "-" + std::to_string(employee) + ".bin";
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string bytes(
                CTimeCard::kCardSize + CTimeCard::kScheduleSize + CTimeCard::kBreakTypesSize, '\0');
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
            card->SetCardBytes(raw);
            card->SetScheduleBytes(raw + CTimeCard::kCardSize);
            std::memcpy(card->GetBreakTypes(),
                        raw + CTimeCard::kCardSize + CTimeCard::kScheduleSize,
                        CTimeCard::kBreakTypesSize);
        }
    }
    return *card;
}

bool IsBusy(const CSession& session, int32_t employee) {
    for (const std::string& line : session.SwitchLines("timecard-busy"))
        if (std::atoi(line.c_str()) == employee)
            return true;
    return false;
}

std::string Describe(int32_t index, const TimeCardRecord& r) {
    char text[400];
    int n = std::snprintf(text, sizeof text,
                          "record %d in %d out %d actual %d %d reasons %d %d job %d flags %d "
                          "editor %d breaks",
                          index, r.GetPunchIn(), r.GetPunchOut(), r.GetActualPunchIn(),
                          r.GetActualPunchOut(), r.GetPunchInReason(), r.GetPunchOutReason(),
                          r.GetJobSlot(), r.GetFlags(), r.GetEditor());
    std::string out(text, n > 0 ? static_cast<size_t>(n) : 0);
    for (int32_t slot = 0; slot < TimeCardRecord::kBreakCount; ++slot) {
        const TimeCardBreak b = r.GetBreak(slot);
        if (!b.IsUsed())
            continue;
        std::snprintf(text, sizeof text, " %d/%d/%d", b.GetStart(), b.GetType(), b.GetMinutes());
        out += text;
    }
    return out;
}

} // namespace

bool HandleTimeCard(CSession& session) {
    const int32_t employee = session.B();
    const int16_t mode = session.A();
    if (mode == CTimeCard::kModeLoad) {
        CTimeCard& card = CardOf(session, employee);
        uint8_t cardBytes[CTimeCard::kCardSize];
        uint8_t schedule[CTimeCard::kScheduleSize];
        card.GetCardBytes(cardBytes);
        card.GetScheduleBytes(schedule);
        const uint8_t busy = IsBusy(session, employee) ? 1 : 0;
        session.Note("load " + std::to_string(employee) + (busy != 0 ? " busy" : ""));
        return session.SendField(cardBytes, CTimeCard::kCardSize) &&
               session.SendField(schedule, CTimeCard::kScheduleSize) &&
               session.SendField(&busy, 1) &&
               session.SendField(card.GetBreakTypes(), CTimeCard::kBreakTypesSize);
    }
    if (mode == CTimeCard::kModeSave) {
        uint8_t cardBytes[CTimeCard::kCardSize];
        uint8_t schedule[CTimeCard::kScheduleSize];
        if (!session.ReceiveField(cardBytes, CTimeCard::kCardSize) ||
            !session.ReceiveField(schedule, CTimeCard::kScheduleSize))
            return false;
        CTimeCard& card = CardOf(session, employee);
        CTimeCard received;
        received.SetCardBytes(cardBytes);
        std::string note = "save " + std::to_string(employee);
        for (int32_t i = 0; i < CTimeCard::kRecordCount; ++i) {
            if (std::memcmp(received.Record(i).Bytes(), card.Record(i).Bytes(),
                            TimeCardRecord::kSize) != 0)
                note += "; " + Describe(i, received.Record(i));
        }
        card.SetCardBytes(cardBytes);
        card.SetScheduleBytes(schedule);
        serverstore::Bytes saved(cardBytes, cardBytes + CTimeCard::kCardSize);
        saved.insert(saved.end(), schedule, schedule + CTimeCard::kScheduleSize);
        SavedCards().Put(employee, saved);
        session.Note(note);
        return true;
    }
    session.Note("release " + std::to_string(employee));
    return true;
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kTimeClockSwitches[] = {
    {"timecard-busy", "E", "employee E's time card busy"},
};
const CSwitchRegistration kTimeClockSwitchesRegistration("CmdTimeClock", kTimeClockSwitches);
