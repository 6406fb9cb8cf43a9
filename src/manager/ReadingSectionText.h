#pragma once
// The labels, line layouts and look-ups the reading's sections and the
// self-worker invoice share. Labels are in the station language; money has
// the default symbol and decimals; names are made inert as markup.
#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "manager/ReadingMarkup.h"
#include "manager/ReadingRecord.h"
#include "printing/PrintMarkup.h"
#include "resources/StringIds.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace reading_text {

constexpr int32_t kNameBuffer = 100;
constexpr size_t kMoneyText = 40;
constexpr int32_t kDeliveryFeesEntry = 210; // amount table
constexpr int32_t kCreditFeesEntry = 200;   // amount table

inline constexpr char kRuleLine[] =
    "    [ST]======================================[/ST]    [CR][LF]";
// The rule that closes the divisions.
inline constexpr char kRule[] =
    "    [ST]======================================[/ST]    [CR][LF][LF]";

inline const char* Label(uint32_t resId) {
    return GetStationResText(resId);
}

inline const char* Money(double amount) {
    return FormatMoney(amount, 0, -1);
}

inline void CopyMoney(char (&out)[kMoneyText], double amount) {
    std::snprintf(out, sizeof out, "%s", Money(amount));
}

// A stored or received name made inert as markup.
inline const char* SafeText(const char* text) {
    return PrintSafeText(text != nullptr ? text : "", kNameBuffer);
}

inline void CopyName(char (&out)[kNameBuffer], const char* name) {
    std::snprintf(out, sizeof out, "%s", name != nullptr ? name : "");
}

inline void Heading(CReadingMarkup& out, uint32_t resId) {
    out.Format("[CENTER][ST]===%s===[/ST][/CENTER][CR][LF]", Label(resId));
}

// "label  amount" of the totals, tips and payment modes.
inline void AmountLine(CReadingMarkup& out, const char* label, double amount) {
    out.Format("%18.18s[ST] [/ST]%9s     [CR][LF]", label, Money(amount));
}

// "label count amount" of the discounts and payment modes.
inline void CountedLine(CReadingMarkup& out, const char* label, int32_t count, double amount) {
    out.Format("%14.14s%4ld[ST] [/ST]%9s     [CR][LF]", label, static_cast<long>(count),
               Money(amount));
}

// The fee lines of the deliveries and the invoice: a label, then the amount
// after an optional sign in a column of width characters.
inline void FeeLine(CReadingMarkup& out, const char* label, const char* sign, int width,
                    double amount) {
    out.Format("%20.20s:[ST] [/ST]%s%*s[CR][LF]", label, sign, width, Money(amount));
}

inline void FeeNumberLine(CReadingMarkup& out, const char* label, long number) {
    out.Format("%20.20s:[ST] [/ST]%9ld[CR][LF]", label, number);
}

inline void Underline(CReadingMarkup& out) {
    out.Format("[ST] [/ST]%9s[CR][LF]", "========");
}

// The name of an item of the reply, empty when it is not in the table.
inline const char* ItemName(int32_t id) {
    if (id < 0 || id >= CItemTable::kItemCount || !g_itemTable.IsUsed(id))
        return "";
    return SafeText(g_itemTable.GetName(id));
}

// The sum of the per-item delivery fees of the reply.
inline double SumItemFees(const ReadingRecord& r) {
    double fees = 0;
    const int32_t count = r.GetItemCount();
    for (int32_t i = 0; i < count; ++i) {
        const ReadingItemEntry e = r.GetItem(i);
        if (e.feeFlag != 0 && e.numberPlusOne != 0)
            fees += e.amount;
    }
    return fees;
}

// The per-item delivery fees one by one under their heading; false when
// there was none to list.
inline bool AppendItemFeeDetails(const ReadingRecord& r, CReadingMarkup& out) {
    bool any = false;
    const int32_t count = r.GetItemCount();
    for (int32_t i = 0; i < count; ++i) {
        const ReadingItemEntry e = r.GetItem(i);
        if (e.feeFlag == 0 || e.numberPlusOne == 0)
            continue;
        if (!any)
            out.Format("[LF][CENTER][ST]===%s===[/ST][/CENTER][CR][LF]", Label(kResItemFeeDetails));
        any = true;
        out.Format("%6.02f %13.13s:[ST] [/ST]", static_cast<double>(e.quantity),
                   ItemName(e.numberPlusOne - 1));
        out.Format("%9s[CR][LF]", Money(e.amount));
    }
    return any;
}

} // namespace reading_text
