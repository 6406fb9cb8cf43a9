// Saved orders and repeated rounds: the record, its requests, its building
// from the order and its loading into a seat, and the last round queued.
// Everything received is read within its fields: the text count and the
// text indexes stay within the 25 texts, and a line whose item lies outside
// the item table is not appended.
#include "order/SavedOrder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Numbers.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"

namespace {

// The code turns the live order into a fixed-size record and back, and carries records and rounds
// over the server link. Saving packs the lines with a quantity into consecutive slots beside the
// order's texts. Loading makes two passes over the slots, first counting what would be added and
// then adding it, so a refusal leaves the order as it was. Each request opens the link, exchanges
// its blocks in a fixed order and closes it again. A repeated round goes to the screen's pending
// queue instead of straight into the order.
constexpr int32_t kRoundEntries = 30;

// A text field copied out with its end within the field.
const char* FieldCopy(const uint8_t* bytes, size_t size, char* out) {
    std::memcpy(out, bytes, size);
    // The last byte is overwritten whatever it holds, so a full 40-byte reference yields 39
    // characters.
    out[size - 1] = 0;
    return out;
}

// An id outside the table or an item that is not loaded counts as no message, and the loader then
// leaves its text byte unshifted.
bool IsMessageItem(int32_t id) {
    if (id < 0 || id >= CItemTable::kItemCount)
        return false;
    CSaleItem item;
    g_itemTable.GetItem(id, item);
    return item.IsLoaded() && (item.IsMessage() || item.IsMiscMessage());
}

} // namespace

const char* SavedOrderRecord::GetReference() {
    // One buffer serves all records: the next call overwrites the text returned before, so copy it
    // if it must last.
    static char text[kReferenceSize];
    return FieldCopy(Bytes() + kReference, kReferenceSize, text);
}

void SavedOrderRecord::SetReference(const char* text) {
    SetText(kReference, kReferenceSize, text);
}

int32_t SavedOrderRecord::GetExpectedDate() const {
    // The halves are joined as unsigned values: 100000 is stored as 34464 and 1, and 34464 + 1 *
    // 65536 gives 100000 again.
    const uint32_t low = GetUInt16(kExpectedDate);
    const uint32_t high = GetUInt16(kExpectedDate + 2);
    return static_cast<int32_t>(low | (high << 16));
}

void SavedOrderRecord::SetExpectedDate(int32_t t) {
    // The unsigned copy makes the shift bring in zeros for a negative value too, so -1 is stored
    // as 0xFFFF in both halves.
    const uint32_t v = static_cast<uint32_t>(t);
    SetUInt16(kExpectedDate, static_cast<uint16_t>(v & 0xFFFF));
    SetUInt16(kExpectedDate + 2, static_cast<uint16_t>(v >> 16));
}

const char* SavedOrderRecord::GetMemberCode() {
    static char text[kMemberCodeSize];
    return FieldCopy(Bytes() + kMemberCode, kMemberCodeSize, text);
}

void SavedOrderRecord::SetMemberCode(const char* code) {
    SetText(kMemberCode, kMemberCodeSize, code);
}

int32_t SavedOrderRecord::GetTextCount() const {
    const int32_t n = GetUInt8(kTextCount);
    return n > kTexts ? kTexts : n;
}

const char* SavedOrderRecord::GetText(int32_t i) {
    static char text[kTextSize];
    // An index outside the texts moves to the nearest one: -1 reads text 0 and 30 reads text 24.
    const int32_t k = i < 0 ? 0 : (i >= kTexts ? kTexts - 1 : i);
    return FieldCopy(Bytes() + kTextArea + static_cast<size_t>(k) * kTextSize, kTextSize, text);
}

int32_t SavedOrderRecord::AddText(const char* text) {
    const int32_t n = GetTextCount();
    if (n >= kTexts)
        return 0;
    // Zeroed because all 20 bytes are copied into the record; the text takes at most 19 of them
    // and the rest stays zero.
    char field[kTextSize] = {};
    std::snprintf(field, sizeof field, "%.*s", kTextSize - 1, text != nullptr ? text : "");
    std::memcpy(Bytes() + kTextArea + static_cast<size_t>(n) * kTextSize, field, kTextSize);
    SetUInt8(kTextCount, static_cast<uint8_t>(n + 1));
    return 1;
}

int32_t ParseSavedOrderNumber(const char* text, int32_t* number) {
    if (text == nullptr)
        return 0;
    while (*text == ' ')
        ++text;
    // Requiring a digit here keeps out a sign, which strtoll would accept. No negative value can
    // follow, so only the upper limit is tested below.
    if (*text < '0' || *text > '9')
        return 0;
    // strtoll sets errno on overflow but does not clear it, so an older error would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || v > INT32_MAX)
        return 0;
    *number = static_cast<int32_t>(v);
    return 1;
}

int32_t RequestSavedOrderNumber() {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETSAVEORDERNUMERO", 0, 0) == 0)
        return -1;
    int32_t number = -1;
    g_serverLink->ReceiveBlock(&number, 4);
    g_serverLink->CloseRequest();
    return number;
}

