// The order's packed form: the header map of both forms, PackOrder into the
// sent form and UnpackOrder from the received form. Sections are written
// and read column by column; a received section is read only when all its
// bytes lie within the received length.
#include "order/OrderWire.h"

#include "base/Numbers.h"
#include "order/OrderDocument.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ORDERWIRE_AVX2_COLUMNS 1
#endif

namespace orderwire {
namespace {

using R = OrderDataRecord;

constexpr int32_t kBill0CallNumber =
    static_cast<int32_t>(R::kBillRecords + OrderBillRecord::kCallNumber);

constexpr HeaderField kFields[] = {
    {Source::kData, R::kOwnerEmployee, 0, 0, 1},
    {Source::kData, R::kReprintFlag, 1, 1, 1},
    {Source::kData, R::kReferenceOffset, 2, 2, 2},
    {Source::kData, R::kOrderNumber, 4, 4, 2},
    {Source::kData, R::kOrderState, 6, 6, 4},
    {Source::kData, R::kOrderName, 10, 10, 25},
    {Source::kData, R::kLastEmployee, 35, 35, 1},
    {Source::kData, R::kCarried506, 36, 36, 1},
    {Source::kData, R::kNameCount, 37, 37, 1},
    {Source::kData, R::kOrderMode, 38, 38, 1},
    {Source::kData, R::kRequestedTime, 39, 39, 4},
    {Source::kData, kBill0CallNumber, 43, 43, 1},
    {Source::kPlanSection, 0, 44, -1, 2},
    {Source::kData, R::kClientRef, 46, 44, 11},
    {Source::kRegion, 0, 57, -1, 2},
    {Source::kData, R::kRegionMark, 59, 506, 2},
    {Source::kData, R::kPostedRegion, 61, 508, 2},
    {Source::kData, R::kNames0, 63, 55, 450},
    {Source::kData, R::kPriceLevel, 513, 505, 1},
    {Source::kData, R::kCarried348165, 514, 510, 1},
    {Source::kData, R::kSettledRefId, 515, 511, 1000},
    {Source::kData, R::kSettledRefTime, 1515, 1511, 1000},
    {Source::kData, R::kSettledRefAmount, 2515, 2511, 1000},
    {Source::kData, R::kEmailAddress, 3515, 3511, 40},
    {Source::kData, R::kBillRefValue, 3555, 3551, 1000},
    {Source::kData, R::kBillRefTime, 4555, 4551, 1000},
    {Source::kData, R::kBillRefAmount, 5555, 5551, 1000},
    {Source::kData, R::kBillRefOwner, 6555, 6551, 250},
    {Source::kData, R::kCarried351456, 6805, 6801, 2},
    {Source::kData, R::kOrderFlags, 6807, 6803, 1},
};

// The fields tile both headers exactly.
constexpr bool TilesHeaders() {
    int32_t sent = 0;
    int32_t received = 0;
    for (const HeaderField& f : kFields) {
        if (f.sentOffset != sent)
            return false;
        sent += f.size;
        if (f.receivedOffset >= 0)
            received += f.size;
    }
    return sent == kSentHeaderSize && received == kReceivedHeaderSize;
}
static_assert(TilesHeaders());

// A line section's fields after its tag: offset = fixed + perLine x n, the
// field's offset in the seat and its size (per line for the columns).
struct SectionField {
    int32_t fixed;
    int32_t perLine;
    size_t recordOffset;
    int32_t size;
};

// The columns: n values each.
constexpr SectionField kLineColumns[] = {
    {4, 0, OrderLineBlock::kLineItem, 2},        {4, 2, OrderLineBlock::kLinePacked, 1},
    {4, 3, OrderLineBlock::kLineName, 1},        {4, 4, OrderLineBlock::kLineQuantity, 4},
    {9, 8, OrderLineBlock::kLineFlags, 1},       {9, 9, OrderLineBlock::kLinePrice, 4},
    {9, 13, OrderLineBlock::kLineSettledRef, 1}, {21, 14, OrderLineBlock::kLineFlags2, 1},
};

// The seat's own fields, the block's pair (3017..3024) as one run.
constexpr SectionField kBlockFields[] = {
    {4, 8, OrderLineBlock::kBlockChanged, 1},  {5, 8, OrderLineBlock::kBlockUsed, 2},
    {7, 8, OrderLineBlock::kInvoicePage, 2},   {9, 14, OrderLineBlock::kSettledId, 4},
    {13, 14, OrderLineBlock::kSettledTime, 4}, {17, 14, OrderLineBlock::kSettledAmount, 4},
    {21, 15, OrderLineBlock::kPairValue, 8},
};

// A bill section's fields after its tag: offset = fixed + perEntry x c
// (perEntry 2 after the entries, 0 before), the field's offset in the bill
// record and its size, in runs that lie together in both.
constexpr SectionField kBillFields[] = {
    {2, 0, 202, 8},   {10, 0, 214, 6},  {16, 0, 289, 2},   {18, 0, 220, 25},
    {43, 0, 265, 20}, {63, 0, 291, 10}, {73, 0, 245, 20},  {93, 2, 285, 4},
    {97, 2, 301, 50}, {147, 2, 200, 1}, {148, 2, 351, 10}, {158, 2, 362, 33},
};

// The fields cover both sections exactly.
constexpr bool TilesSections() {
    int32_t line = 4; // n and the seat number
    for (const SectionField& f : kLineColumns)
        line += f.size * 100;
    for (const SectionField& f : kBlockFields)
        line += f.size;
    int32_t bill = 2; // c
    for (const SectionField& f : kBillFields)
        bill += f.size;
    return line == LineSectionSize(100) && bill == BillSectionSize(0);
}
static_assert(TilesSections());

// Copies the fixed-size fields from a record into its section (Put) or back
// (Take), each copy of a size known when compiling.
template <const SectionField* kFields, size_t... I>
[[gnu::always_inline]] inline void PutFields(uint8_t* section, const uint8_t* record, int32_t n,
                                             std::index_sequence<I...>) {
    (std::memcpy(section + kFields[I].fixed + kFields[I].perLine * n,
                 record + kFields[I].recordOffset, static_cast<size_t>(kFields[I].size)),
     ...);
}

template <const SectionField* kFields, size_t... I>
[[gnu::always_inline]] inline void TakeFields(const uint8_t* section, uint8_t* record, int32_t n,
                                              std::index_sequence<I...>) {
    (std::memcpy(record + kFields[I].recordOffset,
                 section + kFields[I].fixed + kFields[I].perLine * n,
                 static_cast<size_t>(kFields[I].size)),
     ...);
}

using ColumnIndexes = std::make_index_sequence<std::size(kLineColumns)>;
// The columns by their place in the seat: unpacking writes the seat from
// its start to its end.
using SeatOrderIndexes = std::index_sequence<0, 1, 5, 3, 2, 4, 6, 7>;
using BlockFieldIndexes = std::make_index_sequence<std::size(kBlockFields)>;
using BillFieldIndexes = std::make_index_sequence<std::size(kBillFields)>;

// The longest copy of a column: 200 lines of 4 bytes.
constexpr size_t kLongestColumn = 4 * OrderLineBlock::kLines;

// Where column I of n lines lies in the section and in the seat; kPut
// copies from the seat to the section, else back.
template <size_t I> constexpr size_t SectionColumn(int32_t n) {
    return static_cast<size_t>(kLineColumns[I].fixed + kLineColumns[I].perLine * n);
}
template <bool kPut, size_t I> constexpr size_t ColumnTo(int32_t n) {
    return kPut ? SectionColumn<I>(n) : kLineColumns[I].recordOffset;
}
template <bool kPut, size_t I> constexpr size_t ColumnFrom(int32_t n) {
    return kPut ? kLineColumns[I].recordOffset : SectionColumn<I>(n);
}
template <size_t I> constexpr size_t ColumnSize(int32_t n) {
    return static_cast<size_t>(kLineColumns[I].size * n);
}

// A full order moves about 1,600 columns of a few hundred bytes. Each is
// copied by code of its own (a fold over the columns), so that the branches
// of one column's copy see the same sizes seat after seat.
template <bool kPut, size_t... I>
void CopyColumnsPlain(uint8_t* to, const uint8_t* from, int32_t n, std::index_sequence<I...>) {
    (std::memcpy(to + ColumnTo<kPut, I>(n), from + ColumnFrom<kPut, I>(n), ColumnSize<I>(n)), ...);
}

#if defined(ORDERWIRE_AVX2_COLUMNS)
// Copies size bytes (at most kLongestColumn) in 32-byte steps: the whole
// steps through a run of copies entered at their number, then the last 32
// bytes, overlapping what is already copied. One predicted jump per copy
// instead of a loop whose exit is mispredicted whenever the size changes.
[[gnu::target("avx2"), gnu::always_inline]] inline void
CopyRunAvx2(uint8_t* to, const uint8_t* from, size_t size) {
    if (size < 32 || size > kLongestColumn) {
        std::memcpy(to, from, size);
        return;
    }
    const size_t steps = size / 32;
    const uint8_t* f = from + 32 * steps;
    uint8_t* t = to + 32 * steps;
#define ORDERWIRE_STEP(k)                                                                          \
    case k:                                                                                        \
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t - 32 * (k)),                              \
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f - 32 * (k))));   \
        [[fallthrough]];
    static_assert(kLongestColumn / 32 == 25);
    switch (steps) {
        ORDERWIRE_STEP(25)
        ORDERWIRE_STEP(24)
        ORDERWIRE_STEP(23)
        ORDERWIRE_STEP(22)
        ORDERWIRE_STEP(21)
        ORDERWIRE_STEP(20)
        ORDERWIRE_STEP(19)
        ORDERWIRE_STEP(18)
        ORDERWIRE_STEP(17)
        ORDERWIRE_STEP(16)
        ORDERWIRE_STEP(15)
        ORDERWIRE_STEP(14)
        ORDERWIRE_STEP(13)
        ORDERWIRE_STEP(12)
        ORDERWIRE_STEP(11)
        ORDERWIRE_STEP(10)
        ORDERWIRE_STEP(9)
        ORDERWIRE_STEP(8)
        ORDERWIRE_STEP(7)
        ORDERWIRE_STEP(6)
        ORDERWIRE_STEP(5)
        ORDERWIRE_STEP(4)
        ORDERWIRE_STEP(3)
        ORDERWIRE_STEP(2)
        ORDERWIRE_STEP(1)
    default:
        break;
    }
