/*
 * Checks the scratch buffer ring, the narrow and wide conversions, the choice of a string part by
 * language, and the program's own string tables. The fixture hooks in plain functions as the
 * sources of languages and, on request, of strings; tests steer the answers through file-scope
 * variables and a map. Teardown unhooks them, so a test that sets no fake strings reads the real
 * tables. The last tests walk those tables and compare them with the header that names the ids.
 */
#include "base/Text.h"

#include "resources/StringTables.h"
#include "resources/Strings.h"
#include "support/RefImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

// Substitute texts for the resource cases; restored after each test.
std::map<uint32_t, std::string>& FakeStrings() {
    static std::map<uint32_t, std::string> strings;
    return strings;
}

// Returns a pointer into the map's own string, so it holds until the map is refilled or cleared.
// An id not in the map gives null.
const char* FakeLookup(uint32_t id) {
    auto it = FakeStrings().find(id);
    return it != FakeStrings().end() ? it->second.c_str() : nullptr;
}

int32_t g_station = 0;
int32_t g_loggedIn = 0;
int32_t g_employeeLanguage = 0;
int32_t g_askedEmployee = 0;
int32_t Station() {
    return g_station;
}
int32_t LoggedIn() {
    return g_loggedIn;
}
int32_t EmployeeLanguage(int32_t employee) {
    g_askedEmployee = employee;
    return g_employeeLanguage;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_station = 0;
        g_loggedIn = 0;
        g_employeeLanguage = 0;
        SetStationLanguageSource(Station);
        SetEmployeeLanguageSource(LoggedIn, EmployeeLanguage);
    }
    void TearDown() override {
        SetStationLanguageSource(nullptr);
        SetEmployeeLanguageSource(nullptr, nullptr);
        // The lookup is unhooked before the map is emptied, so it is no longer the source when its
        // texts go.
        SetResourceStringSource(nullptr);
        FakeStrings().clear();
    }
    void UseFakeStrings(std::map<uint32_t, std::string> strings) {
        FakeStrings() = std::move(strings);
        SetResourceStringSource(FakeLookup);
    }
};

TEST_F(TextTest, ScratchRingReusesABufferOnlyAfter99Takes) {
    char* first = NextScratchBuffer();
    std::strcpy(first, "kept");
    // These 97 takes and the one after must miss the first buffer; the next take returns to it.
    // The ring thus holds 99 buffers, and a text outlives 98 further takes.
    for (int i = 0; i < 97; ++i)
        ASSERT_NE(NextScratchBuffer(), first);
    char* ninetyEighth = NextScratchBuffer();
    EXPECT_NE(ninetyEighth, first);
    EXPECT_STREQ(first, "kept");
    EXPECT_EQ(NextScratchBuffer(), first); // the 99th take
}

TEST_F(TextTest, ConversionsKeepByteValuesAndCutLongTexts) {
    EXPECT_STREQ(WideToNarrow(u"caf\u00e9"), "caf\xe9");
    EXPECT_STREQ(WideToNarrow(u"\u0141x"), "\x41x"); // only the low byte of 0x0141
    // A byte above 0x7F must widen to 0x00E9; sign extension of a char would give 0xFFE9.
    const char16_t* wide = NarrowToWide("\xe9t\xe9");
    EXPECT_EQ(wide[0], 0x00E9);
    EXPECT_EQ(wide[1], u't');
    EXPECT_EQ(wide[3], 0);

    std::u16string longWide(700, u'a');
    // Room for the terminator is kept: 499 + 1 bytes here and 249 + 1 two-byte units below both
    // fill 500 bytes.
    EXPECT_EQ(std::strlen(WideToNarrow(longWide.c_str())), 499u);
    std::string longNarrow(700, 'b');
    const char16_t* cut = NarrowToWide(longNarrow.c_str());
    EXPECT_EQ(std::u16string(cut).size(), 249u);

    EXPECT_STREQ(WideToNarrow(nullptr), "");
    EXPECT_EQ(NarrowToWide(nullptr)[0], 0);
}

