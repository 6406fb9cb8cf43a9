// The key editor on the headless screen: its head and function list, what
// each function asks and stores, the key size limits, Delete and Exit.
#include "CatalogueEditSupport.h"

#include "widgets/BmpBuilder.h"
#include "widgets/IconLibrary.h"

namespace {

// Function button i of the list of 3 columns of 11.
std::string TapFunction(int i) {
    // The list fills column by column, so i / 11 is an integer division that gives the column and
    // i % 11 the row; adding 0.5 aims at the middle of the button. For i = 32 that is column 2,
    // row 10: x = 3 + 194 = 197 and y = 88 + 190 = 278.
    return Tap(3 + static_cast<int>((i / 11 + 0.5f) * 233.0f / 3),
               88 + static_cast<int>((i % 11 + 0.5f) * 200.0f / 11));
}
// A tap is a piece of script text, so taps, "type" and "key" lines are joined with + into one
// script. Index 32 is the last place of the 3 by 11 grid.
const std::string kForced = TapFunction(32);
const std::string kKeySize = Tap(197, 74);
const std::string kDelete = Tap(41, 302);
const std::string kAccept = Tap(119, 302);
const std::string kExit = Tap(197, 302);

// Each test edits the same cell of one page of the global key page set. The tests lay down known
// bytes in the cell, run the editor with a script, then read the result from the page record or
// through the set's own getters.
class KeyEditor : public CatalogueEditTest {
protected:
    void SetUp() override {
        CatalogueEditTest::SetUp();
        BuildEditCatalogue();
        // The set is a global object and m_page points into it, so what the editor stores is
        // visible through m_page without fetching the page again.
        m_set = g_keyPageSets[0];
        ASSERT_NE(m_set, nullptr);
        m_page = &m_set->Page(kPage);
        m_page->Clear();
        m_page->SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, "Caisse");
        // The page size sets the key size limits that KeySizeWithinThePage expects, so changing 4
        // or 6 here changes the messages there.
        m_page->SetInt8(KeyPageRecord::kColumnsUsed, 4);
        m_page->SetInt8(KeyPageRecord::kRowsUsed, 6);
        // With the whole table zeroed, record 2 is the one payment mode that has a name.
        // TapEntry(0) therefore picks mode 2, which the payment test finds in kPosition.
        std::memset(g_paymentModes.GetData(), 0, static_cast<size_t>(g_paymentModes.GetDataSize()));
        g_paymentModes.GetRecord(2)[0] = 'V';
        g_paymentModes.GetRecord(2)[1] = 'I';
        g_paymentModes.GetRecord(2)[2] = 'S';
        g_paymentModes.GetRecord(2)[3] = 'A';
    }

    // Byte offset of the tested cell inside the page record; the field offsets of KeyCellRecord
    // are added to it.
    size_t Cell() const { return KeyPageRecord::CellOffset(kColumn, kRow); }
    int32_t Kind() const { return m_page->GetUInt8(Cell() + KeyCellRecord::kActionKind); }
    int32_t Value() const { return m_page->GetUInt16(Cell() + KeyCellRecord::kValue); }
    std::string Text() const {
        char text[32];
        m_page->CopyText(Cell() + KeyCellRecord::kText, KeyCellRecord::kTextSize, text,
                         sizeof text);
        return text;
    }
    // Gives the cell marks that no function in the table stores together: kind 99, value 77 and
    // the caption "Garde". A refused or cancelled function must leave 99 and 77 standing, and a
    // changed caption shows at once.
    void ResetCell() {
        std::memset(m_page->Bytes() + Cell(), 0, KeyCellRecord::kSize);
        m_page->SetUInt8(Cell() + KeyCellRecord::kActionKind, 99);
        m_page->SetUInt16(Cell() + KeyCellRecord::kValue, 77);
        m_page->SetText(Cell() + KeyCellRecord::kLine1, KeyCellRecord::kLineSize, "Garde");
    }

    // The script must hold the touches that close the editor: Accept, Exit or a confirmed Delete.
    // All three return 1, so the return value does not tell them apart and the tests check the
    // stored bytes as well.
    int32_t Run(const std::string& script) {
        Script(script);
        return RunCall([&] { return m_set->EditKeyScreen(0, kPage, kColumn, kRow); });
    }

