#include "SampleOrderFlow.h"
#include <string>
#include <iostream>
namespace {
using ApprovedPaymentFlow = SampleOrderFlow;
const std::string kSettlement = "type 1003\nkey ENTER\nwait 300\ntap 185 107\nwait 500\n"
                                "tap 45 53\nwait 500\ntap 185 107\nwait 500\n"
                                "type 401\nkey ENTER\nwait 300\ntap 148 304\nwait 500\n";
const std::string kCardTender = kSettlement + "shot s0\ntap 205 215\nwait 300\ntap 60 159\nwait 500\n"
                                              "type 4111111111111111\nkey ENTER\nwait 300\n"
                                              "type 1228\nkey ENTER\nwait 300\ntype 300\n"
                                              "key ENTER\nwait 300\ntap 182 185\nwait 3000\n"
                                              "shot s1\n";
TEST_F(ApprovedPaymentFlow, Explore) {
    WriteControl("drop PUTTABLEUNLOCK\n");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    TerminalRun run = RunTerminal(kCardTender + "tap 90 216\nwait 500\nshot s2\ntap 60 185\nwait 500\nshot s3\n", 60);
    EXPECT_EQ(run.status, 3) << run.errors;
    WriteControl("");
    TerminalRun run2 = RunTerminal("type 1003\nkey ENTER\nwait 300\ntap 185 107\nwait 500\ntap 45 53\nwait 500\ntap 185 107\nwait 500\nshot r0\ntap 148 304\nwait 500\nshot r1\ntap 90 216\nwait 500\nshot r2\ntap 60 185\nwait 500\nshot r3\n", 60);
    m_server.Stop();
    std::cerr << run.errors.substr(run.errors.size() > 600 ? run.errors.size() - 600 : 0) << "\n----\n" << run2.errors.substr(run2.errors.size() > 600 ? run2.errors.size() - 600 : 0);
    std::string cmd = "cp -r " + ShotsFolder() + " /tmp/paidx/; cp " + LogPath() + " /tmp/paidx/";
    system(cmd.c_str());
    EXPECT_EQ(run.status, 3) << run.errors;
}
}
