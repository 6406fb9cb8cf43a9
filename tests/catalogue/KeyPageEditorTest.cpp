// The key page editor on the headless screen: its key grid as the order
// screen lays it out, the size and obligatory-key keypads with their range
// messages, and the key editor opened from a key.
#include "CatalogueEditSupport.h"

#include "display/Colours.h"

namespace {

// Script fragments that tests join into one session. The coordinates belong to the editor's
// layout, so a button that moves there has to be moved here too.
const std::string kKeysSize = Tap(61, 45);
const std::string kObligatory = Tap(177, 45);
const std::string kInvoice = Tap(177, 17);
const std::string kSave = Tap(119, 302);
const std::string kExit = Tap(197, 302);

// Each test starts from an emptied page 12 of menu 1, writes record fields straight into it, and
// then plays a whole script through the editor. Results are read back from the same record, so
// m_page and m_set look at one page.
class KeyPageEditor : public CatalogueEditTest {
protected:
    void SetUp() override {
        CatalogueEditTest::SetUp();
        BuildEditCatalogue();
        m_set = g_keyPageSets[1];
        // A fatal failure here ends SetUp before the null pointer is used, and the test body is
        // then not run.
        ASSERT_NE(m_set, nullptr);
        m_page = &m_set->Page(kPage);
        m_page->Clear();
        m_page->SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, "Boissons");
    }

    // Sets how much of the grid is in use. Cells outside that area keep their bytes, so shrinking
    // a page does not clear its keys.
    void Size(int32_t columns, int32_t rows) {
        m_page->SetInt8(KeyPageRecord::kColumnsUsed, static_cast<int8_t>(columns));
        m_page->SetInt8(KeyPageRecord::kRowsUsed, static_cast<int8_t>(rows));
    }
    size_t Cell(int32_t c, int32_t r) const { return KeyPageRecord::CellOffset(c, r); }
    // Fills only these four fields. Span, custom colour and flags stay as Clear or an earlier call
    // left them, so a fresh key takes one cell. Tests that need another action kind must write it
    // after this call.
    void Key(int32_t c, int32_t r, const char* line1, int8_t colour, bool available = true) {
        m_page->SetText(Cell(c, r) + KeyCellRecord::kLine1, KeyCellRecord::kLineSize, line1);
        m_page->SetInt8(Cell(c, r) + KeyCellRecord::kColourIndex, colour);
        m_page->SetUInt8(Cell(c, r) + KeyCellRecord::kAvailable, available ? 1 : 0);
        m_page->SetUInt8(Cell(c, r) + KeyCellRecord::kActionKind, 2);
    }

    // The script is queued before the screen is entered, because the call returns only when the
    // editor is left. The value handed back is the screen's own result, 1 for a page that opened.
    int32_t Run(const std::string& script) {
        Script(script);
        return RunCall([&] { return m_set->EditPageScreen(kPage, 1); });
    }

    static constexpr int32_t kPage = 12;
    CKeyPageSet* m_set = nullptr;
    KeyPageRecord* m_page = nullptr;
};

TEST_F(KeyPageEditor, FullPageOfTenColumnsAndTwentyRows) {
    Size(10, 20);
    for (int32_t c = 0; c < 10; ++c)
        for (int32_t r = 0; r < 20; ++r) {
            // The longest caption is "199" (9 x 20 + 19), which fits the buffer with its
            // terminator.
            char caption[8];
            std::snprintf(caption, sizeof caption, "%ld", static_cast<long>(c * 20 + r));
            // Colours run diagonally through indexes 0 to 15, and every seventh key, starting with
            // 3, 10 and 17, is unavailable, so one picture shows both states in many colours.
            Key(c, r, caption, static_cast<int8_t>((c + r) % 16), (c * 20 + r) % 7 != 3);
        }
    // A 2 x 3 key at column 4, row 6, and one with a custom colour.
    m_page->SetUInt8(Cell(4, 6) + KeyCellRecord::kSpan, 0x21);
    // Replaces the caption "86" (4 x 20 + 6) that the loop gave this cell.
    m_page->SetText(Cell(4, 6) + KeyCellRecord::kLine1, KeyCellRecord::kLineSize, "Grand");
    // An index outside the palette's 0 to 15 selects the custom colour written next.
    m_page->SetInt8(Cell(8, 1) + KeyCellRecord::kColourIndex, -1);
    m_page->SetInt32(Cell(8, 1) + KeyCellRecord::kCustomColour, 0x00336699);
    m_page->SetUInt8(KeyPageRecord::kObligatoryCount, 3);
    m_page->SetUInt8(KeyPageRecord::kInvoiceAssign, 1);
    EXPECT_EQ(Run("shot key_page_10x20\n" + kExit), 1);
    ExpectShotIn("catalogue", "key_page_10x20");
}

TEST_F(KeyPageEditor, SingleKeyFillsTheGrid) {
    Size(1, 1);
    Key(0, 0, "Tout", 9);
    EXPECT_EQ(Run("shot key_page_1x1\n" + kExit), 1);
    ExpectShotIn("catalogue", "key_page_1x1");
}

