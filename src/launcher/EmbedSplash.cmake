# Turns the splash PNG into a byte array. Run as: cmake -DIN=file.png -DOUT=file.cpp -P EmbedSplash.cmake
file(READ ${IN} _hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
file(WRITE ${OUT} "// Generated from resources/launcher/154_splash.png at build time; do not edit.
#include \"launcher/SplashImage.h\"

const uint8_t kSplashPng[] = {${_bytes}};
const size_t kSplashPngSize = sizeof kSplashPng;
")
