// A reading that the print job cannot hold whole: the lines that no longer
// fit are refused, the reading still ends with its separator and the cutter,
// and it is known to be cut; a reading that fits is written unchanged.
#include <gtest/gtest.h>

#include <string>

#include "manager/ReadingMarkup.h"
#include "printing/PrintJob.h"

namespace {

std::string Tail(const CPrintJob& job, size_t count) {
    const std::string text(reinterpret_cast<const char*>(job.GetText()),
                           static_cast<size_t>(job.GetTextLength()));
    return text.size() >= count ? text.substr(text.size() - count) : text;
}

TEST(ReadingMarkup, ACutReadingStillEnds) {
    auto job = std::make_unique<CPrintJob>();
    const std::string end = "[LF][ST]- - -[/ST][CR][LF][CUTTER]";
    const struct {
        const char* what;
        int32_t room; // bytes left in the job before the reading's lines
        bool cut;
        const char* written; // the lines that reached the job
    } cases[] = {
        {"room for the lines and the end", 55 + static_cast<int32_t>(end.size()), false,
         "[ST]0123456789012345[/ST][ST]abcdefg[/ST][ST]after[/ST]"},
        {"the last line one byte short", 54 + static_cast<int32_t>(end.size()), true,
         "[ST]0123456789012345[/ST][ST]abcdefg[/ST]"},
        {"room for the end only", static_cast<int32_t>(end.size()), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        job->ResetText(nullptr);
        const std::string filler(
            static_cast<size_t>(CPrintJob::kTextSize - job->GetTextLength() - c.room), 'x');
        ASSERT_EQ(job->AppendText(filler.c_str()), 1);
        CReadingMarkup out(*job, "[ST]- - -[/ST][CR][LF]");
        out.Append("[ST]0123456789012345[/ST]"); // 25 bytes
        out.Format("[ST]%s[/ST]", "abcdefg");    // 16 bytes
        out.Append("[ST]after[/ST]");            // 14 bytes
        out.End();
        EXPECT_EQ(out.WasCut(), c.cut);
        EXPECT_EQ(Tail(*job, end.size()), end);
        const std::string written = c.written;
        EXPECT_EQ(Tail(*job, written.size() + end.size() + 1), "x" + written + end);
    }
}

} // namespace
