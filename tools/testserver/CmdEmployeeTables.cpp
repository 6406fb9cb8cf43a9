// "GETEMPLOYETABLES" (kind, who): the open tables, deliveries or running
// bills of the list that who selects, laid out by column, then for kinds 1,
// 3 and 4 the name count and the 10-byte names. The reply comes from the
// share's fixture "GETEMPLOYETABLES-<who>.bin" (the reply bytes as the
// terminal receives them) when the tests left one; else the delivery lists
// (who -1, -2, -3) are the deliveries the server holds (the sample's, less
// those voided) and every other list is the tables open on the server.
// Switch of the control file:
//   employee-tables-many 1   1,200 entries and 1,100 names
#include "Commands.h"
#include "OrderStore.h"
#include "Session.h"
#include "sampledata/SampleStaffScreens.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool KindHasNames(int32_t kind) {
    return kind == 1 || kind == 3 || kind == 4;
}

bool IsDeliveryList(int32_t who) {
    return who == -1 || who == -2 || who == -3;
}

bool ReadWhoFixture(const CSession& session, int32_t who, std::vector<uint8_t>& bytes) {
    if (session.ShareFolder().empty())
        return false;
    const std::string path =
        session.ShareFolder() + "/testserver/GETEMPLOYETABLES-" + std::to_string(who) + ".bin";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int16_t CountAt(const std::vector<uint8_t>& bytes, size_t at) {
    int16_t v = 0;
    if (at + 2 <= bytes.size())
        std::memcpy(&v, bytes.data() + at, 2);
    return v;
}

// Sends the reply bytes as the terminal reads them: one field per count and
// per block of entries or names.
bool SendReply(CSession& session, std::vector<uint8_t> bytes, bool withNames) {
    const int16_t n = CountAt(bytes, 0);
    const size_t entryBytes = n > 0 ? static_cast<size_t>(n) * 11 : 0;
    size_t needed = 2 + entryBytes;
    if (bytes.size() < needed)
        bytes.resize(needed, 0);
    if (!session.SendField(bytes.data(), 2))
        return false;
    if (entryBytes > 0 && !session.SendField(bytes.data() + 2, static_cast<int32_t>(entryBytes)))
        return false;
    if (!withNames)
        return true;
    const size_t at = 2 + entryBytes;
    if (bytes.size() < at + 2)
        bytes.resize(at + 2, 0);
    const int16_t m = CountAt(bytes, at);
    const size_t nameBytes = m > 0 ? static_cast<size_t>(m) * 10 : 0;
    if (bytes.size() < at + 2 + nameBytes)
        bytes.resize(at + 2 + nameBytes, 0);
    if (!session.SendField(bytes.data() + at, 2))
        return false;
    return nameBytes == 0 ||
           session.SendField(bytes.data() + at + 2, static_cast<int32_t>(nameBytes));
}

} // namespace

bool HandleGetEmployeeTables(CSession& session) {
    const int32_t kind = session.A();
    const int32_t who = session.B();
    const bool withNames = KindHasNames(kind);
    HoldAskedSampleOrders(session);
    std::vector<uint8_t> bytes;
    if (session.Switch("employee-tables-many", 0) != 0)
        bytes = EncodeEmployeeTables(BuildManyEmployeeTables(), withNames);
    else if (!ReadWhoFixture(session, who, bytes))
        bytes = EncodeEmployeeTables(
            IsDeliveryList(who) ? DeliveriesOnServer() : OpenTablesOnServer(), withNames);
    const int16_t n = CountAt(bytes, 0);
    std::string note = "kind " + std::to_string(kind) + " who " + std::to_string(who) +
                       " entries " + std::to_string(n);
    if (withNames && n >= 0)
        note += " names " + std::to_string(CountAt(bytes, 2 + static_cast<size_t>(n) * 11));
    session.Note(note);
    return SendReply(session, std::move(bytes), withNames);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kEmployeeTablesSwitches[] = {
    {"employee-tables-many", "1", "GETEMPLOYETABLES answers 1,200 entries"},
};
const CSwitchRegistration kEmployeeTablesSwitchesRegistration("CmdEmployeeTables",
                                                              kEmployeeTablesSwitches);
