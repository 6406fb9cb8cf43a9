#include "ServiceRun.h"

#include "ServiceShare.h"
#include "data/ReferenceData.h"
#include "data/StationJournal.h"
#include "testserver/ServerProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace service {

namespace {

using Clock = std::chrono::steady_clock;

// A run that has not ended after this long is taken as hung: far above
// what a step takes on a loaded two-core machine (well under a second
// without faults; a stall adds seconds), so that it only marks a fault.
constexpr int kHangSeconds = 120;
// Seconds each reply is held up by the stall fault.
constexpr int kStallSeconds = 2;
// Runs of one step: the first and the restarts after a broken transfer or
// a kill.
constexpr size_t kAttempts = 4;
// Seconds an approval fault holds the server's connections at most, when
// the terminal's script does not reach its payment.
constexpr int kHoldSeconds = 20;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One request of the server's log, as far as the run needs it.
struct LogEntry {
    std::string keyword;
    int32_t station = 0;
    int32_t a = 0;
    int32_t b = 0;
    std::string result;
    bool cutInField = false;
    bool heldElsewhere = false;     // an opening answered that another station holds the table
    bool closedTable = false;       // a save that let the table go with every seat settled
    std::vector<int32_t> paidModes; // the payment modes on the bills of a stored save
    int32_t itemChunks = -1;        // the item chunks a menu download sent ("... items K ...")
};

std::string Field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return "";
    at += key.size();
    if (at < line.size() && line[at] == '"') {
        const size_t end = line.find('"', at + 1);
        return line.substr(at + 1, end - at - 1);
    }
    return line.substr(at, line.find_first_of(",}", at) - at);
}

// The server's log read as it grows (every server of the run appends to
// the same file), shared by the terminals' threads.
class CLogTail {
public:
    explicit CLogTail(std::string path) : m_path(std::move(path)) {}

    // The number of requests logged so far.
    size_t Size() {
        std::lock_guard<std::mutex> hold(m_lock);
        Read();
        return m_entries.size();
    }
    // True when a request from `from` on matches.
    template <typename Match> bool Seen(size_t from, Match match) {
        std::lock_guard<std::mutex> hold(m_lock);
        Read();
        for (size_t i = from; i < m_entries.size(); ++i)
            if (match(m_entries[i]))
                return true;
        return false;
    }

private:
    void Read() {
        std::ifstream in(m_path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_offset));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t start = 0;
        for (size_t end; (end = chunk.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = m_partial + chunk.substr(start, end - start);
            m_partial.clear();
            LogEntry entry;
            entry.keyword = Field(line, "keyword");
            entry.station = std::atoi(Field(line, "station").c_str());
            entry.a = std::atoi(Field(line, "a").c_str());
            entry.b = std::atoi(Field(line, "b").c_str());
            entry.result = Field(line, "result");
            entry.cutInField = line.find("closed_in_field") != std::string::npos;
            entry.heldElsewhere = line.find("TABLEOPENED") != std::string::npos;
            entry.closedTable = line.find(" unlocked closed") != std::string::npos;
            if (entry.result == "ok" && entry.keyword.rfind("PUTTABLE", 0) == 0)
                entry.paidModes = PaidModesOf(Field(line, "note"));
            if (entry.keyword == "GETMENU")
                entry.itemChunks = ItemChunksOf(Field(line, "note"));
            m_entries.push_back(entry);
        }
        m_partial += chunk.substr(start);
        m_offset += chunk.size();
    }

    std::string m_path;
    std::mutex m_lock;
    size_t m_offset = 0;
    std::string m_partial;
    std::vector<LogEntry> m_entries;
};

// The test server of the run: started once on a fresh store, then, after a
// kill, again on the same store and port.
class CServiceServer {
public:
    CServiceServer(std::string build, std::string root)
        : m_build(std::move(build)), m_root(std::move(root)) {}

