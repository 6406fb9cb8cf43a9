#pragma once
// Bounds, bit flags, the clock, dates, times and money. Time values are signed
// 32-bit seconds since 1970-01-01 00:00 UTC; calendar fields and texts use the
// device's local time zone. Text results are scratch-ring buffers (Text.h).
#include <cstdint>

// Bounds and bits; pure, any thread. ClampInt is inline: the record
// accessors call it on every field read.
inline int32_t ClampInt(int32_t lo, int32_t v, int32_t hi) { // lo when lo > hi
    const int32_t m = v < hi ? v : hi;
    return lo > m ? lo : m;
}
int32_t ClampInt16(int32_t lo, int32_t v, int32_t hi); // on the low 16 bits, sign-extended
int32_t InRange(int32_t lo, int32_t v, int32_t hi);
int32_t InRange16(int32_t lo, int32_t v, int32_t hi);
int32_t InRangeDouble(double lo, double v, double hi);
// v without its fraction, held to the int32 range; 0 for a value that is not
// a number (a quantity received from the server can be anything).
int32_t TruncateToInt32(double v);
// -v for a 32-bit field sent on: the negation of -2147483648, which no int32
// holds, gives -2147483648 back, as the two's complement of the wire does,
// instead of overflowing (a number the server sent can be any int32).
int32_t NegateInt32(int32_t v);
// Clear the mask bits, then set them again when bit 0 of on is 1.
void SetBitsU32(uint32_t mask, int32_t on, uint32_t* word);
void SetBitsU8(uint32_t mask, int32_t on, uint8_t* byte);
void SetBitsI8(uint32_t mask, int32_t on, int8_t* byte);
int32_t TestBits(int32_t mask, int32_t value);
// 1 << n for n in 1..31, 1 for any other n.
int32_t BitMask(int32_t n);

// Clock and dates.
constexpr int32_t kFirstValidTime = 400000000;
constexpr int32_t kLastValidTime = 2147000000;
int32_t GetNowSeconds();
int32_t IsValidTime(int32_t t);
int32_t DateToSeconds(int64_t dateTime); // the low 32 bits
int32_t TruncateToMidnight(int32_t t);   // t itself when not valid
// Short form "5/03[/11]"; long form with month and weekday names in the
// station language, or the user language when userLanguage is non-zero.
const char* FormatDate(int32_t t, int32_t longForm, int32_t withYear, int32_t withWeekday,
                       int32_t userLanguage);
const char* FormatTime(int32_t t, int32_t withSeconds); // "9:05[:07]"
int32_t GetTimeSecond(int64_t dateTime);                // -1 without a local time
int32_t SetClockFromServer(int32_t t);                  // 0 and no change when not valid

// Money.
double RoundMoney(double x);
// payMode -1 (or any negative) uses two decimals and "$".
const char* FormatMoney(double amount, int32_t noSymbol, int32_t payMode);
// value as "%.nf" prints it with n = decimals (0..3), written at out with its
// NUL; the length, or -1 (nothing written) for a value it leaves to the C
// library's printer: not finite, 1e12 or more, or within 0.1 of a rounding
// tie at that many decimals. out holds at least 24 bytes.
int32_t FormatFixed(char* out, double value, int32_t decimals);
// FormatFixed(out, RoundMoney(amount), 2) worked out on whole cents, without
// the floating-point steps in between: the same text and length. out holds
// at least 24 bytes; those after the NUL may change.
int32_t FormatRoundedMoney(char* out, double amount);
double ParseAmount(const char16_t* text);
const char* FormatSignedAmount(double x); // "-000012.50" or "+000012.50"

// What the money formatting reads of a payment mode (CPaymentModeTable of the
// billing folder, bound at start-up). Unbound, no mode has decimals or a symbol
// of its own.
struct PaymentModeMoneyHooks {
    int32_t (*hasOwnDecimals)(int32_t mode);        // CPaymentModeTable::HasOwnDecimals
    int32_t (*getDecimals)(int32_t mode);           // CPaymentModeTable::GetDecimals, 0..3
    int32_t (*hasCurrencySymbol)(int32_t mode);     // CPaymentModeTable::HasCurrencySymbol
    const char* (*getCurrencySymbol)(int32_t mode); // CPaymentModeTable::GetCurrencySymbol
};
void SetPaymentModeMoneyHooks(const PaymentModeMoneyHooks& hooks);
