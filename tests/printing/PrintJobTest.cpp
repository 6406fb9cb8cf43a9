/*
 * Checks how a print job builds its text and preview in memory, and how the printer definition
 * reads its settings from a packed block of bytes. A job's text begins with a fiscal block that
 * BeginJob or ResetText writes; the append calls add markup behind it, and Render replaces the
 * text with printer output and, on request, fills preview lines. One job object can carry many
 * texts in turn, so several tests dirty its buffers first and then look for leftovers. The date
 * test changes the time zone and clock of the whole process, and its fixture puts them back.
 */
#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "base/Numbers.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Each command has a length byte at 0 to 12 and a ten-byte slot further on. The slots do not
// follow the order of the lengths: RedOff has length byte 9 but slot 125, between Drawer1 at 115
// and Drawer2 at 135. Byte 145 is a flag, so CompressedOn starts at 146.
TEST(PrinterDefinitionLayout, FieldsSitAtTheirOffsets) {
    PrinterDefinition printer;
    EXPECT_EQ(PrinterDefinition::kSize, 216);
    struct Case {
        PrinterCommand command;
        int32_t lengthOffset;
        int32_t commandOffset;
    } cases[] = {
        {PrinterCommand::Reset, 0, 65},
        {PrinterCommand::LargeOff, 1, 75},
        {PrinterCommand::LargeOn, 2, 85},
        {PrinterCommand::Cut, 3, 95},
        {PrinterCommand::RedOn, 4, 105},
        {PrinterCommand::Drawer1, 5, 115},
        {PrinterCommand::Drawer2, 6, 135},
        {PrinterCommand::CompressedOn, 7, 146},
        {PrinterCommand::CompressedOff, 8, 156},
        {PrinterCommand::RedOff, 9, 125},
        {PrinterCommand::CarriageReturn, 10, 166},
        {PrinterCommand::LineFeed, 11, 176},
        {PrinterCommand::DrawerStatus, 12, 186},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandOffset);
        // Wipes the previous case, so a getter that used a wrong offset finds zeros and not the
        // "abc" of an earlier command.
        printer.Clear();
        printer.Bytes()[c.lengthOffset] = 3;
        std::memcpy(printer.Bytes() + c.commandOffset, "abc", 3);
        EXPECT_EQ(printer.GetCommandLength(c.command), 3);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(printer.GetCommand(c.command)), 3),
                  "abc");
    }
    // Length bytes are signed and clamped to 0..10.
    printer.Bytes()[0] = 0xFF;
    EXPECT_EQ(printer.GetCommandLength(PrinterCommand::Reset), 0);
    // Ten is the size of a command slot, so the cap keeps a length of 40 from reaching into the
    // next command.
    printer.Bytes()[0] = 40;
    EXPECT_EQ(printer.GetCommandLength(PrinterCommand::Reset), 10);
    printer.Clear();
    printer.Bytes()[63] = 4;
    printer.Bytes()[64] = 0xFB;
    printer.Bytes()[145] = 1;
    printer.Bytes()[208] = 2;
    printer.Bytes()[209] = 1;
    printer.Bytes()[210] = 0xEC; // -20
    printer.Bytes()[211] = 1;
    printer.Bytes()[212] = 0x80; // -128
    printer.Bytes()[213] = 100;
    printer.Bytes()[214] = 0xFE;
    printer.Bytes()[215] = 0x40;
    // The column bytes are added to the base widths 32, 16 and 40 and then held in range: 32 - 128
    // becomes 10, 16 + 100 becomes 80, and 40 - 2 gives 38. The spacing byte -20 is likewise held
    // at -15.
    EXPECT_EQ(printer.GetModel(), 4);
    EXPECT_EQ(printer.GetImageMargin(), -5);
    EXPECT_TRUE(printer.IsSecondColourOn());
    EXPECT_EQ(printer.GetLogoCommandLength(), 2);
    EXPECT_TRUE(printer.HasNativeBarcode());
    EXPECT_EQ(printer.GetSpacingAdjustment(), -15);
    EXPECT_TRUE(printer.HasStoredLogo());
    EXPECT_EQ(printer.GetNormalColumns(), 10);
    EXPECT_EQ(printer.GetLargeColumns(), 80);
    EXPECT_EQ(printer.GetCompressedColumns(), 38);
    EXPECT_TRUE(printer.FeedsSalesRecorder());
    // The device path is read within its 25 bytes.
    std::memset(printer.Bytes() + 38, 'd', 25);
    // The field ends at byte 62, and byte 63 still holds the nonzero model 4. A copy that ran on
    // would therefore return a longer string, for which this buffer has room.
    char path[40];
    printer.CopyDevicePath(path, sizeof path);
    EXPECT_EQ(std::string(path), std::string(25, 'd'));
}

