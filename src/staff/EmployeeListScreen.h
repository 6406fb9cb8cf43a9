#pragma once
// The full-screen employee chooser: a titled page of up to 24 employee
// buttons with paging and Exit. Before listing it can ask the server which
// employees are working, which owe a deposit or which drivers are out, and
// then colour the marked employees or list only them.
#include <cstdint>

#include "widgets/ScreenWindow.h"

class CEmployeeListScreen : public CScreenWindow {
public:
    static constexpr int32_t kStatusBlockSize = 200;
    static constexpr int32_t kPerPage = 24;
    static constexpr int32_t kTitleSize = 999;

    // Draws the screen at once; title is 8-bit text, kept to 998 characters.
    explicit CEmployeeListScreen(const char* title);
    ~CEmployeeListScreen() override;

    void SetDriverFilterListed() { m_driversListed = 1; }
    void SetDriverFilterUnlisted() { m_driversUnlisted = 1; }
    void SetFetchDeposits() { m_fetchDeposits = 1; }
    void SetFetchWorking() { m_fetchWorking = 1; }
    void SetIncludeNoAccess() { m_includeNoAccess = 1; }
    void SetFilterOnly() { m_filterOnly = 1; }
    void SetPlainColours() { m_roleColours = 0; }
    void ClearOption1331() { SetPlainColours(); }

    // Marks employee n when byte n of the 200-byte block is 1.
    void SetFilter(const uint8_t* block);
    // Whether the employee (clamped into 0..199) is marked.
    bool IsInFilter(int32_t employee) const;

    // The chosen employee number, or -1 for Exit. showExit 0 hides Exit
    // (unless nobody is listed, when Exit is the only way out).
    int32_t Run(int32_t showExit);

    // The employee numbers that pass the listing tests, in ascending order;
    // returns their count. Run builds its pages from it.
    int32_t BuildCandidates(int32_t* out) const;
    // Asks the server for the status the options name (the first applicable
    // rule only), as Run does before listing.
    void FetchStatus();

    const char* GetTitle() const { return m_title; }
    int32_t IsStatusFetched() const { return m_statusFetched; }

private:
    int32_t FetchBlock(const char* command);
    int32_t FillColourFor(int32_t employee) const;

    char m_title[kTitleSize] = {};
    uint8_t m_filter[kStatusBlockSize] = {};
    int32_t m_driversListed = 0;
    int32_t m_driversUnlisted = 0;
    int32_t m_fetchDeposits = 0;
    int32_t m_fetchWorking = 0;
    int32_t m_includeNoAccess = 0;
    int32_t m_roleColours = 1;
    int32_t m_statusFetched = 0;
    int32_t m_filterOnly = 0;
};
