// The division edit screen on the headless screen: its three pages and what
// each touch stores in the copy that Save puts into the table.
#include "CatalogueEditSupport.h"

#include <functional>

namespace {

// Each constant is a piece of script text, so a test writes a whole session by joining them with
// +, and the touches happen in that order.
const std::string kConfigTab = Tap(41, 17);
const std::string kDiscountsTab = Tap(119, 17);
const std::string kOptionsTab = Tap(197, 17);
const std::string kSave = Tap(119, 302);
const std::string kExit = Tap(197, 302);

constexpr int32_t kDivision = 3;

class DivisionEditScreen : public CatalogueEditTest {
protected:
    void SetUp() override {
        CatalogueEditTest::SetUp();
        BuildEditCatalogue();
        // Only splits 0, 2, 3 and 8 get a name. The gaps make the row on the page differ from the
        // split index: row 1 must lead to split 2, not to split 1.
        const char* splits[] = {"Cuisine", nullptr, "Salle", "Pourboires", nullptr,
                                nullptr,   nullptr, nullptr, "Bar",        nullptr};
        // The names lie 25 bytes apart and strcpy adds the terminator, so a name given here can
        // have at most 24 characters before it runs into the next one.
        for (int32_t s = 0; s < 10; ++s)
            if (splits[s] != nullptr)
                std::strcpy(reinterpret_cast<char*>(g_splitNames.GetData()) + 25 * s, splits[s]);
        std::strcpy(reinterpret_cast<char*>(g_majorDivisions.GetData()), "Cuisine");
        std::strcpy(reinterpret_cast<char*>(g_majorDivisions.GetData()) + 37 * 2, "Boissons");
        DivisionRecord& d = g_divisionTable.Record(kDivision);
        d.SetAvailable(1);
        d.SetBigDivision(2);
        d.SetForced(0, 1); // division 0
        d.SetSplit(0, 60);
        d.SetSplit(2, 30);
        d.SetSplit(3, 10);
        d.SetMandatoryMember(0);
        d.SetFlags(DivisionRecord::kFlagObligatory);
        // Twenty listed discounts (percent and YES/NO kinds) and three that
        // are not listed.
        for (int32_t i = 0; i < 23; ++i) {
            // Discounts 3, 9, 15 and 21 start with the byte 7, which is neither 0 nor 1; the
            // others get 5 * i, at most 110 for discount 22, which still fits an int8_t.
            DiscountRecord& r = g_discountTable.Record(i);
            char name[24];
            std::snprintf(name, sizeof name, "Rabais%02ld", static_cast<long>(i));
            r.SetNameText(name);
            const int8_t types[] = {1, 5, 3, 2, 4, 0};
            r.SetType(types[i % 6]);
            d.SetDiscountByte(i, static_cast<int8_t>(i % 6 == 3 ? 7 : 5 * i));
        }
        // The three unlisted discounts come last. Were one of them earlier, the rows after it
        // would move up and discountRow, which takes row k for discount k, would touch the wrong
        // one.
        g_discountTable.Record(20).SetType(0);
        g_discountTable.Record(20).SetValueField(0.1f); // fixed type 0
        g_discountTable.Record(21).SetType(3);
        g_discountTable.Record(21).SetValueField(0.2f); // fixed type 3
        g_discountTable.Record(22).SetType(3);
        g_discountTable.Record(22).SetItemLimit(4); // type 3 on items
    }

