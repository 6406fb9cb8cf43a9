// The demos with cards (`make run`, `DEMO=card`, `DEMO=giftcard`) type whole
// card numbers and an expiry into the terminal's keypads while the headless film
// writes every changed frame. Run as `make run` runs them, with and without
// the trace, no file they leave (film, shots, share, spool, server log,
// the terminal's standard error) holds the card numbers or the expiry,
// neither as text nor drawn in the keypad's font.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DemoRun.h"
#include "DrawnText.h"
#include "platform/Png.h"
#include "support/TempDir.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every regular file under folder, at any depth.
void ListFiles(const std::string& folder, std::vector<std::string>* out) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            ListFiles(path, out);
        else if (S_ISREG(st.st_mode))
            out->push_back(path);
    }
    closedir(dir);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The box of the pixels that differ between two pictures of one size; an
// empty one (x2 < x1) when none does.
SearchArea ChangedArea(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b,
                       int32_t width) {
    SearchArea area{1 << 20, 1 << 20, -1, -1};
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            const int32_t x = static_cast<int32_t>(i) % width;
            const int32_t y = static_cast<int32_t>(i) / width;
            area = SearchArea{std::min(area.x1, x), std::min(area.y1, y), std::max(area.x2, x),
                              std::max(area.y2, y)};
        }
    return area;
}

struct CardDemo {
    const char* demo;
    bool trace;
    std::vector<std::string> secrets;  // typed, as text and as drawn
    std::vector<std::string> textOnly; // the expiry as stored, searched as text
    // An amount typed on a keypad that is not secret: the film shows it,
    // so that the search is known to find what is drawn.
    std::string shown;
};

void PrintTo(const CardDemo& c, std::ostream* out) {
    *out << (c.demo[0] != 0 ? c.demo : "main") << (c.trace ? " traced" : "");
}

class CardDemoFiles : public ::testing::TestWithParam<CardDemo> {};

TEST_P(CardDemoFiles, NoFileHoldsTheCardData) {
    const CardDemo& c = GetParam();
    CTempDir dir;
    const std::string demo = dir.Join("demo");
    const std::string out = dir.Join("run-demo.out");
    std::vector<std::pair<std::string, std::string>> env = {{"DEMO", c.demo}};
    if (c.trace)
        env.emplace_back("DRAVINQUORIN_TRACE", "1");
    ASSERT_EQ(RunDemo(dir.Path(), demo, out, env), 0) << ReadFile(out);

    std::vector<std::string> files;
    ListFiles(demo, &files);
    files.push_back(out);
    std::vector<std::pair<std::string, std::vector<Glyphs>>> drawn;
    for (const std::string& secret : c.secrets)
        drawn.emplace_back(secret, DrawnShapes(secret));
    const std::vector<Glyphs> shownShapes = DrawnShapes(c.shown);
    ASSERT_FALSE(shownShapes.empty());
    // The film's frames in their order, so that each is searched where it
    // changed.
    std::sort(files.begin(), files.end());
    std::vector<uint16_t> previous;
    int32_t frames = 0;
    bool shownFound = false;
    for (const std::string& file : files) {
        const std::string bytes = ReadFile(file);
        for (const std::string& secret : c.secrets)
            EXPECT_EQ(bytes.find(secret), std::string::npos) << file << " holds " << secret;
        if (!EndsWith(file, ".png")) {
            for (const std::string& text : c.textOnly)
                EXPECT_EQ(bytes.find(text), std::string::npos) << file << " holds " << text;
            continue;
        }
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_EQ(PlatReadPng565(file, &pixels, &w, &h), 1) << file;
        ++frames;
        // A film frame is searched where it differs from the frame before:
        // what it shares with that one was searched there.
        SearchArea area;
        const bool film = file.find("/film/") != std::string::npos;
        if (film && previous.size() == pixels.size())
            area = ChangedArea(previous, pixels, w);
        if (film)
            previous = pixels;
        for (const auto& secret : drawn)
            for (const Glyphs& shape : secret.second)
                EXPECT_FALSE(Shows(pixels, w, h, shape, area)) << file << " shows " << secret.first;
        if (!shownFound)
            for (const Glyphs& shape : shownShapes)
                shownFound = shownFound || Shows(pixels, w, h, shape, area);
    }
    EXPECT_GT(frames, 20) << "the demo wrote no film";
    EXPECT_TRUE(shownFound) << "no picture shows " << c.shown;
}

INSTANTIATE_TEST_SUITE_P(
    Demos, CardDemoFiles,
    ::testing::Values(CardDemo{"", false, {"4111111111111111", "1228"}, {"=2812"}, "5.00"},
                      CardDemo{"card", false, {"4111111111111111", "1228"}, {"=2812"}, "5.00"},
                      CardDemo{"card", true, {"4111111111111111", "1228"}, {"=2812"}, "5.00"},
                      CardDemo{"giftcard", false, {"6011000000005678"}, {}, "25.00"},
                      CardDemo{"giftcard", true, {"6011000000005678"}, {}, "25.00"}),
    [](const ::testing::TestParamInfo<CardDemo>& info) {
        const std::string demo = info.param.demo;
        return (demo.empty() ? "main" : demo) + (info.param.trace ? "Traced" : "");
    });

} // namespace
