/*
 * Holds one catalogue item as raw record bytes and decodes them on each call, so a byte changed
 * through the record shows in the next answer. The bytes are copied in from a raw record or
 * another item, or built in memory for a popup answer. The getters do not test the loaded flag,
 * and several of them clamp stored numbers without reporting it. Tax, page and time answers also
 * read the tax table, the settings and the clock, so they can change while the record stays the
 * same.
 */
#include "catalogue/SaleItem.h"

#include "base/Numbers.h"
#include "catalogue/PopupTable.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Remark pages and next screens are menu x 100 + page + 1, so the menus in
// use bound them.
int32_t PageBound() {
    // With 3 menus the bound is 300, which is exactly menu 2, page 99: 2 x 100 + 99 + 1.
    return g_settings.GetMenuCount() * 100;
}

} // namespace

void CSaleItem::CopyFrom(const CSaleItem& other) {
    if (&other == this)
        return;
    m_loaded = other.m_loaded;
    std::memcpy(m_record.Bytes(), other.m_record.Bytes(), ItemRecord::kSize);
}

void CSaleItem::SetRecord(const uint8_t* record) {
    // A null record leaves both the old bytes and the loaded flag as they were.
    if (record == nullptr)
        return;
    std::memcpy(m_record.Bytes(), record, ItemRecord::kSize);
    m_loaded = 1;
}

void CSaleItem::ResetRecord() {
    m_record.Clear();
    // 127 sets bits 0 to 6, so a fresh item passes the weekday test in all four price modes.
    for (size_t mode = 0; mode < 4; ++mode)
        m_record.SetUInt8(ItemRecord::kDayMasks + mode, 127);
    for (size_t tax = 0; tax < ItemRecord::kTaxCount; ++tax)
        m_record.SetUInt8(ItemRecord::kTaxFlags + tax, 1);
}

int32_t CSaleItem::ResetAsPseudoItem() {
    ResetRecord();
    m_loaded = 1;
    m_record.SetUInt8(ItemRecord::kType, kItemTypePseudo);
    return 1;
}

void CSaleItem::SetFromPopupChoice(CPopupTable* table, int32_t popup, int32_t qualifier,
                                   int32_t choice) {
    ResetAsPseudoItem();
    // Without a table the item is still a loaded pseudo item, with no name and the tax flags of
    // the reset.
    if (table == nullptr)
        return;
    for (int32_t t = 0; t < static_cast<int32_t>(ItemRecord::kTaxCount); ++t)
        m_record.SetUInt8(ItemRecord::kTaxFlags + static_cast<size_t>(t),
                          table->IsTaxedBy(popup, t) ? 1 : 0);
    m_record.SetInt8(ItemRecord::kDivision, static_cast<int8_t>(table->GetDivision(popup)));
    if (choice == -1)
        return;
    // The precisions bound every read to the popup's own text fields.
    char text[48];
    // The longest text is 15 + 1 + 25 characters, which fits the 48 bytes with its NUL.
    if (qualifier < 1)
        std::snprintf(text, sizeof text, "%.25s", table->GetChoiceText(popup, choice));
    else
        std::snprintf(text, sizeof text, "%.15s %.25s", table->GetQualifierText(popup, qualifier),
                      table->GetChoiceText(popup, choice));
    // The name takes 24 characters, so a full 15-character qualifier and its space leave 8 for the
    // choice.
    char name[ItemRecord::kNameSize];
    std::snprintf(name, sizeof name, "%.24s", text);
    m_record.SetText(ItemRecord::kName, ItemRecord::kNameSize, name);
}

bool CSaleItem::IsTwoForOne() const {
    return GetType() == kItemTypeTwoForOneCoupon || GetType() == kItemTypeTwoForOneItem;
}

bool CSaleItem::IsMiscItem() const {
    return GetType() == kItemTypeMisc || GetType() == kItemTypeNegativeMisc;
}

bool CSaleItem::IsRemark() const {
    return GetType() == kItemTypeRemark || GetType() == kItemTypeRemarkByQuantity;
}

