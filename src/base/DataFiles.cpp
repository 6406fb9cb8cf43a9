#include "base/DataFiles.h"

#include "base/MessageHook.h"
#include "base/Numbers.h"
#include "base/Shutdown.h"
#include "base/Text.h"
#include "platform/Clock.h"
#include "platform/Files.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

std::u16string g_dataFolder;
std::u16string g_commonFolder;
std::u16string g_shareDisk;

namespace {

uint32_t g_scrambleOffset = kDefaultScrambleOffset;

constexpr uint32_t kRetryMilliseconds = 100;

// Finishes a later save of the file still under way (CCacheSaveScope).
void WaitForPendingSave(const char* name);
// A save of the file failed: the scope that lives keeps its name with the
// place of the save among the scope's saves (outside a scope the user is
// told at once).
void NoteFailedSave(const char* name, uint64_t order);
// The place of a save about to be made among the saves of the scope that
// lives. UI thread only.
uint64_t NextSaveOrder();
constexpr uint32_t kGrowBlockBytes = 100000;

std::u16string WithBackslash(std::u16string folder) {
    if (!folder.empty())
        folder += u'\\';
    return folder;
}

std::u16string FullName(const char* name, int32_t inCommonFolder) {
    std::u16string full = inCommonFolder != 0 ? g_commonFolder : g_dataFolder;
    full += NarrowToWide(name);
    return full;
}

// The open of OpenDataFile and CreateDataFile: retries every 100 ms until the
// limit, then either gives -1 (quiet) or ends the program with a message.
int32_t OpenWithRetry(const char* name, int32_t exclusive, int32_t sequentialHint, int32_t append,
                      int32_t readOnly, int32_t timeoutSeconds, int32_t quiet,
                      int32_t inCommonFolder, PlatFileCreate create) {
    if (inCommonFolder == 0)
        WaitForPendingSave(name);
    int32_t limit = timeoutSeconds < 0 ? kDefaultOpenSeconds : timeoutSeconds;
    std::u16string full = FullName(name, inCommonFolder);
    PlatFileAccess access = readOnly != 0 ? PlatFileAccess::Read : PlatFileAccess::ReadWrite;
    PlatFileShare share = readOnly != 0 ? PlatFileShare::Read : PlatFileShare::ReadWrite;
    if (exclusive != 0)
        share = PlatFileShare::None;
    PlatFileHint hint = PlatFileHint::None;
    if (create == PlatFileCreate::OpenAlways && readOnly == 0)
        hint = sequentialHint != 0 ? PlatFileHint::Sequential : PlatFileHint::RandomAccess;

    int32_t start = GetNowSeconds();
    int32_t handle;
    for (;;) {
        handle = PlatOpenFile(full.c_str(), access, share, create, hint);
        if (handle != kNoFile)
            break;
        PlatSleep(kRetryMilliseconds);
        if (limit == 0 || GetNowSeconds() - start >= limit)
            break;
    }
    if (handle != kNoFile) {
        // A new open stands at the start already.
        if (append != 0)
            PlatSeekFile(handle, 0, PlatSeekFrom::End);
        return handle;
    }
    if (quiet == 0) {
        char text[kScratchBufferSize];
        std::snprintf(text, sizeof text, "ERROR OPENING %s FILE", name != nullptr ? name : "");
        ShowBaseMessage(text, -1);
        ShutdownApp(-1);
    }
    return kNoFile;
}

} // namespace

const char* WriteFailureText(const char* name, size_t others) {
    char* text = NextScratchBuffer();
    if (others == 0)
        std::snprintf(text, kScratchBufferSize, "ERROR WRITING %s FILE",
                      name != nullptr ? name : "");
    else
        std::snprintf(text, kScratchBufferSize, "ERROR WRITING %s FILE (+%zu)",
                      name != nullptr ? name : "", others);
    return text;
}

int32_t SetFolders(const char16_t* path, const char16_t* disk, const char16_t* directory) {
    std::u16string p = path != nullptr ? path : u"";
    std::u16string d = disk != nullptr ? disk : u"";
    std::u16string dir = directory != nullptr ? directory : u"";
    g_dataFolder = WithBackslash(d + p + dir);
    g_commonFolder = WithBackslash(d + p);
    g_shareDisk = d;
    return 1;
}

