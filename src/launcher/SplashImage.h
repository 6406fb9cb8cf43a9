#pragma once
// The splash picture (resources/launcher/154_splash.png), compiled in.
#include <cstddef>
#include <cstdint>

extern const uint8_t kSplashPng[];
extern const size_t kSplashPngSize;