    bool Start(bool reset) {
        std::vector<std::string> args = {"--port",        std::to_string(m_port),
                                         "--share",       m_root + "/share",
                                         "--data-folder", kServerFolder,
                                         "--log",         LogPath(),
                                         "--control",     ControlPath(),
                                         "--server-time", "1797336000",
                                         "--max-seconds", "86400"};
        if (reset)
            args.push_back("--reset");
        if (!m_process.Start(m_build + "/tools/testserver/quorin-testserver", args,
                             m_root + "/server.err"))
            return false;
        m_port = m_process.Port();
        if (ShareServerAddress(m_root))
            return true;
        std::fprintf(stderr, "quorin-service: the server's address cannot be copied\n");
        return false;
    }
    bool KillAndRestart() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_process.Kill();
        ++m_restarts;
        ++m_kills;
        // The port of the killed server may take a moment to be free.
        for (int i = 0; i < 200; ++i) {
            if (Start(false))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    void Stop() { m_process.Stop(); }
    void Control(const std::string& line) {
        std::lock_guard<std::mutex> hold(m_lock);
        std::ofstream(ControlPath(), std::ios::app) << line << "\n";
    }
    std::string LogPath() const { return m_root + "/server.log"; }
    std::string ControlPath() const { return m_root + "/control.txt"; }
    int32_t Restarts() const { return m_restarts; }
    int32_t Kills() const { return m_kills; }

private:
    std::string m_build;
    std::string m_root;
    CTestServerProcess m_process;
    std::mutex m_lock;
    int m_port = 0;
    int32_t m_restarts = 0;
    std::atomic<int32_t> m_kills{0};
};

// CPU seconds (user and system) of a running process, -1 when gone.
double CpuSeconds(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i)
        in >> skip;
    long user = 0, system = 0;
    in >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The number of files a running process holds open, -1 when gone.
int32_t OpenFiles(pid_t pid) {
    DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (dir == nullptr)
        return -1;
    int32_t count = 0;
    while (dirent* entry = readdir(dir))
        count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(dir);
    return count;
}

std::string LastPicture(const std::string& folder) {
    std::string last;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 && name > last)
                last = name;
        }
        closedir(dir);
    }
    return last.empty() ? "" : folder + "/" + last;
}

class CRunner {
public:
    CRunner(const Plan& plan, std::string build, std::string root)
        : m_plan(plan), m_build(std::move(build)), m_root(std::move(root)),
          m_server(m_build, m_root), m_log(m_root + "/server.log"), m_finished(plan.steps.size()) {
        m_result.steps.resize(plan.steps.size());
    }

