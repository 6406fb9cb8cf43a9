#pragma once
// Golden files of printed bills: the markup made readable, one line per
// "[LF]", compared with tests/golden/printing/bills/<case>.txt; a missing file
// fails and UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

inline std::string GoldenFolder() {
    const char* value = std::getenv("QUORIN_SOURCE_DIR");
    std::string source = value != nullptr ? value : "";
    return source + "/tests/golden/printing/bills";
}

// The markup with a line break after each "[LF]", so that the golden files
// read line by line; the bytes are otherwise those of the job.
inline std::string Readable(const std::string& markup) {
    std::string out;
    for (size_t i = 0; i < markup.size(); ++i) {
        out += markup[i];
        if (markup.compare(i + 1 - std::min<size_t>(i + 1, 4), 4, "[LF]") == 0)
            out += '\n';
    }
    return out;
}

inline ::testing::AssertionResult MatchesGolden(const std::string& text, const std::string& name) {
    std::string path = GoldenFolder() + "/" + name + ".txt";
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        mkdir((GoldenFolder() + "/..").c_str(), 0755);
        mkdir(GoldenFolder().c_str(), 0755);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "missing golden file " << path;
    std::ostringstream all;
    all << in.rdbuf();
    if (all.str() == text)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " differs; got:\n" << text;
}

} // namespace
