// Lines replayed from a template must give the bytes and preview lines that
// reading them token by token gives: two jobs render the same markups, one
// with templates and one without, on the same printers, and every output
// byte, preview line and preview font must agree.
#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "data/Settings.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Rendered {
    std::string tailZero;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<int32_t> columns;
};

Rendered RenderOnce(CPrintJob& job, const std::string& markup, int32_t preview) {
    job.ResetText(nullptr);
    const int32_t room = CPrintJob::kTextSize - job.GetTextLength();
    job.AppendBytes(markup.data(), std::min(room, static_cast<int32_t>(markup.size())));
    job.Render(preview);
    Rendered r;
    r.bytes = JobBytes(job);
    // The rendering hands its output over as the text: what lies past it in
    // the buffer, from earlier and longer texts or outputs, must be zero.
    const uint8_t* text = job.GetText();
    const uint8_t* nonZero =
        std::find_if(text + job.GetTextLength(), text + CPrintJob::kTextSize + 1,
                     [](uint8_t b) { return b != 0; });
    r.tailZero = nonZero == text + CPrintJob::kTextSize + 1
                     ? ""
                     : "byte " + std::to_string(nonZero - text) + " past the text of " +
                           std::to_string(job.GetTextLength()) + " is not zero";
    for (int32_t i = 0; i < job.GetPreviewCount(); ++i) {
        // The whole line, zeros after the text included.
        r.lines.emplace_back(job.GetPreviewLine(i), CPrintJob::kPreviewLineSize);
        r.columns.push_back(job.GetPreviewColumns(i));
    }
    return r;
}

// The first place where the two renderings differ, or "" when they agree.
std::string FirstDifference(const Rendered& a, const Rendered& b) {
    if (!a.tailZero.empty() || !b.tailZero.empty())
        return a.tailZero + b.tailZero;
    if (a.bytes != b.bytes) {
        size_t i = 0;
        while (i < a.bytes.size() && i < b.bytes.size() && a.bytes[i] == b.bytes[i])
            ++i;
        return "output byte " + std::to_string(i) + " of " + std::to_string(a.bytes.size()) +
               " / " + std::to_string(b.bytes.size());
    }
    if (a.lines.size() != b.lines.size())
        return "preview count " + std::to_string(a.lines.size()) + " / " +
               std::to_string(b.lines.size());
    for (size_t i = 0; i < a.lines.size(); ++i)
        if (a.lines[i] != b.lines[i] || a.columns[i] != b.columns[i])
            return "preview line " + std::to_string(i);
    return "";
}

// Random markup: line shapes used again and again with other characters
// (so that templates are learnt and replayed), mixed with every tag, cut
// and lower-case tags, stray brackets, accents, NULs, long runs, payloads.
class MarkupMaker {
public:
    explicit MarkupMaker(uint32_t seed) : m_rng(seed) {
        const int32_t shapes = 2 + Below(10);
        for (int32_t i = 0; i < shapes; ++i)
            m_shapes.push_back(MakeShape());
    }

    std::string Make() {
        std::string markup;
        const int32_t lines = 20 + Below(400);
        for (int32_t i = 0; i < lines; ++i) {
            const int32_t pick = Below(100);
            if (pick < 75)
                markup += Instantiate(m_shapes[Below(static_cast<int32_t>(m_shapes.size()))]);
            else if (pick < 95)
                markup += Soup();
            else
                markup += Payload();
        }
        return markup;
    }

private:
    // A shape: its tags as they are, and "\x01" + length for a text slot.
    using Shape = std::vector<std::string>;

    int32_t Below(int32_t n) { return static_cast<int32_t>(m_rng() % static_cast<uint32_t>(n)); }

