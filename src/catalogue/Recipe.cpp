// The recipe exchange, its screen with tabs and its printout.
#include "catalogue/Recipe.h"

#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "link/ServerLink.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// In a structured recipe the line index decides the section: 0 to 49 are ingredients, 50 to 99 the
// procedure and 101 to 127 the inventory.
constexpr int32_t kProcedureFirst = 50;
constexpr int32_t kInventoryFirst = 101;
// The text panel is divided into 20 row heights; row 1 holds the heading and rows 2 to 19 the
// lines, which makes 18.
constexpr int32_t kShownRows = 18;

} // namespace

CRecipe::CRecipe() {
    std::memset(m_lines, 0, sizeof m_lines);
}

// Stored lines have a fixed width and may fill it without a terminator, so the text is copied out
// and terminated here. An index out of range gives an empty string.
const char* CRecipe::GetLine(int32_t i) const {
    char* out = NextScratchBuffer();
    out[0] = '\0';
    if (i < 0 || i >= kMaxLines)
        return out;
    std::memcpy(out, m_lines[i], kLineSize);
    out[kLineSize] = '\0';
    return out;
}

// The reply is a 16-bit count followed by that many fixed-size lines. A count of kStructuredMarker
// or more flags a structured recipe, and the rest above the marker is the real number of lines.
// The flag is only ever set here, so the caller must clear it first, as Fetch does.
int32_t CRecipe::ReadReply(const std::function<int32_t(void*, int32_t)>& receive) {
    int16_t count = 0;
    receive(&count, sizeof count);
    int32_t n = count;
    if (n >= kStructuredMarker) {
        n -= kStructuredMarker;
        m_structured = 1;
    }
    // A negative count carries no lines.
    if (n <= 0) {
        m_lineCount = 0;
        return 1;
    }
    const size_t bytes = static_cast<size_t>(n) * kLineSize;
    if (n <= kMaxLines) {
        receive(m_lines, static_cast<int32_t>(bytes));
        m_lineCount = static_cast<int16_t>(n);
        return 1;
    }
    // More lines than the text holds: the whole field is read, so that the
    // link stays in step, and the first 1,000 are kept.
    std::unique_ptr<uint8_t[]> all(new (std::nothrow) uint8_t[bytes]);
    // Without the buffer nothing more is read, and the line count stays at the 0 that Fetch gave
    // it.
    if (!all)
        return 0;
    receive(all.get(), static_cast<int32_t>(bytes));
    std::memcpy(m_lines, all.get(), sizeof m_lines);
    m_lineCount = kMaxLines;
    return 1;
}

// The old recipe is cleared before anything can fail, so a failed request never leaves the
// previous item's lines behind. The zeroed lines also let the screen and the printout walk fixed
// sections: lines the reply did not fill read as empty.
int32_t CRecipe::Fetch(const RecipeRequestRecord& request, int32_t priceMode) {
    m_structured = 0;
    m_lineCount = 0;
    std::memset(m_lines, 0, sizeof m_lines);
    // Kept for later, because ShowScreen and Print take the item number from it.
    m_request = request;
    if (g_serverLink == nullptr)
        return 0;
    // The request carries this station's value from the record of the given price mode.
    const int16_t a = static_cast<int16_t>(g_priceModeTable.GetStationValue(priceMode));
    if (g_serverLink->OpenRequest("CMDRECETTE", a, 0) == 0)
        return 0;
    // The exchange has a fixed order: the request record goes out, the reply is read to its end,
    // and only then is the request closed.
    g_serverLink->SendBlock(m_request.Bytes(), RecipeRequestRecord::kSize);
    ReadReply(
        [](void* buffer, int32_t count) { return g_serverLink->ReceiveBlock(buffer, count); });
    g_serverLink->CloseRequest();
    return 1;
}