TEST_F(TextTest, ResourcePartsFollowTheLineFeeds) {
    UseFakeStrings({{1, "Bonjour\nHello"},
                    {2, "Seul"},
                    {3, "Mot\n"},
                    {4, "un\ndeux\ntrois"},
                    {5, ""},
                    {6, std::string(600, 'x') + "\nshort"},
                    {7, "a\rb\nc\rd"}});
    // A carriage return does not part a string (id 7). A negative part, one past the end and an
    // unknown id give an empty text, not null, and cutting a long part does not disturb the one
    // after it (id 6).
    struct Case {
        uint32_t id;
        int32_t part;
        const char* expected;
    } cases[] = {
        {1, 0, "Bonjour"}, {1, 1, "Hello"}, {1, 2, ""},  {1, -1, ""},     {2, 0, "Seul"},
        {2, 1, ""},        {3, 0, "Mot"},   {3, 1, ""},  {4, 2, "trois"}, {5, 0, ""},
        {6, 1, "short"},   {7, 1, "c\rd"},  {99, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetResTextPart(c.id, c.part), c.expected) << c.id << " part " << c.part;
    EXPECT_EQ(std::strlen(GetResTextPart(6, 0)), 498u);

    EXPECT_EQ(GetResListCount(1), 1);
    EXPECT_EQ(GetResListCount(2), 0);
    EXPECT_EQ(GetResListCount(3), 1);
    EXPECT_EQ(GetResListCount(4), 1); // three parts: the odd one counts for nothing
    // French items come first, then the English ones, so item i in language l is part i + l x
    // count. Id 4 has a count of 1, which makes English item 0 part 1, "deux". The item is not
    // held to the count: French item 1 is part 1 as well.
    EXPECT_STREQ(GetResListItemLang(4, 0, kLanguageFrench), "un");
    EXPECT_STREQ(GetResListItemLang(4, 0, kLanguageEnglish), "deux");
    EXPECT_STREQ(GetResListItemLang(4, 1, kLanguageFrench), "deux");
    EXPECT_STREQ(GetResListItemLang(2, 0, kLanguageEnglish), "Seul");
    EXPECT_STREQ(GetResListItemLang(99, 0, kLanguageFrench), "");
}

TEST_F(TextTest, ResourcePartTakesTwoBuffersOnlyWhenThePartExists) {
    UseFakeStrings({{1, "a\nb"}});
    char* before = NextScratchBuffer();
    GetResTextPart(1, 0);
    char* afterFound = NextScratchBuffer();
    GetResTextPart(1, 5);
    char* afterMissing = NextScratchBuffer();
    auto distance = [](char* from, char* to) {
        // The buffers lie in one block and the ring may wrap between two takes: from slot 98 to
        // slot 2 is -96 + 99 = 3. The closing take is counted too, so 3 means two buffers used and
        // 2 means one.
        return ((to - from) / kScratchBufferSize + kScratchBufferCount) % kScratchBufferCount;
    };
    EXPECT_EQ(distance(before, afterFound), 3);
    EXPECT_EQ(distance(afterFound, afterMissing), 2);
}

TEST_F(TextTest, LanguageFollowsTheStationUntilAnEmployeeLogsIn) {
    UseFakeStrings({{1, "Oui\nYes"}, {2, "Lun.\nMar.\nMon.\nTue."}});
    EXPECT_STREQ(GetResText(1), "Oui");
    g_station = 1;
    EXPECT_STREQ(GetResText(1), "Yes");
    EXPECT_STREQ(GetStationResListItem(2, 1), "Tue.");

    g_loggedIn = 1;
    g_employeeLanguage = 0;
    EXPECT_STREQ(GetResText(1), "Oui");
    EXPECT_EQ(g_askedEmployee, kCurrentEmployee);
    EXPECT_STREQ(GetStationResText(1), "Yes");
    EXPECT_STREQ(GetResListItem(2, 0), "Lun.");
    EXPECT_EQ(std::u16string(GetResTextW(1)), u"Oui");

    // A language byte of 2 is not limited: it names a part that is missing.
    g_employeeLanguage = 2;
    EXPECT_EQ(GetUserLanguage(), 2);
    EXPECT_STREQ(GetResText(1), "");

    // The employee language is still 2, yet the station's language counts again at once after the
    // logout.
    g_loggedIn = 0;
    EXPECT_STREQ(GetResText(1), "Yes");
}

TEST_F(TextTest, UnboundLanguagesAreFrench) {
    SetStationLanguageSource(nullptr);
    SetEmployeeLanguageSource(nullptr, nullptr);
    EXPECT_EQ(GetStationLanguage(), 0);
    EXPECT_EQ(GetUserLanguage(), 0);
}

TEST_F(TextTest, StringTableHoldsTheProgramTexts) {
    EXPECT_EQ(GetResListCount(199), 12);
    EXPECT_EQ(GetResListCount(200), 7);
    EXPECT_STREQ(GetResListItemLang(199, 2, kLanguageFrench), "Mars");
    EXPECT_STREQ(GetResListItemLang(200, 6, kLanguageEnglish), "Sat.");
    EXPECT_STREQ(GetResTextPart(107, 0), "Num\xe9ro de serveur=>");
    EXPECT_STREQ(GetResTextPart(382, 0), "Minimum = %ld\rMaximum=%ld");
    EXPECT_STREQ(GetResTextPart(382, 1), "Minimum=%ld\rMaximum=%ld");
    EXPECT_STREQ(GetResTextPart(1059, 1),
                 "Error connecting\rto Quorin server\rPlease check\rthe connection");
    EXPECT_STREQ(GetResTextPart(103, 1), GetResTextPart(103, 0));
    EXPECT_EQ(FindResourceString(1), nullptr);
}

TEST_F(TextTest, EveryTableStringHasAFrenchAndAnEnglishPart) {
    for (uint32_t id = 0; id < 20000; ++id) {
        const char* text = FindResourceString(id);
        if (text == nullptr)
            continue;
        std::string s(text);
        int parts = 1;
        size_t start = 0;
        // Runs one step past the last character so that the final part is checked too. In
        // "Oui\nYes" the parts end at 3 and 7, and start moves from 0 to 4.
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || s[i] == '\n') {
                EXPECT_GT(i, start) << "empty part in string " << id;
                start = i + 1;
                if (i < s.size())
                    ++parts;
            }
        }
        EXPECT_EQ(parts % 2, 0) << "string " << id << " has " << parts << " parts";
    }
}

