#pragma once
// The file calls of the terminal on the host. Names use '\' as the separator
// (mapped to '/'); a path component that does not exist under its exact name
// is matched case-insensitively. Sharing modes are enforced between opens of
// this and other processes with open-file-description locks, so that an
// exclusive open keeps every other open out, as on the terminal.
#include <cstdint>
#include <string>

enum class PlatFileAccess { Read, ReadWrite };
enum class PlatFileShare { None, Read, ReadWrite }; // what other opens may do meanwhile
enum class PlatFileCreate { OpenExisting, OpenAlways };
enum class PlatFileHint { None, Sequential, RandomAccess };
enum class PlatSeekFrom { Start, End };

// A file descriptor, or -1 when the file does not exist (OpenExisting), cannot
// be opened, or an open held elsewhere refuses the access or the sharing asked.
int32_t PlatOpenFile(const char16_t* path, PlatFileAccess access, PlatFileShare share,
                     PlatFileCreate create, PlatFileHint hint);
void PlatCloseFile(int32_t file);
// Bytes transferred (short at the end of the file), -1 on an error.
int32_t PlatReadFile(int32_t file, void* buffer, uint32_t count);
int32_t PlatWriteFile(int32_t file, const void* buffer, uint32_t count);
// One piece of a gathered write.
struct PlatWritePiece {
    const void* bytes;
    uint32_t count;
};
// Writes the pieces one after the other in as few calls as the host allows
// (one for an appending file that takes them whole); bytes written in all,
// -1 when nothing was. At most 64 pieces.
int32_t PlatWriteFileGathered(int32_t file, const PlatWritePiece* pieces, int32_t pieceCount);
int64_t PlatGetFileSize(int32_t file); // -1 on an error
// The new position, -1 on an error.
int64_t PlatSeekFile(int32_t file, int64_t offset, PlatSeekFrom from);
// Cuts or grows the file to the given length; 1 on success.
int32_t PlatSetFileLength(int32_t file, int64_t length);

// Gives the open file `to` the permission bits of the open file `from`, so
// that a file written anew and put in another's place keeps that one's mode;
// 1 on success.
int32_t PlatCopyFileMode(int32_t from, int32_t to);
// Closes the file; 1 when every write made through it reached the file
// (a network share may report a failed write only here).
int32_t PlatCloseFileChecked(int32_t file);

// Moves the file from over to (which it replaces) in one step, so a reader
// sees either the old or the new file whole; 1 on success.
int32_t PlatReplaceFile(const char16_t* from, const char16_t* to);
// Removes the file; 1 on success.
int32_t PlatDeleteFile(const char16_t* path);

// The host path of a terminal path: separators mapped, existing components
// matched case-insensitively; components that exist under no spelling are
// kept as written.
std::string PlatMapPath(const char16_t* path);

// First-match / next-match search. The last component of the pattern may hold
// '*' and '?' (case-insensitive; a trailing ".*" also matches names without a
// dot, so "*.*" matches every entry, "." and ".." included). Entries come in
// name order.
constexpr uint32_t kPlatAttrDirectory = 0x10;
constexpr uint32_t kPlatAttrSystem = 0x04;
struct PlatFindData {
    std::u16string name;
    uint32_t attributes = 0;
};
struct PlatFileSearch;
// nullptr when nothing matches (out untouched); else the first match in out.
PlatFileSearch* PlatFindFirstFile(const char16_t* pattern, PlatFindData* out);
bool PlatFindNextFile(PlatFileSearch* search, PlatFindData* out);
void PlatFindClose(PlatFileSearch* search);