    static constexpr int32_t kPage = 3;
    static constexpr int32_t kColumn = 2;
    static constexpr int32_t kRow = 1;
    CKeyPageSet* m_set = nullptr;
    KeyPageRecord* m_page = nullptr;
};

TEST_F(KeyEditor, ShowsTheKeyAndItsFunctions) {
    const size_t cell = Cell();
    m_page->SetText(cell + KeyCellRecord::kLine1, KeyCellRecord::kLineSize, "Verre");
    m_page->SetText(cell + KeyCellRecord::kLine2, KeyCellRecord::kLineSize, "de rouge");
    m_page->SetInt8(cell + KeyCellRecord::kColourIndex, 4);
    m_page->SetUInt8(cell + KeyCellRecord::kAvailable, 1);
    m_page->SetUInt8(cell + KeyCellRecord::kActionKind, 42); // balance, fidelity card
    m_page->SetInt16(cell + KeyCellRecord::kPosition, 125);
    m_page->SetUInt8(cell + KeyCellRecord::kSpan, 0x01);
    m_page->SetUInt8(cell + KeyCellRecord::kFlags, 0x02 | KeyCellRecord::kFlagForcedDescription);
    // The picture is taken before the touch on Accept, while the editor still shows the key.
    EXPECT_EQ(Run("shot key_editor\n" + kAccept), 1);
    ExpectShotIn("catalogue", "key_editor");
}