#undef ORDERWIRE_STEP
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + size - 32),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + size - 32)));
}

template <bool kPut, size_t... I>
[[gnu::target("avx2")]] void CopyColumnsAvx2(uint8_t* to, const uint8_t* from, int32_t n,
                                             std::index_sequence<I...>) {
    (CopyRunAvx2(to + ColumnTo<kPut, I>(n), from + ColumnFrom<kPut, I>(n), ColumnSize<I>(n)), ...);
}

// A full seat, every size known when compiling; the item and the packed
// columns, which lie together in both forms at 200 lines, copied as one run.
constexpr int32_t kFull = OrderLineBlock::kLines;
static_assert(SectionColumn<0>(kFull) + ColumnSize<0>(kFull) == SectionColumn<1>(kFull));
static_assert(kLineColumns[0].recordOffset + ColumnSize<0>(kFull) == kLineColumns[1].recordOffset);

template <bool kPut, size_t... I>
[[gnu::target("avx2")]] void CopyFullSeatAvx2(uint8_t* to, const uint8_t* from,
                                              std::index_sequence<I...>) {
    CopyRunAvx2(to + ColumnTo<kPut, 0>(kFull), from + ColumnFrom<kPut, 0>(kFull),
                ColumnSize<0>(kFull) + ColumnSize<1>(kFull));
    (CopyRunAvx2(to + ColumnTo<kPut, I>(kFull), from + ColumnFrom<kPut, I>(kFull),
                 ColumnSize<I>(kFull)),
     ...);
}

