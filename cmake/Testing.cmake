include(GoogleTest)

# All unit-test executables hang off this target, so the sanitizer build can build just them.
if(NOT TARGET unit_tests)
  add_custom_target(unit_tests)
endif()

# The web build compiles the unit tests marked WEB to WebAssembly (web_unit_tests, run under
# Node by the desktop build's suite, label "web"); it has no test folders of its own otherwise.
if(EMSCRIPTEN AND NOT TARGET web_unit_tests)
  add_custom_target(web_unit_tests)
endif()

# Each test executable compiles its files in batches (cmake/Batches.cmake): GoogleTest,
# GoogleMock and the project's headers were over half of a test file's compile time.
macro(flushline_test_batches name)
  if(FLUSHLINE_UNITY_TESTS)
    flushline_batches(${name})
  endif()
endmacro()

# A GoogleTest executable from SOURCES linked with LIBS, its tests discovered under LABEL.
function(flushline_gtest name label)
  cmake_parse_arguments(T "WEB" "" "SOURCES;LIBS;WEB_SOURCES;WEB_EXCLUDE" ${ARGN})
  if(EMSCRIPTEN)
    if(T_WEB)
      flushline_web_gtest(${name})
    endif()
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES FLUSHLINE_TEST_EXECUTABLE ON)
  flushline_test_batches(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE FLUSHLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             FLUSHLINE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The tests' own code compiles at -O1 in the optimised builds (a quarter less compile time than
  # -O2); the libraries under test keep the build's optimisation.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)
  # Tests run in the build folder, the build's data folder (bundles, resources, scenes), as the
  # game runs in its own.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                       PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
  if(T_WEB)
    flushline_web_gtest_run(${name})
  endif()
endfunction()

# The same tests as WebAssembly (web build): WEB_SOURCES when given (the files that build for
# the web), else SOURCES; only the LIBS the web build has. Files come through Node's own file
# system (NODERAWFS), so fixtures in the source and desktop build folders are read as they are.
macro(flushline_web_gtest name)
  if(NOT T_WEB_SOURCES)
    set(T_WEB_SOURCES ${T_SOURCES})
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${T_WEB_SOURCES})
  set_target_properties(${name} PROPERTIES FLUSHLINE_TEST_EXECUTABLE ON)
  flushline_test_batches(${name})
  set_target_properties(${name} PROPERTIES SUFFIX ".js")
  foreach(lib IN LISTS T_LIBS)
    if(TARGET ${lib})
      target_link_libraries(${name} PRIVATE ${lib})
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE FLUSHLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             FLUSHLINE_BINARY_DIR="${FLUSHLINE_WEB_DATA}")
  # -O1 for the tests' own code and the link: the libraries under test keep the page's
  # optimisation, and a link skips binaryen's -O3 passes (several seconds per executable).
  target_compile_options(${name} PRIVATE -O1)
  target_link_options(${name} PRIVATE -O1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                      -sTOTAL_STACK=8388608)
  add_dependencies(web_unit_tests ${name})
endmacro()

# Desktop build: runs the web build's copy under Node, one ctest per executable (label "web"),
# with the WEB_EXCLUDE patterns left out (each pattern's reason stands beside it in the test
# folder's CMakeLists.txt). The web unit tests are built by the fixture web.unit_tests_build.
macro(flushline_web_gtest_run name)
  if(FLUSHLINE_WEB_TEST_NODE)
    set(filter "*")
    if(T_WEB_EXCLUDE)
      list(JOIN T_WEB_EXCLUDE ":" excluded)
      set(filter "*-${excluded}")
    endif()
    file(RELATIVE_PATH rel ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    add_test(NAME web.unit.${name}
             COMMAND ${FLUSHLINE_WEB_TEST_NODE} --no-experimental-fetch
                     ${FLUSHLINE_WEB_TEST_DIR}/${rel}/${name}.js --gtest_filter=${filter}
                     --gtest_brief=1
             WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(web.unit.${name} PROPERTIES LABELS web FIXTURES_REQUIRED web_unit_tests
                         TIMEOUT 300)
  endif()
endmacro()

# flushline_unit_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2
#                     [WEB [WEB_SOURCES a.cpp] [WEB_EXCLUDE "Suite.Test" ...]])
# A GoogleTest executable whose tests run under the "unit" label (also in the sanitizer build).
# WEB: also compiled to WebAssembly and run under Node (see flushline_web_gtest).
function(flushline_unit_test name)
  flushline_gtest(${name} unit ${ARGN})
  if(NOT EMSCRIPTEN)
    add_dependencies(unit_tests ${name})
  endif()
endfunction()

# flushline_scenario_test(NAME SOURCES ... LIBS ...): tests that drive the built game or tools.
function(flushline_scenario_test name)
  flushline_gtest(${name} scenario ${ARGN})
endfunction()
