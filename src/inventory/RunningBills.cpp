// The running bills of a bar section: the section's bar memory file, which
// the back office writes, shown 20 lines a page and read again at least every
// 5 seconds. Order lines open groups that can be chosen (with the grouping
// option) to see the recipe of their item; groups of one running bill are
// framed together.
#include "inventory/BarConfig.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/Recipe.h"
#include "catalogue/SaleItem.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarRecords.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// The permission checked before a recipe is shown.
constexpr int32_t kRecipeRight = 11;
constexpr int32_t kRefreshSeconds = 5;
constexpr int32_t kLinesPerPage = 20;
// Stands for "no group" both in the selection before the first read and in the search for the
// first order group.
constexpr int32_t kNoGroup = -32768;
// Where the lines go.
constexpr int32_t kFirstLineY = 30;
constexpr int32_t kLineHeight = 12;
constexpr int32_t kFont = 3;
constexpr int32_t kHeadingFont = 5;

// Reads the section's file; false when it cannot be opened or is short.
bool ReadBarMemory(int32_t section, std::vector<BarMemoryEntry>& entries) {
    char name[40];
    std::snprintf(name, sizeof name, "BARBUFS\\%ld.BUF", static_cast<long>(section));
    const int32_t file = OpenDataFile(name, 0, 0, 0, 1, -1, 1, 1);
    if (file == kNoFile)
        return false;
    std::vector<uint8_t> bytes(kBarMemoryFileSize);
    const int32_t read = ReadDataFile(file, bytes.data(), kBarMemoryFileSize);
    CloseDataFile(file);
    // The file is already closed at this point, so both outcomes release it. A partial read is
    // rejected as a whole and entries keeps its former content.
    if (read < kBarMemoryFileSize)
        return false;
    // The vector gets its full fixed size even when most entries are empty; the paging and sorting
    // code index it up to kBarMemoryEntries.
    entries.assign(kBarMemoryEntries, BarMemoryEntry{});
    for (int32_t i = 0; i < kBarMemoryEntries; ++i)
        std::memcpy(entries[static_cast<size_t>(i)].Bytes(),
                    bytes.data() + static_cast<size_t>(i) * BarMemoryEntry::kSize,
                    BarMemoryEntry::kSize);
    return true;
}

// The sale item's name, empty for an id outside the catalogue.
std::string ItemName(int32_t id) {
    // The id is checked before the catalogue is asked, since codes come straight from the file.
    if (id < 0 || id >= CItemTable::kItemCount)
        return "";
    CSaleItem item;
    g_itemTable.GetItem(id, item);
    if (!item.IsLoaded())
        return "";
    char text[20];
    std::snprintf(text, sizeof text, "%.10s", item.GetName());
    return text;
}

// A forced choice's text; numbers outside the popup table read nothing.
std::string ChoiceText(int32_t code) {
    int32_t popup = 0;
    int32_t qualifier = 0;
    int32_t choice = 0;
    DecodeBarChoice(code, &popup, &qualifier, &choice);
    // Popup and choice are both checked before either is used as an index; a bad code gives an
    // empty text instead of a lookup.
    if (popup < 0 || popup >= CPopupTable::kCount || choice < 0 ||
        choice >= PopupRecord::kChoiceCount)
        return "";
    std::string text;
    if (qualifier != 0) {
        text = g_popupTable.GetQualifierText(popup, qualifier);
        text += " ";
    }
    text += g_popupTable.GetChoiceText(popup, choice);
    return text;
}

} // namespace

