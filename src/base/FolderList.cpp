#include "base/FolderList.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/Files.h"

#include <cstring>

namespace {

// Attribute bits of entries that are never listed: system, and 0x1000.
constexpr uint32_t kAttrHiddenFromLists = kPlatAttrSystem | 0x1000;

bool FitsKind(int32_t kind, bool isFolder) {
    if (kind == CFolderList::kFilesOnly)
        return !isFolder;
    if (kind == CFolderList::kFilesAndFolders)
        return true;
    return isFolder;
}

} // namespace

CFolderList::CFolderList(const char* pattern, int32_t kind, int32_t nameLength) : m_kind(kind) {
    m_dotCount = 1;
    if (pattern != nullptr) {
        // Dots of the last component, the first character never counted. A
        // '/' ends the component as well as '\': host folders use it.
        m_dotCount = 0;
        for (size_t i = std::strlen(pattern); i-- > 1;) {
            if (pattern[i] == '\\' || pattern[i] == '/')
                break;
            if (pattern[i] == '.')
                ++m_dotCount;
        }
        m_searchPattern = NarrowToWide(pattern);
    } else {
        m_searchPattern = g_dataFolder + u"*.*";
    }
    if (kind == kFilesAndFolders)
        m_searchPattern += u"\\*.*";
    if (m_searchPattern.empty())
        return;

    PlatFindData found;
    PlatFileSearch* search = PlatFindFirstFile(m_searchPattern.c_str(), &found);
    if (search == nullptr)
        return;
    bool more = true;
    while (more && m_count < kMaxEntries) {
        bool listed = FitsKind(kind, (found.attributes & kPlatAttrDirectory) != 0) &&
                      (found.attributes & kAttrHiddenFromLists) == 0 && found.name != u"." &&
                      found.name != u"..";
        if (listed && nameLength != 0)
            listed =
                static_cast<int32_t>(std::strlen(WideToNarrow(found.name.c_str()))) == nameLength;
        if (listed) {
            m_entries.push_back(found.name);
            ++m_count;
        }
        more = PlatFindNextFile(search, &found);
    }
    PlatFindClose(search);
}

CFolderList::~CFolderList() = default;

int32_t CFolderList::GetCount() const {
    return m_count;
}

const char* CFolderList::GetName(int32_t i) const {
    if (m_count == 0)
        return WideToNarrow(u"");
    return WideToNarrow(m_entries[ClampInt(0, i, m_count - 1)].c_str());
}

const char* CFolderList::GetNameWithoutExtension(int32_t i) {
    if (m_count == 0) {
        m_resultText.clear();
        return WideToNarrow(m_resultText.c_str());
    }
    const std::u16string& name = m_entries[ClampInt(0, i, m_count - 1)];
    int32_t n = static_cast<int32_t>(name.size());
    int32_t dots = 0;
    int32_t stop = 0;
    // A pattern without a dot gives its names no extension to cut (the walk
    // would otherwise stop at once and drop the last character).
    for (int32_t p = n - 1; p >= 1 && m_dotCount > 0; --p) {
        if (name[p] == u'.')
            ++dots;
        if (dots == m_dotCount) {
            stop = p;
            break;
        }
    }
    m_resultText = stop >= 1 ? name.substr(0, stop) : name;
    return WideToNarrow(m_resultText.c_str());
}