// The constructor writes no fiscal block, so the length is 0 until ResetText or BeginJob has run.
TEST(PrintJob, NewJobIsDisabledAndEmpty) {
    auto job = std::make_unique<CPrintJob>();
    EXPECT_EQ(job->IsEnabled(), 0);
    EXPECT_EQ(job->GetPrinterKind(), 0);
    EXPECT_EQ(job->GetDefaultPrinter(), 0);
    EXPECT_EQ(job->GetLogicalPrinter(), 0);
    EXPECT_EQ(job->GetTextLength(), 0);
    EXPECT_EQ(job->GetPreviewCount(), 0);
    EXPECT_EQ(job->GetDataSize(), 0);
    EXPECT_EQ(job->GetData(), nullptr);
}

TEST(PrintJob, EveryTextStartsWithTheFiscalBlock) {
    auto job = std::make_unique<CPrintJob>();
    // A null record stands for a default one, which is zero except for byte 0 = 1 and byte 13 = 2.
    // The block is 9 tag bytes and 1688 record bytes, 1697 in all.
    EXPECT_EQ(job->ResetText(nullptr), 1);
    ASSERT_EQ(job->GetTextLength(), kFiscalBlockSize);
    std::string bytes = JobBytes(*job);
    EXPECT_EQ(bytes.substr(0, 9), "[MEVDATA]");
    std::string record(1688, '\0');
    record[0] = 1;
    record[13] = 2;
    EXPECT_EQ(bytes.substr(9), record);
    FiscalRecord own;
    own.SetUInt8(FiscalRecord::kRequestKind, 0);
    own.SetInt32(FiscalRecord::kTransactionNumber, 77);
    job->ResetText(&own);
    EXPECT_EQ(std::memcmp(job->GetText() + 9, own.Bytes(), 1688), 0);
    // Unlike ResetText, this call puts no default in place of a null record; it refuses.
    EXPECT_EQ(job->AppendFiscalRecord(nullptr), 0);
}

TEST(PrintJob, TextTakesExactly200000BytesAndRefusesMoreWhole) {
    auto job = std::make_unique<CPrintJob>();
    job->ResetText(nullptr);
    // Leaves exactly one free byte: 200000 - 1697 - 1 = 198302 characters.
    std::string fill(CPrintJob::kTextSize - kFiscalBlockSize - 1, 'x');
    EXPECT_EQ(job->AppendText(fill.c_str()), 1);
    EXPECT_EQ(job->AppendText("ab"), 0);
    EXPECT_EQ(job->GetTextLength(), CPrintJob::kTextSize - 1);
    EXPECT_EQ(job->AppendBytes("\0\0", 2), 0);
    EXPECT_EQ(job->AppendFormat("%s", "yz"), 1); // refused, still 1
    // The last byte is still free, which shows that the three refusals before it left the text
    // untouched. AppendFormat returned 1 for its own refusal, so its result does not tell whether
    // the text was added.
    EXPECT_EQ(job->AppendText("a"), 1);
    EXPECT_EQ(job->GetTextLength(), CPrintJob::kTextSize);
    EXPECT_EQ(job->AppendFiscalRecord(nullptr), 0);
    FiscalRecord record = FiscalRecord::MakeDefault();
    EXPECT_EQ(job->AppendFiscalRecord(&record), 0);
    // Adding nothing needs no room, so it succeeds even on a full text.
    EXPECT_EQ(job->AppendBytes("", 0), 1);
}

