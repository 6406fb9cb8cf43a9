#pragma once
// The readers of the delivery replies that carry lists: each takes the
// reply's fields from receive (the server link, or a test) in the order the
// server sends them and bounds the count to the entries received. Texts are
// read within their fields by the entries' own accessors.
#include <cstdint>
#include <functional>
#include <string>

#include "delivery/Client.h"

// Receives count bytes into the buffer; 1 when they came.
using DeliveryReceive = std::function<int32_t(void*, int32_t)>;

constexpr int32_t kClientMatchCount = 50;
constexpr int32_t kStreetMatchCount = 120;
constexpr int32_t kDeliverySearchCount = 120;

// "FINDCLIENTMULTI": int16 count, 50 entries. The count within 0..50.
int32_t ReadClientMatches(const DeliveryReceive& receive, ClientMatchEntry* entries);
// "RECHERCHERUE": 120 entries, int16 count. The count within 0..120.
int32_t ReadStreetMatches(const DeliveryReceive& receive, StreetMatchEntry* entries);
// "SEARCHDELIVERYLIST": int16 count, 120 entries. The count within 0..120.
int32_t ReadDeliverySearch(const DeliveryReceive& receive, ClientMatchEntry* entries);

// The text of a list entry, ended within its 200 bytes.
std::string GetMatchText(const ClientMatchEntry& entry);
// The street of a list entry, ended within its 26 bytes.
std::string GetStreetName(const StreetMatchEntry& entry);
// Takes the chosen street into the client record: its name cut to the
// record's field and its list number + 1 as the street code.
void TakeStreet(ClientRecord& record, const StreetMatchEntry& entry);
// The delivery a found order's value names on the dispatch (its negated
// magnitude); 0 when the value names no delivery number a record can hold.
int32_t SearchedDeliveryNumber(int32_t value);