int32_t SendSavedOrder(const SavedOrderRecord& record) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("ADDSAVEORDER", 0, 0) == 0)
        return -1;
    int32_t result = 0;
    g_serverLink->SendBlock(record.Bytes(), SavedOrderRecord::kSize);
    g_serverLink->ReceiveBlock(&result, 4);
    g_serverLink->CloseRequest();
    return result;
}

int32_t RequestSavedOrder(int32_t kind, int32_t number, const char* reference,
                          SavedOrderRecord& record) {
    // Cleared before the link is tried, so after a failed request the record holds no lines from
    // an earlier use.
    std::memset(record.Bytes(), 0, SavedOrderRecord::kSize);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETSAVEORDER", static_cast<int16_t>(kind), 0) == 0)
        return -1;
    // The block sent depends on the kind: 4 bytes for a number, or the whole 40-byte field, padded
    // with zeros, for a reference.
    if (kind == 0) {
        g_serverLink->SendBlock(&number, 4);
    } else {
        char field[SavedOrderRecord::kReferenceSize] = {};
        std::snprintf(field, sizeof field, "%.39s", reference != nullptr ? reference : "");
        g_serverLink->SendBlock(field, sizeof field);
    }
    int32_t result = -1;
    g_serverLink->ReceiveBlock(&result, 4);
    // The record block is read whatever the result says, so the caller must look at the result
    // before using the record.
    g_serverLink->ReceiveBlock(record.Bytes(), SavedOrderRecord::kSize);
    g_serverLink->CloseRequest();
    return result;
}

int32_t DeleteSavedOrder(int32_t number) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("DELETESAVEORDER", 0, 0) == 0)
        return 0;
    g_serverLink->SendBlock(&number, 4);
    g_serverLink->CloseRequest();
    return 1;
}

void BuildSavedOrder(COrderDocument& doc, SavedOrderRecord& record) {
    // Slots not filled below keep quantity 0, which the loader takes as an empty slot.
    std::memset(record.Bytes(), 0, SavedOrderRecord::kSize);
    OrderDataRecord& d = doc.LiveData();
    const int32_t names = ClampInt(0, d.GetNameCount(), OrderDataRecord::kNames);
    // The texts go in from index 0 in the order's own sequence, so the text numbers copied with
    // the lines below need no change.
    for (int32_t i = 0; i < names; ++i)
        record.AddText(doc.GetName(i));
    int32_t n = 0;
    // Both loops test n, so the 200th line ends the whole walk. The block a line came from is not
    // stored: lines of all seats follow one another and are later loaded into a single seat.
    for (int32_t b = 0; b < COrderDocument::kBlocks && n < SavedOrderRecord::kLines; ++b) {
        for (int32_t l = 0; l < COrderDocument::kLines && n < SavedOrderRecord::kLines; ++l) {
            if (!doc.HasQuantity(b, l))
                continue;
            // The record has flag bits of its own, which loading maps back. An attached line with
            // its own price is stored as 0x01 | 0x02 = 0x03.
            uint8_t flags = 0;
            if (doc.IsLineFlag16(b, l))
                flags |= SavedOrderRecord::kOwnPrice;
            if (doc.IsLineFlag32(b, l))
                flags |= SavedOrderRecord::kAttached;
            if (doc.IsLineFlag64(b, l))
                flags |= SavedOrderRecord::kPopupAnswer;
            record.SetUInt16(SavedOrderRecord::LineAt(n, SavedOrderRecord::kLineItem),
                             d.GetLineItem(b, l));
            record.SetUInt8(SavedOrderRecord::LineAt(n, SavedOrderRecord::kLinePacked),
                            d.GetLinePacked(b, l));
            record.SetUInt8(SavedOrderRecord::LineAt(n, SavedOrderRecord::kLineText),
                            d.GetLineName(b, l));
            record.SetUInt8(SavedOrderRecord::LineAt(n, SavedOrderRecord::kLineFlags), flags);
            record.SetFloat(SavedOrderRecord::LineAt(n, SavedOrderRecord::kLinePrice),
                            d.GetLinePrice(b, l));
            record.SetFloat(SavedOrderRecord::LineAt(n, SavedOrderRecord::kLineQuantity),
                            d.GetLineQuantity(b, l));
            ++n;
        }
    }
    // This count is a member beside the record's bytes and is not sent with them, which is why
    // loading scans all 200 slots.
    record.SetLineCount(n);
    record.SetUInt8(SavedOrderRecord::kPriceLevel,
                    static_cast<uint8_t>(ClampInt(0, doc.GetPriceLevel(), 3)));
    record.SetUInt8(SavedOrderRecord::kHighestCourse,
                    static_cast<uint8_t>(d.GetHighestServiceNumber()));
}