TEST_F(TextTest, NoStringIdIsDefinedInTwoParts) {
    size_t count = 0;
    const ResourceStringTable* const* tables = GetResourceStringTables(&count);
    std::map<uint32_t, size_t> owner;
    for (size_t t = 0; t < count; ++t) {
        for (size_t i = 0; i < tables[t]->count; ++i) {
            uint32_t id = tables[t]->entries[i].id;
            // emplace leaves an earlier entry alone, so on a duplicate it->second still names the
            // table that held the id first.
            auto [it, added] = owner.emplace(id, t);
            EXPECT_TRUE(added) << "string " << id << " is in parts " << it->second << " and " << t;
            if (i > 0) {
                EXPECT_LT(tables[t]->entries[i - 1].id, id) << "part " << t << " is not sorted";
            }
        }
    }
}

// Every string of the table has one name in resources/StringIds.h and every
// name there a string: the names are read from the header as written, in
// id order, each id and each name once.
TEST_F(TextTest, EachStringHasOneNameAndEachNameItsString) {
    std::ifstream header(TestSourceFolder() + "/resources/StringIds.h");
    ASSERT_TRUE(header.is_open());
    const std::regex named(R"(^inline constexpr uint32_t (kRes\w+) = (\d+);$)");
    std::set<std::string> names;
    uint32_t previous = 0;
    size_t count = 0;
    std::string line;
    while (std::getline(header, line)) {
        std::smatch m;
        // A constant declared in another form is passed over here and then shows up as a count too
        // low at the end.
        if (!std::regex_match(line, m, named))
            continue;
        const uint32_t id = static_cast<uint32_t>(std::stoul(m[2].str()));
        EXPECT_TRUE(names.insert(m[1].str()).second) << m[1] << " is named twice";
        EXPECT_GT(id, previous) << m[1] << " is out of id order or names an id twice";
        EXPECT_NE(FindResourceString(id), nullptr) << m[1] << " names no string";
        previous = id;
        ++count;
    }
    size_t tableCount = 0;
    size_t strings = 0;
    const ResourceStringTable* const* tables = GetResourceStringTables(&tableCount);
    for (size_t t = 0; t < tableCount; ++t)
        strings += tables[t]->count;
    EXPECT_EQ(count, strings) << "a string has no name";
}

} // namespace