int32_t OpenDataFile(const char* name, int32_t exclusive, int32_t sequentialHint, int32_t append,
                     int32_t readOnly, int32_t timeoutSeconds, int32_t quiet,
                     int32_t inCommonFolder) {
    return OpenWithRetry(name, exclusive, sequentialHint, append, readOnly, timeoutSeconds, quiet,
                         inCommonFolder, PlatFileCreate::OpenExisting);
}

int32_t CreateDataFile(const char* name, int32_t exclusive, int32_t sequentialHint, int32_t append,
                       int32_t readOnly, int32_t timeoutSeconds, int32_t quiet,
                       int32_t inCommonFolder) {
    return OpenWithRetry(name, exclusive, sequentialHint, append, readOnly, timeoutSeconds, quiet,
                         inCommonFolder, PlatFileCreate::OpenAlways);
}

int32_t OpenDataFileTruncated(const char* name, int32_t exclusive, int32_t sequentialHint,
                              int32_t inCommonFolder) {
    int32_t handle = OpenDataFile(name, exclusive, sequentialHint, 1, 0, -1, 0, inCommonFolder);
    if (handle != kNoFile)
        SetDataFileLength(handle, 0);
    return handle;
}

int32_t ReadDataFile(int32_t handle, void* buffer, uint32_t count) {
    if (handle == kNoFile || buffer == nullptr)
        return -1;
    int32_t n = PlatReadFile(handle, buffer, count);
    return n < 0 ? 0 : n;
}

int32_t WriteDataFile(int32_t handle, const void* buffer, uint32_t count) {
    if (handle == kNoFile || buffer == nullptr)
        return -1;
    int32_t n = PlatWriteFile(handle, buffer, count);
    return n < 0 ? 0 : n;
}

int32_t WriteDataFilePieces(int32_t handle, const DataFilePiece* pieces, int32_t pieceCount) {
    if (handle == kNoFile || pieceCount < 0 || pieceCount > kMaxWritePieces)
        return -1;
    PlatWritePiece parts[kMaxWritePieces];
    for (int32_t i = 0; i < pieceCount; ++i)
        parts[i] = {pieces[i].bytes, pieces[i].count};
    int32_t n = PlatWriteFileGathered(handle, parts, pieceCount);
    return n < 0 ? 0 : n;
}

void CloseDataFile(int32_t handle) {
    if (handle != kNoFile)
        PlatCloseFile(handle);
}

int32_t IsFileHandleValid(int32_t handle) {
    return handle != kNoFile ? 1 : 0;
}

int64_t GetDataFileSize(int32_t handle) {
    if (handle == kNoFile)
        return -1;
    return PlatGetFileSize(handle);
}

void SeekDataFile(int32_t handle, int64_t position) {
    if (handle == kNoFile || position < 0)
        return;
    int64_t size = GetDataFileSize(handle);
    if (size >= 0 && position <= size)
        PlatSeekFile(handle, position, PlatSeekFrom::Start);
    else
        PlatSeekFile(handle, 0, PlatSeekFrom::End);
}

int64_t SetDataFileLength(int32_t handle, int64_t length) {
    int64_t size = GetDataFileSize(handle);
    if (handle == kNoFile || size == -1)
        return -1;
    if (size < length) {
        PlatSeekFile(handle, 0, PlatSeekFrom::End);
        static const std::vector<char> zeros(kGrowBlockBytes, 0);
        for (int64_t left = length - size; left > 0;) {
            uint32_t block = left < kGrowBlockBytes ? static_cast<uint32_t>(left) : kGrowBlockBytes;
            // A short write (a full disk) leaves the file shorter than asked:
            // report it rather than claim the length.
            if (PlatWriteFile(handle, zeros.data(), block) != static_cast<int32_t>(block))
                return -1;
            left -= block;
        }
        return length;
    }
    PlatSeekFile(handle, length, PlatSeekFrom::Start);
    // A cut the platform refuses (a handle without write access) is reported
    // as a short growth is.
    if (PlatSetFileLength(handle, length) == 0)
        return -1;
    return length;
}

