/*
 * Renders one sample markup job with five printer model settings and once as a preview, and
 * compares the results byte for byte with stored golden files. Each test gets a fresh job, passes
 * SampleMarkup through RenderMarkup and hands the outcome to MatchesGolden. The folder comes from
 * QUORIN_SOURCE_DIR, so that variable must be set for a normal run. With UPDATE_GOLDEN=1 nothing
 * is compared: the same calls write the files, and the tests pass if the writes succeed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "PrintTestSupport.h"
#include "support/RefImage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string GoldenFolder() {
    const char* value = std::getenv("QUORIN_SOURCE_DIR");
    // An unset variable becomes an empty string, because building a std::string from a null
    // pointer is not allowed. The path then starts at the root folder.
    std::string source = value != nullptr ? value : "";
    return source + "/tests/golden/printing";
}

bool ReadFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    // On a file that cannot be opened, *bytes keeps its old value.
    if (!in)
        return false;
    std::ostringstream all;
    // An empty file inserts no characters and sets the fail bit of the string stream, not of the
    // input. The result is still true with empty bytes.
    all << in.rdbuf();
    *bytes = all.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A failed open needs no test of its own: writing to such a stream fails too, and the final
    // state reports both.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Compares bytes with tests/golden/printing/<name>: a mismatch names the
// first differing offset and writes <name>_err.bin into the test output
// folder; a missing file fails; UPDATE_GOLDEN=1 rewrites it.
::testing::AssertionResult MatchesGolden(const std::string& bytes, const std::string& name) {
    std::string path = GoldenFolder() + "/" + name;
    const char* update = std::getenv("UPDATE_GOLDEN");
    // Only the exact text "1" switches to rewriting; "0", "true" or an empty value still compares.
    if (update != nullptr && std::string(update) == "1") {
        // The result is ignored since the folder normally exists. mkdir creates just the last
        // level, and a real problem shows up in the write that follows.
        mkdir(GoldenFolder().c_str(), 0755);
        if (!WriteFile(path, bytes))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    std::string expected;
    if (!ReadFile(path, &expected))
        return ::testing::AssertionFailure() << "missing golden file " << path;
    if (expected == bytes)
        return ::testing::AssertionSuccess();
    // The scan stops at the end of the shorter text. If one is a prefix of the other, such as
    // "abc" and "abcd", the reported offset is the shorter length, 3.
    size_t at = 0;
    while (at < expected.size() && at < bytes.size() && expected[at] == bytes[at])
        ++at;
    // The suffix follows the full name, extension included: sample_job_model0.bin gives
    // sample_job_model0.bin_err.bin.
    std::string errPath = TestOutputFolder() + "/" + name + "_err.bin";
    mkdir(TestOutputFolder().c_str(), 0755);
    WriteFile(errPath, bytes);
    return ::testing::AssertionFailure()
           << name << ": first difference at offset " << at << " (expected " << expected.size()
           << " bytes, got " << bytes.size() << "); actual bytes in " << errPath;
}

// One job with every tag: header lines, fonts, colours, alignments, raw
// bytes, drawers, a stored logo and its print, a two-colour graphic, a
// barcode, sections for the sales-recording module and the cut.
std::string SampleMarkup() {
    // The number in the tag must match the loops: 02 announces two bands of 400 bytes, 200 for the
    // black plane and then 200 for the second colour.
    std::string graphic = "[GRAPHIC]02 ";
    for (int band = 0; band < 2; ++band) {
        // Black uses the upper four dots and the second colour the lower four, so the planes never
        // share a dot. Adding the band shifts the pattern: columns 0, 3, 6 in band 0 and 2, 5, 8
        // in band 1.
        for (int x = 0; x < 200; ++x)
            graphic.push_back(static_cast<char>((x + band) % 3 == 0 ? 0xF0 : 0));
        for (int x = 0; x < 200; ++x)
            graphic.push_back(static_cast<char>(x % 5 == 0 ? 0x0F : 0));
    }
    // Here the number counts rows, not bands: 12 rows need two bands of eight, each 1000 bytes
    // long.
    std::string flash = "[FLASHLOGO]012 ";
    for (int band = 0; band < 2; ++band)
        for (int x = 0; x < 1000; ++x)
            flash.push_back(static_cast<char>(x % 7 == 0 ? 0xAA : 0));
    // The block is built by length because it is mostly zero bytes, which would end a C string.
    std::string other(1688, '\0');
    other[0] = 1;
    other[13] = 2;
    // Accented letters are single bytes. The literal is split after \xE9 because the following
    // "ce" are hex digits and would be read as part of the escape.
    return "[CLRSCR][RESET]"
           "[CENTER][MAXSIZE][ST]Chez Quorin[/ST][/MAXSIZE][/CENTER][CR][LF]"
           "[CENTER][ST]1 rue du Port[/ST][/CENTER][CR][LF]"
           "[CENTER][ST]12:30 Lundi 14 d\xE9"
           "cembre 2026[/ST][/CENTER][CR][LF][CR][LF]"
           "[LARGE][ST]Table 12[/ST][/LARGE][CR][LF]"
           "[ST]2 Caf\xE9 cr\xE8me[/ST]    7.50[CR][LF]"
           "[CPRESS][ST]  sans sucre, lait \xE0 part[/ST][/CPRESS][CR][LF]"
           "[ROUGE][ST]1 Cr\xEApe Suzette[/ST]   12.00[NOIR][CR][LF]"
           "[/ROUGE][/NOIR][RIGHT][ST]Sous-total[/ST][/RIGHT]   19.50[CR][LF]"
           "[NCPOUND][CENTER][ST]** Merci **[/ST][/CENTER][CR][LF]"
           "[LARGE][CENTER][ST]TOTAL 19.50[/ST][/CENTER][/LARGE][CR][LF]"
           "[MAXSIZE][ST]A text too long for the large font[/ST][/MAXSIZE][CR][LF]"
           "[HEADER][ST]h[/ST][/HEADER][FOOTER]f[/FOOTER][BUZZER][/BUZZER][PRECMD][/PRECMD][CR][LF]"
           "[CODE027][CODE064][/CODE010][DRAWER1][DRAWER2][DRAWERSTATUS][/DRAWER1][CR]" +
           flash + "[PRINTLOGO][/PRINTLOGO]" + graphic +
           "[RESET][BARCODE]1234567890[/BARCODE][CR][LF]"
           "[MEVDATA]" +
           other +
           "[FOOTERMEV][ST]footer[/ST][CR][LF][/FOOTERMEV]"
           "[NOMEV][ST]paper only[/ST][CR][LF][/NOMEV]"
           "[IFMEV][ST]module only[/ST][CR][LF][/IFMEV]"
           "[LF][LF][CUTTER][/CUTTER][/MEVDATA]";
}

TEST(PrintGolden, SampleJobOnEveryModel) {
    // The five cases cover all four combinations of the two flags. Both flags are set explicitly
    // below, so the files do not depend on the defaults of MakeSampleJob.
    struct Case {
        int32_t model;
        bool nativeBarcode;
        bool storedLogo;
    } cases[] = {
        {0, false, true}, {1, true, false}, {2, false, false}, {3, true, true}, {4, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto job = MakeSampleJob(c.model);
        job->GetPrinterDefinition().SetUInt8(PrinterDefinition::kNativeBarcode, c.nativeBarcode);
        job->GetPrinterDefinition().SetUInt8(PrinterDefinition::kStoredLogo, c.storedLogo);
        std::string bytes = RenderMarkup(*job, SampleMarkup());
        // EXPECT instead of ASSERT lets the loop go on after a mismatch, so one run checks or
        // rewrites the file of every model.
        EXPECT_TRUE(MatchesGolden(bytes, "sample_job_model" + std::to_string(c.model) + ".bin"));
    }
}

TEST(PrintGolden, SampleJobPreview) {
    auto job = MakeSampleJob(0);
    // The returned bytes are dropped; the preview is read back from the job itself.
    RenderMarkup(*job, SampleMarkup(), 1);
    std::string lines;
    // The closing bar makes trailing blanks of a preview line visible in the golden file.
    for (int32_t i = 0; i < job->GetPreviewCount(); ++i)
        lines += std::to_string(job->GetPreviewColumns(i)) + "|" + job->GetPreviewLine(i) + "|\n";
    EXPECT_TRUE(MatchesGolden(lines, "sample_job_preview.txt"));
}

} // namespace
