# quorin_library(NAME DEPS...): one static library from every source of the
# current folder. Sources are globbed so that adding a file needs no edit here.
# A folder with no source yet gives an interface library, so that its
# dependents still link.
function(quorin_library name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# quorin_business_library(NAME DEPS...): one static library from the sources of
# every folder of QUORIN_BUSINESS_FOLDERS under src/; an empty or missing folder
# adds nothing.
function(quorin_business_library name)
  set(_srcs)
  foreach(_folder ${QUORIN_BUSINESS_FOLDERS})
    file(GLOB _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${_folder}/*.cpp)
    list(APPEND _srcs ${_found})
  endforeach()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# quorin_test_environment(): the object every test program links to make the
# folders of the build known (tests/support/env), built once. It also builds
# the precompiled header the test programs share (GoogleTest, the standard
# headers the tests use most and the test support headers that need nothing
# from src/), so that each test source starts from it instead of parsing them.
# QUORIN_TEST_PCH=OFF compiles the tests without it.
option(QUORIN_TEST_PCH "Compile the tests over a shared precompiled header" ON)
set(QUORIN_TEST_DEFINITIONS
  QUORIN_SOURCE_DIR_VALUE="${PROJECT_SOURCE_DIR}"
  QUORIN_BINARY_DIR_VALUE="${PROJECT_BINARY_DIR}"
  QUORIN_TEST_OUTPUT_VALUE="${PROJECT_BINARY_DIR}/test-output")
# The test programs are compiled without optimisation in every build: they are
# the most code to compile and the least to run (the code they test keeps the
# build's own level).
function(quorin_test_environment)
  add_library(quorin_testenv OBJECT ${PROJECT_SOURCE_DIR}/tests/support/env/TestEnvironment.cpp)
  target_compile_definitions(quorin_testenv PRIVATE ${QUORIN_TEST_DEFINITIONS})
  target_compile_options(quorin_testenv PRIVATE -O0)
  target_include_directories(quorin_testenv PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  # The same usage requirements as a test program, so that the header fits them all.
  target_link_libraries(quorin_testenv PRIVATE quorin_testsupport GTest::gtest)
  if(QUORIN_TEST_PCH)
    target_precompile_headers(quorin_testenv PRIVATE
      <gtest/gtest.h> <algorithm> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <ctime>
      <filesystem> <fstream> <functional> <memory> <string> <thread> <vector>
      ${PROJECT_SOURCE_DIR}/tests/support/ChildProcess.h
      ${PROJECT_SOURCE_DIR}/tests/support/RefImage.h
      ${PROJECT_SOURCE_DIR}/tests/support/ServerLog.h
      ${PROJECT_SOURCE_DIR}/tests/support/TempDir.h)
    # Without its build time stamp clang's header can come from ccache.
    target_compile_options(quorin_testenv PRIVATE
      "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  endif()
endfunction()

# quorin_test_folder(NAME DEPS...): one GoogleTest program from every test
# source of the current folder, its cases registered with ctest.
function(quorin_test_folder name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs} $<TARGET_OBJECTS:quorin_testenv>)
  target_compile_definitions(${name} PRIVATE ${QUORIN_TEST_DEFINITIONS})
  target_compile_options(${name} PRIVATE -O0)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} quorin_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  if(QUORIN_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM quorin_testenv)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
