// Writes the sales-recording request of an arbitrary fiscal record, with an
// arbitrary footer, and checks that every request is well-formed XML: one
// <reqMEV> element, tags that nest and close, quoted attribute values without
// markup characters, entities that are known, CDATA sections that end. Bytes
// XML forbids are left to the reader, as the module reads them raw.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/Settings.h"
#include "printing/PrintJob.h"

namespace {

// Traps instead of using assert, so a failed check stops the run even in a build with NDEBUG.
void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool IsSpace(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// Narrower than XML itself: a name holding '-', '_', ':' or '.' ends early there and fails the
// check that follows it.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Walks the text once, with i at the start of the next tag, CDATA section or space, and keeps the
// names of the unclosed elements in open. For <reqMEV><a/></reqMEV>, reqMEV is pushed, a leaves
// the stack alone, and the end tag pops reqMEV, leaving open empty and roots at 1.
void CheckWellFormed(const std::string& xml) {
    std::vector<std::string> open;
    int32_t roots = 0;
    size_t i = 0;
    while (i < xml.size()) {
        // Tested before the plain '<' case, since a section starts with '<' too. Its content is
        // skipped unread, so markup inside it opens nothing.
        if (xml.compare(i, 9, "<![CDATA[") == 0) {
            Check(!open.empty());
            size_t end = xml.find("]]>", i + 9);
            Check(end != std::string::npos);
            i = end + 3;
            continue;
        }
        if (xml[i] != '<') {
            // Outside CDATA only line ends stand between elements.
            Check(IsSpace(xml[i]));
            ++i;
            continue;
        }
        bool closing = i + 1 < xml.size() && xml[i + 1] == '/';
        size_t p = i + (closing ? 2 : 1);
        size_t nameStart = p;
        while (p < xml.size() && IsNameChar(xml[p]))
            ++p;
        std::string name = xml.substr(nameStart, p - nameStart);
        Check(!name.empty());
        if (closing) {
            // The '>' must follow the name directly; a space before it fails, although XML allows
            // one.
            Check(p < xml.size() && xml[p] == '>');
            Check(!open.empty() && open.back() == name);
            open.pop_back();
            i = p + 1;
            continue;
        }
        // With nothing open, this tag starts a root. Counting roots lets the end reject both a
        // text without elements and a second <reqMEV> after the first has closed.
        if (open.empty()) {
            Check(name == "reqMEV");
            ++roots;
        }
        bool selfClosing = false;
        for (;;) {
            while (p < xml.size() && IsSpace(xml[p]))
                ++p;
            Check(p < xml.size());
            if (xml[p] == '>') {
                ++p;
                break;
            }
            if (xml.compare(p, 2, "/>") == 0) {
                p += 2;
                selfClosing = true;
                break;
            }
            size_t attribute = p;
            while (p < xml.size() && IsNameChar(xml[p]))
                ++p;
            // Requires a name of at least one character, then =" without spaces around the equals
            // sign.
            Check(p > attribute && xml.compare(p, 2, "=\"") == 0);
            p += 2;
            while (p < xml.size() && xml[p] != '"') {
                Check(xml[p] != '<' && xml[p] != '>');
                if (xml[p] == '&') {
                    // Only these four entities pass; &apos; and numeric references such as &#233;
                    // trap.
                    bool known = xml.compare(p, 5, "&amp;") == 0 ||
                                 xml.compare(p, 4, "&lt;") == 0 || xml.compare(p, 4, "&gt;") == 0 ||
                                 xml.compare(p, 6, "&quot;") == 0;
                    Check(known);
                }
                ++p;
            }
            Check(p < xml.size());
            ++p;
        }
        if (!selfClosing)
            open.push_back(name);
        i = p;
    }
    Check(open.empty());
    Check(roots == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<CPrintJob> job(new CPrintJob());
    static std::vector<uint8_t> out(1 << 20);
    if (size < static_cast<size_t>(FiscalRecord::kSize))
        return 0;
    // Set again on each run, so that every input is written under the same two settings.
    g_settings.GetData()[571] = 16;
    g_settings.GetData()[573] = 0;
    FiscalRecord record;
    std::memcpy(record.Bytes(), data, FiscalRecord::kSize);
    const uint8_t* footer = data + FiscalRecord::kSize;
    int32_t footerLength = static_cast<int32_t>(size - FiscalRecord::kSize);
    const int32_t capacity = static_cast<int32_t>(out.size());
    // n is the length written so far: each later call appends at out + n, with capacity - n left.
    // The pieces are checked as one text, so their order must keep the tags nested.
    int32_t n = job->OpenFiscalRequest(record, out.data(), capacity);
    Check(n >= 0 && n <= capacity);
    // The graphic switches stand only inside a transaction's text.
    if (record.IsTransaction() && record.GetDocumentState() != 0) {
        n += job->BeginFiscalGraphic(record, out.data() + n, capacity - n);
        n += job->EndFiscalGraphic(record, out.data() + n, capacity - n);
    }
    n += job->CloseFiscalRequest(record, out.data() + n, capacity - n, footer, footerLength);
    Check(n <= capacity);
    std::string xml(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
    CheckWellFormed(xml);
    // A bounded buffer is never overrun.
    uint8_t small[64];
    // The text may be cut short at 64 bytes, so only the returned length is checked, not the form.
    Check(job->CloseFiscalRequest(record, small, sizeof small, footer, footerLength) <=
          static_cast<int32_t>(sizeof small));
    return 0;
}
