/*
 * Fills buffers and records that the caller owns with fixed delivery data: caller-ID lines,
 * settings, clients, street matches, zone names and dispatch views. The code keeps no state
 * between calls, so the builders may run in any order. They clear their target before writing into
 * it, so unused fields read as zero. A dispatch reply takes the longest path: the two header words
 * select a view, its deliveries are put in a vector of slots, and the slots are then copied into
 * the reply, followed by the values that lie outside the delivery fields.
 */
#include "sampledata/SampleDelivery.h"

#include "delivery/Client.h"
#include "delivery/Delivery.h"
#include "delivery/DeliverySettings.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleStaff.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <cstdio>
#include <cstring>

namespace {
// The buffer is cut into 16 lines of 672 / 16 = 42 bytes.
constexpr int32_t kLineSize = kSampleCallerIdLinesSize / 16;
} // namespace

// A null buffer is ignored; any other must hold all 672 bytes. The second caller starts at byte
// 42, and snprintf keeps each text within its line, terminator included.
void BuildSampleCallerIdLines(uint8_t* lines) {
    if (lines == nullptr)
        return;
    std::memset(lines, 0, kSampleCallerIdLinesSize);
    static const char* const kCallers[] = {"1 5145550187 Tremblay", "2 4385550142 Gagnon"};
    for (int32_t i = 0; i < 2; ++i)
        std::snprintf(reinterpret_cast<char*>(lines + i * kLineSize), kLineSize, "%s", kCallers[i]);
}

void BuildSampleDeliverySettings(CDeliverySettings& settings) {
    std::memset(settings.GetData(), 0, DeliverySettingsRecord::kSize);
    settings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 1;
    // Several clients may share a telephone number; the delivery fee is
    // charged with its own item and a default fee.
    settings.GetData()[DeliverySettingsRecord::kClientsPerPhone] = 1;
    // The self-employed driver's invoice: two copies, then another on asking.
    settings.GetData()[DeliverySettingsRecord::kReadingCopies] = 51;
    // The settings store the item number plus 1, so item 59 is written as 60. The value goes in by
    // memcpy because the record is addressed as plain bytes.
    const uint16_t feeItem = kSampleFeeItem + 1;
    std::memcpy(settings.GetData() + DeliverySettingsRecord::kFeeItem, &feeItem, sizeof feeItem);
    std::memcpy(settings.GetData() + DeliverySettingsRecord::kDefaultFee, &kSampleDefaultFee,
                sizeof kSampleDefaultFee);
}

namespace {
// number is the street's place in the list, returned with a match; it is not a house number.
struct SampleStreet {
    int32_t number;
    const char* name;
};
constexpr SampleStreet kStreets[] = {
    {0, "Rue des Erables"}, {1, "Chemin de l'Ermitage"}, {2, "Avenue des Pins"},
    {3, "Rue du Port"},     {4, "Boulevard Central"},
};

// The last order of client 0: 29 dishes, a modifier under the first and the
// delivery fee.
void FillLastOrder(ClientRecord& r) {
    using R = ClientRecord;
    const int32_t dishes[] = {kSampleItemSteak, kSampleItemSalmon, kSampleItemChicken,
                              kSampleItemPasta, kSampleItemSoup};
    int32_t line = 0;
    // Appends one order line. A line is spread over parallel arrays, so the same index n is scaled
    // by each field's width: 2 bytes for the item, 4 for quantity and price, 1 for block and
    // flags. The calls below therefore fix the order of the lines.
    auto put = [&](int32_t item, float quantity, int8_t block, float price, uint8_t flags) {
        const size_t n = static_cast<size_t>(line++);
        r.SetUInt16(R::kHistoryItem + 2 * n, static_cast<uint16_t>(item));
        r.SetFloat(R::kHistoryQuantity + 4 * n, quantity);
        r.SetInt8(R::kHistoryBlock + n, block);
        r.SetFloat(R::kHistoryPrice + 4 * n, price);
        r.SetUInt8(R::kHistoryFlags + n, flags);
    };
    put(kSampleItemSteak, 1, 0, 24.95f, 0x01);
    // The modifier must directly follow the steak it belongs to; it has no price, and flag 0x02
    // where the other lines have 0x01.
    put(kSampleItemNoSalt, 1, 0, 0, 0x02);
    for (int32_t i = 0; i < 29; ++i)
        put(dishes[i % 5], i % 4 == 3 ? 1.5f : 1.0f, static_cast<int8_t>(i % 3), 12.5f, 0x01);
    put(kSampleFeeItem, 1, 0, kSampleClientFee, 0x01);
}
} // namespace

