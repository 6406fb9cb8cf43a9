/*
 * Follows a receipt header from its raw 209-byte record through the markup appended to a print job
 * to the rendered printer bytes. The tests write text straight into the record of a header that is
 * new for each test, then read it back through the accessors or append it to a job from the
 * support header. Rendering replaces the job's markup with printer bytes, so a job has to be reset
 * before it takes the header again.
 */
#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "printing/ReceiptHeader.h"

#include <cstring>
#include <string>

namespace {

class ReceiptHeaderTest : public ::testing::Test {
protected:
    // Copies no terminating NUL: the text ends only where the record already holds a zero, so a
    // shorter text written over a longer one would keep the old tail.
    void SetText(int32_t offset, const std::string& text) {
        std::memcpy(m_header.GetData() + offset, text.data(), text.size());
    }
    CReceiptHeader m_header;
};

TEST_F(ReceiptHeaderTest, RecordAndLines) {
    EXPECT_EQ(m_header.GetDataSize(), 209);
    EXPECT_STREQ(m_header.GetName(), "");
    SetText(0, "Chez Quorin");
    SetText(60, "1 rue du Port");
    SetText(120, "Tel 555");
    EXPECT_STREQ(m_header.GetName(), "Chez Quorin");
    EXPECT_STREQ(m_header.GetLine(0), "1 rue du Port");
    EXPECT_STREQ(m_header.GetLine(1), "Tel 555");
    // Line indexes clamp to 0..1: -3 reads the field at 60, 7 the one at 120.
    EXPECT_STREQ(m_header.GetLine(-3), "1 rue du Port");
    EXPECT_STREQ(m_header.GetLine(7), "Tel 555");
    // A field that arrived without a NUL gives its first 59 characters.
    SetText(60, std::string(60, 'L'));
    EXPECT_EQ(std::string(m_header.GetLine(0)), std::string(59, 'L'));
    EXPECT_EQ(m_header.AppendToJob(nullptr), 0);
}

TEST_F(ReceiptHeaderTest, MarkupBySizeFlags) {
    SetText(0, "Chez Quorin!");
    SetText(120, "& Cie");
    struct Case {
        uint8_t flags;
        std::string markup;
    } cases[] = {
        {0, "[RESET]"
            "[CENTER][MAXSIZE][ST]Chez Quorin![/ST][/MAXSIZE][/CENTER][CR][LF]"
            "[CENTER][MAXSIZE][ST][/ST][/MAXSIZE][/CENTER][CR][LF]"
            "[CENTER][MAXSIZE][ST]& Cie[/ST][/MAXSIZE][/CENTER][CR][LF]"},
        {7, "[RESET]"
            "[CENTER][ST]Chez Quorin![/ST][/CENTER][CR][LF]"
            "[CENTER][ST][/ST][/CENTER][CR][LF]"
            "[CENTER][ST]& Cie[/ST][/CENTER][CR][LF]"},
        {2, "[RESET]"
            "[CENTER][MAXSIZE][ST]Chez Quorin![/ST][/MAXSIZE][/CENTER][CR][LF]"
            "[CENTER][ST][/ST][/CENTER][CR][LF]"
            "[CENTER][MAXSIZE][ST]& Cie[/ST][/MAXSIZE][/CENTER][CR][LF]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        // A set bit drops [MAXSIZE] from one line, bit 0 being the name: 2 is binary 010 and
        // changes the middle line alone, 7 changes all three.
        m_header.GetData()[CReceiptHeader::kSizeFlags] = c.flags;
        auto job = MakeReadableJob();
        EXPECT_EQ(m_header.AppendToJob(job.get()), 1);
        EXPECT_EQ(JobMarkup(*job), c.markup);
    }
}

TEST_F(ReceiptHeaderTest, RenderedOnA16By32By40Printer) {
    // 12 characters with the size flag clear print large; an empty line
    // still gives the printer a blank line.
    SetText(0, "Chez Quorin!");
    auto job = MakeReadableJob();
    m_header.AppendToJob(job.get());
    job->Render(0);
    // 12 characters centred in 16 large columns leave 2 blanks on each side; in the 32 normal
    // columns below, (32 - 12) / 2 leaves 10.
    EXPECT_EQ(JobBytes(*job), "{R}{L}  Chez Quorin!  {l}\n\n\n");
    m_header.GetData()[CReceiptHeader::kSizeFlags] = 7;
    job->ResetText(nullptr);
    m_header.AppendToJob(job.get());
    job->Render(0);
    EXPECT_EQ(JobBytes(*job),
              "{R}" + std::string(10, ' ') + "Chez Quorin!" + std::string(10, ' ') + "\n\n\n");
}

} // namespace