int32_t DataFileExists(const char* name, int32_t inCommonFolder) {
    std::u16string full = FullName(name, inCommonFolder);
    PlatFindData found;
    PlatFileSearch* search = PlatFindFirstFile(full.c_str(), &found);
    if (search == nullptr)
        return 0;
    PlatFindClose(search);
    return 1;
}

namespace {

// The first attempt of the exclusive open of an existing cache file in the
// station data folder, as OpenDataFile makes it. A cache file is nearly
// always there and free, and then this is the whole open; when it fails, the
// caller takes the usual way (is the file there at all, then the open with
// its retries), so a missing or locked file behaves exactly as before.
int32_t OpenCacheFileAtOnce(const char* name, int32_t exclusive, int32_t readOnly) {
    if (name == nullptr)
        return kNoFile;
    const std::u16string full = FullName(name, 0);
    PlatFileShare share = readOnly != 0 ? PlatFileShare::Read : PlatFileShare::ReadWrite;
    if (exclusive != 0)
        share = PlatFileShare::None;
    return PlatOpenFile(full.c_str(),
                        readOnly != 0 ? PlatFileAccess::Read : PlatFileAccess::ReadWrite, share,
                        PlatFileCreate::OpenExisting, PlatFileHint::None);
}

// A cache file a batch holds: its descriptor (kNoFile when the file was found
// missing), whether it is open for writing, and where the descriptor stands
// (-1 when not known).
struct HeldCacheFile {
    std::string name;
    int32_t handle = kNoFile;
    bool writable = false;
    int64_t position = 0;
};

// More distinct files than this in one batch are opened and closed as
// without a batch.
constexpr size_t kBatchFiles = 32;

struct CacheBatch {
    int32_t depth = 0;
    std::vector<HeldCacheFile> files;
};

CacheBatch& Batch() {
    static CacheBatch batch;
    return batch;
}

// Cache file names come in one spelling each, but the folder matches any
// case, so the batch does too: a second open of one file would wait for the
// batch's own hold.
bool SameName(const std::string& held, const char* name) {
    size_t i = 0;
    for (; i < held.size() && name[i] != 0; ++i) {
        char a = held[i], b = name[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return i == held.size() && name[i] == 0;
}

HeldCacheFile* FindHeld(const char* name) {
    for (HeldCacheFile& file : Batch().files)
        if (SameName(file.name, name))
            return &file;
    return nullptr;
}

// The batch's entry for the file, opened as the cache helpers open it when
// the batch does not hold it yet: exclusively, for writing when writable,
// created when create. Null outside a batch or when the batch is full.
HeldCacheFile* HoldInBatch(const char* name, bool writable, bool create) {
    CacheBatch& batch = Batch();
    if (batch.depth == 0 || name == nullptr)
        return nullptr;
    HeldCacheFile* held = FindHeld(name);
    if (held != nullptr && (held->handle == kNoFile ? !create : held->writable || !writable))
        return held;
    if (held == nullptr) {
        if (batch.files.size() >= kBatchFiles)
            return nullptr;
        batch.files.push_back(HeldCacheFile{name, kNoFile, false, 0});
        held = &batch.files.back();
    }
    // A read-only hold is given up for the writing open.
    CloseDataFile(held->handle);
    held->handle = create ? CreateDataFile(name, 1, 0, 0, 0, -1, 0, 0)
                          : OpenCacheFile(name, 1, writable ? 0 : 1);
    held->writable = writable && held->handle != kNoFile;
    held->position = 0;
    return held;
}

// Takes the file out of the batch: its descriptor, or kNoFile.
int32_t ReleaseFromBatch(const char* name, bool* known) {
    *known = false;
    CacheBatch& batch = Batch();
    for (size_t i = 0; i < batch.files.size(); ++i) {
        if (!SameName(batch.files[i].name, name))
            continue;
        int32_t handle = batch.files[i].handle;
        if (handle != kNoFile && !batch.files[i].writable) {
            CloseDataFile(handle);
            handle = kNoFile;
        } else {
            *known = true;
        }
        batch.files.erase(batch.files.begin() + static_cast<std::ptrdiff_t>(i));
        return handle;
    }
    return kNoFile;
}

// Moves the descriptor to the position unless it stands there already; false
// when the move failed.
bool MoveTo(int32_t file, int64_t position, int64_t* at) {
    if (*at == position)
        return true;
    *at = PlatSeekFile(file, position, PlatSeekFrom::Start);
    return *at == position;
}

// A run of zeros shorter than this at the end of a whole-file save is
// written with the rest.
constexpr uint32_t kShortestUnwrittenZeros = 4096;

// The bytes of the buffer up to its trailing run of zeros, when that run is
// long; else size.
uint32_t WithoutTrailingZeros(const uint8_t* bytes, uint32_t size) {
    const auto end = static_cast<uint32_t>(LengthWithoutTrailingZeros(bytes, size));
    return size - end >= kShortestUnwrittenZeros ? end : size;
}

// The descriptors of replaced files wait here for their last close, which
// the worker makes. The savers push (under a lock: the UI thread and the
// save worker of a CCacheSaveScope), the worker pops; when the ring is full
// (or the worker could not start, or this is a forked copy of the program
// whose worker did not come along) the caller closes the file itself.
struct ReplacedFiles {
    static constexpr uint32_t kSlots = 64;
    std::atomic<int32_t> slots[kSlots];
    std::atomic<uint32_t> pushed{0};
    std::atomic<uint32_t> popped{0};

    void Work() {
        for (;;) {
            const uint32_t at = popped.load(std::memory_order_relaxed);
            const uint32_t end = pushed.load(std::memory_order_acquire);
            if (at == end) {
                pushed.wait(end, std::memory_order_acquire);
                continue;
            }
            PlatCloseFile(slots[at % kSlots].load(std::memory_order_relaxed));
            popped.store(at + 1, std::memory_order_release);
        }
    }

    std::mutex pushing;

    bool Push(int32_t handle) {
        std::lock_guard<std::mutex> lock(pushing);
        const uint32_t at = pushed.load(std::memory_order_relaxed);
        if (at - popped.load(std::memory_order_acquire) >= kSlots)
            return false;
        slots[at % kSlots].store(handle, std::memory_order_relaxed);
        pushed.store(at + 1, std::memory_order_release);
        pushed.notify_one();
        return true;
    }
};

// The worker lives as long as the program; it is made at the first replace.
ReplacedFiles* StartReplacedFiles() {
    auto* files = new ReplacedFiles;
    try {
        std::thread([files] { files->Work(); }).detach();
    } catch (const std::system_error&) {
        delete files;
        return nullptr;
    }
    return files;
}

void CloseReplacedFile(int32_t handle) {
    if (handle == kNoFile)
        return;
    static ReplacedFiles* const files = StartReplacedFiles();
    if (files == nullptr || !files->Push(handle))
        CloseDataFile(handle);
}

// A whole-file save once the file itself is held: the paths of the file and
// of the sibling the new bytes go to first.
struct WholeFileSave {
    std::string name;
    std::string sibling;
    std::u16string siblingPath;
    std::u16string path;
    const void* bytes = nullptr;
    uint32_t size = 0;
    // How many of the bytes are written, the rest being the file's growth
    // to its size; kUnknown: found at the writing.
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    uint32_t written = kUnknown;
    int32_t held = kNoFile;
    uint64_t order = 0; // among the scope's saves
};

WholeFileSave BeginWholeFileSave(const char* name, const void* buffer, uint32_t size) {
    WholeFileSave save;
    // Holding the file itself waits out another station's open, as every
    // save of a data file does; a batch's writing hold serves for it.
    bool known = false;
    save.held = ReleaseFromBatch(name, &known);
    if (!known)
        save.held = OpenCacheFile(name, 1, 0);
    save.name = name;
    save.sibling = save.name + ".new";
    save.siblingPath = FullName(save.sibling.c_str(), 0);
    save.path = FullName(name, 0);
    save.bytes = buffer;
    save.size = size;
    save.order = NextSaveOrder();
    return save;
}

// The sibling opened and emptied at once, when nothing else holds it (a
// sibling left by an earlier stop is emptied); else kNoFile. Plain platform
// calls only, so that the save's worker can make it.
int32_t OpenSiblingAtOnce(const WholeFileSave& save) {
    int32_t file =
        PlatOpenFile(save.siblingPath.c_str(), PlatFileAccess::ReadWrite, PlatFileShare::None,
                     PlatFileCreate::OpenAlways, PlatFileHint::Sequential);
    if (file != kNoFile && GetDataFileSize(file) != 0 && PlatSetFileLength(file, 0) == 0) {
        CloseDataFile(file);
        file = kNoFile;
    }
    return file;
}

// Writes the bytes to the open sibling, closes it and puts it in the file's
// place; 1 on success, else the sibling is deleted and the file stays. Plain
// platform calls only.
int32_t WriteAndSwap(const WholeFileSave& save, int32_t file) {
    // The zeros the bytes end with are left to the file's growth to its
    // size, which reads them back as zeros, instead of being written: most
    // cache files end in a long run of empty records.
    const uint32_t written =
        save.written != WholeFileSave::kUnknown
            ? save.written
            : WithoutTrailingZeros(static_cast<const uint8_t*>(save.bytes), save.size);
    // An empty copy has no bytes to point at.
    int32_t ok =
        written == 0 || WriteDataFile(file, save.bytes, written) == static_cast<int32_t>(written)
            ? 1
            : 0;
    if (ok != 0 && written < save.size)
        ok = PlatSetFileLength(file, save.size);
    // The new file takes the old one's place with the old one's mode (a file
    // kept private stays private); a new file keeps the mode it was made with.
    if (ok != 0 && save.held != kNoFile)
        PlatCopyFileMode(save.held, file);
    if (PlatCloseFileChecked(file) == 0)
        ok = 0;
    if (ok != 0)
        ok = PlatReplaceFile(save.siblingPath.c_str(), save.path.c_str());
    if (ok == 0)
        PlatDeleteFile(save.siblingPath.c_str());
    return ok;
}

// The rest of the save on the UI thread, from the sibling opened at once
// (or kNoFile): a sibling that could not be opened (held elsewhere) is
// replaced by a new one; the replaced file's last close goes to the closing
// worker. 1 on success.
int32_t FinishWholeFileSave(const WholeFileSave& save, int32_t file, bool closeHere = false) {
    if (file == kNoFile) {
        PlatDeleteFile(save.siblingPath.c_str());
        file = CreateDataFile(save.sibling.c_str(), 1, 1, 0, 0, -1, 1, 0);
    }
    const int32_t ok = file != kNoFile ? WriteAndSwap(save, file) : 0;
    if (ok != 0 && !closeHere)
        CloseReplacedFile(save.held);
    else
        CloseDataFile(save.held);
    if (ok == 0)
        NoteFailedSave(save.name.c_str(), save.order);
    return ok;
}

// A save handed to the scope's worker. The worker sets the state once; the
// UI thread reads it under the scope's lock.
struct PendingSave {
    enum class State { Waiting, Written, LeftToCaller };
    WholeFileSave save;
    std::vector<uint8_t> copy; // the bytes, when the caller changes its own at once
    State state = State::Waiting;
    bool finished = false; // UI thread only
};

// The later saves of the scope that lives, and its worker: it takes the
// saves in the order they came, writes each one whose sibling opens at once
// and leaves the others (which may wait and retry) to the UI thread.
struct SaveScope {
    int32_t depth = 0;
    bool cannotStart = false;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::unique_ptr<PendingSave>> saves; // appended under the lock
    size_t handedOut = 0;                            // the worker's next, under the lock
    bool ending = false;
    std::thread worker;
    // The files whose save failed while the scope lived, under the lock,
    // each with the place of its save among the scope's saves.
    struct FailedSave {
        std::string name;
        uint64_t order;
    };
    std::vector<FailedSave> failures;
    uint64_t savesMade = 0; // UI thread only

    void Work() {
        for (;;) {
            PendingSave* pending = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return ending || handedOut < saves.size(); });
                if (handedOut == saves.size())
                    return;
                pending = saves[handedOut].get();
            }
            PendingSave::State state = PendingSave::State::LeftToCaller;
            bool failed = false;
            const int32_t file = OpenSiblingAtOnce(pending->save);
            if (file != kNoFile) {
                if (WriteAndSwap(pending->save, file) != 0) {
                    CloseReplacedFile(pending->save.held);
                } else {
                    CloseDataFile(pending->save.held);
                    failed = true;
                }
                state = PendingSave::State::Written;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                pending->state = state;
                if (failed)
                    failures.push_back({pending->save.name, pending->save.order});
                ++handedOut;
            }
            wake.notify_all();
        }
    }
};

