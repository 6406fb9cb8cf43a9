// The catalogue editors in this process against the test server: what each
// one sends, what the terminal's tables hold afterwards, and, after an item
// change, the download that brings the server's version back.
#include "CatalogueEditSupport.h"

#include "base/Numbers.h"
#include "catalogue/ItemEditScreen.h"

#include <algorithm>

namespace {

// The places of the item screen.
const std::string kItemDescription = Tap(61, 45);
const std::string kItemLinksTab = Tap(90, 17);
// The same point as kItemDescription. What the tap hits depends on the tab shown, so a script has
// to tap kItemLinksTab first.
const std::string kItemRemark1 = Tap(61, 45);
const std::string kItemDelete = Tap(41, 302);
const std::string kItemSave = Tap(119, 302);
const std::string kItemExit = Tap(197, 302);

// Each test queues taps and keys with Script, runs an editor through RunCall, then compares the
// server's log with the global tables.
class CatalogueEditFlow : public CatalogueEditTest {
protected:
    void SetUp() override {
        // The base has to run first: it copies the catalogue globals, which BuildEditCatalogue
        // then zeroes and refills. In the other order TearDown would put the test catalogue back
        // instead of the earlier contents.
        CatalogueEditTest::SetUp();
        BuildEditCatalogue();
    }

    // Item id on the positions, as the terminal's table holds it.
    static void Place(int32_t id, const CSaleItem& item, std::initializer_list<int32_t> positions) {
        // Position -1 names no button, so the record is stored even for an empty list. The loop
        // then stores the same record once for each button.
        g_itemTable.StoreItem(item.Record().Bytes(), id, -1);
        for (int32_t p : positions)
            g_itemTable.StoreItem(item.Record().Bytes(), id, p);
    }
    // Reads through a fresh CSaleItem, so the name is the table's and not that of the item a
    // screen has edited. The returned string is a copy that outlives the local item.
    static std::string NameAt(int32_t id) {
        CSaleItem item;
        g_itemTable.GetItem(id, item);
        return item.GetName();
    }
    // Takes the state from the table's raw record bytes. It is 1 for the live item of MakeEditItem
    // and a time in seconds once DeleteItem has stamped it.
    static int32_t StateAt(int32_t id) {
        return static_cast<int32_t>(
            Int32At(std::vector<uint8_t>(g_itemTable.GetRecord(id),
                                         g_itemTable.GetRecord(id) + ItemRecord::kSize),
                    ItemRecord::kState));
    }
};

// Id -2 asks for a new item. The request carries id, position and record, and its fourth field is
// the id the server gives back, under which the terminal must store the item.
TEST_F(CatalogueEditFlow, NewItemOnButtonIsStoredAndPlaced) {
    StartServer("putitem-id 812\n");
    // Without equal stamps the download after the save would bring more than the changed chunks,
    // and the counts expected below would not hold.
    HoldServerStamps();
    CSaleItem item;
    Script(kItemDescription + "type Bavette\nkey ENTER\n" + kItemSave + kYes);
    EXPECT_EQ(RunCall([&] { return EditItemScreen(item, -2, 4095, -1, nullptr); }), 1);

    const std::vector<std::string> put = Lines("PUTITEM");
    ASSERT_EQ(put.size(), 1u);
    const std::vector<EditField> fields = FieldsOf(put[0]);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(Int32At(fields[0].bytes, 0), -2);
    EXPECT_EQ(Int32At(fields[1].bytes, 0), 4095);
    ASSERT_EQ(fields[2].size, ItemRecord::kSize);
    EXPECT_EQ(Int32At(fields[2].bytes, ItemRecord::kState), 1);
    // Positions run 4000 to a menu: 4095 = 1 * 4000 + 95 is button 95 of menu 1, and this byte
    // holds that 1.
    EXPECT_EQ(fields[2].bytes[ItemRecord::kNewItemMenu], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fields[2].bytes.data())), "BAVETTE");
    EXPECT_EQ(Int32At(fields[3].bytes, 0), 812);

    // The change and the download that follows it: only the item chunk and
    // the position chunk that the change moved come back.
    EXPECT_EQ(NameAt(812), "BAVETTE");
    EXPECT_EQ(g_itemTable.GetItemAtPosition(4095), 812);
    const std::vector<std::string> requests = Requests();
    // Both request numbers are 0 because the id and the position travel as fields.
    const auto at = std::find(requests.begin(), requests.end(), "PUTITEM 0 0");
    ASSERT_NE(at, requests.end());
    // Guards at[1] and at[2] below, which would otherwise read past the end of the list.
    ASSERT_GE(requests.end() - at, 3);
    EXPECT_EQ(at[1], "GETNEWIDS 0 0");
    EXPECT_EQ(at[2], "GETMENU 0 0");
    const std::vector<std::string> menu = Lines("GETMENU");
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(JsonField(menu[0], "note"), "menus 2 items 1 positions 1 keypages 0");
}

