#pragma once
// Promo cards on the order screen: the server checks a customer's card
// against one line or every eligible line of a seat, and the lines it
// accepts become free (a 100 % line discount) and count as sent.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class COrderDocument;

// A promotion card as the server keeps it: its number, 10 remaining-benefit
// rows and the automatic-promo row. Codes 1..4000 are item id + 1, 64001..64100
// divisions 0..99 and 65000..65099 combos 0..99; they are read as uint16.
class PromoCardRecord : public CByteRecord<340> {
public:
    static constexpr int32_t kRows = 10;
    static constexpr size_t kRowArea = 20;
    static constexpr size_t kRowSize = 22;
    static constexpr size_t kAutoRow = 240;
    static constexpr size_t kCardNumber = 0; // 20 bytes
    static constexpr size_t kCardNumberSize = 20;

    // The card number, read within its field.
    void CopyCardNumber(char* out, size_t outSize) const {
        CopyText(kCardNumber, kCardNumberSize, out, outSize);
    }

    uint16_t GetRowCode(int32_t row) const { return GetUInt16(Row(row)); }
    int16_t GetRowCount(int32_t row) const { return GetInt16(Row(row) + 2); }
    int32_t GetRowExpiry(int32_t row) const { return GetInt32(Row(row) + 8); }
    uint16_t GetAutoCode() const { return GetUInt16(kAutoRow); }
    int16_t GetAutoFirst() const { return GetInt16(kAutoRow + 2); }
    int16_t GetAutoSecond() const { return GetInt16(kAutoRow + 4); }

private:
    static size_t Row(int32_t row) {
        const int32_t r = row < 0 ? 0 : (row >= kRows ? kRows - 1 : row);
        return kRowArea + static_cast<size_t>(r) * kRowSize;
    }
};
static_assert(PromoCardRecord::kSize == 340);
static_assert(PromoCardRecord::kRowArea + PromoCardRecord::kRows * PromoCardRecord::kRowSize ==
              PromoCardRecord::kAutoRow);

// The name a benefit code stands for, "" when the code names nothing.
const char* GetPromoCodeName(uint16_t code);

// Appends the card's remaining rewards (those with a count above 0 and a
// name) and its automatic promotion to the print job. The slip of several
// lines sets each reward apart and joins the automatic title to them.
void AppendPromoCardLines(const PromoCardRecord& card, int32_t multi);

// "CHECKITEMCARTEPROMO" of one line: the result (-99 when the request
// failed) and the reply. The quantity is sent cut to an integer.
int32_t CheckPromoCard(const char* card, int32_t employee, int32_t order, int32_t item,
                       double quantity, int32_t priceMode, int32_t priceLevel,
                       PromoCardRecord& reply);
// "CHECKITEMCARTEPROMOMULTI" of n lines (at most 200): the result, the
// reply and one byte per line, non-zero when the card applies to it.
int32_t CheckPromoCardMulti(const char* card, int32_t employee, int32_t order, int32_t n,
                            const int16_t* items, const int16_t* quantities, const uint8_t* modes,
                            int32_t priceLevel, PromoCardRecord& reply, uint8_t* applies);

// The message of a refused card (resources 384..387), 0 for a result that
// shows nothing.
uint32_t GetPromoResultMessage(int32_t result);

// Makes the main line and its attached lines free and counted as sent, and
// marks the card used.
void MakeLineFree(COrderDocument& doc, int32_t seat, int32_t line);

// The screen's two commands (PromoCardDialogs.cpp): the selected main line,
// or every eligible line of the seat. 1 when lines were made free.
int32_t RunPromoCard(COrderDocument& doc, int32_t seat, int32_t line);
int32_t RunPromoCardAll(COrderDocument& doc, int32_t seat);