TEST(PrintJob, BeginJobByPrinterKindAndLogicalPrinter) {
    // An index of -1 means that no logical printer was asked for. Others are stored as index + 1,
    // which keeps 0 free to mean none.
    struct Case {
        int32_t enabled;
        int32_t kind;
        int32_t defaultPrinter;
        int32_t index;
        int32_t result;
        int32_t logical;
    } cases[] = {
        {0, 0, 5, -1, 0, 0}, // disabled
        {0, 0, 5, 2, 0, 0},  // disabled, even for a logical printer
        {1, 0, 5, -1, 1, 0}, // spool with a default printer
        {1, 0, 0, -1, 0, 0}, // spool without one
        {1, 0, 0, 0, 1, 1},  // logical printer 0 is stored as 1
        {1, 11, 0, 3, 1, 4}, // a logical printer never looks at the kind
        {1, 7, 5, -1, 0, 0}, // another kind prints only logical printers
        {1, 7, 5, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.kind << " " << c.index);
        auto job = std::make_unique<CPrintJob>();
        job->SetEnabled(c.enabled);
        job->SetPrinterKind(c.kind, 99);
        job->SetDefaultPrinter(c.defaultPrinter);
        // Three known bytes reveal whether BeginJob started a new text. An enabled job that is
        // refused for want of a default printer has already lost them.
        job->AppendText("old");
        EXPECT_EQ(job->BeginJob(nullptr, c.index, 0, 0, 0), c.result);
        EXPECT_EQ(job->GetLogicalPrinter(), c.logical);
        // A logical printer is spooled whatever the kind: kind 11 with index 3 is stored as 4 and
        // counts as spooled, while kind 7 with index -1 does not.
        EXPECT_EQ(job->IsSpooled(), c.kind == 0 || c.logical != 0 ? 1 : 0);
        // A disabled job keeps its text; any other starts a new one.
        EXPECT_EQ(job->GetTextLength(), c.enabled == 0 ? 3 : kFiscalBlockSize);
    }
}

// BeginJob leaves the text alone when the job is disabled, whereas ResetText does not look at the
// enabled state.
TEST(PrintJob, ResetTextWorksOnADisabledJob) {
    auto job = std::make_unique<CPrintJob>();
    job->AppendText("left over");
    EXPECT_EQ(job->BeginJob(nullptr, -1, 0, 0, 0), 0);
    EXPECT_EQ(JobBytes(*job), "left over");
    EXPECT_EQ(job->ResetText(nullptr), 1);
    EXPECT_EQ(job->GetTextLength(), kFiscalBlockSize);
}

