/*
 * Renders print jobs for a printer linked to the fiscal module and checks the XML requests that
 * wrap the printer bytes. A test fills a FiscalRecord, calls Render, cuts the output with
 * SplitRequests and reads each request back with expat through Parse. The CDATA content is then
 * compared with the same markup rendered on an unlinked printer, passed through AsParsed to allow
 * for what the parser changes. Settings bytes 571 and 573, the time zone and one employee record
 * are shared state, which the fixture restores or clears after each test.
 */
#include <gtest/gtest.h>

#include <expat.h>

#include "PrintTestSupport.h"
#include "data/Settings.h"
#include "staff/EmployeeTable.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

// One request read back by the XML parser: its elements with their
// attributes, in order, and the bytes of its CDATA sections.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
};
struct Request {
    std::vector<Element> elements;
    std::string cdata; // every CDATA section, in order, as Latin-1 bytes
    // The same bytes as cdata, but one entry for each section, so a test can see where a section
    // was split.
    std::vector<std::string> sections;
    bool parsed = false;
    std::string error;
};

// UTF-8 from the parser back to Latin-1 bytes.
std::string ToLatin1(const XML_Char* text, int length) {
    // The parser hands out UTF-8, where a Latin-1 character above 0x7F takes two bytes. For 0xC3
    // 0xA9, the low five bits of the first give 3, shifted to 0xC0, and the low six bits of the
    // second give 0x29: together 0xE9. Bytes below 0xC0 are copied as they are.
    std::string out;
    for (int i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xC0 && i + 1 < length) {
            out.push_back(static_cast<char>(((c & 0x1F) << 6) |
                                            (static_cast<unsigned char>(text[i + 1]) & 0x3F)));
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Passed to the expat callbacks as user data. The flag tells printer bytes inside a CDATA section
// from the line breaks between elements, which arrive through the same text callback.
struct ParseState {
    Request* request;
    bool inCdata = false;
};

// Reads one whole request into its elements and CDATA bytes. A syntax error does not stop the test
// here: parsed stays false and error holds the reason, so callers check parsed before they look at
// the rest.
Request Parse(const std::string& document) {
    Request request;
    // Control bytes that XML forbids are mapped to '?' before parsing.
    std::string mapped = document;
    // AsParsed makes the same replacement on the expected bytes, so the two have to change
    // together.
    for (char& c : mapped) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            c = '?';
    }
    // The encoding given here makes each byte from 0x80 up one character, so raw printer bytes are
    // not rejected as broken UTF-8.
    XML_Parser parser = XML_ParserCreate("ISO-8859-1");
    ParseState state{&request};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto* s = static_cast<ParseState*>(data);
            Element element{ToLatin1(name, static_cast<int>(std::strlen(name))), {}};
            // expat gives the attributes as one array of names and values in turn, ended by a
            // null, hence the step of two.
            for (int i = 0; attributes[i] != nullptr; i += 2)
                element.attributes[attributes[i]] =
                    ToLatin1(attributes[i + 1], static_cast<int>(std::strlen(attributes[i + 1])));
            s->request->elements.push_back(element);
        },
        [](void*, const XML_Char*) {});
    XML_SetCdataSectionHandler(
        parser,
        [](void* data) {
            auto* s = static_cast<ParseState*>(data);
            s->inCdata = true;
            // Opens an empty entry at the start of a section, since the text callback appends to
            // the last one. An empty section is counted as well.
            s->request->sections.emplace_back();
        },
        [](void* data) { static_cast<ParseState*>(data)->inCdata = false; });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        auto* s = static_cast<ParseState*>(data);
        if (!s->inCdata)
            return;
        std::string bytes = ToLatin1(text, length);
        // expat may deliver one section's text in several pieces, for instance at line ends, so
        // the bytes are appended rather than assigned.
        s->request->cdata += bytes;
        s->request->sections.back() += bytes;
    });
    // The last argument marks this as the end of the input, so an element left open is reported as
    // an error.
    request.parsed =
        XML_Parse(parser, mapped.data(), static_cast<int>(mapped.size()), 1) == XML_STATUS_OK;
    if (!request.parsed)
        request.error = XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return request;
}

