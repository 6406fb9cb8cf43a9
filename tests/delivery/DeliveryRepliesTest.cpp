// The readers of the delivery list replies: counts held to the entries
// received whatever the server announces, texts within their fields, the
// chosen street taken into the client, and the delivery a found order's
// value names.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "delivery/DeliveryReplies.h"

namespace {

// Hands out the reply's bytes field by field, zeros past its end.
DeliveryReceive From(const std::vector<uint8_t>& reply, size_t& at) {
    // Both the reply and the position are held by reference, so they must outlive the returned
    // reader. The caller can set the position back to 0 to have the same bytes read again.
    return [&reply, &at](void* buffer, int32_t count) {
        // Cleared first, so a read that is partly or wholly past the end leaves zeros and not old
        // memory.
        std::memset(buffer, 0, static_cast<size_t>(count));
        // The position advances by the bytes really copied and so never passes the reply's size;
        // the subtraction cannot wrap, and at the end it gives 0.
        const size_t n = std::min(static_cast<size_t>(count), reply.size() - at);
        std::memcpy(buffer, reply.data() + at, n);
        at += n;
        // Success even past the end: a reader under test is never stopped by a failed read, so the
        // count limits must come from the reader itself.
        return 1;
    };
}

// The two bytes of a count as they lie in memory, negative values included.
std::vector<uint8_t> Count(int16_t n) {
    std::vector<uint8_t> out(2);
    std::memcpy(out.data(), &n, 2);
    return out;
}

} // namespace

// Negative counts give 0, client matches stop at 50, searched deliveries and streets at 120. An
// announced 130 therefore gives 50, 120 and 120.
TEST(DeliveryReplies, CountsAreHeldToTheEntriesReceived) {
    struct Case {
        int16_t announced;
        int32_t clients, searched, streets;
    };
    for (const Case& k : std::vector<Case>{{-5, 0, 0, 0},
                                           {0, 0, 0, 0},
                                           {2, 2, 2, 2},
                                           {50, 50, 50, 50},
                                           {130, 50, 120, 120},
                                           {30000, 50, 120, 120}}) {
        const std::vector<uint8_t> head = Count(k.announced);
        size_t at = 0;
        // One array, sized for the delivery search, serves both readers below.
        auto matches = std::make_unique<ClientMatchEntry[]>(kDeliverySearchCount);
        EXPECT_EQ(ReadClientMatches(From(head, at), matches.get()), k.clients) << k.announced;
        // Back to the start, so the second reader finds the count again and not the zeros after
        // it.
        at = 0;
        EXPECT_EQ(ReadDeliverySearch(From(head, at), matches.get()), k.searched) << k.announced;
        // The street list sends its count after the entries.
        std::vector<uint8_t> streets(kStreetMatchCount * StreetMatchEntry::kSize, 0);
        // The count goes behind a full set of zeroed entries; placed at the front it would be
        // taken for part of the first entry.
        streets.insert(streets.end(), head.begin(), head.end());
        auto entries = std::make_unique<StreetMatchEntry[]>(kStreetMatchCount);
        at = 0;
        EXPECT_EQ(ReadStreetMatches(From(streets, at), entries.get()), k.streets) << k.announced;
    }
}

// The fields are filled to their last byte with no terminator, so a text that ran past its field
// would come out longer than expected.
TEST(DeliveryReplies, TextsEndWithinTheirFieldsAndTheStreetIsTaken) {
    ClientMatchEntry full;
    std::memset(full.Bytes(), 'D', ClientMatchEntry::kTextSize);
    EXPECT_EQ(GetMatchText(full), std::string(200, 'D'));
    StreetMatchEntry street;
    std::memset(street.Bytes() + StreetMatchEntry::kName, 'R', StreetMatchEntry::kNameSize);
    EXPECT_EQ(GetStreetName(street), std::string(26, 'R'));
    struct Case {
        int32_t number, code;
    };
    // The client's street code is the street's number plus one: 41 gives 42 and -1 gives 0.
    // INT_MAX stays as it is, since adding one would overflow.
    for (const Case& k : std::vector<Case>{{0, 1}, {41, 42}, {-1, 0}, {INT_MAX, INT_MAX}}) {
        street.SetInt32(StreetMatchEntry::kNumber, k.number);
        ClientRecord record;
        // Filled with a non-zero byte, so that any part of the field TakeStreet left unwritten
        // would show up in the name or the code.
        std::memset(record.Bytes(), 0x55, ClientRecord::kSize);
        TakeStreet(record, street);
        EXPECT_EQ(record.GetInt32(ClientRecord::kStreetCode), k.code) << k.number;
        // One byte more than the field, for the terminator. The 26-letter street name is cut to
        // the 24 letters the client record holds.
        char name[ClientRecord::kStreetSize + 1];
        record.CopyText(ClientRecord::kStreet, ClientRecord::kStreetSize, name, sizeof name);
        EXPECT_EQ(std::string(name), std::string(24, 'R'));
    }
}

// A positive value is negated and a negative one kept, so 302 and -302 would name the same
// delivery. Results that do not fit 16 bits give 0.
TEST(DeliveryReplies, SearchedDeliveryNumbers) {
    struct Case {
        int32_t value, number;
    };
    // The limits are uneven because the negated value must fit: 32768 becomes -32768 and passes,
    // 32769 would become -32769 and gives 0. INT_MIN, which has no positive counterpart, also
    // gives 0.
    for (const Case& k : std::vector<Case>{{302, -302},
                                           {-303, -303},
                                           {0, 0},
                                           {32768, -32768},
                                           {-32768, -32768},
                                           {32769, 0},
                                           {-40000, 0},
                                           {INT_MIN, 0},
                                           {INT_MAX, 0}})
        EXPECT_EQ(SearchedDeliveryNumber(k.value), k.number) << k.value;
}