// Never destroyed: a program that ends inside a scope (a fatal error of a
// later request) must not wait for, or trip over, a worker still running.
// A save cut short there leaves the previous file whole.
SaveScope& Scope() {
    static SaveScope* const scope = new SaveScope;
    return *scope;
}

// Waits for the worker's part of the save, then makes the caller's part.
void FinishPendingSave(PendingSave& pending) {
    if (pending.finished)
        return;
    SaveScope& scope = Scope();
    PendingSave::State state;
    {
        std::unique_lock<std::mutex> lock(scope.mutex);
        scope.wake.wait(lock, [&pending] { return pending.state != PendingSave::State::Waiting; });
        state = pending.state;
    }
    pending.finished = true;
    if (state == PendingSave::State::LeftToCaller)
        FinishWholeFileSave(pending.save, kNoFile);
}

void NoteFailedSave(const char* name, uint64_t order) {
    if (name == nullptr)
        return;
    SaveScope& scope = Scope();
    if (scope.depth == 0) {
        ShowBaseMessage(WriteFailureText(name, 0), -1);
        return;
    }
    std::lock_guard<std::mutex> lock(scope.mutex);
    scope.failures.push_back({name, order});
}

uint64_t NextSaveOrder() {
    return Scope().savesMade++;
}

// The scope's failed saves, each file once: the first is the one whose save
// was made first, whichever thread found the failure first.
void ReportScopeFailures(std::vector<SaveScope::FailedSave>& failed) {
    std::stable_sort(failed.begin(), failed.end(),
                     [](const SaveScope::FailedSave& a, const SaveScope::FailedSave& b) {
                         return a.order < b.order;
                     });
    size_t files = 0;
    for (size_t i = 0; i < failed.size(); ++i) {
        bool seen = false;
        for (size_t k = 0; k < i && !seen; ++k)
            seen = SameName(failed[k].name, failed[i].name.c_str());
        files += seen ? 0 : 1;
    }
    if (files > 0)
        ShowBaseMessage(WriteFailureText(failed.front().name.c_str(), files - 1), -1);
}

