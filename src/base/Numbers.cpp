#include "base/Numbers.h"

#include "base/Text.h"
#include "platform/Clock.h"
#include "resources/StringIds.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

PaymentModeMoneyHooks g_payModes = {};

// Returned for an invalid time; never written.
const char kNoTimeText[] = "";

bool LocalFields(int64_t seconds, PlatCalendar* out) {
    return PlatUtcSecondsToLocal(seconds, out);
}

int32_t PayModeHasOwnDecimals(int32_t mode) {
    return g_payModes.hasOwnDecimals != nullptr ? g_payModes.hasOwnDecimals(mode) : 0;
}

int32_t PayModeHasSymbol(int32_t mode) {
    return g_payModes.hasCurrencySymbol != nullptr && g_payModes.getCurrencySymbol != nullptr
               ? g_payModes.hasCurrencySymbol(mode)
               : 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the decimal number that text starts with: an optional minus sign,
// digits with an optional point, and an exponent only when digits follow it;
// 0 when the text starts with no number.
size_t DecimalPrefixLength(const char* text) {
    size_t i = text[0] == '-' ? 1 : 0;
    size_t digits = 0;
    for (; IsDigit(text[i]); ++i)
        ++digits;
    if (text[i] == '.') {
        for (++i; IsDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0;
    if (text[i] == 'e' || text[i] == 'E') {
        size_t j = i + 1;
        if (text[j] == '-' || text[j] == '+')
            ++j;
        if (IsDigit(text[j])) {
            while (IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

} // namespace

int32_t ClampInt16(int32_t lo, int32_t v, int32_t hi) {
    return ClampInt(static_cast<int16_t>(lo), static_cast<int16_t>(v), static_cast<int16_t>(hi));
}

int32_t InRange(int32_t lo, int32_t v, int32_t hi) {
    return lo <= v && v <= hi ? 1 : 0;
}

int32_t InRange16(int32_t lo, int32_t v, int32_t hi) {
    return InRange(static_cast<int16_t>(lo), static_cast<int16_t>(v), static_cast<int16_t>(hi));
}

int32_t InRangeDouble(double lo, double v, double hi) {
    return lo <= v && v <= hi ? 1 : 0;
}

int32_t TruncateToInt32(double v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t NegateInt32(int32_t v) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(v));
}

void SetBitsU32(uint32_t mask, int32_t on, uint32_t* word) {
    *word &= ~mask;
    if ((on & 1) != 0)
        *word |= mask;
}

void SetBitsU8(uint32_t mask, int32_t on, uint8_t* byte) {
    uint32_t value = *byte;
    SetBitsU32(mask, on, &value);
    *byte = static_cast<uint8_t>(value);
}

void SetBitsI8(uint32_t mask, int32_t on, int8_t* byte) {
    uint32_t value = static_cast<uint8_t>(*byte);
    SetBitsU32(mask, on, &value);
    *byte = static_cast<int8_t>(static_cast<uint8_t>(value));
}

int32_t TestBits(int32_t mask, int32_t value) {
    return (value & mask) != 0 ? 1 : 0;
}

int32_t BitMask(int32_t n) {
    if (n < 1 || n > 31)
        return 1;
    return static_cast<int32_t>(uint32_t{1} << n);
}

int32_t GetNowSeconds() {
    return static_cast<int32_t>(PlatGetUtcMillis() / 1000);
}

int32_t IsValidTime(int32_t t) {
    return InRange(kFirstValidTime, t, kLastValidTime);
}

int32_t DateToSeconds(int64_t dateTime) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(dateTime)));
}

int32_t TruncateToMidnight(int32_t t) {
    PlatCalendar local;
    if (!IsValidTime(t) || !LocalFields(t, &local))
        return t;
    local.hour = 0;
    local.minute = 0;
    local.second = 0;
    return static_cast<int32_t>(PlatLocalToUtcSeconds(local));
}

const char* FormatDate(int32_t t, int32_t longForm, int32_t withYear, int32_t withWeekday,
                       int32_t userLanguage) {
    PlatCalendar local;
    if (!IsValidTime(t) || !LocalFields(t, &local))
        return kNoTimeText;
    int32_t language = userLanguage != 0 ? GetUserLanguage() : GetStationLanguage();
    char* out = NextScratchBuffer();
    if (longForm == 0) {
        int n = std::snprintf(out, kScratchBufferSize, "%ld/%02ld", static_cast<long>(local.day),
                              static_cast<long>(local.month));
        if (withYear != 0)
            std::snprintf(out + n, kScratchBufferSize - n, "/%02ld",
                          static_cast<long>(local.year % 100));
        return out;
    }
    // Weekday 1 is Sunday in the name list.
    const char* month = GetResTextPart(kResMonths, local.month - 1 + 12 * language);
    const char* weekday = GetResTextPart(kResWeekdays, local.weekday + 7 * language);
    int n;
    if (language == kLanguageEnglish) {
        n = withWeekday != 0 ? std::snprintf(out, kScratchBufferSize, "%s, %s %ld", weekday, month,
                                             static_cast<long>(local.day))
                             : std::snprintf(out, kScratchBufferSize, "%s %ld", month,
                                             static_cast<long>(local.day));
    } else {
        n = withWeekday != 0 ? std::snprintf(out, kScratchBufferSize, "%s, %ld %s", weekday,
                                             static_cast<long>(local.day), month)
                             : std::snprintf(out, kScratchBufferSize, "%ld %s",
                                             static_cast<long>(local.day), month);
    }
    if (withYear != 0 && n >= 0 && n < kScratchBufferSize)
        std::snprintf(out + n, kScratchBufferSize - n, " %ld", static_cast<long>(local.year));
    return out;
}

const char* FormatTime(int32_t t, int32_t withSeconds) {
    PlatCalendar local;
    if (!IsValidTime(t) || !LocalFields(t, &local))
        return kNoTimeText;
    char* out = NextScratchBuffer();
    if (withSeconds != 0)
        std::snprintf(out, kScratchBufferSize, "%ld:%02ld:%02ld", static_cast<long>(local.hour),
                      static_cast<long>(local.minute), static_cast<long>(local.second));
    else
        std::snprintf(out, kScratchBufferSize, "%ld:%02ld", static_cast<long>(local.hour),
                      static_cast<long>(local.minute));
    return out;
}

int32_t GetTimeSecond(int64_t dateTime) {
    PlatCalendar local;
    if (!LocalFields(dateTime, &local))
        return -1;
    return local.second;
}

int32_t SetClockFromServer(int32_t t) {
    if (!IsValidTime(t))
        return 0;
    PlatSetUtcMillis(static_cast<int64_t>(t) * 1000);
    return 1;
}

double RoundMoney(double x) {
    // Beyond 2^52 a double has no fraction left to round (and NaN has none
    // at all); the whole-unit part would not fit the integer below.
    if (!(std::fabs(x) < 4503599627370496.0))
        return x;
    int64_t whole = static_cast<int64_t>(x);
    double cents = (x - static_cast<double>(whole)) * 100.0;
    int32_t c = static_cast<int32_t>(cents);
    double rest = cents - c;
    if (rest >= 0) {
        if (rest >= 0.49995)
            ++c;
    } else if (rest <= -0.49995) {
        --c;
    }
    return static_cast<double>(whole) + c / 100.0;
}

int32_t FormatFixed(char* out, double value, int32_t decimals) {
    static constexpr double kScale[] = {1.0, 10.0, 100.0, 1000.0};
    // Amounts are printed on every bill line: the C library's printer is
    // kept for the values where only it can say what "%.nf" prints.
    if (decimals < 0 || decimals > 3 || !(std::fabs(value) < 1e12))
        return -1;
    const double scaled = std::fabs(value) * kScale[decimals];
    // The nearest integer: below 2^52 adding one half is exact, and a tie,
    // the only case where this differs from nearbyint, is refused below.
    uint64_t units = static_cast<uint64_t>(scaled + 0.5);
    const double nearest = static_cast<double>(units);
    // The product is within 1/16 of the exact scaled value, so the exact
    // value lies within 1/2 of nearest, and prints as its digits, unless it
    // may be a tie (which "%.nf" rounds by the exact binary value).
    if (std::fabs(scaled - nearest) > 0.4)
        return -1;
    // Written from the last digit backwards: the decimals, the point, at
    // least one whole digit and the sign.
    char digits[32];
    char* const end = digits + sizeof digits;
    char* p = end;
    for (int32_t d = 0; d < decimals; ++d) {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    do {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0);
    // A negative value that rounds to zero still prints its sign ("-0.00").
    if (std::signbit(value))
        *--p = '-';
    const int32_t length = static_cast<int32_t>(end - p);
    std::memcpy(out, p, static_cast<size_t>(length));
    out[length] = 0;
    return length;
}

int32_t FormatRoundedMoney(char* out, double amount) {
    // Far from 1e12 (where FormatFixed gives up) the whole units and cents
    // fit integers, and RoundMoney's result prints as their exact digits.
    if (!(std::fabs(amount) < 1e11))
        return FormatFixed(out, RoundMoney(amount), 2);
    // RoundMoney's steps, kept as integers.
    const int64_t whole = static_cast<int64_t>(amount);
    const double cents = (amount - static_cast<double>(whole)) * 100.0;
    int32_t c = static_cast<int32_t>(cents);
    const double rest = cents - c;
    if (rest >= 0) {
        if (rest >= 0.49995)
            ++c;
    } else if (rest <= -0.49995) {
        --c;
    }
    const int64_t total = whole * 100 + c;
    // RoundMoney's zero is +0.0 whichever way it was reached: no sign.
    uint64_t units = static_cast<uint64_t>(total < 0 ? -total : total);
    // Written backwards two digits at a time: the cents, the point, at least
    // one whole digit and the sign, at most 15 characters.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    char digits[48];
    char* const end = digits + 32;
    char* p = end - 2;
    std::memcpy(p, kPairs + 2 * (units % 100), 2);
    units /= 100;
    *--p = '.';
    while (units >= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (units % 100), 2);
        units /= 100;
    }
    if (units >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * units, 2);
    } else {
        *--p = static_cast<char>('0' + units);
    }
    if (total < 0)
        *--p = '-';
    const int32_t length = static_cast<int32_t>(end - p);
    // One fixed-size copy: the text and what follows it in the buffer.
    std::memcpy(out, p, 16);
    out[length] = 0;
    return length;
}

const char* FormatMoney(double amount, int32_t noSymbol, int32_t payMode) {
    char* out = NextScratchBuffer();
    double value = RoundMoney(amount);
    int32_t decimals = 2;
    if (payMode >= 0 && PayModeHasOwnDecimals(payMode) != 0) {
        decimals = g_payModes.getDecimals != nullptr ? g_payModes.getDecimals(payMode) : 2;
        value = amount;
    }
    // Formats by decimals 0..3 (anything else prints two).
    static const char* const kPlain[] = {"%.00f", "%.01f", "%.02f", "%.03f"};
    static const char* const kWithSymbol[] = {"%s%.00f", "%s%.01f", "%s%.02f", "%s%.03f"};
    int32_t index = InRange(0, decimals, 3) ? decimals : 2;
    // The rounded amount at two decimals, straight from the amount.
    const bool rounded = index == 2 && !(payMode >= 0 && PayModeHasOwnDecimals(payMode) != 0);
    auto digits = [&](char* at) {
        return rounded ? FormatRoundedMoney(at, amount) : FormatFixed(at, value, index);
    };
    if (noSymbol != 0) {
        if (digits(out) < 0)
            std::snprintf(out, kScratchBufferSize, kPlain[index], value);
        return out;
    }
    const char* symbol = "$";
    if (payMode >= 0 && PayModeHasSymbol(payMode) != 0) {
        const char* own = g_payModes.getCurrencySymbol(payMode);
        if (own != nullptr)
            symbol = own;
    }
    // The symbol and the digits together stay well inside the buffer, as
    // snprintf would have them; a longer symbol takes snprintf's cut.
    const size_t symbolLength = std::strlen(symbol);
    if (symbolLength < 64) {
        std::memcpy(out, symbol, symbolLength);
        if (digits(out + symbolLength) >= 0)
            return out;
    }
    std::snprintf(out, kScratchBufferSize, kWithSymbol[index], symbol, value);
    return out;
}

double ParseAmount(const char16_t* text) {
    if (text == nullptr)
        return 0.0;
    const char16_t* p = text;
    while (*p != 0 && !((*p >= u'0' && *p <= u'9') || *p == u'-' || *p == u'.'))
        ++p;
    // The C library's conversion (atof), in the "C" locale whatever the
    // process locale is, given only the decimal number at the start: strtod
    // alone would also read hexadecimal numbers, "inf" and "nan".
    const char* narrow = WideToNarrow(p);
    char number[kScratchBufferSize];
    size_t length = DecimalPrefixLength(narrow);
    std::memcpy(number, narrow, length);
    number[length] = 0;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return RoundMoney(strtod_l(number, nullptr, cLocale));
}

const char* FormatSignedAmount(double x) {
    char* out = NextScratchBuffer();
    double r = RoundMoney(x);
    if (r <= -0.001)
        std::snprintf(out, kScratchBufferSize, "%010.02f", r);
    else
        std::snprintf(out, kScratchBufferSize, "+%09.02f", r);
    return out;
}

void SetPaymentModeMoneyHooks(const PaymentModeMoneyHooks& hooks) {
    g_payModes = hooks;
}
