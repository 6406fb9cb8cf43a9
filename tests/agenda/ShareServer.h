#pragma once
// The test server on a temporary share for the agenda's screen tests that
// run on a dialog fixture: the station's folders on the share, the server
// started with its log there, and the terminal's link to it; all undone by
// Stop.
#include "flows/LinkFixture.h"

#include "base/DataFiles.h"
#include "link/ServerLink.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

class CShareServer {
public:
    // False when the server did not start; extra are more switches of the
    // server (e.g. its clock).
    bool Start(const std::vector<std::string>& extra = {}) {
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        SetMasterStationSource(nullptr);
        std::vector<std::string> args = {"--port", "0", "--share", m_share.Path(),
                                         "--data-folder", "station", "--log",
                                         m_share.Join("server.log"), "--max-seconds", "120"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (!m_server.Start(BuildFolder() + "/tools/testserver/quorin-testserver", args, ""))
            return false;
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(5);
        return true;
    }
    void Stop() {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
    }
    CTempDir& Share() { return m_share; }
    std::vector<std::string> LogLines() const {
        return ReadCompleteLogLines(m_share.Join("server.log"));
    }
    // The log up to the first request of keyword, once the server has
    // written it: a request's line follows the end of its exchange, so it
    // can come after the terminal has moved on.
    std::vector<std::string> WaitLogKeyword(const std::string& keyword) const {
        return WaitLogMarker(m_share.Join("server.log"), [&keyword](const std::string& line) {
            return JsonField(line, "keyword") == keyword;
        });
    }

private:
    CTempDir m_share;
    CTestServerProcess m_server;
};
