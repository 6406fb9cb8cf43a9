// The invoices the test server keeps for as long as it runs:
//   "PUTCLOSEDTABLE" (0, 0): a 19,236-byte bill record.
//   "PUTINVOICE" (0, employee): the int32 invoice cursor, then the record.
//     Both keep the record as the closed form of its invoice number; the
//     note gives the bill number, table, the five payment slots (mode,
//     amount, reference) and the closed marker.
//   "GETTABLEBYFACTURE" (0, employee): the int32 invoice number, then the
//     50-byte reply word (no countdown table before it): "TABLECLOSED" and
//     the record for a kept invoice or the sample's closed invoice, which
//     also stands for the other invoices the recall loops list (up to
//     kSampleClosedInvoiceCount) and carries the tax bases and taxes on
//     taxes it was taxed from;
//     "TABLEOCCUPIED" with employee "7" at byte 20 for the invoices of the
//     switch "invoice-occupied N"; "TABLEOPENED" with workstation "255" at
//     byte 24 for those of "invoice-opened N"; "TABLEOK", the int32 length and
//     an order in its received form (a zero header and one line of item 12
//     in seat 0) for those of "invoice-open N"; an empty word for any other.
//     The switch "closed-invoice-tax T CENTS" stores tax T of the sample's
//     closed invoice as CENTS / 100 (an invoice sold under another rate);
//     "closed-invoice-member ID" makes it carry club member ID.
//   "ADDREDISTRIBUEE" (owner, last): invoice number, 400-byte table, value,
//     department, trainee flag; every field in the note.
//   "ADDCANCELLED" (employee, value): bill number, table number, sub-kind,
//     kind, department, training flag; every field in the note.
//   "GETCOMPLEMENTARYITEMINFO" (n, 0): n item codes, then n remarks of 25
//     bytes ("Remarque N" for code N, the first code's remark filling its
//     25 bytes without a NUL; nothing for code 0).
//   "GET50LASTINVOICES" (0, employee): the int16 count, 50 int32 invoice
//     numbers, 50 float32 amounts (what each bill was paid) and 4 bytes: the
//     invoices kept, newest first, then the sample's closed invoice. Switches:
//     "last-invoices N" says N (0: none; over 50: every slot filled with
//     5001, 5002 ...), "last-invoices-small 1" puts 12 and 999 first.
//   "GETFACTURECMD" (cmd, 0): the int32 invoice of CMD number cmd: 5000 + cmd,
//     or the switch "cmd-invoice N".
//   "GETAMOUNTBYREFERENCE" (0, 0): 20 bytes of text and the invoice flag,
//     then the int32 status and the 92-byte payment: found (status 1) for the
//     first 19 characters of the sample's reference (what the terminal's
//     entry takes) or, with the flag, its invoice number; else 0. The payment
//     carries the whole 20-character reference, without a NUL.
#include "Commands.h"
#include "Sales.h"
#include "Session.h"
#include "Store.h"
#include "billing/Bill.h"
#include "billing/BillWireRecord.h"
#include "billing/FoundPaymentRecord.h"
#include "data/Settings.h"
#include "order/OrderDocument.h"
#include "order/OrderWire.h"
#include "sampledata/SampleBilling.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kReplyWordSize = 50;
constexpr int32_t kRemarkSize = 25;

} // namespace

// The closed invoices by number, in the durable store.
serverstore::CTopic& KeptInvoices() {
    static serverstore::CTopic kept("invoices", nullptr);
    return kept;
}