TEST_F(CatalogueEditFlow, NewItemFromUnknownCode) {
    StartServer();
    HoldServerStamps();
    CSaleItem item;
    // The remark list offers the pages of menu 1, where the code was typed:
    // None, then "Entrees 1" (value 101); not a modifier.
    Script(kItemDescription + "type Code\nkey ENTER\n" + kItemLinksTab + kItemRemark1 +
           TapEntry(1) + kNo + kItemSave + kYes);
    // With position -1 there is no button, so menu 1 comes as its own argument. The code given has
    // 22 characters and 19 are kept: the final QRS is missing from the edited item, the sent
    // record and the stored one.
    EXPECT_EQ(RunCall([&] { return EditItemScreen(item, -2, -1, 1, "123ABCDEFGHIJKLMNOPQRS"); }),
              1);
    EXPECT_STREQ(item.GetCode(), "123ABCDEFGHIJKLMNOP");
    // 100 * 1 + 0 + 1: menu 1, page 0, counted from 1. MakeEditItem's 2 for page 1 of menu 0
    // follows the same sum, and its modifier link is negative, which is why the script answers No.
    EXPECT_EQ(item.GetRemarkPage(0), 101);

    const std::vector<std::string> put = Lines("PUTITEM");
    ASSERT_EQ(put.size(), 1u);
    const std::vector<EditField> fields = FieldsOf(put[0]);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(Int32At(fields[0].bytes, 0), -2);
    EXPECT_EQ(Int32At(fields[1].bytes, 0), -1);
    EXPECT_EQ(Int32At(fields[2].bytes, ItemRecord::kState), 1);
    EXPECT_EQ(fields[2].bytes[ItemRecord::kNewItemMenu], 1);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(fields[2].bytes.data()) + ItemRecord::kCode),
        "123ABCDEFGHIJKLMNOP");
    // No id was set in the control file, so the test takes whichever one the server chose and
    // looks the item up under it.
    const int32_t id = Int32At(fields[3].bytes, 0);
    ASSERT_GE(id, 0);
    CSaleItem stored;
    g_itemTable.GetItem(id, stored);
    EXPECT_STREQ(stored.GetCode(), "123ABCDEFGHIJKLMNOP");
}

// Save goes through with nothing typed: the request is still sent, but state and menu byte stay 0,
// where the two tests above find 1.
TEST_F(CatalogueEditFlow, SaveWithoutDescriptionSendsTheRecordAsItIs) {
    StartServer();
    HoldServerStamps();
    CSaleItem item;
    Script(kItemSave + kYes);
    EXPECT_EQ(RunCall([&] { return EditItemScreen(item, -2, -1, 2, nullptr); }), 1);
    const std::vector<std::string> put = Lines("PUTITEM");
    ASSERT_EQ(put.size(), 1u);
    const std::vector<EditField> fields = FieldsOf(put[0]);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(Int32At(fields[2].bytes, ItemRecord::kState), 0);
    EXPECT_EQ(fields[2].bytes[ItemRecord::kNewItemMenu], 0);
}

TEST_F(CatalogueEditFlow, DeleteFromButtonKeepsItem) {
    StartServer();
    HoldServerStamps();
    Place(45, MakeEditItem(), {8045, 8046});
    CSaleItem item;
    Script(kItemDelete + kYes);
    EXPECT_EQ(RunCall([&] { return EditItemScreen(item, 45, 8045, -1, nullptr); }), 1);
    EXPECT_EQ(Lines("DELETEITEMECRAN").size(), 1u);
    const std::vector<std::string> requests = Requests();
    // 8045 = 2 * 4000 + 45, so the request names button 45 and menu 2. The item id happens to be
    // 45 as well.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "DELETEITEMECRAN 45 2"), requests.end());
    // -2 is what an empty button reads. The item's other button and the item itself stay.
    EXPECT_EQ(g_itemTable.GetItemAtPosition(8045), -2);
    EXPECT_EQ(g_itemTable.GetItemAtPosition(8046), 45);
    EXPECT_TRUE(g_itemTable.IsUsed(45));
}

