#include "platform/Files.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ToUtf8(const std::u16string& text) {
    return PlatUtf16ToUtf8(text.c_str());
}

// Host names that are not valid UTF-8 keep each byte as the unit of the same
// value, so that they can still be listed and opened again.
std::u16string FromUtf8(const std::string& text) {
    std::u16string out;
    if (PlatUtf8ToUtf16(text, &out))
        return out;
    out.clear();
    for (char c : text)
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

// Case folding as the terminal's file system does it for the names it uses:
// ASCII and the Latin-1 letters.
char16_t FoldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 32);
    return c;
}

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

bool GlobMatch(const char16_t* p, const char16_t* pe, const char16_t* s, const char16_t* se) {
    // Iterative '*' matching with one backtrack point.
    const char16_t* starP = nullptr;
    const char16_t* starS = nullptr;
    while (s < se) {
        if (p < pe && *p == u'*') {
            starP = ++p;
            starS = s;
        } else if (p < pe && (*p == u'?' || FoldCase(*p) == FoldCase(*s))) {
            ++p;
            ++s;
        } else if (starP != nullptr) {
            p = starP;
            s = ++starS;
        } else {
            return false;
        }
    }
    while (p < pe && *p == u'*')
        ++p;
    return p == pe;
}

bool WildcardMatch(const std::u16string& pattern, const std::u16string& name) {
    const char16_t* p = pattern.data();
    const char16_t* s = name.data();
    if (GlobMatch(p, p + pattern.size(), s, s + name.size()))
        return true;
    // A trailing ".*" stands for "any extension, or none".
    size_t n = pattern.size();
    return n >= 2 && pattern[n - 2] == u'.' && pattern[n - 1] == u'*' &&
           GlobMatch(p, p + n - 2, s, s + name.size());
}

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The entry of folder whose name equals name ignoring case, else name itself.
std::string ResolveComponent(const std::string& folder, const std::u16string& name) {
    std::string exact = ToUtf8(name);
    if (Exists(JoinPath(folder, exact)))
        return exact;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return exact;
    std::string found = exact;
    std::vector<std::string> candidates;
    while (dirent* entry = readdir(dir)) {
        if (EqualNoCase(FromUtf8(entry->d_name), name))
            candidates.push_back(entry->d_name);
    }
    closedir(dir);
    // Several spellings of one name: take the first in name order, so that the
    // choice does not depend on the order of the folder.
    if (!candidates.empty())
        found = *std::min_element(candidates.begin(), candidates.end());
    return found;
}

// Maps the components [begin, end) of a terminal path; a path that starts
// with a separator is absolute. Without resolve each component is taken as
// written, which is what the mapping gives whenever the whole path exists.
std::string MapComponents(const std::u16string& path, size_t end, bool resolve = true) {
    std::string host;
    size_t i = 0;
    if (end > 0 && IsSeparator(path[0]))
        host = "/";
    while (i < end) {
        while (i < end && IsSeparator(path[i]))
            ++i;
        size_t start = i;
        while (i < end && !IsSeparator(path[i]))
            ++i;
        if (i == start)
            break;
        std::u16string component = path.substr(start, i - start);
        if (!resolve || component == u"." || component == u"..")
            host = JoinPath(host, ToUtf8(component));
        else
            host = JoinPath(host, ResolveComponent(host, component));
    }
    return host;
}

// Sharing modes. Every open holds shared locks on marker bytes far beyond any
// data: one per access it has and one per access it refuses to others. An open
// is refused when another open refuses one of its accesses or has an access it
// refuses. It marks first and checks afterwards, so that two racing opens may
// both be refused (and retry) but never both be let in.
// The first marker byte; the others follow it in the order of the bits below.
constexpr off_t kMarkHasRead = 0x7FFFFF00;

// The markers as bits, bit i standing for the marker kMarkHasRead + i.
constexpr unsigned kHasRead = 1;
constexpr unsigned kHasWrite = 2;
constexpr unsigned kDeniesRead = 4;
constexpr unsigned kDeniesWrite = 8;

struct flock MarkerRange(short type, off_t first, off_t count) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kMarkHasRead + first;
    lock.l_len = count;
    return lock;
}

// Calls act(first, count) for each run of adjacent markers in the mask, in
// marker order, until it answers false; gives false when one did.
template <typename Act> bool ForEachMarkerRun(unsigned mask, Act act) {
    for (off_t i = 0; i < 4;) {
        if ((mask & (1u << i)) == 0) {
            ++i;
            continue;
        }
        off_t count = 1;
        while (i + count < 4 && (mask & (1u << (i + count))) != 0)
            ++count;
        if (!act(i, count))
            return false;
        i += count;
    }
    return true;
}

