/*
 * Tests CIconLibrary on small BMP files written to a temporary folder, and its icon chooser on the
 * headless screen. The fixture points the data folders at that folder before each test; a test
 * then writes its files, sets the image set if it needs one, and loads, since loading reads both.
 * Lookups by name, index or built-in number then show what was kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/DataFiles.h"
#include "base/FolderList.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/InputWaitFixture.h"
#include "support/TempDir.h"
#include "widgets/BmpBuilder.h"
#include "widgets/IconLibrary.h"

namespace {

std::string Bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

std::string IconFile(uint8_t red) {
    BmpBuilder b(24, 4, 4);
    // A 24-bit BMP stores each pixel as blue, green, red, so byte 2 of the row is the red of its
    // first pixel.
    b.RowByte(0, 2, red);
    return Bytes(b.Bytes());
}

class IconLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::u16string path;
        // Widening byte by byte gives the right UTF-16 path only while the temporary folder's name
        // is plain ASCII.
        for (char c : dir.Path())
            path.push_back(char16_t(c));
        SetFolders(path.c_str(), u"", u"");
    }
    void TearDown() override {
        // Both sources are global and would otherwise carry over into the next test.
        SetImageSetSource(nullptr);
        SetColourSchemeSource(nullptr);
    }
    CTempDir dir;
};

TEST_F(IconLibraryTest, IconsAreFoundByNameIgnoringCaseAndKnownBy24Characters) {
    dir.WriteFile("wsdata/win/icons/coffee.bmp", IconFile(10));
    dir.WriteFile("wsdata/win/icons/abcdefghijklmnopqrstuvwxyz0123.bmp", IconFile(20));
    auto library = std::make_unique<CIconLibrary>();
    library->LoadIcons();
    ASSERT_EQ(library->GetIconCount(), 2);
    CImage* coffee = library->FindIcon("COFFEE");
    ASSERT_NE(coffee, nullptr);
    EXPECT_EQ(coffee->GetKeepAspect(), 1);
    EXPECT_EQ(coffee->GetTransparentColour(), coffee->GetPixel(0, 0));
    // The file's 30-character name is kept as its first 24, a to x. The name searched for is not
    // cut in the same way, so the full name finds nothing.
    EXPECT_NE(library->FindIcon("abcdefghijklmnopqrstuvwx"), nullptr);
    EXPECT_EQ(library->FindIcon("abcdefghijklmnopqrstuvwxyz0123"), nullptr);
    EXPECT_EQ(library->FindIcon("tea"), nullptr);
}

TEST_F(IconLibraryTest, FirstBrokenIconEndsTheLoading) {
    const char* names[] = {"a1", "b2", "c3", "d4", "e5"};
    for (const char* n : names)
        dir.WriteFile(std::string("wsdata/win/icons/") + n + ".bmp",
                      std::string(n) == "c3" ? std::string(60, 'x') : IconFile(5));
    // The folder's order need not be alphabetical, so the test takes the position of c3.bmp from a
    // listing of its own. If it is at index 2, exactly two icons must have been loaded.
    CFolderList listing(
        (std::string(WideToNarrow(g_commonFolder.c_str())) + "wsdata\\win\\icons\\*.bmp").c_str(),
        CFolderList::kFilesOnly, 0);
    int32_t broken = -1;
    for (int32_t i = 0; i < listing.GetCount(); ++i)
        if (std::string(listing.GetName(i)) == "c3.bmp")
            broken = i;
    ASSERT_GE(broken, 0);
    auto library = std::make_unique<CIconLibrary>();
    library->LoadIcons();
    EXPECT_EQ(library->GetIconCount(), broken);
    for (int32_t i = 0; i < library->GetIconCount(); ++i)
        EXPECT_NE(library->GetIcon(i), nullptr);
}

int32_t ImageSetThree() {
    return 3;
}
int32_t SchemeTwo() {
    return 2;
}

TEST_F(IconLibraryTest, ImageSetNumberSelectsTheFoldersAndLogosUseTheLogoPalette) {
    dir.WriteFile("wsdata/win3/icons/set3.bmp", IconFile(30));
    dir.WriteFile("wsdata/win/icons/set0.bmp", IconFile(30));
    BmpBuilder logo(4, 4, 1);
    // At 4 bits a pixel the high half of a byte comes first, so these bytes hold the palette
    // indices 0, 1, 14 and 15. The logo palette shows them as white, red, red and black.
    logo.RowByte(0, 0, 0x01).RowByte(0, 1, 0xEF);
    dir.WriteFile("wsdata/logo3/logo.bmp", Bytes(logo.Bytes()));
    SetImageSetSource(ImageSetThree);
    auto library = std::make_unique<CIconLibrary>();
    library->LoadIcons();
    library->LoadBuiltInImages();
    EXPECT_NE(library->FindIcon("set3"), nullptr);
    EXPECT_EQ(library->FindIcon("set0"), nullptr);
    CImage* receiptLogo = library->GetBuiltIn(kImgLogo);
    ASSERT_EQ(receiptLogo->IsLoaded(), 1);
    EXPECT_EQ(receiptLogo->GetPixel(0, 0), MakeRgb565(255, 255, 255));
    EXPECT_EQ(receiptLogo->GetPixel(1, 0), MakeRgb565(255, 0, 0));
    EXPECT_EQ(receiptLogo->GetPixel(2, 0), MakeRgb565(255, 0, 0));
    EXPECT_EQ(receiptLogo->GetPixel(3, 0), 0);
    EXPECT_EQ(library->GetBuiltIn(kImgLogo1)->IsLoaded(), 0); // missing file: empty
    // The fixed images carry their flags; the scheme picks the banner logo.
    EXPECT_EQ(library->GetBuiltIn(kImgBannerLogo)->IsScalable(), 0);
    EXPECT_EQ(library->GetBuiltIn(kImgArrowUp)->GetKeepAspect(), 1);
    EXPECT_EQ(library->GetBuiltIn(kImgReceiptLogo)->GetTransparentColour(), -1);
    EXPECT_EQ(library->GetBuiltIn(7)->IsLoaded(), 0);
    EXPECT_EQ(library->GetSchemeLogo(), library->GetBuiltIn(kImgBannerLogo));
    // The scheme is asked for at each call, so the logo changes without loading the images again.
    SetColourSchemeSource(SchemeTwo);
    EXPECT_EQ(library->GetSchemeLogo(), library->GetBuiltIn(kImgBannerLogoAlt));
}

using ChooseIconTest = HeadlessScreenTest;

TEST_F(ChooseIconTest, ExitKeepsTheNameAndTheNoneEntryEmptiesIt) {
    CIconLibrary library;
    EXPECT_EQ(library.ChooseIcon(nullptr), 0);
    char name[100] = "kept";
    PlatLoadScript("tap 200 300\n"); // Exit
    EXPECT_EQ(library.ChooseIcon(name), 0);
    EXPECT_STREQ(name, "kept");
    PlatLoadScript("tap 50 40\n"); // the first entry: none
    // An empty name is a valid answer, so the result and not the text tells a choice (1) from Exit
    // (0). The entry is there even though this library has loaded no icons.
    EXPECT_EQ(library.ChooseIcon(name), 1);
    EXPECT_STREQ(name, "");
}

} // namespace
