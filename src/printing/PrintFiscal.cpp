// The XML requests of the sales-recording module that wrap the printer bytes
// of a document for a printer linked to it.
#include "base/Numbers.h"
#include "data/Settings.h"
#include "platform/Clock.h"
#include "printing/PrintJob.h"
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <cstring>

namespace {

// Goes between "]]" and ">", ending the current section and opening a new one, so that the end
// mark does not appear within the data.
constexpr char kCdataSplit[] = "]]><![CDATA[";

// Bounded writer of the request text: lines end with CR LF, attributes stand
// one a line as name="value" with the value escaped for XML.
class CXmlWriter {
public:
    // A null buffer counts as size 0, so every write is dropped and Length() stays 0.
    CXmlWriter(uint8_t* out, int32_t size) : m_out(out), m_size(out != nullptr ? size : 0) {}

    int32_t Length() const { return m_length; }

    // Text that does not fit is cut at the end of the buffer without a signal. From then on the
    // buffer is full and later writes add nothing, so the result is a prefix of the whole request.
    // No terminating zero is written; callers go by Length().
    void Raw(const char* text, int32_t count) {
        int32_t n = count < m_size - m_length ? count : m_size - m_length;
        if (n > 0)
            std::memcpy(m_out + m_length, text, static_cast<size_t>(n));
        if (n > 0)
            m_length += n;
    }
    void Raw(const char* text) { Raw(text, static_cast<int32_t>(std::strlen(text))); }
    void Line(const char* text) {
        Raw(text);
        Raw("\r\n", 2);
    }
    // name="value" followed by tail (">", "/>" or nothing) and the line end.
    void Attribute(const char* name, const char* value, const char* tail = "") {
        Raw(name);
        Raw("=\"", 2);
        // The quotation mark has to be escaped because it delimits the value; an apostrophe may
        // stand as it is.
        for (const char* p = value; *p != 0; ++p) {
            switch (*p) {
            case '&':
                Raw("&amp;");
                break;
            case '<':
                Raw("&lt;");
                break;
            case '>':
                Raw("&gt;");
                break;
            case '"':
                Raw("&quot;");
                break;
            default:
                Raw(p, 1);
                break;
            }
        }
        Raw("\"", 1);
        Line(tail);
    }
    // Bytes for a CDATA section: "]]>" in them is split over two sections.
    void Cdata(const uint8_t* bytes, int32_t count) {
        // "a]]>b" goes out as "a]]", the split and ">b", which a reader joins back to the same
        // bytes. The look-back stays within this call, so data must be passed in one piece for the
        // sequence to be found.
        for (int32_t i = 0; i < count; ++i) {
            if (bytes[i] == '>' && i >= 2 && bytes[i - 1] == ']' && bytes[i - 2] == ']')
                Raw(kCdataSplit);
            Raw(reinterpret_cast<const char*>(bytes + i), 1);
        }
    }

private:
    uint8_t* m_out;
    int32_t m_size;
    // Grows only by bytes really copied, so it is both the write position and the length of the
    // result.
    int32_t m_length = 0;
};

const char* YesNo(bool yes) {
    return yes ? "O" : "N";
}

// A text field of the record read within its size, at most 39 characters.
void CopyField(const FiscalRecord& record, int32_t offset, char* out) {
    record.CopyText(static_cast<size_t>(offset), FiscalRecord::kCredentialSize - 1, out,
                    FiscalRecord::kCredentialSize);
}

// "YYYYMMDDhhmmss" of t in local calendar fields.
void FormatStamp(int32_t t, char* out, size_t size) {
    PlatCalendar local{};
    // A time that cannot be converted gives an empty text instead of a partial stamp.
    if (!PlatUtcSecondsToLocal(t, &local)) {
        out[0] = 0;
        return;
    }
    // Zero padding keeps the fields at fixed places: a month of 3 prints as 03.
    std::snprintf(out, size, "%04ld%02ld%02ld%02ld%02ld%02ld", static_cast<long>(local.year),
                  static_cast<long>(local.month), static_cast<long>(local.day),
                  static_cast<long>(local.hour), static_cast<long>(local.minute),
                  static_cast<long>(local.second));
}

// The server's printed name: at most 10 characters, a leading blank as "-",
// no trailing blanks, accents folded.
void ServerName(int32_t employee, char* out) {
    // The output needs room for 11 bytes. It is emptied first, so a number outside 1 to 200 gives
    // an empty name.
    out[0] = 0;
    if (employee < 1 || employee > 200)
        return;
    // Employee numbers count from 1 and the table from 0, so number 1 reads entry 0.
    const char* name = g_employeeTable.GetPublicName(employee - 1);
    int32_t n = 0;
    while (name != nullptr && n < 10 && name[n] != 0) {
        out[n] = static_cast<char>(CPrintJob::FoldAccent(static_cast<uint8_t>(name[n])));
        ++n;
    }
    out[n] = 0;
    // This comes before the trimming, so a name made only of blanks ends as "-" and not as an
    // empty text.
    if (out[0] == ' ')
        out[0] = '-';
    while (n > 0 && out[n - 1] == ' ')
        out[--n] = 0;
}

// Writes a complete request from the opening to the closing reqMEV tag. No section is left open
// for printer bytes, which is why CloseFiscalRequest adds nothing for the two summary kinds.
void WriteCommand(CXmlWriter& xml, const FiscalRecord& record, bool periodic) {
    char value[64];
    char code[FiscalRecord::kCredentialSize];
    char password[FiscalRecord::kCredentialSize];
    xml.Line("<reqMEV>");
    xml.Line("<comnd");
    xml.Attribute("noVersionComnd", "V01.00");
    xml.Attribute("nomComnd",
                  periodic ? "cmdProduireRapportSommairePeriodiqueDesVentes"
                           : "cmdProduireRapportSommaireDesVentes",
                  ">");
    // Writes one criterion element; its second attribute carries the "/>" that closes the tag
    // begun by the first line.
    auto criterion = [&](const char* name, const char* criterionValue) {
        xml.Line("<critereExecutionComnd");
        xml.Attribute("nomCritereComnd", name);
        xml.Attribute("valeurCritereComnd", criterionValue, "/>");
    };
    if (periodic) {
        // For this kind the record's table field carries the month as two digits of year and two
        // of month: 1109 gives 2000 + 11 and 09, so "201109".
        int32_t month = record.GetTable();
        std::snprintf(value, sizeof value, "%04ld%02ld", static_cast<long>(2000 + month / 100),
                      static_cast<long>(month % 100));
        criterion("prmMoisDebut", value);
    } else {
        criterion("prmPeriodeDeDebut", "201109010000");
        criterion("prmPeriodeDeFin", "201110010000");
    }
    criterion("prmFormatDeSortie", "IR");
    CopyField(record, FiscalRecord::kUserCode, code);
    CopyField(record, FiscalRecord::kUserPassword, password);
    xml.Line("<authentification>");
    xml.Line("<utilisateur");
    xml.Attribute("codeUtilisateur", code);
    xml.Attribute("motDePasseUtilisateur", password, "/>");
    xml.Line("</authentification>");
    xml.Line("</comnd>");
    xml.Line("</reqMEV>");
}

} // namespace

