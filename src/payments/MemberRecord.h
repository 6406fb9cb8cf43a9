#pragma once
// The club-member record as "GETCLUBMEMBER" sends it (1,711 bytes). Only the
// guest fields that the reservation forms read and write are named here.
#include "link/ByteRecord.h"

#include <cstdint>

class MemberRecord : public CByteRecord<1711> {
public:
    static constexpr size_t kCode = 0;
    static constexpr size_t kCodeSize = 20;
    static constexpr size_t kName = 21;
    static constexpr size_t kNameSize = 40;
    static constexpr size_t kAddress = 61;
    static constexpr size_t kAddressSize = 25;
    static constexpr size_t kEmail = 136;
    static constexpr size_t kEmailSize = 40;
    static constexpr size_t kPhone = 261;
    static constexpr size_t kPhoneSize = 11;
    static constexpr size_t kBirthDate = 1683;
    static constexpr size_t kBirthDateSize = 10;
};
static_assert(sizeof(MemberRecord) == 1711, "member records travel whole");
