/*
 * Sends bills, redistributions and cancellations to the server and fetches a bill or its line
 * remarks back. Each exchange opens a named request on g_serverLink and moves its blocks in a
 * fixed order, giving up when the link is null or the request does not open. SendBill also keeps a
 * journal entry around its transfer, and CBill::ConvertWireRecord turns bills into wire records
 * and back. FetchLineRemarks fills the remarks kept in the bill, which GetLineRemark then reads
 * without another request.
 */
#include "billing/InvoiceRequests.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/BillWireRecord.h"
#include "data/CommerceSetup.h"
#include "data/StationJournal.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "staff/EmployeeTable.h"

#include <cstring>
#include <memory>

namespace {

// The department a request reports for an employee: the employee's own, or
// the station's default when the employee has none.
int32_t DepartmentOf(int32_t employee) {
    if (g_employeeTable.HasNoDepartment(employee))
        return g_commerceSetup.GetDefaultDepartment();
    return g_employeeTable.GetDepartment(employee);
}

} // namespace

int32_t SendBill(CBill& bill, SettlementMode mode) {
    // Runs before the mode check, so modes that send nothing still get their club charge synced.
    g_clubMember.SyncBillCharge(bill);
    if (mode != SettlementMode::ClosedBill && mode != SettlementMode::RecalledInvoice &&
        mode != SettlementMode::RecalledQueueLane)
        return 0;
    auto record = std::make_unique<BillWireRecord>();
    CBill::ConvertWireRecord(bill, *record, 0);
    if (g_serverLink == nullptr)
        return 0;
    // The invoice is journaled as it goes, so that the next start sends it
    // again when this save breaks; the server keeps an invoice by its number.
    const int32_t cursor = bill.GetInvoiceCursor();
    const CStationJournal::Field recordField = {record->Bytes(),
                                                static_cast<int32_t>(BillWireRecord::kSize)};
    uint32_t entry = 0;
    if (mode == SettlementMode::ClosedBill) {
        entry = g_stationJournal.BeginSave("PUTCLOSEDTABLE", 0, 0, 0,
                                           CStationJournal::SaveReply::None, {recordField});
        if (g_serverLink->OpenRequest("PUTCLOSEDTABLE", 0, 0) == 0) {
            g_stationJournal.Finish(entry);
            return 0;
        }
    } else {
        const int16_t employee = static_cast<int16_t>(bill.GetRequestEmployee());
        // The journal fields stand in the order of the wire blocks, the cursor before the record,
        // so both must change together.
        entry = g_stationJournal.BeginSave(
            "PUTINVOICE", 0, employee, 0, CStationJournal::SaveReply::None,
            {{&cursor, static_cast<int32_t>(sizeof cursor)}, recordField});
        if (g_serverLink->OpenRequest("PUTINVOICE", 0, employee) == 0) {
            g_stationJournal.Finish(entry);
            return 0;
        }
        g_serverLink->SendBlock(&cursor, sizeof cursor);
    }
    g_serverLink->SendBlock(record->Bytes(), BillWireRecord::kSize);
    g_serverLink->CloseRequest();
    // Finished only after the request is closed: a transfer that breaks off earlier leaves the
    // entry in the journal.
    g_stationJournal.Finish(entry);
    return 1;
}

int32_t FetchBillByInvoice(CBill& bill, int32_t invoiceNumber, int32_t employee) {
    // Keeps the number within -1..199, so 250 becomes 199 and -7 becomes -1. The bill is given it
    // even when the fetch then fails, and SendBill reads it back for the PUTINVOICE request.
    int32_t requestEmployee = ClampInt(-1, employee, 199);
    bill.SetRequestEmployee(requestEmployee);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETTABLEBYFACTURE", 0, static_cast<int16_t>(requestEmployee)) ==
            0)
        return 0;
    g_serverLink->SendBlock(&invoiceNumber, sizeof invoiceNumber);
    // The order document reads the reply as a table opening: a closed bill
    // into record, an open order into the document, or who holds the table
    // (the record's bill number then -1). It closes the request.
    auto record = std::make_unique<BillWireRecord>();
    if (g_orderDoc.OpenTable(0, employee, 2, 0, record->Bytes(), 0, 0) != 0) {
        // A bill number other than 0 means a closed bill came into the record; with 0 the reply
        // was an open order.
        if (record->GetBillNumber() != 0) {
            CBill::ConvertWireRecord(bill, *record, 1);
            return 1;
        }
        return 2;
    }
    return record->GetBillNumber() == -1 ? 3 : 0;
}

