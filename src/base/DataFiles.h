#pragma once
// The station data folder and the common folder, and the file operations that
// every table uses on its data files. Both folders normally lie on the server's
// share, so an open can meet a file that another station or the back office
// holds: opens retry every 100 ms until their time limit. UI thread only,
// except IsFileHandleValid.
#include <cstddef>
#include <cstdint>
#include <string>

// Disk + Path + Directory, and Disk + Path, each followed by a backslash when
// not empty; and the share root (Disk) itself.
extern std::u16string g_dataFolder;
extern std::u16string g_commonFolder;
extern std::u16string g_shareDisk;

int32_t SetFolders(const char16_t* path, const char16_t* disk, const char16_t* directory);

// A data file handle; kNoFile is what every failed open returns.
constexpr int32_t kNoFile = -1;
// The time limit of an open given a negative timeoutSeconds.
constexpr int32_t kDefaultOpenSeconds = 60;

// Opens an existing file. readOnly: read access, others may read; otherwise
// read and write access, others may read and write; exclusive: others may do
// neither. When the limit passes: quiet gives -1, else "ERROR OPENING %s FILE"
// is shown and the program ends. sequentialHint is ignored.
int32_t OpenDataFile(const char* name, int32_t exclusive, int32_t sequentialHint, int32_t append,
                     int32_t readOnly, int32_t timeoutSeconds, int32_t quiet,
                     int32_t inCommonFolder);
// The same, creating a missing file empty.
int32_t CreateDataFile(const char* name, int32_t exclusive, int32_t sequentialHint, int32_t append,
                       int32_t readOnly, int32_t timeoutSeconds, int32_t quiet,
                       int32_t inCommonFolder);
// Opens an existing file for reading and writing and cuts it to length 0.
int32_t OpenDataFileTruncated(const char* name, int32_t exclusive, int32_t sequentialHint,
                              int32_t inCommonFolder);

// What tells the user that a file could not be written (a full disk):
// "ERROR WRITING %s FILE" with its name, followed by " (+N)" when N other
// files could not be written either; a scratch buffer (base/Text.h).
const char* WriteFailureText(const char* name, size_t others);

// The length of the bytes up to and with the last one that is not zero.
size_t LengthWithoutTrailingZeros(const uint8_t* bytes, size_t size);

// Bytes read or written; -1 for the handle -1 or a null buffer.
int32_t ReadDataFile(int32_t handle, void* buffer, uint32_t count);
int32_t WriteDataFile(int32_t handle, const void* buffer, uint32_t count);
// Writes the pieces one after the other, in one call where the file takes
// them whole (an appending open then adds them as one run); bytes written in
// all, -1 for the handle -1 or more than kMaxWritePieces pieces.
struct DataFilePiece {
    const void* bytes;
    uint32_t count;
};
constexpr int32_t kMaxWritePieces = 64;
int32_t WriteDataFilePieces(int32_t handle, const DataFilePiece* pieces, int32_t pieceCount);
void CloseDataFile(int32_t handle);
int32_t IsFileHandleValid(int32_t handle);
int64_t GetDataFileSize(int32_t handle);
// Moves to the position, or to the end when it lies beyond; a negative
// position changes nothing.
void SeekDataFile(int32_t handle, int64_t position);
// Grows (with zero bytes) or cuts the file; the position ends at the new end.
int64_t SetDataFileLength(int32_t handle, int64_t length);
// 1 when anything matches the name, which may hold wildcards.
int32_t DataFileExists(const char* name, int32_t inCommonFolder);

