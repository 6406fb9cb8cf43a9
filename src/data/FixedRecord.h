#pragma once
// The base of every object that holds one fixed-size record received from
// the server or kept in a data file. The server link receives a member whole
// through its size and data slots, and the download saves and loads it,
// without knowing its layout. A member that overrides nothing receives,
// saves and loads nothing.
#include <cstdint>

class CFixedRecord {
public:
    CFixedRecord() = default;
    CFixedRecord(const CFixedRecord&) = delete;
    CFixedRecord& operator=(const CFixedRecord&) = delete;

    // Bytes of the held record on the wire and in its file; 0 in the base.
    virtual int32_t GetDataSize() const { return 0; }
    // The held record (GetDataSize writable bytes); null in the base.
    virtual uint8_t* GetData() { return nullptr; }
    virtual void Save() {}
    virtual void Load() {}
    virtual ~CFixedRecord() = default;

private:
    // Kept so that every member's record starts at the same place.
    [[maybe_unused]] int32_t m_unused = 0;
};