// Marks the open with shared locks on the markers of the mask, one call per
// run of adjacent markers; false when the run holding the first marker could
// not be locked.
bool LockMarkers(int fd, unsigned mask) {
    bool first = true;
    return ForEachMarkerRun(mask, [&](off_t start, off_t count) {
        struct flock lock = MarkerRange(F_RDLCK, start, count);
        const bool locked = fcntl(fd, F_OFD_SETLK, &lock) == 0;
        // Later runs are best effort, as the first tells whether the file
        // system has these locks at all.
        const bool go = locked || !first;
        first = false;
        return go;
    });
}

// Whether another open holds any marker of the mask: a write lock there
// would conflict.
bool MarkersHeldElsewhere(int fd, unsigned mask) {
    return !ForEachMarkerRun(mask, [&](off_t start, off_t count) {
        struct flock lock = MarkerRange(F_WRLCK, start, count);
        if (fcntl(fd, F_OFD_GETLK, &lock) != 0)
            return true;
        return lock.l_type == F_UNLCK;
    });
}

bool ClaimSharing(int fd, PlatFileAccess access, PlatFileShare share) {
    bool writes = access == PlatFileAccess::ReadWrite;
    bool deniesRead = share == PlatFileShare::None;
    bool deniesWrite = share != PlatFileShare::ReadWrite;
    unsigned marks = kHasRead | (writes ? kHasWrite : 0) | (deniesRead ? kDeniesRead : 0) |
                     (deniesWrite ? kDeniesWrite : 0);
    // A file system without these locks gives no sharing control at all;
    // the open then goes ahead as it would on a single station.
    if (!LockMarkers(fd, marks))
        return true;
    // Refused when another open refuses one of our accesses or has an access
    // we refuse.
    unsigned conflicts = kDeniesRead | (writes ? kDeniesWrite : 0) | (deniesRead ? kHasRead : 0) |
                         (deniesWrite ? kHasWrite : 0);
    return !MarkersHeldElsewhere(fd, conflicts);
}

} // namespace

std::string PlatMapPath(const char16_t* path) {
    if (path == nullptr)
        return std::string();
    std::u16string text(path);
    return MapComponents(text, text.size());
}

int32_t PlatOpenFile(const char16_t* path, PlatFileAccess access, PlatFileShare share,
                     PlatFileCreate create, PlatFileHint hint) {
    if (path == nullptr || path[0] == 0)
        return -1;
    std::u16string text(path);
    int flags = O_CLOEXEC | (access == PlatFileAccess::Read ? O_RDONLY : O_RDWR);
    if (create == PlatFileCreate::OpenAlways)
        flags |= O_CREAT;
    auto openHost = [flags](const std::string& host) {
        int fd;
        do {
            fd = open(host.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        return fd;
    };
    // A file that exists as written opens without looking at each folder;
    // only a miss needs the case-insensitive mapping. A creating open always
    // maps, so that it never makes a second spelling of an existing name.
    int fd = -1;
    if (create != PlatFileCreate::OpenAlways)
        fd = openHost(MapComponents(text, text.size(), false));
    if (fd < 0)
        fd = openHost(MapComponents(text, text.size()));
    if (fd < 0)
        return -1;
    // An open for writing refuses a folder by itself (EISDIR).
    struct stat st;
    if ((access == PlatFileAccess::Read && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) ||
        !ClaimSharing(fd, access, share)) {
        close(fd);
        return -1;
    }
    if (hint == PlatFileHint::Sequential)
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    else if (hint == PlatFileHint::RandomAccess)
        posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    return fd;
}

void PlatCloseFile(int32_t file) {
    if (file >= 0)
        close(file);
}

int32_t PlatReadFile(int32_t file, void* buffer, uint32_t count) {
    auto* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = read(file, out + done, std::min<uint32_t>(count - done, 0x40000000));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done > 0 ? static_cast<int32_t>(done) : -1;
        if (n == 0)
            break;
        done += static_cast<uint32_t>(n);
    }
    return static_cast<int32_t>(done);
}

int32_t PlatWriteFile(int32_t file, const void* buffer, uint32_t count) {
    const auto* in = static_cast<const char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = write(file, in + done, std::min<uint32_t>(count - done, 0x40000000));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return done > 0 ? static_cast<int32_t>(done) : -1;
        done += static_cast<uint32_t>(n);
    }
    return static_cast<int32_t>(done);
}

