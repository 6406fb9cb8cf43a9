// The paid-in's requests.
// "NUMEROFACTURES" (1, 0): nothing received; answers the next invoice number
// of a counter that starts at the switch "invoice-number N" (default: the
// number after the sample's closed invoices).
// "AJOUTEFACTURE" (lookup flag, employee): the bill's raw 19,370-byte data
// block; answers the status byte of the switch "paidin-status N" (default
// 0). The note gives the bill number, the five slots (mode:amount:reference),
// the reference-flag byte and the reference text. An accepted paid-in joins
// the durable store's journal, and its slots move the money of the bill's
// employee (header b): the paid-in mode's negative amount and what paid it,
// as the drawer summary counts them. It also closes the gift card activation
// or load whose transaction id it holds (a retry of one still open is not
// applied twice). A paid-in of a bill number it holds already is answered
// as accepted and taken no second time.
#include "Commands.h"
#include "Sales.h"
#include "Session.h"
#include "SmartCardLoads.h"
#include "Store.h"
#include "billing/BillDataBlock.h"
#include "sampledata/SampleBilling.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

bool HandleInvoiceNumber(CSession& session) {
    // The counter is kept in the store: a restarted server never hands out
    // a number twice.
    int64_t next = serverstore::Number("next-invoice", -1);
    if (next < 0)
        next = session.Switch("invoice-number", kSampleNextInvoice);
    // A count of invoices takes that many numbers; with 999 a quick-service
    // ticket byte ("ticket-number" switch, 7) comes first.
    const int32_t count = session.A() > 0 ? session.A() : 1;
    const int32_t number = static_cast<int32_t>(next);
    serverstore::SetNumber("next-invoice", next + count);
    session.Note("number " + std::to_string(number));
    if (session.B() == 999) {
        const uint8_t ticket = static_cast<uint8_t>(session.Switch("ticket-number", 7));
        if (!session.SendField(&ticket, sizeof ticket))
            return false;
    }
    return session.SendField(&number, sizeof number);
}

bool HandleAddPaidIn(CSession& session) {
    auto block = std::make_unique<BillDataBlock>();
    if (!session.ReceiveField(block->Bytes(), BillDataBlock::kSize))
        return false;
    std::string note = "bill " + std::to_string(block->GetBillNumber()) + " slots";
    for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
        char one[80];
        std::snprintf(one, sizeof one, " %u:%.2f:%ld", block->GetPaymentMode(slot),
                      static_cast<double>(block->GetPaymentAmount(slot)),
                      static_cast<long>(block->GetPaymentReference(slot)));
        note += one;
    }
    char reference[BillDataBlock::kDiscountReferenceSize + 1] = {};
    block->CopyText(BillDataBlock::kDiscountReference, BillDataBlock::kDiscountReferenceSize,
                    reference, sizeof reference);
    note += " flag " + std::to_string(block->GetPaidInReferenceFlag()) + " reference " + reference;
    // A paid-in sent again under the bill number it already holds (its
    // reply lost, the terminal's next start sends it as it was) is taken
    // once: accepted again, recorded and counted no second time.
    const int32_t bill = block->GetBillNumber();
    const std::string key = "paid-in " + std::to_string(bill);
    const bool held = bill > 0 && serverstore::Number(key.c_str(), 0) != 0;
    session.Note(held ? note + " again" : note);
    const uint8_t status = static_cast<uint8_t>(session.Switch("paidin-status", 0));
    if (status == 0 && !held) {
        if (bill > 0)
            serverstore::SetNumber(key.c_str(), 1);
        serverstore::Append("paid-ins", block->Bytes(), BillDataBlock::kSize);
        uint8_t modes[BillDataBlock::kSlots];
        float amounts[BillDataBlock::kSlots];
        for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
            modes[slot] = block->GetPaymentMode(slot);
            amounts[slot] = block->GetPaymentAmount(slot);
            if (block->GetPaymentTrxId(slot) != 0)
                CloseSmartCardLoad(block->GetPaymentTrxId(slot));
        }
        RecordMovement(session.B(), modes, amounts, BillDataBlock::kSlots);
    }
    return session.SendField(&status, sizeof status);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kPaidInSwitches[] = {
    {"invoice-number", "N",
     "the first number NUMEROFACTURES hands out; its quick-service ticket byte"},
    {"ticket-number", "N", nullptr},
    {"paidin-status", "N", "AJOUTEFACTURE's status (1 the reference exists)"},
};
const CSwitchRegistration kPaidInSwitchesRegistration("CmdPaidIn", kPaidInSwitches);
