// Bill building: one bill of the open order rebuilt from its lines. The
// entries name the seats; a first pass merges equal lines, applies the
// two-for-one coupons and counts the divisions' quantities; the header comes
// from the order and the bill record; a second pass prices every bill line
// (quantity price levels, own prices, percent lines, remark ladders) and
// gathers the tax bases net of included taxes; then the pair taxes, the net
// lines, the tip, the taxes, the discount rate with its caps, the payments
// and the loading into the document's bill.
#include "order/OrderDocument.h"

#include "base/Numbers.h"
#include "billing/MoneyRounding.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/RemarkQuantityTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "staff/EmployeeTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr int32_t kMaxBillLines = COrderDocument::kBillLines;
// A coupon pass ends after this many cycles whatever the quantities say, so
// that no quantity from the server can keep it going.
constexpr int32_t kMaxCouponCycles = 100000;

constexpr uint8_t kBillModifier = 0x10;
constexpr uint8_t kBillPopup = 0x20;
constexpr uint8_t kBillMarked = 0x40;
constexpr uint8_t kBillPercent = 0x08;

struct MergedLine {
    uint16_t item;
    uint8_t nibble;
    uint8_t name;
};

struct EntryLine {
    float quantity;
    uint16_t item;
    uint8_t name;
    uint8_t flags;
    float amount;
    int32_t merged;
    int32_t line; // in the seat
};

struct DivisionWork {
    double quantity;
    double levelCount;
    double levelPrice;
    double net;
};

struct TaxFactor {
    double factor = 1.0;
    bool included = false;
};

// What a build reads of one item, taken from its record once, so that the
// lines of an item cost no record copy and no call each.
struct ItemFacts {
    bool loaded = false;
    uint8_t type = 0;
    bool mergeable = false;   // not a remark, message or misc message
    bool messageLike = false; // a message or misc message
    bool discountItem = false;
    bool remarkByQuantity = false;
    bool billMark = false;    // byte 163
    bool couponPages = false; // a two-for-one item with a positive remark page
    uint8_t exemptMask = 0;   // the taxes the item is exempt from by quantity
    uint8_t taxedMask = 0;    // the taxes that apply to it
    int32_t division = 0;
    float taxQuantity = 0.0f;
    bool taxQuantityActive = false;
    float regularPrice = 0.0f;
    float prices[4] = {}; // at the build's price level, by price mode
    int32_t levelValue = 0;

    void Take(const CSaleItem& item, int32_t level) {
        loaded = item.IsLoaded();
        type = static_cast<uint8_t>(item.GetType());
        mergeable = !item.IsRemark() && !item.IsMessage() && !item.IsMiscMessage();
        messageLike = item.IsMessage() || item.IsMiscMessage();
        discountItem = item.IsDiscountItem();
        remarkByQuantity = item.IsRemarkByQuantity();
        billMark = item.IsByte163Set();
        // Only a two-for-one item can be a coupon.
        couponPages = (type == kItemTypeTwoForOneCoupon || type == kItemTypeTwoForOneItem) &&
                      item.HasRemarkPages(1);
        exemptMask = 0;
        taxedMask = 0;
        for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
            if (item.IsTaxExempt(t))
                exemptMask |= static_cast<uint8_t>(1 << t);
            if (item.IsTaxedBy(t, 0))
                taxedMask |= static_cast<uint8_t>(1 << t);
        }
        division = item.GetDivision();
        taxQuantity = item.GetTaxQuantity();
        taxQuantityActive = item.IsTaxQuantityActive();
        regularPrice = item.GetRegularPrice();
        for (int32_t mode = 0; mode < 4; ++mode)
            prices[mode] = item.GetPrice(level, mode);
        levelValue = item.GetLevelValue(level);
    }
    // GetPrice at the build's level; the mode is a line's, 0..3.
    float Price(int32_t mode) const { return prices[mode & 3]; }
    // IsTaxedBy of every tax: an exemption in force takes the item's exempt
    // taxes off.
    uint8_t TaxedMask(uint8_t exemptionsInForce) const {
        return static_cast<uint8_t>(taxedMask & ~(exemptMask & exemptionsInForce));
    }
};

// The five taxes as one build reads them.
struct TaxInfo {
    uint8_t definedMask = 0; // bit t for a defined tax t
    bool defined[CTaxTable::kCount];
    double rate[CTaxTable::kCount];
    bool onTax[CTaxTable::kCount];    // bit 0x01 clear
    bool included[CTaxTable::kCount]; // bit 0x02 set
    bool onTips[CTaxTable::kCount];   // bit 0x04 clear

    TaxInfo() {
        for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
            defined[t] = g_taxTable.IsDefined(t);
            if (defined[t])
                definedMask |= static_cast<uint8_t>(1 << t);
            rate[t] = g_taxTable.GetRate(t);
            onTax[t] = g_taxTable.IsFlag01Clear(t);
            included[t] = g_taxTable.IsFlag02Set(t);
            onTips[t] = g_taxTable.IsFlag04Clear(t);
        }
    }
};

// The factor of the taxes included in the prices of what taxedBy accepts:
// simple taxes add their rate, a tax on tax its rate on what is below it.
template <typename TaxedBy> TaxFactor IncludedFactor(const TaxInfo& taxes, TaxedBy taxedBy) {
    TaxFactor f;
    double compound = 1.0;
    for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
        if (!taxes.defined[t] || !taxedBy(t))
            continue;
        const double rate = taxes.rate[t];
        const bool includedInPrice = taxes.included[t];
        if (!taxes.onTax[t]) {
            if (includedInPrice) {
                f.factor += rate;
                f.included = true;
            }
            compound += rate;
        } else {
            if (includedInPrice) {
                f.factor += compound * rate;
                f.included = true;
            }
            compound = compound * (1.0 + rate);
        }
    }
    return f;
}

// A set of taxes (bit t for tax t) as a line taxed by it uses it: the
// factor of its included taxes and the bases its net amount feeds, the tax
// bases of its taxes and the pair bases of its pairs t > u.
struct TaxSet {
    TaxFactor factor;
    int32_t baseCount = 0;
    double* bases[CTaxTable::kCount + CTaxTable::kCount * (CTaxTable::kCount - 1) / 2] = {};
};

// The work tables of one build, on the heap.
struct BuildWork {
    int32_t entries[100];
    MergedLine merged[kMaxBillLines];
    int32_t mergedCount;
    float freeUnits[kMaxBillLines];
    EntryLine lines[COrderDocument::kLines];
    int32_t lineCount;
    double popupAmounts[COrderDocument::kLines];
    int32_t popupBlock;     // the seat popupAmounts belong to, -1 for none
    int32_t popupFreeBlock; // a seat found without popup choices, -1 for none
    float exemptQuantity[CTaxTable::kCount];
    bool taxQuantityActive[CTaxTable::kCount];
    DivisionWork divisions[CDivisionTable::kCount];
    double taxBase[CTaxTable::kCount];
    double pairBase[CTaxTable::kCount][CTaxTable::kCount];
    // The included-tax factor of each bill line's item, written with it.
    TaxFactor lineFactor[kMaxBillLines];
    // The line amounts rounded, as packed floats.
    uint8_t rounded[4 * kMaxBillLines];
    // Each set of taxes (bit t for tax t) as lines taxed by it use it,
    // worked out when first needed.
    TaxSet taxSets[1 << CTaxTable::kCount];
    bool taxSetKnown[1 << CTaxTable::kCount];
    // The catalogue items of the build, each read once: a slot per item
    // code modulo the cache size, -1 while empty. The catalogue does not
    // change during a build.
    static constexpr int32_t kCachedItems = 256;
    int32_t cachedCode[kCachedItems];
    ItemFacts cachedItem[kCachedItems];
    CSaleItem scratch;

