#pragma once
// The fixture of the inventory flows: the test server with the sample's
// stock, the link in this process, the messages shown recorded as text.
#include "catalogue/ItemTable.h"
#include "flows/LinkFixture.h"

#include "inventory/InventoryConfig.h"
#include "widgets/MessagePanel.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> g_messages;

class InventoryMessagePanel : public CMessagePanel {
public:
    explicit InventoryMessagePanel(const char* text) { g_messages.emplace_back(text); }
    void DrawPanel() override {}
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};

// Empties the sale items a screen test built, so that the next test draws
// its screens over the catalogue it starts with.
inline void EmptyItemTable() {
    std::memset(g_itemTable.GetData(), 0, CItemTable::kItemAreaSize);
    std::memset(g_itemTable.GetIndexEntry(0), 0, CItemTable::kIndexAreaSize);
}

class InventoryFlow : public LinkFlow {
protected:
    void SetUp() override {
        LinkFlow::SetUp();
        g_messages.clear();
        SetMessagePanelMaker(
            [](const char* text) -> CMessagePanel* { return new InventoryMessagePanel(text); });
    }
    void TearDown() override {
        SetMessagePanelMaker(nullptr);
        // Tests that show items fill the catalogue; the next test's screens
        // would list them too.
        EmptyItemTable();
        LinkFlow::TearDown();
    }
    bool StartWith(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
        return StartServer({"--control", m_share.Join("control.txt")});
    }
    std::string Line(size_t index) const { return WaitLog(index + 1).at(index); }
    std::string Note(size_t index) const { return JsonField(Line(index), "note"); }

    CInventoryConfig m_config;
};