    int32_t Run(const std::string& script) {
        Script(script);
        return RunCall([&] { return g_divisionTable.EditScreen(kDivision); });
    }
    // A reference into the table, so assigning to it rewrites the stored record directly, without
    // the screen.
    DivisionRecord& Stored() { return g_divisionTable.Record(kDivision); }
};

TEST_F(DivisionEditScreen, ShowsItsThreePages) {
    EXPECT_EQ(Run("shot division_config\n" + kDiscountsTab + "shot division_discounts\n" +
                  kOptionsTab + "shot division_options\n" + kExit),
              1);
    ExpectShotIn("catalogue", "division_config");
    ExpectShotIn("catalogue", "division_discounts");
    ExpectShotIn("catalogue", "division_options");
}

TEST_F(DivisionEditScreen, TouchesChangeTheCopyThatSaveStores) {
    // The rows of the Config page: splits 0, 2, 3, 8 in rows 0..3 of
    // (288 - 31) / 10; discount k in row k % 15 of (288 - 31) / 15.
    auto splitRow = [](int k) { return Tap(177, 31 + static_cast<int>((k + 0.5f) * 25.7f)); };
    // The tap aims at the middle of the row. Discount 19 is row 4 of the right column: 4.5 * 257 /
    // 15 is 77.1, so it taps (177, 108).
    auto discountRow = [](int k) {
        return Tap(k < 15 ? 61 : 177, 31 + static_cast<int>((k % 15 + 0.5f) * 257.0f / 15));
    };
    // The input starts on the Config page, so cases for the other pages begin with their tab. The
    // predicate sees the record only after Save and YES.
    struct Case {
        const char* name;
        std::string input;
        std::function<bool(const DivisionRecord&)> holds;
    };
    const Case cases[] = {
        {"split 250 is 100", splitRow(1) + "type 250\nkey ENTER\n",
         [](const DivisionRecord& d) { return d.GetSplit(2) == 100; }},
        {"split extra button keeps", splitRow(2) + "type 40\n" + TapExtra(0),
         [](const DivisionRecord& d) { return d.GetSplit(3) == 10; }},
        {"split cancelled keeps", splitRow(3) + "type 40\nkey ESC\n",
         [](const DivisionRecord& d) { return d.GetSplit(8) == 0; }},
        {"YES/NO byte of 7 becomes 0", kDiscountsTab + discountRow(3),
         [](const DivisionRecord& d) { return d.GetDiscountByte(3) == 0; }},
        {"YES/NO byte of 0 becomes 1", kDiscountsTab + discountRow(3) + discountRow(3),
         [](const DivisionRecord& d) { return d.GetDiscountByte(3) == 1; }},
        {"percent of a discount clamped", kDiscountsTab + discountRow(19) + "type 140\nkey ENTER\n",
         [](const DivisionRecord& d) { return d.GetDiscountByte(19) == 100; }},
        {"forced division chosen", Tap(61, 131) + TapEntry(1),
         [](const DivisionRecord& d) { return d.GetForced(1) == 4; }},
        {"cancelled forced division clears it", Tap(61, 102) + kListExit,
         [](const DivisionRecord& d) { return d.GetForced(0) == 0; }},
        {"big division", Tap(61, 74) + TapEntry(0),
         [](const DivisionRecord& d) { return d.GetBigDivision() == 0; }},
        {"options", kOptionsTab + Tap(61, 45) + Tap(61, 74) + Tap(61, 102),
         [](const DivisionRecord& d) {
             // Each of the three touches flips one value of SetUp: available 1 to 0, mandatory
             // member 0 to 1, and the obligatory flag to no flags.
             return d.GetAvailable() == 0 && d.GetMandatoryMember() == 1 && d.GetFlags() == 0;
         }},
        {"name cut to 24", Tap(61, 45) + "type Vins rouges et blancs du monde\nkey ENTER\n",
         [](const DivisionRecord& d) {
             // The buffer has room for more than the 24 characters expected, so a name cut too
             // late would show up in the comparison.
             char name[32];
             d.CopyText(DivisionRecord::kName, DivisionRecord::kNameSize, name, sizeof name);
             return std::string(name) == "VINS ROUGES ET BLANCS DU";
         }},
    };
    const DivisionRecord original = Stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Save has changed the record in the case before. Without this reset the case with two
        // touches would start from 0 and go 0, 1, 0, instead of 7, 0, 1.
        Stored() = original;
        // Exit first: the table keeps its record.
        EXPECT_EQ(Run(c.input + kExit), 1);
        // Comparing all bytes of the record also catches a change in a field that the case does
        // not look at.
        EXPECT_EQ(std::memcmp(Stored().Bytes(), original.Bytes(), DivisionRecord::kSize), 0);
        // Then the same touches with Save: NO goes on, YES stores.
        EXPECT_EQ(Run(c.input + kSave + kNo + kSave + kYes), 1);
        EXPECT_TRUE(c.holds(Stored()));
    }
}

TEST_F(DivisionEditScreen, DivisionOutsideTheTableOpensNothing) {
    // The script is empty because the call must return before it waits for a touch. The numbers
    // lie just outside the valid range 0 to 99.
    Script("");
    EXPECT_EQ(RunCall([] { return g_divisionTable.EditScreen(100); }), 0);
    EXPECT_EQ(RunCall([] { return g_divisionTable.EditScreen(-1); }), 0);
}

} // namespace