    // The build's price level, set before the first item is read.
    int32_t level;

    const TaxSet& Taxes(uint8_t mask, const TaxInfo& taxes) {
        TaxSet& set = taxSets[mask];
        if (!taxSetKnown[mask]) {
            const auto inSet = [mask](int32_t t) { return ((mask >> t) & 1) != 0; };
            set.factor = IncludedFactor(taxes, inSet);
            set.baseCount = 0;
            for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
                if (!inSet(t))
                    continue;
                set.bases[set.baseCount++] = &taxBase[t];
                for (int32_t u = 0; u < t; ++u)
                    if (inSet(u))
                        set.bases[set.baseCount++] = &pairBase[t][u];
            }
            taxSetKnown[mask] = true;
        }
        return set;
    }

    const ItemFacts& Item(int32_t code) {
        const int32_t slot = code & (kCachedItems - 1);
        if (cachedCode[slot] != code) {
            g_itemTable.GetItem(code, scratch);
            cachedItem[slot].Take(scratch, level);
            cachedCode[slot] = code;
        }
        return cachedItem[slot];
    }

    // The tables that accumulate start at zero; the others are written
    // before they are read.
    void Reset() {
        std::memset(entries, 0, sizeof entries);
        mergedCount = 0;
        std::memset(freeUnits, 0, sizeof freeUnits);
        lineCount = 0;
        popupBlock = -1;
        popupFreeBlock = -1;
        std::memset(exemptQuantity, 0, sizeof exemptQuantity);
        std::memset(taxQuantityActive, 0, sizeof taxQuantityActive);
        std::memset(divisions, 0, sizeof divisions);
        std::memset(taxBase, 0, sizeof taxBase);
        std::memset(pairBase, 0, sizeof pairBase);
        std::memset(taxSetKnown, 0, sizeof taxSetKnown);
        std::fill(std::begin(cachedCode), std::end(cachedCode), -1);
    }
};

// One work area for every build, on the heap; builds run on the UI thread
// one at a time.
BuildWork& Work() {
    static const std::unique_ptr<BuildWork> s_work = std::make_unique<BuildWork>();
    s_work->Reset();
    return *s_work;
}

float LoadFloat(const uint8_t* at) {
    float v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// The sums over a bill's line amounts (packed floats), in line order.
float AddFloats(float sum, const uint8_t* amounts, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        sum += LoadFloat(amounts + 4 * i);
    return sum;
}

double SumAsDoubles(const uint8_t* amounts, int32_t count) {
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i)
        sum += LoadFloat(amounts + 4 * i);
    return sum;
}

// The line amounts into the document's net and gross tables and the bill's
// second amounts; their sum. The rounded amounts are added to *roundedSum
// as floats, in line order.
double CopyGrossAmounts(const uint8_t* amounts, const uint8_t* rounded, float* roundedSum,
                        double* net, double* gross, uint8_t* second, int32_t count) {
    double sum = 0.0;
    float roundedTotal = *roundedSum;
    for (int32_t i = 0; i < count; ++i) {
        const double amount = LoadFloat(amounts + 4 * i);
        net[i] = amount;
        gross[i] = amount;
        sum += amount;
        roundedTotal += LoadFloat(rounded + 4 * i);
    }
    std::memcpy(second, amounts, 4 * static_cast<size_t>(count));
    *roundedSum = roundedTotal;
    return sum;
}

// Whether a seat holds a popup-choice line with a quantity.
bool HasPopupChoice(const uint8_t* seat) {
    for (int32_t l = 0; l < OrderLineBlock::kLines; ++l) {
        const uint8_t flags = seat[OrderLineBlock::kLineFlags + static_cast<size_t>(l)];
        const float quantity =
            LoadFloat(seat + OrderLineBlock::kLineQuantity + 4 * static_cast<size_t>(l));
        if ((flags & OrderLineBlock::kFlagPopupChoice) != 0 && quantity != 0.0f)
            return true;
    }
    return false;
}

// The price mode of a packed byte, as the order reads it.
int32_t LinePriceMode(uint8_t packed) {
    const int32_t mode = packed % 8;
    return mode > 3 ? 3 : mode;
}

