#pragma once
// One record of the print spool "file93.dat" in the common folder, which the
// back office reads and prints: a 111-byte header and a chunk of at most
// 25,000 bytes of job text. Records are only ever appended.
#include "link/ByteRecord.h"

#include <cstdint>

class SpoolRecord : public CByteRecord<25111> {
public:
    static constexpr int32_t kReference = 0;
    static constexpr int32_t kDefaultPrinter = 2;
    static constexpr int32_t kTextLength = 4;
    static constexpr int32_t kStation = 6;
    static constexpr int32_t kSelector = 11;
    static constexpr int32_t kSpoolByte = 14;
    static constexpr int32_t kSpoolFlag = 16;
    static constexpr int32_t kDeliveryFlag = 17;
    static constexpr int32_t kForDefaultPrinter = 18;
    static constexpr int32_t kText = 111;
    static constexpr int32_t kChunkSize = 25000;

    // Selector values and the reference of a job for the default printer.
    static constexpr int32_t kSelectorDefault = 99;
    static constexpr int32_t kSelectorControl = 3;
    static constexpr int32_t kDefaultReference = 32000;

    int32_t GetTextLength() const { return GetUInt16(kTextLength); }
    int32_t GetSelector() const { return GetUInt8(kSelector); }
};
static_assert(SpoolRecord::kSize == 25111);
// Records lie back to back in an array, as in the file.
static_assert(sizeof(SpoolRecord) == 25111);