    RunResult Run() {
        // Drawer management on, as the sample gives it (settings byte 259),
        // with the settings' stamp moved so that every station takes them.
        std::ofstream(m_server.ControlPath(), std::ios::trunc)
            << "stamp settings " << m_settingsStamp << "\nsettings-byte 259 1\n";
        if (!m_server.Start(true)) {
            m_result.problems.push_back("the test server did not start");
            return m_result;
        }
        std::vector<std::thread> terminals;
        for (int32_t t = 0; t < kTerminals; ++t)
            terminals.emplace_back([this, t] { RunTerminal(t); });
        for (std::thread& thread : terminals)
            thread.join();
        m_server.Stop();
        m_result.serverRestarts = m_server.Restarts();
        return m_result;
    }

private:
    void RunTerminal(int32_t terminal) {
        const std::string folder = m_root + "/t" + std::to_string(terminal + 1);
        std::filesystem::create_directories(folder + "/runtime");
        for (int32_t index : m_plan.byTerminal[static_cast<size_t>(terminal)]) {
            WaitFor(m_plan.steps[static_cast<size_t>(index)].after);
            // A party whose move did not go through stays on the table it
            // left: its later steps run there, as a waiter would take them.
            Step step = m_plan.steps[static_cast<size_t>(index)];
            const int32_t stayed = StayedOn(step.table);
            if (stayed != step.table) {
                step.table = stayed;
                WriteScripts(&step);
            }
            StepOutcome& outcome = m_result.steps[static_cast<size_t>(index)];
            outcome.table = step.table;
            // The payment terminal refuses while the step runs (only the
            // cashier's terminal pays by card).
            const bool refused = step.payment == Payment::CardRefused;
            if (refused)
                m_server.Control("eft_answer decline");
            // The tip is asked when a card pays the whole balance (settings
            // byte 4) only while a step that tips runs: the room charge's
            // Compléter would meet the question too. The stamp moved takes
            // the settings to the cashier's next run.
            const bool tips = step.payment == Payment::CardTip;
            if (tips)
                AskTip(true);
            const size_t stepMark = m_log.Size();
            const int32_t station = terminal + 1;
            const int32_t key = TableKey(step.table);
            // A step whose request the server handled went through (a
            // drawer step's, a table's move): a new run would start,
            // deposit, close or move again.
            auto saved = [&] {
                return !step.savedBy.empty() && m_log.Seen(stepMark, [&](const LogEntry& e) {
                    return e.station == station && e.keyword == step.savedBy &&
                           e.b == step.savedWithB && e.result == "ok";
                });
            };
            // The round's sends the server handled: the order's on its
            // table, or on the table it moved to.
            auto sends = [&] {
                int32_t n = 0;
                m_log.Seen(stepMark, [&](const LogEntry& e) {
                    n += e.station == station && e.keyword == "PUTTABLEUNLOCK" &&
                                 e.result == "ok" &&
                                 (e.a == key || (step.moveTo != 0 && e.a == TableKey(step.moveTo)))
                             ? 1
                             : 0;
                    return false;
                });
                return n;
            };
            // The outside party answered the settlement's payment (0: not
            // asked), and whether its reply was cut in a field (2) or read
            // whole (1).
            const char* approval = ApprovalKeyword(step.payment);
            auto approved = [&] {
                int32_t how = 0;
                if (approval != nullptr)
                    m_log.Seen(stepMark, [&](const LogEntry& e) {
                        if (e.station == station && e.keyword == approval)
                            how = std::max(how, e.cutInField ? 2 : 1);
                        return false;
                    });
                return how;
            };
            for (size_t a = 0; a < kAttempts && (a == 0 || !saved()); ++a) {
                // A terminal that ended in the middle finishes what its
                // journal holds when it starts again: the driver starts it
                // alone first, as a waiter switches the handheld on, then
                // takes up only what the server still lacks.
                if (a > 0 && (outcome.attempts.back().end == End::BrokenLink ||
                              outcome.attempts.back().end == End::KilledByFault)) {
                    outcome.attempts.push_back(RunOnce(step, ResumeScript(), folder, false));
                    outcome.attempts.back().resumed = true;
                    if (step.kind == StepKind::Round && sends() >= step.sends)
                        break;
                    // The settlement's closing save sent again let its
                    // table go settled.
                    if (step.kind == StepKind::Settle &&
                        m_log.Seen(stepMark, [&](const LogEntry& e) {
                            return e.station == station && e.a == key && e.closedTable;
                        }))
                        break;
                }
                // A settlement whose whole payment the store already holds
                // is only opened again (it then settles at once).
                std::vector<int32_t> paid;
                m_log.Seen(stepMark, [&](const LogEntry& e) {
                    if (e.station == station && e.a == key)
                        paid.insert(paid.end(), e.paidModes.begin(), e.paidModes.end());
                    return false;
                });
                const std::string* script = &ScriptOfRun(step, paid);
                // A round whose order went out voids its sent line only. A
                // settlement whose payment the outside party approved while
                // no save carries it finds it when the bill opens: looked up
                // with its request id, it is written in silently, and the
                // rest is paid as when the store holds it; without an id (its
                // reply cut) or of a kind with no look-up (the room), the
                // terminal asks whether it was done: OUI, the outside party
                // holds it. One whose request the outside party never
                // answered, while the station's journal holds it asked, is
                // put to the cashier too: NON, the payment terminal shows
                // nothing done, and she takes the payment again.
                const int32_t how = a > 0 && script == &step.script ? approved() : 0;
                if (a > 0 && step.kind == StepKind::Round && step.sends > 1 && sends() > 0)
                    script = &step.voidScript;
                else if (how == 2 || (how == 1 && step.payment == Payment::Room))
                    script = &step.answerScript;
                else if (how == 1)
                    script = step.wholeMode != 0 ? &step.reopenScript : &step.restScript;
                else if (a > 0 && script == &step.script && !step.deniedScript.empty() &&
                         JournalAsksPayment(m_root, step.terminal, key))
                    script = &step.deniedScript;
                outcome.attempts.push_back(RunOnce(step, *script, folder, a == 0));
                outcome.attempts.back().reopened = script != &step.script;
                const End end = outcome.attempts.back().end;
                if (end == End::Crashed || end == End::Hung)
                    Problem("step " + std::to_string(index) + " (terminal " +
                            std::to_string(terminal + 1) + "): the terminal " + EndName(end) +
                            ", status " + std::to_string(outcome.attempts.back().status));
                // A script used up left the terminal off its road (a message
                // it did not expect, a table held elsewhere): like a waiter,
                // the driver starts it again on the same step. So is a step
                // with such a request that ran through while it found no
                // server (the screen stays, and the script went on blind).
                if (end != End::BrokenLink && end != End::KilledByFault &&
                    end != End::ScriptUsedUp && (step.savedBy.empty() || end != End::Done))
                    break;
                // A settlement whose table the server closed went through
                // before the end: like a cashier who finds the table gone,
                // the driver does not settle it again.
                if (step.kind == StepKind::Settle && m_log.Seen(stepMark, [&](const LogEntry& e) {
                        return e.station == station && e.a == key && e.closedTable;
                    }))
                    break;
            }
            outcome.saved = saved();
            if (step.moveTo != 0 && !outcome.saved)
                Stay(step.moveTo, step.table);
            if (refused)
                m_server.Control("eft_answer off");
            if (tips)
                AskTip(false);
            Finish(index);
        }
        // At the end of the service each handheld is switched on once more:
        // a save that went with no reply and that the server lost (stopped
        // before it kept it) is found by the journal at a start, when its
        // table is still held by this station, and goes again.
        const std::vector<int32_t>& own = m_plan.byTerminal[static_cast<size_t>(terminal)];
        if (own.empty())
            return;
        const Attempt start =
            RunOnce(m_plan.steps[static_cast<size_t>(own.back())], ResumeScript(), folder, false);
        if (start.end == End::Crashed || start.end == End::Hung)
            Problem("the last start of terminal " + std::to_string(terminal + 1) +
                    ": the terminal " + EndName(start.end) + ", status " +
                    std::to_string(start.status));
    }