bool CSaleItem::IsMainGroupType() const {
    static constexpr int32_t kMainGroup[] = {
        kItemTypeRegular,   kItemTypeScale,       kItemTypeRemark,   kItemTypeRemarkByQuantity,
        kItemTypePerpetual, kItemTypeAdmission,   kItemTypeModifier, kItemTypeIncluded,
        kItemTypeMisc,      kItemTypeNegativeMisc};
    for (int32_t code : kMainGroup)
        if (GetType() == code)
            return true;
    return false;
}

bool CSaleItem::IsPlainModifier() const {
    if (!IsModifier() || GetPopup(0) != 0 || GetPopup(1) != 0)
        return false;
    for (int32_t i = 0; i < static_cast<int32_t>(ItemRecord::kRemarkPageCount); ++i)
        if (GetRemarkPage(i) != 0)
            return false;
    return true;
}

const char* CSaleItem::GetName() {
    return m_record.TerminatedText(ItemRecord::kName, ItemRecord::kNameSize);
}

const char* CSaleItem::GetCode() {
    return m_record.TerminatedText(ItemRecord::kCode, ItemRecord::kCodeSize);
}

int32_t CSaleItem::GetDivision() const {
    return ClampInt(0, m_record.GetInt8(ItemRecord::kDivision), 99);
}

int32_t CSaleItem::GetPopup(int32_t i) const {
    // The raw bytes are compared before clamping: 5 and 5 give popup 5 and then 0, while 5 and -5
    // remain two popups.
    i = ClampInt(0, i, 1);
    // A second entry equal to the first is no second popup.
    if (i == 1 &&
        m_record.GetUInt8(ItemRecord::kPopups) == m_record.GetUInt8(ItemRecord::kPopups + 1))
        return 0;
    return ClampInt(-60, m_record.GetInt8(ItemRecord::kPopups + static_cast<size_t>(i)), 60);
}

int32_t CSaleItem::GetRemarkPage(int32_t i) const {
    const int32_t bound = PageBound();
    const size_t offset = ItemRecord::kRemarkPages + 2 * static_cast<size_t>(ClampInt(0, i, 4));
    // The sign survives the clamp, as IsRemarkPageNegative needs it: with a bound of 300, -450
    // reads as -300.
    return ClampInt(-bound, m_record.GetInt16(offset), bound);
}

bool CSaleItem::HasRemarkPages(int32_t positiveOnly) const {
    for (int32_t i = 0; i < static_cast<int32_t>(ItemRecord::kRemarkPageCount); ++i) {
        int32_t page = GetRemarkPage(i);
        if (positiveOnly != 0 ? page > 0 : page != 0)
            return true;
    }
    return false;
}

int32_t CSaleItem::GetNextScreen() const {
    return ClampInt(0, m_record.GetInt16(ItemRecord::kNextScreen), PageBound());
}

int32_t CSaleItem::GetCountdown() const {
    return ClampInt(0, m_record.GetInt8(ItemRecord::kCountdown), 60);
}

int32_t CSaleItem::GetByte119() const {
    return ClampInt(0, m_record.GetInt8(ItemRecord::kCourse), 10);
}

int32_t CSaleItem::GetByte121() const {
    return ClampInt(0, m_record.GetInt8(ItemRecord::kCombo), 100);
}

int32_t CSaleItem::GetLevelValue(int32_t level) const {
    const size_t offset =
        ItemRecord::kRemarkQuantities + static_cast<size_t>(ClampInt(0, level, 3));
    return ClampInt(0, m_record.GetUInt8(offset), 200);
}

float CSaleItem::GetTaxQuantity() const {
    // The byte holds one less than the quantity, so 0 means 1 and the result is never 0.
    return static_cast<float>(m_record.GetUInt8(ItemRecord::kTaxQuantity) + 1);
}

bool CSaleItem::IsTaxQuantityActive() const {
    return (m_record.GetUInt8(ItemRecord::kTaxQuantityOn) & 0x01) != 0;
}

bool CSaleItem::CountsForTip() const {
    return (m_record.GetUInt8(ItemRecord::kTipOptions) & 0x01) == 0;
}

bool CSaleItem::IsFullSizeInvoice() const {
    return (m_record.GetUInt8(ItemRecord::kOptions) & 0x10) != 0;
}

