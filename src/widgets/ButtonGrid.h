#pragma once
// A menu of up to 200 labelled options shown as large buttons, seven to a
// page, with arrows that page round from the last page to the first.
#include <cstdint>
#include <memory>

class CButtonGrid {
public:
    static constexpr int32_t kCapacity = 200;
    static constexpr int32_t kPerPage = 7;
    static constexpr int32_t kLabelSlot = 100;

    explicit CButtonGrid(int32_t titleResId);
    ~CButtonGrid();
    CButtonGrid(const CButtonGrid&) = delete;
    CButtonGrid& operator=(const CButtonGrid&) = delete;

    int AddOption(const char* label, int32_t value);
    int AddOptionRes(int32_t labelResId, int32_t value);
    // The chosen option's value, or -1 for "Exit" and when there are no options.
    int Run();

private:
    int32_t m_title = 0;
    int32_t m_count = 0;
    std::unique_ptr<int32_t[]> m_values;
    std::unique_ptr<char[]> m_labels; // kCapacity slots of kLabelSlot bytes
};