// The printer bytes as the parser gives them back: forbidden bytes as '?',
// line ends normalised.
std::string AsParsed(const std::string& bytes) {
    // XML turns both CR LF and a lone CR into one LF, so "a\r\r\nb" becomes "a\n\nb". Without this
    // step each printed line end would differ from the parsed text.
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            out.push_back('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (b < 0x20 && b != '\t' && b != '\n') {
            out.push_back('?');
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    return out;
}

// The output of a linked printer cut into its requests; fails when anything
// stands between, before or after them.
std::vector<std::string> SplitRequests(const std::string& output) {
    // Each pass must find an opening tag exactly where the last request ended, which is how stray
    // bytes between requests are caught. A missing end tag stops the loop, as there is no place to
    // go on from.
    std::vector<std::string> requests;
    size_t at = 0;
    while (at < output.size()) {
        EXPECT_EQ(output.compare(at, 8, "<reqMEV>"), 0)
            << "at " << at << ": " << output.substr(at, 40);
        size_t end = output.find("</reqMEV>", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "request without its end";
            break;
        }
        // 9 is the length of the closing tag, so end now lies just behind it.
        end += 9;
        // A complete command request ends its last line.
        if (output.compare(end, 2, "\r\n") == 0)
            end += 2;
        requests.push_back(output.substr(at, end - at));
        at = end;
    }
    return requests;
}

// The index counts among elements of that name, from 0, and goes down only when the name matches.
// The result is null when there are too few, and otherwise points into the request, which must
// outlive it.
const Element* Find(const Request& request, const std::string& name, int index = 0) {
    for (const Element& e : request.elements)
        if (e.name == name && index-- == 0)
            return &e;
    return nullptr;
}

// Keeps one job on a linked printer, with the module in use and active when a test starts. Tests
// may render it several times and switch the module in between.
class PrintFiscal : public ::testing::Test {
protected:
    void SetUp() override {
        m_settings.assign(g_settings.GetData(), g_settings.GetData() + CSettings::kSize);
        SetModule(true, true);
        m_job = MakeSampleJob(1);
        // 0x40 is the printer flag that links it to the module; the sections test clears just this
        // bit and the job no longer counts as fiscal.
        m_job->GetPrinterDefinition().SetUInt8(PrinterDefinition::kFlags, 0x40);
        const char* tz = std::getenv("TZ");
        // An unset TZ and an empty one are different states, so the flag records which of them
        // TearDown has to bring back.
        m_hadTz = tz != nullptr;
        m_tz = tz != nullptr ? tz : "";
        // The expected dates are local times, so the zone is fixed rather than taken from the
        // machine; tzset makes the C library read the new value.
        setenv("TZ", "Europe/Paris", 1);
        tzset();
    }
    void TearDown() override {
        std::memcpy(g_settings.GetData(), m_settings.data(), m_settings.size());
        // Clears the record into which the transaction test writes a server name, so that the name
        // does not reach later tests.
        std::memset(g_employeeTable.GetRecord(4), 0, 432);
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The module is in use (settings byte 571 bit 16) and active (573 = 0).
    static void SetModule(bool inUse, bool active) {
        uint8_t* s = g_settings.GetData();
        s[571] = static_cast<uint8_t>(inUse ? (s[571] | 16) : (s[571] & ~16));
        s[573] = active ? 0 : 1;
    }
    // ResetText starts the job afresh with the given record, or with none when it is null, so
    // nothing from an earlier render stays in the output.
    std::string Render(const FiscalRecord* record, const std::string& markup) {
        m_job->ResetText(record);
        m_job->AppendBytes(markup.data(), static_cast<int32_t>(markup.size()));
        m_job->Render(0);
        return JobBytes(*m_job);
    }
    // The same job on a printer that is not linked to the module.
    std::string Plain(const std::string& markup) {
        // The job is a new one on which the 0x40 flag was not set, so its output is the bare
        // printer bytes that the CDATA sections should carry.
        auto plain = MakeSampleJob(1);
        return RenderMarkup(*plain, markup);
    }
    std::unique_ptr<CPrintJob> m_job;
    std::vector<uint8_t> m_settings;
    bool m_hadTz = false;
    std::string m_tz;
};

// Codes 93, 93, 62 are the characters ]]> sent as raw bytes, and the graphic data holds 200 more
// of the byte 0x5D, which is ']'. The sections joined must still equal the plain output, so
// splitting them may neither lose nor add a byte.
TEST_F(PrintFiscal, JobWithoutRecordIsOneOtherDocument) {
    // Text and raw bytes that would close a CDATA section if left as they are.
    const std::string markup =
        "[RESET][ST]a]]>b[/ST][CR][LF][CODE093][CODE093][CODE062][BARCODE]1234567890[/BARCODE][CR]"
        "[GRAPHIC]01 " +
        std::string(200, '\x5D') + std::string(200, '\0') + "[CUTTER]";
    std::string output = Render(nullptr, markup);
    std::vector<std::string> requests = SplitRequests(output);
    ASSERT_EQ(requests.size(), 1u);
    Request request = Parse(requests[0]);
    ASSERT_TRUE(request.parsed) << request.error;
    ASSERT_NE(Find(request, "docAutre"), nullptr);
    EXPECT_EQ(Find(request, "docAutre")->attributes.at("noVersionAutre"), "V01.00");
    EXPECT_EQ(Find(request, "graphique"), nullptr); // no graphic switch for this kind
    EXPECT_EQ(request.cdata, AsParsed(Plain(markup)));
    // Looks at the raw text, since the parser would hide the line breaks between the attributes.
    EXPECT_EQ(requests[0].substr(0, 37), "<reqMEV>\r\n<docAutre\r\nnoVersionAutre=\"");
    EXPECT_EQ(output.substr(output.size() - 11), "\r\n</reqMEV>"); // no line end after it
}

TEST_F(PrintFiscal, TransactionWithReferencesAndItsData) {
    FiscalRecord record;
    record.SetUInt8(FiscalRecord::kDocumentState, 1);
    record.SetInt32(FiscalRecord::kTransactionMode, 1);
    record.SetInt32(FiscalRecord::kDuplicate, 0);
    record.SetInt32(FiscalRecord::kReprint, 1);
    record.SetUInt8(FiscalRecord::kRequestKind, 0);
    record.SetInt32(FiscalRecord::kCounterSale, 1);
    record.SetUInt8(FiscalRecord::kOtherAccount, 2);
    record.SetInt32(FiscalRecord::kTransactionNumber, 4567);
    // 2026-03-29 01:30:05 UTC: 03:30:05 in Paris, the morning of the spring change.
    record.SetInt32(FiscalRecord::kTransactionTime, 1774747805);
    record.SetDouble(FiscalRecord::kAmountBeforeTaxes, 10.0);
    record.SetDouble(FiscalRecord::kFurtherAmount, 0.5);
    record.SetDouble(FiscalRecord::kTpsAmount, 0.5);
    record.SetDouble(FiscalRecord::kTvqAmount, 1.0);
    record.SetUInt8(FiscalRecord::kPaymentKind, 3);
    // Server numbers start at 1 and table records at 0, so server 5 gets its name from record 4,
    // filled below.
    record.SetInt16(FiscalRecord::kServer, 5);
    // Tables from 100 to 9999 are written as T and the number less 100: 105 gives T5.
    record.SetInt16(FiscalRecord::kTable, 105);
    // Autumn change: 00:30 UTC is 02:30 summer time, 01:30 UTC 02:30 winter time.
    record.SetReference(0, 11, 1792888200, 3.25);
    record.SetReference(7, 12, 1792891800, -2.0);
    record.SetReference(99, 13, 1774747805, 0.0);
    record.SetReference(50, 99, 0, 9.0); // no valid time: no reference
    // The attribute expected below has ten characters: a dash where the leading space stood, é
    // turned into a plain e, and the rest of the name cut off.
    const char kName[] = " Jo & \"<\xE9l\xE8ne\"  ";
    std::memcpy(g_employeeTable.GetRecord(4), kName, sizeof kName);
    const std::string markup =
        "[ST]Total[/ST][CR][LF][GRAPHIC]01 " + std::string(400, '\x11') + "[ST]fin[/ST][CR][LF]";
    std::string output = Render(&record, markup);
    std::vector<std::string> requests = SplitRequests(output);
    ASSERT_EQ(requests.size(), 1u);
    Request request = Parse(requests[0]);
    ASSERT_TRUE(request.parsed) << request.error;
    const Element* trans = Find(request, "trans");
    ASSERT_NE(trans, nullptr);
    // The whole map is compared, so an attribute too many fails as well as a missing or wrong one.
    EXPECT_EQ(trans->attributes, (std::map<std::string, std::string>{{"noVersionTrans", "V02.00"},
                                                                     {"etatDoc", "I"},
                                                                     {"modeTrans", "F"},
                                                                     {"duplicata", "N"}}));
    ASSERT_NE(Find(request, "graphique"), nullptr);
    ASSERT_EQ(request.sections.size(), 3u); // text, graphic, text
    EXPECT_EQ(request.cdata, AsParsed(Plain(markup)));
    const Element* data = Find(request, "donneesTrans");
    ASSERT_NE(data, nullptr);
    // The amount after taxes is the sum of all four amounts, 10.0 + 0.5 + 0.5 + 1.0 = 12.00; the
    // further amount appears nowhere else. Amounts have a sign, six digits, a point and two
    // decimals.
    EXPECT_EQ(data->attributes, (std::map<std::string, std::string>{
                                    {"typeTrans", "RFER"},
                                    {"serveurTrans", "-Jo & \"<el"},
                                    {"tableTrans", "T5"},
                                    {"paiementTrans", "DEB"},
                                    {"reimpression", "O"},
                                    {"autreCompte", "G"},
                                    {"comptoir", "O"},
                                    {"numeroTrans", "4567"},
                                    {"dateTrans", "20260329033005"},
                                    {"mtTransAvTaxes", "+000010.00"},
                                    {"TPSTrans", "+000000.50"},
                                    {"TVQTrans", "+000001.00"},
                                    {"mtTransApTaxes", "+000012.00"},
                                }));
    struct Ref {
        const char* number;
        const char* date;
        const char* amount;
    } refs[] = {{"11", "20261025023000", "+000003.25"},
                {"12", "20261025023000", "-000002.00"},
                {"13", "20260329033005", "+000000.00"}};
    // The first two references are an hour apart in UTC but share one local time, so their dates
    // are equal.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Element* ref = Find(request, "ref", i);
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->attributes.at("numeroRef"), refs[i].number);
        EXPECT_EQ(ref->attributes.at("dateRef"), refs[i].date);
        EXPECT_EQ(ref->attributes.at("mtRefAvTaxes"), refs[i].amount);
    }
    EXPECT_EQ(Find(request, "ref", 3), nullptr);
    // The parser has already undone the escapes in the attributes above, so only the raw text
    // shows that they were written.
    EXPECT_NE(requests[0].find("serveurTrans=\"-Jo &amp; &quot;&lt;el\"\r\n"), std::string::npos);
}

