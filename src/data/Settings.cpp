/*
 * Decodes the station's setup record, one block of bytes at fixed offsets that is read from and
 * written to "setup.dat" as a whole. The getters pick their field out of the block when they are
 * called, so new record contents show at the next call. Indexes and many stored values are clamped
 * on the way out, which keeps an odd index or byte within its group of fields. Some answers also
 * depend on state outside the record: the station options, the commerce setup, the kind of bill,
 * or a choice made in a keypad box.
 */
#include "data/Settings.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "data/CommerceSetup.h"
#include "data/StationOptions.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/MessageBox.h"
#include "display/StatusBanner.h"
#include "platform/Clock.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t kTipRates = 35;
constexpr int32_t kTipNames = 75;
constexpr int32_t kTipFlags = 125;
constexpr int32_t kDenominationNames = 260;
constexpr int32_t kDenominationValues = 410;
// A layout entry holds floats for x, y, width and height at bytes 0, 4, 8 and 12, its id at byte
// 16 and its flags at byte 17.
constexpr int32_t kLayout = 784;
constexpr int32_t kLayoutEntrySize = 28;
constexpr int32_t kSuggestedTipLabel = 1451;
// The suggested-tip label is read no further than the next field.
constexpr int32_t kSuggestedTipLabelSize = 1634 - kSuggestedTipLabel;

// A text field copied into a scratch buffer, at most width characters.
const char* CopyField(const CByteRecord<CSettings::kSize>& record, int32_t offset, int32_t width) {
    char* out = NextScratchBuffer();
    record.CopyText(static_cast<size_t>(offset), static_cast<size_t>(width), out,
                    kScratchBufferSize);
    return out;
}

const char* UserPart(uint32_t id) {
    return GetResTextPart(id, GetUserLanguage());
}

