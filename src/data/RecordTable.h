#pragma once
// The base of every in-memory table of fixed-size records that the terminal
// receives from the server, caches in a data file or fetches on demand. It
// fixes the positions of a table (first .. end - 1), the operations through
// which the download and the server link move a table's bytes without knowing
// its layout, the name lookup, the numbered list line and the pick list over
// the used records. Positions are always mapped into the table before a
// record is touched, so no accessor reads outside it.
#include <cstdint>

class CRecordTable {
public:
    static constexpr int32_t kListLines = 25;
    static constexpr int32_t kListLineSize = 300;

    CRecordTable(int32_t first, int32_t end, int32_t warnIfEmpty);
    CRecordTable(const CRecordTable&) = delete;
    CRecordTable& operator=(const CRecordTable&) = delete;

    // The slots, in the order the download and the link know them.
    virtual bool IsUsed(int32_t position);
    virtual ~CRecordTable() = default;
    virtual uint8_t* GetRecord(int32_t position);
    virtual int32_t GetRecordSize() const { return 0; }
    virtual int32_t GetDataSize() const { return 0; }
    virtual uint8_t* GetData() { return nullptr; }
    virtual void Save() {}
    virtual void Load() {}
    virtual const char* GetName(int32_t position);
    // Clamps the position into [first, end - 1] when lo and hi are both 0,
    // else into [lo, hi - 1].
    virtual int32_t MapIndex(int32_t position, int32_t lo, int32_t hi);

    // The name of the record at the mapped position.
    const char* GetNameAt(int32_t position);
    // "N.name" with N = mapped index + base + 1, in a ring of 25 lines.
    const char* FormatListLine(int32_t position, int32_t base, int32_t lo, int32_t hi);
    // Lets the user choose one used record; its position + idOffset, or -1.
    int32_t PickFromList(int32_t titleResId, int32_t unused1, int32_t unused2, int32_t idOffset);

    int32_t GetFirst() const { return m_first; }
    int32_t GetEnd() const { return m_end; }

protected:
    // A name field of the given width copied into a scratch buffer, so that a
    // name that fills its whole field is never read beyond it.
    static const char* NameFromField(const uint8_t* field, int32_t width);

    // The data-file pattern of cached tables, on the cache-file rules of
    // DataFiles.h. Save shows the status word while it writes GetDataSize
    // bytes from GetData: the whole file when sectionOffset and fileSize are
    // 0, else the section at sectionOffset of a file of fileSize bytes. Load
    // reads them back (zeros for a missing file) and gives the bytes read.
    // Save gives 1, or 0 when the write failed.
    int32_t SaveToDataFile(const char* fileName, const char* statusWord, int64_t sectionOffset = 0,
                           int64_t fileSize = 0);
    // The whole-file save through SaveCacheFileLater: the table's bytes stay
    // unchanged until the save scope that lives ends (base/DataFiles.h).
    void SaveToDataFileLater(const char* fileName, const char* statusWord);
    int32_t LoadFromDataFile(const char* fileName, int64_t sectionOffset = 0);
    // The pattern of tables that are not cached: one request with arguments
    // 0, 0 whose reply is the whole record array (count bytes into data).
    static void FetchByRequest(const char* keyword, uint8_t* data, int32_t count);

private:
    int32_t m_warnIfEmpty;
    int32_t m_first;
    int32_t m_end;
    int32_t m_ringCursor = 0;
    char m_ring[kListLines][kListLineSize];
};
