#pragma once
// The payment "GETAMOUNTBYREFERENCE" finds: 92 bytes, of which the handheld
// reads the reference, the invoice number, the amount and the payment mode
// (the tender entry also reads the flag and the reference number).
#include "link/ByteRecord.h"

#include <cstddef>

class FoundPaymentRecord : public CByteRecord<92> {
public:
    static constexpr size_t kReference = 0; // char[20], may hold no NUL
    static constexpr size_t kReferenceSize = 20;
    static constexpr size_t kInvoiceNumber = 20;   // int32
    static constexpr size_t kAmount = 36;          // float
    static constexpr size_t kPaymentMode = 40;     // int8
    static constexpr size_t kFlag = 46;            // uint8
    static constexpr size_t kReferenceNumber = 51; // int32
};

static_assert(sizeof(FoundPaymentRecord) == 92, "FoundPaymentRecord is 92 bytes");