namespace {

std::string FormatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

std::string Describe(const BillWireRecord& record) {
    using W = BillWireRecord;
    std::string note = "bill " + std::to_string(record.GetBillNumber()) + " table " +
                       std::to_string(record.GetInt16(W::kTableNumber));
    for (int32_t s = 0; s < 5; ++s)
        note += " slot" + std::to_string(s) + " " +
                std::to_string(record.GetUInt8(W::kPaymentMode + s)) + ":" +
                FormatFloat(record.GetFloat(W::kPaymentAmount + 4 * s)) + ":" +
                std::to_string(record.GetInt32(W::kPaymentReference + 4 * s));
    note += " closed " + std::to_string(record.GetUInt8(W::kClosedMarker));
    return note;
}

// The sample's closed invoice in its wire form, under the number of one of
// the invoices the recall loops list; the switch lines
// "closed-invoice-tax T CENTS" change the amounts of its taxes.
std::vector<uint8_t> SampleClosedRecord(const CSession& session, int32_t number) {
    auto bill = std::make_unique<CBill>();
    auto wire = std::make_unique<BillWireRecord>();
    BuildSampleClosedBill(*bill);
    bill->Data().SetBillNumber(number);
    for (const std::string& line : session.SwitchLines("closed-invoice-tax")) {
        std::istringstream in(line);
        int32_t tax = 0;
        long cents = 0;
        if (in >> tax >> cents)
            bill->Data().SetTaxAmount(tax, static_cast<float>(cents) / 100.0f);
    }
    // "closed-invoice-member ID": the bill carries club member ID.
    const int32_t member = static_cast<int32_t>(session.Switch("closed-invoice-member", -1));
    if (member >= 0)
        bill->Data().SetMemberNumber(member + 1);
    CBill::ConvertWireRecord(*bill, *wire, 0);
    // The server also sends what it computed the taxes from, which a
    // station never sends back: a recalled bill recalculates from them.
    const BillDataBlock& data = bill->Data();
    for (int32_t t = 0; t < BillDataBlock::kTaxes; ++t) {
        wire->SetFloat(BillWireRecord::kTaxBase + 4 * static_cast<size_t>(t), data.GetTaxBase(t));
        for (int32_t k = 0; k < BillDataBlock::kTaxes; ++k)
            wire->SetFloat(BillWireRecord::kTaxOnTax + 4 * static_cast<size_t>(5 * t + k),
                           data.GetTaxOnTax(t, k));
    }
    return std::vector<uint8_t>(wire->Bytes(), wire->Bytes() + BillWireRecord::kSize);
}

// What a bill in wire form was paid: its five payment slots.
float PaidAmount(const uint8_t* bytes) {
    float paid = 0.0f;
    for (int32_t s = 0; s < 5; ++s) {
        float amount = 0.0f;
        std::memcpy(&amount, bytes + BillWireRecord::kPaymentAmount + 4 * s, sizeof amount);
        paid += amount;
    }
    return paid;
}

bool ReceiveAndKeep(CSession& session, const std::string& prefix) {
    auto record = std::make_unique<BillWireRecord>();
    if (!session.ReceiveField(record->Bytes(), BillWireRecord::kSize))
        return false;
    // A closed invoice that was paid, sent back without payments, was voided:
    // a cancelled transaction of what it was paid.
    const serverstore::Bytes* before = KeptInvoices().Find(record->GetBillNumber());
    if (before != nullptr && before->size() == BillWireRecord::kSize &&
        PaidAmount(before->data()) != 0.0f && PaidAmount(record->Bytes()) == 0.0f)
        RecordCancelled(record->GetInt16(BillWireRecord::kEmployee), PaidAmount(before->data()));
    KeptInvoices().Put(
        record->GetBillNumber(),
        std::vector<uint8_t>(record->Bytes(), record->Bytes() + BillWireRecord::kSize));
    auto settings = std::make_unique<CSettings>();
    BuildServedSettings(session, *settings);
    RecordClosedBill(*record, session.Station(), *settings);
    session.Note(prefix + Describe(*record));
    return true;
}

bool Listed(const CSession& session, const char* name, int32_t invoice) {
    for (const std::string& line : session.SwitchLines(name)) {
        std::istringstream in(line);
        long wanted = 0;
        if (in >> wanted && wanted == invoice)
            return true;
    }
    return false;
}

bool SendWord(CSession& session, const char* word, int32_t at, const char* number) {
    uint8_t reply[kReplyWordSize] = {};
    std::memcpy(reply, word, std::strlen(word));
    if (number != nullptr)
        std::memcpy(reply + at, number, std::strlen(number));
    return session.SendField(reply, kReplyWordSize);
}

} // namespace

bool HandlePutClosedTable(CSession& session) {
    return ReceiveAndKeep(session, "");
}

bool HandlePutInvoice(CSession& session) {
    int32_t cursor = 0;
    if (!session.ReceiveField(&cursor, sizeof cursor))
        return false;
    return ReceiveAndKeep(session, "cursor " + std::to_string(cursor) + " employee " +
                                       std::to_string(session.B()) + " ");
}