// A layout coordinate (a float from the server, times 1000) truncated to an
// integer; a value beyond the int32 range is held at its end and a value that
// is not a number gives 0, since converting either would be undefined.
int32_t ToCoordinate(float value) {
    float scaled = value * 1000.0f;
    // Only a NaN differs from itself.
    if (scaled != scaled)
        return 0;
    // 2147483520 is the largest float below 2^31. INT32_MAX has no exact float and would round up
    // to 2^31, so it cannot serve as the limit here.
    if (scaled >= 2147483520.0f)
        return INT32_MAX;
    if (scaled <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

} // namespace

void CSettings::Save() {
    if (g_statusBanner != nullptr)
        g_statusBanner->Show("SETUP");
    // A fresh station has no "setup.dat" yet: it is created at its size.
    SaveCacheSection("setup.dat", 0, m_record.Bytes(), kSize, kSize);
    if (g_statusBanner != nullptr)
        g_statusBanner->Hide(1);
}

void CSettings::Load() {
    // A missing file reads as a zeroed record, a short one as zeros after it.
    LoadCacheFile("setup.dat", m_record.Bytes(), kSize, 0);
}

bool CSettings::UsesKitchenScreen() const {
    return Bits(6, 8) && g_stationOptions.GetKitchenScreenCount() > 0;
}

// With a sales recorder, being outside the commerce time window turns the option off whatever byte
// 9 says.
bool CSettings::IsOption9() const {
    if (HasSalesRecorder() && !g_commerceSetup.IsWithinTimeWindow())
        return false;
    return U8(9) == 1;
}

// The byte holds 16 minus a mask of service kinds. A byte of 6 gives 10, which is 8 + 2, so kinds
// 0 and 3 are set; a zeroed byte gives 16, which sets none of the four.
bool CSettings::TestServiceKindBit(int32_t offset, int32_t kind) const {
    static const int32_t kKindBits[4] = {8, 4, 1, 2};
    if (kind < 0 || kind > 3)
        return false;
    int32_t v = 16 - S8(offset);
    return (v & kKindBits[kind]) != 0;
}

// Byte 34 holds one mode for both public tests, so the caller passes the two mode values that
// concern it. In threshold mode the amount and the count must both reach their limits: with limits
// 50 and 3, an amount of 60 with a count of 2 fails.
bool CSettings::MeetsThreshold(int32_t alwaysMode, int32_t thresholdMode, double amount,
                               int32_t count) const {
    int32_t mode = S8(34);
    if (mode == alwaysMode)
        return true;
    if (mode == thresholdMode)
        return amount >= m_record.GetFloat(56) && count >= S8(55);
    return false;
}

bool CSettings::MeetsThresholdA(double amount, int32_t count) const {
    return MeetsThreshold(2, 4, amount, count);
}

bool CSettings::MeetsThresholdB(double amount, int32_t count) const {
    return MeetsThreshold(1, 3, amount, count);
}

// The record stores a percentage: 15 comes back as 0.15 when raw is 0 and as 15 otherwise.
double CSettings::GetTipRate(int32_t line, int32_t raw) const {
    double rate = m_record.GetFloat(static_cast<size_t>(kTipRates + 4 * ClampInt(0, line, 4)));
    return raw == 0 ? rate / 100 : rate;
}

bool CSettings::GetTaxFlag60(int32_t tax) const {
    return U8(60 + ClampInt(0, tax, 4)) == 1;
}

bool CSettings::GetTaxFlag65(int32_t tax) const {
    return U8(65 + ClampInt(0, tax, 4)) == 1;
}

// The bytes are exclusions: 0 means the setting applies, so a zeroed record applies to every kind.
// The first matching test decides, and a bill of none of these kinds is always included.
bool CSettings::AppliesToBillKind(const CBill& bill) const {
    int32_t offset;
    if (bill.IsDeliveryBill())
        offset = 74;
    else if (bill.IsTableBill())
        offset = 71;
    else if (bill.IsQuickServiceBill() || bill.IsRunningBill())
        offset = 72;
    else if (bill.IsTakeOutBill() || bill.IsQueueLaneBill())
        offset = 73;
    else
        return true;
    return U8(offset) == 0;
}

double CSettings::GetFloat1447For(const CBill& bill) const {
    return AppliesToBillKind(bill) ? m_record.GetFloat(1447) : 0.0;
}

const char* CSettings::GetTipName(int32_t line) {
    const char* name =
        m_record.TerminatedText(static_cast<size_t>(kTipNames + 10 * ClampInt(0, line, 4)), 10);
    return name[0] != 0 ? name : GetStationResText(kResTip);
}

bool CSettings::TipFlag(int32_t line, int32_t mask) const {
    return Bits(kTipFlags + ClampInt(0, line, 4), mask);
}

int8_t CSettings::GetOption132Plus8() const {
    return static_cast<int8_t>(ClampInt(1, S8(132) + 8, 99));
}

// The byte stores the count less one, so a zeroed record still gives one menu.
int32_t CSettings::GetMenuCount() const {
    return ClampInt(1, S8(146) + 1, 16);
}

// 64000 is the capacity of the item table, 100 chunks of 640; a number outside 1 to 64000 reads as
// 0, no item.
int32_t CSettings::GetItemOption171() const {
    int32_t item = m_record.GetUInt16(171);
    return item >= 1 && item <= 64000 ? item : 0;
}

// Choice 0, also that of a zeroed record, maps to palette entry 7. Choices 1 to 6 map to
// themselves and 7 to 14 move up by one, since 7 is already taken.
int32_t CSettings::GetColourOption(int32_t i) const {
    static const int32_t kColours[15] = {7, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    int32_t choice = ClampInt(0, S8(177 + ClampInt(0, i, 9)), 14);
    return GetPaletteColor(kColours[choice]);
}

int32_t CSettings::GetLanguage() const {
    return ClampInt(0, S8(199), 1);
}

bool CSettings::HasDenomination(int32_t i) {
    return GetDenominationName(i)[0] != 0;
}

const char* CSettings::GetDenominationName(int32_t i) {
    return m_record.TerminatedText(
        static_cast<size_t>(kDenominationNames + 10 * ClampInt(0, i, 14)), 10);
}

double CSettings::GetDenominationValue(int32_t i) const {
    int16_t cents =
        m_record.GetInt16(static_cast<size_t>(kDenominationValues + 2 * ClampInt(0, i, 14)));
    return RoundMoney(cents / 100.0);
}

int32_t CSettings::GetOption456() const {
    return ClampInt(0, S8(456), 29);
}

int32_t CSettings::GetOption463Entry(int32_t i) const {
    return U8(463 + 7 * ClampInt(0, i, 9) + 6);
}

int32_t CSettings::GetOption541() const {
    return ClampInt(0, S8(541), 127);
}

const char* CSettings::GetTakeOutLabel(int32_t variant) const {
    if (!m_record.IsTextEmpty(542))
        return CopyField(m_record, 542, 14);
    return UserPart(variant != 0 ? kResTakeOutVariant : kResTakeOut);
}

const char* CSettings::GetQueueLaneLabel() const {
    if (!m_record.IsTextEmpty(704))
        return CopyField(m_record, 704, 14);
    return UserPart(kResQueueLane);
}

const char* CSettings::GetWeightUnit() {
    if (m_record.IsTextEmpty(580))
        return "kg";
    return m_record.TerminatedText(580, 6);
}

// A byte of 0 counts as not set and gives 3 decimals; other values are held within 1 to 3.
int32_t CSettings::GetWeightDecimals() const {
    int32_t decimals = S8(592);
    return decimals == 0 ? 3 : ClampInt(1, decimals, 3);
}

int32_t CSettings::GetPriceLevelCount() const {
    return ClampInt(1, S8(599) + 1, 4);
}

// The text is built in a member buffer that the next call overwrites. Names are 25 bytes apart,
// and the limit of 24 characters stops the read inside the field even without a terminator. Level
// 1 when numbered reads "2." and then the name.
const char* CSettings::GetPriceLevelName(int32_t level, uint8_t numbered) {
    level = ClampInt(0, level, 3);
    const char* name = reinterpret_cast<const char*>(m_record.Bytes() + 600 + 25 * level);
    if (numbered != 0)
        std::snprintf(m_priceLevelName, sizeof m_priceLevelName, "%ld.%.24s",
                      static_cast<long>(level) + 1, name);
    else
        std::snprintf(m_priceLevelName, sizeof m_priceLevelName, "%.24s", name);
    return m_priceLevelName;
}

// Returns a level counted from 0, or -1 when the box ends without a valid choice. With a single
// level there is nothing to ask and the answer is 0.
int32_t CSettings::ChoosePriceLevel(int32_t titleResId) {
    int32_t count = GetPriceLevelCount();
    if (count <= 1)
        return 0;
    CKeypadBox box(titleResId, "");
    box.SetNumericMode(1);
    for (int32_t i = 0; i < count; ++i)
        box.AddButton(GetPriceLevelName(i, 0), i + 1, 0, -1);
    int32_t result = box.Run();
    // A level button returns its number, 1 to count. It is turned into typed digits with result
    // 13, so buttons and typed input share the check below; count is at most 4, so the two results
    // cannot collide.
    if (result >= 1 && result <= count) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(result));
        box.SetText(digits);
        result = 13;
    }
    if (result != 13)
        return -1;
    // Empty text converts to 0 and so to level -1, which ends in the invalid-data message.
    int32_t level = std::atoi(box.GetText()) - 1;
    if (level >= 0 && level < count)
        return level;
    ShowMessageRes(kResInvalidData, -1);
    return -1;
}

