// The invoices the recall loops walk: the sample's closed invoice 5001 and
// the next ones up to the switch "recall-invoices N" (default the sample's
// kSampleClosedInvoiceCount), in time order, all of employee 7, then the
// invoices the run closed (Sales.h), in the order of their numbers; the
// switch "recall-invoices 0" leaves no sample invoice and "recall-first N"
// numbers the first one N instead of 5001.
//   "GETINVOICE" (first, employee): the int32 cursor (999,999,999 the
//     latest, 0.. a place in the list, -r - 1 invoice r), then the int16
//     status (1 found) and the 19,236-byte record with its place as the
//     cursor (bytes 11229) and the last-in-list flag (byte 11233).
//   "GETORDERCHRONO" (0, 0): an invoice number, then its place (-1 none).
//   "GETFACTURECHRONO" (0, 0): a place (-1 the latest), then the 21-byte
//     entry (invoice number, not-found flag at byte 8, employee at 9) and
//     the place answered.
#include "Commands.h"
#include "Sales.h"
#include "Session.h"
#include "billing/Bill.h"
#include "billing/BillWireRecord.h"
#include "sampledata/SampleBilling.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

int32_t SampleCount(const CSession& session) {
    return static_cast<int32_t>(session.Switch("recall-invoices", kSampleClosedInvoiceCount));
}

int32_t FirstInvoice(const CSession& session) {
    return static_cast<int32_t>(session.Switch("recall-first", kSampleClosedInvoice));
}

// The invoices the run closed, after the sample's in the list: those of the
// store outside the sample's numbers, in the order of their numbers.
std::vector<int32_t> RunInvoices(const CSession& session) {
    std::vector<int32_t> numbers;
    const int32_t first = FirstInvoice(session);
    const int32_t count = SampleCount(session);
    for (const auto& [number, record] : KeptInvoices().All())
        if ((number < first || number >= first + count) && record.size() == BillWireRecord::kSize)
            numbers.push_back(static_cast<int32_t>(number));
    return numbers;
}

int32_t InvoiceCount(const CSession& session) {
    return SampleCount(session) + static_cast<int32_t>(RunInvoices(session).size());
}

// The invoice number at a place of the list.
int32_t InvoiceAt(const CSession& session, int32_t place) {
    const int32_t count = SampleCount(session);
    if (place < count)
        return FirstInvoice(session) + place;
    const std::vector<int32_t> run = RunInvoices(session);
    return run[static_cast<size_t>(place - count)];
}

// The place of an invoice in the list, -1 when it is not there.
int32_t PlaceOf(const CSession& session, int32_t invoice) {
    const int32_t sample = invoice - FirstInvoice(session);
    if (sample >= 0 && sample < SampleCount(session))
        return sample;
    const std::vector<int32_t> run = RunInvoices(session);
    for (size_t i = 0; i < run.size(); ++i)
        if (run[i] == invoice)
            return SampleCount(session) + static_cast<int32_t>(i);
    return -1;
}

} // namespace

bool HandleGetInvoice(CSession& session) {
    int32_t cursor = 0;
    if (!session.ReceiveField(&cursor, sizeof cursor))
        return false;
    const int32_t count = InvoiceCount(session);
    int32_t place = cursor;
    if (cursor == 999999999)
        place = count - 1;
    else if (cursor < 0)
        place = PlaceOf(session, -cursor - 1);
    session.Note("first " + std::to_string(session.A()) + " employee " +
                 std::to_string(session.B()) + " cursor " + std::to_string(cursor) + " place " +
                 std::to_string(place));
    const int16_t status = (place >= 0 && place < count) ? 1 : 0;
    if (!session.SendField(&status, sizeof status))
        return false;
    if (status != 1)
        return true;
    auto wire = std::make_unique<BillWireRecord>();
    const serverstore::Bytes* kept = KeptInvoices().Find(InvoiceAt(session, place));
    if (place >= SampleCount(session) && kept != nullptr) {
        std::memcpy(wire->Bytes(), kept->data(), BillWireRecord::kSize);
    } else {
        auto bill = std::make_unique<CBill>();
        BuildSampleClosedBill(*bill);
        bill->Data().SetBillNumber(InvoiceAt(session, place));
        CBill::ConvertWireRecord(*bill, *wire, 0);
    }
    wire->SetInt32(BillWireRecord::kInvoiceCursor, place);
    wire->SetUInt8(BillWireRecord::kLastInList, place == count - 1 ? 1 : 0);
    return session.SendField(wire->Bytes(), BillWireRecord::kSize);
}

bool HandleOrderChrono(CSession& session) {
    int32_t invoice = 0;
    if (!session.ReceiveField(&invoice, sizeof invoice))
        return false;
    const int32_t position = PlaceOf(session, invoice);
    session.Note("invoice " + std::to_string(invoice) + " position " + std::to_string(position));
    return session.SendField(&position, sizeof position);
}

bool HandleInvoiceChrono(CSession& session) {
    int32_t position = 0;
    if (!session.ReceiveField(&position, sizeof position))
        return false;
    const int32_t count = InvoiceCount(session);
    if (position == -1)
        position = count - 1;
    uint8_t entry[21] = {};
    const bool found = position >= 0 && position < count;
    const int32_t invoice = found ? InvoiceAt(session, position) : FirstInvoice(session) + position;
    int16_t employee = kSampleClosedEmployee;
    const serverstore::Bytes* kept = found ? KeptInvoices().Find(invoice) : nullptr;
    if (position >= SampleCount(session) && kept != nullptr)
        std::memcpy(&employee, kept->data() + BillWireRecord::kEmployee, sizeof employee);
    std::memcpy(entry, &invoice, sizeof invoice);
    entry[8] = found ? 0 : 1;
    std::memcpy(entry + 9, &employee, sizeof employee);
    session.Note("position " + std::to_string(position) + (found ? " found" : " none"));
    return session.SendField(entry, sizeof entry) && session.SendField(&position, sizeof position);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kSettlementRecallSwitches[] = {
    {"recall-invoices", "N",
     "how many sample invoices the recall loops walk, and the first's number"},
    {"recall-first", "N", nullptr},
};
const CSwitchRegistration kSettlementRecallSwitchesRegistration("CmdSettlementRecall",
                                                                kSettlementRecallSwitches);
