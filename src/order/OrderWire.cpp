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

// Where a field lies in a section of n lines or entries.
constexpr size_t SectionAt(const SectionField& f, int32_t n) {
    return static_cast<size_t>(f.fixed + f.perLine * n);
}

// Copies fields from a record into its section (Put) or back (Take); a
// field holds `values` values of its size (n for a column, 1 otherwise).
template <size_t kCount>
void PutFields(const SectionField (&fields)[kCount], uint8_t* section, const uint8_t* record,
               int32_t n, int32_t values) {
    for (const SectionField& f : fields)
        std::memcpy(section + SectionAt(f, n), record + f.recordOffset,
                    static_cast<size_t>(f.size * values));
}

template <size_t kCount>
void TakeFields(const SectionField (&fields)[kCount], const uint8_t* section, uint8_t* record,
                int32_t n, int32_t values) {
    for (const SectionField& f : fields)
        std::memcpy(record + f.recordOffset, section + SectionAt(f, n),
                    static_cast<size_t>(f.size * values));
}

// A bill's entries in its section, after the tag.
constexpr size_t kBillEntriesAt = 93;

// A bill's section from its record (c entries), or the record from its
// section: the bytes no section carries are zeroed.
void PutBill(uint8_t* section, const uint8_t* record, int32_t c) {
    std::memcpy(section + kBillEntriesAt, record + OrderBillRecord::kBillEntries,
                static_cast<size_t>(2 * c));
    PutFields(kBillFields, section, record, c, 1);
}
void TakeBill(const uint8_t* section, uint8_t* record, int32_t c) {
    if (c < OrderBillRecord::kEntries)
        std::memset(record + 2 * c, 0, static_cast<size_t>(2 * (OrderBillRecord::kEntries - c)));
    record[OrderBillRecord::kCallNumber] = 0;
    std::memset(record + 210, 0, 4);
    record[OrderBillRecord::kLocalByte] = 0;
    std::memset(record + 395, 0, OrderBillRecord::kSize - 395);
    std::memcpy(record + OrderBillRecord::kBillEntries, section + kBillEntriesAt,
                static_cast<size_t>(2 * c));
    TakeFields(kBillFields, section, record, c, 1);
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
int32_t EntryCount(const uint8_t* record) {
    int32_t c = 0;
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
    for (const HeaderField& f : kFields)
        if (f.source == Source::kData)
            std::memcpy(buffer + f.sentOffset, data + f.dataOffset, static_cast<size_t>(f.size));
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
        PutFields(kLineColumns, buffer + p, block, n, n);
        PutFields(kBlockFields, buffer + p, block, n, 1);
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
    std::memset(buffer + p, 0, static_cast<size_t>(kBufferSize - p));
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
    // The bytes outside the bills and seats are zeroed; the header fields
    // that were received are written over them at the end.
    std::memset(data, 0, OrderDataRecord::kBillRecords);
    std::memset(data + OrderDataRecord::kClientRef, 0,
                static_cast<size_t>(OrderDataRecord::kSize) - OrderDataRecord::kClientRef);
    d.SetOwnerEmployee(OrderDataRecord::kNoOwner);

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
        TakeFields(kLineColumns, section, block, n, n);
        TakeFields(kBlockFields, section, block, n, 1);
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
