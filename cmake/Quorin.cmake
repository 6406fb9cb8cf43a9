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
# QUORIN_TEST_PCH=OFF compiles the tests without it. It is off by default
# with clang: clang writes the clone's absolute paths into the header, so
# ccache could serve no test source of the sanitizer build in another clone
# (a CI clone after the developer's own builds); a cold build takes longer
# without it (about 450 s of compile time more), a warm one nothing.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_pch_default ON)
else()
  set(_pch_default OFF)
endif()
option(QUORIN_TEST_PCH "Compile the tests over a shared precompiled header" ${_pch_default})
# The test programs are compiled without optimisation in every build: they are
# the most code to compile and the least to run (the code they test keeps the
# build's own level).
function(quorin_test_environment)
  add_library(quorin_testenv OBJECT ${PROJECT_SOURCE_DIR}/tests/support/env/TestEnvironment.cpp)
  # Only this source reads the build's folders, from a header written here:
  # no command line names them, so every test source compiles to the same
  # command in a clone at any path and ccache serves it there too.
  configure_file(${PROJECT_SOURCE_DIR}/tests/support/env/TestPaths.h.in
    ${PROJECT_BINARY_DIR}/generated/TestPaths.h @ONLY)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/env/TestEnvironment.cpp
    PROPERTIES INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR}/generated)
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
  target_compile_options(${name} PRIVATE -O0)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} quorin_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  if(QUORIN_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM quorin_testenv)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