    Attempt RunOnce(const Step& step, const std::string& text, const std::string& folder,
                    bool first) {
        Attempt attempt;
        const std::string script = folder + "/script.txt";
        std::ofstream(script, std::ios::trunc) << text;
        const std::string shots = folder + "/shots/step" + std::to_string(step.index);
        std::error_code ignored;
        std::filesystem::remove_all(shots, ignored);
        std::filesystem::create_directories(shots, ignored);
        const std::string errors = folder + "/terminal.err";

        std::vector<std::string> env = {"DRAVINQUORIN_DISPLAY=headless",
                                        "DRAVINQUORIN_REGISTRY=" +
                                            RegistryPath(m_root, step.terminal),
                                        "DRAVINQUORIN_SCRIPT=" + script,
                                        "DRAVINQUORIN_SHOTS=" + shots,
                                        "DRAVINQUORIN_TRACE=1",
                                        "XDG_RUNTIME_DIR=" + folder + "/runtime",
                                        "TZ=UTC",
                                        "HOME=" + folder,
                                        "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = m_build + "/src/app/dravinquorin";
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const size_t mark = m_log.Size();
        const int32_t killsBefore = m_server.Kills();
        const CShareFill::State diskAtStart = m_fill.Now();
        const int spawned =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            attempt.end = End::Crashed;
            attempt.status = -1;
            return attempt;
        }

        // The share's disk can be filled only when it is a disk of its own.
        const Fault fault =
            !first || (step.fault == Fault::DiskFull && !m_ownDisk) ? Fault::None : step.fault;
        const int32_t station = step.terminal + 1;
        const int32_t key = TableKey(step.table);
        // 0 waiting for the table to be open, 1 struck and waiting to lift, 2 over.
        int phase = fault == Fault::None ? 2 : 0;
        size_t struckAt = 0;
        double cpuAtStall = 0;
        Clock::time_point stallStart;
        // The request after which the server takes no connection (the
        // approval faults), until what the fault waits for is seen.
        std::string holdKeyword;
        bool killed = false;
        int status = 0;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kHangSeconds);
        bool ended = false;
        bool tableSeen = false;
        rusage usage{};
        while (!ended) {
            if (wait4(pid, &status, WNOHANG, &usage) == pid) {
                ended = true;
                attempt.peakKb = usage.ru_maxrss;
                break;
            }
            if (!tableSeen && m_log.Seen(mark, [&](const LogEntry& e) {
                    return e.station == station && e.keyword == "GETTABLE" && e.a == key;
                })) {
                tableSeen = true;
                attempt.openFiles = OpenFiles(pid);
            }
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                attempt.end = End::Hung;
                attempt.status = -1;
                break;
            }
            // The approval faults are struck as the run starts, so that they
            // are in place however fast the cashier pays.
            const bool atStart = fault == Fault::KilledAfterApproval || fault == Fault::ApprovalCut;
            if (phase == 0 && (tableSeen || atStart)) {
                phase = 1;
                attempt.faulted = true;
                ++m_faults;
                struckAt = m_log.Size();
                switch (fault) {
                case Fault::ServerKilled:
                    if (!m_server.KillAndRestart())
                        Problem("step " + std::to_string(step.index) +
                                ": the test server did not start again");
                    m_serverMark = m_log.Size();
                    phase = 2;
                    break;
                case Fault::TerminalKilled:
                    kill(pid, SIGKILL);
                    killed = true;
                    phase = 2;
                    break;
                case Fault::ReplyDropped:
                    m_server.Control("drop PUTTABLEUNLOCK");
                    break;
                case Fault::Stall:
                    m_server.Control("stall " + std::to_string(kStallSeconds));
                    cpuAtStall = CpuSeconds(pid);
                    stallStart = Clock::now();
                    break;
                case Fault::CutInField:
                    m_server.Control("close-in-field 1");
                    break;
                case Fault::DiskFull:
                    m_fill.Strike();
                    break;
                case Fault::KilledAfterApproval:
                    // The server takes no connection once it answered the
                    // approval: the kill strikes then. Only the cashier asks
                    // for one, so that the count is hers alone.
                    holdKeyword = ApprovalKeyword(step.payment);
                    m_server.Control("hold-after " + holdKeyword + " " +
                                     std::to_string(AnsweredSinceStart(holdKeyword) + 1));
                    stallStart = Clock::now();
                    break;
                case Fault::ApprovalCut:
                    // Only the approval's reply is cut.
                    m_server.Control(std::string("close-in-field ") +
                                     ApprovalKeyword(step.payment));
                    break;
                case Fault::None:
                    break;
                }
            } else if (phase == 1 && !holdKeyword.empty()) {
                const bool met = m_log.Seen(struckAt, [&](const LogEntry& e) {
                    return e.station == station && e.keyword == holdKeyword;
                });
                if (met && fault == Fault::KilledAfterApproval) {
                    kill(pid, SIGKILL);
                    killed = true;
                    m_server.Control("hold-after off");
                    holdKeyword.clear();
                    phase = 2;
                } else if (Clock::now() - stallStart > std::chrono::seconds(kHoldSeconds)) {
                    // The terminal's script did not reach its payment.
                    Lift(fault);
                    holdKeyword.clear();
                    phase = 2;
                }
            } else if (phase == 1 && LiftWhenMet(fault, struckAt, station, pid, cpuAtStall,
                                                 stallStart, &attempt)) {
                phase = 2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A switch still on when the run ended is lifted now.
        if (phase == 1)
            Lift(fault);
        attempt.serverKilled = m_server.Kills() != killsBefore;
        attempt.tableRefused = m_log.Seen(mark, [&](const LogEntry& e) {
            return e.station == station && e.keyword == "GETTABLE" && e.a == key && e.heldElsewhere;
        });
        attempt.diskFull = diskAtStart.full || m_fill.Now().struck != diskAtStart.struck;
        attempt.wholeCatalogue = m_log.Seen(mark, [&](const LogEntry& e) {
            return e.station == station && e.itemChunks == download::kItemChunks;
        });
        m_log.Seen(mark, [&](const LogEntry& e) {
            if (e.station == station && e.keyword == "GETTABLE" && e.a != key)
                attempt.strayTables.push_back(e.a - TableKey(0));
            return false;
        });
        attempt.errors = ReadFile(errors);
        attempt.lastFrame = LastPicture(shots);
        if (attempt.end == End::Hung)
            return attempt;
        if (killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            attempt.end = End::KilledByFault;
            attempt.status = -SIGKILL;
        } else if (WIFEXITED(status)) {
            attempt.status = WEXITSTATUS(status);
            // A broken transfer ends the program after its message; a
            // script used up while that message waited ends it as well.
            const bool fatal = attempt.errors.find("link: fatal: ") != std::string::npos;
            attempt.end = attempt.status == 0 ? End::Done
                          : attempt.status == 255 || (attempt.status == 3 && fatal)
                              ? End::BrokenLink
                          : attempt.status == 3 ? End::ScriptUsedUp
                                                : End::Crashed;
        } else {
            attempt.end = End::Crashed;
            attempt.status = WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
        }
        return attempt;
    }