    std::string Tag() {
        static const char* const kTags[] = {
            "[ST]",       "[/ST]",     "[LARGE]",   "[/LARGE]",    "[CPRESS]",     "[/CPRESS]",
            "[CENTER]",   "[/CENTER]", "[RIGHT]",   "[/RIGHT]",    "[MAXSIZE]",    "[/MAXSIZE]",
            "[ROUGE]",    "[/ROUGE]",  "[NOIR]",    "[/NOIR]",     "[RESET]",      "[NCPOUND]",
            "[BUZZER]",   "[PRECMD]",  "[/PRECMD]", "[DRAWER1]",   "[DRAWER2]",    "[DRAWERSTATUS]",
            "[HEADER]",   "[/HEADER]", "[FOOTER]",  "[/CUTTER]",   "[/LF]",        "[/CR]",
            "[CODE027]",  "[CODE000]", "[CODE091]", "[/CODE093]",  "[CODE255]",    "[BARCODE]",
            "[/BARCODE]", "[CUTTER]",  "[CLRSCR]",  "[LF]",        "[CR]",         "[NOMEV]",
            "[/NOMEV]",   "[IFMEV]",   "[/IFMEV]",  "[FOOTERMEV]", "[/FOOTERMEV]", "[PRINTLOGO]",
            "[st]",       "[ST",       "[CENT",     "[/",          "[CODE9",       "[AR]",
            "[CR",        "[[ST]",     "]",         "[CODE256]",   "[Cr]",         "[LF"};
        return kTags[Below(static_cast<int32_t>(std::size(kTags)))];
    }

    char Character() {
        const int32_t pick = Below(100);
        if (pick < 70)
            return static_cast<char>(pick < 10 ? ' ' : 'a' + Below(26));
        if (pick < 80)
            return static_cast<char>('0' + Below(10));
        if (pick < 92)
            return static_cast<char>(0xC0 + Below(64)); // accents and other high bytes
        if (pick < 95)
            return "]R/>"[Below(4)];
        if (pick < 97)
            return static_cast<char>(0x80 + Below(64));
        if (pick < 99)
            return 'R';
        return Below(8) == 0 ? '\0' : '[';
    }

    std::string Text(int32_t length) {
        std::string text;
        for (int32_t i = 0; i < length; ++i)
            text += Character();
        return text;
    }

    int32_t SlotLength() {
        const int32_t pick = Below(100);
        if (pick < 85)
            return 1 + Below(20);
        if (pick < 97)
            return 20 + Below(40);
        return 240 + Below(80);
    }

    Shape MakeShape() {
        Shape shape;
        const int32_t parts = 1 + Below(8);
        for (int32_t i = 0; i < parts; ++i) {
            if (Below(2) == 0)
                shape.push_back(Tag());
            else
                shape.push_back(std::string("\x01") + static_cast<char>(SlotLength()));
        }
        shape.push_back(Below(6) == 0 ? "[CR]" : "[CR][LF]");
        return shape;
    }

    std::string Instantiate(const Shape& shape) {
        std::string line;
        for (const std::string& part : shape) {
            if (!part.empty() && part[0] == '\x01') {
                int32_t length = static_cast<uint8_t>(part[1]);
                // Now and then another length: another shape of the same tags.
                if (Below(10) == 0)
                    length = SlotLength();
                line += Text(length);
            } else {
                line += part;
            }
        }
        return line;
    }

    std::string Soup() {
        std::string soup;
        const int32_t parts = 1 + Below(12);
        for (int32_t i = 0; i < parts; ++i)
            soup += Below(2) == 0 ? Tag() : Text(SlotLength());
        return soup;
    }

    std::string Payload() {
        char head[32];
        switch (Below(3)) {
        case 0:
            std::snprintf(head, sizeof head, "[GRAPHIC]%02d ", 1 + Below(3));
            return head + Text(Below(1300));
        case 1:
            std::snprintf(head, sizeof head, "[FLASHLOGO]%03d ", 1 + Below(20));
            return head + Text(Below(3000));
        default:
            return "[MEVDATA]" + Text(Below(1800));
        }
    }

    std::mt19937 m_rng;
    std::vector<Shape> m_shapes;
};