// Writes what stands before the printer bytes and returns its length, or 0 when the sales recorder
// is missing or inactive. Apart from the summary commands, elements are left open on purpose;
// CloseFiscalRequest must get a record of the same kind and document state to close the matching
// ones.
int32_t CPrintJob::OpenFiscalRequest(const FiscalRecord& record, uint8_t* out,
                                     int32_t outSize) const {
    if (!g_settings.HasSalesRecorder() || !g_settings.IsSalesRecorderActive())
        return 0;
    CXmlWriter xml(out, outSize);
    switch (record.GetRequestKind()) {
    case FiscalRecord::kKindPeriodicSummary:
        WriteCommand(xml, record, true);
        break;
    case FiscalRecord::kKindSalesSummary:
        WriteCommand(xml, record, false);
        break;
    case FiscalRecord::kKindOtherDocument:
        xml.Line("<reqMEV>");
        xml.Line("<docAutre");
        xml.Attribute("noVersionAutre", "V01.00", ">");
        // Raw instead of Line, because a line end here would become part of the section's data,
        // ahead of the printer bytes.
        xml.Raw("<![CDATA[");
        break;
    case FiscalRecord::kKindIrRequest:
        xml.Line("<reqMEV>");
        xml.Line("<demandeIR");
        xml.Attribute("noVersionIR", "V01.00", ">");
        xml.Raw("<![CDATA[");
        break;
    // Every other kind is written as a transaction. The trans element stays open, since
    // CloseFiscalRequest still adds the transaction data inside it.
    default: {
        int32_t state = record.GetDocumentState();
        xml.Line("<reqMEV>");
        xml.Line("<trans");
        xml.Attribute("noVersionTrans", "V02.00");
        // State 1 gives "I", 2 gives "N", and everything else, including 0, gives "A".
        xml.Attribute("etatDoc", state == 1 ? "I" : state == 2 ? "N" : "A");
        xml.Attribute("modeTrans",
                      record.GetInt32(FiscalRecord::kTransactionMode) != 0 ? "F" : "O");
        xml.Attribute("duplicata", YesNo(record.GetInt32(FiscalRecord::kDuplicate) != 0), ">");
        // State 0 carries no document text, so no doc element is opened. CloseFiscalRequest makes
        // the same test before closing one, and the two must stay in step.
        if (state != 0) {
            xml.Line("<doc>");
            xml.Line("<texte>");
            xml.Raw("<![CDATA[");
        }
        break;
    }
    }
    return xml.Length();
}