bool HandleTableByInvoice(CSession& session) {
    int32_t invoice = 0;
    if (!session.ReceiveField(&invoice, sizeof invoice))
        return false;
    session.Note("invoice " + std::to_string(invoice));
    if (Listed(session, "invoice-occupied", invoice))
        return SendWord(session, "TABLEOCCUPIED", 20, "7");
    if (Listed(session, "invoice-opened", invoice))
        return SendWord(session, "TABLEOPENED", 24, "255");
    if (Listed(session, "invoice-open", invoice)) {
        auto order = std::make_unique<COrderDocument>(true);
        order->Clear();
        order->LiveData().SetLineItem(0, 0, 12);
        order->LiveData().SetLineQuantity(0, 0, 2);
        order->LiveData().SetBlockUsed(0, 1);
        order->SetLineCount(0, 1);
        std::vector<uint8_t> sent(orderwire::kBufferSize);
        int32_t sentLength = 0;
        order->PackOrder(sent.data(), &sentLength);
        // The sections travel unchanged behind the received form's header.
        std::vector<uint8_t> packed(orderwire::kReceivedHeaderSize, 0);
        packed.insert(packed.end(), sent.begin() + orderwire::kSentHeaderSize,
                      sent.begin() + sentLength);
        int32_t length = static_cast<int32_t>(packed.size());
        return SendWord(session, "TABLEOK", 0, nullptr) &&
               session.SendField(&length, sizeof length) &&
               session.SendField(packed.data(), length);
    }
    const serverstore::Bytes* kept = KeptInvoices().Find(invoice);
    std::vector<uint8_t> record;
    if (kept != nullptr && kept->size() == BillWireRecord::kSize) {
        record = *kept;
    } else if (invoice >= kSampleClosedInvoice &&
               invoice < kSampleClosedInvoice + kSampleClosedInvoiceCount) {
        record = SampleClosedRecord(session, invoice);
    } else {
        return SendWord(session, "", 0, nullptr);
    }
    session.LoadFixture(record.data(), static_cast<int32_t>(record.size()));
    return SendWord(session, "TABLECLOSED", 0, nullptr) &&
           session.SendField(record.data(), static_cast<int32_t>(record.size()));
}

bool HandleLastInvoices(CSession& session) {
    constexpr int32_t kSlots = 50;
    std::vector<std::pair<int32_t, float>> invoices;
    if (session.Switch("last-invoices-small", 0) != 0) {
        invoices.push_back({12, 12.0f});
        invoices.push_back({999, 9.99f});
    }
    const serverstore::Rows& kept = KeptInvoices().All();
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        if (it->second.size() == BillWireRecord::kSize)
            invoices.push_back({static_cast<int32_t>(it->first), PaidAmount(it->second.data())});
    invoices.push_back({kSampleClosedInvoice,
                        PaidAmount(SampleClosedRecord(session, kSampleClosedInvoice).data())});
    int64_t count = session.Switch("last-invoices", static_cast<int64_t>(invoices.size()));
    if (count > kSlots) {
        invoices.clear();
        for (int32_t i = 0; i < kSlots; ++i)
            invoices.push_back({kSampleClosedInvoice + i, 10.0f + i});
    }
    int16_t sentCount = static_cast<int16_t>(count);
    int32_t numbers[kSlots] = {};
    float amounts[kSlots] = {};
    for (size_t i = 0; i < invoices.size() && i < static_cast<size_t>(kSlots); ++i) {
        numbers[i] = invoices[i].first;
        amounts[i] = invoices[i].second;
    }
    const uint8_t rest[4] = {};
    session.Note("employee " + std::to_string(session.B()) + " count " + std::to_string(count));
    return session.SendField(&sentCount, sizeof sentCount) &&
           session.SendField(numbers, sizeof numbers) &&
           session.SendField(amounts, sizeof amounts) && session.SendField(rest, sizeof rest);
}

bool HandleInvoiceByCmd(CSession& session) {
    const int32_t invoice = static_cast<int32_t>(session.Switch("cmd-invoice", 5000 + session.A()));
    session.Note("cmd " + std::to_string(session.A()) + " invoice " + std::to_string(invoice));
    return session.SendField(&invoice, sizeof invoice);
}

bool HandleAddRedistribution(CSession& session) {
    int32_t invoice = 0, value = 0, department = 0, trainee = 0;
    uint8_t table[400] = {};
    if (!session.ReceiveField(&invoice, sizeof invoice) ||
        !session.ReceiveField(table, sizeof table) || !session.ReceiveField(&value, sizeof value) ||
        !session.ReceiveField(&department, sizeof department) ||
        !session.ReceiveField(&trainee, sizeof trainee))
        return false;
    std::string note =
        "invoice " + std::to_string(invoice) + " owner " + std::to_string(session.A()) + " last " +
        std::to_string(session.B()) + " value " + std::to_string(value) + " department " +
        std::to_string(department) + " trainee " + std::to_string(trainee) + " table";
    for (int32_t i = 0; i < 100; ++i) {
        int32_t entry = 0;
        std::memcpy(&entry, table + 4 * i, sizeof entry);
        if (entry != 0)
            note += " " + std::to_string(i) + ":" + std::to_string(entry);
    }
    session.Note(note);
    return true;
}

