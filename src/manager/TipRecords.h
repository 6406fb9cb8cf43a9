#pragma once
// The tip declaration as the server keeps it, exchanged whole, and the block
// of tips given to other employees that goes with it. The bytes the station
// does not use are kept as they came so that they travel back unchanged.
#include "link/ByteRecord.h"

#include <cstdint>

class DeclarationRecord : public CByteRecord<65> {
public:
    static constexpr int32_t kTime = 12;
    static constexpr int32_t kNetSales = 16;
    static constexpr int32_t kNoContributionSales = 20;
    static constexpr int32_t kCashTips = 24;
    static constexpr int32_t kChargedTips = 28;
    static constexpr int32_t kTransfersIn = 32;
    static constexpr int32_t kTransfersOut = 36;
    static constexpr int32_t kDeclaredFlag = 48;
    static constexpr int32_t kTeamFlag = 49;
    static constexpr int32_t kNoContributionDiscount = 58;

    int32_t GetTime() const { return GetInt32(kTime); }
    float GetNetSales() const { return GetFloat(kNetSales); }
    float GetNoContributionSales() const { return GetFloat(kNoContributionSales); }
    float GetCashTips() const { return GetFloat(kCashTips); }
    float GetChargedTips() const { return GetFloat(kChargedTips); }
    float GetTransfersIn() const { return GetFloat(kTransfersIn); }
    float GetTransfersOut() const { return GetFloat(kTransfersOut); }
    int32_t GetDeclaredFlag() const { return GetInt8(kDeclaredFlag); }
    int32_t GetTeamFlag() const { return GetInt8(kTeamFlag); }
    float GetNoContributionDiscount() const { return GetFloat(kNoContributionDiscount); }

    void SetNetSales(float v) { SetFloat(kNetSales, v); }
    void SetNoContributionSales(float v) { SetFloat(kNoContributionSales, v); }
    void SetCashTips(float v) { SetFloat(kCashTips, v); }
    void SetChargedTips(float v) { SetFloat(kChargedTips, v); }
    void SetTransfersOut(float v) { SetFloat(kTransfersOut, v); }
    void SetDeclaredFlag(int32_t v) { SetInt8(kDeclaredFlag, static_cast<int8_t>(v)); }
    void SetNoContributionDiscount(float v) { SetFloat(kNoContributionDiscount, v); }
};
static_assert(DeclarationRecord::kSize == 65);

// Tips handed to employees 0..199, and at 200 minus the sales entered with
// the declaration screen's Sales key.
class TipTransferBlock : public CByteRecord<804> {
public:
    static constexpr int32_t kEmployees = 200;
    static constexpr int32_t kSalesEntered = 200;

    float GetAmount(int32_t index) const {
        return index < 0 || index > kSalesEntered ? 0.0f : GetFloat(static_cast<size_t>(index) * 4);
    }
    void SetAmount(int32_t index, float v) {
        if (index >= 0 && index <= kSalesEntered)
            SetFloat(static_cast<size_t>(index) * 4, v);
    }
};
static_assert(TipTransferBlock::kSize == 804);

// A tip team as the server keeps it for its leader: member slots (employee
// id + 1, any other value a free slot), the points of each job-profile group,
// and 100 bytes the station sends back as they came.
class TipTeamRecord : public CByteRecord<580> {
public:
    static constexpr int32_t kSlots = 200;
    static constexpr int32_t kGroups = 40;
    static constexpr int32_t kPoints = 400;

    int32_t GetSlot(int32_t i) const {
        return i < 0 || i >= kSlots ? 0 : GetInt16(static_cast<size_t>(i) * 2);
    }
    void SetSlot(int32_t i, int32_t v) {
        if (i >= 0 && i < kSlots)
            SetInt16(static_cast<size_t>(i) * 2, static_cast<int16_t>(v));
    }
    // The member of slot i (0..199), or -1 for a free slot.
    int32_t GetMember(int32_t i) const {
        const int32_t m = GetSlot(i);
        return m >= 1 && m <= kSlots ? m - 1 : -1;
    }
    int32_t GetPoints(int32_t group) const {
        return group < 0 || group >= kGroups ? 0
                                             : GetInt16(static_cast<size_t>(kPoints + 2 * group));
    }
    void SetPoints(int32_t group, int32_t v) {
        if (group >= 0 && group < kGroups)
            SetInt16(static_cast<size_t>(kPoints + 2 * group), static_cast<int16_t>(v));
    }
};
static_assert(TipTeamRecord::kSize == 580);