// The printers of the comparison: the readable one, the sample models, and
// definitions of random bytes (columns, commands holding "]" or "[").
void SetPrinter(PrinterDefinition& printer, int32_t kind, std::mt19937& rng) {
    if (kind == 0) {
        SetReadablePrinter(printer);
    } else if (kind <= 5) {
        BuildSamplePrinter(printer, kind - 1);
    } else {
        for (int32_t i = 0; i < PrinterDefinition::kSize; ++i)
            printer.Bytes()[i] = static_cast<uint8_t>(rng());
    }
}

// Each width of byte compares the processor has: the widest, at most 32
// bytes, 16 bytes.
class LineTemplates : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (GetParam() == 3 && !__builtin_cpu_supports("avx2"))
            GTEST_SKIP() << "no AVX2";
        m_settings.assign(g_settings.GetData(), g_settings.GetData() + CSettings::kSize);
        m_replayed = MakeReadableJob();
        m_replayed->UseLineTemplates(GetParam());
        m_read = MakeReadableJob();
        m_read->UseLineTemplates(0);
    }
    void TearDown() override {
        if (!m_settings.empty())
            std::memcpy(g_settings.GetData(), m_settings.data(), m_settings.size());
    }
    // The sales-recording module in use and active, or not.
    static void SetModule(bool on) {
        uint8_t* s = g_settings.GetData();
        s[571] = static_cast<uint8_t>(on ? (s[571] | 16) : (s[571] & ~16));
        s[573] = 0;
    }
    void Compare(const std::string& markup, const std::string& name) {
        for (int32_t preview = 0; preview < 2; ++preview) {
            const Rendered replayed = RenderOnce(*m_replayed, markup, preview);
            const Rendered read = RenderOnce(*m_read, markup, preview);
            ASSERT_EQ(FirstDifference(replayed, read), "") << name << " preview " << preview;
        }
    }
    void SetBothPrinters(int32_t kind, uint32_t seed) {
        std::mt19937 a(seed);
        std::mt19937 b(seed);
        SetPrinter(m_replayed->GetPrinterDefinition(), kind, a);
        SetPrinter(m_read->GetPrinterDefinition(), kind, b);
    }
    std::unique_ptr<CPrintJob> m_replayed;
    std::unique_ptr<CPrintJob> m_read;
    std::vector<uint8_t> m_settings;
};

TEST_P(LineTemplates, RandomMarkupsRenderAsTokenByToken) {
    // The same two jobs go through every markup and printer, so templates of
    // one rendering meet the next rendering's printer.
    for (uint32_t seed = 1; seed <= 240; ++seed) {
        MarkupMaker maker(seed);
        SetModule(seed % 5 == 0);
        SetBothPrinters(static_cast<int32_t>(seed % 8), seed);
        if (seed % 5 == 0)
            for (CPrintJob* job : {m_replayed.get(), m_read.get()})
                job->GetPrinterDefinition().SetUInt8(PrinterDefinition::kFlags,
                                                     PrinterDefinition::kFlagSalesRecorder);
        Compare(maker.Make(), "seed " + std::to_string(seed));
        if (HasFailure())
            return;
    }
}

