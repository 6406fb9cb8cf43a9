#pragma once
// Reading the test server's JSON log while the server may still be writing.

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// The log's complete lines. A last line without its newline is still being
// written and is left out, so a caller never compares half a request.
inline std::vector<std::string> ReadCompleteLogLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof())
            break;
        lines.push_back(line);
    }
    return lines;
}

// The complete lines once there are at least count of them, or what there is
// after about timeoutMs.
inline std::vector<std::string> WaitLogLines(const std::string& path, size_t count,
                                             int timeoutMs = 10000) {
    std::vector<std::string> lines;
    for (int waited = 0;; waited += 10) {
        lines = ReadCompleteLogLines(path);
        if (lines.size() >= count || waited >= timeoutMs)
            return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The complete lines up to and with the first line isMarker accepts, once
// the log holds it, or what there is after about timeoutMs. A caller gives
// each marker request a number of its own, so that an earlier marker in the
// log is never taken for the one it waits for.
template <typename IsMarker>
std::vector<std::string> WaitLogMarker(const std::string& path, IsMarker isMarker,
                                       int timeoutMs = 10000) {
    std::vector<std::string> lines;
    for (int waited = 0;; waited += 10) {
        lines = ReadCompleteLogLines(path);
        for (size_t k = 0; k < lines.size(); ++k)
            if (isMarker(lines[k])) {
                lines.resize(k + 1);
                return lines;
            }
        if (waited >= timeoutMs)
            return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The bytes of the n-th logged field of a direction ("in" = sent by the
// terminal, "out" = sent by the server) of a log line; empty when absent.
inline std::vector<uint8_t> LoggedFieldBytes(const std::string& line, const std::string& direction,
                                             int n) {
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = line.find("{\"dir\":\"" + direction + "\"", at);
        if (at == std::string::npos)
            return {};
        if (i < n)
            ++at;
    }
    size_t hex = line.find("\"hex\":\"", at);
    if (hex == std::string::npos)
        return {};
    hex += 7;
    const size_t end = line.find('"', hex);
    std::vector<uint8_t> bytes;
    for (size_t i = hex; i + 1 < end; i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    return bytes;
}