// The leading digits of a text field, read within it.
int32_t LeadingNumber(const uint8_t* text, size_t size) {
    int32_t n = 0;
    for (size_t i = 0; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
        n = n * 10 + (text[i] - '0');
    return n;
}

// Where a seat's run of bill lines stands: its remark ladder and the free
// units of its last main line, which the lines attached to it may take.
struct SeatRun {
    int32_t ladder = 0;
    int32_t step = 0;
    float lastFree = 0.0f;
};

// The first line of a seat that can be a two-for-one coupon: a whole unit of
// a two-for-one item with remark pages, not attached; -1 for none.
int32_t FindCoupon(BuildWork& w) {
    int32_t coupon = -1;
    for (int32_t k = 0; k < w.lineCount && coupon < 0; ++k) {
        const EntryLine& e = w.lines[k];
        if ((e.quantity < 0.999f && e.quantity > -0.999f) ||
            (e.flags & (kBillModifier | kBillPopup)) != 0)
            continue;
        const ItemFacts& facts = w.Item(e.item);
        if (facts.loaded &&
            (facts.type == kItemTypeTwoForOneCoupon || facts.type == kItemTypeTwoForOneItem) &&
            facts.couponPages)
            coupon = k;
    }
    return coupon;
}

// The cheapest and the dearest line a coupon may free: a regular or
// two-for-one item on one of the coupon's pages with a whole unit of the
// coupon's sign; both -1 for none.
void FindCouponPair(BuildWork& w, const int32_t (&keys)[ItemRecord::kRemarkPageCount],
                    bool positive, int32_t& cheapest, int32_t& dearest) {
    cheapest = -1;
    dearest = -1;
    for (int32_t k = 0; k < w.lineCount; ++k) {
        const EntryLine& e = w.lines[k];
        if ((e.flags & (kBillModifier | kBillPopup)) != 0)
            continue;
        const int32_t position = g_itemTable.FindPosition(e.item, -1, -1);
        if (position < 0)
            continue;
        const int32_t key = position / 40;
        bool onPage = false;
        for (int32_t key0 : keys)
            onPage = onPage || (key0 >= 0 && key0 == key);
        if (!onPage || (positive ? e.quantity < 0.999f : e.quantity > -0.999f))
            continue;
        const ItemFacts& candidate = w.Item(e.item);
        if (!candidate.loaded ||
            (candidate.type != kItemTypeRegular && candidate.type != kItemTypeTwoForOneItem))
            continue;
        if (cheapest < 0) {
            cheapest = dearest = k;
            continue;
        }
        if (e.amount < w.lines[cheapest].amount)
            cheapest = k;
        if (e.amount >= w.lines[dearest].amount && w.lines[dearest].quantity != 0.0f)
            dearest = k;
    }
}

// One cycle of a coupon: a coupon item uses up a unit of itself, then a unit
// of the cheapest line on its pages is free and the dearest pays, or two
// units of one line when it is both. Whether a unit was freed.
bool RunCouponCycle(BuildWork& w, int32_t coupon) {
    CSaleItem couponItem;
    g_itemTable.GetItem(w.lines[coupon].item, couponItem);
    int32_t keys[ItemRecord::kRemarkPageCount];
    for (int32_t p = 0; p < static_cast<int32_t>(ItemRecord::kRemarkPageCount); ++p)
        keys[p] = couponItem.GetRemarkPage(p) > 0 ? couponItem.GetRemarkPage(p) - 1 : -1;
    const bool positive = w.lines[coupon].quantity >= 0.999f;
    const float unit = positive ? 1.0f : -1.0f;
    if (couponItem.GetType() == kItemTypeTwoForOneCoupon)
        w.lines[coupon].quantity -= unit;
    int32_t cheapest;
    int32_t dearest;
    FindCouponPair(w, keys, positive, cheapest, dearest);
    if (cheapest >= 0 && cheapest == dearest) {
        EntryLine& e = w.lines[cheapest];
        if (positive ? e.quantity >= 2.0f : e.quantity <= -2.0f) {
            w.freeUnits[e.merged] += unit;
            e.quantity -= 2.0f * unit;
            return true;
        }
        return false;
    }
    if (cheapest >= 0) {
        w.freeUnits[w.lines[cheapest].merged] += unit;
        w.lines[cheapest].quantity -= unit;
        w.lines[dearest].quantity -= unit;
        return true;
    }
    return false;
}

// Two-for-one coupons of a seat, in cycles until one changes nothing.
void ApplyCoupons(BuildWork& w) {
    for (int32_t cycle = 0; cycle < kMaxCouponCycles; ++cycle) {
        const int32_t coupon = FindCoupon(w);
        if (coupon < 0 || !RunCouponCycle(w, coupon))
            break;
    }
}

// Tax-quantity exemption: bit t when tax t's exemption is in force.
uint8_t ExemptionsInForce(const BuildWork& w) {
    uint8_t exemptionMask = 0;
    for (int32_t t = 0; t < CTaxTable::kCount; ++t)
        if (w.taxQuantityActive[t] &&
            std::fabs(static_cast<double>(w.exemptQuantity[t])) > g_taxTable.GetByte69(t))
            exemptionMask |= static_cast<uint8_t>(1 << t);
    return exemptionMask;
}

// Division quantity price levels: the last level reached wins.
void PriceDivisionLevels(BuildWork& w) {
    for (int32_t division = 0; division < CDivisionTable::kCount; ++division) {
        DivisionWork& dw = w.divisions[division];
        const double n = std::trunc(std::fabs(dw.quantity));
        // Every level needs a count of at least 1.
        if (n < 1.0)
            continue;
        for (int32_t k = 0; k < DivisionRecord::kLevels; ++k) {
            const int32_t count = g_divisionTable.GetEntryByte(division, k);
            if (count == 0 || count > n)
                continue;
            const uint32_t bits = g_divisionTable.GetEntryValue(division, k);
            float price;
            std::memcpy(&price, &bits, sizeof price);
            if (!g_divisionTable.HasEntryFlag(division, k)) {
                dw.levelCount = count;
                dw.levelPrice = price;
            } else {
                dw.levelCount = n;
                dw.levelPrice = RoundMoney(n * price);
            }
        }
    }
}

// The part of a line's amount its division's level price pays, for the
// whole units of q the level still covers; q keeps the units it does not.
double TakeDivisionLevel(DivisionWork& dw, double& q) {
    const double n =
        q > 0 ? std::fabs(std::trunc(q + 0.00001)) : std::fabs(std::trunc(q - 0.00001));
    const double whole = std::trunc(std::fabs(q));
    double a;
    double used;
    if (whole < dw.levelCount) {
        const double unitPrice = RoundMoney(dw.levelPrice / dw.levelCount);
        a = RoundMoney(n * unitPrice);
        dw.levelPrice -= a;
        used = n;
    } else {
        used = std::trunc(dw.levelCount);
        a = dw.levelPrice;
    }
    if (q < 0)
        a = -a;
    dw.levelCount -= used;
    q = q > 0 ? q - used : q + used;
    return a;
}

// A bill line's flags: its price mode and what its order line is.
uint8_t BillLineFlags(int32_t lineMode, bool percent, bool marked, uint8_t lineFlags,
                      bool attached) {
    uint8_t flags = static_cast<uint8_t>(lineMode);
    if (percent)
        flags |= kBillPercent;
    if (marked)
        flags |= kBillMarked;
    if ((lineFlags & 64) != 0)
        flags |= kBillPopup;
    if (attached)
        flags |= kBillModifier;
    return flags;
}

// A discount's rate as the bill takes it: a kind-three discount takes its
// rate of the taxes too, and no discount takes more than the subtotal (with
// the taxes, unless its amount is capped).
float LimitDiscountRate(int32_t discount, bool capped, float subtotal, float rate,
                        const double (&tax)[CTaxTable::kCount]) {
    if (g_discountTable.IsKindThree(discount - 1)) {
        double onTaxes = 0.0;
        for (int32_t t = 0; t < CTaxTable::kCount; ++t)
            onTaxes += rate * tax[t];
        rate = static_cast<float>(RoundMoney(subtotal * rate + onTaxes) / subtotal);
    }
    double cap = subtotal;
    if (!capped)
        for (int32_t t = 0; t < CTaxTable::kCount; ++t)
            cap += tax[t];
    const double taken = static_cast<double>(subtotal) * rate;
    if ((cap > 0 && taken > cap) || (cap < 0 && taken < cap)) {
        double r = cap / subtotal;
        r = RoundMoney(r * subtotal) / subtotal;
        rate = static_cast<float>(r);
    }
    return rate;
}

// The part of tax t that falls on the taxed tip, which a capped discount
// leaves whole.
double TipTaxShare(int32_t t, uint8_t tipLine, double taxedTip) {
    double share = 0.0;
    if (tipLine != 0 && !g_settings.GetTaxFlag65(tipLine - 1) && g_taxTable.IsFlag04Clear(t)) {
        share = g_taxTable.ComputeTax(t, taxedTip, 0, 1);
        if (g_taxTable.IsFlag01Clear(t)) {
            double acc = 0.0;
            for (int32_t u = 0; u < t; ++u) {
                if (!g_taxTable.IsDefined(u) || !g_taxTable.IsFlag04Clear(u))
                    continue;
                acc += g_taxTable.IsFlag01Clear(u) ? g_taxTable.ComputeTax(u, taxedTip + acc, 0, 1)
                                                   : g_taxTable.ComputeTax(u, taxedTip, 0, 1);
            }
            share += g_taxTable.ComputeTax(t, acc, 0, 1);
        }
    }
    return share;
}

} // namespace

// One build of a bill: the state its steps share, from the entries to the
// loading into the document's bill.
struct COrderDocument::BillBuild {
    BillBuild(COrderDocument& document, BuildWork& work, int32_t buildMode, int32_t bill);

