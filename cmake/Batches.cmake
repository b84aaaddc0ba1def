# Unity builds: a target's files compile in batches of a few, so the headers they share (the
# standard library, GoogleTest, JSON, Box2D, SDL) are parsed and instantiated once a batch
# instead of once a file. Helpers in a file's anonymous namespace, its static functions and its
# macros share the batch, so their names differ between the files of one target.
# -DFLUSHLINE_UNITY_BATCH_SIZE=0 puts each target's files into one batch, which shows every
# clash at once.
option(FLUSHLINE_UNITY_TESTS "Compile the test executables' files in batches (unity build)" ON)
set(FLUSHLINE_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch of a unity build (0: one batch)")

# flushline_batches(TARGET): compiles TARGET's files in batches.
function(flushline_batches name)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                                           UNITY_BUILD_BATCH_SIZE ${FLUSHLINE_UNITY_BATCH_SIZE})
  # g++ warns of a class whose member's type is in an anonymous namespace unless the class is in
  # the file being compiled; in a batch every file is an included one.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # clang 14 with the sanitizers cannot assemble a coroutine batched with other files
  # ("Cannot represent a difference across sections"), so a file with coroutines compiles on
  # its own.
  get_target_property(sources ${name} SOURCES)
  get_target_property(dir ${name} SOURCE_DIR)
  foreach(source IN LISTS sources)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
    if(path MATCHES "\\.cpp$" AND EXISTS "${path}")
      file(STRINGS "${path}" coroutine REGEX "co_await|co_yield|co_return" LIMIT_COUNT 1)
      if(coroutine)
        set_source_files_properties("${path}" TARGET_DIRECTORY ${name}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

# The engine's libraries, the game, the kit and the app compile in batches too (the test
# executables have their own switch above; the tools and benchmarks compile file by file).
option(FLUSHLINE_UNITY_LIBRARIES "Compile the engine's, game's, kit's and app's files in batches"
       ON)

# flushline_batch_libraries(DIR...): batches every library of the given folders (relative to
# the project) with more than one file.
function(flushline_batch_libraries)
  if(NOT FLUSHLINE_UNITY_LIBRARIES)
    return()
  endif()
  foreach(dir IN LISTS ARGN)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(sources ${target} SOURCES)
      list(FILTER sources INCLUDE REGEX "\\.cpp$")
      list(LENGTH sources count)
      if(type STREQUAL "STATIC_LIBRARY" AND count GREATER 1)
        flushline_batches(${target})
      endif()
    endforeach()
  endforeach()
endfunction()
