/*
 * Reads the list replies field by field through the receive function and turns chosen entries into
 * texts, a street for the client record or a delivery number. Each reader clears and receives the
 * full fixed number of entries and bounds the count apart from them, so entries past the count are
 * still filled. The order of the calls to receive is the order of the bytes on the link and cannot
 * be changed on one side alone.
 */
#include "delivery/DeliveryReplies.h"

#include "base/Numbers.h"

#include <cstdio>

namespace {
// The count starts at 0, so a receive that writes nothing gives an empty list. With a limit of 50,
// a received 70 becomes 50 and -1 becomes 0.
int32_t ReadCount(const DeliveryReceive& receive, int32_t limit) {
    int16_t count = 0;
    receive(&count, sizeof count);
    return ClampInt(0, count, limit);
}

// The entries arrive as one block straight into the array, so they must lie side by side with no
// padding. Clearing them first leaves blanks, not old data, if the block does not come.
void ReadEntries(const DeliveryReceive& receive, ClientMatchEntry* entries, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        entries[i].Clear();
    receive(entries, count * static_cast<int32_t>(ClientMatchEntry::kSize));
}
} // namespace

int32_t ReadClientMatches(const DeliveryReceive& receive, ClientMatchEntry* entries) {
    const int32_t n = ReadCount(receive, kClientMatchCount);
    ReadEntries(receive, entries, kClientMatchCount);
    return n;
}

int32_t ReadStreetMatches(const DeliveryReceive& receive, StreetMatchEntry* entries) {
    for (int32_t i = 0; i < kStreetMatchCount; ++i)
        entries[i].Clear();
    // Here the entries come before the count, the reverse of the two other lists; reading the
    // count first would shift every field.
    receive(entries, kStreetMatchCount * static_cast<int32_t>(StreetMatchEntry::kSize));
    return ReadCount(receive, kStreetMatchCount);
}

int32_t ReadDeliverySearch(const DeliveryReceive& receive, ClientMatchEntry* entries) {
    const int32_t n = ReadCount(receive, kDeliverySearchCount);
    ReadEntries(receive, entries, kDeliverySearchCount);
    return n;
}

std::string GetMatchText(const ClientMatchEntry& entry) {
    char text[ClientMatchEntry::kTextSize + 1];
    entry.CopyText(ClientMatchEntry::kText, ClientMatchEntry::kTextSize, text, sizeof text);
    return text;
}

std::string GetStreetName(const StreetMatchEntry& entry) {
    char name[StreetMatchEntry::kNameSize + 1];
    entry.CopyText(StreetMatchEntry::kName, StreetMatchEntry::kNameSize, name, sizeof name);
    return name;
}

// Street number 12 is stored as code 13. The name is cut to 24 characters before it is set in the
// record.
void TakeStreet(ClientRecord& record, const StreetMatchEntry& entry) {
    char name[ClientRecord::kStreetSize];
    std::snprintf(name, sizeof name, "%.24s", GetStreetName(entry).c_str());
    record.SetText(ClientRecord::kStreet, ClientRecord::kStreetSize, name);
    // The last list number has no code after it; it keeps its own.
    const int32_t number = entry.GetInt32(StreetMatchEntry::kNumber);
    record.SetInt32(ClientRecord::kStreetCode, number < INT32_MAX ? number + 1 : number);
}

int32_t SearchedDeliveryNumber(int32_t value) {
    // Delivery numbers are 16-bit; a larger value matches no delivery.
    if (value < -32768 || value > 32768)
        return 0;
    // Both signs lead to the same delivery: 1234 and -1234 give -1234. The test above lets 32768
    // through because its negation, -32768, still fits in 16 bits. A value of 0 gives 0, the same
    // as no match.
    return value < 0 ? value : -value;
}