    // The steps, in the order BuildBill runs them.
    void PickEntries();
    void FirstPass();
    void WriteHeader();
    void SecondPass();
    void PairTaxesAndGross();
    void NetLineAmounts();
    void AddTip();
    void ExemptAndAddTaxesOnTaxes();
    void ComputeTaxes();
    void ApplyDiscount();
    void CopyPayments();
    void Load();

    int32_t EntryBlock(int32_t i) const;
    const ItemFacts* LoadItem(int32_t block, int32_t l, uint16_t code, uint8_t flags,
                              bool asChoice);
    void PopupAmountsOf(int32_t block);
    bool MayMerge(int32_t block, int32_t l, uint8_t flags, uint8_t packed,
                  const ItemFacts& item) const;
    bool IndexSeatLines(int32_t block);
    void PriceCouponLines(int32_t block);
    void AddTransfer(int32_t raw);
    void AddBillLine(int32_t block, int32_t l, SeatRun& run);
    int32_t MergeTarget(uint16_t id, uint8_t name, int32_t lineMode) const;
    void ApplyRemarkLadder(int32_t block, int32_t l, const ItemFacts& item, bool attached,
                           int32_t lineMode, SeatRun& run, uint8_t& lineFlags, float& linePrice);
    float LineAmount(const ItemFacts& item, int32_t l, uint8_t lineFlags, int32_t lineMode,
                     bool attached, float lineQuantity, float linePrice, float f);
    void AddToTaxBases(int32_t target, const ItemFacts& item, float amount);
    void AdjustLastIncludedLine(const double (&taxWithout)[CTaxTable::kCount]);
    int32_t CountBills(int32_t& billIndex) const;
    void CopyRoomCharge();

    COrderDocument& doc;
    BuildWork& w;
    BillDataBlock& out;
    OrderDataRecord& d;
    const int32_t b;
    const int32_t mode;
    const TaxInfo taxes;
    int32_t level = 0;
    bool option155Clear = false;
    bool option194 = false;
    // The line's item of a popup choice: the plain pseudo item in the first
    // pass and the one made from its popup in the second.
    CSaleItem choice;
    ItemFacts choiceFacts;
    ItemFacts pseudoFacts;

    uint8_t exemptionMask = 0;
    int32_t discount = 0;
    int32_t serviceKind = 0;
    bool savingsKind = false;
    float savings = 0.0f;
    bool showSavings = false;
    float grossBeforeDiscountItems = 0.0f;
    int32_t billLines = 0;
    uint8_t* lineAmounts = nullptr;
    double pairTax[CTaxTable::kCount][CTaxTable::kCount] = {};
    double grossSum = 0.0;
    int32_t lastIncluded = -1;
    uint8_t tipLine = 0;
    double taxedTip = 0.0;
    double baseWithout[CTaxTable::kCount] = {};
    bool exempted[CTaxTable::kCount] = {};
    bool fixedTaxes = false;
    double tax[CTaxTable::kCount] = {};
    float subtotal = 0.0f;
    float rate = 0.0f;
    double discountValue = 0.0;
    bool roomCharge = false;
};

// Preparation: the bill's price level, the order's when the bill has none.
COrderDocument::BillBuild::BillBuild(COrderDocument& document, BuildWork& work, int32_t buildMode,
                                     int32_t bill)
    : doc(document), w(work), out(document.m_builtBill.Data()), d(document.Live()), b(Bill(bill)),
      mode(buildMode < 0 || buildMode > 2 ? 0 : buildMode) {
    level = doc.GetPriceLevel();
    if (mode != 2) {
        const int32_t byte = static_cast<int8_t>(d.GetBillByte(b, OrderBillRecord::kPriceLevel));
        if (byte >= 1 && byte <= g_settings.GetPriceLevelCount())
            level = byte - 1;
    }
    w.level = level;
    option155Clear = g_settings.IsOption155Clear();
    option194 = g_settings.IsOption194();
    choice.ResetAsPseudoItem();
    pseudoFacts.Take(choice, level);
}

// Entries: the seats the bill takes its lines from.
void COrderDocument::BillBuild::PickEntries() {
    int32_t entryCount = 0;
    if (mode == 0 && d.GetOrderNumber() != 50) {
        for (int32_t i = 0; i < 100; ++i) {
            const int32_t v = d.GetBillEntry(b, i);
            if (v > 0) {
                w.entries[i] = v;
                ++entryCount;
            }
        }
    } else if (mode == 2) {
        if (doc.HasBillLines(b)) {
            w.entries[0] = b + 1;
            entryCount = 1;
        }
    } else {
        for (int32_t block = 0; block < kBlocks && entryCount < 100; ++block)
            if (doc.HasBillLines(block))
                w.entries[entryCount++] = block + 1;
    }
    out.SetGuestCount(static_cast<int16_t>(entryCount));
}

// The seat of an entry, -1 for one that brings no lines.
int32_t COrderDocument::BillBuild::EntryBlock(int32_t i) const {
    const int32_t e = w.entries[i];
    if (e <= 0 || e == OrderBillRecord::kEntryWithoutLines || e % 1000 == 0)
        return -1;
    return e % 1000 - 1;
}

// The line's item, nullptr when none is loaded: a popup choice is the
// plain pseudo item in the first pass and the one made from its popup in
// the second.
const ItemFacts* COrderDocument::BillBuild::LoadItem(int32_t block, int32_t l, uint16_t code,
                                                     uint8_t flags, bool asChoice) {
    if ((flags & 64) != 0) {
        if (!asChoice)
            return &pseudoFacts;
        choice.SetFromPopupChoice(&g_popupTable, d.GetLineName(block, l),
                                  CPopupTable::GetQualifierOfCode(code),
                                  CPopupTable::GetChoiceOfCode(code) - 1);
        choiceFacts.Take(choice, level);
        return choiceFacts.loaded ? &choiceFacts : nullptr;
    }
    const ItemFacts& item = w.Item(code);
    return item.loaded ? &item : nullptr;
}

// Popup amounts are read only at popup-choice lines with a quantity, so
// a seat without any needs none worked out; a seat whose amounts are
// held, or that was found without any, is not looked at again (a build
// changes no popup line and no quantity).
void COrderDocument::BillBuild::PopupAmountsOf(int32_t block) {
    if (w.popupBlock == block || w.popupFreeBlock == block)
        return;
    if (HasPopupChoice(d.Bytes() + OrderDataRecord::BlockAt(block))) {
        doc.EvaluateBillPopups(level, block, w.popupAmounts);
        w.popupBlock = block;
    } else {
        w.popupFreeBlock = block;
    }
}

bool COrderDocument::BillBuild::MayMerge(int32_t block, int32_t l, uint8_t flags, uint8_t packed,
                                         const ItemFacts& item) const {
    return mode != 2 && option155Clear && item.mergeable && (flags & (32 | 64)) == 0 &&
           (packed & OrderLineBlock::kPackedPercent) == 0 && !doc.IsFollowedByRemark(block, l);
}

