include(GoogleTest)

# All unit-test executables hang off this target, so the sanitizer build can build just them.
if(NOT TARGET unit_tests)
  add_custom_target(unit_tests)
endif()

# A GoogleTest executable from SOURCES linked with LIBS, its tests discovered under LABEL.
function(flushline_gtest name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE FLUSHLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             FLUSHLINE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Tests run in the build folder, the build's data folder (bundles, resources, scenes), as the
  # game runs in its own.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                       PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()

# flushline_unit_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# A GoogleTest executable whose tests run under the "unit" label (also in the sanitizer build).
function(flushline_unit_test name)
  flushline_gtest(${name} unit ${ARGN})
  add_dependencies(unit_tests ${name})
endfunction()

# flushline_scenario_test(NAME SOURCES ... LIBS ...): tests that drive the built game or tools.
function(flushline_scenario_test name)
  flushline_gtest(${name} scenario ${ARGN})
endfunction()