// Each row varies the fields that choose a code. Payment kind 2 gives CRE for a paid sale, but SOB
// when the amounts are all 0 or the request kind is 1. A negative amount still names its payment,
// so the test is for zero and not for the sign. Table -12 gives L12, while 50, 99 and 10000 fall
// outside both ranges and give an empty text.
TEST_F(PrintFiscal, TransactionAttributesByCase) {
    struct Case {
        const char* name;
        int kind;
        int state;
        int table;
        int payment;
        double amount;
        const char* etat;
        const char* type;
        const char* tableTrans;
        const char* paiement;
    } cases[] = {
        {"all amounts 0", 0, 2, 50, 2, 0.0, "N", "RFER", "", "SOB"},
        {"kind 1, L12", 1, 3, -12, 2, 5.0, "A", "ADDI", "L12", "SOB"},
        {"cash", 0, 0, 9999, 5, 5.0, "A", "RFER", "T9899", "ARG"},
        {"credit", 0, 1, 100, 2, 5.0, "I", "RFER", "T0", "CRE"},
        {"mixed", 0, 1, 10000, 4, 5.0, "I", "RFER", "", "MIX"},
        {"other", 0, 1, 99, 9, -5.0, "I", "RFER", "", "AUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiscalRecord record;
        record.SetUInt8(FiscalRecord::kRequestKind, static_cast<uint8_t>(c.kind));
        record.SetUInt8(FiscalRecord::kDocumentState, static_cast<uint8_t>(c.state));
        record.SetInt16(FiscalRecord::kTable, static_cast<int16_t>(c.table));
        record.SetUInt8(FiscalRecord::kPaymentKind, static_cast<uint8_t>(c.payment));
        record.SetDouble(FiscalRecord::kTvqAmount, c.amount);
        std::vector<std::string> requests = SplitRequests(Render(&record, "[ST]x[/ST][CR][LF]"));
        ASSERT_EQ(requests.size(), 1u);
        Request request = Parse(requests[0]);
        ASSERT_TRUE(request.parsed) << request.error;
        EXPECT_EQ(Find(request, "trans")->attributes.at("etatDoc"), c.etat);
        const Element* data = Find(request, "donneesTrans");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->attributes.at("typeTrans"), c.type);
        EXPECT_EQ(data->attributes.at("tableTrans"), c.tableTrans);
        EXPECT_EQ(data->attributes.at("paiementTrans"), c.paiement);
        // No server and no time were set in these records: the server attribute is then written
        // empty, while the date attribute is left out altogether.
        EXPECT_EQ(data->attributes.at("serveurTrans"), "");
        EXPECT_EQ(data->attributes.count("dateTrans"), 0u);
        // A document state of 0 carries no document text.
        EXPECT_EQ(Find(request, "doc") == nullptr, c.state == 0);
    }
}

