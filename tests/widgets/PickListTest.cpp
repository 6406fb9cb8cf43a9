/*
 * Drives CPickList with scripted taps and checks the value that Run returns. A test fills a list,
 * queues its input with Script, then calls Run inside RunCall, so the script has to be set before
 * the run it feeds. TapCell turns a grid cell into a tap, while fixed taps page or leave. Some
 * scripts also take named screenshots on the way, which are checked after the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogScreen.h"
#include "resources/StringIds.h"
#include "widgets/PickList.h"

namespace {

// The centre of cell (column, row) of a grid of the given size.
std::string TapCell(int columns, int rows, int column, int row) {
    // The grid covers 233 by 273 pixels from (3, 15). Each edge is truncated from its exact
    // position instead of adding up rounded cell sizes, so neighbouring cells share an edge and no
    // error builds up. TapCell(2, 10, 1, 3) has x edges 119 and 236 and y edges 96 and 124, which
    // gives "tap 177 110".
    const float w = 233.0f / static_cast<float>(columns);
    const float h = 273.0f / static_cast<float>(rows);
    const int x1 = 3 + static_cast<int>(static_cast<float>(column) * w);
    const int x2 = 3 + static_cast<int>(static_cast<float>(column + 1) * w);
    const int y1 = 15 + static_cast<int>(static_cast<float>(row) * h);
    const int y2 = 15 + static_cast<int>(static_cast<float>(row + 1) * h);
    return "tap " + std::to_string((x1 + x2) / 2) + " " + std::to_string((y1 + y2) / 2) + "\n";
}
const std::string kTapPrevious = "tap 41 302\n";
const std::string kTapNext = "tap 119 302\n";
const std::string kTapExit = "tap 197 302\n";

using PickList = DialogScreen;

// Values start at 1000 so that a returned value cannot be mistaken for a row or position.
void AddNumbered(CPickList& list, int count) {
    for (int i = 0; i < count; ++i)
        list.AddEntry(("ENTRY " + std::to_string(i)).c_str(), 1000 + i, i % 7 == 0, nullptr);
}

// Previous is ignored on page 0 and the third Next on page 2, so the last Previous lands on page
// 1. A list that wrapped would end on page 1 too; the last-page shot is what tells them apart,
// since wrapping would take it on page 1.
TEST_F(PickList, PagesForwardAndBackAndChooses) {
    CPickList list(kResYourChoice, 2, 10);
    AddNumbered(list, 45); // pages of 20: 0..19, 20..39, 40..44
    // Paging stops at both ends; it never wraps.
    Script(kTapPrevious + kTapNext + kTapNext + "shot pick_list_last_page\n" + kTapNext +
           kTapPrevious + "shot pick_list\n" + TapCell(2, 10, 1, 3));
    // Page 1, second column, fourth row: entry 20 + 10 + 3.
    EXPECT_EQ(RunCall([&] { return list.Run(0); }), 1033);
    ExpectShot("pick_list");
    ExpectShot("pick_list_last_page");
}

TEST_F(PickList, EmptyListAndExit) {
    CPickList empty(kResYourChoice, 1, 10);
    // With argument 0 an empty list returns -1 at once and draws nothing, so the script can be
    // empty.
    Script("");
    EXPECT_EQ(RunCall([&] { return empty.Run(0); }), -1);
    EXPECT_TRUE(BackBufferIsBackdrop());
    // Shown when empty: only "Exit" reacts.
    Script(kTapPrevious + kTapNext + kTapExit);
    EXPECT_EQ(RunCall([&] { return empty.Run(1); }), -1);
}

// Entry 10 is alone on the second page. The tap on row 1 hits an empty cell and must leave the
// list open for the tap on row 0.
TEST_F(PickList, OnePageMoreThanFull) {
    CPickList list(kResYourChoice, 1, 10);
    AddNumbered(list, 11);
    // The single entry of the second page sits in the top-left cell.
    Script(kTapNext + TapCell(1, 10, 0, 1) + TapCell(1, 10, 0, 0));
    EXPECT_EQ(RunCall([&] { return list.Run(0); }), 1010);
}

TEST_F(PickList, SortedByTextReturnsTheTouchedEntrysValue) {
    CPickList list(kResYourChoice, 1, 10);
    list.AddEntry("apple", 1, 0, nullptr);
    list.AddEntry("Zebra", 2, 0, nullptr);
    list.AddEntry("\xe9t\xe9", 3, 0, nullptr); // accented letters sort after z
    list.AddEntry("zoo", 4, 0, nullptr);
    list.SetSortOrder(1);
    // Byte order puts "Zebra" (0x5A) before "apple" (0x61), then "zoo", then the text starting
    // with 0xE9. The result must be the value added with the entry, not its row.
    const int32_t ascending[] = {2, 1, 4, 3};
    for (int row = 0; row < 4; ++row) {
        Script(TapCell(1, 10, 0, row));
        EXPECT_EQ(RunCall([&] { return list.Run(0); }), ascending[row]);
    }
    list.SetSortOrder(0);
    Script(TapCell(1, 10, 0, 0));
    EXPECT_EQ(RunCall([&] { return list.Run(0); }), 3);
}

// -1 is also what Run returns on Exit, so a tap on such an entry is ignored and the list waits for
// the next one. Value 0 is an ordinary choice.
TEST_F(PickList, EntryOfValueMinusOneCannotBeChosen) {
    CPickList list(kResYourChoice, 1, 10);
    list.AddEntry("HEADER", -1, 0, nullptr);
    list.AddEntry("CHOICE", 0, 0, nullptr);
    Script(TapCell(1, 10, 0, 0) + TapCell(1, 10, 0, 1));
    EXPECT_EQ(RunCall([&] { return list.Run(0); }), 0);
}

TEST_F(PickList, CapacityAndMarks) {
    CPickList list(kResYourChoice, 0, 30); // taken as 1 column of 20 rows
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(list.AddEntry("E", i, 0, nullptr), 1);
    list.SetNextMark(0);
    EXPECT_EQ(list.AddEntry("REFUSED", 500, 0, nullptr), 0);
    EXPECT_EQ(list.GetCount(), 500);
    // This tap lands at y 281. Had 30 rows been kept, the same point would fall in row 29 and
    // return 29.
    Script(TapCell(1, 20, 0, 19));
    EXPECT_EQ(RunCall([&] { return list.Run(0); }), 19);

    // A mark stays pending across a refused call and colours the next entry.
    CPickList marked(kResYourChoice, 2, 4);
    marked.SetNextMark(0);
    marked.AddEntry("BLACK", 1, 1, nullptr);
    marked.SetNextMark(0xF800);
    marked.AddEntry("RED", 2, 0, nullptr);
    marked.AddEntry("HIGHLIGHTED", 3, 1, nullptr);
    marked.AddEntry("PLAIN", 4, 0, nullptr);
    // Four rows put all four entries in the first column, so row 3 is "PLAIN" with value 4.
    Script("shot pick_list_marks\n" + TapCell(2, 4, 0, 3));
    EXPECT_EQ(RunCall([&] { return marked.Run(0); }), 4);
    ExpectShot("pick_list_marks");
}

TEST_F(PickList, LongTextsAreCut) {
    CPickList list(kResYourChoice, 1, 10);
    const std::string common(98, 'm');
    list.AddEntry((common + "z" + std::string(51, 'x')).c_str(), 1, 0, nullptr);
    list.AddEntry((common + "a").c_str(), 2, 0, nullptr);
    list.AddEntry(std::string(97, 'm').c_str(), 3, 0, nullptr);
    list.SetSortOrder(1);
    // The 97-character text sorts first; the other two are equal keys.
    Script(TapCell(1, 10, 0, 0));
    EXPECT_EQ(RunCall([&] { return list.Run(0); }), 3);
}

} // namespace