// First pass: entry lines, the merge index and the two-for-one coupons.
void COrderDocument::BillBuild::FirstPass() {
    for (int32_t i = 0; i < 100; ++i) {
        const int32_t raw = EntryBlock(i);
        if (raw < 0)
            continue;
        const int32_t block = Block(raw);
        w.lineCount = 0;
        PopupAmountsOf(block);
        // Without a line that may be a coupon the coupon pass finds nothing.
        if (IndexSeatLines(block)) {
            PriceCouponLines(block);
            ApplyCoupons(w);
        }
    }
}

// A seat's lines into the work tables: the taxes' exempt quantities, the
// divisions' quantities and the merge index. Whether a line may be a
// coupon.
bool COrderDocument::BillBuild::IndexSeatLines(int32_t block) {
    bool couponLine = false;
    for (int32_t l = 0; l < kLines && w.mergedCount < kMaxBillLines; ++l) {
        // The line's fields, each read once.
        const float quantity = d.GetLineQuantity(block, l);
        if (!(quantity != 0.0f))
            continue;
        const uint16_t id = d.GetLineItem(block, l);
        const uint8_t lineFlags = d.GetLineFlags(block, l);
        const ItemFacts* loaded = LoadItem(block, l, id, lineFlags, false);
        if (loaded == nullptr)
            continue;
        const ItemFacts& item = *loaded;
        const float taxQuantity = item.taxQuantity * quantity;
        const bool taxQuantityActive = item.taxQuantityActive;
        if (item.exemptMask != 0)
            for (int32_t t = 0; t < CTaxTable::kCount; ++t)
                if ((item.exemptMask >> t) & 1)
                    w.exemptQuantity[t] += taxQuantity;
        if (taxQuantityActive)
            for (bool& active : w.taxQuantityActive)
                active = true;
        const uint8_t packed = d.GetLinePacked(block, l);
        const int32_t lineMode = LinePriceMode(packed);
        const bool percent = (packed & OrderLineBlock::kPackedPercent) != 0;
        const bool attached = (lineFlags & (32 | 64)) != 0;
        const uint8_t name = d.GetLineName(block, l);
        int32_t match = -1;
        if (MayMerge(block, l, lineFlags, packed, item))
            for (int32_t m = 0; m < w.mergedCount && match < 0; ++m)
                if (w.merged[m].item == id && w.merged[m].name == name &&
                    w.merged[m].nibble == lineMode)
                    match = m;
        if ((lineFlags & 16) == 0 && !percent && !attached)
            w.divisions[item.division].quantity += quantity;
        if (match < 0) {
            w.merged[w.mergedCount] = {id, static_cast<uint8_t>(packed % 16), name};
            match = w.mergedCount++;
        }
        // The line's merge index and place; the rest of what the coupons
        // read of it is filled in below, only for a seat that may hold one.
        EntryLine& e = w.lines[w.lineCount++];
        e.merged = match;
        e.line = l;
        if (item.couponPages && (lineFlags & (32 | 64)) == 0)
            couponLine = true;
    }
    return couponLine;
}

// The seat's entry lines for the coupons, in line order: an attached
// line's price goes to the line it follows when option 194 is set.
void COrderDocument::BillBuild::PriceCouponLines(int32_t block) {
    int32_t priced = 0;
    for (int32_t k = 0; k < w.lineCount; ++k) {
        EntryLine& e = w.lines[k];
        const int32_t l = e.line;
        const uint16_t id = d.GetLineItem(block, l);
        const uint8_t lineFlags = d.GetLineFlags(block, l);
        const ItemFacts* loaded = LoadItem(block, l, id, lineFlags, false);
        if (loaded == nullptr)
            continue;
        const uint8_t packed = d.GetLinePacked(block, l);
        const bool percent = (packed & OrderLineBlock::kPackedPercent) != 0;
        const bool attached = (lineFlags & (32 | 64)) != 0;
        if (!(option194 && attached))
            priced = k;
        e.amount = 0.0f;
        e.quantity = d.GetLineQuantity(block, l);
        e.item = id;
        e.name = d.GetLineName(block, l);
        e.flags = static_cast<uint8_t>(packed % 16);
        if ((lineFlags & 32) != 0)
            e.flags |= kBillModifier;
        if ((lineFlags & 64) != 0)
            e.flags |= kBillPopup;
        if ((d.GetLineFlags2(block, l) & 0x01) != 0)
            e.flags |= kBillMarked;
        const float price = (lineFlags & 64) != 0 ? static_cast<float>(w.popupAmounts[l])
                                                  : loaded->Price(LinePriceMode(packed));
        if (!percent)
            w.lines[priced].amount += price;
    }
}

// Header: who, where and when, from the order and its bill record.
void COrderDocument::BillBuild::WriteHeader() {
    const int32_t owner = doc.GetOwnerEmployee();
    out.SetPriceLevel(static_cast<uint8_t>(level));
    out.SetEmployee(static_cast<int16_t>(owner));
    out.SetByEmployee(static_cast<int16_t>(doc.GetLastEmployee()));
    out.SetTrainingFlag(g_employeeTable.IsTrainee(owner) ? 1 : 0);
    out.SetDepartment(static_cast<uint8_t>(g_employeeTable.HasNoDepartment(CEmployeeTable::kCurrent)
                                               ? g_commerceSetup.GetDefaultDepartment()
                                               : g_employeeTable.GetDepartment(owner)));
    out.SetTableNumber(d.GetOrderNumber());
    serviceKind = doc.GetServiceKind(0);
    out.SetKind(static_cast<uint8_t>(serviceKind));
    if (doc.IsDelivery()) {
        out.SetClientNumber(d.GetOrderState());
        out.SetZoneNumber(static_cast<int16_t>(doc.m_clientNumber));
    }
    if (doc.IsQuickServiceMode5())
        out.SetSubKind(5);
    const int32_t invoice = d.GetBillInt32(b, OrderBillRecord::kInvoiceNumber);
    if (mode == 0) {
        out.SetStationNumber(static_cast<uint8_t>(g_idStore.GetStationNumber()));
        discount = d.GetBillByte(b, OrderBillRecord::kDiscountNumber);
        out.SetBillNumber(invoice);
        out.SetSegment(d.GetBillByte(b, OrderBillRecord::kByte200));
        out.SetCopyCount(d.GetBillByte(b, OrderBillRecord::kByte214));
        out.SetPaymentAdjustment(d.GetBillFloat(b, OrderBillRecord::kAdjustment));
        out.SetMemberNumber(
            static_cast<uint16_t>(d.GetBillInt16(b, OrderBillRecord::kMemberNumber)));
        if (g_settings.IsOption31Set() &&
            (doc.IsQuickService() || doc.IsQuickServiceMode5() || doc.IsQuickServiceMode6()))
            out.SetTicketNumber(static_cast<uint8_t>(
                g_settings.IsOption31TwoOrThree() ? d.GetBillByte(b, OrderBillRecord::kCallNumber)
                                                  : invoice % 100));
    }
    int32_t time;
    if (g_settings.IsOption559() && (doc.IsDelivery() || doc.IsExistingTableOrder() ||
                                     doc.IsNewTableOrder() || doc.IsExistingRunningBill()))
        time = doc.GetOpeningTime();
    else if (mode == 0)
        time = d.GetBillInt32(b, OrderBillRecord::kTime);
    else
        time = GetNowSeconds();
    if (IsValidTime(time) == 0)
        time = GetNowSeconds();
    out.SetTime(time);
}

