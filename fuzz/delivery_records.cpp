// Fuzzes the delivery subsystem's records as the server sends them: the
// client record through every accessor, its formatted lines and its printed
// sheet; the delivery record through every accessor; and the central
// relay's unpacking of an answer into blocks of the input's sizes.
#include "delivery/Client.h"
#include "delivery/Delivery.h"
#include "delivery/DeliverySettings.h"
#include "printing/PrintJob.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    return 0;
}

namespace {
// Fills out with data repeated, so that short inputs reach every byte.
void Spread(const uint8_t* data, size_t size, uint8_t* out, size_t count) {
    for (size_t i = 0; size > 0 && i < count; ++i)
        out[i] = data[i % size];
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* job = new CPrintJob;
    static auto* settings = new CDeliverySettings;
    Spread(data, size, g_deliverySettings.GetData(), DeliverySettingsRecord::kSize);

    auto client = std::make_unique<CClient>();
    Spread(data, size, client->GetRecord(), ClientRecord::kSize);
    // A text may fill its whole field; it never runs past it.
    if (std::strlen(client->GetName()) > ClientRecord::kNameSize ||
        std::strlen(client->GetPhone()) > ClientRecord::kPhoneSize ||
        std::strlen(client->GetPostalCode()) > ClientRecord::kPostalCodeSize)
        std::abort();
    const char* lines[] = {client->FormatStreetLine(), client->FormatApartmentLine(),
                           client->FormatPhoneLine(),  client->FormatNearLine(),
                           client->FormatCityLine(),   client->GetInfoLine(size % 5)};
    for (const char* line : lines)
        if (std::strlen(line) >= CClient::kLineSize)
            std::abort();
    for (int32_t line = -2; line < 203; line += 7) {
        if (client->GetHistoryItem(line) > 63999 || client->GetHistoryByte1404(line) > 99)
            std::abort();
        client->IsHistoryLineUsed(line);
        client->GetHistoryFloat1604(line);
        client->TestHistoryFlag4(line);
    }
    if (client->GetSegmentIndex() < 0 || client->GetSegmentIndex() > 99)
        std::abort();
    client->GetOrdersToCycleEnd();
    job->ResetText(nullptr);
    PrintClientSheet(*client, *job, reinterpret_cast<const char*>(client->GetRecord()));
    // No client text may open a tag of its own inside the sheet.
    const std::string sheet(reinterpret_cast<const char*>(job->GetText()),
                            static_cast<size_t>(job->GetTextLength()));
    if (sheet.find("[CUTTER]") != std::string::npos)
        std::abort();

    CDelivery delivery;
    Spread(data, size, delivery.GetRecord(), DeliveryRecord::kSize);
    if (std::strlen(delivery.GetAddress()) > DeliveryRecord::kAddressSize ||
        std::strlen(delivery.GetNearText()) > DeliveryRecord::kNearSize ||
        std::strlen(delivery.GetNote()) >= DeliveryRecord::kNoteSize)
        std::abort();
    if (delivery.GetItemCount() > 20 || delivery.GetPartCount() < 1 ||
        delivery.GetPartCount() > 100 || delivery.GetDriver() > 199)
        std::abort();
    for (int32_t i = -1; i < 25; ++i)
        delivery.GetItemNumber(i), delivery.GetItemQuantity(i), delivery.GetPartAmount(i * 5);
    delivery.FormatPhone();

    // The answer: the input itself in the relay buffer, cut into blocks of
    // the sizes its first bytes give.
    const CDeliverySettings::RelayPart whole[] = {{data, static_cast<int32_t>(size)}};
    if (size == 0 || settings->PackCentralRequest(whole, 1) != static_cast<int32_t>(size))
        return 0;
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<CDeliverySettings::ReplyPart> parts;
    for (size_t i = 0; i < 10 && i < size; ++i) {
        blocks.emplace_back(static_cast<size_t>(data[i]) * 3 + 1);
    }
    for (auto& b : blocks)
        parts.push_back({b.data(), static_cast<int32_t>(b.size())});
    settings->UnpackCentralReply(static_cast<int32_t>(size), parts.data(),
                                 static_cast<int32_t>(parts.size()));
    return 0;
}
