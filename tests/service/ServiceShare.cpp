#include "ServiceShare.h"

#include "sampledata/SampleFloorPlans.h"
#include "tables/FloorPlanRecords.h"
#include "tables/FloorPlanTable.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace service {

namespace {

// Seven tables a row, seven rows a plan, and on the terrace two more in an
// eighth row beside the links between the plans; a plan as large as the
// plan area, so that plan and screen pixels are nearly one to one.
constexpr int32_t kColumns = 7;
constexpr int32_t kCellWidth = 33;
constexpr int32_t kCellHeight = 29;
constexpr int32_t kTableWidth = 22;
constexpr int32_t kTableHeight = 16;
constexpr int32_t kPlanWidth = 233;
constexpr int32_t kPlanHeight = 243;
// Where the plan's point (0, 0) lies on the floor plan screen, and its
// scale for a plan of this size: a table's place is the middle of its
// shape.
constexpr int32_t kOriginX = 6;
constexpr int32_t kOriginY = 18;
constexpr double kScale = 0.967;

struct PlanPlace {
    int32_t plan;
    int32_t slot;
    int32_t x;
    int32_t y;
};

PlanPlace PlaceOf(int32_t table) {
    const int32_t index = table - kFirstTable;
    const int32_t plan = index < kDiningRoomTables ? 0 : 1;
    const int32_t slot = plan == 0 ? index : index - kDiningRoomTables;
    return {plan, slot, 17 + kCellWidth * (slot % kColumns), 14 + kCellHeight * (slot / kColumns)};
}

bool WriteBytes(const std::string& path, const void* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

bool RunSampleWriter(const std::string& build, const std::string& share) {
    const std::string program = build + "/tools/sampledata/quorin-sampledata";
    pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), share.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The sample's plans with the service's tables in place of the sample's.
std::unique_ptr<CFloorPlanTable> GrownPlans() {
    auto plans = std::make_unique<CFloorPlanTable>();
    BuildSampleFloorPlans(*plans);
    const char* names[2] = {"Salle", "Terrasse"};
    for (int32_t p = 0; p < 2; ++p) {
        FloorPlanRecord& plan = plans->GetPlan(p);
        const int32_t background = plan.GetBackground();
        std::memset(plan.Bytes(), 0, FloorPlanRecord::kSize);
        plan.SetName(names[p]);
        plan.SetSize(kPlanWidth, kPlanHeight);
        plan.SetBackground(background);
    }
    for (int32_t table = kFirstTable; table < kFirstTable + kTableCount; ++table) {
        const PlanPlace place = PlaceOf(table);
        FloorPlanRecord& plan = plans->GetPlan(place.plan);
        // Plans keep the shown number plus 1.
        plan.SetTable(place.slot, table + 1, place.x, place.y, kTableWidth, kTableHeight);
        plan.SetTableSeats(place.slot, 4, 1, 1);
        plan.SetTableShape(place.slot, 0);
        plan.SetSectionSlot(0, place.slot, table + 1);
    }
    // Each plan's link to the other, in the free end of the last row.
    for (int32_t p = 0; p < 2; ++p) {
        FloorPlanRecord& plan = plans->GetPlan(p);
        plan.SetShape(0, 5, 120, 14 + kCellHeight * kColumns - 8, 100, 16);
        plan.SetShapeStyle(0, 1 - p, 4, 0, 0);
    }
    return plans;
}

} // namespace

TableSpot SpotOf(int32_t table) {
    const PlanPlace place = PlaceOf(table);
    TableSpot spot;
    spot.plan = place.plan;
    spot.x = kOriginX + static_cast<int32_t>(kScale * place.x);
    spot.y = kOriginY + static_cast<int32_t>(kScale * place.y);
    return spot;
}

std::string StationFolderName(int32_t terminal) {
    return terminal == 0 ? "station" : "station" + std::to_string(terminal + 1);
}

std::string RegistryPath(const std::string& root, int32_t terminal) {
    return root + "/share/registry" + std::to_string(terminal + 1) + ".ini";
}

bool WriteServiceShare(const std::string& build, const std::string& root, bool ownDisk,
                       std::string* error) {
    namespace fs = std::filesystem;
    const std::string share = root + "/share";
    std::error_code failed;
    fs::create_directories(share, failed);
    // Room for the three stations, the fixture and the spool of a long
    // service; without the right to mount, a plain folder.
    if (ownDisk)
        mount("tmpfs", share.c_str(), "tmpfs", 0, "size=160m");
    fs::create_directories(root + "/server-data", failed);
    fs::create_symlink("../server-data", share + "/" + kServerFolder, failed);
    if (failed) {
        *error = "cannot make the server's data folder";
        return false;
    }
    if (!RunSampleWriter(build, share)) {
        *error = "quorin-sampledata failed";
        return false;
    }
    const std::unique_ptr<CFloorPlanTable> plans = GrownPlans();
    fs::create_directories(share + "/testserver", failed);
    if (!WriteBytes(share + "/testserver/" + CFloorPlanTable::kDownloadKeyword + ".bin",
                    plans->GetPlanData(), CFloorPlanTable::kPlansSize) ||
        !WriteBytes(share + "/station/" + CFloorPlanTable::kFileName, plans->GetPlanData(),
                    CFloorPlanTable::kPlansSize)) {
        *error = "cannot write the floor plans";
        return false;
    }
    std::ifstream in(share + "/registry.ini");
    std::stringstream registry;
    registry << in.rdbuf();
    for (int32_t t = 0; t < kTerminals; ++t) {
        const std::string folder = StationFolderName(t);
        if (t > 0) {
            fs::copy(share + "/station", share + "/" + folder, fs::copy_options::recursive, failed);
            const uint8_t station = static_cast<uint8_t>(t + 1);
            if (failed || !WriteBytes(share + "/" + folder + "/file1.dat", &station, 1)) {
                *error = "cannot write station folder " + folder;
                return false;
            }
        }
        std::string text = registry.str();
        const size_t at = text.find("Directory=station\n");
        if (at == std::string::npos) {
            *error = "registry.ini names no station folder";
            return false;
        }
        text.replace(at, 18, "Directory=" + folder + "\n");
        if (!WriteBytes(RegistryPath(root, t), text.data(), text.size())) {
            *error = "cannot write the registry files";
            return false;
        }
    }
    return true;
}

bool ShareServerAddress(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code failed;
    for (int32_t t = 0; t < kTerminals && !failed; ++t)
        fs::copy_file(root + "/server-data/tcpip.dat",
                      root + "/share/" + StationFolderName(t) + "/tcpip.dat",
                      fs::copy_options::overwrite_existing, failed);
    return !failed;
}

std::string StorePath(const std::string& root) {
    return root + "/server-data/testserver-store.db";
}

bool ShareIsOwnDisk(const std::string& root) {
    struct stat share, above;
    return stat((root + "/share").c_str(), &share) == 0 && stat(root.c_str(), &above) == 0 &&
           share.st_dev != above.st_dev;
}

void FillShare(const std::string& root) {
    // Not inherited by a terminal started meanwhile, which would hold the
    // space after the file is gone.
    const int fd =
        open((root + "/share/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::vector<char> zeros(1 << 20, 0);
    // Large blocks while they fit, then small ones for the last bytes.
    for (size_t block = zeros.size(); block >= 512; block /= 8)
        while (write(fd, zeros.data(), block) == static_cast<ssize_t>(block)) {
        }
    close(fd);
}

void FreeShare(const std::string& root) {
    unlink((root + "/share/filler").c_str());
}

void CShareFill::Strike() {
    std::lock_guard<std::mutex> hold(m_lock);
    ++m_struck;
    if (m_holders++ == 0)
        m_fill();
}

void CShareFill::Lift() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_holders > 0 && --m_holders == 0)
        m_free();
}

CShareFill::State CShareFill::Now() {
    std::lock_guard<std::mutex> hold(m_lock);
    return {m_holders > 0, m_struck};
}

void ReleaseShare(const std::string& root, bool keep) {
    namespace fs = std::filesystem;
    if (!ShareIsOwnDisk(root))
        return;
    std::error_code failed;
    if (keep)
        fs::copy(root + "/share", root + "/share-kept",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, failed);
    umount2((root + "/share").c_str(), MNT_DETACH);
}

} // namespace service
