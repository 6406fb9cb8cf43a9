/*
 * Turns a fuzzer's bytes into values through one shared position, so the order of the calls
 * decides which bytes each value gets.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// The input read front to back; past its end every read gives zeros.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    void Bytes(uint8_t* out, size_t count) {
        // m_at never passes m_size, so the subtraction cannot wrap. With 3 bytes left, a request
        // for 4 copies 3 and zeroes the last.
        const size_t taken = count < m_size - m_at ? count : m_size - m_at;
        if (taken > 0)
            std::memcpy(out, m_data + m_at, taken);
        if (count > taken)
            std::memset(out + taken, 0, count - taken);
        m_at += taken;
    }
    int32_t Int32() {
        uint8_t b[4];
        Bytes(b, 4);
        int32_t v = 0;
        std::memcpy(&v, b, 4);
        return v;
    }
    bool Empty() const { return m_at >= m_size; }

private:
    // Not owned: the buffer must outlive this object.
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};
