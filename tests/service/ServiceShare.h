#pragma once
// The restaurant of the service run: the sample share grown to a hundred
// tables on its two floor plans (the test server hands the plans out from
// the share's fixture file, each station finds them in its cache), and one
// station folder with its registry file for each terminal.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace service {

constexpr int32_t kTerminals = 3;
// The tables the service opens: the first fill the dining room, the rest
// the terrace. The sample's own tables (1 to 27) stay where they are.
constexpr int32_t kFirstTable = 30;
constexpr int32_t kTableCount = 100;
constexpr int32_t kDiningRoomTables = 49;

// Where a service table stands for a touch: its plan (0 the dining room, 1
// the terrace) and the screen point of its middle. The floor plan screen
// opens on the dining room; its link to the terrace lies at kTerraceLinkX,
// kTerraceLinkY.
constexpr int32_t kTerraceLinkX = 170;
constexpr int32_t kTerraceLinkY = 228;
struct TableSpot {
    int32_t plan = 0;
    int32_t x = 0;
    int32_t y = 0;
};
TableSpot SpotOf(int32_t table);

// Writes the share into root/share: the sample (quorin-sampledata of the
// build), the grown plans, the station folders station, station2 and
// station3 (station numbers 1, 2, 3) and registry1.ini .. registry3.ini.
// With ownDisk the share is a small disk of its own (a tmpfs) where one can
// be mounted (as root), so that it can be filled for a moment. The test
// server's data folder (its store and address file) lies outside the share,
// behind its folder "server". False, with the reason, when a step failed.
bool WriteServiceShare(const std::string& build, const std::string& root, bool ownDisk,
                       std::string* error);

// True when root/share is the tmpfs of WriteServiceShare.
bool ShareIsOwnDisk(const std::string& root);
// Fills the share's disk to the last byte, and frees it again.
void FillShare(const std::string& root);
void FreeShare(const std::string& root);
// The share's disk held full by the faults that strike it, which may
// overlap: filled when the first strikes, freed when the last is lifted.
class CShareFill {
public:
    CShareFill(std::function<void()> fill, std::function<void()> free)
        : m_fill(std::move(fill)), m_free(std::move(free)) {}
    void Strike();
    void Lift();
    // Whether the disk is full now, and how many faults have struck it so
    // far, read together: a run that starts between them sees both alike.
    struct State {
        bool full = false;
        int32_t struck = 0;
    };
    State Now();

private:
    std::function<void()> m_fill;
    std::function<void()> m_free;
    std::mutex m_lock;
    int32_t m_holders = 0;
    int32_t m_struck = 0;
};

// Unmounts the share's disk, first copying its files to root/share-kept
// when keep is set. Nothing when the share is a plain folder.
void ReleaseShare(const std::string& root, bool keep);

// The server's data folder, under the share's name.
constexpr const char* kServerFolder = "server";
// The server's store file.
std::string StorePath(const std::string& root);

// The station folder and registry file of terminal 0, 1 or 2.
std::string StationFolderName(int32_t terminal);
std::string RegistryPath(const std::string& root, int32_t terminal);

// Copies the server's address file from its data folder to the stations'
// (the server writes it into its own data folder only).
bool ShareServerAddress(const std::string& root);

} // namespace service
