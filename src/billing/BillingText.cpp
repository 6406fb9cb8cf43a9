/*
 * Copies the plain decimal start of a text, at most 31 characters, into a buffer and hands just
 * that to strtod_l, so "12.50abc" gives 12.5 and "1e5" gives 1.
 */
#include "billing/BillingText.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

double ParseDecimalText(const char* text) {
    if (text == nullptr)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    char number[32];
    size_t n = 0;
    if (*p == '-' || *p == '+')
        number[n++] = *p++;
    bool dot = false;
    while (n + 1 < sizeof number && ((*p >= '0' && *p <= '9') || (*p == '.' && !dot))) {
        dot = dot || *p == '.';
        number[n++] = *p++;
    }
    number[n] = 0;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(number, nullptr, cLocale);
}
