#pragma once
// Cash taken out of the drawer for a supplier or an expense: booked from
// cash to the paid-out mode, recorded as an expense and printed as a slip.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class CBill;

// What a caller may hand in: the net amount, then the five tax amounts.
struct PaidOutPreset {
    float net;
    float taxes[5];
};
static_assert(sizeof(PaidOutPreset) == 24);

// The expense sent with "PUTPAIDOUT".
class PaidOutRecord : public CByteRecord<79> {
public:
    static constexpr size_t kOperator = 0;   // int16
    static constexpr size_t kEmployee = 2;   // int16
    static constexpr size_t kNetAmount = 4;  // float
    static constexpr size_t kTaxes = 8;      // float[5]
    static constexpr size_t kTime = 28;      // int32
    static constexpr size_t kReference = 32; // char[14]
    static constexpr size_t kReferenceSize = 14;
    static constexpr size_t kSupplier = 47;   // int16
    static constexpr size_t kDepartment = 49; // int8
};
static_assert(PaidOutRecord::kSize == 79);

// 1 when booked (or, for a trainee, simulated); 0 when cancelled, refused or
// the transfer could not be sent. preset, employee and supplier are given
// together (null, -99, -1 = not given).
int32_t RunPaidOut(CBill* bill, int32_t mode, const PaidOutPreset* preset, int32_t employee,
                   int32_t supplier);

// The taxes included in amount by the rates of the applied taxes (a tax
// with flag 0x01 clear is computed on the amount with the taxes before it);
// returns the net amount, which keeps the sign of amount.
double SplitIncludedTaxes(double amount, const bool applied[5], double taxes[5]);
