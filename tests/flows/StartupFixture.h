#pragma once
// Whole-program runs of the start-up: a share written by quorin-sampledata
// (whole, or a fresh station holding only file1.dat), the test server on it
// with a control file, and the real dravinquorin binary headless with an
// input script, its screenshots and its film, all in a temporary folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LinkFixture.h"
#include "platform/Png.h"
#include "support/RefImage.h"
#include "support/ServerLog.h"
#include "support/TempDir.h"

// One request of the test server's log.
struct LoggedRequest {
    std::string keyword;
    int a = 0;
    int b = 0;
    std::string result;
    std::string note;
    std::vector<int> outSizes; // the sizes of the fields the server sent, in order
    int conn = 0;
    int station = 0; // the station number of the request header
};

inline std::vector<LoggedRequest> ParseLog(const std::string& path) {
    std::vector<LoggedRequest> requests;
    for (const std::string& line : ReadCompleteLogLines(path)) {
        LoggedRequest r;
        r.keyword = JsonField(line, "keyword");
        r.a = std::atoi(JsonField(line, "a").c_str());
        r.b = std::atoi(JsonField(line, "b").c_str());
        r.result = JsonField(line, "result");
        r.note = JsonField(line, "note");
        r.conn = std::atoi(JsonField(line, "conn").c_str());
        r.station = std::atoi(JsonField(line, "station").c_str());
        const std::string key = "{\"dir\":\"out\",\"size\":";
        for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1))
            r.outSizes.push_back(std::atoi(line.c_str() + at + key.size()));
        requests.push_back(r);
    }
    return requests;
}

// The requests of the log with that keyword, in order.
inline std::vector<LoggedRequest> RequestsOf(const std::string& path, const std::string& keyword) {
    std::vector<LoggedRequest> out;
    for (const LoggedRequest& r : ParseLog(path))
        if (r.keyword == keyword)
            out.push_back(r);
    return out;
}

inline std::vector<std::string> Keywords(const std::vector<LoggedRequest>& requests,
                                         size_t from = 0) {
    std::vector<std::string> words;
    for (size_t i = from; i < requests.size(); ++i)
        words.push_back(requests[i].keyword);
    return words;
}

inline int CountSize(const LoggedRequest& request, int size) {
    int n = 0;
    for (int s : request.outSizes)
        n += s == size ? 1 : 0;
    return n;
}

// What a terminal run left: its status (-1 killed or crashed) and stderr.
struct TerminalRun {
    int status = -1;
    std::string errors;
};

// The identity of a file's content on disk: a rewrite changes the inode (a
// whole-file save renames a new file over it) or the modification time.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    int64_t mtimeNs = 0;
    int64_t size = 0;
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && inode == o.inode && mtimeNs == o.mtimeNs && size == o.size;
    }
};

inline FileStamp StampOf(const std::string& path) {
    FileStamp s;
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return s;
    s.exists = true;
    s.inode = st.st_ino;
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.size = st.st_size;
    return s;
}

// The cache files of the station data folder.
inline const std::vector<std::string>& CacheFileNames() {
    static const std::vector<std::string> names = {
        "setup.dat",    "ids.dat",     "trxpaym.dat",  "file1802.dat", "file1000.dat",
        "file1801.dat", "file166.dat", "file1100.dat", "file1200.dat", "file1201.dat",
        "employes.dat", "emplcfg.dat", "divers.dat",   "plntable.dat", "file1.dat"};
    return names;
}

class StartupFlow : public ::testing::Test {
protected:
    std::string Share() const { return m_dir.Join("share"); }
    std::string Station(const std::string& name = "") const {
        return Share() + "/station" + (name.empty() ? "" : "/" + name);
    }
    std::string SamplePath(const std::string& name) const {
        return m_dir.Join("sample/station/" + name);
    }
    std::string LogPath() const { return m_dir.Join("server.log"); }
    std::string ControlPath() const { return m_dir.Join("control.txt"); }
    std::string FilmFolder() const { return m_dir.Join("film"); }
    std::string ShotsFolder() const { return m_dir.Join("shots"); }