TEST_F(PrintFiscal, OtherRequestKinds) {
    FiscalRecord ir;
    ir.SetUInt8(FiscalRecord::kRequestKind, 3);
    std::vector<std::string> requests = SplitRequests(Render(&ir, "[DRAWER1]"));
    ASSERT_EQ(requests.size(), 1u);
    Request request = Parse(requests[0]);
    ASSERT_TRUE(request.parsed) << request.error;
    EXPECT_EQ(Find(request, "demandeIR")->attributes.at("noVersionIR"), "V01.00");
    EXPECT_EQ(request.cdata, AsParsed(Plain("[DRAWER1]")));

    for (int kind : {5, 6}) {
        SCOPED_TRACE(kind);
        FiscalRecord summary;
        summary.SetUInt8(FiscalRecord::kRequestKind, static_cast<uint8_t>(kind));
        // For these two kinds the table field carries a year and month: 1109 is September 2011.
        // Kind 6 asks for the month 201109, kind 5 for the time from 1 September to 1 October at
        // midnight.
        summary.SetInt16(FiscalRecord::kTable, 1109);
        summary.SetText(FiscalRecord::kUserCode, 40, "ab&<\"c");
        // Fills all 40 bytes of the field, so no NUL ends it. The expected password has 39
        // characters: the last byte of a full field is not sent.
        std::memset(summary.Bytes() + FiscalRecord::kUserPassword, 'p', 40); // no NUL
        std::string output = Render(&summary, "");
        requests = SplitRequests(output);
        // The assertion below gives only the count, so the output is reported first.
        if (requests.size() != 1u)
            ADD_FAILURE() << output;
        ASSERT_EQ(requests.size(), 1u);
        request = Parse(requests[0]);
        ASSERT_TRUE(request.parsed) << request.error;
        const Element* command = Find(request, "comnd");
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->attributes.at("nomComnd"),
                  kind == 6 ? "cmdProduireRapportSommairePeriodiqueDesVentes"
                            : "cmdProduireRapportSommaireDesVentes");
        // Collected as a list and not a map, so the order of the criteria is checked too.
        std::vector<std::pair<std::string, std::string>> criteria;
        for (int i = 0; Find(request, "critereExecutionComnd", i) != nullptr; ++i) {
            const Element* e = Find(request, "critereExecutionComnd", i);
            criteria.emplace_back(e->attributes.at("nomCritereComnd"),
                                  e->attributes.at("valeurCritereComnd"));
        }
        if (kind == 6)
            EXPECT_EQ(criteria, (std::vector<std::pair<std::string, std::string>>{
                                    {"prmMoisDebut", "201109"}, {"prmFormatDeSortie", "IR"}}));
        else
            EXPECT_EQ(criteria, (std::vector<std::pair<std::string, std::string>>{
                                    {"prmPeriodeDeDebut", "201109010000"},
                                    {"prmPeriodeDeFin", "201110010000"},
                                    {"prmFormatDeSortie", "IR"}}));
        const Element* user = Find(request, "utilisateur");
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->attributes.at("codeUtilisateur"), "ab&<\"c");
        EXPECT_EQ(user->attributes.at("motDePasseUtilisateur"), std::string(39, 'p'));
    }
}

