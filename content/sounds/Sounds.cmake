# flushline_synth_sounds(OUT_DIR <dir> TARGET <name>)
# Renders every sound of content/sounds/sounds.json with the synth tool into <dir>/<name>.wav
# (16-bit mono, 22050 Hz) as the custom target <name>; editing the recipe re-renders them.
set(FLUSHLINE_SOUNDS_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})

if(NOT TARGET synth)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/synth ${PROJECT_BINARY_DIR}/tools/synth)
endif()

function(flushline_synth_sounds)
  cmake_parse_arguments(S "" "OUT_DIR;TARGET" "" ${ARGN})
  if(NOT S_OUT_DIR OR NOT S_TARGET)
    message(FATAL_ERROR "flushline_synth_sounds needs OUT_DIR and TARGET")
  endif()
  set(recipe ${FLUSHLINE_SOUNDS_SOURCE_DIR}/sounds.json)
  # The file names come from the recipe, so a new sound needs a new configure.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe})
  file(READ ${recipe} text)
  string(JSON count ERROR_VARIABLE json_error LENGTH "${text}" sounds)
  if(json_error OR count EQUAL 0)
    message(FATAL_ERROR "${recipe}: no sounds to read (${json_error})")
  endif()
  math(EXPR last "${count} - 1")
  set(outputs)
  foreach(i RANGE ${last})
    string(JSON name ERROR_VARIABLE json_error GET "${text}" sounds ${i} name)
    if(json_error)
      message(FATAL_ERROR "${recipe}: sounds[${i}] has no name (${json_error})")
    endif()
    list(APPEND outputs ${S_OUT_DIR}/${name}.wav)
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND synth ${recipe} ${S_OUT_DIR}
    DEPENDS synth ${recipe}
    COMMENT "Synthesising ${count} sounds into ${S_OUT_DIR}"
    VERBATIM)
  add_custom_target(${S_TARGET} ALL DEPENDS ${outputs})
endfunction()
