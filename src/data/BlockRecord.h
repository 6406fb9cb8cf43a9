#pragma once
// A fixed record of Size bytes that the server sends whole and the terminal
// keeps in memory only, reading no field of it: the distributor record of the
// "GETDISTRIBUTOR" reply and the block that opens the "GETAGENDACFG" reply.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstdint>

template <int32_t Size> class CBlockRecord : public CFixedRecord {
public:
    static constexpr int32_t kSize = Size;

    int32_t GetDataSize() const override { return Size; }
    uint8_t* GetData() override { return m_record.Bytes(); }

private:
    CByteRecord<Size> m_record;
};
