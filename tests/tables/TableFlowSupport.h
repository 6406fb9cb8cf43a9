#pragma once
// The tables flow tests: the headless screen with scripted answers, the test
// server started with the test's switches, and its log read back.
#include "billing/BillFlowSupport.h"
#include "billing/BillTestSupport.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "staff/EmployeeTable.h"
#include "support/TempDir.h"
#include "widgets/DialogScreen.h"
#include "support/ServerLog.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

class TableFlow : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        SetMasterStationSource(nullptr);
        ResetBillTables(m_items);
        g_orderDoc.Clear();
        g_employeeTable.SetCurrent(2);
    }
    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        SetProfileByte(JobProfileRecord::kRoleCode, 0);
        g_employeeTable.ClearCurrent();
        g_orderDoc.Clear();
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    static void SetProfileByte(int32_t offset, uint8_t value) {
        g_employeeTable.GetProfileTable().GetRecord(0)[offset] = value;
    }

    void StartServer(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
        ASSERT_TRUE(m_server.Start(m_share.Path(), m_share.Join("server.log"),
                                   {"--control", m_share.Join("control.txt")}));
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(5);
    }

    // The log lines once there are count of them (5 s at most).
    std::vector<std::string> Log(size_t count) const {
        return WaitLogLines(m_share.Join("server.log"), count, 5000);
    }
    // The log once nothing more arrives: count lines expected, and none after.
    std::vector<std::string> LogExactly(size_t count) const {
        std::vector<std::string> lines = Log(count);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Log(count);
    }
    // keyword a b of each line, for comparing a whole exchange at once.
    static std::vector<std::string> Requests(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            out.push_back(JsonField(line, "keyword") + " " + JsonField(line, "a") + " " +
                          JsonField(line, "b"));
        return out;
    }
    static std::string Note(const std::string& line) { return JsonField(line, "note"); }

    template <typename Call> int32_t Answer(const std::string& script, Call call) {
        Script(script);
        return RunCall(call);
    }

    CTempDir m_share;
    CFlowServer m_server;
    std::vector<int32_t> m_items;
};
