#pragma once
// The entries of one folder that match a name pattern, listed once at
// construction (at most 1,000), then handed out by index.
#include <cstdint>
#include <string>
#include <vector>

class CFolderList {
public:
    static constexpr int32_t kMaxEntries = 1000;
    // Kinds of entry listed.
    static constexpr int32_t kFilesOnly = 0;
    static constexpr int32_t kFilesAndFolders = 2; // the pattern names a folder
    static constexpr int32_t kFoldersOnly = 1;     // any other value too

    // pattern: 8-bit, with wildcards in its last component; null lists the data
    // folder. nameLength non-zero keeps only names of exactly that length.
    CFolderList(const char* pattern, int32_t kind, int32_t nameLength);
    virtual ~CFolderList();

    int32_t GetCount() const;
    // Entry i (clamped into range) in a scratch buffer; the empty text when
    // nothing was listed.
    const char* GetName(int32_t i) const;
    // Entry i cut before its extension (as many dots from the end as the
    // pattern's last component has).
    const char* GetNameWithoutExtension(int32_t i);

private:
    int32_t m_dotCount = 1;
    [[maybe_unused]] int32_t m_kind = 0;
    std::u16string m_searchPattern;
    std::vector<std::u16string> m_entries;
    int32_t m_count = 0;
    std::u16string m_resultText;
};