    // Lifts a struck switch once what it was for has happened: the reply
    // dropped, the stalled request answered, the transfer cut.
    bool LiftWhenMet(Fault fault, size_t from, int32_t station, pid_t pid, double cpuAtStall,
                     Clock::time_point stallStart, Attempt* attempt) {
        bool met = false;
        if (fault == Fault::ReplyDropped)
            met = m_log.Seen(from, [](const LogEntry& e) { return e.result == "dropped"; });
        else if (fault == Fault::CutInField || fault == Fault::ApprovalCut)
            met = m_log.Seen(from, [](const LogEntry& e) { return e.cutInField; });
        else if (fault == Fault::Stall)
            met = m_log.Seen(from, [&](const LogEntry& e) { return e.station == station; });
        if (!met)
            return false;
        if (fault == Fault::Stall) {
            const double cpu = CpuSeconds(pid);
            attempt->stallSeconds =
                std::chrono::duration<double>(Clock::now() - stallStart).count();
            attempt->stallCpu = cpu >= 0 ? cpu - cpuAtStall : -1;
        }
        Lift(fault);
        return true;
    }

    void Lift(Fault fault) {
        if (fault == Fault::DiskFull)
            m_fill.Lift();
        else if (fault == Fault::ReplyDropped)
            m_server.Control("drop off PUTTABLEUNLOCK");
        else if (fault == Fault::Stall)
            m_server.Control("stall off");
        else if (fault == Fault::CutInField)
            m_server.Control("close-in-field off");
        else if (fault == Fault::KilledAfterApproval || fault == Fault::ApprovalCut)
            m_server.Control("hold-after off\nclose-in-field off");
    }

