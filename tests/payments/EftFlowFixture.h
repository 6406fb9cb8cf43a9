#pragma once
// The card-payment flows' fixture: a context of the test's own against the
// test server's payment terminal, message boxes that record their texts, and
// the server log read back by keyword and note.
#include "flows/LinkFixture.h"

#include "display/MessageBox.h"
#include "payments/EftContext.h"
#include "platform/Headless.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_messages;

class RecordingPanel : public CMessagePanel {
public:
    explicit RecordingPanel(const char* text) { g_messages.emplace_back(text); }
    void DrawPanel() override {}
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};

class EftEngineFlow : public LinkFlow {
protected:
    void SetUp() override {
        LinkFlow::SetUp();
        g_messages.clear();
        SetMessagePanelMaker(
            [](const char* text) -> CMessagePanel* { return new RecordingPanel(text); });
        m_eft = std::make_unique<CEftContext>();
    }
    void TearDown() override {
        SetMessagePanelMaker(nullptr);
        LinkFlow::TearDown();
    }
    void StartWith(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
        ASSERT_TRUE(StartServer({"--control", m_share.Join("control.txt")}));
        StartLink(3);
    }
    // A receipt copy: no card entry, the simplest full exchange.
    int32_t Send(EftReplyRecord* reply, int32_t confirmedBefore = 0) {
        EftRequestRecord request;
        request.SetInt32(EftRequestRecord::kOperation, CEftContext::kOpReceiptCopy);
        request.SetUInt8(EftRequestRecord::kConfirmed, static_cast<uint8_t>(confirmedBefore));
        return m_eft->SendEftRequest(&request, reply);
    }
    std::vector<std::string> Keywords(size_t count) const {
        std::vector<std::string> out;
        for (const std::string& line : WaitLog(count))
            out.push_back(JsonField(line, "keyword"));
        return out;
    }
    // The notes of the requests sent with keyword, in order.
    std::vector<std::string> NotesOf(const std::string& keyword, size_t logLines) const {
        std::vector<std::string> out;
        for (const std::string& line : WaitLog(logLines))
            if (JsonField(line, "keyword") == keyword)
                out.push_back(JsonField(line, "note"));
        return out;
    }
    std::unique_ptr<CEftContext> m_eft;
};

using Words = std::vector<std::string>;

} // namespace
