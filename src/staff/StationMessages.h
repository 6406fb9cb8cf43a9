#pragma once
// The messages between stations: the folder list of one employee, one
// message shown or composed, and the two wire records they travel in.
#include <cstdint>
#include <string>

#include "link/ByteRecord.h"

// One line of a folder list as the server sends it.
class MessageListEntry : public CByteRecord<51> {
public:
    static constexpr int32_t kEmployee = 0;   // int16
    static constexpr int32_t kTime = 2;       // int32 seconds since 1970
    static constexpr int32_t kIdentifier = 6; // 4 bytes sent back unchanged
    static constexpr int32_t kIdentifierSize = 4;
    static constexpr int32_t kSubject = 10;
    static constexpr int32_t kSubjectSize = 40;
    static constexpr int32_t kRead = 50;
};
static_assert(sizeof(MessageListEntry) == 51);

// One message: recipient, sender, subject and 20 body lines.
class StationMessageRecord : public CByteRecord<954> {
public:
    static constexpr int32_t kRecipient = 0; // int16
    static constexpr int32_t kSender = 2;    // int16
    static constexpr int32_t kSubject = 12;
    static constexpr int32_t kTextSize = 40; // subject and each body line
    static constexpr int32_t kLines = 52;
    static constexpr int32_t kLineCount = 20;
};
static_assert(sizeof(StationMessageRecord) == 954);

// The most entries of a folder list the terminal keeps.
constexpr int32_t kMessageListCapacity = 100;

// The top of body line k (0..20) of the message screen.
int32_t MessageLineTop(int32_t k);
// The pick-list text of a folder entry: read mark, date, time and subject,
// then the entry's employee on a second line.
std::string FormatMessageListLine(const MessageListEntry& entry);

// The subject (line -1) or body line 0..19 of a message, read within its
// 40-byte field.
std::string GetMessageText(const StationMessageRecord& message, int32_t line);

// The number of employee numbers the staff functions serve (0..199).
int32_t GetEmployeeCapacity();

// The messages screen of the employee (clamped to 0..199); returns when the
// user leaves it.
void ShowStationMessages(int32_t employee);

// Shows one message; in compose mode the user edits it. 1 for Send (compose)
// or Erase (view), 0 for Exit or a cancelled recipient choice.
int32_t RunMessageScreen(StationMessageRecord& message, int32_t compose, int32_t showSender);
