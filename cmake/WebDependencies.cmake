# The web build's libraries: static WebAssembly builds from Debian's source packages, made by
# scripts/web/deps.sh into FLUSHLINE_WEB_PREFIX. They take the names the desktop build's
# packages give, so the modules link the same way on both.
set(FLUSHLINE_WEB_PREFIX "$ENV{HOME}/.cache/flushline-web/prefix" CACHE PATH
    "Prefix of the libraries built for the web (scripts/web/deps.sh)")
set(web_include ${FLUSHLINE_WEB_PREFIX}/include)
set(web_lib ${FLUSHLINE_WEB_PREFIX}/lib)

# flushline_web_library(TARGET LIBS a b INCLUDES dirs DEPS targets)
function(flushline_web_library target)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
  set(files)
  foreach(l IN LISTS L_LIBS)
    if(NOT EXISTS ${web_lib}/lib${l}.a)
      message(FATAL_ERROR "${web_lib}/lib${l}.a is missing: run scripts/web/deps.sh")
    endif()
    list(APPEND files ${web_lib}/lib${l}.a)
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_include};${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${files};${L_DEPS}")
endfunction()

flushline_web_library(nlohmann_json::nlohmann_json)
flushline_web_library(CLI11::CLI11)
flushline_web_library(Threads::Threads)
flushline_web_library(box2d::box2d LIBS box2d)
flushline_web_library(pugixml::pugixml LIBS pugixml)
flushline_web_library(MbedTLS::crypto LIBS mbedcrypto)
flushline_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES ${web_include}/SDL2)
flushline_web_library(PkgConfig::SDL2_IMAGE LIBS SDL2_image DEPS PkgConfig::SDL2)
flushline_web_library(PkgConfig::SDL2_TTF LIBS SDL2_ttf freetype z DEPS PkgConfig::SDL2)
flushline_web_library(PkgConfig::SDL2_MIXER LIBS SDL2_mixer DEPS PkgConfig::SDL2)
flushline_web_library(PkgConfig::LIBZIP LIBS zip z)
flushline_web_library(PkgConfig::LIBPNG LIBS png16 z)
flushline_web_library(GTest::gtest LIBS gtest)
flushline_web_library(GTest::gmock LIBS gmock DEPS GTest::gtest)
flushline_web_library(GTest::gtest_main LIBS gtest_main DEPS GTest::gtest)

# emscripten's libc++ lacks a few C++20 pieces the code uses (<coroutine>, floating-point
# <charconv>): small stand-ins in engine/web_include, on the web build's include path only.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/engine/web_include)
# Its clang warns that the experimental coroutine names it uses will go.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A routine awaiting another hands over to it by a tail call (symmetric transfer), which
# WebAssembly has as its tail-call feature (every current browser runs it).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# The code catches exceptions in a few places (a failing routine, the option parser): keep
# C++ exceptions working (emscripten leaves them out unless asked).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
