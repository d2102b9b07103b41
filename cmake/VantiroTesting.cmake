# vantiro_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; every TEST becomes its own ctest case, run in its own process
# with a private HOME, XDG directories and runtime directory (see tests/support/TestMain.cpp).
find_package(GTest REQUIRED)
include(GoogleTest)

function(vantiro_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vantiro_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VANTIRO_STAGE_DIR="${VANTIRO_STAGE_DIR}"
    VANTIRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VANTIRO_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
