// The requests of the settlement screen's side actions:
//   "INCREASECOPIECLOSEDFACTURE" (0, 0): the int32 bill number; no answer;
//     a kept invoice's copy count goes up by one.
//   "QUELEMPLOYETABLE" (table, 0): the int16 employee holding the table:
//     switch "table-employee N" (default 0), -1 for a table of the switch
//     "table-missing N".
//   "TRANSFERTPAIEMENTDESTINATION" (table, seat): the int32 bill number and
//     the float amount, then the int32 status of the switch
//     "transfer-status N" (default 0).
#include "Commands.h"
#include "Sales.h"
#include "Session.h"
#include "billing/BillWireRecord.h"

#include <cstdint>
#include <cstdio>
#include <string>

bool HandleIncreaseCopy(CSession& session) {
    int32_t billNumber = 0;
    if (!session.ReceiveField(&billNumber, sizeof billNumber))
        return false;
    // A kept invoice counts the copy.
    const serverstore::Bytes* kept = KeptInvoices().Find(billNumber);
    if (kept != nullptr && kept->size() == BillWireRecord::kSize) {
        serverstore::Bytes record = *kept;
        record[BillWireRecord::kCopyCount] =
            static_cast<uint8_t>(record[BillWireRecord::kCopyCount] + 1);
        KeptInvoices().Put(billNumber, record);
    }
    session.Note("bill " + std::to_string(billNumber) + (kept != nullptr ? " copy counted" : ""));
    return true;
}

bool HandleTableEmployee(CSession& session) {
    int16_t employee = static_cast<int16_t>(session.Switch("table-employee", 0));
    if (session.Switch("table-missing", -1) == session.A())
        employee = -1;
    session.Note("table " + std::to_string(session.A()) + " employee " + std::to_string(employee));
    return session.SendField(&employee, sizeof employee);
}

bool HandleTransferDestination(CSession& session) {
    int32_t billNumber = 0;
    float amount = 0;
    if (!session.ReceiveField(&billNumber, sizeof billNumber) ||
        !session.ReceiveField(&amount, sizeof amount))
        return false;
    const int32_t status = static_cast<int32_t>(session.Switch("transfer-status", 0));
    char note[160];
    std::snprintf(note, sizeof note, "table %d seat %d bill %ld amount %.2f status %ld",
                  session.A(), session.B(), static_cast<long>(billNumber),
                  static_cast<double>(amount), static_cast<long>(status));
    session.Note(note);
    return session.SendField(&status, sizeof status);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kSettlementSwitches[] = {
    {"table-employee", "N",
     "QUELEMPLOYETABLE's employee (-1 for table N); TRANSFERTPAIEMENTDESTINATION's status"},
    {"table-missing", "N", nullptr},
    {"transfer-status", "N", nullptr},
};
const CSwitchRegistration kSettlementSwitchesRegistration("CmdSettlement", kSettlementSwitches);