TEST_F(CatalogueEditFlow, DeleteByCodeMarksItemDeleted) {
    StartServer();
    HoldServerStamps();
    Place(40, MakeEditItem(), {13});
    CSaleItem item;
    // The screen's own edits are not what the deletion stores.
    Script(kItemDescription + "type Autre\nkey ENTER\n" + kItemDelete + kYes);
    // Without a position Delete concerns the whole item, so DELETEITEM goes out with the id
    // instead of DELETEITEMECRAN.
    EXPECT_EQ(RunCall([&] { return EditItemScreen(item, 40, -1, -1, nullptr); }), 1);
    const std::vector<std::string> deleted = Lines("DELETEITEM");
    ASSERT_EQ(deleted.size(), 1u);
    const std::vector<EditField> fields = FieldsOf(deleted[0]);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(Int32At(fields[0].bytes, 0), 40);
    // The download after the deletion brought the server's record back.
    EXPECT_EQ(IsValidTime(StateAt(40)), 1);
    // The typed name lives in the caller's item alone. The button still points at the deleted
    // item, since deletion does not clear positions.
    EXPECT_STREQ(item.GetName(), "AUTRE");
    EXPECT_NE(NameAt(40), "AUTRE");
    EXPECT_EQ(g_itemTable.GetItemAtPosition(13), 40);
}

// Calls DeleteItem directly, without the screen and its download, so the table shows what the
// deletion itself wrote: a new state in the old record, with the name and both buttons unchanged.
TEST_F(CatalogueEditFlow, DeleteItemStampsTheTablesOwnRecordWithTheTime) {
    StartServer();
    Place(41, MakeEditItem(), {14, 15});
    CSaleItem edited = MakeEditItem();
    edited.Record().SetText(ItemRecord::kName, ItemRecord::kNameSize, "Autre");
    EXPECT_EQ(edited.DeleteItem(41), 1);
    // One second of tolerance, as the clock may tick between the stamp and this reading.
    EXPECT_NEAR(StateAt(41), GetNowSeconds(), 1);
    EXPECT_EQ(NameAt(41), "Tartare");
    EXPECT_EQ(g_itemTable.GetItemAtPosition(14), 41);
    EXPECT_EQ(g_itemTable.GetItemAtPosition(15), 41);
    EXPECT_FALSE(g_itemTable.IsUsed(41));
}

TEST_F(CatalogueEditFlow, RefusedItemIsNotStored) {
    // The nearest values on either side of the valid ids, 0 to 63999.
    for (const char* reply : {"-1", "64000"}) {
        SCOPED_TRACE(reply);
        StartServer(std::string("putitem-id ") + reply + "\n");
        HoldServerStamps();
        Place(7, MakeEditItem(), {20});
        // The list is static, so texts of the first pass would still be there in the second.
        EditRecordingButton::Texts().clear();
        CSaleItem item;
        // The first YES confirms the save, the second closes the "Not available" box.
        Script(kItemDescription + "type Carpaccio\nkey ENTER\n" + kItemSave + kYes + kYes);
        // The screen returns 1 here too, so its result does not tell a stored item from a refused
        // one.
        EXPECT_EQ(RunCall([&] { return EditItemScreen(item, 7, 20, -1, nullptr); }), 1);
        EXPECT_EQ(Lines("PUTITEM").size(), 1u);
        EXPECT_EQ(NameAt(7), "Tartare");
        EXPECT_EQ(EditRecordingButton::Texts(), std::vector<std::string>{"Not available"});
        m_server.Stop();
        // Both passes use the same log path. A log left behind would make the second pass count
        // two PUTITEM lines.
        std::remove(LogPath().c_str());
    }
}