// Second pass: the bill lines.
void COrderDocument::BillBuild::SecondPass() {
    savingsKind = g_commerceSetup.IsModeBit64(serviceKind);
    int32_t seats = 0;
    for (int32_t i = 0; i < 100; ++i) {
        const int32_t raw = EntryBlock(i);
        if (raw < 0)
            continue;
        const int32_t block = Block(raw);
        AddTransfer(raw);
        if (seats < BillDataBlock::kSeats)
            out.SetSeat(seats++, static_cast<uint8_t>(raw + 1));
        PopupAmountsOf(block);
        if (raw == b)
            doc.m_billFirstLine = billLines;
        SeatRun run;
        for (int32_t l = 0; l < kLines && billLines < kMaxBillLines; ++l)
            AddBillLine(block, l, run);
    }
}

// A seat's pair amount into the first free transfer slot.
void COrderDocument::BillBuild::AddTransfer(int32_t raw) {
    if (raw > 99 || d.GetBlockPairAmount(raw) == 0.0f)
        return;
    for (int32_t slot = 0; slot < BillDataBlock::kTransfers; ++slot) {
        if (out.GetTransferAmount(slot) == 0.0f) {
            out.SetTransfer(slot, d.GetBlockPairValue(raw), d.GetBlockPairAmount(raw));
            break;
        }
    }
}

// One order line into the bill: added to an equal bill line or to a new
// one, priced and flagged; its net amount feeds the division and the tax
// bases.
void COrderDocument::BillBuild::AddBillLine(int32_t block, int32_t l, SeatRun& run) {
    // The line's fields, each read once; a ladder below changes the
    // flags and the price in the order and here.
    const float lineQuantity = d.GetLineQuantity(block, l);
    if (!(lineQuantity != 0.0f))
        return;
    uint8_t lineFlags = d.GetLineFlags(block, l);
    const bool attached = (lineFlags & (32 | 64)) != 0;
    if (!attached)
        run.lastFree = 0.0f;
    const uint16_t id = d.GetLineItem(block, l);
    const ItemFacts* loaded = LoadItem(block, l, id, lineFlags, true);
    if (loaded == nullptr)
        return;
    const ItemFacts& item = *loaded;
    const uint8_t name = d.GetLineName(block, l);
    const uint8_t packed = d.GetLinePacked(block, l);
    const int32_t lineMode = LinePriceMode(packed);
    const bool percent = (packed & OrderLineBlock::kPackedPercent) != 0;
    float linePrice = d.GetLinePrice(block, l);
    const int32_t target =
        MayMerge(block, l, lineFlags, packed, item) ? MergeTarget(id, name, lineMode) : billLines;

    if (mode == 2)
        ApplyRemarkLadder(block, l, item, attached, lineMode, run, lineFlags, linePrice);
    if (out.GetKeyPageRef() == 0 && d.GetBlockInvoicePage(block) != 0)
        out.SetKeyPageRef(static_cast<uint16_t>(d.GetBlockInvoicePage(block)));
    if (item.billMark)
        out.SetItemFlag163(1);

    float f = w.freeUnits[target];
    if (!attached || f != 0.0f)
        run.lastFree = f;
    else if (option194)
        f = run.lastFree;
    float amount = LineAmount(item, l, lineFlags, lineMode, attached, lineQuantity, linePrice, f);
    if (item.discountItem)
        grossBeforeDiscountItems -= linePrice;

    out.SetLineFlags(target,
                     BillLineFlags(lineMode, percent, (d.GetLineFlags2(block, l) & 0x01) != 0,
                                   lineFlags, attached));
    if (percent) {
        const int32_t pct = static_cast<int32_t>(linePrice);
        amount = static_cast<float>(amount * (100 - pct) / 100.0);
    }
    const double quantity = lineQuantity;
    out.SetLineAmount(target, out.GetLineAmount(target) + amount);
    out.SetLineQuantity(target, out.GetLineQuantity(target) + static_cast<float>(quantity));
    out.SetLineItemId(target, id);
    out.SetLinePopupNumber(target, name);
    if (item.messageLike)
        out.SetLineRemarkIndex(target, static_cast<uint8_t>(name + 1));
    if (target == billLines)
        ++billLines;
    w.freeUnits[target] = 0.0f;
    AddToTaxBases(target, item, amount);
}

// The bill line an order line is added to: the first with its item, popup
// number and price mode, else a new one.
int32_t COrderDocument::BillBuild::MergeTarget(uint16_t id, uint8_t name, int32_t lineMode) const {
    for (int32_t m = 0; m < billLines; ++m)
        if (out.GetLineItemId(m) == id && out.GetLinePopupNumber(m) == name &&
            out.GetLineFlags(m) % 16 == lineMode)
            return m;
    return billLines;
}

// Remark ladders of a seat's bill: the prices become the lines' own.
void COrderDocument::BillBuild::ApplyRemarkLadder(int32_t block, int32_t l, const ItemFacts& item,
                                                  bool attached, int32_t lineMode, SeatRun& run,
                                                  uint8_t& lineFlags, float& linePrice) {
    if (item.mergeable && !attached) {
        run.ladder = item.levelValue;
        run.step = 0;
    } else if (run.ladder >= 1 && item.remarkByQuantity) {
        if (g_remarkQuantityTable.GetEntryByte(run.ladder - 1, run.step) != 0) {
            const double value =
                item.Price(lineMode) == 0.0f
                    ? 0.0
                    : g_remarkQuantityTable.GetEntryValue(run.ladder - 1, run.step, lineMode);
            lineFlags |= OrderLineBlock::kFlagOwnPrice;
            linePrice = static_cast<float>(value);
            d.SetLineFlags(block, l, lineFlags);
            d.SetLinePrice(block, l, linePrice);
        }
        ++run.step;
    }
}

// A line's amount before its percent: a line at its own price pays it for
// the units that are not free; another pays its division's level price for
// the units the level covers and its item's price (with its popup's) for
// the rest, less the free units when no level applies.
float COrderDocument::BillBuild::LineAmount(const ItemFacts& item, int32_t l, uint8_t lineFlags,
                                            int32_t lineMode, bool attached, float lineQuantity,
                                            float linePrice, float f) {
    const double quantity = lineQuantity;
    if ((lineFlags & 16) != 0)
        return static_cast<float>((quantity - f) * linePrice);
    double q = quantity;
    DivisionWork& dw = w.divisions[item.division];
    double a = 0.0;
    if (!(dw.levelCount > 0.0) || attached) {
        if (f != 0.0f)
            q -= f;
    } else {
        a = TakeDivisionLevel(dw, q);
    }
    float amount = static_cast<float>(a);
    amount += static_cast<float>(q * item.Price(lineMode));
    if ((lineFlags & 64) != 0)
        amount += static_cast<float>(q * w.popupAmounts[l]);
    if (savingsKind) {
        savings += static_cast<float>(q * item.regularPrice - amount);
        showSavings = true;
    }
    return amount;
}