// Record and quote are both cleared before the number is checked, so a refused number leaves no
// data of an earlier client behind. The quote's region stays 0 for every client, and its zone
// stays 0 from client 3 on.
bool BuildSampleClient(int32_t number, ClientRecord& r, SampleClientQuote& quote) {
    using R = ClientRecord;
    r.Clear();
    quote = SampleClientQuote{};
    if (number < 0 || number >= kSampleClientCount)
        return false;
    char text[32];
    if (number == 0) {
        r.SetText(R::kName, R::kNameSize, "Lavoie Marie");
        // Copies the 7 digits only, without the string's terminator.
        std::memcpy(r.Bytes() + R::kPhone, kSampleClientPhone, 7);
        r.SetInt32(R::kStreetNumber, 125);
        r.SetText(R::kStreet, R::kStreetSize, "Rue des Erables");
        r.SetText(R::kApartment, R::kApartmentSize, "4B");
        r.SetText(R::kNear, R::kNearSize, "Parc du Moulin");
        r.SetText(R::kPostalCode, R::kPostalCodeSize, "H2X1Y4");
        r.SetText(R::kCity, R::kCitySize, "Saint-Lin");
        r.SetText(R::kSpecialLines, R::kLineSize, "Sonner deux fois");
        r.SetInt32(R::kLastOrderTime, 1797000000);
        r.SetFloat(R::kLastOrderAmount, 412.35f);
        r.SetInt32(R::kOrderCount, 17);
        r.SetFloat(R::kOrdersTotal, 1288.40f);
        r.SetFloat(R::kCredits, 15.0f);
        r.SetFloat(R::kFee, kSampleClientFee);
        r.SetUInt16(R::kCouponCounter, 7);
        FillLastOrder(r);
        quote.fee = kSampleClientFee;
        quote.zone = 2;
    } else if (number <= 2) {
        r.SetText(R::kName, R::kNameSize, number == 1 ? "Gagnon Paul" : "Gagnon Julie");
        std::memcpy(r.Bytes() + R::kPhone, kSampleSharedPhone, 7);
        r.SetInt32(R::kStreetNumber, 40 + number);
        r.SetText(R::kStreet, R::kStreetSize, "Avenue des Pins");
        r.SetText(R::kCity, R::kCitySize, "Saint-Lin");
        if (number == 2) {
            // -0.01 marks the variable fee rather than an amount, and the quote must carry the
            // same mark as the record.
            r.SetFloat(R::kFee, -0.01f);
            quote.fee = -0.01f;
        }
        quote.zone = 1;
    } else {
        std::snprintf(text, sizeof text, "Client %ld", static_cast<long>(number));
        r.SetText(R::kName, R::kNameSize, text);
        std::memcpy(r.Bytes() + R::kPhone, kSampleCrowdPhone, 7);
        r.SetInt32(R::kStreetNumber, number);
        r.SetText(R::kStreet, R::kStreetSize, "Rue du Port");
    }
    return true;
}

