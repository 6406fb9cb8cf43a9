// What the link shows on the headless screen: the idle test of the share
// (status banner) and the message box of an address file that cannot be
// opened once the link is started.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/DataFiles.h"
#include "display/Draw.h"
#include "display/MainWindow.h"
#include "display/StatusBanner.h"
#include "link/LinkScreenFixture.h"
#include "link/Protocol.h"
#include "link/ServerLink.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace {

// Every frame copied to the display, in order, while a test redirects them.
std::vector<std::vector<uint16_t>> g_frames;
uint16_t g_displayMemory[kScreenWidth * kScreenHeight];

void* BeginFrame() {
    return g_displayMemory;
}

int32_t EndFrame(int32_t, int32_t) {
    g_frames.emplace_back(g_displayMemory, g_displayMemory + kScreenWidth * kScreenHeight);
    return 1;
}

// The Ok button of the one-button message box (the box's top left is at
// (3, 115), the button at 55..85 below it, centred).
const std::string kTapOk = "tap 119 185\n";

class ServerLinkScreen : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        WriteAddressFile();
        g_statusBanner = new CStatusBanner;
    }

    void TearDown() override {
        SetBlitTarget(nullptr, nullptr);
        delete g_serverLink;
        g_serverLink = nullptr;
        delete g_statusBanner;
        g_statusBanner = nullptr;
        LinkScreen::TearDown();
    }

    void WriteAddressFile() {
        CServerAddressFile file;
        file.SetHostName("127.0.0.1");
        file.SetAddress(127, 0, 0, 1);
        file.SetPortHost(5001);
        m_share.WriteFile(
            "station/tcpip.dat",
            std::string(reinterpret_cast<const char*>(file.Bytes()), CServerAddressFile::kSize));
    }

    void ShowBackdrop() { std::copy(backdrop_.begin(), backdrop_.end(), GetBackBuffer()); }

    // The backdrop with the banner showing text, as the banner itself draws it.
    std::vector<uint16_t> BannerOverBackdrop(const char* text) {
        ShowBackdrop();
        CStatusBanner banner;
        banner.Show(text);
        std::vector<uint16_t> frame(GetBackBuffer(),
                                    GetBackBuffer() + kScreenWidth * kScreenHeight);
        banner.Hide(0);
        return frame;
    }

    // The link through Initialize, with the address file in place.
    void StartLink() {
        delete g_serverLink;
        g_serverLink = new CServerLink;
        ASSERT_EQ(g_serverLink->Initialize(5), 1);
        ShowBackdrop();
    }

    CTempDir m_share;
};

enum class ShareState { Reachable, FileMissing, FolderGone, FileHeldByAnother };

struct IdleCase {
    const char* name;
    ShareState state;
    bool lost;
};

void PrintTo(const IdleCase& c, std::ostream* out) {
    *out << (c.lost ? "notice \"Connection lost!\"" : "no notice");
}

class IdleConnectionTest : public ServerLinkScreen,
                           public ::testing::WithParamInterface<IdleCase> {};

} // namespace

TEST_P(IdleConnectionTest, ShowsWhetherTheShareCanBeReached) {
    const IdleCase& c = GetParam();
    std::vector<uint16_t> testing = BannerOverBackdrop("T");
    std::vector<uint16_t> lost = BannerOverBackdrop("Connection lost!");
    // Every frame the idle test shows is kept (shots would then read nothing).
    g_frames.clear();
    SetBlitTarget(BeginFrame, EndFrame);
    ShowBackdrop();
    int32_t holder = kNoFile;
    if (c.state == ShareState::FileMissing)
        std::remove(m_share.Join("station/tcpip.dat").c_str());
    if (c.state == ShareState::FolderGone) {
        std::filesystem::remove_all(m_share.Join("station"));
    }
    if (c.state == ShareState::FileHeldByAnother) {
        // The back office holds the file exclusively while it rewrites it.
        holder = OpenDataFile("tcpip.dat", 1, 0, 0, 0, 1, 1, 0);
        ASSERT_NE(holder, kNoFile);
    }
    // The idle test needs no started link and no input; a message box or a
    // wait would use up the empty script.
    CServerLink link;
    PlatLoadScript("");
    int64_t start = PlatGetUtcMillis();
    try {
        link.CheckServerConnection();
    } catch (const ScriptUsedUp&) {
        FAIL() << "the idle test waited for input";
    }
    int64_t elapsed = PlatGetUtcMillis() - start;
    if (holder != kNoFile)
        CloseDataFile(holder);

    std::vector<std::vector<uint16_t>> expected = {testing};
    if (c.lost)
        expected.push_back(lost);
    expected.push_back(backdrop_);
    ASSERT_EQ(g_frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(g_frames[i] == expected[i]) << "frame " << i;
    EXPECT_TRUE(BackBufferIsBackdrop());
    EXPECT_EQ(g_statusBanner->IsShown(), 0);
    if (c.lost) {
        // The quiet open gives up after its 1 s, then the notice stays 500 ms.
        EXPECT_GE(elapsed, 500);
        EXPECT_LE(elapsed, 1600);
    } else {
        EXPECT_LT(elapsed, 500);
    }
    if (c.state == ShareState::Reachable) {
        // The test's own open is closed again: the back office can take the file.
        int32_t again = OpenDataFile("tcpip.dat", 1, 0, 0, 0, 1, 1, 0);
        EXPECT_NE(again, kNoFile);
        CloseDataFile(again);
    }
    if (c.state == ShareState::FileMissing) {
        EXPECT_NE(access(m_share.Join("station/tcpip.dat").c_str(), F_OK), 0)
            << "the idle test created the address file";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Share, IdleConnectionTest,
    ::testing::Values(IdleCase{"Reachable", ShareState::Reachable, false},
                      IdleCase{"FileMissing", ShareState::FileMissing, true},
                      IdleCase{"FolderGone", ShareState::FolderGone, true},
                      IdleCase{"FileHeldByAnother", ShareState::FileHeldByAnother, true}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

TEST_F(ServerLinkScreen, AnAddressFileLostAfterStartAsksToCheckTheConnection) {
    StartLink();
    std::remove(m_share.Join("station/tcpip.dat").c_str());
    // After a failed connection the box is shown once and the caller tries
    // again; the screen under it is given back.
    PlatLoadScript("shot connection_error\n" + kTapOk);
    try {
        g_serverLink->LocateServer(1);
    } catch (const ScriptUsedUp&) {
        FAIL() << "the box did not close on Ok";
    }
    ExpectShotIn("link", "connection_error");
    EXPECT_TRUE(BackBufferIsBackdrop());
    // The address already known is kept.
    uint8_t address[4];
    uint32_t net = g_serverLink->GetServerAddressNet();
    std::memcpy(address, &net, 4);
    EXPECT_EQ(address[0], 127);
    EXPECT_EQ(address[3], 1);

    // Without a failed connection behind it the link does not give up: after
    // each Ok it logs in to the share again and asks again.
    PlatLoadScript(kTapOk + kTapOk);
    bool stillAsking = false;
    try {
        g_serverLink->LocateServer(0);
    } catch (const ScriptUsedUp&) {
        stillAsking = true;
    }
    EXPECT_TRUE(stillAsking);
}
