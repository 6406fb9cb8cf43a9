#pragma once
// The commerce setup: the 2,334-byte record that describes the business and
// this station (title and footer lines, printers and drawers, scale and
// scanner, colour scheme and image set, floor plan, start pages, price modes
// per order type, bar sections, agenda switches, service prompts). It comes
// with every start's download and is not kept in a file. Beside the record
// the object keeps the floor-plan toggle.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstdint>

struct Rect;
class CPanel;
class CPrintJob;

class CCommerceSetup : public CFixedRecord {
public:
    static constexpr int32_t kSize = 2334;
    // 1: the tables are chosen on the floor plan.
    static constexpr int32_t kFloorPlanOffset = 469;

    CCommerceSetup() = default;

    int32_t GetDataSize() const override { return kSize; }
    uint8_t* GetData() override { return m_record.Bytes(); }

    const char* GetTitleLine(int32_t i);
    bool IsFooterLineEnlarged(int32_t i) const;
    const char* GetFooterLine(int32_t i);
    int32_t PrintFooter(CPrintJob& job);

    bool IsDeliveryOptionSet() const { return Bits(450, 2); }
    bool IsOption450Bit8() const { return Bits(450, 8); }
    bool IsOption450Bit16() const { return Bits(450, 16); }
    bool IsOption450Bit32() const { return Bits(450, 32); }
    bool IsOption450Bit64() const { return Bits(450, 64); }
    bool UsesModeStartPages() const { return I16(451) == -1; }
    int32_t GetPrinterKind() const { return S8(453); }
    int32_t GetDefaultDepartment() const;
    int32_t GetSecondPrinterKind() const { return S8(466); }
    int32_t GetDefaultPrinter() const;
    int32_t GetSecondDefaultPrinter() const;
    bool IsOption471Clear() const { return U8(471) == 0; }
    int32_t GetPrinterParam() const { return S8(472); }
    bool IsOption477Bit1() const;
    int32_t GetColourScheme() const;
    int32_t GetScaleCode() const { return S8(492); }
    int32_t GetStartPageForMode(int32_t mode) const;
    int32_t GetStationFloorPlan() const;
    int32_t HasScanner() const { return S8(504); }
    int32_t GetOption510() const;
    bool IsModeBit1(int32_t kind) const { return ModeBits(kind, 1); }
    bool IsModeBit4(int32_t kind) const { return ModeBits(kind, 4); }
    bool IsModeBit8Clear(int32_t kind) const { return !ModeBits(kind, 8); }
    bool IsModeBit32(int32_t kind) const { return ModeBits(kind, 32); }
    bool IsModeBit64(int32_t kind) const { return ModeBits(kind, 64); }
    int32_t GetInventoryLocation() const;
    int32_t GetDeviceCode() const;
    // 1..200 read as a signed byte, so only 1..127 pass.
    bool HasValue526() const { return S8(526) >= 1; }
    uint16_t GetEftDeviceNumber() const;
    bool AllowsTableAgenda() const { return !Bits(530, 1); }
    bool AllowsGolfAgenda() const { return !Bits(530, 2); }
    bool AllowsRoomAgenda() const { return !Bits(530, 4); }
    int32_t GetImageSetNumber() const;
    bool IsOption541Clear() const { return U8(541) == 0; }
    int32_t GetOrderTypeOption592() const;
    bool TestOption928Bit(int32_t n) const;
    int32_t GetModeItem(int32_t kind) const;
    bool HasModeItem(int32_t kind) const;

    int32_t GetStartPage(int32_t ignoreOrderType) const;
    bool IsTimedPageActive() const;
    int32_t GetTimedPage() const;
    bool IsWithinTimeWindow() const;
    int32_t GetPriceModeForOrderType(int32_t type) const;
    bool IsFloorPlanOn(int32_t ignoreToggle) const;
    int32_t ToggleFloorPlan(int32_t toggle);
    int32_t GetModeDevice(int32_t kind, int32_t which) const;
    bool HasModeDevice(int32_t kind, int32_t which) const;
    bool IsModeDeviceFlagged(int32_t kind) const;
    int32_t GetBarSection(int32_t mode, int32_t index) const;
    int32_t GetBarSectionForMode(int32_t mode, int32_t index) const;
    int32_t GetMappedBarSection(int32_t mode, int32_t index, int32_t fallback) const;
    int32_t GetBarOptionForMode(int32_t mode) const;
    // The bar memory commands (empty, bypass) are not offered on this system.
    int32_t AllowsBarMemoryCommands(int32_t /*mode*/) const { return 0; }

    // The device a drawer code of byte 519 names: 0 and 1 the printer's
    // drawers, 2..5 others, -1 none.
    int32_t GetDrawerDevice(int32_t which) const;
    int32_t OpenDrawerAndLog(int32_t which, int32_t eventCode);
    int32_t GetDrawerState(int32_t which, int32_t argument) const;

    // The service prompts of the order screen; 1 when a prompt was shown.
    int32_t RunServicePrompt(const Rect& rect, CPanel* parent, int8_t which, int32_t phase);
    // The weight of an item from the station's scale ("BALANCEINQUIRY") or
    // the keypad: 0 or more, -9999 cancelled, -10000 the third button
    // (order/ScaleWeight.cpp).
    double ReadScaleWeight(int32_t tare, const char* name, double unitPrice, int32_t withPrice,
                           int32_t acceptZero, int32_t thirdLabel);

private:
    uint8_t U8(int32_t offset) const { return m_record.GetUInt8(static_cast<size_t>(offset)); }
    int8_t S8(int32_t offset) const { return m_record.GetInt8(static_cast<size_t>(offset)); }
    int16_t I16(int32_t offset) const { return m_record.GetInt16(static_cast<size_t>(offset)); }
    bool Bits(int32_t offset, int32_t mask) const { return (U8(offset) & mask) != 0; }
    bool ModeBits(int32_t kind, int32_t mask) const;
    // The order type of the current order: delivery 3, quick service 1, new
    // table order or mode-5 quick service 2, else 0 (a later test wins).
    int32_t GetCurrentOrderType() const;
    bool IsPromptDue(int32_t block, int32_t phase) const;
    // Shows one prompt and waits until a choice is touched; false when it has
    // no choice.
    bool ShowPrompt(int32_t block, const Rect& rect, CPanel* parent);

    CByteRecord<kSize> m_record;
    int32_t m_floorPlanToggle = 1;
};
static_assert(CCommerceSetup::kSize == 2334);

extern CCommerceSetup g_commerceSetup;