[[gnu::target("avx2")]] void CopyEntriesAvx2(uint8_t* to, const uint8_t* from, size_t size) {
    CopyRunAvx2(to, from, size);
}

// A full seat again, in 64-byte steps where the processor has them: each
// run straight-line code, its last step overlapping what is copied.
template <size_t kSize>
[[gnu::target("avx512f"), gnu::always_inline]] inline void CopyRunAvx512(uint8_t* to,
                                                                         const uint8_t* from) {
    static_assert(kSize >= 64);
    // Straight-line code at every optimisation level, not only where the
    // compiler unrolls such loops itself.
#pragma GCC unroll 64
    for (size_t i = 0; i + 64 < kSize; i += 64)
        _mm512_storeu_si512(to + i, _mm512_loadu_si512(from + i));
    _mm512_storeu_si512(to + kSize - 64, _mm512_loadu_si512(from + kSize - 64));
}

template <bool kPut, size_t... I>
[[gnu::target("avx512f")]] void CopyFullSeatAvx512(uint8_t* to, const uint8_t* from,
                                                   std::index_sequence<I...>) {
    CopyRunAvx512<ColumnSize<0>(kFull) + ColumnSize<1>(kFull)>(to + ColumnTo<kPut, 0>(kFull),
                                                               from + ColumnFrom<kPut, 0>(kFull));
    (CopyRunAvx512<ColumnSize<I>(kFull)>(to + ColumnTo<kPut, I>(kFull),
                                         from + ColumnFrom<kPut, I>(kFull)),
     ...);
}

// A full bill (100 entries) in steps of 1 to 64 bytes where the processor
// has 64-byte vectors, instead of a copy per field in 16-byte pieces. The
// steps write their side (the section when packing, the record when
// unpacking) from its first byte to its last; a step wider than its field
// writes its excess over bytes that a later step of the same bill writes
// again, and every load stays within the section or the record.
struct BillStep {
    int16_t to;
    int16_t from; // -1: zeros
    int16_t width;
};