// Tests each street in list order and returns how many entries were written. "des" gives streets 0
// and 2, "PORT" gives street 3. With a capacity of 0 or less, out is not touched.
int32_t FindSampleStreets(const char* code, StreetMatchEntry* out, int32_t capacity) {
    auto upper = [](std::string t) {
        // toupper is undefined for negative values, so a char above 127 has to pass through
        // unsigned char first.
        for (char& ch : t)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return t;
    };
    // std::string cannot be built from null, so a null code is replaced first.
    const std::string wanted = upper(code != nullptr ? code : "");
    int32_t count = 0;
    for (const SampleStreet& s : kStreets) {
        if (count >= capacity || upper(s.name).find(wanted) == std::string::npos)
            continue;
        out[count].Clear();
        out[count].SetInt32(StreetMatchEntry::kNumber, s.number);
        out[count].SetText(StreetMatchEntry::kName, StreetMatchEntry::kNameSize, s.name);
        ++count;
    }
    return count;
}

// names must hold 2,500 bytes. Zone i starts at byte 25 * i, so "Colline" begins at byte 75.
void BuildSampleZones(uint8_t* names) {
    std::memset(names, 0, 100 * 25);
    static const char* const kZones[kSampleZoneCount] = {"Centre", "Nord", "Port", "Colline"};
    for (int32_t i = 0; i < kSampleZoneCount; ++i)
        std::snprintf(reinterpret_cast<char*>(names + 25 * i), 25, "%s", kZones[i]);
}

namespace {
using D = DeliveryRecord;

// Fills the fields common to all views; callers add times, driver, zone and flags. slot must lie
// within the vector. The phone is cut to its field's size and copied without a terminator.
void PutDelivery(std::vector<D>& slots, int32_t slot, int16_t number, int32_t order, float total,
                 const char* phone, const char* address, int32_t ordered) {
    D& d = slots[static_cast<size_t>(slot)];
    // The dispatch views carry the delivery number negated.
    d.SetInt16(D::kDeliveryNumber, static_cast<int16_t>(-number));
    d.SetInt32(D::kOrderNumber, order);
    d.SetFloat(D::kTotal, total);
    std::memcpy(d.Bytes() + D::kPhone, phone, std::min<size_t>(std::strlen(phone), D::kPhoneSize));
    d.SetText(D::kAddress, D::kAddressSize, address);
    d.SetInt32(D::kOrderTime, ordered);
}
} // namespace

// The sign of b is tested first, and a matters only when b is negative. The 2000 test must precede
// the 1000 test, or b = 2000 would give view 3 instead of 2. Values of b from 0 to 999 leave view
// 4.
int32_t SampleDispatchViewOf(int16_t a, int16_t b) {
    int32_t view = 4;
    if (b < 0)
        view = a < 0 ? 0 : 1;
    else if (b >= 2000)
        view = 2;
    else if (b >= 1000)
        view = 3;
    return view;
}