// A footer under 10,000 bytes gets a section of its own beside the alignement element and ends the
// request; a larger one stays in the document text. The lengths that count are those of the
// printed bytes, not of the markup.
TEST_F(PrintFiscal, FootersUnderAndOver10000Bytes) {
    FiscalRecord record;
    record.SetUInt8(FiscalRecord::kDocumentState, 1);
    const std::string footer = "[ST]Merci ]]> ![/ST][CR][LF]";
    std::string markup =
        "[ST]body[/ST][CR][LF][FOOTERMEV]" + footer + "[/FOOTERMEV][ST]after[/ST][CR][LF]";
    std::vector<std::string> requests = SplitRequests(Render(&record, markup));
    ASSERT_EQ(requests.size(), 2u);
    Request first = Parse(requests[0]);
    ASSERT_TRUE(first.parsed) << first.error;
    ASSERT_NE(Find(first, "alignement"), nullptr);
    // The footer's "]]>" splits its section in two.
    ASSERT_EQ(first.sections.size(), 3u);
    EXPECT_EQ(first.sections[0], AsParsed(Plain("[ST]body[/ST][CR][LF]")));
    EXPECT_EQ(first.sections[1] + first.sections[2], AsParsed(Plain(footer)));
    // What follows the footer opens a request of its own, for an other document.
    Request second = Parse(requests[1]);
    ASSERT_TRUE(second.parsed) << second.error;
    ASSERT_NE(Find(second, "docAutre"), nullptr);
    EXPECT_EQ(second.cdata, AsParsed(Plain("[ST]after[/ST][CR][LF]")));

    // 10,000 bytes or more stay in the document and no alignement is written.
    std::string large;
    for (int i = 0; i < 300; ++i) // 300 printed lines of 34 bytes
        large += "[ST]0123456789012345678901234567890[/ST][CR][LF]";
    // Guards the case itself: if the lines printed shorter, the footer would slip under the limit
    // and the checks below would test the wrong branch.
    ASSERT_GE(Plain(large).size(), 10000u);
    markup = "[FOOTERMEV]" + large + "[/FOOTERMEV]";
    requests = SplitRequests(Render(&record, markup));
    ASSERT_EQ(requests.size(), 1u);
    Request whole = Parse(requests[0]);
    ASSERT_TRUE(whole.parsed) << whole.error;
    EXPECT_EQ(Find(whole, "alignement"), nullptr);
    EXPECT_EQ(whole.cdata, AsParsed(Plain(large)));
}

