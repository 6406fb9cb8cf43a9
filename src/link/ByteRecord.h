#pragma once
// A packed little-endian record held as its exact bytes, with typed
// accessors built on memcpy. Offsets come from the owning class; an access
// that would leave the record reads 0 and writes nothing, so a wrong offset
// can never touch memory beside it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

template <size_t N> class CByteRecord {
public:
    static constexpr int32_t kSize = static_cast<int32_t>(N);

    CByteRecord() { Clear(); }

    void Clear() { std::memset(m_bytes, 0, N); }
    uint8_t* Bytes() { return m_bytes; }
    const uint8_t* Bytes() const { return m_bytes; }

    uint8_t GetUInt8(size_t offset) const { return Get<uint8_t>(offset); }
    int8_t GetInt8(size_t offset) const { return Get<int8_t>(offset); }
    uint16_t GetUInt16(size_t offset) const { return Get<uint16_t>(offset); }
    int16_t GetInt16(size_t offset) const { return Get<int16_t>(offset); }
    uint32_t GetUInt32(size_t offset) const { return Get<uint32_t>(offset); }
    int32_t GetInt32(size_t offset) const { return Get<int32_t>(offset); }
    float GetFloat(size_t offset) const { return Get<float>(offset); }
    double GetDouble(size_t offset) const { return Get<double>(offset); }

    void SetUInt8(size_t offset, uint8_t value) { Set(offset, value); }
    void SetInt8(size_t offset, int8_t value) { Set(offset, value); }
    void SetUInt16(size_t offset, uint16_t value) { Set(offset, value); }
    void SetInt16(size_t offset, int16_t value) { Set(offset, value); }
    void SetUInt32(size_t offset, uint32_t value) { Set(offset, value); }
    void SetInt32(size_t offset, int32_t value) { Set(offset, value); }
    void SetFloat(size_t offset, float value) { Set(offset, value); }
    void SetDouble(size_t offset, double value) { Set(offset, value); }

    // The text field at offset, cut to its size - 1 characters by a NUL in its
    // last byte (the field's own terminator, as the record keeps it).
    char* TerminatedText(size_t offset, size_t size) {
        if (size == 0 || !Fits(offset, size)) {
            static char s_empty[1];
            s_empty[0] = 0;
            return s_empty;
        }
        m_bytes[offset + size - 1] = 0;
        return reinterpret_cast<char*>(m_bytes + offset);
    }
    // Copies the text field at offset (at most size bytes, read up to its
    // first NUL) into out, which receives at most outSize - 1 characters.
    void CopyText(size_t offset, size_t size, char* out, size_t outSize) const {
        if (out == nullptr || outSize == 0)
            return;
        size_t n = 0;
        if (Fits(offset, size))
            while (n < size && n + 1 < outSize && m_bytes[offset + n] != 0)
                ++n;
        std::memcpy(out, m_bytes + (Fits(offset, size) ? offset : 0), n);
        out[n] = 0;
    }
    // Stores text into the field at offset, zero-filled behind it; at most
    // size - 1 characters so that the field stays terminated.
    void SetText(size_t offset, size_t size, const char* text) {
        if (size == 0 || !Fits(offset, size))
            return;
        std::memset(m_bytes + offset, 0, size);
        size_t n = text == nullptr ? 0 : std::strlen(text);
        std::memcpy(m_bytes + offset, text, n < size ? n : size - 1);
    }
    // The first byte of the text field, 0 when it is empty.
    bool IsTextEmpty(size_t offset) const { return GetUInt8(offset) == 0; }

private:
    // The field lies inside the record; an offset computed from a negative
    // index wraps to a huge value, which offset + size would wrap back.
    static constexpr bool Fits(size_t offset, size_t size) { return offset <= N && size <= N - offset; }
    template <typename T> T Get(size_t offset) const {
        T value{};
        if (Fits(offset, sizeof(T)))
            std::memcpy(&value, m_bytes + offset, sizeof(T));
        return value;
    }
    template <typename T> void Set(size_t offset, T value) {
        if (Fits(offset, sizeof(T)))
            std::memcpy(m_bytes + offset, &value, sizeof(T));
    }

    uint8_t m_bytes[N];
};

// Records are stored and sent little-endian; the accessors copy host values.
static_assert(std::endian::native == std::endian::little, "little-endian host expected");

// A table of count records, all zero, from calloc: the system hands out a
// large block as untouched zeroed pages, so a big table (a menu's key pages,
// the floor plans) takes memory only where it is written, and every program
// that links the tables starts without clearing them. Records are plain
// bytes, so the zeroed block holds them as it is. A failed allocation throws
// std::bad_alloc, as new does.
struct CFreeRecords {
    void operator()(void* block) const { std::free(block); }
};
template <typename Record> using ZeroedRecords = std::unique_ptr<Record[], CFreeRecords>;

template <typename Record> ZeroedRecords<Record> MakeZeroedRecords(size_t count) {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_destructible_v<Record>,
                  "a zeroed block holds only plain records");
    void* block = std::calloc(count, sizeof(Record));
    if (block == nullptr)
        throw std::bad_alloc();
    return ZeroedRecords<Record>(static_cast<Record*>(block));
}
