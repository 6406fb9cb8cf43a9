#pragma once
// The texts the message box showed in a flow test, through a panel that only
// records them (it draws nothing and is never touched).
#include "display/MessageBox.h"
#include "widgets/MessagePanel.h"

#include <string>
#include <vector>

inline std::vector<std::string>& RecordedMessages() {
    static std::vector<std::string> messages;
    return messages;
}

class RecordingPanel : public CMessagePanel {
public:
    explicit RecordingPanel(const char* text) { RecordedMessages().emplace_back(text); }
    void DrawPanel() override {}
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};

inline void RecordMessages() {
    RecordedMessages().clear();
    SetMessagePanelMaker([](const char* text) -> CMessagePanel* { return new RecordingPanel(text); });
}