TEST_F(CatalogueEditFlow, PutItemRefusesIdsOutsideItsRangeWithoutSending) {
    StartServer();
    CSaleItem item = MakeEditItem();
    // Each argument lies one step outside its range: ids start at -2 for PutItem and end at 63999,
    // buttons end at 3999 and menus at 15.
    EXPECT_EQ(item.PutItem(-3, -1), 0);
    EXPECT_EQ(item.PutItem(64000, -1), 0);
    EXPECT_EQ(item.DeleteItemFromScreen(4000, 0), 0);
    EXPECT_EQ(item.DeleteItemFromScreen(0, 16), 0);
    EXPECT_EQ(item.DeleteItem(64000), 0);
    // Log drops just its own marker, so this has to be the first look at the log: an earlier one
    // would leave its marker in the list.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(CatalogueEditFlow, SavesKeyPage) {
    StartServer();
    CKeyPageSet& set = *g_keyPageSets[1];
    KeyPageRecord& page = set.Page(4);
    page.Clear();
    page.SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, "Bar");
    page.SetInt8(KeyPageRecord::kColumnsUsed, 2);
    page.SetInt8(KeyPageRecord::kRowsUsed, 2);
    // Invoice assign on, then Save and YES.
    Script(Tap(177, 17) + Tap(119, 302) + kYes);
    EXPECT_EQ(RunCall([&] { return set.EditPageScreen(4, 1); }), 1);
    EXPECT_EQ(page.GetUInt8(KeyPageRecord::kInvoiceAssign), 1);
    const std::vector<std::string> sent = Lines("PUTSUBMENU");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(JsonField(sent[0], "a"), "4");
    EXPECT_EQ(JsonField(sent[0], "b"), "1");
    const std::vector<EditField> fields = FieldsOf(sent[0]);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].size, KeyPageRecord::kSize);
    // The hash covers the whole record as it stands after the edit, so a difference in any byte
    // shows.
    EXPECT_EQ(fields[0].fnv, Fnv1aOf(page.Bytes(), KeyPageRecord::kSize));
}

TEST_F(CatalogueEditFlow, ExitRestoresKeyPage) {
    StartServer();
    CKeyPageSet& set = *g_keyPageSets[0];
    KeyPageRecord& page = set.Page(7);
    page.Clear();
    page.SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, "Vins");
    page.SetInt8(KeyPageRecord::kColumnsUsed, 1);
    page.SetInt8(KeyPageRecord::kRowsUsed, 1);
    // A copy by value, since page refers to the record the editor changes in place.
    const KeyPageRecord before = page;
    // A new name, then the one key: "Comment" and Accept in the key editor,
    // then Exit of the page editor.
    Script(Tap(61, 17) + "type Bieres\nkey ENTER\n" + Tap(119, 188) + Tap(41, 96 + 18 * 4) +
           Tap(119, 302) + Tap(197, 302));
    // Leaving through Exit returns 1 as saving does. The restored bytes and the absent PUTSUBMENU
    // are what show that nothing was kept.
    EXPECT_EQ(RunCall([&] { return set.EditPageScreen(7, 0); }), 1);
    EXPECT_EQ(std::memcmp(page.Bytes(), before.Bytes(), KeyPageRecord::kSize), 0);
    EXPECT_TRUE(Lines("PUTSUBMENU").empty());
}

TEST_F(CatalogueEditFlow, SavesDivision) {
    StartServer();
    // Starts from 0 so that the tap on "Avail-able" has to turn it to 1.
    g_divisionTable.Record(3).SetAvailable(0);
    // Options, "Avail-able" on, Save, YES.
    Script(Tap(197, 17) + Tap(61, 45) + Tap(119, 302) + kYes);
    EXPECT_EQ(RunCall([&] { return g_divisionTable.EditScreen(3); }), 1);
    EXPECT_EQ(g_divisionTable.Record(3).GetAvailable(), 1);
    const std::vector<std::string> sent = Lines("PUTDIVISION");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(JsonField(sent[0], "a"), "0");
    // The division number travels in b, while SavesKeyPage finds its page number in a.
    EXPECT_EQ(JsonField(sent[0], "b"), "3");
    const std::vector<EditField> fields = FieldsOf(sent[0]);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].bytes,
              std::vector<uint8_t>(g_divisionTable.Record(3).Bytes(),
                                   g_divisionTable.Record(3).Bytes() + DivisionRecord::kSize));
}

} // namespace