// Turns one entry into the texts and the layout that the page drawing switches on. The kinds are
// tested in turn, item and choice lines before order lines, and pours last. An entry that matches
// none of them, such as a pour with quantity 0, returns the line text as it was constructed.
BarMemoryLineText DescribeBarMemoryLine(const BarMemoryEntry& e, bool grouping) {
    BarMemoryLineText out;
    const auto copy = [](char* to, size_t size, const std::string& from) {
        std::snprintf(to, size, "%s", from.c_str());
    };
    if (e.GetKind() == BarMemoryEntry::kItemLine) {
        out.layout = BarMemoryLineText::Layout::Indented;
        copy(out.text, sizeof out.text, ItemName(e.GetCode()));
    } else if (e.GetKind() == BarMemoryEntry::kChoiceLine) {
        out.layout = BarMemoryLineText::Layout::Indented;
        copy(out.text, sizeof out.text, ChoiceText(e.GetCode()));
    } else if (e.IsOrderLine()) {
        out.layout = BarMemoryLineText::Layout::Order;
        std::snprintf(out.quantity, sizeof out.quantity, "%ldx",
                      static_cast<long>(e.GetQuantity()));
        // The order line shows its item on the left. When it opens a group, its kind is an
        // employee number counted from 1, so kind 1 names employee 0 on the right.
        copy(out.text, sizeof out.text, ItemName(e.GetCode()));
        // Kinds above 200 name no employee.
        if (e.OpensGroup())
            copy(out.right, sizeof out.right, g_employeeTable.GetNameAt(e.GetKind() - 1));
    } else if (e.GetKind() == BarMemoryEntry::kPour && e.GetQuantity() != 0) {
        out.layout = BarMemoryLineText::Layout::Pour;
        int32_t position = 0;
        int32_t size = 0;
        DecodeBarPour(e.GetCode(), &position, &size);
        // A pour whose position lies outside the PLUs names none.
        const bool known = e.GetCode() >= 100 && position < CBarPluTable::kCount;
        // An unknown pour still shows its count and size text; only the names from the PLU table
        // stay empty.
        const BarPourText pour =
            FormatBarPour(e.GetQuantity(), e.GetDivisor(),
                          known ? g_barPlus.GetSizeName(position, size) : "", grouping);
        std::snprintf(out.quantity, sizeof out.quantity, "%ldx", static_cast<long>(pour.count));
        copy(out.size, sizeof out.size, pour.sizeText);
        std::snprintf(out.right, sizeof out.right, "%.10s",
                      known ? g_barPlus.GetName(position) : "");
    }
    return out;
}

namespace {

// One order group on the page: its first and last drawn line, its order
// line's entry, group and running bill.
struct PageGroup {
    // The first two fields are rows on the page, whereas entry is an index into the whole buffer.
    // They differ as soon as the page is not the first or an empty entry was skipped.
    int32_t firstLine;
    int32_t lastLine;
    int32_t entry;
    int32_t group;
    int32_t runningBill;
};

} // namespace

// Puts the current employee's lines in front and keeps the order within both parts. With order
// given, entries stay untouched and order[i] receives the old index of the line that belongs at
// place i; without it the entries themselves are rearranged. Returns 0 only for null entries, and
// 1 even when this employee does not sort.
int32_t CBarConfig::MoveEmployeeLinesFirst(BarMemoryEntry* entries, int32_t* order) {
    if (entries == nullptr)
        return 0;
    // Filled with the identity first, so that the caller has a usable order when the function
    // returns early below.
    if (order != nullptr)
        for (int32_t i = 0; i < kBarMemoryEntries; ++i)
            order[i] = i;
    if (!g_employeeTable.HasCurrent() ||
        !g_employeeTable.SortsBarMemoryByEmployee(g_employeeTable.GetCurrent()))
        return 1;
    const int32_t me = g_employeeTable.GetCurrent();
    int32_t owners[kBarMemoryEntries];
    // Only a line that opens a group carries the employee. The lines after it inherit that owner
    // until the next such line or an empty entry, so a group's choices and pours move together
    // with their order line.
    int32_t owner = 0;
    for (int32_t i = 0; i < kBarMemoryEntries; ++i) {
        if (entries[i].OpensGroup())
            owner = entries[i].GetKind();
        else if (entries[i].IsEmpty())
            owner = 0;
        owners[i] = owner;
    }
    // Two passes over the owners make the partition stable. With owners 2, 2, 1, 0, 2 and employee
    // 1 signed in, the first pass takes entries 0, 1, 4 and the second 2, 3.
    int32_t moved[kBarMemoryEntries];
    int32_t n = 0;
    for (int32_t i = 0; i < kBarMemoryEntries; ++i)
        if (owners[i] - 1 == me)
            moved[n++] = i;
    for (int32_t i = 0; i < kBarMemoryEntries; ++i)
        if (owners[i] - 1 != me)
            moved[n++] = i;
    if (order != nullptr) {
        std::memcpy(order, moved, sizeof moved);
        return 1;
    }
    // The rearrangement reads from a copy, because writing in place would overwrite entries that
    // are still to be moved.
    std::vector<BarMemoryEntry> copy(entries, entries + kBarMemoryEntries);
    for (int32_t i = 0; i < kBarMemoryEntries; ++i)
        entries[i] = copy[static_cast<size_t>(moved[i])];
    return 1;
}