// Gives 1 when the order button is pressed, and 0 on exit or when the recipe cannot be fetched.
int32_t CRecipe::ShowScreen(const RecipeRequestRecord& request, int32_t priceMode,
                            int32_t withOrder, int32_t employee) {
    if (Fetch(request, priceMode) == 0)
        return 0;
    // The tabs offered: their titles and the first line each shows.
    struct Tab {
        uint32_t title;
        int32_t first;
        int32_t last; // one past
    };
    // Three entries are enough: a structured recipe has two tabs plus an optional inventory, any
    // other recipe has the inventory tab alone.
    Tab tabs[3];
    int32_t tabCount = 0;
    if (m_structured != 0) {
        tabs[tabCount++] = {kResIngredients, 0, kProcedureFirst};
        tabs[tabCount++] = {kResProcedure, kProcedureFirst, 100};
    }
    if (m_structured == 0 || g_settings.IsOption195()) {
        if (m_structured != 0)
            tabs[tabCount++] = {kResInventory, kInventoryFirst, 128};
        else
            tabs[tabCount++] = {kResInventory, 1, m_lineCount};
    }
    // An employee of -1 means the current one, so there must be one before the profile is asked,
    // with -99 in place of a number.
    const bool mayPrint = employee == -1
                              ? g_employeeTable.HasCurrent() && g_employeeTable.ProfileAllows75(-99)
                              : g_employeeTable.ProfileAllows75(employee);
    CSaleItem item;
    g_itemTable.GetItem(m_request.GetItem(), item);
    int32_t selected = -1;
    int32_t result = -1;
    // Each pass builds and draws the whole screen, waits once and evaluates the touch. Window and
    // buttons are locals of the pass, so a newly selected tab appears by being drawn afresh in the
    // next one.
    while (result < 0) {
        if (selected < 0)
            selected = 0;
        CScreenWindow window(0, 1, 0, 0);
        char title[200];
        std::snprintf(title, sizeof title, "%s - %s", GetResText(kResRecipe), item.GetName());
        window.DrawTextCentred(119, 10, 5, GetUiColor(kUiRecipeTitleText), title, -1, 0);
        std::unique_ptr<CButton> tabButtons[3];
        // A tab takes a third of the width even when fewer are offered: 233 / 3 is about 77.7, so
        // the second runs from 77 to 155.
        const double tabWidth = (236 - 3) / 3.0;
        for (int32_t t = 0; t < tabCount; ++t) {
            const bool on = t == selected;
            tabButtons[t] = std::make_unique<CButton>(
                static_cast<int32_t>(t * tabWidth), 31, static_cast<int32_t>((t + 1) * tabWidth),
                60, GetUiColor(on ? kUiRecipeCurrentTabFill : kUiRecipeTabFill), tabs[t].title,
                GetUiColor(on ? kUiRecipeCurrentTabInk : kUiRecipeTabInk), &window, 0);
            tabButtons[t]->Draw();
        }
        CPanel text(3, 60, 236, 288, GetUiColor(kUiRecipePanelFill), &window, 0, 0);
        text.Draw();
        const double rowHeight = text.GetHeight(1) / 20.0;
        char heading[80];
        std::snprintf(heading, sizeof heading, "%s:", GetResText(tabs[selected].title));
        text.DrawText(1, static_cast<int32_t>(rowHeight), 5, GetUiColor(kUiRecipeText), heading, -1,
                      0, 0);
        // Rows and lines advance together until the tab's range or the panel ends. A tab of 50
        // lines therefore shows its first 18.
        for (int32_t row = 2, line = tabs[selected].first;
             row < 20 && line < tabs[selected].last && row - 2 < kShownRows; ++row, ++line) {
            char shown[40];
            std::snprintf(shown, sizeof shown, "%.32s", GetLine(line));
            text.DrawText(5, static_cast<int32_t>(row * rowHeight), 5, GetUiColor(kUiRecipeText),
                          shown, -1, 0, 0);
        }
        std::unique_ptr<CButton> order;
        std::unique_ptr<CButton> print;
        if (withOrder != 0) {
            order = std::make_unique<CButton>(3, 288, 80, 316, GetUiColor(kUiRecipeOrderFill),
                                              kResOrder, GetUiColor(kUiRecipeOrderInk), &window, 0);
            order->Draw();
        }
        if (mayPrint) {
            print =
                std::make_unique<CButton>(80, 288, 159, 316, GetUiColor(kUiRecipePrintFill),
                                          kResPrint395, GetUiColor(kUiRecipePrintInk), &window, 0);
            print->Draw();
        }
        CButton exit(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit, GetUiColor(kUiExitInk),
                     &window, 0);
        exit.Draw();
        WaitForInput(1, 0);
        // Only the first tabCount pointers are set; the others stay null and must not be touched.
        for (int32_t t = 0; t < tabCount; ++t)
            if (tabButtons[t]->IsClicked() != 0)
                selected = t;
        // Printing leaves result at -1, so the screen stays open afterwards. The order and print
        // buttons are tested for null because they exist only when offered.
        if (exit.IsClicked() != 0)
            result = 0;
        else if (print && print->IsClicked() != 0)
            Print();
        else if (order && order->IsClicked() != 0)
            result = 1;
    }
    ResetTouch();
    return result;
}

