// The manager functions' requests. The settings requests get no reply; each
// handler receives what the terminal sends and notes the fields it decoded.
// "GETFACTUREGROUPE" answers from the group invoices recorded with
// "ADDFACTUREGROUPE" (kept in the share's "testserver/groupinvoices" folder),
// else from the fixture "GETFACTUREGROUPE.bin" when the tests left one, else
// from the sample: contract 0 exists with three dates, any other is -1.
#include "Session.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int32_t kGroupInvoiceSize = 140;

std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string GroupInvoicePath(const CSession& session, int32_t contract) {
    return session.ShareFolder() + "/testserver/groupinvoices/" + std::to_string(contract) + ".bin";
}

// The sample's group invoice of contract 0: 1,500.00 for 40 guests on 14, 15
// and 16 June 2025 (UTC midnights), confirmed on 4 June 2025.
void FillSampleGroupInvoice(int32_t contract, uint8_t* record) {
    std::memset(record, 0, kGroupInvoiceSize);
    int32_t number = contract == 0 ? 0 : -1;
    std::memcpy(record, &number, 4);
    if (contract != 0)
        return;
    const float amount = 1500.0f;
    const int32_t guests = 40;
    const int32_t dates[3] = {1749859200, 1749945600, 1750032000};
    const int32_t confirmed = 1749000000;
    std::memcpy(record + 4, &amount, 4);
    std::memcpy(record + 8, &guests, 4);
    for (int32_t k = 0; k < 3; ++k)
        std::memcpy(record + 12 + 8 * k, &dates[k], 4);
    std::memcpy(record + 36, &confirmed, 4);
}

} // namespace

// "TRANSFERSERVER" (table, receiver): the sending employee.
bool HandleTransferServer(CSession& session) {
    int16_t sender = 0;
    if (!session.ReceiveField(&sender, sizeof sender))
        return false;
    session.Note("table " + std::to_string(session.A()) + " to " + std::to_string(session.B()) +
                 " by " + std::to_string(sender));
    return true;
}

// "ORDERBATCHLIST" (0, employee): 20 table slots, then the count.
bool HandleOrderBatchList(CSession& session) {
    int32_t slots[20] = {};
    int32_t count = 0;
    if (!session.ReceiveField(slots, sizeof slots) || !session.ReceiveField(&count, sizeof count))
        return false;
    std::string note = "slots";
    for (int32_t slot : slots)
        note += " " + std::to_string(slot);
    note += " count " + std::to_string(count);
    session.Note(note);
    return true;
}

// The settings requests without fields: "ACTIVERLOTPRIXFORCE",
// "DESACTIVERLOTPRIXFORCE", "SETTERMINALDEPARTMENT" (noted with the
// station of the header) and "SETEMPLOYEEPAGERNUMBER".
bool HandleManagerSetting(CSession& session) {
    session.Note("station " + std::to_string(session.Station()) + " a " +
                 std::to_string(session.A()) + " b " + std::to_string(session.B()));
    return true;
}

// "ADDEMPLOYEEMEALCHARGE" and "ADDEMPLOYEECASHADVANCE" (served, payer): the
// employee who records it, then the amount.
bool HandleEmployeeAmount(CSession& session) {
    int16_t by = 0;
    float amount = 0;
    if (!session.ReceiveField(&by, sizeof by) || !session.ReceiveField(&amount, sizeof amount))
        return false;
    session.Note("for " + std::to_string(session.A()) + " paid by " + std::to_string(session.B()) +
                 " by " + std::to_string(by) + " amount " + Number(amount));
    return true;
}

bool HandleGetGroupInvoice(CSession& session) {
    int32_t contract = 0;
    if (!session.ReceiveField(&contract, sizeof contract))
        return false;
    uint8_t record[kGroupInvoiceSize] = {};
    std::ifstream stored(GroupInvoicePath(session, contract), std::ios::binary);
    const char* source = "stored";
    if (stored) {
        stored.read(reinterpret_cast<char*>(record), kGroupInvoiceSize);
    } else if (session.LoadFixture(record, kGroupInvoiceSize)) {
        source = "fixture";
    } else {
        FillSampleGroupInvoice(contract, record);
        source = "sample";
    }
    int32_t answered = 0;
    std::memcpy(&answered, record, 4);
    session.Note("contract " + std::to_string(contract) + " " + source + " answers " +
                 std::to_string(answered));
    return session.SendField(record, kGroupInvoiceSize);
}

bool HandleAddGroupInvoice(CSession& session) {
    uint8_t record[kGroupInvoiceSize] = {};
    if (!session.ReceiveField(record, kGroupInvoiceSize))
        return false;
    int32_t contract = 0;
    float amount = 0;
    int32_t guests = 0;
    std::memcpy(&contract, record, 4);
    std::memcpy(&amount, record + 4, 4);
    std::memcpy(&guests, record + 8, 4);
    std::string note = "contract " + std::to_string(contract) + " amount " + Number(amount) +
                       " guests " + std::to_string(guests) + " dates";
    for (int32_t k = 0; k < 3; ++k) {
        int32_t date = 0;
        std::memcpy(&date, record + 12 + 8 * k, 4);
        note += " " + std::to_string(date);
    }
    if (!session.ShareFolder().empty()) {
        const std::string folder = session.ShareFolder() + "/testserver";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/groupinvoices").c_str(), 0755);
        std::ofstream out(GroupInvoicePath(session, contract), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(record), kGroupInvoiceSize);
    }
    session.Note(note);
    return true;
}