// A new text starts on a buffer that is zero past its fiscal block, whatever
// the last text left: a full text, a format cut by its own NUL, a rendering
// that shortened or lengthened the text.
TEST(PrintJob, ANewTextKeepsNoByteOfTheLastOne) {
    // Fills the room behind the fiscal block to the last byte.
    const std::string full(CPrintJob::kTextSize - kFiscalBlockSize, 'x');
    // The first line takes 18 bytes as markup and 33 when printed, because "a" is padded to 32
    // columns before the line feed.
    const std::string wide = "[ST]a[/ST][CR][LF][RIGHT]12.50[/RIGHT][CR][LF]";
    struct Case {
        const char* name;
        void (*write)(CPrintJob& job, const std::string& full, const std::string& wide);
    } cases[] = {
        {"full text",
         [](CPrintJob& job, const std::string& f, const std::string&) {
             job.AppendBytes(f.data(), static_cast<int32_t>(f.size()));
         }},
        {"format with a NUL",
         [](CPrintJob& job, const std::string&, const std::string&) {
             // The text ends for a C string after "abc", but the formatter produces "hidden"
             // behind the NUL, where a length taken from the string would not see it.
             job.AppendFormat("%s%c%s", "abc", 0, "hidden");
         }},
        {"rendered shorter",
         [](CPrintJob& job, const std::string&, const std::string&) {
             job.AppendText("[RESET][CENTER]x[/CENTER][CR][LF]");
             job.Render(0);
         }},
        {"rendered wider",
         [](CPrintJob& job, const std::string&, const std::string& w) {
             job.AppendText(w.c_str());
             job.Render(0);
         }},
        {"rendered, then appended",
         [](CPrintJob& job, const std::string&, const std::string& w) {
             job.AppendText(w.c_str());
             job.Render(1);
             job.AppendText("tail");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto job = MakeReadableJob();
        c.write(*job, full, wide);
        ASSERT_EQ(job->ResetText(nullptr), 1);
        ASSERT_EQ(job->GetTextLength(), kFiscalBlockSize);
        const uint8_t* text = job->GetText();
        // The range includes byte kTextSize itself, the spare one behind the largest possible
        // text.
        EXPECT_TRUE(std::all_of(text + kFiscalBlockSize, text + CPrintJob::kTextSize + 1,
                                [](uint8_t b) { return b == 0; }));
    }
}

// A preview shows its own lines only, whatever an earlier rendering of the
// same job showed: lines passed by a line feed alone, lines after a screen
// clear and a shorter preview are the same as a fresh job's.
TEST(PrintJob, APreviewShowsNothingOfTheLastOne) {
    // 2100 lines are more than a preview holds, so every preview line gets dirty. The large font
    // is never closed, which also leaves column counts that differ from the normal 32.
    std::string earlier = "[LARGE]";
    for (int32_t i = 0; i < 2100; ++i)
        earlier += "[ST]Earlier line " + std::to_string(i) + "[/ST]9.99[CR][LF]";
    const char* markups[] = {
        "[LF][LF]third[CR][LF][LF]",
        "one[CR][LF]two[CR][LF][CLRSCR]after the clear[CR][LF][LF]",
        "[CPRESS]small[CR][LF][/CPRESS][LF]no line feed[CR]",
        "[CR][CR]x[CR][LF]",
        "",
    };
    auto job = MakeReadableJob();
    RenderMarkup(*job, earlier, 1);
    ASSERT_EQ(job->GetPreviewCount(), CPrintJob::kPreviewMaxLines);
    for (const char* markup : markups) {
        SCOPED_TRACE(markup);
        RenderMarkup(*job, markup, 1);
        auto fresh = MakeReadableJob();
        RenderMarkup(*fresh, markup, 1);
        ASSERT_EQ(job->GetPreviewCount(), fresh->GetPreviewCount());
        for (int32_t i = 0; i < fresh->GetPreviewCount(); ++i) {
            SCOPED_TRACE(i);
            // Compares the whole line buffer, so old characters behind the terminating NUL count
            // as a difference too.
            EXPECT_EQ(std::memcmp(job->GetPreviewLine(i), fresh->GetPreviewLine(i),
                                  CPrintJob::kPreviewLineSize),
                      0);
            EXPECT_EQ(job->GetPreviewColumns(i), fresh->GetPreviewColumns(i));
        }
    }
}

TEST(PrintJob, ResourceTextsInTheStationOrUserLanguage) {
    auto job = std::make_unique<CPrintJob>();
    job->ResetText(nullptr);
    EXPECT_EQ(job->AppendResText(196, 1), 1);
    EXPECT_EQ(JobMarkup(*job), "Imprimante non accessible");
    job->ResetText(nullptr);
    // This resource carries markup of its own, and the tags arrive in the text as tags.
    job->AppendResText(203, 1);
    std::string french = JobMarkup(*job);
    EXPECT_EQ(french.substr(0, 4), "[ST]");
    EXPECT_EQ(std::count(french.begin(), french.end(), '-'), 30);
}

// Runs with Paris time, so that the expected local times do not depend on the machine.
class DateTimeLine : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied at once, because the later setenv may invalidate the pointer that getenv
        // returned.
        m_savedTz = tz != nullptr ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "Europe/Paris", 1);
        // The C library may keep the old zone until tzset makes it read TZ again.
        tzset();
    }
    void TearDown() override {
        // A variable that was unset must be removed again; setting it to an empty string would
        // select a zone of its own.
        if (m_hadTz)
            setenv("TZ", m_savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // The test moves the platform clock to a fixed moment, which later tests must not inherit.
        PlatSetUtcMillis(std::time(nullptr) * 1000LL);
    }
    std::string m_savedTz;
    bool m_hadTz = false;
};

TEST_F(DateTimeLine, LocalTimeOfTheGivenTimeOrOfNow) {
    auto job = std::make_unique<CPrintJob>();
    // 2026-03-29 01:30 UTC is 03:30 in Paris, after the spring change.
    const int32_t t = 1774747800;
    job->ResetText(nullptr);
    EXPECT_EQ(job->AppendDateTimeLine(t, 0, 0), 1);
    std::string expected = std::string("[CENTER][ST]") + FormatTime(t, 0) + " " +
                           FormatDate(t, 0, 1, 1, 0) + "[/ST][/CENTER][CR][LF]";
    EXPECT_EQ(JobMarkup(*job), expected);
    // The clocks went forward at 01:00 UTC, half an hour earlier. The winter offset of one hour
    // would give 2:30.
    EXPECT_NE(expected.find("3:30"), std::string::npos);
    // An invalid time (0 or -1) prints now.
    PlatSetUtcMillis(1792886400LL * 1000); // 2026-10-25 00:00 UTC, 02:00 summer time
    for (int32_t invalid : {0, -1}) {
        job->ResetText(nullptr);
        job->AppendDateTimeLine(invalid, 1, 1);
        EXPECT_NE(JobMarkup(*job).find(FormatTime(1792886400, 1)), std::string::npos);
        // Paris is still two hours ahead at this moment; summer time ends an hour later, at 01:00
        // UTC. The winter offset would print 1:00:00.
        EXPECT_NE(JobMarkup(*job).find("2:00:00"), std::string::npos);
    }
}

} // namespace