// Prints the lines and the item of the last Fetch, so it must follow a successful one. The page is
// gathered as marked-up text, then rendered, and the job is ended last.
int32_t CRecipe::Print() {
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    CSaleItem item;
    g_itemTable.GetItem(m_request.GetItem(), item);
    auto heading = [](uint32_t resId) {
        g_printJob.AppendFormat("[LARGE][ST]%s:[/ST][/LARGE][CR][LF]",
                                PrintSafeText(GetStationResText(resId), 200));
    };
    auto line = [this](int32_t i) {
        g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", PrintSafeText(GetLine(i), 32));
    };
    g_printJob.AppendText("[RESET]");
    g_printJob.AppendFormat("[LARGE][CENTER][ST]>>%s<<[/ST][/CENTER][/LARGE][CR][LF]",
                            PrintSafeText(GetStationResText(kResRecipe), 200));
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", PrintSafeText(item.GetName(), 25));
    if (m_structured != 0) {
        g_printJob.AppendText("[LF]");
        heading(kResIngredients);
        g_printJob.AppendText("[LF]");
        // Sections have fixed ranges whatever the number of lines received, so blank lines are
        // skipped to keep unused ones off the paper. The inventory lines from 101 on are not
        // printed in this branch.
        for (int32_t i = 0; i < kProcedureFirst; ++i)
            if (m_lines[i][0] != '\0')
                line(i);
        g_printJob.AppendText("[LF]");
        heading(kResProcedure);
        g_printJob.AppendText("[LF]");
        for (int32_t i = kProcedureFirst; i < 100; ++i)
            if (m_lines[i][0] != '\0')
                line(i);
        g_printJob.AppendText("[LF]");
    } else {
        // Each remark page of the item is named by its menu page's name.
        for (int32_t r = 0; r < 5; ++r) {
            const int32_t value = item.GetRemarkPage(r);
            if (value <= 0)
                continue;
            // The value counts from 1 and packs menu and page: 205 becomes index 204, which is
            // entry 4 of menu 2. A menu that is out of range or has no table prints an empty name.
            const int32_t index = value - 1;
            const int32_t menu = index / 100;
            const char* name = "";
            if (menu < 16 && g_menuPageTables[menu] != nullptr)
                name = g_menuPageTables[menu]->GetNameAt(index % 100);
            g_printJob.AppendFormat("[ST] ==>%s[/ST][CR][LF]", PrintSafeText(name, 100));
        }
        g_printJob.AppendText("[LF]");
        heading(kResInventory);
        g_printJob.AppendText("[LF]");
        // Here the received count sets the end, and blank lines are printed too, which keeps the
        // recipe's own spacing.
        for (int32_t i = 0; i < m_lineCount; ++i)
            line(i);
        g_printJob.AppendText("[LF]");
    }
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
    return 0;
}