// Returns the index of the first entry with this id, or -1; the callers then give a zero origin,
// an empty rectangle or "not shown".
int32_t CSettings::FindLayoutField(uint8_t id) const {
    for (int32_t i = 0; i < kLayoutFields; ++i)
        if (U8(kLayout + kLayoutEntrySize * i + 16) == id)
            return i;
    return -1;
}

Point* CSettings::GetLayoutFieldOrigin(Point* out, uint8_t id) const {
    int32_t i = FindLayoutField(id);
    *out = Point{0, 0};
    if (i >= 0) {
        size_t entry = static_cast<size_t>(kLayout + kLayoutEntrySize * i);
        out->x = ToCoordinate(m_record.GetFloat(entry));
        out->y = ToCoordinate(m_record.GetFloat(entry + 4));
    }
    return out;
}

Rect* CSettings::GetLayoutFieldRect(Rect* out, uint8_t id) const {
    int32_t i = FindLayoutField(id);
    *out = Rect{0, 0, 0, 0};
    if (i >= 0) {
        size_t entry = static_cast<size_t>(kLayout + kLayoutEntrySize * i);
        float x = m_record.GetFloat(entry);
        float y = m_record.GetFloat(entry + 4);
        // The far edges are summed as floats before truncation. With x and width both 0.1006,
        // right becomes 201, while adding two truncated values would give 200.
        float right = x + m_record.GetFloat(entry + 8);
        float bottom = y + m_record.GetFloat(entry + 12);
        out->left = ToCoordinate(x);
        out->top = ToCoordinate(y);
        out->right = ToCoordinate(right);
        out->bottom = ToCoordinate(bottom);
    }
    return out;
}

