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

# quorin_test_folder(NAME DEPS...): one GoogleTest program from every test
# source of the current folder, its cases registered with ctest.
function(quorin_test_folder name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs} ${PROJECT_SOURCE_DIR}/tests/support/env/TestEnvironment.cpp)
  target_compile_definitions(${name} PRIVATE
    QUORIN_SOURCE_DIR_VALUE="${PROJECT_SOURCE_DIR}"
    QUORIN_BINARY_DIR_VALUE="${PROJECT_BINARY_DIR}"
    QUORIN_TEST_OUTPUT_VALUE="${PROJECT_BINARY_DIR}/test-output")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} quorin_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
