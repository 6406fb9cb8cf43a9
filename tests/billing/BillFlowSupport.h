#pragma once
// What the billing flow tests read of the test server's log: the fields of a
// logged request and the FNV-1a hash the log gives each of them.
#include <cstdint>
#include <string>
#include <vector>

#include "flows/LinkFixture.h"

struct LoggedField {
    std::string dir;
    int32_t size = 0;
    uint32_t fnv = 0;
    std::string hex;
};

inline std::vector<LoggedField> LoggedFields(const std::string& line) {
    std::vector<LoggedField> fields;
    size_t at = 0;
    while ((at = line.find("{\"dir\":", at)) != std::string::npos) {
        size_t end = line.find('}', at);
        std::string one = line.substr(at, end - at + 1);
        LoggedField f;
        f.dir = JsonField(one, "dir");
        f.size = std::stoi(JsonField(one, "size"));
        f.fnv = static_cast<uint32_t>(std::stoul(JsonField(one, "fnv")));
        f.hex = JsonField(one, "hex");
        fields.push_back(f);
        at = end;
    }
    return fields;
}

inline uint32_t Fnv1a(const uint8_t* bytes, size_t count) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

inline std::string HexOf(const void* bytes, size_t count) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    return Hex(std::vector<uint8_t>(b, b + count));
}