// Section offsets after the tag; c = 100.
constexpr BillStep kPutBillSteps[] = {
    {2, 202, 8},    {10, 214, 8},   {16, 289, 2},   {18, 220, 32},  {43, 265, 32},
    {63, 291, 16},  {73, 245, 32},  {93, 0, 200},   {293, 285, 4},  {297, 301, 64},
    {347, 200, 1},  {348, 351, 16}, {358, 362, 32}, {359, 363, 32},
};
constexpr BillStep kTakeBillSteps[] = {
    {0, 93, 200},   {200, 347, 1},  {201, -1, 1},   {202, 2, 8},    {210, -1, 4},
    {214, 10, 8},   {220, 18, 32},  {245, 73, 32},  {265, 43, 32},  {285, 293, 4},
    {289, 16, 2},   {291, 63, 16},  {301, 297, 64}, {351, 348, 16}, {361, -1, 1},
    {362, 358, 32}, {363, 359, 32}, {395, -1, 16},
};

// What the steps leave, checked when compiling against the field map: each
// byte of the side written, from the byte of the other side that the map
// puts there (or zero where the record has no field), and no load past
// either side.
constexpr int32_t kFullBillSection = BillSectionSize(OrderBillRecord::kEntries);

template <size_t kCount>
constexpr bool BillStepsMatchMap(const BillStep (&steps)[kCount], bool put) {
    // expected[i], got[i]: the other side's byte that byte i of this side
    // holds, -1 for a zero, -2 for a byte no step writes.
    int32_t expected[OrderBillRecord::kSize];
    int32_t got[OrderBillRecord::kSize];
    const int32_t size = put ? kFullBillSection : OrderBillRecord::kSize;
    const int32_t fromSize = put ? OrderBillRecord::kSize : kFullBillSection;
    for (int32_t i = 0; i < size; ++i)
        expected[i] = -1, got[i] = -2;
    const auto map = [&](int32_t sectionAt, int32_t recordAt, int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            if (put)
                expected[sectionAt + k] = recordAt + k;
            else
                expected[recordAt + k] = sectionAt + k;
        }
    };
    map(93, static_cast<int32_t>(OrderBillRecord::kBillEntries), 2 * OrderBillRecord::kEntries);
    for (const SectionField& f : kBillFields)
        map(f.fixed + f.perLine * OrderBillRecord::kEntries, static_cast<int32_t>(f.recordOffset),
            f.size);
    for (const BillStep& step : steps) {
        if (step.to + step.width > size || (step.from >= 0 && step.from + step.width > fromSize))
            return false;
        for (int32_t k = 0; k < step.width; ++k)
            got[step.to + k] = step.from < 0 ? -1 : step.from + k;
    }
    // The section's count (bytes 0 and 1) is written apart.
    for (int32_t i = put ? 2 : 0; i < size; ++i)
        if (got[i] != expected[i])
            return false;
    return true;
}
static_assert(BillStepsMatchMap(kPutBillSteps, true));
static_assert(BillStepsMatchMap(kTakeBillSteps, false));

template <int32_t kWidth>
[[gnu::target("avx512f"), gnu::always_inline]] inline void BillStepCopy(uint8_t* to,
                                                                        const uint8_t* from) {
    if constexpr (kWidth == 64)
        _mm512_storeu_si512(to, _mm512_loadu_si512(from));
    else if constexpr (kWidth == 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
    else if constexpr (kWidth == 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    else if constexpr (kWidth > 64)
        CopyRunAvx512<static_cast<size_t>(kWidth)>(to, from);
    else
        std::memcpy(to, from, static_cast<size_t>(kWidth));
}

template <const BillStep* kSteps, size_t I>
[[gnu::target("avx512f"), gnu::always_inline]] inline void RunBillStep(uint8_t* to,
                                                                       const uint8_t* from) {
    constexpr BillStep step = kSteps[I];
    if constexpr (step.from < 0)
        std::memset(to + step.to, 0, static_cast<size_t>(step.width));
    else
        BillStepCopy<step.width>(to + step.to, from + step.from);
}

template <const BillStep* kSteps, size_t... I>
[[gnu::target("avx512f")]] void RunBillSteps(uint8_t* to, const uint8_t* from,
                                             std::index_sequence<I...>) {
    (RunBillStep<kSteps, I>(to, from), ...);
}

void PutFullBillAvx512(uint8_t* section, const uint8_t* record) {
    RunBillSteps<kPutBillSteps>(section, record,
                                std::make_index_sequence<std::size(kPutBillSteps)>{});
}
void TakeFullBillAvx512(const uint8_t* section, uint8_t* record) {
    RunBillSteps<kTakeBillSteps>(record, section,
                                 std::make_index_sequence<std::size(kTakeBillSteps)>{});
}

bool HasAvx512() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0;
    }();
    return has;
}