    // The requests of keyword the server of the moment answered: it holds
    // after a count of its own.
    int32_t AnsweredSinceStart(const std::string& keyword) {
        int32_t n = 0;
        m_log.Seen(m_serverMark, [&](const LogEntry& e) {
            n += e.keyword == keyword ? 1 : 0;
            return false;
        });
        return n;
    }

    void AskTip(bool on) {
        m_server.Control(std::string("settings-byte 4 ") + (on ? "1" : "0") + "\nstamp settings " +
                         std::to_string(++m_settingsStamp));
    }

    void WaitFor(const std::vector<int32_t>& steps) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] {
            for (int32_t s : steps)
                if (!m_finished[static_cast<size_t>(s)])
                    return false;
            return true;
        });
    }
    void Finish(int32_t index) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_finished[static_cast<size_t>(index)] = true;
        }
        m_changed.notify_all();
    }
    int32_t StayedOn(int32_t table) {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto stayed = m_stayed.find(table);
        return stayed != m_stayed.end() ? stayed->second : table;
    }
    void Stay(int32_t movedTo, int32_t left) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stayed[movedTo] = left;
    }
    void Problem(const std::string& text) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_result.problems.push_back(text);
    }

    const Plan& m_plan;
    std::string m_build;
    std::string m_root;
    CServiceServer m_server;
    CLogTail m_log;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<bool> m_finished;
    // The tables of moves that did not go through, and those their parties
    // stayed on.
    std::map<int32_t, int32_t> m_stayed;
    // The share's disk can be filled only when it is a disk of its own.
    bool m_ownDisk = ShareIsOwnDisk(m_root);
    CShareFill m_fill{[this] { FillShare(m_root); }, [this] { FreeShare(m_root); }};
    std::atomic<int32_t> m_faults{0};
    // Where the log of the server of the moment starts.
    std::atomic<size_t> m_serverMark{0};
    // The settings' stamp the server gives: moved at each change of them.
    std::atomic<int32_t> m_settingsStamp{2};
    RunResult m_result;

