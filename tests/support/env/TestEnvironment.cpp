// Linked into every test program: makes the folders of the build known to the
// tests through the environment (QUORIN_SOURCE_DIR, QUORIN_BINARY_DIR,
// QUORIN_TEST_OUTPUT), from the values compiled in, unless already set.
#include <cstdlib>
#include <filesystem>

#include "TestPaths.h"

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("QUORIN_SOURCE_DIR", QUORIN_SOURCE_DIR_VALUE, 0);
        setenv("QUORIN_BINARY_DIR", QUORIN_BINARY_DIR_VALUE, 0);
        setenv("QUORIN_TEST_OUTPUT", QUORIN_TEST_OUTPUT_VALUE, 0);
        std::error_code ignored;
        std::filesystem::create_directories(std::getenv("QUORIN_TEST_OUTPUT"), ignored);
    }
};
const TestEnvironment g_testEnvironment;
} // namespace
