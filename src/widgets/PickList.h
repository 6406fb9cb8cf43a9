#pragma once
// The standard screen for choosing one entry of a list: the entries as a grid
// of buttons, page by page, with "<< PAGE", "PAGE >>" and "Exit".
#include <cstdint>
#include <memory>

class CImage;

class CPickList {
public:
    static constexpr int32_t kCapacity = 500;
    static constexpr int32_t kTextSlot = 100;

    CPickList(int32_t titleResId, int32_t columns, int32_t rows);
    ~CPickList();
    CPickList(const CPickList&) = delete;
    CPickList& operator=(const CPickList&) = delete;

    // 0 when the list is full; image is not owned and must outlive Run.
    int AddEntry(const char* text, int32_t value, int32_t highlight, CImage* image);
    // The next successful AddEntry takes colour as its own fill colour.
    void SetNextMark(int32_t colour);
    int SetSortOrder(int ascending);
    // The value of the chosen entry, or -1 for "Exit", for an empty list
    // unless showWhenEmpty, and when the working list cannot be allocated.
    int Run(int showWhenEmpty);

    int32_t GetCount() const { return m_count; }

private:
    int32_t m_title = 0;
    int32_t m_count = 0;
    std::unique_ptr<CImage*[]> m_images;
    std::unique_ptr<int32_t[]> m_highlights;
    std::unique_ptr<int32_t[]> m_values;
    std::unique_ptr<char[]> m_texts; // kCapacity slots of kTextSlot bytes
    int32_t m_columns = 1;
    int32_t m_rows = 1;
    int32_t m_markPending = 0;
    int32_t m_pendingColour = 0;
    std::unique_ptr<int32_t[]> m_markColours;
    std::unique_ptr<int32_t[]> m_markFlags;
    uint8_t m_sortOrder = 0;
};