// Writes what stands after the printer bytes: the ends of the open elements, then for a
// transaction the optional footer, the transaction data and its references. Returns the length
// written, or 0 when there is nothing to add.
int32_t CPrintJob::CloseFiscalRequest(const FiscalRecord& record, uint8_t* out, int32_t outSize,
                                      const uint8_t* footer, int32_t footerLength) const {
    if (!g_settings.HasSalesRecorder() || !g_settings.IsSalesRecorderActive())
        return 0;
    CXmlWriter xml(out, outSize);
    int32_t kind = record.GetRequestKind();
    // WriteCommand has already closed these requests.
    if (kind == FiscalRecord::kKindSalesSummary || kind == FiscalRecord::kKindPeriodicSummary)
        return 0;
    if (kind == FiscalRecord::kKindOtherDocument || kind == FiscalRecord::kKindIrRequest) {
        // The section ends directly after the last printer byte; the line end follows the mark and
        // so stays outside the data.
        xml.Line("]]>");
        xml.Line(kind == FiscalRecord::kKindOtherDocument ? "</docAutre>" : "</demandeIR>");
        xml.Raw("</reqMEV>");
        return xml.Length();
    }
    if (record.GetDocumentState() != 0) {
        xml.Line("]]>");
        xml.Line("</texte>");
        xml.Line("</doc>");
    }
    // The footer goes through Cdata because its bytes may hold the end mark. Without a footer the
    // whole element is left out.
    if (footer != nullptr && footerLength >= 1) {
        xml.Line("<alignement>");
        xml.Raw("<![CDATA[");
        xml.Cdata(footer, footerLength);
        xml.Line("]]>");
        xml.Line("</alignement>");
    }
    // Room for FormatStamp's six fields at any int's width.
    char value[72];
    xml.Line("<donneesTrans");
    xml.Attribute("typeTrans", kind == FiscalRecord::kKindTransactionRfer ? "RFER" : "ADDI");
    char server[16];
    ServerName(record.GetServer(), server);
    xml.Attribute("serveurTrans", server);
    int32_t table = record.GetTable();
    // Tables 100 to 9999 print with 100 taken off, so 112 becomes "T12". Negative numbers lose
    // their sign, so -7 becomes "L7". Values from 0 to 99 and above 9999 leave the attribute
    // empty.
    value[0] = 0;
    if (table >= 100 && table <= 9999)
        std::snprintf(value, sizeof value, "T%ld", static_cast<long>(table - 100));
    else if (table < 0)
        std::snprintf(value, sizeof value, "L%ld", static_cast<long>(-table));
    xml.Attribute("tableTrans", value);
    double total = record.GetTotal();
    // "SOB" stays for every kind but RFER and for an RFER whose total is zero. Only an RFER with
    // an amount looks at the payment kind, where unlisted values become "AUT".
    const char* payment = "SOB";
    if (kind == FiscalRecord::kKindTransactionRfer && total != 0.0) {
        switch (record.GetPaymentKind()) {
        case 2:
            payment = "CRE";
            break;
        case 3:
            payment = "DEB";
            break;
        case 4:
            payment = "MIX";
            break;
        case 5:
            payment = "ARG";
            break;
        default:
            payment = "AUT";
            break;
        }
    }
    xml.Attribute("paiementTrans", payment);
    xml.Attribute("reimpression", YesNo(record.GetInt32(FiscalRecord::kReprint) != 0));
    // Account 2 gives "G", 1 gives "F" and any other value "S".
    int32_t account = record.GetUInt8(FiscalRecord::kOtherAccount);
    xml.Attribute("autreCompte", account == 2 ? "G" : account == 1 ? "F" : "S");
    xml.Attribute("comptoir", YesNo(record.GetInt32(FiscalRecord::kCounterSale) != 0));
    std::snprintf(value, sizeof value, "%ld", static_cast<long>(record.GetTransactionNumber()));
    xml.Attribute("numeroTrans", value);
    // Without a valid time the attribute is left out altogether rather than written empty.
    if (IsValidTime(record.GetTransactionTime())) {
        FormatStamp(record.GetTransactionTime(), value, sizeof value);
        xml.Attribute("dateTrans", value);
    }
    xml.Attribute("mtTransAvTaxes", FormatSignedAmount(record.GetAmountBeforeTaxes()));
    xml.Attribute("TPSTrans", FormatSignedAmount(record.GetTpsAmount()));
    xml.Attribute("TVQTrans", FormatSignedAmount(record.GetTvqAmount()));
    // The "/>" here closes the donneesTrans tag opened above, so this attribute has to stay the
    // last one.
    xml.Attribute("mtTransApTaxes", FormatSignedAmount(total), "/>");
    // A slot without a valid time is passed over instead of ending the loop, so gaps between
    // references do no harm. Each used slot writes its own ref element.
    for (int32_t i = 0; i < FiscalRecord::kReferenceCount; ++i) {
        int32_t time = record.GetReferenceTime(i);
        if (!IsValidTime(time))
            continue;
        xml.Line("<ref");
        std::snprintf(value, sizeof value, "%ld", static_cast<long>(record.GetReferenceNumber(i)));
        xml.Attribute("numeroRef", value);
        FormatStamp(time, value, sizeof value);
        xml.Attribute("dateRef", value);
        xml.Attribute("mtRefAvTaxes", FormatSignedAmount(record.GetReferenceAmount(i)), "/>");
    }
    xml.Line("</trans>");
    xml.Raw("</reqMEV>");
    return xml.Length();
}

