#pragma once
// A temporary folder for one test, removed with everything in it when the
// object goes. It lies under $QUORIN_TEST_OUTPUT when set, else under /tmp.
#include <string>

class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // The folder's host path, without a trailing '/'.
    const std::string& Path() const { return m_path; }
    // Host path of a name inside the folder.
    std::string Join(const std::string& name) const;
    // Creates the sub-folders of name (given with '/') and writes the bytes.
    bool WriteFile(const std::string& name, const std::string& bytes) const;
    // The file's bytes; empty when it cannot be read.
    std::string ReadFile(const std::string& name) const;
    bool MakeFolder(const std::string& name) const;

private:
    std::string m_path;
};
