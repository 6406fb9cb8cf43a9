/*
 * Makes a uniquely named folder on construction, places the names given to the other calls below
 * it, and deletes the whole tree on destruction. When the folder cannot be made the path stays
 * empty, which the destructor relies on.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

CTempDir::CTempDir() {
    const char* root = std::getenv("QUORIN_TEST_OUTPUT");
    std::string base = root != nullptr && root[0] != 0 ? root : "/tmp";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    std::string pattern = base + "/quorin-XXXXXX";
    // mkdtemp overwrites the six X in place, so it needs a writable copy that ends in a zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (mkdtemp(name.data()) != nullptr)
        m_path = name.data();
}

CTempDir::~CTempDir() {
    // No folder was made, so there is nothing to remove.
    if (m_path.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

std::string CTempDir::Join(const std::string& name) const {
    return m_path + "/" + name;
}

bool CTempDir::WriteFile(const std::string& name, const std::string& bytes) const {
    std::filesystem::path full = Join(name);
    std::error_code error;
    std::filesystem::create_directories(full.parent_path(), error);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string CTempDir::ReadFile(const std::string& name) const {
    std::ifstream in(Join(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool CTempDir::MakeFolder(const std::string& name) const {
    std::error_code error;
    std::filesystem::create_directories(Join(name), error);
    // The error code decides, because create_directories also returns false for a folder that
    // exists already.
    return !error;
}
