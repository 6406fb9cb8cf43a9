#pragma once
// Saved quick-service orders and repeated rounds: the 4,154-byte record the
// server keeps under a sequence number and a reference, the requests that
// save, fetch and delete it, its building from and loading into an order,
// and the last round of a seat or table queued for adding.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class COrderDocument;

class SavedOrderRecord : public CByteRecord<4154> {
public:
    static constexpr int32_t kLines = 200;
    static constexpr int32_t kLineSize = 13;
    static constexpr int32_t kTexts = 25;
    static constexpr int32_t kTextSize = 20;
    static constexpr size_t kNumber = 0;    // int32
    static constexpr size_t kReference = 4; // char[40]
    static constexpr size_t kReferenceSize = 40;
    static constexpr size_t kLineArea = 44;   // 200 lines of 13 bytes
    static constexpr size_t kTextArea = 2644; // 25 texts of 20 bytes
    static constexpr size_t kTextCount = 3144;
    static constexpr size_t kHighestCourse = 3145;
    static constexpr size_t kExpectedDate = 3154; // int32 as two int16 halves, low first
    static constexpr size_t kMemberCode = 3162;   // char[20]
    static constexpr size_t kMemberCodeSize = 20;
    static constexpr size_t kPriceLevel = 3182;
    // Within a line.
    static constexpr size_t kLineItem = 0;     // item id (uint16 on the wire)
    static constexpr size_t kLinePacked = 2;   // uint8
    static constexpr size_t kLineText = 3;     // uint8
    static constexpr size_t kLineFlags = 4;    // uint8
    static constexpr size_t kLinePrice = 5;    // float
    static constexpr size_t kLineQuantity = 9; // float
    static constexpr uint8_t kOwnPrice = 0x01;
    static constexpr uint8_t kAttached = 0x02;
    static constexpr uint8_t kPopupAnswer = 0x04;
    static constexpr uint8_t kForcedBatch = 0x08;

    int32_t GetNumber() const { return GetInt32(kNumber); }
    void SetNumber(int32_t n) { SetInt32(kNumber, n); }
    // The reference read within its 40 bytes.
    const char* GetReference();
    void SetReference(const char* text);
    int32_t GetExpectedDate() const;
    void SetExpectedDate(int32_t t);
    const char* GetMemberCode();
    void SetMemberCode(const char* code);
    // The text count clamped to 0..25; text i read within its 20 bytes.
    int32_t GetTextCount() const;
    const char* GetText(int32_t i);
    int32_t AddText(const char* text);
    int32_t GetLineCount() const { return m_lineCount; }
    void SetLineCount(int32_t n) { m_lineCount = n; }

    static size_t LineAt(int32_t line, size_t field) {
        return kLineArea + static_cast<size_t>(line) * kLineSize + field;
    }

private:
    int32_t m_lineCount = 0;
};
static_assert(SavedOrderRecord::kLineArea +
                  SavedOrderRecord::kLines * SavedOrderRecord::kLineSize ==
              SavedOrderRecord::kTextArea);
static_assert(SavedOrderRecord::kTextArea +
                  SavedOrderRecord::kTexts * SavedOrderRecord::kTextSize ==
              SavedOrderRecord::kTextCount);

// The typed sequence number; 0 when it is empty, not a number or does not
// fit an int32 (it would wrap to another saved order).
int32_t ParseSavedOrderNumber(const char* text, int32_t* number);

// "GETSAVEORDERNUMERO": the next sequence number, -1 when the request failed.
int32_t RequestSavedOrderNumber();
// "ADDSAVEORDER": 1 saved, 0 the reference exists, -1 the request failed.
int32_t SendSavedOrder(const SavedOrderRecord& record);
// "GETSAVEORDER" by number (kind 0) or by reference (kind 1): the server's
// result (-1 not found, also when the request failed) and the record.
int32_t RequestSavedOrder(int32_t kind, int32_t number, const char* reference,
                          SavedOrderRecord& record);
// "DELETESAVEORDER" of the number; 1 when sent.
int32_t DeleteSavedOrder(int32_t number);

// Fills the record (zeroed first) with the order's texts, every line with a
// quantity of every seat in order up to 200, its price level and highest
// course; number and reference are set by the caller.
void BuildSavedOrder(COrderDocument& doc, SavedOrderRecord& record);
// Appends the saved texts and lines to the seat; 0 (nothing changed) when
// they do not fit beside what the order has. Lines whose item is not
// 0..63999 are not appended; text indexes stay within the texts.
int32_t LoadSavedOrder(COrderDocument& doc, int32_t seat, SavedOrderRecord& record);

// "GETLASTORDER" of the order and seat, whole table with general: 30 item
// values (item id + 1) and quantities; 1 when received.
int32_t RequestLastRound(int32_t order, int32_t seat, int32_t general, int16_t items[30],
                         float quantities[30]);
// Queues entries 29 down to 0 with a quantity into the free pending slots;
// 0 when a slot was missing (the rest is dropped).
int32_t QueueRound(COrderDocument& doc, const int16_t items[30], const float quantities[30]);
static_assert(SavedOrderRecord::kSize == 4154);

// The dialogs (SavedOrderDialogs.cpp). Saving asks the reference until the
// server takes it; 1 when saved, 0 when left. Loading asks the sequence
// number or the reference, loads into the seat and asks whether the saved
// order stays on the server; 1 when loaded. The round asks customer or
// table and queues the last round; 1 when queued.
int32_t RunSaveOrder(COrderDocument& doc);
int32_t RunLoadOrder(COrderDocument& doc, int32_t seat);
int32_t RunRepeatRound(COrderDocument& doc, int32_t seat);
// The saved-order slip of the employee (SavedOrderSlip.cpp).
void PrintSavedOrderSlip(SavedOrderRecord& record, int32_t employee);