int32_t LoadSavedOrder(COrderDocument& doc, int32_t seat, SavedOrderRecord& record) {
    OrderDataRecord& d = doc.LiveData();
    // The number of texts the order already has is also the shift for the saved text indexes.
    const int32_t had = ClampInt(0, d.GetNameCount(), OrderDataRecord::kNames);
    const int32_t texts = record.GetTextCount();
    int32_t lines = 0;
    for (int32_t k = 0; k < SavedOrderRecord::kLines; ++k) {
        const float q =
            record.GetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineQuantity));
        const int32_t item =
            record.GetUInt16(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineItem));
        // This condition must stay the exact opposite of the skip test in the second loop, or the
        // fit check would count other lines than those added.
        if (q != 0.0f && item >= 0 && item < CItemTable::kItemCount)
            ++lines;
    }
    // Both limits are tested before the first change, so a return of 0 leaves texts and lines
    // untouched.
    if (had + texts > OrderDataRecord::kNames ||
        doc.GetLineCount(seat) + lines > COrderDocument::kLines)
        return 0;
    for (int32_t i = 0; i < texts; ++i)
        doc.AddName(record.GetText(i));
    // The highest valid text index after adding, or 0 without texts, which keeps the clamp range
    // below from ending at -1.
    const int32_t lastText = had + texts > 0 ? had + texts - 1 : 0;
    for (int32_t k = 0; k < SavedOrderRecord::kLines; ++k) {
        const float q =
            record.GetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineQuantity));
        const int32_t item =
            record.GetUInt16(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineItem));
        if (q == 0.0f || item < 0 || item >= CItemTable::kItemCount)
            continue;
        const uint8_t saved =
            record.GetUInt8(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineFlags));
        uint8_t flags = 0;
        if (saved & SavedOrderRecord::kOwnPrice)
            flags |= OrderLineBlock::kFlagOwnPrice;
        if (saved & SavedOrderRecord::kAttached)
            flags |= OrderLineBlock::kFlagModifier;
        if (saved & SavedOrderRecord::kPopupAnswer)
            flags |= OrderLineBlock::kFlagPopupChoice;
        int32_t text = record.GetUInt8(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineText));
        // A message's index counts from the record's first text. With 3 texts in the order and 4
        // saved, index 2 becomes 5, and a stray 200 is held at 6. Popup answers and other items
        // keep their byte as saved.
        if (!(saved & SavedOrderRecord::kPopupAnswer) && IsMessageItem(item))
            text = ClampInt(0, text + had, lastText);
        doc.AddLine(
            seat, item, record.GetUInt8(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLinePacked)),
            q, text, record.GetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLinePrice)),
            &flags, 0);
    }
    doc.MarkBlockUsed(seat);
    doc.MarkBillChanged(seat, 1);
    const int32_t course = record.GetUInt8(SavedOrderRecord::kHighestCourse);
    // The highest course only rises: a saved 3 lifts a 2 but leaves a 5 alone. The price level
    // below replaces the order's level in either direction.
    if (d.GetHighestServiceNumber() < course)
        d.SetHighestServiceNumber(static_cast<int8_t>(course));
    doc.SetPriceLevel(ClampInt(0, record.GetUInt8(SavedOrderRecord::kPriceLevel), 3));
    return 1;
}

int32_t RequestLastRound(int32_t order, int32_t seat, int32_t general, int16_t items[30],
                         float quantities[30]) {
    // The sizes are spelled out because array parameters are pointers, so sizeof on them would
    // give the pointer's size. After a failed request the zeros leave nothing to queue.
    std::memset(items, 0, sizeof(int16_t) * kRoundEntries);
    std::memset(quantities, 0, sizeof(float) * kRoundEntries);
    // The seat travels one higher than its index here: seat 0 is sent as 1.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETLASTORDER", static_cast<int16_t>(order),
                                  static_cast<int16_t>(seat + 1)) == 0)
        return 0;
    const uint8_t type = general != 0 ? 1 : 0;
    g_serverLink->SendBlock(&type, 1);
    g_serverLink->ReceiveBlock(items, 2 * kRoundEntries);
    g_serverLink->ReceiveBlock(quantities, 4 * kRoundEntries);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t QueueRound(COrderDocument& doc, const int16_t items[30], const float quantities[30]) {
    OrderScreenArea& s = doc.ScreenArea();
    for (int32_t k = kRoundEntries - 1; k >= 0; --k) {
        // An item value of 0 names no item and would leave its slot free.
        if (quantities[k] == 0.0f || items[k] == 0)
            continue;
        // The search starts at slot 0 for each entry, so gaps are filled first. In an empty queue
        // the last usable entry of the round takes slot 0.
        int32_t slot = 0;
        while (slot < OrderScreenArea::kQueueSlots && s.queueItem[slot] != 0)
            ++slot;
        // Entries queued before the slots ran out stay in the queue.
        if (slot == OrderScreenArea::kQueueSlots)
            return 0;
        // Stored as received, id + 1, since 0 marks a free slot: item 0 is queued as 1.
        s.queueItem[slot] = items[k];
        s.queueQuantity[slot] = quantities[k];
        s.queueMerge[slot] = 0;
        s.queueForced[slot] = 0;
        s.queuePrice[slot] = 0;
        s.queueLevel[slot] = 0;
        s.queueFlag[slot] = 1;
    }
    return 1;
}
