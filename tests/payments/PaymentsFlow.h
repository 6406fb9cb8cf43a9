#pragma once
// The fixture of the payments' flow tests: the test server with a control
// file, the link, the texts of the message boxes shown and the log read by
// keyword and by the sizes of the fields sent.
#include "flows/LinkFixture.h"

#include "base/Text.h"
#include "display/Font.h"
#include "display/MessageBox.h"

#include <fstream>
#include <regex>
#include <string>
#include <vector>

class PaymentsFlow : public LinkFlow {
protected:
    using Words = std::vector<std::string>;

    void SetUp() override {
        LinkFlow::SetUp();
        // The screens of these flows draw their texts.
        BuildFonts();
        Messages().clear();
        // The notice shown while a request runs is not a message.
        SetMessagePanelMaker([](const char* text) -> CMessagePanel* {
            if (std::string(text) != GetResText(137))
                Messages().emplace_back(text);
            return new RecordingPanel;
        });
    }
    void TearDown() override {
        SetMessagePanelMaker(nullptr);
        FreeFonts();
        LinkFlow::TearDown();
    }
    void StartWith(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
        ASSERT_TRUE(StartServer({"--control", m_share.Join("control.txt")}));
        StartLink(3);
    }
    Words Keywords(size_t count) const {
        Words out;
        for (const std::string& line : WaitLog(count))
            out.push_back(JsonField(line, "keyword"));
        return out;
    }
    // The sizes of the fields the terminal sent in one log line.
    static std::vector<int> SentSizes(const std::string& line) {
        std::vector<int> sizes;
        const std::regex field("\"dir\":\"in\",\"size\":([0-9]+)");
        for (auto it = std::sregex_iterator(line.begin(), line.end(), field);
             it != std::sregex_iterator(); ++it)
            sizes.push_back(std::stoi((*it)[1]));
        return sizes;
    }
    static int SentBytes(const std::string& line) {
        int total = 0;
        for (int size : SentSizes(line))
            total += size;
        return total;
    }
    // Ends the "TESTECHO" request a test held open to keep the link busy.
    static void CloseEcho() {
        int32_t size = 1;
        uint8_t byte = 7;
        g_serverLink->SendBlock(&size, 4);
        g_serverLink->SendBlock(&byte, 1);
        g_serverLink->ReceiveBlock(&byte, 1);
        g_serverLink->CloseRequest();
    }
    // The texts of the message boxes shown since the test began.
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> shown;
        return shown;
    }

private:
    class RecordingPanel : public CMessagePanel {
    public:
        void DrawPanel() override {}
        int32_t IsPanelClicked() override { return 0; }
        void KeepOnScreen() override {}
    };
};
