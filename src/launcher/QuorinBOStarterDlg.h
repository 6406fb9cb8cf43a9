#pragma once
// The splash the launcher shows while it works: the back-office picture in a
// window of its size, captioned "Quorin Zezazuzode Starter". Headless, the
// splash and each message are written as screenshots too.
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kSplashWidth = 469;
constexpr int32_t kSplashHeight = 311;

class CQuorinBOStarterDlg {
public:
    // Opens the window and draws the splash; false when no display opens.
    bool Create();
    void DestroyWindow();
    // Shows a message with an OK button over the splash and returns when it
    // is closed; shotName names its screenshot.
    void ShowMessage(const std::string& text, const std::string& shotName);

private:
    // Copies the splash into the display memory, which it returns (null when closed).
    uint16_t* DrawSplash();
    // Shows the display memory; headless, also as the screenshot shotName.png.
    void Present(const std::string& shotName);

    std::vector<uint16_t> m_splash;
    bool m_open = false;
};
