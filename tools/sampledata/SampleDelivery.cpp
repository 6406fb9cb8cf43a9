#include "sampledata/SampleDelivery.h"

#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "sampledata/SampleItems.h"

#include <cctype>
#include <string>

#include <cstdio>
#include <cstring>

namespace {
constexpr int32_t kLineSize = kSampleCallerIdLinesSize / 16;
} // namespace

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
    const uint16_t feeItem = kSampleFeeItem + 1;
    std::memcpy(settings.GetData() + DeliverySettingsRecord::kFeeItem, &feeItem, sizeof feeItem);
    std::memcpy(settings.GetData() + DeliverySettingsRecord::kDefaultFee, &kSampleDefaultFee,
                sizeof kSampleDefaultFee);
}

namespace {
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
    auto put = [&](int32_t item, float quantity, int8_t block, float price, uint8_t flags) {
        const size_t n = static_cast<size_t>(line++);
        r.SetUInt16(R::kHistoryItem + 2 * n, static_cast<uint16_t>(item));
        r.SetFloat(R::kHistoryQuantity + 4 * n, quantity);
        r.SetInt8(R::kHistoryBlock + n, block);
        r.SetFloat(R::kHistoryPrice + 4 * n, price);
        r.SetUInt8(R::kHistoryFlags + n, flags);
    };
    put(kSampleItemSteak, 1, 0, 24.95f, 0x01);
    put(kSampleItemNoSalt, 1, 0, 0, 0x02);
    for (int32_t i = 0; i < 29; ++i)
        put(dishes[i % 5], i % 4 == 3 ? 1.5f : 1.0f, static_cast<int8_t>(i % 3), 12.5f, 0x01);
    put(kSampleFeeItem, 1, 0, kSampleClientFee, 0x01);
}
} // namespace

bool BuildSampleClient(int32_t number, ClientRecord& r, SampleClientQuote& quote) {
    using R = ClientRecord;
    r.Clear();
    quote = SampleClientQuote{};
    if (number < 0 || number >= kSampleClientCount)
        return false;
    char text[32];
    if (number == 0) {
        r.SetText(R::kName, R::kNameSize, "Lavoie Marie");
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

int32_t FindSampleStreets(const char* code, StreetMatchEntry* out, int32_t capacity) {
    auto upper = [](std::string t) {
        for (char& ch : t)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return t;
    };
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

void BuildSampleZones(uint8_t* names) {
    std::memset(names, 0, 100 * 25);
    static const char* const kZones[kSampleZoneCount] = {"Centre", "Nord", "Port", "Colline"};
    for (int32_t i = 0; i < kSampleZoneCount; ++i)
        std::snprintf(reinterpret_cast<char*>(names + 25 * i), 25, "%s", kZones[i]);
}