bool HasAvx2() {
    // The processor is asked once; the init makes the answer right even
    // when the first pack runs before the runtime's own initialisation.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

// The n lines of every column of a seat into its section (kPut: to is the
// section, from the seat) or back.
template <bool kPut> void CopyColumns(uint8_t* to, const uint8_t* from, int32_t n) {
    using Order = std::conditional_t<kPut, ColumnIndexes, SeatOrderIndexes>;
#if defined(ORDERWIRE_AVX2_COLUMNS)
    // The columns after the item and packed ones, for a full seat.
    using FullOrder = std::conditional_t<kPut, std::index_sequence<2, 3, 4, 5, 6, 7>,
                                         std::index_sequence<5, 3, 2, 4, 6, 7>>;
    if (HasAvx2()) {
        if (n == kFull) {
            if (HasAvx512())
                CopyFullSeatAvx512<kPut>(to, from, FullOrder{});
            else
                CopyFullSeatAvx2<kPut>(to, from, FullOrder{});
            return;
        }
        CopyColumnsAvx2<kPut>(to, from, n, Order{});
        return;
    }
#endif
    CopyColumnsPlain<kPut>(to, from, n, Order{});
}

#if defined(ORDERWIRE_AVX2_COLUMNS)
[[gnu::target("avx512f")]] void ZeroAvx512(uint8_t* to, size_t size) {
    const __m512i zero = _mm512_setzero_si512();
    size_t i = 0;
    for (; i + 64 <= size; i += 64)
        _mm512_storeu_si512(to + i, zero);
    if (i < size)
        _mm512_storeu_si512(to + size - 64, zero);
}
#endif

// The buffer after a packed order, in 64-byte stores where the processor has
// them: a full order leaves a few kilobytes, for which the library's string
// store costs more than the stores themselves.
void ZeroTail(uint8_t* to, size_t size) {
#if defined(ORDERWIRE_AVX2_COLUMNS)
    if (size >= 64 && HasAvx512()) {
        ZeroAvx512(to, size);
        return;
    }
#endif
    std::memset(to, 0, size);
}

// A bill's entries, 2 c bytes; a full bill's as a copy of a size known
// when compiling.
void CopyEntries(uint8_t* to, const uint8_t* from, int32_t c) {
    if (c == OrderBillRecord::kEntries) {
        std::memcpy(to, from, 2 * OrderBillRecord::kEntries);
        return;
    }
    const size_t size = static_cast<size_t>(2 * c);
#if defined(ORDERWIRE_AVX2_COLUMNS)
    if (HasAvx2()) {
        CopyEntriesAvx2(to, from, size);
        return;
    }
#endif
    std::memcpy(to, from, size);
}

// The fields of a seat or a bill; a full seat's and a full bill's at
// places known when compiling.
void PutBlockFields(uint8_t* section, const uint8_t* block, int32_t n) {
    if (n == OrderLineBlock::kLines)
        PutFields<kBlockFields>(section, block, OrderLineBlock::kLines, BlockFieldIndexes{});
    else
        PutFields<kBlockFields>(section, block, n, BlockFieldIndexes{});
}
void TakeBlockFields(const uint8_t* section, uint8_t* block, int32_t n) {
    if (n == OrderLineBlock::kLines)
        TakeFields<kBlockFields>(section, block, OrderLineBlock::kLines, BlockFieldIndexes{});
    else
        TakeFields<kBlockFields>(section, block, n, BlockFieldIndexes{});
}
void PutBillFields(uint8_t* section, const uint8_t* record, int32_t c) {
    if (c == OrderBillRecord::kEntries)
        PutFields<kBillFields>(section, record, OrderBillRecord::kEntries, BillFieldIndexes{});
    else
        PutFields<kBillFields>(section, record, c, BillFieldIndexes{});
}
void TakeBillFields(const uint8_t* section, uint8_t* record, int32_t c) {
    if (c == OrderBillRecord::kEntries)
        TakeFields<kBillFields>(section, record, OrderBillRecord::kEntries, BillFieldIndexes{});
    else
        TakeFields<kBillFields>(section, record, c, BillFieldIndexes{});
}

// A bill's section from its record (c entries), or the record from its
// section: the bytes no section carries are zeroed.
void PutBill(uint8_t* section, const uint8_t* record, int32_t c) {
#if defined(ORDERWIRE_AVX2_COLUMNS)
    if (c == OrderBillRecord::kEntries && HasAvx512()) {
        PutFullBillAvx512(section, record);
        return;
    }
#endif
    CopyEntries(section + 93, record + OrderBillRecord::kBillEntries, c);
    PutBillFields(section, record, c);
}
void TakeBill(const uint8_t* section, uint8_t* record, int32_t c) {
#if defined(ORDERWIRE_AVX2_COLUMNS)
    if (c == OrderBillRecord::kEntries && HasAvx512()) {
        TakeFullBillAvx512(section, record);
        return;
    }
#endif
    if (c < OrderBillRecord::kEntries)
        std::memset(record + 2 * c, 0, static_cast<size_t>(2 * (OrderBillRecord::kEntries - c)));
    record[OrderBillRecord::kCallNumber] = 0;
    std::memset(record + 210, 0, 4);
    record[OrderBillRecord::kLocalByte] = 0;
    std::memset(record + 395, 0, OrderBillRecord::kSize - 395);
    CopyEntries(record + OrderBillRecord::kBillEntries, section + 93, c);
    TakeBillFields(section, record, c);
}

// The header's data fields between the order data and a form, each a copy
// of a size known when compiling; kSent picks the sent form's offsets, and
// kPut copies from the data to the form.
using HeaderIndexes = std::make_index_sequence<std::size(kFields)>;

template <bool kPut, bool kSent, size_t... I>
void CopyHeaderFields(uint8_t* to, const uint8_t* from, std::index_sequence<I...>) {
    const auto one = [&](auto index) {
        constexpr HeaderField f = kFields[decltype(index)::value];
        constexpr int32_t form = kSent ? f.sentOffset : f.receivedOffset;
        if constexpr (f.source == Source::kData && form >= 0)
            std::memcpy(to + (kPut ? form : f.dataOffset), from + (kPut ? f.dataOffset : form),
                        static_cast<size_t>(f.size));
    };
    (one(std::integral_constant<size_t, I>{}), ...);
}

// The same with the long fields (the names and the reference tables) in
// 64-byte steps where the processor has them, instead of the string moves
// the compiler picks for them, whose start-up costs more than the copy.
template <bool kPut, bool kSent, size_t I>
#if defined(ORDERWIRE_AVX2_COLUMNS)
[[gnu::target("avx512f")]]
#endif
[[gnu::always_inline]] inline void
CopyHeaderFieldWide(uint8_t* to, const uint8_t* from) {
    constexpr HeaderField f = kFields[I];
    constexpr int32_t form = kSent ? f.sentOffset : f.receivedOffset;
    if constexpr (f.source == Source::kData && form >= 0) {
        uint8_t* t = to + (kPut ? form : f.dataOffset);
        const uint8_t* s = from + (kPut ? f.dataOffset : form);
#if defined(ORDERWIRE_AVX2_COLUMNS)
        if constexpr (f.size >= 64)
            CopyRunAvx512<static_cast<size_t>(f.size)>(t, s);
        else
#endif
            std::memcpy(t, s, static_cast<size_t>(f.size));
    }
}

template <bool kPut, bool kSent, size_t... I>
#if defined(ORDERWIRE_AVX2_COLUMNS)
[[gnu::target("avx512f")]]
#endif
void CopyHeaderFieldsWide(uint8_t* to, const uint8_t* from, std::index_sequence<I...>) {
    (CopyHeaderFieldWide<kPut, kSent, I>(to, from), ...);
}

template <bool kPut, bool kSent> void CopyHeader(uint8_t* to, const uint8_t* from) {
#if defined(ORDERWIRE_AVX2_COLUMNS)
    if (HasAvx512()) {
        CopyHeaderFieldsWide<kPut, kSent>(to, from, HeaderIndexes{});
        return;
    }
#endif
    CopyHeaderFields<kPut, kSent>(to, from, HeaderIndexes{});
}

// The bytes of the order data before the bills and after the seats that no
// received header field carries, as runs; unpacking a whole header zeroes
// these and lets the fields write the rest.
struct DataRun {
    int32_t offset;
    int32_t size;
};
struct HeaderGaps {
    DataRun runs[64];
    int32_t count;
};

constexpr bool IsReceivedField(int32_t at) {
    for (const HeaderField& f : kFields)
        if (f.source == Source::kData && f.receivedOffset >= 0 && at >= f.dataOffset &&
            at < f.dataOffset + f.size)
            return true;
    return false;
}

constexpr HeaderGaps FindHeaderGaps() {
    HeaderGaps gaps{};
    const DataRun outside[] = {
        {0, static_cast<int32_t>(R::kBillRecords)},
        {static_cast<int32_t>(R::kClientRef), R::kSize - static_cast<int32_t>(R::kClientRef)},
    };
    for (const DataRun& region : outside) {
        int32_t at = region.offset;
        const int32_t end = region.offset + region.size;
        while (at < end) {
            if (IsReceivedField(at)) {
                ++at;
                continue;
            }
            const int32_t start = at;
            while (at < end && !IsReceivedField(at))
                ++at;
            gaps.runs[gaps.count++] = {start, at - start};
        }
    }
    return gaps;
}

constexpr HeaderGaps kHeaderGaps = FindHeaderGaps();

template <size_t... I> void ZeroHeaderGaps(uint8_t* data, std::index_sequence<I...>) {
    (std::memset(data + kHeaderGaps.runs[I].offset, 0,
                 static_cast<size_t>(kHeaderGaps.runs[I].size)),
     ...);
}

// The sent form's offset of the field from the document.
constexpr int32_t SentOffsetOf(Source source) {
    for (const HeaderField& f : kFields)
        if (f.source == source)
            return f.sentOffset;
    return -1;
}
static_assert(SentOffsetOf(Source::kPlanSection) >= 0 && SentOffsetOf(Source::kRegion) >= 0);

// The number of leading non-zero entries of a bill record, at most 100.
// Eight entries are compared with zero at a time where the processor has
// 16-byte vectors, four otherwise: a 16-bit lane of a word is zero when its
// high bit survives (lane - 1) & ~lane.
int32_t EntryCount(const uint8_t* record) {
    static_assert(OrderBillRecord::kEntries % 4 == 0);
    int32_t c = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; c + 8 <= OrderBillRecord::kEntries; c += 8) {
        const __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record + 2 * c));
        const int zeros = _mm_movemask_epi8(_mm_cmpeq_epi16(entries, zero));
        if (zeros != 0)
            return c + __builtin_ctz(static_cast<unsigned>(zeros)) / 2;
    }