int32_t PlatWriteFileGathered(int32_t file, const PlatWritePiece* pieces, int32_t pieceCount) {
    constexpr int32_t kMaxPieces = 64;
    if (pieceCount < 0 || pieceCount > kMaxPieces)
        return -1;
    iovec parts[kMaxPieces];
    int32_t used = 0;
    uint64_t total = 0;
    for (int32_t i = 0; i < pieceCount; ++i) {
        if (pieces[i].count == 0)
            continue;
        parts[used].iov_base = const_cast<void*>(pieces[i].bytes);
        parts[used].iov_len = pieces[i].count;
        total += pieces[i].count;
        ++used;
    }
    if (total > 0x40000000)
        return -1;
    uint64_t done = 0;
    int32_t first = 0;
    while (first < used) {
        ssize_t n = writev(file, parts + first, used - first);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return done > 0 ? static_cast<int32_t>(done) : -1;
        done += static_cast<uint64_t>(n);
        // A short write goes on from the first byte not taken.
        for (size_t left = static_cast<size_t>(n); first < used && left > 0;) {
            if (left >= parts[first].iov_len) {
                left -= parts[first].iov_len;
                ++first;
            } else {
                parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
                parts[first].iov_len -= left;
                left = 0;
            }
        }
    }
    return static_cast<int32_t>(done);
}

int64_t PlatGetFileSize(int32_t file) {
    struct stat st;
    if (fstat(file, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

int64_t PlatSeekFile(int32_t file, int64_t offset, PlatSeekFrom from) {
    off_t pos = lseek(file, offset, from == PlatSeekFrom::Start ? SEEK_SET : SEEK_END);
    return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

int32_t PlatSetFileLength(int32_t file, int64_t length) {
    int rc;
    do {
        rc = ftruncate(file, length);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 1 : 0;
}

int32_t PlatCopyFileMode(int32_t from, int32_t to) {
    struct stat st;
    if (from < 0 || to < 0 || fstat(from, &st) != 0)
        return 0;
    return fchmod(to, st.st_mode & 07777) == 0 ? 1 : 0;
}

int32_t PlatCloseFileChecked(int32_t file) {
    if (file < 0)
        return 0;
    // The descriptor is gone whatever close answers, EINTR included.
    return close(file) == 0 ? 1 : 0;
}

int32_t PlatReplaceFile(const char16_t* from, const char16_t* to) {
    if (from == nullptr || to == nullptr)
        return 0;
    return rename(PlatMapPath(from).c_str(), PlatMapPath(to).c_str()) == 0 ? 1 : 0;
}

int32_t PlatDeleteFile(const char16_t* path) {
    if (path == nullptr)
        return 0;
    return unlink(PlatMapPath(path).c_str()) == 0 ? 1 : 0;
}

struct PlatFileSearch {
    std::vector<PlatFindData> entries;
    size_t next = 0;
};

PlatFileSearch* PlatFindFirstFile(const char16_t* pattern, PlatFindData* out) {
    if (pattern == nullptr || out == nullptr)
        return nullptr;
    std::u16string text(pattern);
    size_t cut = text.size();
    while (cut > 0 && !IsSeparator(text[cut - 1]))
        --cut;
    std::u16string namePattern = text.substr(cut);
    if (namePattern.empty())
        return nullptr;
    // The folder part keeps its leading separator when it is the root.
    std::string folder = cut > 0 ? MapComponents(text, cut) : std::string();
    if (cut > 0 && folder.empty())
        folder = "/";
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return nullptr;
    auto* search = new PlatFileSearch;
    while (dirent* entry = readdir(dir)) {
        std::u16string name = FromUtf8(entry->d_name);
        if (!WildcardMatch(namePattern, name))
            continue;
        PlatFindData data;
        data.name = name;
        struct stat st;
        std::string full = JoinPath(folder, entry->d_name);
        if (stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            data.attributes = kPlatAttrDirectory;
        search->entries.push_back(std::move(data));
    }
    closedir(dir);
    std::sort(search->entries.begin(), search->entries.end(),
              [](const PlatFindData& a, const PlatFindData& b) { return a.name < b.name; });
    if (search->entries.empty()) {
        delete search;
        return nullptr;
    }
    *out = search->entries[0];
    search->next = 1;
    return search;
}

bool PlatFindNextFile(PlatFileSearch* search, PlatFindData* out) {
    if (search == nullptr || out == nullptr || search->next >= search->entries.size())
        return false;
    *out = search->entries[search->next++];
    return true;
}

void PlatFindClose(PlatFileSearch* search) {
    delete search;
}
