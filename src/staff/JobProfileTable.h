#pragma once
// Job profiles: the 200 records that hold every access right of the
// employees. The server sends them with the employees; the terminal caches
// them in "emplcfg.dat". The rights themselves are asked through the
// predicates of CEmployeeTable, which pick the profile in force for an
// employee; this table only stores and hands out the records.
#include <cstdint>
#include <memory>

#include "data/RecordTable.h"
#include "link/ByteRecord.h"

// One job profile as the file and the download hold it. The right bytes are
// addressed by their offset in the predicates; the fields with a structure of
// their own are named here.
class JobProfileRecord : public CByteRecord<2396> {
public:
    static constexpr int32_t kProfileName = 0;
    static constexpr int32_t kProfileNameSize = 26;
    static constexpr int32_t kRoleCode = 26;
    static constexpr int32_t kAssignmentBits = 27;
    static constexpr int32_t kStartPages = 37; // five int16
    static constexpr int32_t kStartPageCount = 5;
    static constexpr int32_t kSplitReadings = 101; // ten bytes
    static constexpr int32_t kSplitReadingCount = 10;
    static constexpr int32_t kStartService = 111;
    static constexpr int32_t kPriceMode = 112;
    static constexpr int32_t kStatusEntries = 157; // 120 entries of 18 bytes
    static constexpr int32_t kStatusEntrySize = 18;
    static constexpr int32_t kStatusEntryCount = 120;

    // True when any bit of mask is set in the byte at offset.
    bool HasBits(int32_t offset, uint8_t mask) const { return (GetUInt8(offset) & mask) != 0; }
};
static_assert(sizeof(JobProfileRecord) == 2396);

class CJobProfileTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 200;
    static constexpr int32_t kDataSize = kCount * JobProfileRecord::kSize; // 479,200
    static constexpr const char* kFileName = "emplcfg.dat";

    CJobProfileTable();
    ~CJobProfileTable() override;

    // The record of the profile number clamped to 0..199.
    uint8_t* GetRecord(int32_t position) override;
    int32_t GetRecordSize() const override { return JobProfileRecord::kSize; }
    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override;
    // Writes "emplcfg.dat" whole (a new file renamed over the old one).
    void Save() override;
    // Reads "emplcfg.dat"; a missing or short file leaves zeros.
    void Load() override;
    // The profile name, read within its 26 bytes.
    const char* GetName(int32_t position) override;

    // The typed record of the profile number clamped to 0..199.
    const JobProfileRecord& At(int32_t profile) const {
        return m_records[profile < 0 ? 0 : (profile >= kCount ? kCount - 1 : profile)];
    }
    JobProfileRecord& At(int32_t profile) {
        return m_records[profile < 0 ? 0 : (profile >= kCount ? kCount - 1 : profile)];
    }

private:
    std::unique_ptr<JobProfileRecord[]> m_records;
};