#endif
    constexpr uint64_t kOnes = 0x0001000100010001ull;
    constexpr uint64_t kHighs = 0x8000800080008000ull;
    for (; c < OrderBillRecord::kEntries; c += 4) {
        uint64_t word;
        std::memcpy(&word, record + 2 * c, sizeof word);
        if (((word - kOnes) & ~word & kHighs) != 0)
            break;
    }
    while (c < OrderBillRecord::kEntries && (record[2 * c] | record[2 * c + 1]) != 0)
        ++c;
    return c;
}

int16_t ReadInt16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void WriteInt16(uint8_t* p, int16_t v) {
    std::memcpy(p, &v, 2);
}

} // namespace

const HeaderField* GetHeaderFields(int32_t* count) {
    if (count != nullptr)
        *count = static_cast<int32_t>(sizeof kFields / sizeof kFields[0]);
    return kFields;
}

bool ReplyWord::Is(const char* word) const {
    const size_t n = std::strlen(word);
    return n <= 20 && std::memcmp(m_bytes, word, n) == 0;
}

int32_t ReplyWord::Number(size_t offset, size_t size) const {
    char text[32] = {};
    std::memcpy(text, m_bytes + offset, size < sizeof text - 1 ? size : sizeof text - 1);
    const long n = std::strtol(text, nullptr, 10);
    return n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

int32_t ReplyWord::Employee() const {
    return ClampInt(0, Number(20, 4), 199);
}

int32_t ReplyWord::Workstation() const {
    return Number(24, kSize - 24);
}

void SentToReceivedHeader(const uint8_t* sent, uint8_t* out) {
    std::memset(out, 0, kReceivedHeaderSize);
    for (const HeaderField& f : kFields)
        if (f.receivedOffset >= 0)
            std::memcpy(out + f.receivedOffset, sent + f.sentOffset, static_cast<size_t>(f.size));
}

} // namespace orderwire