    static int RunProgram(const std::vector<std::string>& args) {
        pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            std::vector<std::string> copy = args;
            for (std::string& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    // Writes the sample share into the folder (relative to the test folder).
    bool WriteSample(const std::string& name) const {
        return RunProgram(
                   {BuildFolder() + "/tools/sampledata/quorin-sampledata", m_dir.Join(name)}) == 0;
    }

    // The whole sample share, as a station that downloaded before.
    void MakeSampleShare() { ASSERT_TRUE(WriteSample("share")); }

    // A station never started: its data folder holds file1.dat only (the
    // test server writes tcpip.dat).
    void MakeFreshStation() {
        ASSERT_TRUE(WriteSample("share"));
        for (const std::string& name : CacheFileNames())
            if (name != "file1.dat")
                unlink(Station(name).c_str());
        unlink(Station("tcpip.dat").c_str());
    }

    void WriteControl(const std::string& text) const {
        std::ofstream out(ControlPath(), std::ios::trunc);
        out << text;
    }

    bool StartServer(const std::vector<std::string>& extra = {}) {
        if (StampOf(ControlPath()).exists == false)
            WriteControl("");
        std::vector<std::string> args = {"--control", ControlPath()};
        args.insert(args.end(), extra.begin(), extra.end());
        return m_server.Start(Share(), LogPath(), args, m_dir.Join("server.err"));
    }

    // Runs the terminal headless on the share with the script; killed after
    // limitSeconds of real time (status -1).
    // With scriptPath given, the script is that file and script is unused.
    TerminalRun RunTerminal(const std::string& script, int limitSeconds = 60,
                            const std::string& scriptPath = "") const {
        if (scriptPath.empty())
            m_dir.WriteFile("script.txt", script);
        const std::string scriptFile = scriptPath.empty() ? m_dir.Join("script.txt") : scriptPath;
        const std::string program = BuildFolder() + "/src/app/dravinquorin";
        const std::string errors = m_dir.Join("terminal.err");
        pid_t pid = fork();
        if (pid == 0) {
            setenv("DRAVINQUORIN_DISPLAY", "headless", 1);
            setenv("DRAVINQUORIN_REGISTRY", (Share() + "/registry.ini").c_str(), 1);
            setenv("DRAVINQUORIN_SCRIPT", scriptFile.c_str(), 1);
            setenv("DRAVINQUORIN_SHOTS", ShotsFolder().c_str(), 1);
            ExportFilm();
            setenv("XDG_RUNTIME_DIR", m_dir.Path().c_str(), 1);
            if (m_trace)
                setenv("DRAVINQUORIN_TRACE", "1", 1);
            else
                unsetenv("DRAVINQUORIN_TRACE");
            FILE* err = std::freopen(errors.c_str(), "w", stderr);
            (void)err;
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        TerminalRun run;
        int status = 0;
        bool done = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                done = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!done) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        run.status = done && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.errors = m_dir.ReadFile("terminal.err");
        return run;
    }

    // The log once the server has written count requests (10 s at most).
    std::vector<LoggedRequest> WaitForLog(size_t count) const {
        std::vector<LoggedRequest> log;
        for (int i = 0; i < 1000; ++i) {
            log = ParseLog(LogPath());
            if (log.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return log;
    }

    std::map<std::string, FileStamp> StationStamps() const {
        std::map<std::string, FileStamp> stamps;
        for (const std::string& name : CacheFileNames())
            stamps[name] = StampOf(Station(name));
        stamps["file1202.dat"] = StampOf(Station("file1202.dat"));
        return stamps;
    }

    // The names whose stamp changed between two readings.
    static std::vector<std::string> Rewritten(const std::map<std::string, FileStamp>& before,
                                              const std::map<std::string, FileStamp>& after) {
        std::vector<std::string> names;
        for (const auto& [name, stamp] : after)
            if (!(before.at(name) == stamp))
                names.push_back(name);
        return names;
    }

    // In a terminal's child before its exec: the film folder named only when
    // the test reads the film.
    void ExportFilm() const {
        if (m_film)
            setenv("DRAVINQUORIN_FILM", FilmFolder().c_str(), 1);
        else
            unsetenv("DRAVINQUORIN_FILM");
    }

    // The film's frames, in order (m_film must be set before the run).
    std::vector<std::vector<uint16_t>> ReadFilm() const {
        std::vector<std::vector<uint16_t>> frames;
        for (int i = 0;; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/%05d.png", i);
            std::vector<uint16_t> pixels;
            int32_t w = 0, h = 0;
            if (PlatReadPng565(FilmFolder() + name, &pixels, &w, &h) != 1)
                break;
            frames.push_back(pixels);
        }
        return frames;
    }

    CTempDir m_dir;
    CFlowServer m_server;
    // The terminal writes its traces to the errors of the run.
    bool m_trace = false;
    // The terminal writes every new frame as a picture (ReadFilm): only for
    // the tests that read the film, as it is the most of a run's work.
    bool m_film = false;
};

// The reference image of tests/ref_imgs/flows/<name>.png as pixels (empty
// when missing), found from this file's place in the source tree.
inline std::vector<uint16_t> FlowReference(const std::string& name) {
    std::string source = __FILE__;
    source.resize(source.rfind("/tests/flows/"));
    if (const char* dir = std::getenv("QUORIN_SOURCE_DIR"))
        source = dir;
    std::vector<uint16_t> pixels;
    int32_t w = 0, h = 0;
    PlatReadPng565(source + "/tests/ref_imgs/flows/" + name + ".png", &pixels, &w, &h);
    return pixels;
}

// The index of the first film frame from `from` on that equals the
// reference, or -1.
inline int FindInFilm(const std::vector<std::vector<uint16_t>>& film, int from,
                      const std::string& name) {
    const std::vector<uint16_t> reference = FlowReference(name);
    if (reference.empty())
        return -1;
    for (int i = from; i < static_cast<int>(film.size()); ++i)
        if (film[static_cast<size_t>(i)] == reference)
            return i;
    return -1;
}