// The line's amount net of the taxes included in its price feeds
// the division and the tax bases.
void COrderDocument::BillBuild::AddToTaxBases(int32_t target, const ItemFacts& item, float amount) {
    // Only the defined taxes count.
    const uint8_t taxedBy = item.TaxedMask(exemptionMask) & taxes.definedMask;
    const TaxSet& set = w.Taxes(taxedBy, taxes);
    const TaxFactor factor = set.factor;
    w.lineFactor[target] = factor;
    float net = amount;
    if (factor.included)
        net = amount / static_cast<float>(factor.factor);
    w.divisions[item.division].net += net;
    for (int32_t k = 0; k < set.baseCount; ++k)
        *set.bases[k] += net;
}

// Pair taxes and gross amounts; the lines beyond the bill's are zero.
// The line amounts are rounded in bulk (RoundMoney narrowed to a float,
// value by value); no line amount is ever -0, the one value the bulk
// rounding keeps where RoundMoney gives +0.
void COrderDocument::BillBuild::PairTaxesAndGross() {
    lineAmounts = out.Bytes() + BillDataBlock::kLineAmount;
    RoundStoredFloatsToCents(lineAmounts, w.rounded, billLines);
    for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
        if (!taxes.defined[t])
            continue;
        const bool taxOnTax = taxes.onTax[t];
        double acc = 0.0;
        for (int32_t u = 0; u < t; ++u) {
            const double base = w.pairBase[t][u] + (taxOnTax ? acc : 0.0);
            pairTax[t][u] = g_taxTable.ComputeTax(u, base, 0, 1);
            acc += pairTax[t][u];
        }
    }
    for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
        out.SetTaxBase(t, static_cast<float>(w.taxBase[t]));
        for (int32_t u = 0; u < t; ++u)
            out.SetTaxOnTax(t, u, static_cast<float>(pairTax[t][u]));
    }
    Store& store = *doc.m_store;
    grossSum = CopyGrossAmounts(lineAmounts, w.rounded, &grossBeforeDiscountItems,
                                store.billLineNet, store.billLineGross,
                                out.Bytes() + BillDataBlock::kLineSecondAmount, billLines);
    for (int32_t line = billLines; line < store.billLinesWritten; ++line) {
        store.billLineNet[line] = 0.0;
        store.billLineGross[line] = 0.0;
    }
    store.billLinesWritten = billLines;
    std::memcpy(out.Bytes() + BillDataBlock::kRemarkLineText, d.Bytes() + OrderDataRecord::kNames0,
                static_cast<size_t>(OrderDataRecord::kNames * OrderDataRecord::kNameSize));
}

// Net line amounts. A bill line's item, and so its factor, is the one
// the second pass found for it.
// Every non-zero amount is then rounded; one that the division took to
// zero is rounded to +0 as RoundMoney gives it.
void COrderDocument::BillBuild::NetLineAmounts() {
    for (int32_t line = 0; line < billLines; ++line) {
        float amount = out.GetLineAmount(line);
        if (amount == 0.0f)
            continue;
        const TaxFactor& factor = w.lineFactor[line];
        if (factor.included) {
            amount = amount / static_cast<float>(factor.factor);
            lastIncluded = line;
            out.SetLineAmount(line, amount == 0.0f ? 0.0f : amount);
        }
    }
    RoundStoredFloatsToCents(lineAmounts, lineAmounts, billLines);
}

// Tip: a taxed tip line adds the tip to the bases of the taxes on tips.
void COrderDocument::BillBuild::AddTip() {
    tipLine = d.GetBillByte(b, OrderBillRecord::kTipLine);
    out.SetTipLine(tipLine);
    const float tip = static_cast<float>(doc.m_builtBill.ComputeTipAmount(0, 0, &out));
    if (tipLine != 0 && g_settings.GetTaxFlag60(tipLine - 1)) {
        for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
            if (!taxes.onTips[t])
                continue;
            w.taxBase[t] += tip;
            for (int32_t u = 0; u < t; ++u)
                if (taxes.defined[u] && taxes.onTips[u])
                    pairTax[t][u] += g_taxTable.ComputeTax(u, tip, 0, 1);
        }
        taxedTip = tip;
    }
}

// Discount tax exemption and taxes on taxes.
void COrderDocument::BillBuild::ExemptAndAddTaxesOnTaxes() {
    for (int32_t t = 0; t < CTaxTable::kCount; ++t)
        baseWithout[t] = w.taxBase[t];
    if (discount >= 1 && discount <= 29 && g_discountTable.HasTaxException(discount - 1)) {
        for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
            if (!g_discountTable.ReducesTaxBase(discount - 1, g_taxTable.GetGroup(t) - 1)) {
                w.taxBase[t] = 0.0;
                exempted[t] = true;
            }
        }
    }
    for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
        if (!g_taxTable.IsDefined(t) || !g_taxTable.IsFlag01Clear(t))
            continue;
        double sum = 0.0;
        for (int32_t u = 0; u < t; ++u)
            sum += pairTax[t][u];
        w.taxBase[t] += sum;
        baseWithout[t] += sum;
    }
}

// Taxes of the bill: the bill's fixed taxes, or those of its bases; with
// taxes included in the prices, the last line that has some takes what the
// rounding of the net amounts left over.
void COrderDocument::BillBuild::ComputeTaxes() {
    fixedTaxes =
        (d.GetBillByte(b, OrderBillRecord::kFlags) & OrderBillRecord::kFlagFixedTaxes) != 0;
    if (fixedTaxes) {
        for (int32_t t = 0; t < CTaxTable::kCount; ++t)
            tax[t] = d.GetBillFixedTax(b, t);
        return;
    }
    g_taxTable.GroupTaxes(w.taxBase, 0);
    g_taxTable.GroupTaxes(baseWithout, 0);
    double taxWithout[CTaxTable::kCount] = {};
    for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
        if (!g_taxTable.IsDefined(t))
            continue;
        if (g_taxTable.ComputeTax(t, w.taxBase[t], 1, 0) != 0.0 && !exempted[t])
            tax[t] = g_taxTable.ComputeTax(t, w.taxBase[t], 0, 0);
        taxWithout[t] = g_taxTable.ComputeTax(t, baseWithout[t], 1, 1);
    }
    if (lastIncluded >= 0)
        AdjustLastIncludedLine(taxWithout);
}

// The gross sum less the included taxes, against the net lines' sum: the
// difference goes to the last line with included taxes.
void COrderDocument::BillBuild::AdjustLastIncludedLine(
    const double (&taxWithout)[CTaxTable::kCount]) {
    const double netSum = SumAsDoubles(lineAmounts, billLines);
    if (taxedTip != 0.0) {
        const TaxFactor tipFactor =
            IncludedFactor(taxes, [&](int32_t t) { return taxes.onTips[t]; });
        if (tipFactor.included)
            grossSum += RoundMoney((tipFactor.factor - 1.0) * taxedTip);
    }
    for (int32_t t = 0; t < CTaxTable::kCount; ++t)
        if (g_taxTable.IsDefined(t) && g_taxTable.IsFlag02Set(t))
            grossSum -= taxWithout[t];
    const float difference = static_cast<float>(grossSum - netSum);
    out.SetLineAmount(lastIncluded,
                      static_cast<float>(RoundMoney(out.GetLineAmount(lastIncluded) + difference)));
}