bool CSaleItem::IsPackage() const {
    return (m_record.GetUInt8(ItemRecord::kOptions) & 0x40) != 0;
}

bool CSaleItem::IsTaxable() const {
    return GetTaxMask() != 0;
}

int32_t CSaleItem::GetTaxMask() const {
    int32_t mask = 0;
    // Waive 0 ignores the waived-by-quantity bit, so such a tax stays in the mask. If only taxes 0
    // and 2 are defined and apply, the mask is 1 + 4 = 5.
    for (int32_t t = 0; t < static_cast<int32_t>(ItemRecord::kTaxCount); ++t)
        if (g_taxTable.IsDefined(t) && IsTaxedBy(t, 0))
            mask |= 1 << t;
    return mask;
}

bool CSaleItem::TestAvailability(int32_t level) const {
    return m_record.GetInt8(ItemRecord::kAvailable) == 1 &&
           TestBits(BitMask(level), m_record.GetUInt8(ItemRecord::kLevelBlockMask)) == 0;
}

bool CSaleItem::IsAvailableOnDay(int32_t day, int32_t mode) const {
    const size_t offset = ItemRecord::kDayMasks + static_cast<size_t>(ClampInt(0, mode, 3));
    return (m_record.GetUInt8(offset) & (1u << ClampInt(0, day, 6))) != 0;
}

int32_t CSaleItem::GetScheduledValue(int32_t defaultMode) const {
    const int64_t now = GetNowSeconds();
    // The first window that fits wins when the two overlap. One whose mode lies outside 0..3 is
    // passed over even while its time runs, so the second can still apply.
    for (int32_t w = 0; w < static_cast<int32_t>(ItemRecord::kWindowCount); ++w) {
        const size_t at = ItemRecord::WindowOffset(w);
        const int64_t start = m_record.GetInt32(at);
        const int64_t end = m_record.GetInt32(at + 4);
        const int32_t mode = m_record.GetInt8(at + 8);
        // The end is exclusive; 64-bit so that an end of the smallest int32
        // cannot wrap.
        if (start <= now && now <= end - 1 && mode >= 0 && mode <= 3)
            return mode;
    }
    return defaultMode;
}

int32_t CSaleItem::GetTimeIntervals(int32_t) const {
    // An item with a second popup has no time price, whatever its switch says.
    if ((m_record.GetUInt8(ItemRecord::kTimePriceOn) & 0x01) == 0 || GetPopup(1) != 0)
        return -1;
    const time_t t = GetNowSeconds();
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr)
        return -1;
    int32_t now = local.tm_hour * 60 + local.tm_min;
    const int32_t from = m_record.GetInt16(ItemRecord::kTimeFrom);
    int32_t to = m_record.GetInt16(ItemRecord::kTimeTo);
    // From 1320 (22:00) to 120 (02:00) at 01:00, now goes from 60 to 1500 and the end to 1560, so
    // 180 minutes have passed. At noon now becomes 2160, past the end.
    if (from > to) {
        // The period crosses midnight: count the minutes after it on from the
        // day before.
        if (now < from)
            now += 1440;
        to += 1440;
    }
    if (now < from || now > to)
        return -1;
    const int32_t step = m_record.GetInt16(ItemRecord::kStepMinutes);
    // A step of zero cannot divide; 0 intervals leaves the start price in force for the whole
    // period.
    if (step < 1)
        return 0;
    return (now - from) / step;
}

double CSaleItem::GetTimePrice(int32_t mode) const {
    const int32_t intervals = GetTimeIntervals(mode);
    // Tested before the multiplication, since -1 would otherwise take one variance off the start
    // price.
    if (intervals == -1)
        return 0.0;
    // The steps are summed in float32, as the server computes them.
    const float added = static_cast<float>(intervals) * m_record.GetFloat(ItemRecord::kVariance);
    // Start price 10.00, variance -0.50 and 3 steps give 8.50.
    return RoundMoney(static_cast<double>(m_record.GetFloat(ItemRecord::kStartPrice)) +
                      static_cast<double>(added));
}
