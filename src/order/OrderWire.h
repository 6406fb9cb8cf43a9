#pragma once
// The packed form in which an order travels: a fixed header, one tagged
// section per seat that holds lines and per bill in use, and an end byte.
// The terminal sends the sent form (6,808-byte header) and receives the
// received form (6,804 bytes); both carry the same sections. The header map
// below is the single description of both headers; the test server uses it
// too.
#include <cstddef>
#include <cstdint>

namespace orderwire {

constexpr int32_t kSentHeaderSize = 6808;
constexpr int32_t kReceivedHeaderSize = 6804;
constexpr uint8_t kLineTag = 10;
constexpr uint8_t kBillTag = 20;
constexpr uint8_t kEndTag = 30;
// After its tag: 29 + 15 n bytes for n lines, 191 + 2 c for c bill entries.
constexpr int32_t LineSectionSize(int32_t n) {
    return 29 + 15 * n;
}
constexpr int32_t BillSectionSize(int32_t c) {
    return 191 + 2 * c;
}
// The largest packed order, and the size of every buffer that holds one.
constexpr int32_t kMaxPackedSize =
    kSentHeaderSize + 100 * (1 + LineSectionSize(200)) + 100 * (1 + BillSectionSize(100)) + 1;
constexpr int32_t kBufferSize = 351481;
static_assert(kMaxPackedSize == 349009);
// The message that follows an order on the link.
constexpr int32_t kMessageSize = 30;

// Where a header field comes from in the document.
enum class Source : uint8_t {
    kData,        // bytes of the order data at dataOffset
    kPlanSection, // the document's int16 floor-plan section (sent form only)
    kRegion,      // the document's int16 region (sent form only)
};

struct HeaderField {
    Source source;
    int32_t dataOffset;     // in the order data, for Source::kData
    int32_t sentOffset;     // in the sent form
    int32_t receivedOffset; // in the received form, -1 when absent
    int32_t size;
};

// Every header field, in the order of the sent form.
const HeaderField* GetHeaderFields(int32_t* count);

// A received order's length that the 351,481-byte buffers hold; any other
// is a broken transfer.
constexpr bool IsReceivableLength(int32_t length) {
    return length >= 0 && length <= kBufferSize;
}

// The 50-byte reply word of an opening: the word in bytes 0..19, compared
// by its own length, the employee concerned as decimal text from byte 20
// and the workstation from byte 24, each read within its field.
class ReplyWord {
public:
    static constexpr int32_t kSize = 50;
    static constexpr int32_t kCentralStation = 255;

    uint8_t* Bytes() { return m_bytes; }
    bool Is(const char* word) const;
    // 0..199.
    int32_t Employee() const;
    int32_t Workstation() const;

private:
    int32_t Number(size_t offset, size_t size) const;

    uint8_t m_bytes[kSize] = {};
};

// Rewrites a sent header into the received form, the bytes of the data
// fields copied and the document fields dropped. out holds 6,804 bytes.
void SentToReceivedHeader(const uint8_t* sent, uint8_t* out);

} // namespace orderwire