TEST_F(PrintFiscal, SectionsForThePrinterWithAndWithoutTheModule) {
    const std::string markup = "[NOMEV]no[CR][/NOMEV][IFMEV]if[CR][/IFMEV]x[CR]";
    // Linked and active: the request holds the [IFMEV] part only.
    std::vector<std::string> requests = SplitRequests(Render(nullptr, markup));
    ASSERT_EQ(requests.size(), 1u);
    Request request = Parse(requests[0]);
    ASSERT_TRUE(request.parsed) << request.error;
    // The line ends are LF here because the parser normalised them; the two renders without XML
    // below keep the CR.
    EXPECT_EQ(request.cdata, "if\nx\n");
    // Linked, the module switched off: no XML, still without [NOMEV].
    SetModule(true, false);
    EXPECT_EQ(Render(nullptr, markup), "if\rx\r");
    // Not linked: the [IFMEV] part is left out.
    SetModule(false, false);
    EXPECT_EQ(Render(nullptr, markup), "no\rx\r");
    // The printer still has its 0x40 flag here, so it is the module not being in use that makes
    // the answer 0.
    EXPECT_EQ(m_job->HasFiscalPrinter(), 0);
    SetModule(true, true);
    EXPECT_EQ(m_job->HasFiscalPrinter(), 1);
    // 0xBF sets every bit except 0x40, so the job is no longer fiscal although the module is in
    // use and active.
    m_job->GetPrinterDefinition().SetUInt8(PrinterDefinition::kFlags, 0xBF);
    EXPECT_EQ(m_job->HasFiscalPrinter(), 0);
    EXPECT_EQ(Render(nullptr, markup), "no\rx\r");
}

// The opening, closing and graphic writers return the number of bytes written. The calls with the
// module on come first, to show that these records do produce output, so that a 0 afterwards can
// be put down to the switch.
TEST_F(PrintFiscal, WritersWriteNothingWhileTheModuleIsOff) {
    uint8_t out[4096];
    FiscalRecord record = FiscalRecord::MakeDefault();
    FiscalRecord transaction;
    transaction.SetUInt8(FiscalRecord::kDocumentState, 1);
    EXPECT_GT(m_job->OpenFiscalRequest(record, out, sizeof out), 0);
    EXPECT_EQ(m_job->BeginFiscalGraphic(record, out, sizeof out), 0); // not for kind 2
    EXPECT_GT(m_job->BeginFiscalGraphic(transaction, out, sizeof out), 0);
    // A small buffer is never overrun.
    EXPECT_EQ(m_job->CloseFiscalRequest(transaction, out, 10, nullptr, 0), 10);
    SetModule(true, false);
    EXPECT_EQ(m_job->OpenFiscalRequest(record, out, sizeof out), 0);
    EXPECT_EQ(m_job->CloseFiscalRequest(transaction, out, sizeof out, nullptr, 0), 0);
    EXPECT_EQ(m_job->BeginFiscalGraphic(transaction, out, sizeof out), 0);
    EXPECT_EQ(m_job->EndFiscalGraphic(transaction, out, sizeof out), 0);
}

} // namespace