bool HandleAddCancelled(CSession& session) {
    int32_t number = 0, department = 0, training = 0;
    int16_t table = 0;
    uint8_t subKind = 0, kind = 0;
    if (!session.ReceiveField(&number, sizeof number) ||
        !session.ReceiveField(&table, sizeof table) ||
        !session.ReceiveField(&subKind, sizeof subKind) ||
        !session.ReceiveField(&kind, sizeof kind) ||
        !session.ReceiveField(&department, sizeof department) ||
        !session.ReceiveField(&training, sizeof training))
        return false;
    session.Note("employee " + std::to_string(session.A()) + " value " +
                 std::to_string(session.B()) + " bill " + std::to_string(number) + " table " +
                 std::to_string(table) + " subkind " + std::to_string(subKind) + " kind " +
                 std::to_string(kind) + " department " + std::to_string(department) + " training " +
                 std::to_string(training));
    // A cancelled bill of the run (not of training); the request carries no
    // amount.
    if (training == 0)
        RecordCancelled(session.A(), 0.0f);
    return true;
}

bool HandleItemRemarks(CSession& session) {
    int32_t n = session.A();
    if (n <= 0 || n > 1000)
        return true;
    std::vector<uint16_t> codes(static_cast<size_t>(n));
    if (!session.ReceiveField(codes.data(), 2 * n))
        return false;
    std::vector<uint8_t> remarks(static_cast<size_t>(kRemarkSize * n), 0);
    bool first = true;
    for (int32_t i = 0; i < n; ++i) {
        if (codes[static_cast<size_t>(i)] == 0)
            continue;
        char* at = reinterpret_cast<char*>(remarks.data() + kRemarkSize * i);
        if (first)
            std::memcpy(at, "Sans gluten, servir froid", kRemarkSize); // no NUL
        else
            std::snprintf(at, kRemarkSize, "Remarque %d", codes[static_cast<size_t>(i)]);
        first = false;
    }
    return session.SendField(remarks.data(), static_cast<int32_t>(remarks.size()));
}

bool HandleAmountByReference(CSession& session) {
    char text[21] = {};
    uint8_t isInvoice = 0;
    if (!session.ReceiveField(text, 20) || !session.ReceiveField(&isInvoice, sizeof isInvoice))
        return false;
    bool found = isInvoice != 0 ? std::strtol(text, nullptr, 10) == kSampleClosedInvoice
                                : std::strncmp(text, kSampleFoundReference, 19) == 0;
    int32_t status = found ? 1 : 0;
    FoundPaymentRecord payment;
    if (found) {
        std::memcpy(payment.Bytes() + FoundPaymentRecord::kReference, kSampleFoundReference,
                    FoundPaymentRecord::kReferenceSize);
        payment.SetInt32(FoundPaymentRecord::kInvoiceNumber, kSampleClosedInvoice);
        payment.SetFloat(FoundPaymentRecord::kAmount, kSampleFoundAmount);
        payment.SetInt8(FoundPaymentRecord::kPaymentMode, kSampleModeCard);
    }
    session.Note(std::string(found ? "found " : "not found ") + text);
    return session.SendField(&status, sizeof status) &&
           session.SendField(payment.Bytes(), FoundPaymentRecord::kSize);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kInvoicesSwitches[] = {
    {"invoice-occupied", "N",
     "GETTABLEBYFACTURE answers TABLEOCCUPIED, TABLEOPENED, an open order for invoice N"},
    {"invoice-opened", "N", nullptr},
    {"invoice-open", "N", nullptr},
    {"closed-invoice-tax", "T CENTS",
     "the sample's closed invoice taxed T at CENTS / carrying club member ID"},
    {"closed-invoice-member", "ID", nullptr},
    {"last-invoices", "N",
     "GET50LASTINVOICES's count (over 50: every slot filled) / 12 and 999 first"},
    {"last-invoices-small", "1", nullptr},
    {"cmd-invoice", "N", "GETFACTURECMD's invoice"},
};
const CSwitchRegistration kInvoicesSwitchesRegistration("CmdInvoices", kInvoicesSwitches);