// Before a data file is opened: a later save of it still under way is
// finished first, so that the open neither meets the save's own hold nor
// sees the file before its new bytes.
void WaitForPendingSave(const char* name) {
    SaveScope& scope = Scope();
    if (scope.saves.empty() || name == nullptr)
        return;
    for (const std::unique_ptr<PendingSave>& pending : scope.saves)
        if (!pending->finished && SameName(pending->save.name, name))
            FinishPendingSave(*pending);
}

} // namespace

CCacheFileBatch::CCacheFileBatch() {
    CacheBatch& batch = Batch();
    // The entries stay where they are while the batch lives.
    if (batch.depth++ == 0)
        batch.files.reserve(kBatchFiles);
}

CCacheFileBatch::~CCacheFileBatch() {
    CacheBatch& batch = Batch();
    if (--batch.depth > 0)
        return;
    for (const HeldCacheFile& file : batch.files)
        CloseDataFile(file.handle);
    batch.files.clear();
}

int32_t OpenCacheFile(const char* name, int32_t exclusive, int32_t readOnly) {
    WaitForPendingSave(name);
    int32_t file = OpenCacheFileAtOnce(name, exclusive, readOnly);
    if (file == kNoFile && DataFileExists(name, 0) != 0)
        file = OpenDataFile(name, exclusive, 0, 0, readOnly, -1, 0, 0);
    return file;
}