using namespace orderwire;

int32_t COrderDocument::PackOrder(uint8_t* buffer, int32_t* length) const {
    if (length != nullptr)
        *length = 0;
    if (buffer == nullptr)
        return 0;
    const OrderDataRecord& d = Live();
    const uint8_t* data = d.Bytes();
    CopyHeader<true, true>(buffer, data);
    WriteInt16(buffer + SentOffsetOf(Source::kPlanSection), m_planSection);
    WriteInt16(buffer + SentOffsetOf(Source::kRegion), m_region);
    int32_t p = kSentHeaderSize;
    for (int32_t b = 0; b < kBlocks; ++b) {
        const int32_t n = std::clamp(m_store->lineCount[b], 0, kLines);
        if (n == 0)
            continue;
        buffer[p++] = kLineTag;
        WriteInt16(buffer + p, static_cast<int16_t>(n));
        WriteInt16(buffer + p + 2, static_cast<int16_t>(b));
        const uint8_t* block = data + OrderDataRecord::BlockAt(b);
        CopyColumns<true>(buffer + p, block, n);
        PutBlockFields(buffer + p, block, n);
        p += LineSectionSize(n);
    }
    for (int32_t bill = 0; bill < kBills; ++bill) {
        const uint8_t* record = data + OrderDataRecord::BillAt(bill);
        const int32_t c = EntryCount(record);
        if (c == 0)
            continue;
        buffer[p++] = kBillTag;
        WriteInt16(buffer + p, static_cast<int16_t>(c));
        PutBill(buffer + p, record, c);
        p += BillSectionSize(c);
    }
    buffer[p++] = kEndTag;
    // The header and the sections write every byte up to the end tag; the
    // rest of the buffer is zeroed, so the whole buffer is as if zeroed
    // first.
    ZeroTail(buffer + p, static_cast<size_t>(kBufferSize - p));
    if (length != nullptr)
        *length = p;
    return 1;
}