int32_t SendRedistribution(const CBill*, int32_t invoiceNumber, const uint8_t* table400,
                           int32_t value, int32_t ownerEmployee, int32_t lastEmployee,
                           int32_t trainee) {
    int32_t department = DepartmentOf(ownerEmployee);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("ADDREDISTRIBUEE", static_cast<int16_t>(ownerEmployee),
                                  static_cast<int16_t>(lastEmployee)) == 0)
        return 0;
    // The block has a fixed size: without a table, 400 zero bytes go out, so the fields after it
    // keep their place.
    uint8_t table[400] = {};
    if (table400 != nullptr)
        std::memcpy(table, table400, sizeof table);
    g_serverLink->SendBlock(&invoiceNumber, sizeof invoiceNumber);
    g_serverLink->SendBlock(table, sizeof table);
    g_serverLink->SendBlock(&value, sizeof value);
    g_serverLink->SendBlock(&department, sizeof department);
    g_serverLink->SendBlock(&trainee, sizeof trainee);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t SendCancelledBill(const CBill& bill, int32_t value) {
    int32_t employee = bill.GetEmployeeNumber();
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("ADDCANCELLED", static_cast<int16_t>(employee),
                                  static_cast<int16_t>(value)) == 0)
        return 0;
    // Copied into variables of the exact wire widths: 4, 2, 1, 1, 4 and 4 bytes, 16 in all.
    // Widening one would shift what follows it.
    int32_t number = bill.GetBillNumber();
    int16_t table = bill.GetTableNumber();
    uint8_t subKind = bill.Data().GetSubKind();
    uint8_t kind = static_cast<uint8_t>(bill.GetKind());
    int32_t department = DepartmentOf(employee);
    int32_t training = bill.IsTrainingBill() ? 1 : 0;
    g_serverLink->SendBlock(&number, sizeof number);
    g_serverLink->SendBlock(&table, sizeof table);
    g_serverLink->SendBlock(&subKind, sizeof subKind);
    g_serverLink->SendBlock(&kind, sizeof kind);
    g_serverLink->SendBlock(&department, sizeof department);
    g_serverLink->SendBlock(&training, sizeof training);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t CBill::FetchLineRemarks() {
    uint16_t codes[BillDataBlock::kLines] = {};
    int32_t n = 0;
    for (int32_t i = 0; i < BillDataBlock::kLines; ++i) {
        if (!IsLineBillable(i))
            continue;
        if (IsItemLine(i))
            codes[i] = static_cast<uint16_t>(GetLineItemId(i) + 1);
        n = i + 1;
    }
    // Cleared before the request, so after a failure GetLineRemark gives null instead of remarks
    // from an earlier fetch.
    m_lineRemarksPresent = 0;
    if (n == 0 || g_serverLink == nullptr)
        return 0;
    if (g_serverLink->OpenRequest("GETCOMPLEMENTARYITEMINFO", static_cast<int16_t>(n), 0) == 0)
        return 0;
    g_serverLink->SendBlock(codes, 2 * n);
    std::memset(m_lineRemarks, 0, sizeof m_lineRemarks);
    g_serverLink->ReceiveBlock(m_lineRemarks, kLineRemarkSize * n);
    g_serverLink->CloseRequest();
    m_lineRemarksPresent = 1;
    return 0;
}

// Answers for the first billable line with the item, so repeated items share that line's remark.
// Remarks are kept by line index and fit only while the lines stand as they were when fetched. The
// text is in a scratch buffer; copy it to keep it.
const char* CBill::GetLineRemark(uint16_t itemId) const {
    if (m_lineRemarksPresent == 0)
        return nullptr;
    for (int32_t i = 0; i < BillDataBlock::kLines; ++i) {
        if (!IsLineBillable(i) || !IsItemLine(i) || GetLineItemId(i) != itemId)
            continue;
        // The server's 25 bytes may fill the field without a NUL.
        char* out = NextScratchBuffer();
        std::memcpy(out, m_lineRemarks[i], kLineRemarkSize);
        out[kLineRemarkSize] = 0;
        return out;
    }
    return nullptr;
}
