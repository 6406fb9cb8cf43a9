// The README's user's guide shows the shots of `make run`'s headless demo,
// kept in docs/guide. The demo runs here as `make run` runs it
// (scripts/run-demo: a fresh sample share, the test server, the terminal
// headless with scripts/demo-script.txt), with the server's clock at a fixed
// noon and the zone UTC so that the time clock's date is the same every
// day; each picture the guide names must equal the demo's shot of that name
// pixel for pixel. UPDATE_REF_IMAGES=1 rewrites the pictures from the shots.
#include <gtest/gtest.h>

#include <dirent.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DemoRun.h"
#include "platform/Png.h"
#include "support/TempDir.h"

namespace {

std::string GuideFolder() {
    return TestSourceFolder() + "/docs/guide";
}

// The names of the pictures the README shows from docs/guide, in order,
// each once.
std::vector<std::string> GuidePictures() {
    const std::string readme = ReadText(TestSourceFolder() + "/README.md");
    const std::regex picture(R"(\]\(docs/guide/([A-Za-z0-9_]+)\.png\))");
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), picture);
         it != std::sregex_iterator(); ++it)
        if (seen.insert((*it)[1]).second)
            names.push_back((*it)[1]);
    return names;
}

std::vector<std::string> FilesOf(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

TEST(DemoGuide, GuidePicturesAreTheMainDemosShots) {
    const std::vector<std::string> pictures = GuidePictures();
    ASSERT_FALSE(pictures.empty()) << "the README shows no picture of docs/guide";
    CTempDir dir;
    const std::string demo = dir.Join("demo");
    const int status = RunDemo(dir.Path(), demo, dir.Join("run-demo.out"));
    ASSERT_EQ(status, 0) << ReadText(dir.Join("run-demo.out"));
    for (const std::string& name : pictures) {
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        if (PlatReadPng565(demo + "/shots/" + name + ".png", &pixels, &w, &h) != 1) {
            ADD_FAILURE() << "the guide shows " << name << ", which the demo does not shoot";
            continue;
        }
        EXPECT_TRUE(MatchesImageFile(pixels.data(), w, h, GuideFolder() + "/" + name + ".png",
                                     TestOutputFolder() + "/guide/" + name + "_err.png"))
            << name;
    }
    // A picture left in the folder that the guide no longer shows would
    // never be checked again.
    const std::set<std::string> shown(pictures.begin(), pictures.end());
    for (const std::string& file : FilesOf(GuideFolder())) {
        const size_t dot = file.rfind(".png");
        EXPECT_TRUE(dot != std::string::npos && dot + 4 == file.size() &&
                    shown.count(file.substr(0, dot)) == 1)
            << "docs/guide/" << file << " is not shown by the README's guide";
    }
}

} // namespace
