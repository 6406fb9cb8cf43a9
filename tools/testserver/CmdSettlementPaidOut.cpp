// "PUTPAIDOUT" (0, 0): the 79-byte expense record; nothing is answered. The
// note gives its fields: operator, employee, net amount, the five taxes,
// reference, supplier and department; the record joins the durable store's
// journal of paid-outs.
#include "Session.h"
#include "Store.h"
#include "billing/PaidOut.h"

#include <cstdio>
#include <string>

bool HandlePutPaidOut(CSession& session) {
    PaidOutRecord record;
    if (!session.ReceiveField(record.Bytes(), PaidOutRecord::kSize))
        return false;
    char reference[PaidOutRecord::kReferenceSize + 1];
    record.CopyText(PaidOutRecord::kReference, PaidOutRecord::kReferenceSize, reference,
                    sizeof reference);
    char note[300];
    int used = std::snprintf(note, sizeof note, "operator %d employee %d net %.2f taxes",
                             record.GetInt16(PaidOutRecord::kOperator),
                             record.GetInt16(PaidOutRecord::kEmployee),
                             static_cast<double>(record.GetFloat(PaidOutRecord::kNetAmount)));
    for (size_t i = 0; i < 5; ++i)
        used += std::snprintf(note + used, sizeof note - static_cast<size_t>(used), " %.2f",
                              static_cast<double>(record.GetFloat(PaidOutRecord::kTaxes + 4 * i)));
    std::snprintf(note + used, sizeof note - static_cast<size_t>(used),
                  " reference %s supplier %d department %d", reference,
                  record.GetInt16(PaidOutRecord::kSupplier),
                  record.GetInt8(PaidOutRecord::kDepartment));
    session.Note(note);
    serverstore::Append("paid-outs", record.Bytes(), PaidOutRecord::kSize);
    return true;
}
