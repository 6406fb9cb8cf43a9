#pragma once
// RGB565 pictures as 8-bit RGB PNG files. Writing expands each channel by
// bit replication, so that reading one of our files back gives the same
// RGB565 values; reading any other PNG keeps the high bits of each channel.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 1 on success; the folder must exist.
int32_t PlatWritePng565(const std::string& path, const uint16_t* pixels, int32_t width,
                        int32_t height);
// 1 on success, with pixels (rows of width pixels), width and height set.
int32_t PlatReadPng565(const std::string& path, std::vector<uint16_t>* pixels, int32_t* width,
                       int32_t* height);

// The same from a PNG file's bytes held in memory (a compiled-in image).
int32_t PlatDecodePng565(const uint8_t* data, size_t size, std::vector<uint16_t>* pixels,
                         int32_t* width, int32_t* height);

// One RGB565 value as 8-bit channels (bit replication) and back.
void PlatExpand565(uint16_t pixel, uint8_t* red, uint8_t* green, uint8_t* blue);
uint16_t PlatPack565(uint8_t red, uint8_t green, uint8_t blue);
