#pragma once
// "divers.dat": the station's cache of the "GETPAYMODES" reply, six record
// arrays laid end to end with no header. Each owning table reads and writes
// its own sections through CRecordTable's section helpers, which grow a short
// file with zeros first so that every section keeps its offset.
#include <cstdint>

namespace divers {

constexpr const char* kFileName = "divers.dat";
constexpr int64_t kFileSize = 34103;

constexpr int64_t kDiscountsOffset = 0; // 29 discount records of 69 bytes
constexpr int32_t kDiscountsSize = 2001;
constexpr int64_t kPaymentModesOffset = 2001; // 40 payment-mode records of 364 bytes
constexpr int32_t kPaymentModesSize = 14560;
constexpr int64_t kPriceModesOffset = 16561; // 4 price-mode records of 1,093 bytes
constexpr int32_t kPriceModesSize = 4372;
constexpr int64_t kTaxesOffset = 20933; // 5 tax records of 79 bytes
constexpr int32_t kTaxesSize = 395;
constexpr int64_t kDiscountListsOffset = 21328; // 29 discount lists of 350 bytes
constexpr int32_t kDiscountListsSize = 10150;
constexpr int64_t kTaxCategoriesOffset = kDiscountListsOffset + kDiscountListsSize;
constexpr int32_t kTaxCategoriesSize = 2625; // 5 tax-category records of 525 bytes

static_assert(kPaymentModesOffset == kDiscountsOffset + kDiscountsSize);
static_assert(kPriceModesOffset == kPaymentModesOffset + kPaymentModesSize);
static_assert(kTaxesOffset == kPriceModesOffset + kPriceModesSize);
static_assert(kDiscountListsOffset == kTaxesOffset + kTaxesSize);
static_assert(kTaxCategoriesOffset == 31478);
static_assert(kTaxCategoriesOffset + kTaxCategoriesSize == kFileSize);

} // namespace divers
