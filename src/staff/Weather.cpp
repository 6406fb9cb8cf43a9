/*
 * Shows the server's weather text in the title of an entry box and sends back what is typed. One
 * 10-byte buffer serves both ways: the first request fills it, StoreWeatherText overwrites its
 * start and the second request sends it whole.
 */
#include "staff/Weather.h"

#include <cstdio>
#include <cstring>

#include "base/Text.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/TextEntryBox.h"

void StoreWeatherText(uint8_t* buffer, const char* typed) {
    char text[kWeatherTextSize] = {};
    std::snprintf(text, sizeof text, "%.9s", typed != nullptr ? typed : "");
    std::memcpy(buffer, text, std::strlen(text) + 1);
}

void EnterWeather() {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETMETEO", 0, 0) == 0)
        return;
    uint8_t weather[kWeatherTextSize] = {};
    g_serverLink->ReceiveBlock(weather, kWeatherTextSize);
    // Closed before the box waits for the user, so this request is not held open during typing.
    g_serverLink->CloseRequest();

    // The received text may use all 10 bytes: the title shows 9 at most.
    char title[120];
    std::snprintf(title, sizeof title, GetResText(kResWeatherTitle),
                  reinterpret_cast<const char*>(weather));
    CTextEntryBox box(title);
    box.SetMaxLength(kWeatherTextSize - 1);
    if (box.Run() != 13)
        return;
    StoreWeatherText(weather, box.GetText());
    if (g_serverLink->OpenRequest("PUTMETEO", 0, 0) == 0)
        return;
    g_serverLink->SendBlock(weather, kWeatherTextSize);
    g_serverLink->CloseRequest();
}