int32_t COrderDocument::UnpackOrder(const uint8_t* bytes, int32_t length) {
    // The result is that of Clear followed by the copies below; the order
    // data is not zeroed first, but every byte that no section or header
    // field writes is zeroed where it lies.
    ClearState();
    OrderDataRecord& d = Live();
    uint8_t* data = d.Bytes();
    if (bytes == nullptr)
        length = 0;
    // A whole header writes its fields over the bytes outside the bills and
    // seats, and only what lies between them is zeroed, at the end; a cut
    // one writes the fields that fit over all of them zeroed now.
    const bool wholeHeader = length >= kReceivedHeaderSize;
    if (!wholeHeader) {
        std::memset(data, 0, OrderDataRecord::kBillRecords);
        std::memset(data + OrderDataRecord::kClientRef, 0,
                    static_cast<size_t>(OrderDataRecord::kSize) - OrderDataRecord::kClientRef);
        d.SetOwnerEmployee(OrderDataRecord::kNoOwner);
    }

    bool blockTouched[kBlocks] = {};
    int32_t p = kReceivedHeaderSize;
    for (int32_t sections = 0; sections < kBlocks; ++sections) {
        if (p >= length || bytes[p] != kLineTag || length - p < 5)
            break;
        const int32_t n = ReadInt16(bytes + p + 1);
        // A count outside 0..200, or a section that runs past the received
        // bytes, ends the reading before anything of it is copied.
        if (n < 0 || n > kLines || LineSectionSize(n) > length - p - 1)
            break;
        const int32_t b = std::clamp<int32_t>(ReadInt16(bytes + p + 3), 0, kBlocks - 1);
        const uint8_t* section = bytes + p + 1;
        uint8_t* block = data + OrderDataRecord::BlockAt(b);
        if (!blockTouched[b]) {
            // What this first section of the seat leaves: the columns'
            // lines from n on and the unused tail.
            if (n < kLines)
                for (const SectionField& c : kLineColumns)
                    std::memset(block + c.recordOffset + static_cast<size_t>(c.size * n), 0,
                                static_cast<size_t>(c.size * (kLines - n)));
            std::memset(block + OrderLineBlock::kPairAmount + 4, 0,
                        OrderLineBlock::kSize - (OrderLineBlock::kPairAmount + 4));
            blockTouched[b] = true;
        }
        CopyColumns<false>(block, section, n);
        TakeBlockFields(section, block, n);
        p += 1 + LineSectionSize(n);
    }
    int32_t bills = 0;
    for (; bills < kBills; ++bills) {
        if (p >= length || bytes[p] != kBillTag || length - p < 3)
            break;
        const int32_t c = ReadInt16(bytes + p + 1);
        if (c < 1 || c > OrderBillRecord::kEntries || BillSectionSize(c) > length - p - 1)
            break;
        const uint8_t* section = bytes + p + 1;
        TakeBill(section, data + OrderDataRecord::BillAt(bills), c);
        p += 1 + BillSectionSize(c);
    }
    for (int32_t b = 0; b < kBlocks; ++b)
        if (!blockTouched[b])
            std::memset(data + OrderDataRecord::BlockAt(b), 0, OrderLineBlock::kSize);
    if (bills < kBills)
        std::memset(data + OrderDataRecord::BillAt(bills), 0,
                    static_cast<size_t>(OrderBillRecord::kSize) *
                        static_cast<size_t>(kBills - bills));

    // The header fields that fit in what was received; the call number of
    // bill 0 among them, after the bill sections.
    if (wholeHeader) {
        ZeroHeaderGaps(data, std::make_index_sequence<static_cast<size_t>(kHeaderGaps.count)>{});
        CopyHeader<false, false>(data, bytes);
    } else
        for (const HeaderField& f : kFields) {
            if (f.source != Source::kData || f.receivedOffset < 0)
                continue;
            if (f.receivedOffset + f.size > length)
                continue;
            std::memcpy(data + f.dataOffset, bytes + f.receivedOffset, static_cast<size_t>(f.size));
        }
    // The owner and the last employee travel as one byte each; the order's
    // int16 keeps that byte as 0..255.
    if (length >= 1)
        d.SetOwnerEmployee(static_cast<int16_t>(bytes[0]));
    if (length > 35)
        d.SetLastEmployee(static_cast<int16_t>(bytes[35]));
    return 1;
}