// Each pass of the loop reads the file anew, settles the selection, collects the page's lines and
// groups, draws a window, waits for input and then acts on it. Page, selection and the granted
// recipe right survive from pass to pass; the entries do not. Returns 0 when the file cannot be
// read and 1 on Exit.
int32_t CBarConfig::RunRunningBills(int32_t sectionArgument) {
    const int32_t section = ClampInt(0, sectionArgument, 39);
    const bool grouping = HasKindOption2(0) != 0;
    int32_t page = 0;
    int32_t selected = kNoGroup;
    bool recipeGranted = false;
    std::vector<BarMemoryEntry> entries;
    std::unique_ptr<RunningBillNames> names(new (std::nothrow) RunningBillNames);
    for (;;) {
        if (!ReadBarMemory(section, entries)) {
            ShowMessageRes(kResInternalError, -1);
            return 0;
        }
        // Sorting comes before the selection and paging below, because the entry indexes they
        // collect refer to the sorted buffer.
        if (g_employeeTable.HasCurrent() &&
            g_employeeTable.SortsBarMemoryByEmployee(g_employeeTable.GetCurrent()))
            MoveEmployeeLinesFirst(entries.data(), nullptr);
        int32_t total = 0;
        for (const BarMemoryEntry& e : entries)
            if (e.GetQuantity() != 0)
                ++total;

        // The chosen group may have gone since the last read. The first order group then takes its
        // place, the view returns to page 0 and the recipe right has to be checked again. The
        // first pass takes the same way, as nothing is chosen yet.
        if (grouping) {
            int32_t first = kNoGroup;
            bool found = false;
            for (const BarMemoryEntry& e : entries) {
                if (!e.OpensGroup())
                    continue;
                if (first == kNoGroup)
                    first = e.GetGroup();
                if (e.GetGroup() == selected)
                    found = true;
            }
            // A buffer without order lines has no group to fall back on.
            if (!found && first != kNoGroup) {
                selected = first;
                page = 0;
                recipeGranted = false;
            }
        }

        // The page's lines and its groups.
        const int32_t from = page * kLinesPerPage;
        std::vector<int32_t> lines; // entry index of each drawn line
        bool needsNames = false;
        for (int32_t i = from; i < from + kLinesPerPage && i < kBarMemoryEntries; ++i) {
            const BarMemoryEntry& e = entries[static_cast<size_t>(i)];
            if (e.IsEmpty())
                continue;
            lines.push_back(i);
            if (e.GetRunningBill() >= 10000)
                needsNames = true;
        }
        if (needsNames && names && g_serverLink != nullptr &&
            g_serverLink->OpenRequest("GETRUNNINGBILLNAMES", 0, 0) != 0) {
            ReadRunningBillNames(
                [](void* buffer, int32_t count) {
                    return g_serverLink->ReceiveBlock(buffer, count);
                },
                *names);
            g_serverLink->CloseRequest();
        }
        // Every line that opens a group starts a new one, and the lines after it extend it. Lines
        // ahead of the page's first order line belong to a group opened earlier and get no marker.
        // If rows 1 and 3 of four open groups, the groups are rows 1 to 2 and row 3.
        std::vector<PageGroup> groups;
        for (int32_t l = 0; l < static_cast<int32_t>(lines.size()); ++l) {
            const BarMemoryEntry& e = entries[static_cast<size_t>(lines[static_cast<size_t>(l)])];
            if (e.OpensGroup())
                groups.push_back(
                    {l, l, lines[static_cast<size_t>(l)], e.GetGroup(), e.GetRunningBill()});
            else if (!groups.empty())
                groups.back().lastLine = l;
        }
        // Stays -1 without grouping or when the chosen group does not open on this page, which
        // keeps the Recipe button hidden.
        int32_t recipeEntry = -1;
        if (grouping)
            for (const PageGroup& g : groups)
                if (g.group == selected)
                    recipeEntry = g.entry;

        // The touch is only noted while the window exists and acted on after the block, so the
        // buttons and the window are destroyed before a message or the recipe screen opens.
        enum class Touch { None, Group, Recipe, Previous, Next, Exit };
        Touch touched = Touch::None;
        int32_t touchedGroup = kNoGroup;
        {
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            const int32_t text = GetUiColor(kUiReservationText);
            char title[120];
            std::snprintf(title, sizeof title, "%s#%ld",
                          GetResText(UsesBarSections() != 0 ? kResSection : kResWorkstation),
                          static_cast<long>(section));
            window.DrawTextCentred(120, 9, kHeadingFont, GetUiColor(kUiAgendaTitleText), title, -1,
                                   0);
            window.DrawText(14, 18, kFont, text, GetResText(kResQuantity), -1, 0, 0);
            window.DrawText(66, 18, kFont, text, GetResText(kResDescription), -1, 0, 0);

            // Frames over runs of groups of one running bill.
            for (size_t g = 0; g < groups.size();) {
                // Extends the run over neighbouring groups only; the same bill further down the
                // page gets a frame of its own.
                size_t end = g;
                while (end + 1 < groups.size() &&
                       groups[end + 1].runningBill == groups[g].runningBill)
                    ++end;
                // Bills numbered below 10000 get no frame. For a run over rows 1 to 3 the frame
                // goes from 30 + 12 - 1 = 41 to 30 + 12 * 4 = 78, just outside the text on both
                // sides.
                if (groups[g].runningBill >= 10000) {
                    const int32_t top = kFirstLineY + kLineHeight * groups[g].firstLine - 1;
                    const int32_t bottom = kFirstLineY + kLineHeight * (groups[end].lastLine + 1);
                    const int32_t colour = GetUiColor(kUiRunningBillFrame);
                    DrawHLine(1, top, 237, colour);
                    DrawHLine(1, bottom, 237, colour);
                    DrawVLine(1, top, bottom - top, colour);
                    DrawVLine(238, top, bottom - top, colour);
                }
                g = end + 1;
            }
            // One marker per group, in the same order, so that markers[g] and groups[g] belong
            // together when clicks are tested below.
            std::vector<std::unique_ptr<CButton>> markers;
            for (size_t g = 0; g < groups.size(); ++g) {
                // The chosen group has its own colour; the others alternate by their place on the
                // page, so neighbours can be told apart.
                const int32_t colour =
                    grouping && groups[g].group == selected
                        ? kUiRunningBillChosenMarker
                        : (g % 2 == 0 ? kUiRunningBillEvenMarker : kUiRunningBillOddMarker);
                const int32_t top = kFirstLineY + kLineHeight * groups[g].firstLine;
                // The marker spans all rows of its group: rows 1 to 2 give 42 to 65, one pixel
                // short of the next group's top at 66.
                const int32_t bottom = kFirstLineY + kLineHeight * (groups[g].lastLine + 1) - 1;
                markers.push_back(std::make_unique<CButton>(3, top, 11, bottom, GetUiColor(colour),
                                                            "", 0, &window, 0));
                markers.back()->Draw();
            }

            for (size_t l = 0; l < lines.size(); ++l) {
                const BarMemoryLineText line =
                    DescribeBarMemoryLine(entries[static_cast<size_t>(lines[l])], grouping);
                const int32_t y = kFirstLineY + kLineHeight * static_cast<int32_t>(l) + 1;
                switch (line.layout) {
                case BarMemoryLineText::Layout::Order:
                    window.DrawTextRight(40, y, kFont, text, line.quantity, -1, 0, 0);
                    window.DrawText(66, y, kFont, text, line.text, -1, 0, 0);
                    window.DrawTextRight(236, y, kFont, text, line.right, -1, 0, 0);
                    break;
                case BarMemoryLineText::Layout::Indented:
                    window.DrawText(74, y, kFont, text, line.text, -1, 0, 0);
                    break;
                case BarMemoryLineText::Layout::Pour:
                    window.DrawTextRight(142, y, kFont, GetUiColor(kUiRunningBillPourText),
                                         line.quantity, -1, 0, 0);
                    window.DrawText(146, y, kFont, text, line.size, -1, 0, 0);
                    // The name starts four pixels after the size text, whose width varies, so it
                    // has to be measured.
                    window.DrawText(150 + GetTextWidth(line.size, kFont), y, kFont, text,
                                    line.right, -1, 0, 0);
                    break;
                case BarMemoryLineText::Layout::None:
                    break;
                }
            }

            // All buttons are built on every pass, and those without a use at the moment are
            // hidden rather than left out. That is why the click tests ask IsActive first for all
            // but Exit, which is always drawn.
            CButton exit(178, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                         GetUiColor(kUiExitInk), &window, 0);
            exit.Draw();
            CButton previous(3, 288, 40, 316, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            previous.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), CButton::kImageFill);
            CButton next(40, 288, 77, 316, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            next.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), CButton::kImageFill);
            CButton recipe(100, 288, 170, 316, GetUiColor(kUiExitFill), kResRecipe754,
                           GetUiColor(kUiExitInk), &window, 0);
            if (page > 0)
                previous.Draw();
            else
                previous.SetVisible(0);
            // With 45 lines in total, Next shows on pages 0 and 1, as 20 and 40 are below 45, but
            // not on page 2.
            if ((page + 1) * kLinesPerPage < total)
                next.Draw();
            else
                next.SetVisible(0);
            if (recipeEntry >= 0)
                recipe.Draw();
            else
                recipe.SetVisible(0);

            // The timeout is what refreshes the screen: when it runs out no button is hit, and the
            // loop reads the file again. It is set back to 0 at once so that it does not carry
            // over to the screens opened below.
            SetInputTimeout(kRefreshSeconds);
            WaitForInput(1, 0);
            SetInputTimeout(0);
            // Markers react only with the grouping option, and a marker that was hit takes
            // precedence over the buttons underneath.
            if (grouping)
                for (size_t g = 0; g < markers.size() && touched == Touch::None; ++g)
                    if (markers[g]->IsClicked() != 0) {
                        touched = Touch::Group;
                        touchedGroup = groups[g].group;
                    }
            if (touched == Touch::None) {
                if (recipe.IsActive() != 0 && recipe.IsClicked() != 0)
                    touched = Touch::Recipe;
                else if (previous.IsActive() != 0 && previous.IsClicked() != 0)
                    touched = Touch::Previous;
                else if (next.IsActive() != 0 && next.IsClicked() != 0)
                    touched = Touch::Next;
                else if (exit.IsClicked() != 0)
                    touched = Touch::Exit;
            }
        }

        switch (touched) {
        case Touch::Group:
            selected = touchedGroup;
            // Choosing a group, even the same one again, withdraws the granted right, so the next
            // recipe needs a new check.
            recipeGranted = false;
            break;
        case Touch::Recipe: {
            int32_t authoriser = 0;
            // One successful check covers repeated openings while the selection stays. With nobody
            // signed in, -1 is passed as the employee. A refusal leaves only the switch, so the
            // list comes back after the message.
            if (!recipeGranted) {
                const int32_t me = g_employeeTable.HasCurrent() ? g_employeeTable.GetCurrent() : -1;
                if (g_employeeTable.CheckPermission(kRecipeRight, me, &authoriser) == 0) {
                    ShowMessageRes(kResNotAvailable, -1);
                    break;
                }
                recipeGranted = true;
            }
            // recipeEntry is valid here because the button is hidden while it is -1, and entries
            // has not been read again since it was found.
            RecipeRequestRecord request;
            request.SetItem(
                static_cast<uint16_t>(entries[static_cast<size_t>(recipeEntry)].GetCode()));
            std::unique_ptr<CRecipe> view(new (std::nothrow) CRecipe);
            // If the recipe view could not be allocated, nothing opens and the list is drawn
            // again.
            if (view)
                view->ShowScreen(request, 0, 0, authoriser);
            break;
        }
        // Neither direction needs a bounds check here: Previous is hidden on page 0, and Next once
        // the total is reached.
        case Touch::Previous:
            --page;
            break;
        case Touch::Next:
            ++page;
            break;
        case Touch::Exit:
            return 1;
        case Touch::None:
            break;
        }
    }
}
