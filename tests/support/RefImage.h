#pragma once
// Exact comparison of a screen frame with a reference image in
// tests/ref_imgs/<folder>/<name>.png. A mismatch names the first differing
// pixel and writes the frame as <name>_err.png into the test output folder;
// a missing reference fails. UPDATE_REF_IMAGES=1 rewrites the reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

::testing::AssertionResult MatchesRefImage(const uint16_t* frame, int32_t width, int32_t height,
                                           const std::string& folder, const std::string& name);

// The same comparison with the picture at refPath, for pictures kept outside
// tests/ref_imgs; a mismatch writes the frame as errPath.
::testing::AssertionResult MatchesImageFile(const uint16_t* frame, int32_t width, int32_t height,
                                            const std::string& refPath, const std::string& errPath);

// The source tree ($QUORIN_SOURCE_DIR, else the tree this helper was compiled from).
std::string TestSourceFolder();

// The folder tests write their files into ($QUORIN_TEST_OUTPUT, else /tmp).
std::string TestOutputFolder();
