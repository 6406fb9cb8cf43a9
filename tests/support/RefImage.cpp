/*
 * Compares a frame of 16-bit pixels with a PNG, or rewrites the PNG when the environment asks for
 * it. MatchesRefImage only builds the two paths; MatchesImageFile does the work in order: update
 * mode, reading, size, pixels, returning at the first failure. The actual frame is saved for a
 * size or pixel difference, but not when the reference cannot be read.
 */
#include "support/RefImage.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Png.h"

namespace {

std::string EnvOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0 ? value : fallback;
}

void MakeFolders(const std::string& folder) {
    // Starting at 1 skips the empty name before a leading '/': "/a/b" makes "/a", then "/a/b". For
    // a folder that exists already mkdir fails and the loop goes on.
    for (size_t pos = 1; pos <= folder.size(); ++pos)
        if (pos == folder.size() || folder[pos] == '/')
            mkdir(folder.substr(0, pos).c_str(), 0755);
}

std::string Parent(const std::string& path) {
    size_t at = path.rfind('/');
    return at != std::string::npos ? path.substr(0, at) : std::string(".");
}

std::string Hex(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

} // namespace

std::string TestSourceFolder() {
    const char* value = std::getenv("QUORIN_SOURCE_DIR");
    if (value != nullptr && *value != 0)
        return value;
    // Cuts the compiled-in path of this source: "/w/q/tests/support/RefImage.cpp" gives "/w/q". A
    // relative path that starts with "tests/" has no match and gives ".".
    std::string file = __FILE__;
    size_t at = file.rfind("/tests/support/");
    return at != std::string::npos ? file.substr(0, at) : std::string(".");
}

std::string TestOutputFolder() {
    return EnvOr("QUORIN_TEST_OUTPUT", "/tmp/quorin-test-output");
}

::testing::AssertionResult MatchesRefImage(const uint16_t* frame, int32_t width, int32_t height,
                                           const std::string& folder, const std::string& name) {
    return MatchesImageFile(frame, width, height,
                            TestSourceFolder() + "/tests/ref_imgs/" + folder + "/" + name + ".png",
                            TestOutputFolder() + "/" + folder + "/" + name + "_err.png");
}

::testing::AssertionResult MatchesImageFile(const uint16_t* frame, int32_t width, int32_t height,
                                            const std::string& refPath,
                                            const std::string& errPath) {
    // Tested before the reference is read, so that a missing one can be created this way.
    if (EnvOr("UPDATE_REF_IMAGES", "0") == "1") {
        MakeFolders(Parent(refPath));
        if (PlatWritePng565(refPath, frame, width, height) == 0)
            return ::testing::AssertionFailure() << "cannot write " << refPath;
        return ::testing::AssertionSuccess();
    }
    std::vector<uint16_t> expected;
    int32_t refWidth = 0;
    int32_t refHeight = 0;
    if (PlatReadPng565(refPath, &expected, &refWidth, &refHeight) == 0)
        return ::testing::AssertionFailure()
               << "reference image missing or unreadable: " << refPath
               << " (run with UPDATE_REF_IMAGES=1 to create it, then look at it)";
    auto writeErr = [&] {
        MakeFolders(Parent(errPath));
        PlatWritePng565(errPath, frame, width, height);
    };
    // Must come before the pixel loop, which indexes both buffers with the frame's width; a
    // smaller reference would be read past its end.
    if (refWidth != width || refHeight != height) {
        writeErr();
        return ::testing::AssertionFailure()
               << "size " << width << " x " << height << " differs from the reference's "
               << refWidth << " x " << refHeight << "; frame in " << errPath;
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Rows follow each other without padding: at width 240, pixel (3, 2) is element 2 *
            // 240 + 3 = 483.
            size_t i = static_cast<size_t>(y) * width + x;
            if (frame[i] != expected[i]) {
                writeErr();
                return ::testing::AssertionFailure()
                       << "first differing pixel at (" << x << ", " << y << "): expected "
                       << Hex(expected[i]) << ", actual " << Hex(frame[i]) << "; frame in "
                       << errPath;
            }
        }
    }
    return ::testing::AssertionSuccess();
}