// Subtotal and discount: the rate within its caps, and the taxes a capped
// discount reduces.
void COrderDocument::BillBuild::ApplyDiscount() {
    Store& store = *doc.m_store;
    if (!g_settings.IsOption446())
        for (int32_t line = 0; line < billLines; ++line)
            store.billLineNet[line] = out.GetLineAmount(line);
    RoundStoredFloatsToCents(lineAmounts, lineAmounts, billLines);
    subtotal = AddFloats(0.0f, lineAmounts, billLines);
    out.SetDiscountNumber(static_cast<uint8_t>(discount));
    double divisionNet[CDivisionTable::kCount];
    for (int32_t division = 0; division < CDivisionTable::kCount; ++division)
        divisionNet[division] = w.divisions[division].net;
    discountValue = d.GetBillFloat(b, OrderBillRecord::kDiscountValue);
    rate = static_cast<float>(
        g_discountTable.ComputeRate(discount, subtotal, discountValue, divisionNet));
    const bool discounted = discount >= 1 && discount <= 29;
    const bool capped = discounted && g_discountTable.IsAmountCapped(discount - 1);
    if (!fixedTaxes && capped)
        for (int32_t t = 0; t < CTaxTable::kCount; ++t)
            if (g_taxTable.ComputeTax(t, RoundMoney(w.taxBase[t] * (1.0 - rate)), 1, 0) == 0.0)
                tax[t] = 0.0;
    if (discounted && subtotal != 0.0f)
        rate = LimitDiscountRate(discount, capped, subtotal, rate, tax);
    if (!fixedTaxes && capped) {
        for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
            const double share = TipTaxShare(t, tipLine, taxedTip);
            tax[t] = tax[t] - static_cast<float>((tax[t] - share) * rate);
            tax[t] = static_cast<float>(RoundMoney(tax[t]));
        }
    }
    for (int32_t t = 0; t < CTaxTable::kCount; ++t)
        out.SetTaxAmount(t, static_cast<float>(RoundMoney(tax[t])));
    out.SetDiscountRate(rate);
    out.SetSubtotal(subtotal);
}

// Payments: the discount reference and the payments of the bill record;
// whether one is a room charge.
void COrderDocument::BillBuild::CopyPayments() {
    std::memcpy(out.Bytes() + BillDataBlock::kDiscountReference,
                d.Bytes() + OrderDataRecord::BillAt(b) + OrderBillRecord::kDiscountRef,
                OrderBillRecord::kDiscountRefSize);
    for (int32_t p = 0; p < OrderBillRecord::kPayments; ++p) {
        out.SetPaymentReference(p, d.GetBillPaymentRef(b, p));
        out.SetPaymentMode(p, d.GetBillPaymentMode(b, p));
        out.SetPaymentTrxId(p, d.GetBillPaymentWord(b, p));
        out.SetPaymentAmount(p, d.GetBillPaymentAmount(b, p));
        if (d.GetBillPaymentAmount(b, p) != 0.0f &&
            d.GetBillPaymentMode(b, p) == CPaymentModeTable::kRoomChargeMode)
            roomCharge = true;
    }
}

// The order's used bills and this bill's index among them; a delivery in
// mode 3 counts only the bills with lines.
int32_t COrderDocument::BillBuild::CountBills(int32_t& billIndex) const {
    const bool deliveryMode3 = doc.IsDeliveryMode3(1);
    billIndex = deliveryMode3 ? -1 : b;
    int32_t billCount = 0;
    for (int32_t other = 0; other < kBills; ++other) {
        if (!doc.IsBillUsed(other, 0))
            continue;
        bool counts = !deliveryMode3;
        for (int32_t e = 0; e < OrderBillRecord::kEntries && !counts; ++e) {
            const int32_t ref = d.GetBillEntry(other, e);
            if (ref > 0 && ref != OrderBillRecord::kEntryWithoutLines && ref % 1000 != 0 &&
                doc.HasBillLines(ref % 1000 - 1))
                counts = true;
        }
        if (!counts)
            continue;
        ++billCount;
        if (deliveryMode3 && other <= b)
            ++billIndex;
    }
    return billCount;
}

// Room charge: the room, guest and folio of the bill record.
void COrderDocument::BillBuild::CopyRoomCharge() {
    const uint8_t* record = d.Bytes() + OrderDataRecord::BillAt(b);
    char room[OrderBillRecord::kRoomTextSize + 1] = {};
    std::memcpy(room, record + OrderBillRecord::kRoomNumber, OrderBillRecord::kRoomTextSize);
    out.SetRoomNumber(room);
    out.SetGuestNumber(static_cast<int16_t>(LeadingNumber(
        record + OrderBillRecord::kGuestNumberText, OrderBillRecord::kGuestNumberSize)));
    out.SetFolioNumber(static_cast<int16_t>(
        LeadingNumber(record + OrderBillRecord::kFolioText, OrderBillRecord::kFolioSize)));
    char guest[OrderBillRecord::kRoomTextSize + 1] = {};
    std::memcpy(guest, record + OrderBillRecord::kGuestName, OrderBillRecord::kRoomTextSize);
    out.SetRoomGuestName(guest);
}

// Bill index, savings, room charge and loading into the document's bill.
void COrderDocument::BillBuild::Load() {
    int32_t billIndex;
    const int32_t billCount = CountBills(billIndex);
    if (savingsKind) {
        savings += static_cast<float>(rate * subtotal);
        showSavings = true;
    }
    out.SetSavedAmount(savings);
    out.SetShowSavings(showSavings ? 1 : 0);
    out.SetDiscountableAmount(grossBeforeDiscountItems);
    if (roomCharge)
        CopyRoomCharge();
    CBill& built = doc.m_builtBill;
    out.SetTipAmount(static_cast<float>(built.ComputeTipAmount(0, 1, &out)));
    char name[OrderDataRecord::kOrderNameSize] = {};
    d.CopyText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize, name, sizeof name);
    out.SetRunningBillName(name);
    out.SetRecorderTime(d.GetBillInt32(b, OrderBillRecord::kValue353));
    out.SetRecorderAmount(d.GetBillFloat(b, OrderBillRecord::kAmount357));

    // The lines from billLines on are as the emptied bill left them.
    built.NormalizeUsedLines(billLines);
    built.RefreshCounts(billLines);
    built.SetBillIndex(billIndex);
    built.SetBillCount(billCount);
    built.SetDiscountAmount(discountValue);
}

CBill* COrderDocument::BuildBill(int32_t mode, int32_t bill) {
    BuildWork& w = Work();
    // The bill is built in place in the document's bill, emptied first: the
    // same as building a block apart and loading it, without the copy. The
    // line amounts the document keeps are all written below.
    m_builtBill.Clear();
    m_billFirstLine = 0;
    BillBuild build(*this, w, mode, bill);
    build.PickEntries();
    build.FirstPass();
    build.exemptionMask = ExemptionsInForce(w);
    PriceDivisionLevels(w);
    build.WriteHeader();
    build.SecondPass();
    build.PairTaxesAndGross();
    build.NetLineAmounts();
    build.AddTip();
    build.ExemptAndAddTaxesOnTaxes();
    build.ComputeTaxes();
    build.ApplyDiscount();
    build.CopyPayments();
    build.Load();
    return &m_builtBill;
}