TEST_F(KeyPageEditor, KeysSizeWithinItsLimits) {
    // Each case starts at 4 columns by 5 rows. A number out of range brings the message and leaves
    // both values alone: 15 is fine for rows but over the limit of 10 for columns, so that case
    // stays 4 x 5.
    const struct {
        const char* typed;
        int32_t button; // extra button: 0 Columns, 1 Rows
        int32_t columns;
        int32_t rows;
        const char* message;
    } cases[] = {
        {"15", 1, 4, 15, nullptr},
        {"15", 0, 4, 5, "Minimum=1\rMaximum=10"},
        {"10", 0, 10, 5, nullptr},
        {"0", 1, 4, 5, "Minimum=1\rMaximum=20"},
        {"21", 1, 4, 5, "Minimum=1\rMaximum=20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.button == 0 ? " columns" : " rows"));
        Size(4, 5);
        // The recorded texts are shared by all cases, so they are emptied or the previous case's
        // message would be compared again.
        EditRecordingButton::Texts().clear();
        // The extra ENTER answers the message box. It is scripted only when a message is expected,
        // as otherwise it would go to whatever screen is open.
        const std::string answer = c.message != nullptr ? "key ENTER\n" : "";
        // The first Save is answered NO and the second YES, so the size must also survive a
        // declined save.
        EXPECT_EQ(Run(kKeysSize + "type " + c.typed + "\n" + TapExtra(c.button) + answer + kSave +
                      kNo + kSave + kYes),
                  1);
        EXPECT_EQ(m_set->GetColumnsUsed(kPage), c.columns);
        EXPECT_EQ(m_set->GetRowsUsed(kPage), c.rows);
        std::vector<std::string> expected;
        if (c.message != nullptr)
            expected.push_back(c.message);
        EXPECT_EQ(EditRecordingButton::Texts(), expected);
    }
}

TEST_F(KeyPageEditor, ObligatoryKeysCountNoneOrRange) {
    // The page holds 3 before each case. Typing 3 and pressing the extra button stores 0, not 3;
    // 11 is refused, and its second ENTER closes the message; ESC drops the 7.
    const struct {
        std::string input;
        int32_t stored;
        bool message;
    } cases[] = {
        {"type 4\nkey ENTER\n", 4, false},
        {"type 3\n" + TapExtra(0), 0, false},
        {"type 11\nkey ENTER\nkey ENTER\n", 3, true},
        {"type 7\nkey ESC\n", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Size(2, 2);
        m_page->SetUInt8(KeyPageRecord::kObligatoryCount, 3);
        EditRecordingButton::Texts().clear();
        EXPECT_EQ(Run(kObligatory + c.input + kSave + kNo + kSave + kYes), 1);
        EXPECT_EQ(m_page->GetUInt8(KeyPageRecord::kObligatoryCount), c.stored);
        EXPECT_EQ(EditRecordingButton::Texts().size(), c.message ? 1u : 0u);
    }
}

TEST_F(KeyPageEditor, LargeKeyOpensTheEditorOnItsTopLeftCell) {
    Size(2, 2);
    Key(0, 0, "Grand", 2);
    // Span 0x11 makes the key 2 x 2, which is the whole page, so the touch lands on covered cell
    // (1, 1) and has to be led back to (0, 0).
    m_page->SetUInt8(Cell(0, 0) + KeyCellRecord::kSpan, 0x11);
    m_page->SetUInt8(Cell(0, 0) + KeyCellRecord::kActionKind, 0);
    // A touch in the block's bottom right quarter, "Open cash drawer" and
    // Accept, then Save with YES.
    StartServer();
    // The list tap works out to y = 88 + 108 + 9 = 205, inside the seventh row of 18. The Accept
    // tap has the coordinates of kSave, but the key editor is on top at that moment.
    EXPECT_EQ(
        Run(Tap(200, 260) + Tap(41, 88 + 18 * 6 + 9) + Tap(119, 302) + kInvoice + kSave + kYes), 1);
    EXPECT_EQ(m_page->GetUInt8(Cell(0, 0) + KeyCellRecord::kActionKind), 13);
    // The covered cell keeps kind 0: the edit went to the block's first cell, not to the one under
    // the finger.
    EXPECT_EQ(m_page->GetUInt8(Cell(1, 1) + KeyCellRecord::kActionKind), 0);
    EXPECT_EQ(m_page->GetUInt8(KeyPageRecord::kInvoiceAssign), 1);
    // Editing the key and saving the page together produce a single request line.
    EXPECT_EQ(Lines("PUTSUBMENU").size(), 1u);
}

TEST_F(KeyPageEditor, SaveWithoutServerKeepsTheChanges) {
    Size(3, 3);
    // No link: the request cannot be opened, and nothing is added.
    EXPECT_EQ(Run(kInvoice + kSave + kYes), 1);
    // The flag was 0 after Clear, so this 1 comes from the tap and stays in memory although
    // nothing was sent.
    EXPECT_EQ(m_page->GetUInt8(KeyPageRecord::kInvoiceAssign), 1);
    EXPECT_TRUE(EditRecordingButton::Texts().empty());
}

TEST_F(KeyPageEditor, PageOutsideTheSetOpensNothing) {
    // With an empty script the calls have to return without waiting for input. Pages run from 0 to
    // 99, so 100 is the first number past the end.
    Script("");
    EXPECT_EQ(RunCall([&] { return m_set->EditPageScreen(100, 1); }), 0);
    EXPECT_EQ(RunCall([&] { return m_set->EditPageScreen(-1, 1); }), 0);
    EXPECT_EQ(RunCall([&] { return m_set->EditKeyScreen(1, 100, 0, 0); }), 0);
}

} // namespace