// Interrupts the document text for an image: ends the open section and its texte element, then
// opens a section in a graphique element. The doc element stays open around both. EndFiscalGraphic
// has to follow once the image bytes are written.
int32_t CPrintJob::BeginFiscalGraphic(const FiscalRecord& record, uint8_t* out,
                                      int32_t outSize) const {
    if (!g_settings.HasSalesRecorder() || !g_settings.IsSalesRecorderActive() ||
        record.GetRequestKind() == FiscalRecord::kKindOtherDocument)
        return 0;
    CXmlWriter xml(out, outSize);
    xml.Line("]]>");
    xml.Line("</texte>");
    xml.Line("<graphique>");
    xml.Raw("<![CDATA[");
    return xml.Length();
}

// Undoes BeginFiscalGraphic and opens a new texte section, so that further text has a place and
// the closing tags of CloseFiscalRequest still match.
int32_t CPrintJob::EndFiscalGraphic(const FiscalRecord& record, uint8_t* out,
                                    int32_t outSize) const {
    if (!g_settings.HasSalesRecorder() || !g_settings.IsSalesRecorderActive() ||
        record.GetRequestKind() == FiscalRecord::kKindOtherDocument)
        return 0;
    CXmlWriter xml(out, outSize);
    xml.Line("]]>");
    xml.Line("</graphique>");
    xml.Line("<texte>");
    xml.Raw("<![CDATA[");
    return xml.Length();
}
