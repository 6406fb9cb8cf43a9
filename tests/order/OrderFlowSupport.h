#pragma once
// The order tests against the test server: the headless screen of the order
// tests with the server on loopback, a share folder, the sample staff and
// the waiter logged in.
#include "OrderTestSupport.h"

#include "base/Numbers.h"
#include "flows/LinkFixture.h"
#include "sampledata/SampleStaff.h"
#include "support/ServerLog.h"

#include <fstream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

class OrderFlow : public OrderTest {
protected:
    void SetUp() override {
        OrderTest::SetUp();
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        SetMasterStationSource(nullptr);
        BuildSampleStaff(g_employeeTable);
        g_employeeTable.SetCurrent(kSampleWaiter);
    }
    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        OrderTest::TearDown();
    }

    // The server with the control switches, and the link of station.
    void Start(const std::string& switches = "", int32_t station = 2) {
        std::ofstream(m_share.Join("control.txt")) << switches;
        ASSERT_TRUE(m_server.Start(m_share.Path(), m_share.Join("server.log"),
                                   {"--control", m_share.Join("control.txt")}));
        Station(station);
    }
    void Switches(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
    }
    static void Station(int32_t station) {
        delete g_serverLink;
        g_serverLink = new CServerLink;
        ASSERT_EQ(g_serverLink->Initialize(station), 1);
    }

    std::vector<std::string> Log(size_t count) const {
        return WaitLogLines(m_share.Join("server.log"), count, 10000);
    }
    // "KEYWORD a b" of the first count requests.
    Lines Requests(size_t count) const {
        Lines out;
        for (const std::string& line : Log(count))
            out.push_back(JsonField(line, "keyword") + " " + JsonField(line, "a") + " " +
                          JsonField(line, "b"));
        return out;
    }
    std::string Note(size_t index) const {
        const std::vector<std::string> lines = Log(index + 1);
        return index < lines.size() ? JsonField(lines[index], "note") : "";
    }

    // Opens table number (shown + 100) for the waiter.
    static int32_t Open(int32_t table, int32_t kind = 0, int32_t answers = 0) {
        return Answered(answers, [=] {
            return g_orderDoc.OpenTable(table, kSampleWaiter, kind, 1, nullptr, 0, 0);
        });
    }

    CTempDir m_share;
    CFlowServer m_server;
};
