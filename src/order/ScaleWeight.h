#pragma once
// The 16-byte reply of "BALANCEINQUIRY": the weight the scale read, its
// error flag and whether the weight may be shown.
#include "link/ByteRecord.h"

#include <cstdint>

class ScaleReplyRecord : public CByteRecord<16> {
public:
    static constexpr size_t kWeight = 0; // double
    static constexpr size_t kError = 8;  // int32, non-zero = scale error
    static constexpr size_t kShow = 12;  // int32, 0 = remove the item first

    double GetWeight() const { return GetDouble(kWeight); }
    bool HasError() const { return GetInt32(kError) != 0; }
    bool MayShow() const { return GetInt32(kShow) != 0; }
    void SetWeight(double v) { SetDouble(kWeight, v); }
    void SetError(int32_t v) { SetInt32(kError, v); }
    void SetShow(int32_t v) { SetInt32(kShow, v); }
};
static_assert(sizeof(ScaleReplyRecord) == 16, "ScaleReplyRecord is 16 bytes");

// The live panel's text for one reply: the name, the weight (less the tare,
// never negative) with its unit, the price and the tare; or the request to
// take the item off the scale. weight receives the weight shown (0 when none).
const char* FormatScaleText(const ScaleReplyRecord& reply, int32_t tare, const char* name,
                            double unitPrice, int32_t withPrice, double* weight);