int64_t GetCacheFileSize(const char* name) {
    if (HeldCacheFile* held = HoldInBatch(name, false, false))
        return held->handle == kNoFile ? -1 : GetDataFileSize(held->handle);
    int32_t file = OpenCacheFile(name, 0, 1);
    if (file == kNoFile)
        return -1;
    int64_t size = GetDataFileSize(file);
    CloseDataFile(file);
    return size;
}

int32_t LoadCacheFile(const char* name, void* buffer, uint32_t size, int64_t offset) {
    const int32_t read = ReadCacheFile(name, buffer, size, offset);
    // What the file does not hold reads as zeros, never as stale bytes of an
    // earlier load.
    if (buffer != nullptr && static_cast<uint32_t>(read) < size)
        std::memset(static_cast<uint8_t*>(buffer) + read, 0, size - static_cast<uint32_t>(read));
    return read;
}

int32_t ReadCacheFile(const char* name, void* buffer, uint32_t size, int64_t offset) {
    if (buffer == nullptr)
        return 0;
    HeldCacheFile* held = HoldInBatch(name, false, false);
    int64_t position = 0; // a new open stands at the start
    int32_t file = held != nullptr ? held->handle : OpenCacheFile(name, 1, 1);
    int64_t* at = held != nullptr ? &held->position : &position;
    int32_t read = 0;
    // A section that starts beyond the end of the file reads nothing.
    if (file != kNoFile && offset >= 0 && MoveTo(file, offset, at)) {
        read = ReadDataFile(file, buffer, size);
        if (read < 0)
            read = 0;
        *at = offset + read;
    }
    if (held == nullptr)
        CloseDataFile(file);
    return read;
}

