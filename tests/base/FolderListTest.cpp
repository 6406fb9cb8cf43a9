/*
 * Lists folders built in a temporary tree and checks which names CFolderList returns for a
 * pattern, a kind and a name length. The list is filled by the constructor and then read by index,
 * so each test creates its files first. Patterns use backslashes and other letter cases than the
 * disk. One test leaves the pattern out and relies on the process-wide folder settings, which
 * TearDown clears.
 */
#include "base/FolderList.h"

#include "base/DataFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

class FolderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.WriteFile("Icons/arrow.bmp", "");
        m_dir.WriteFile("Icons/Beer.BMP", "");
        m_dir.WriteFile("Icons/logo.old.bmp", "");
        m_dir.WriteFile("Icons/noext", "");
        m_dir.WriteFile("Icons/.hidden", "");
        m_dir.WriteFile("Icons/readme.txt", "");
        m_dir.WriteFile("Icons/12345678", "");
        // A folder whose name ends like a picture: *.bmp matches it too, so only the kind can keep
        // files and folders apart.
        m_dir.MakeFolder("Icons/sub.bmp");
        m_dir.MakeFolder("Icons/Drinks");
    }
    void TearDown() override { SetFolders(u"", u"", u""); }
    // The pattern as the icon library writes it: the folder, a backslash and
    // a wildcard name.
    std::string Pattern(const std::string& name) const { return m_dir.Path() + "\\icons\\" + name; }
    // A set ignores order, so the expected names can be written in any order.
    static std::set<std::string> Names(const CFolderList& list) {
        std::set<std::string> names;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            names.insert(list.GetName(i));
        return names;
    }
    CTempDir m_dir;
};

TEST_F(FolderListTest, KindsAndWildcards) {
    using NameSet = std::set<std::string>;
    // Kind 0 takes files, 1 folders and 2 both. A name length other than 0 keeps names of exactly
    // that length, extension included: Beer.BMP has 8 characters. As on Windows, *.* also matches
    // names without a dot, such as 12345678, and a pattern that is just a folder lists its
    // contents.
    struct Case {
        std::string pattern;
        int32_t kind, nameLength;
        NameSet names;
    } cases[] = {
        {Pattern("*.bmp"), 0, 0, {"Beer.BMP", "arrow.bmp", "logo.old.bmp"}},
        {Pattern("*.bmp"), 1, 0, {"sub.bmp"}},
        {Pattern("*.*"), 1, 0, {"Drinks", "sub.bmp"}}, // never "." or ".."
        {Pattern("*.*"), 0, 8, {"12345678", "Beer.BMP"}},
        {Pattern("?????.bmp"), 0, 0, {"arrow.bmp"}},
        {Pattern("*"),
         0,
         0,
         {"arrow.bmp", "Beer.BMP", "logo.old.bmp", "noext", ".hidden", "readme.txt", "12345678"}},
        {m_dir.Path() + "\\icons",
         2,
         0,
         {"arrow.bmp", "Beer.BMP", "logo.old.bmp", "noext", ".hidden", "readme.txt", "12345678",
          "sub.bmp", "Drinks"}},
        {Pattern("*.gif"), 0, 0, {}},
        {m_dir.Path() + "\\missing\\*.*", 0, 0, {}},
        {"", 0, 0, {}},
    };
    for (const Case& c : cases) {
        CFolderList list(c.pattern.c_str(), c.kind, c.nameLength);
        EXPECT_EQ(Names(list), c.names) << c.pattern << " kind " << c.kind;
    }
}

TEST_F(FolderListTest, NamesByClampedIndex) {
    CFolderList list(Pattern("*.bmp").c_str(), 0, 0);
    ASSERT_EQ(list.GetCount(), 3);
    // An index outside the list is moved to the nearest end: with three names -5 gives the first
    // and 13 the third. An empty list has no end to move to and gives an empty text.
    EXPECT_STREQ(list.GetName(-5), list.GetName(0));
    EXPECT_STREQ(list.GetName(13), list.GetName(2));
    CFolderList empty(Pattern("*.gif").c_str(), 0, 0);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_STREQ(empty.GetName(0), "");
    EXPECT_STREQ(empty.GetNameWithoutExtension(3), "");
}

TEST_F(FolderListTest, NameWithoutExtensionCutsAsManyDotsAsThePatternHas) {
    m_dir.WriteFile("Other/a.b.c", "");
    m_dir.WriteFile("Other/plain", "");
    m_dir.WriteFile("Other/.dot", "");
    m_dir.WriteFile("Other/x.y", "");
    // The dots in the pattern tell how many extensions to cut: *.*.* turns a.b.c into a. A name
    // with too few dots stays whole, as x.y does there, and so does .dot, of which nothing would
    // be left.
    struct Case {
        const char* pattern; // in the Other folder
        const char* name;
        const char* cut;
    } cases[] = {
        {"*.*", "a.b.c", "a.b"}, {"*.*", "plain", "plain"}, {"*.*", ".dot", ".dot"},
        {"*.*", "x.y", "x"},     {"*.*.*", "a.b.c", "a"},   {"*.*.*", "x.y", "x.y"},
        {"*", "plain", "plain"}, {"*", "a.b.c", "a.b.c"},
    };
    for (const Case& c : cases) {
        std::string pattern = m_dir.Path() + "\\Other\\" + c.pattern;
        CFolderList list(pattern.c_str(), 0, 0);
        // The entry is looked up by name, so the test does not depend on where the list puts it.
        int32_t found = -1;
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            if (std::string(list.GetName(i)) == c.name)
                found = i;
        }
        ASSERT_GE(found, 0) << c.name;
        EXPECT_STREQ(list.GetNameWithoutExtension(found), c.cut) << c.pattern << " " << c.name;
    }
}

TEST_F(FolderListTest, ListsAtMostAThousandEntries) {
    // With 1200 files there are more than the list holds; the surplus is dropped without an error
    // and the count stops at kMaxEntries.
    for (int i = 0; i < 1200; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Many/f%04d.dat", i);
        m_dir.WriteFile(name, "");
    }
    CFolderList list((m_dir.Path() + "\\many\\*.dat").c_str(), 0, 0);
    EXPECT_EQ(list.GetCount(), CFolderList::kMaxEntries);
}

TEST_F(FolderListTest, WithoutPatternListsTheDataFolder) {
    m_dir.WriteFile("Poste1/setup.dat", "");
    m_dir.WriteFile("Poste1/ids.dat", "");
    std::u16string disk(m_dir.Path().begin(), m_dir.Path().end());
    SetFolders(u"", disk.c_str(), u"\\poste1");
    CFolderList list(nullptr, 0, 0);
    EXPECT_EQ(Names(list), (std::set<std::string>{"ids.dat", "setup.dat"}));
    // Entry 0 is ids although setup was written first. Without a pattern one extension is cut, as
    // with *.*.
    EXPECT_STREQ(list.GetNameWithoutExtension(0), "ids");
}

} // namespace