TEST_F(KeyEditor, FunctionsStoreTheirKindValueAndText) {
    // One touch of a function with its answers, and what the cell must hold after Accept. A null
    // message means that no message may appear.
    struct Case {
        const char* name;
        std::string input; // the function touched and its answers
        int32_t kind;
        int32_t value;
        const char* text; // null: the text is not checked
        const char* message;
    };
    // Some functions fold the answer into the kind: service 1 to 10 gives kind 3 to 12. Others
    // store it in the value: bar size 4 becomes 3, counted from zero. Payment keys keep their
    // amount as text, with typed digits read as hundredths, so 995 gives "9.95", and the no
    // invoice button adds a minus, so 1250 gives "-12.50". Where an answer is out of range, one
    // more ENTER closes the message, and the marks 99 and 77 remain.
    const Case cases[] = {
        {"none", TapFunction(0), 0, 0, nullptr, nullptr},
        {"comment", TapFunction(4), 2, 0, nullptr, nullptr},
        {"service 1", TapFunction(5) + "type 1\nkey ENTER\n", 3, 0, nullptr, nullptr},
        {"service 10", TapFunction(5) + "type 10\nkey ENTER\n", 12, 0, nullptr, nullptr},
        {"service 11", TapFunction(5) + "type 11\nkey ENTER\nkey ENTER\n", 99, 77, nullptr,
         "Minimum=1\rMaximum=10"},
        {"promo 100", TapFunction(7) + "type 100\nkey ENTER\n", 14, 0, nullptr, nullptr},
        {"promo 0", TapFunction(7) + "type 0\nkey ENTER\n", 14, 1, nullptr, nullptr},
        {"promo 99", TapFunction(12) + "type 99\nkey ENTER\n", 19, 99, nullptr, nullptr},
        {"promo+ 500", TapFunction(14) + "type 500\nkey ENTER\n", 24, 99, nullptr, nullptr},
        {"bar size 4", TapFunction(23) + "type 4\nkey ENTER\n", 33, 3, nullptr, nullptr},
        {"bar size 5", TapFunction(23) + "type 5\nkey ENTER\nkey ENTER\n", 99, 77, nullptr,
         "Minimum=1\rMaximum=4"},
        {"bar memory no", TapFunction(24) + kNo, 34, 0, nullptr, nullptr},
        {"bar memory yes", TapFunction(24) + kYes, 34, 1, nullptr, nullptr},
        {"tracked balance", TapFunction(30) + TapAnswer(0, 4), 40, 0, nullptr, nullptr},
        {"fidelity balance", TapFunction(30) + TapAnswer(1, 4), 42, 0, nullptr, nullptr},
        {"smart card balance", TapFunction(30) + TapAnswer(2, 4), 43, 0, nullptr, nullptr},
        {"promo card balance", TapFunction(30) + TapAnswer(3, 4), 44, 0, nullptr, nullptr},
        {"member invoice", TapFunction(31), 41, 0, nullptr, nullptr},
        {"payment complete", TapFunction(10) + TapEntry(0) + TapExtra(0), 17, 0, "200000.0",
         nullptr},
        {"payment complete no invoice", TapFunction(10) + TapEntry(0) + TapExtra(1), 17, 0,
         "-200000.", nullptr},
        {"payment no invoice", TapFunction(10) + TapEntry(0) + "type 1250\n" + TapExtra(2), 17, 0,
         "-12.50", nullptr},
        {"payment no invoice of 12,345.67",
         TapFunction(10) + TapEntry(0) + "type 1234567\n" + TapExtra(2), 17, 0, "-12345.67",
         nullptr},
        {"payment no invoice of 10,000.00",
         TapFunction(10) + TapEntry(0) + "type 1000000\n" + TapExtra(2), 17, 0, "-10000.00",
         nullptr},
        {"payment ask amount", TapFunction(10) + TapEntry(0) + TapExtra(3), 17, 0, "0.00", nullptr},
        {"payment typed", TapFunction(10) + TapEntry(0) + "type 995\nkey ENTER\n", 17, 0, "9.95",
         nullptr},
        {"payment cancelled", TapFunction(10) + TapEntry(0) + "key ESC\n", 99, 77, "", nullptr},
        {"price regular", TapFunction(19) + TapExtra(0), 29, 0, "200000.0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCell();
        // The recorded texts pile up over runs, so without this a message from one case would be
        // counted in the next.
        EditRecordingButton::Texts().clear();
        EXPECT_EQ(Run(c.input + kAccept), 1);
        EXPECT_EQ(Kind(), c.kind);
        EXPECT_EQ(Value(), c.value);
        // Null skips the check, while "" is compared: the cancelled payment must leave the text
        // empty.
        if (c.text != nullptr) {
            EXPECT_EQ(Text(), c.text);
        }
        std::vector<std::string> expected;
        if (c.message != nullptr)
            expected.push_back(c.message);
        // Comparing whole lists also catches a message that appears where none is expected.
        EXPECT_EQ(EditRecordingButton::Texts(), expected);
        // Only the functions that name their key change its caption.
        char line1[32];
        m_page->CopyText(Cell() + KeyCellRecord::kLine1, KeyCellRecord::kLineSize, line1,
                         sizeof line1);
        EXPECT_STREQ(line1, "Garde");
    }
}

TEST_F(KeyEditor, PaymentKeyKeepsItsModeAndReadsItsAmountBack) {
    ResetCell();
    EXPECT_EQ(Run(TapFunction(10) + TapEntry(0) + "type 1234567\n" + TapExtra(2) + kAccept), 1);
    EXPECT_EQ(m_page->GetInt16(Cell() + KeyCellRecord::kPosition), 2);
    // The amount is stored as text and read back as a number, so this covers both directions, the
    // sign and the hundredths: 1234567 typed, "-12345.67" stored, -12345.67 read.
    EXPECT_EQ(m_set->GetCellAmount(kPage, kColumn, kRow), -12345.67);
    EXPECT_EQ(m_set->GetCellAction(kPage, kColumn, kRow), KeyActionPaymentButton);
    // Clears the first payment's mode and amount so that the second run cannot pass on leftovers.
    ResetCell();
    EXPECT_EQ(Run(TapFunction(10) + TapEntry(0) + TapExtra(0) + kAccept), 1);
    EXPECT_EQ(m_set->GetCellAmount(kPage, kColumn, kRow), 200000.0);
}

TEST_F(KeyEditor, NamedFunctionsReplaceTheCaption) {
    // A price mode and a price level name their key.
    ResetCell();
    EXPECT_EQ(Run(TapFunction(13) + TapEntry(1) + kAccept), 1);
    EXPECT_EQ(Kind(), 21);
    EXPECT_EQ(m_set->GetCellCaption(kPage, kColumn, kRow, 0), std::string("Happy hour"));
    ResetCell();
    EXPECT_EQ(Run(TapFunction(20) + TapEntry(1) + kAccept), 1);
    EXPECT_EQ(Kind(), 30);
    EXPECT_EQ(Value(), 1);
    EXPECT_EQ(m_set->GetCellCaption(kPage, kColumn, kRow, 0), std::string("Terrasse"));
    // A menu screen: page 2 of this menu.
    ResetCell();
    EXPECT_EQ(Run(TapFunction(2) + TapEntry(2) + kAccept), 1);
    EXPECT_EQ(Kind(), 0);
    // A menu screen has the same kind 0 as "none", so the value alone tells them apart: 64000 plus
    // page 2. Item ids end at 63999, which keeps the two ranges separate.
    EXPECT_EQ(Value(), 64002);
    EXPECT_EQ(m_set->GetCellCaption(kPage, kColumn, kRow, 0), std::string("Desserts 0"));
}

// A key may reach the edge of the page but not cross it: from column 2 of 4 the widest is 4 - 2 =
// 2, and from row 1 of 6 the highest is 6 - 1 = 5. A refused size leaves the key at 1 by 1.
TEST_F(KeyEditor, KeySizeWithinThePage) {
    // Column 2 of 4 columns and row 1 of 6 rows.
    const struct {
        const char* typed;
        int32_t button; // extra button: 0 Width, 1 Height
        int32_t columns;
        int32_t rows;
        const char* message;
    } cases[] = {
        {"1", 0, 1, 1, nullptr},
        {"2", 0, 2, 1, nullptr},
        {"3", 0, 1, 1, "Minimum=1\rMaximum=2"},
        {"5", 1, 1, 5, nullptr},
        {"6", 1, 1, 1, "Minimum=1\rMaximum=5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.button == 0 ? " wide" : " high"));
        ResetCell();
        EditRecordingButton::Texts().clear();
        // The ENTER closes the message, so it is sent only in the cases that raise one. The size
        // itself needs no ENTER, as the Width or Height button ends the entry.
        const std::string answer = c.message != nullptr ? "key ENTER\n" : "";
        EXPECT_EQ(Run(kKeySize + "type " + c.typed + "\n" + TapExtra(c.button) + answer + kAccept),
                  1);
        EXPECT_EQ(m_set->GetCellColumnSpan(kPage, kColumn, kRow), c.columns);
        EXPECT_EQ(m_set->GetCellRowSpan(kPage, kColumn, kRow), c.rows);
        EXPECT_EQ(EditRecordingButton::Texts().size(), c.message != nullptr ? 1u : 0u);
    }
}

TEST_F(KeyEditor, HeadButtonsFlipAndCycle) {
    ResetCell();
    // Icon position twice, Avail-able, Forced description, a colour, a
    // shift reference, then a shift reference out of range.
    EXPECT_EQ(Run(Tap(41, 74) + Tap(41, 74) + Tap(197, 45) + kForced + Tap(119, 74) + TapEntry(12) +
                  Tap(119, 45) + "type 250\nkey ENTER\n" + Tap(119, 45) +
                  "type 4000\nkey ENTER\nkey ENTER\n" + kAccept),
              1);
    // Two touches step the placement from 0 to 2.
    EXPECT_EQ(m_set->GetCellIconPlacement(kPage, kColumn, kRow), 2);
    EXPECT_TRUE(m_set->IsCellAvailable(kPage, kColumn, kRow));
    EXPECT_TRUE(m_set->HasForcedDescription(kPage, kColumn, kRow));
    EXPECT_EQ(m_page->GetInt8(Cell() + KeyCellRecord::kColourIndex), 12);
    // The refused 4000 must not disturb the 250 stored just before it in the same run.
    EXPECT_EQ(m_set->GetCellPosition(kPage, kColumn, kRow), 250);
    // A third touch brings the placement back to "Full size".
    EXPECT_EQ(Run(Tap(41, 74) + kAccept), 1);
    // There is no ResetCell before this run, so the touch starts from the stored 2 and wraps to 0.
    EXPECT_EQ(m_set->GetCellIconPlacement(kPage, kColumn, kRow), 0);
}

// A small 24-bit bitmap.
std::string IconBmp() {
    BmpBuilder b(24, 4, 4);
    b.RowByte(0, 2, 10);
    const std::vector<uint8_t> bytes = b.Bytes();
    // Built from a range and not from a C string, because bitmap bytes may be zero and would end
    // the text early.
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(KeyEditor, ChosenIconReplacesTheNoPasswordMark) {
    m_share.MakeFolder("wsdata");
    m_share.MakeFolder("wsdata/win");
    m_share.MakeFolder("wsdata/win/icons");
    m_share.WriteFile("wsdata/win/icons/cocktails.bmp", IconBmp());
    // The library is filled from the folder at this call, so the file has to be written first.
    g_iconLibrary.LoadIcons();
    // The taps below count on exactly one icon, in the row after "None".
    ASSERT_EQ(g_iconLibrary.GetIconCount(), 1);
    ResetCell();
    m_page->SetUInt8(Cell() + KeyCellRecord::kActionKind, 1);
    // The icon name and the "NOPASS" mark share the text field, so a key can hold only one of
    // them.
    m_page->SetText(Cell() + KeyCellRecord::kText, KeyCellRecord::kTextSize, "NOPASS");
    EXPECT_FALSE(m_set->NeedsPassword(kPage, kColumn, kRow));
    // The icon list has 2 columns of 4 rows: "None", then the icon.
    const std::string kIconButton = Tap(41, 45);
    // A row is 273 / 4 = 68.25 high. The middle of the second row is y = 15 + 102 = 117, and that
    // of the first, used for "None", is 15 + 34 = 49.
    const std::string kTheIcon = Tap(61, 15 + static_cast<int>(1.5f * 273.0f / 4));
    const std::string kNoIcon = Tap(61, 15 + static_cast<int>(0.5f * 273.0f / 4));
    EXPECT_EQ(Run(kIconButton + kTheIcon + kAccept), 1);
    // The file name "cocktails" is cut to 8 characters in the cell.
    EXPECT_EQ(Text(), "cocktail");
    EXPECT_EQ(m_page->GetUInt8(Cell() + KeyCellRecord::kShowIcon), 1);
    EXPECT_TRUE(m_set->NeedsPassword(kPage, kColumn, kRow));
    EXPECT_EQ(Run(kIconButton + kNoIcon + kAccept), 1);
    // Choosing "None" empties the field; it does not bring the earlier "NOPASS" back.
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(m_page->GetUInt8(Cell() + KeyCellRecord::kShowIcon), 0);
    // Leaving the list keeps the icon as it is.
    m_page->SetText(Cell() + KeyCellRecord::kText, KeyCellRecord::kTextSize, "NOPASS");
    EXPECT_EQ(Run(kIconButton + kListExit + kAccept), 1);
    EXPECT_EQ(Text(), "NOPASS");
    // The icon library is global, so the file is removed and the library loaded again to keep this
    // icon out of later tests.
    std::remove(m_share.Join("wsdata/win/icons/cocktails.bmp").c_str());
    g_iconLibrary.LoadIcons();
}

TEST_F(KeyEditor, CaptionLinesAreChosenAndCut) {
    ResetCell();
    EXPECT_EQ(Run(Tap(61, 17) + TapAnswer(1, 2) +
                  "type Deuxieme ligne tres longue ici\nkey ENTER\n" + kAccept),
              1);
    char line2[32];
    m_page->CopyText(Cell() + KeyCellRecord::kLine2, KeyCellRecord::kLineSize, line2, sizeof line2);
    // The 30 typed characters are stored in capitals and cut to 24, which ends the line inside
    // "longue".
    EXPECT_STREQ(line2, "DEUXIEME LIGNE TRES LONG");
}

TEST_F(KeyEditor, DeleteZeroesTheCellAndExitPutsThePageBack) {
    ResetCell();
    m_page->SetUInt8(Cell() + KeyCellRecord::kAvailable, 1);
    // Answering No keeps the editor open, so Delete can be touched a second time. Yes closes it
    // without Accept.
    EXPECT_EQ(Run(kDelete + kNo + kDelete + kYes), 1);
    const std::vector<uint8_t> zeros(KeyCellRecord::kSize, 0);
    EXPECT_EQ(std::memcmp(m_page->Bytes() + Cell(), zeros.data(), zeros.size()), 0);

    ResetCell();
    // A copy of the whole page, not just the cell, since Exit must undo the changes in every byte
    // of the record.
    const KeyPageRecord before = *m_page;
    EXPECT_EQ(Run(TapFunction(6) + Tap(197, 45) + kForced + kExit), 1);
    EXPECT_EQ(std::memcmp(m_page->Bytes(), before.Bytes(), KeyPageRecord::kSize), 0);
}

} // namespace