public:
    int32_t Faults() const { return m_faults; }
};

} // namespace

bool JournalAsksPayment(const std::string& root, int32_t terminal, int32_t key) {
    using J = CStationJournal;
    const std::string text =
        ReadFile(root + "/share/" + StationFolderName(terminal) + "/" + J::kFileName);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    std::vector<J::Entry> entries;
    uint32_t nextId = 0;
    if (bytes.empty() || !J::Decode(bytes, &entries, &nextId))
        return false;
    for (const J::Entry& e : entries) {
        const bool lookedUp = e.requestId != 0 && e.amount > 0 &&
                              (e.kind == J::Kind::Card || e.kind == J::Kind::SmartCard);
        if (e.kind != J::Kind::Save && e.kind != J::Kind::GiftLoad && e.order == key &&
            e.state == J::State::Asked && !lookedUp)
            return true;
    }
    return false;
}

std::vector<int32_t> PaidModesOf(const std::string& note) {
    // The message after the end tag is the waiter's text, not the order's.
    std::vector<int32_t> modes;
    const size_t end = note.find(" end ");
    const size_t paid = note.substr(0, end).find(" paid ");
    if (paid == std::string::npos)
        return modes;
    for (size_t at = note.find('{', paid); at != std::string::npos && at < end;
         at = note.find('{', at + 1))
        modes.push_back(std::atoi(note.c_str() + at + 1));
    return modes;
}

int32_t ItemChunksOf(const std::string& note) {
    const std::string tag = " items ";
    const size_t at = note.find(tag);
    // note[size()] is the terminating zero, no digit.
    if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(note[at + tag.size()])))
        return -1;
    return std::atoi(note.c_str() + at + tag.size());
}

const char* EndName(End end) {
    switch (end) {
    case End::Done:
        return "ran its script through";
    case End::ScriptUsedUp:
        return "used its script up";
    case End::BrokenLink:
        return "ended on a broken transfer";
    case End::KilledByFault:
        return "was killed";
    case End::Crashed:
        return "crashed";
    case End::Hung:
        return "hung";
    }
    return "?";
}

RunResult RunPlan(const Plan& plan, const std::string& build, const std::string& root) {
    CRunner runner(plan, build, root);
    RunResult result = runner.Run();
    result.faultsStruck = runner.Faults();
    return result;
}

} // namespace service
