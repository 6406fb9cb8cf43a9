#pragma once
// The recipe of a catalogue item as the server gives it ("CMDRECETTE"): its
// ingredients, procedure and inventory items, shown on the handheld and
// printed on request. Built on the caller's stack for one viewing.
#include "link/ByteRecord.h"

#include <cstdint>
#include <functional>

// What is sent: the item and the choices made on it (attached items and
// popup answers), 802 bytes.
class RecipeRequestRecord : public CByteRecord<802> {
public:
    static constexpr int32_t kEntries = 200;
    static constexpr size_t kItem = 0;           // uint16
    static constexpr size_t kValues = 2;         // uint16 [200]
    static constexpr size_t kFlags = 402;        // uint8 [200]: 1 used, 2 popup answer
    static constexpr size_t kPopupNumbers = 602; // uint8 [200]
    static constexpr uint8_t kUsed = 1;
    static constexpr uint8_t kPopupAnswer = 2;

    uint16_t GetItem() const { return GetUInt16(kItem); }
    void SetItem(uint16_t item) { SetUInt16(kItem, item); }
    uint16_t GetValue(int32_t i) const { return GetUInt16(kValues + 2 * Index(i)); }
    uint8_t GetEntryFlags(int32_t i) const { return GetUInt8(kFlags + Index(i)); }
    uint8_t GetPopupNumber(int32_t i) const { return GetUInt8(kPopupNumbers + Index(i)); }
    // Entry i (ignored outside 0..199).
    void SetEntry(int32_t i, uint16_t value, uint8_t flags, uint8_t popupNumber) {
        if (i < 0 || i >= kEntries)
            return;
        SetUInt16(kValues + 2 * Index(i), value);
        SetUInt8(kFlags + Index(i), flags);
        SetUInt8(kPopupNumbers + Index(i), popupNumber);
    }

private:
    static size_t Index(int32_t i) { return static_cast<size_t>(i); }
};
static_assert(sizeof(RecipeRequestRecord) == 802, "RecipeRequestRecord is 802 bytes");

class CRecipe {
public:
    static constexpr int32_t kMaxLines = 1000;
    static constexpr int32_t kLineSize = 40;
    static constexpr int32_t kStructuredMarker = 1000;

    CRecipe();

    // The exchange; 1 when it took place, 0 when the request was refused.
    int32_t Fetch(const RecipeRequestRecord& request, int32_t priceMode);
    // 1 when Order was touched, 0 for Exit or when nothing could be fetched.
    // employee -1 is the logged-in employee (for the print right).
    int32_t ShowScreen(const RecipeRequestRecord& request, int32_t priceMode, int32_t withOrder,
                       int32_t employee);
    // Prints the recipe held on the print job; returns 0.
    int32_t Print();

    int32_t IsStructured() const { return m_structured; }
    int32_t GetLineCount() const { return m_lineCount; }
    // Line i (0..999) read within its 40 bytes, from the scratch ring.
    const char* GetLine(int32_t i) const;
    const RecipeRequestRecord& GetRequest() const { return m_request; }
    // Reads the reply's count and its lines through receive (one field per
    // call, as the server link takes them); 0 when no memory was left for
    // an oversized reply.
    int32_t ReadReply(const std::function<int32_t(void*, int32_t)>& receive);

private:
    int32_t m_structured = 0;
    int16_t m_lineCount = 0;
    char m_lines[kMaxLines][kLineSize];
    RecipeRequestRecord m_request;
};