int32_t SaveCacheFile(const char* name, const void* buffer, uint32_t size) {
    if (buffer == nullptr || name == nullptr)
        return 0;
    WaitForPendingSave(name);
    WholeFileSave save = BeginWholeFileSave(name, buffer, size);
    return FinishWholeFileSave(save, OpenSiblingAtOnce(save));
}

int32_t SaveSmallCacheFile(const char* name, const void* buffer, uint32_t size) {
    if (buffer == nullptr || name == nullptr)
        return 0;
    WaitForPendingSave(name);
    WholeFileSave save = BeginWholeFileSave(name, buffer, size);
    return FinishWholeFileSave(save, OpenSiblingAtOnce(save), true);
}

namespace {

void SaveLater(const char* name, const void* buffer, uint32_t size, bool copy) {
    SaveScope& scope = Scope();
    if (scope.depth == 0 || scope.cannotStart || buffer == nullptr || name == nullptr) {
        SaveCacheFile(name, buffer, size);
        return;
    }
    WaitForPendingSave(name);
    auto pending = std::make_unique<PendingSave>();
    pending->save = BeginWholeFileSave(name, buffer, size);
    if (copy) {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        pending->copy.assign(bytes, bytes + LengthWithoutTrailingZeros(bytes, size));
        // The zeros after the copied bytes are the file's growth to its size.
        pending->save.bytes = pending->copy.data();
        pending->save.written = static_cast<uint32_t>(pending->copy.size());
    }
    if (!scope.worker.joinable()) {
        try {
            scope.worker = std::thread([&scope] { scope.Work(); });
        } catch (const std::system_error&) {
            scope.cannotStart = true;
            FinishWholeFileSave(pending->save, OpenSiblingAtOnce(pending->save));
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(scope.mutex);
        scope.saves.push_back(std::move(pending));
    }
    scope.wake.notify_all();
}

} // namespace

void SaveCacheFileLater(const char* name, const void* buffer, uint32_t size) {
    SaveLater(name, buffer, size, false);
}

void SaveCacheFileCopyLater(const char* name, const void* buffer, uint32_t size) {
    SaveLater(name, buffer, size, true);
}

CCacheSaveScope::CCacheSaveScope() {
    ++Scope().depth;
}

CCacheSaveScope::~CCacheSaveScope() {
    SaveScope& scope = Scope();
    if (--scope.depth > 0)
        return;
    if (scope.worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(scope.mutex);
            scope.ending = true;
        }
        scope.wake.notify_all();
        scope.worker.join();
    }
    for (const std::unique_ptr<PendingSave>& pending : scope.saves)
        FinishPendingSave(*pending);
    scope.saves.clear();
    // The worker has ended: the names are the UI thread's alone now.
    ReportScopeFailures(scope.failures);
    scope.failures.clear();
    scope.savesMade = 0;
    scope.handedOut = 0;
    scope.ending = false;
    scope.cannotStart = false;
}

