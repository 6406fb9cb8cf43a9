// The message of the divisions an order lacks, on the headless screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Text.h"
#include "catalogue/DivisionTable.h"
#include "link/LinkScreenFixture.h"
#include "resources/StringTables.h"
#include "resources/Strings.h"

namespace {

// This part's texts, looked up in the part itself, then in the program's
// table for the frame's texts.
const char* TaxesPartThenTable(uint32_t id) {
    for (size_t i = 0; i < g_taxesStrings.count; ++i)
        if (g_taxesStrings.entries[i].id == id)
            return g_taxesStrings.entries[i].text;
    return FindResourceString(id);
}

class ObligatoryDivisionsScreen : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        SetResourceStringSource(TaxesPartThenTable);
        const struct {
            int32_t division;
            const char* name;
            uint8_t flags;
            uint8_t forced;
        } divisions[] = {
            {2, "Pain", DivisionRecord::kFlagObligatory, 0},
            {5, "Plats", 0, 10}, // forces division 9
            {9, "Vins", 0, 0},
            {14, "Desserts", DivisionRecord::kFlagObligatory, 0},
        };
        for (const auto& d : divisions) {
            table->Record(d.division).SetNameText(d.name);
            table->Record(d.division).SetFlags(d.flags);
            table->Record(d.division).SetForced(0, d.forced);
        }
    }
    void TearDown() override {
        SetResourceStringSource(nullptr);
        LinkScreen::TearDown();
    }
    std::unique_ptr<CDivisionTable> table = std::make_unique<CDivisionTable>();
};

// The one button, "Continue", across the bottom of the box.
const std::string kTapContinue = "tap 120 185\n";

TEST_F(ObligatoryDivisionsScreen, ListsTheMissingDivisionsUntilContinue) {
    std::vector<int32_t> divisions = {5, 9, 2};
    std::vector<double> quantities = {2.5, 1.0, 1.0};
    // Keys and touches beside the button do not close it.
    Script("shot obligatory_divisions\nkey ENTER\nkey ESC\ntap 120 130\n" + kTapContinue);
    EXPECT_EQ(RunCall([&] {
                  return table->CheckObligatoryDivisions(3, divisions.data(), quantities.data());
              }),
              1);
    ExpectShotIn("catalogue", "obligatory_divisions");
    EXPECT_TRUE(BackBufferIsBackdrop());
}

TEST_F(ObligatoryDivisionsScreen, NothingMissingShowsNothing) {
    std::vector<int32_t> divisions = {5, 9, 2, 14};
    std::vector<double> quantities = {1.0, 1.0, 1.0, 1.0};
    PaintBackdrop();
    Script("");
    EXPECT_EQ(RunCall([&] {
                  return table->CheckObligatoryDivisions(4, divisions.data(), quantities.data());
              }),
              0);
    EXPECT_TRUE(BackBufferIsBackdrop());
}

} // namespace