// The cache files of the reference tables, in the station data folder. A
// table that was never downloaded has no file yet, so a missing file is an
// empty table, not a fault; a file another station keeps locked still waits
// 60 s and then ends the program, as every open does.
//
// A save that cannot be written (a full disk) names its file to the user
// (WriteFailureText, without a time-out): at once outside a CCacheSaveScope; inside one, once
// when the scope ends, naming the file whose save was made first and
// counting the other files.
//
// Opens an existing cache file of the station data folder as OpenDataFile
// does with these flags and the default time limit; kNoFile when there is no
// such file. The open of a file that is there and free takes no look at the
// folder.
int32_t OpenCacheFile(const char* name, int32_t exclusive, int32_t readOnly);
// Reads size bytes at offset of the file into buffer, zero-filling what the
// file does not hold (all of it when the file is missing). Gives the bytes
// read: 0 for a missing file.
int32_t LoadCacheFile(const char* name, void* buffer, uint32_t size, int64_t offset);
// The same without the zero-filling, for a buffer known to be zero beyond
// what the file holds: its untouched pages stay untouched.
int32_t ReadCacheFile(const char* name, void* buffer, uint32_t size, int64_t offset);
// Replaces the whole file with size bytes. They go to a sibling file first,
// which then takes the file's place, so a failure or a stop half-way leaves
// the previous file whole. 1 on success; 0 when the bytes could not be
// written (the previous file stays). The replaced file's last close, which
// frees its content and may wait for the disk, runs on a worker thread.
int32_t SaveCacheFile(const char* name, const void* buffer, uint32_t size);
// SaveCacheFile for a small file saved often: the replaced file is closed
// at once, its close being cheap, so that saves in quick succession leave
// no descriptors waiting for the closing worker.
int32_t SaveSmallCacheFile(const char* name, const void* buffer, uint32_t size);
// SaveCacheFile for bytes that stay unchanged until the CCacheSaveScope that
// lives now ends. The file itself is held at once, as SaveCacheFile holds it
// (a file locked elsewhere still waits and ends the program); the new file is
// then written and put in its place on the scope's worker thread while the
// caller goes on. Outside a scope it is SaveCacheFile. Either way the outcome
// on disk is SaveCacheFile's, and a save that fails leaves the previous file
// whole.
void SaveCacheFileLater(const char* name, const void* buffer, uint32_t size);
// SaveCacheFileLater for a caller that changes its bytes at once: the bytes
// up to the last one that is not zero are copied first.
void SaveCacheFileCopyLater(const char* name, const void* buffer, uint32_t size);
// Writes one section of size bytes at offset of a file made of sections
// (fileSize bytes in all): a missing file is created, a shorter one is first
// grown with zeros to fileSize, so that no section lands at a wrong offset.
// 1 on success, 0 when a write fell short.
int32_t SaveCacheSection(const char* name, int64_t offset, const void* buffer, uint32_t size,
                         int64_t fileSize);

// The size of a cache file of the station data folder, -1 when it is missing.
// A file another station holds waits like every open, then ends the program.
// Inside a batch it comes from the descriptor the batch holds.
int64_t GetCacheFileSize(const char* name);

// A batch of cache-file accesses, such as the start-up's loads. While one
// lives, every cache file the helpers above open stays open, held exclusively
// as they open it, until the batch ends: the loads of several sections of one
// file, its size checks and its section saves then cost one open, and a file
// found missing is not looked for again. A whole-file save replaces the file
// it holds. A batch inside a batch adds nothing. UI thread only.
class CCacheFileBatch {
public:
    CCacheFileBatch();
    ~CCacheFileBatch();
    CCacheFileBatch(const CCacheFileBatch&) = delete;
    CCacheFileBatch& operator=(const CCacheFileBatch&) = delete;
};

// A scope of later saves, such as a download's: every SaveCacheFileLater
// made while it lives is done when it ends. Every open of a data file whose
// save is still under way waits for that save first, so nothing sees the
// file half-replaced. UI thread only; a scope inside a scope adds nothing.
class CCacheSaveScope {
public:
    CCacheSaveScope();
    ~CCacheSaveScope();
    // Whether a save of the named file made while the scope lives failed, a
    // later one or one made at once (the file then kept its previous bytes),
    // so that what vouches for the file's content is not stored. The file's
    // saves still under way are finished first.
    bool SaveFailed(const char* name);
    CCacheSaveScope(const CCacheSaveScope&) = delete;
    CCacheSaveScope& operator=(const CCacheSaveScope&) = delete;
};

// The card-payment blocks exchanged with the server are scrambled byte by
// byte: byte i gains the low 8 bits of (i + K) squared. K must be the server's;
// it is a setting (registry value "ScrambleOffset") with this default.
constexpr uint32_t kDefaultScrambleOffset = 173;
void SetScrambleOffset(uint32_t offset);
uint32_t GetScrambleOffset();
int32_t ScrambleBytes(uint8_t* buffer, int32_t length);   // 0 for a null buffer
int32_t UnscrambleBytes(uint8_t* buffer, int32_t length); // 0 for a null buffer
