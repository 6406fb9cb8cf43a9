/*
 * Checks the registry that is kept in an ini file. The fixture points an environment variable at a
 * file of its own, a test writes the text it needs, then opens the program's key in two steps and
 * queries values by name. Settings are looked up in the same file and fall back to the default
 * passed in. The last test needs no file: it checks how the path is chosen from the environment.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Registry.h"

namespace {

// Points the registry at a file of the test's own.
class RegistryFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = "/tmp/quorin-registry-" + std::to_string(getpid()) + ".ini";
        // A file left under the same process id would break the test that expects no file.
        unlink(m_path.c_str());
        setenv("DRAVINQUORIN_REGISTRY", m_path.c_str(), 1);
    }
    void TearDown() override {
        unlink(m_path.c_str());
        unsetenv("DRAVINQUORIN_REGISTRY");
    }
    // Replaces the whole file, and closes it before returning, so a later read sees the new text
    // only.
    void Write(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    // Opens Software, then DravinQuorin, as the start-up does.
    bool OpenProgramKey(PlatRegKey* software, PlatRegKey* program) {
        return PlatRegOpenKey(kRegCurrentUser, u"Software", software) == 1 &&
               PlatRegOpenKey(*software, u"DravinQuorin", program) == 1;
    }
    // The buffer becomes a string whatever ok says, so a failed query has to leave an empty string
    // in it; the tests of missing values depend on that.
    std::u16string Read(PlatRegKey key, const char16_t* name, int32_t* ok) {
        char16_t buffer[500];
        *ok = PlatRegQueryString(key, name, buffer, 999);
        return buffer;
    }
    std::string m_path;
};

// With no file even the parent key fails to open, the handle stays 0 and a setting gives its
// default.
TEST_F(RegistryFile, NoFileMeansNoKey) {
    PlatRegKey software = 0;
    EXPECT_EQ(PlatRegOpenKey(kRegCurrentUser, u"Software", &software), 0);
    EXPECT_EQ(software, 0);
    EXPECT_EQ(PlatGetSetting("SharePassword", "tinkerly"), "tinkerly");
}

TEST_F(RegistryFile, NoSectionMeansNoKey) {
    Write("[HKEY_CURRENT_USER\\Software\\Other]\nPath=x\n");
    PlatRegKey software = 0;
    PlatRegKey program = 0;
    // Software has no section of its own here; it opens because a section lies below it.
    ASSERT_EQ(PlatRegOpenKey(kRegCurrentUser, u"Software", &software), 1);
    EXPECT_EQ(PlatRegOpenKey(software, u"DravinQuorin", &program), 0);
    PlatRegCloseKey(software);
}

// Covers the parsing rules: a comment line, spaces around the equals sign dropped, spaces within
// quotes kept, a final backslash taken literally, and names matched without regard to case. The
// UTF-8 bytes of the accented letter become the single unit 00E9.
TEST_F(RegistryFile, ReadsValuesAsUtf16) {
    Write("; terminal 4\n"
          "[HKEY_CURRENT_USER\\Software\\DravinQuorin]\n"
          "Path = Quorin\\Données\n"
          "disk=\\\\server\\share\\\n"
          "Directory=\"  St 4 \"\n");
    PlatRegKey software = 0;
    PlatRegKey program = 0;
    ASSERT_TRUE(OpenProgramKey(&software, &program));
    int32_t ok = 0;
    EXPECT_EQ(Read(program, u"Path", &ok), u"Quorin\\Donn\u00e9es");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Read(program, u"Disk", &ok), u"\\\\server\\share\\");
    EXPECT_EQ(Read(program, u"DIRECTORY", &ok), u"  St 4 ");
    PlatRegCloseKey(program);
    PlatRegCloseKey(software);
}

TEST_F(RegistryFile, MissingOrUnreadableValueReadsAsEmptyFailure) {
    // 499 characters and the terminator fill the 500 units of the buffer in Read. One character
    // more must fail as a whole and not come back cut short. Broken holds a lone UTF-8 lead byte,
    // which cannot be converted.
    std::string longest(499, 'a');
    Write("[HKEY_CURRENT_USER\\Software\\DravinQuorin]\n"
          "Path=P\nDisk=D\n"
          "Fits=" +
          longest + "\n" + "TooLong=" + longest + "b\n" + "Broken=\xC3\n");
    PlatRegKey software = 0;
    PlatRegKey program = 0;
    ASSERT_TRUE(OpenProgramKey(&software, &program));
    // Starts as 1 so that the first failure is seen to set it to 0.
    int32_t ok = 1;
    EXPECT_EQ(Read(program, u"Directory", &ok), u"");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(Read(program, u"Fits", &ok).size(), 499u);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Read(program, u"TooLong", &ok), u"");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(Read(program, u"Broken", &ok), u"");
    EXPECT_EQ(ok, 0);
    PlatRegCloseKey(program);
    PlatRegCloseKey(software);
    // The key is closed by now, so a value that exists in the file can no longer be queried
    // through it.
    EXPECT_EQ(PlatRegQueryString(program, u"Path", nullptr, 999), 0);
}

TEST_F(RegistryFile, SettingsFallBackToTheirDefaults) {
    Write("[HKEY_CURRENT_USER\\Software\\DravinQuorin]\nLoginExitCode=9911\n");
    EXPECT_EQ(PlatGetSetting(kSettingLoginExitCode, kDefaultLoginExitCode), "9911");
    EXPECT_EQ(PlatGetSetting(kSettingSharePassword, kDefaultSharePassword), "tinkerly");
    EXPECT_EQ(PlatGetSetting(kSettingScannerDevice, ""), "");
    // The second file lacks the value, so the default must return: an answer remembered from the
    // first file would still be 9911.
    Write("[HKEY_CURRENT_USER\\Software\\DravinQuorin]\n");
    EXPECT_EQ(PlatGetSetting(kSettingLoginExitCode, kDefaultLoginExitCode), "6142");
}

// Each variable is removed before the next source is tried, since one left set could decide the
// path: first the program's own variable, then XDG_CONFIG_HOME, then .config under HOME.
TEST(RegistryPath, FollowsTheEnvironment) {
    setenv("DRAVINQUORIN_REGISTRY", "/x/r.ini", 1);
    EXPECT_EQ(PlatGetRegistryFilePath(), "/x/r.ini");
    unsetenv("DRAVINQUORIN_REGISTRY");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(PlatGetRegistryFilePath(), "/cfg/dravinquorin/registry.ini");
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    std::string savedHome = home != nullptr ? home : "";
    setenv("HOME", "/home/t", 1);
    EXPECT_EQ(PlatGetRegistryFilePath(), "/home/t/.config/dravinquorin/registry.ini");
    setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