// Returns false before touching reply when the view is 4. Otherwise reply must hold 51,600 bytes,
// and t is the base from which the times are counted.
bool BuildSampleDispatchView(int16_t a, int16_t b, int32_t t, uint8_t* reply) {
    const int32_t view = SampleDispatchViewOf(a, b);
    if (view == 4)
        return false;
    std::memset(reply, 0, 51200 + 400);
    // The delivered view sends its block as a negative number from -1 down: a = -1 is block 0, a =
    // -2 is block 1. The other views send the block itself.
    const int32_t block = view == 0 ? -a - 1 : a;
    // Later blocks are answered with true and an all-zero reply, without the queue entry too.
    if (block != 0)
        return true;
    const int16_t driver = static_cast<int16_t>(kSampleDriver);
    std::vector<D> rec(80);
    switch (view) {
    case 0: // delivered: ready, started and back
        for (int32_t k = 0; k < 3; ++k) {
            // Slots 2 to 4 get deliveries 311 to 313, with totals 20, 25 and 30, ordered a minute
            // apart.
            PutDelivery(rec, 2 + k, static_cast<int16_t>(311 + k), 5101 + k, 20.0f + 5 * k,
                        "5550187", "125 Rue des Erables", t + 60 * k);
            rec[2 + k].SetInt32(D::kReadyTime, t + 600);
            rec[2 + k].SetInt32(D::kStartTime, t + 900);
            rec[2 + k].SetInt32(D::kArrivalTime, t + 2700);
            rec[2 + k].SetUInt8(D::kDriver, static_cast<uint8_t>(driver));
            rec[2 + k].SetInt16(D::kZone, static_cast<int16_t>(k));
        }
        break;
    // The times filled in tell the four states apart; the last delivery has only its order time.
    // The slots used are not adjacent.
    case 1: // not delivered: ready, on the road, a pre-order, not ready
        PutDelivery(rec, 3, 301, 5000, 12.5f, "5145550100", "12 rue des Lilas", t);
        rec[3].SetInt32(D::kReadyTime, t + 600);
        PutDelivery(rec, 6, 302, 5001, 13.5f, "5145550101", "4 av. Foch", t + 60);
        rec[6].SetInt32(D::kReadyTime, t + 600);
        rec[6].SetInt32(D::kStartTime, t + 900);
        rec[6].SetUInt8(D::kDriver, static_cast<uint8_t>(driver));
        rec[6].SetInt16(D::kZone, 1);
        PutDelivery(rec, 9, 303, 5002, 14.5f, "5145550102", "9 place Carnot", t + 120);
        rec[9].SetInt32(D::kPreOrderTime, t + 8 * 3600);
        rec[9].SetUInt8(D::kFlags, 0x01);
        PutDelivery(rec, 11, 304, 5003, 15.5f, "5145550103", "33 quai Sud", t + 180);
        rec[11].SetInt16(D::kZone, 3);
        break;
    case 2: { // drivers out: two on the road (one tagged), the extra times
        PutDelivery(rec, 0, 321, 5201, 18.0f, "5550142", "41 Avenue des Pins", t);
        rec[0].SetInt32(D::kStartTime, t + 1200);
        rec[0].SetUInt8(D::kDriver, static_cast<uint8_t>(driver));
        PutDelivery(rec, 1, 322, 5202, 22.0f, "5550150", "7 rue du Port", t + 300);
        rec[1].SetInt32(D::kStartTime, t + 1500);
        rec[1].SetUInt8(D::kDriver, static_cast<uint8_t>(kSampleManager));
        rec[1].SetUInt8(D::kTag, 1);
        rec[1].SetInt16(D::kZone, 2);
        break;
    }
    // Only view 3 arrives here, as view 4 has already returned.
    default: // pre-orders, one of them marked
        PutDelivery(rec, 4, 331, 5301, 31.0f, "5550187", "125 Rue des Erables", t);
        rec[4].SetInt32(D::kPreOrderTime, t + 6 * 3600);
        PutDelivery(rec, 5, 332, 5302, 27.0f, "5550142", "41 Avenue des Pins", t + 60);
        rec[5].SetInt32(D::kPreOrderTime, t + 7 * 3600);
        rec[5].SetUInt8(D::kFlags, 0x01);
        break;
    }
    for (size_t i = 0; i < rec.size(); ++i)
        std::memcpy(reply + i * D::kSize, rec[i].Bytes(), D::kSize);
    // The extra times lie inside the area of the last slots, so they must be written after the
    // slots are copied or the copy would erase them. Each driver has 2 bytes from 49,920 on:
    // driver 51's 600 goes to byte 50,022.
    if (view == 2) {
        const int16_t extra[2] = {300, 600};
        std::memcpy(reply + 49920 + 2 * driver, &extra[0], 2);
        std::memcpy(reply + 49920 + 2 * kSampleFarDriver, &extra[1], 2);
    }
    // A driver in the queue: the sample's driver.
    const int16_t queued = static_cast<int16_t>(driver + 1);
    // The queue follows the 51,200 bytes of slots and holds the driver's number plus 1.
    std::memcpy(reply + 51200, &queued, 2);
    return true;
}