bool CCacheSaveScope::SaveFailed(const char* name) {
    if (name == nullptr)
        return false;
    WaitForPendingSave(name);
    SaveScope& scope = Scope();
    std::lock_guard<std::mutex> lock(scope.mutex);
    for (const SaveScope::FailedSave& failed : scope.failures)
        if (SameName(failed.name, name))
            return true;
    return false;
}

int32_t SaveCacheSection(const char* name, int64_t offset, const void* buffer, uint32_t size,
                         int64_t fileSize) {
    if (buffer == nullptr || offset < 0)
        return 0;
    HeldCacheFile* held = HoldInBatch(name, true, true);
    int64_t position = 0;
    int32_t file = held != nullptr ? held->handle : CreateDataFile(name, 1, 0, 0, 0, -1, 0, 0);
    int64_t* at = held != nullptr ? &held->position : &position;
    if (file == kNoFile) {
        NoteFailedSave(name, NextSaveOrder());
        return 0;
    }
    int32_t ok = 1;
    int64_t wanted = fileSize > offset + size ? fileSize : offset + static_cast<int64_t>(size);
    if (GetDataFileSize(file) < wanted) {
        *at = -1;
        if (SetDataFileLength(file, wanted) != wanted)
            ok = 0;
    }
    if (ok != 0 && MoveTo(file, offset, at)) {
        ok = WriteDataFile(file, buffer, size) == static_cast<int32_t>(size) ? 1 : 0;
        *at = ok != 0 ? offset + size : -1;
    } else {
        ok = 0;
    }
    if (held == nullptr)
        CloseDataFile(file);
    if (ok == 0)
        NoteFailedSave(name, NextSaveOrder());
    return ok;
}

void SetScrambleOffset(uint32_t offset) {
    g_scrambleOffset = offset;
}

uint32_t GetScrambleOffset() {
    return g_scrambleOffset;
}

namespace {
// The low 8 bits of (i + K) squared; unsigned arithmetic keeps them exact.
uint8_t ScrambleStep(int32_t i) {
    uint32_t v = static_cast<uint32_t>(i) + g_scrambleOffset;
    return static_cast<uint8_t>(v * v);
}
} // namespace

int32_t ScrambleBytes(uint8_t* buffer, int32_t length) {
    if (buffer == nullptr)
        return 0;
    for (int32_t i = 0; i < length; ++i)
        buffer[i] = static_cast<uint8_t>(buffer[i] + ScrambleStep(i));
    return 1;
}

int32_t UnscrambleBytes(uint8_t* buffer, int32_t length) {
    if (buffer == nullptr)
        return 0;
    for (int32_t i = 0; i < length; ++i)
        buffer[i] = static_cast<uint8_t>(buffer[i] - ScrambleStep(i));
    return 1;
}

size_t LengthWithoutTrailingZeros(const uint8_t* bytes, size_t size) {
    // Cache files end in long runs of empty records: whole blocks of zeros
    // are passed with one comparison each, the last bytes one by one.
    static const uint8_t kZeros[256] = {};
    size_t end = size;
    while (end >= sizeof kZeros &&
           std::memcmp(bytes + end - sizeof kZeros, kZeros, sizeof kZeros) == 0)
        end -= sizeof kZeros;
    while (end > 0 && bytes[end - 1] == 0)
        --end;
    return end;
}