TEST_P(LineTemplates, EdgesOfReplayedLines) {
    const std::string line = "[ST]Caf\xE9 cr\xE8me[/ST]    12.50[CR][LF]";
    const std::string same = "[ST]Th\xE9 noir  [/ST]     3.20[CR][LF]";
    std::string many;
    for (int32_t i = 0; i < 2100; ++i)
        many += (i % 2 == 0 ? line : same);
    std::string full;
    while (full.size() < 200000)
        full += line;
    struct Case {
        const char* name;
        std::string markup;
    };
    // A reading: four shapes in turn, lines starting with text, blanks or a
    // command, each first seen right after a replayed line.
    std::string reading;
    for (int32_t i = 0; i < 400; ++i) {
        char text[96];
        const char* const kLines[] = {"[ST]Sales %d[/ST]%10.2f[CR][LF]",
                                      "[CPRESS][ST]  Caf\xE9 %d[/ST]%8.0f[/CPRESS][CR][LF]",
                                      "[CENTER][ST]Total %d[/ST][/CENTER][CR][LF]",
                                      "[LARGE][ST]TOTAL[/ST]%d%8.2f[/LARGE][CR][LF]"};
        std::snprintf(text, sizeof text, kLines[i % 4], i, i * 1.25);
        reading += text;
    }
    // Without the sales-recording module the section is cut from the
    // output, which had grown past the length of the whole markup.
    std::string cutAway = "[IFMEV]";
    for (int32_t i = 0; i < 60; ++i)
        cutAway += "[ST]a[/ST][CR][LF]";
    cutAway += "[/IFMEV]x[CR][LF]";
    // Known lines before and after, so that the line itself would be replayed.
    auto around = [&](const std::string& middle) {
        return line + same + line + middle + line + same + line + same;
    };
    const std::vector<Case> cases = {
        {"a NUL inside a run of a known shape",
         around("[ST]Caf\xE9" + std::string(1, '\0') + "cr\xE8me[/ST]    12.50[CR][LF]")},
        {"a stray bracket where a shape has text",
         around("[ST]Caf\xE9 [r\xE8me[/ST]    12.50[CR][LF]")},
        {"accents where a shape had none", around("[ST]\xE0\xE9\xEF\xF4\xFC\xC7\xC9\xE8\xEA "
                                                  "[/ST]  \xE9"
                                                  "12.50[CR][LF]")},
        {"a line feed ahead of a line read token by token",
         around("[ST]x[/ST][CUTTER][CR][LF]" + line + "[NOMEV]" + line + "[/NOMEV]" + line +
                "[IFMEV]" + line + "[/IFMEV][CLRSCR]" + line)},
        {"a shape left with an open alignment", around("[CENTER]" + line + line + line)},
        {"a reading", reading},
        {"more than 1999 preview lines", many},
        {"an output that fills the text", full},
        {"a text that ends inside a known line", line + line + line.substr(0, 20)},
        {"a shape whose line feed is missing", around(line.substr(0, line.size() - 4) + line)},
        {"a cut output longer than its markup", cutAway},
    };
    for (int32_t kind = 0; kind < 6; ++kind) {
        SetBothPrinters(kind, 7);
        for (const Case& c : cases) {
            Compare(c.markup, std::string(c.name) + " on printer " + std::to_string(kind));
            if (HasFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, LineTemplates, ::testing::Values(1, 3, 2));

// Templates learnt with one width of compares (those of 64-byte permutes
// keep no pieces) must not be replayed by another: one job goes through the
// widths in turn on the same printer and markup, each rendering compared
// with reading token by token.
TEST(LineTemplateWidths, ChangedBetweenRenderingsOfOneJob) {
    std::string reading;
    for (int32_t i = 0; i < 300; ++i) {
        char line[96];
        const char* const kLines[] = {"[ST]Sales %d[/ST]%10.2f[CR][LF]",
                                      "[CPRESS][ST]  Caf\xE9 %d[/ST]%8.0f[/CPRESS][CR][LF]",
                                      "[CENTER][ST]Total %d[/ST][/CENTER][CR][LF]"};
        std::snprintf(line, sizeof line, kLines[i % 3], i, i * 1.25);
        reading += line;
    }
    auto replayed = MakeReadableJob();
    auto read = MakeReadableJob();
    read->UseLineTemplates(0);
    const bool avx2 = __builtin_cpu_supports("avx2");
    for (int32_t preview = 0; preview < 2; ++preview) {
        for (const int32_t mode : {1, 2, 1, 3, 2, 3, 1}) {
            if (mode == 3 && !avx2)
                continue;
            replayed->UseLineTemplates(mode);
            const Rendered a = RenderOnce(*replayed, reading, preview);
            const Rendered b = RenderOnce(*read, reading, preview);
            ASSERT_EQ(FirstDifference(a, b), "") << "mode " << mode << " preview " << preview;
        }
    }
}

} // namespace