bool CSettings::IsLayoutFieldShown(uint8_t id) const {
    int32_t i = FindLayoutField(id);
    return i >= 0 && Bits(kLayout + kLayoutEntrySize * i + 17, 1);
}

const char* CSettings::GetSuggestedTipLabel() const {
    if (!m_record.IsTextEmpty(kSuggestedTipLabel))
        return CopyField(m_record, kSuggestedTipLabel, kSuggestedTipLabelSize);
    return UserPart(kResSuggestedTip);
}

double CSettings::GetFloat1634() const {
    return RoundMoney(m_record.GetFloat(1634));
}

float CSettings::GetQuickTenderAmount(int32_t i) const {
    float amount = m_record.GetFloat(static_cast<size_t>(1640 + 4 * ClampInt(0, i, 4)));
    if (amount < 0)
        amount = 0;
    if (amount > 9999)
        amount = 9999;
    return static_cast<float>(RoundMoney(static_cast<double>(amount)));
}

// Gives the UTC time of the hour on the local calendar date that contains time.
int32_t CSettings::LocalHourOfDate(int32_t time, int32_t hour) const {
    PlatCalendar local{};
    PlatUtcSecondsToLocal(time, &local);
    local.hour = hour;
    local.minute = 0;
    local.second = 0;
    int32_t result = static_cast<int32_t>(PlatLocalToUtcSeconds(local));
    // When clocks go forward, the wanted hour may not exist that day and the conversion can land
    // an hour early. Reading the result back reveals this: asked for 2 and given 1, it moves on by
    // 3600 seconds.
    PlatCalendar check{};
    if (PlatUtcSecondsToLocal(result, &check) && check.hour < hour)
        result += 3600;
    return result;
}

// Without the day-change hour the day starts at local midnight. With a change hour of 5, 03:00 on
// the 10th belongs to the day begun at 05:00 on the 9th, while 05:00 exactly opens a new day.
int32_t CSettings::GetBusinessDayStart(int32_t time, int32_t useDayChangeHour) const {
    time = ClampInt(kFirstValidTime, time, kLastValidTime);
    int32_t hour = useDayChangeHour != 0 ? ClampInt(0, S8(21), 23) : 0;
    int32_t start = LocalHourOfDate(time, hour);
    if (start > time)
        start = LocalHourOfDate(time - 86400, hour);
    return start;
}
