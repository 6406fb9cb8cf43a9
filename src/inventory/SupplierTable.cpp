/*
 * Holds the supplier records in memory and answers lookups from them. A reply block, fetched by
 * Load or handed to the second constructor, passes through Take, which splits it into names, flags
 * and exemptions. The lookups then read those buffers and send no request of their own.
 */
#include "inventory/SupplierTable.h"

#include "base/Numbers.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/PickList.h"

#include <cstring>
#include <new>

CSupplierTable::CSupplierTable() : CRecordTable(0, kCount, 0) {
    // Clears the buffers first, because Load returns without touching them when no request can be
    // opened.
    Take(nullptr);
    Load();
}

CSupplierTable::CSupplierTable(const uint8_t* reply) : CRecordTable(0, kCount, 0) {
    Take(reply);
}

CSupplierTable::~CSupplierTable() = default;

void CSupplierTable::Take(const uint8_t* reply) {
    // Allocated once and reused by later loads. If the allocation fails, names are missing but
    // flags and exemptions still work.
    if (!m_names)
        m_names.reset(new (std::nothrow) uint8_t[kFlagsOffset]);
    if (m_names)
        std::memset(m_names.get(), 0, kFlagsOffset);
    std::memset(m_flags, 0, sizeof m_flags);
    std::memset(m_exemptions, 0, sizeof m_exemptions);
    if (reply == nullptr)
        return;
    if (m_names)
        std::memcpy(m_names.get(), reply, kFlagsOffset);
    std::memcpy(m_flags, reply + kFlagsOffset, kCount);
    std::memcpy(m_exemptions, reply + kExemptionsOffset, kCount);
}

void CSupplierTable::Load() {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETFOURNISSEURS", 0, 0) == 0)
        return;
    std::unique_ptr<uint8_t[]> reply(new (std::nothrow) uint8_t[kReplySize]);
    if (!reply) {
        g_serverLink->CloseRequest();
        return;
    }
    // Bytes the receive leaves unwritten then read as no name, no flag and no exemption.
    std::memset(reply.get(), 0, kReplySize);
    g_serverLink->ReceiveBlock(reply.get(), kReplySize);
    g_serverLink->CloseRequest();
    Take(reply.get());
}

const char* CSupplierTable::GetName(int32_t position) {
    if (!m_names)
        return NameFromField(nullptr, 0);
    // Index 3 starts at byte 3 * 40 = 120.
    return NameFromField(m_names.get() + static_cast<size_t>(MapIndex(position, 0, 0)) * kNameSize,
                         kNameSize);
}

int32_t CSupplierTable::PickSupplier() {
    CPickList list(kResSupplierSelection, 2, 10);
    for (int32_t s = 0; s < kCount; ++s)
        if (IsUsed(s))
            list.AddEntry(GetName(s), s, 0, nullptr);
    list.SetSortOrder(1);
    return list.Run(0);
}

bool CSupplierTable::HasFlag1(int32_t supplier) {
    return (m_flags[MapIndex(supplier, 0, 0)] & 0x01) != 0;
}

bool CSupplierTable::HasFlag2(int32_t supplier) {
    return (m_flags[MapIndex(supplier, 0, 0)] & 0x02) != 0;
}

bool CSupplierTable::IsTaxApplied(int32_t supplier, int32_t tax) {
    // A set bit means exempt: with 0x04 stored, tax 2 gives false and tax 1 true. Tax 7 is clamped
    // to 4 and tests 0x10.
    return (m_exemptions[MapIndex(supplier, 0, 0)] & (1 << ClampInt(0, tax, 4))) == 0;
}
