#pragma once
// The line list of the requisition and purchase screens: a panel of six
// lines a page at 80,31 - 236,117, an undrawn touch area over each line that
// can be edited, and the next-page and previous-page buttons above it. Built
// for one pass of its screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CButton;
class CPanel;

class CInventoryLineList {
public:
    static constexpr int32_t kPageLines = 6;

    CInventoryLineList(CPanel& window, int32_t page);
    ~CInventoryLineList();

    bool IsOnPage(int32_t counter) const {
        return counter >= m_page * kPageLines && counter < (m_page + 1) * kPageLines;
    }
    // The top (inside the panel) of the next line drawn; the drawing
    // position moves down one line.
    int32_t PlaceLine();
    // A touch area over the line just placed, which edits line; a hidden one
    // never answers.
    void AddTouchArea(int32_t line, bool hidden);
    void AddText(int32_t y, int32_t size, int32_t colour, const std::string& text, bool right);
    // Draws the panel, its texts and the page buttons: previous from page 1,
    // next while lines remain after this page.
    void Draw(int32_t lineCount);

    // After the input wait: the line whose area was touched, or -1.
    int32_t TouchedLine();
    bool IsPreviousTouched();
    bool IsNextTouched();

private:
    struct Text {
        int32_t y;
        int32_t size;
        int32_t colour;
        std::string text;
        bool right;
    };
    CPanel& m_window;
    int32_t m_page;
    std::unique_ptr<CPanel> m_panel;
    std::unique_ptr<CButton> m_areas[kPageLines];
    int32_t m_lines[kPageLines] = {};
    int32_t m_placed = 0;
    int32_t m_areaCount = 0;
    std::vector<Text> m_texts;
    std::unique_ptr<CButton> m_next;
    std::unique_ptr<CButton> m_previous;
};
