# flushline_bundles(TARGET name OUT dir
#                   BUNDLES "name1=srcdir[,srcdir2...]" ...
#                   [MANIFEST webGl] [RESOURCES dir ...] [RESOURCES_OUT dir] [DEPENDS file-or-target ...])
#
# Packs source folders into asset bundles under OUT (one zip per bundle, no extension), writes
# the manifest bundle and copies resource folders to RESOURCES_OUT (default OUT/../resources),
# as part of the build of TARGET. Relative folders are taken from the calling folder. Files are
# found with GLOB_RECURSE CONFIGURE_DEPENDS, so adding or removing a source re-runs the step;
# files generated during the build (pictures rasterised from SVG) must be named in DEPENDS.
# The app's default bundle folder is ${PROJECT_BINARY_DIR}/StreamingAssets, and resources
# ${PROJECT_BINARY_DIR}/resources.
function(flushline_bundles)
  cmake_parse_arguments(B "" "TARGET;OUT;MANIFEST;RESOURCES_OUT" "BUNDLES;RESOURCES;DEPENDS" ${ARGN})
  if(NOT B_TARGET OR NOT B_OUT)
    message(FATAL_ERROR "flushline_bundles needs TARGET and OUT")
  endif()
  get_filename_component(out "${B_OUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")

  set(args --out "${out}")
  set(inputs "")
  set(outputs "")
  foreach(entry IN LISTS B_BUNDLES)
    string(FIND "${entry}" "=" eq)
    if(eq LESS 1)
      message(FATAL_ERROR "flushline_bundles: a bundle is NAME=DIR[,DIR2...], not '${entry}'")
    endif()
    string(SUBSTRING "${entry}" 0 ${eq} name)
    math(EXPR first "${eq} + 1")
    string(SUBSTRING "${entry}" ${first} -1 folders)
    string(REPLACE "," ";" folders "${folders}")
    set(absolute "")
    foreach(folder IN LISTS folders)
      get_filename_component(dir "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      list(APPEND absolute "${dir}")
      file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*")
      list(APPEND inputs ${files})
    endforeach()
    string(REPLACE ";" "," joined "${absolute}")
    list(APPEND args --bundle "${name}=${joined}")
    list(APPEND outputs "${out}/${name}")
  endforeach()
  if(B_MANIFEST)
    list(APPEND args --manifest "${B_MANIFEST}")
    list(APPEND outputs "${out}/${B_MANIFEST}")
  endif()
  foreach(folder IN LISTS B_RESOURCES)
    get_filename_component(dir "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND args --resources "${dir}")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*")
    list(APPEND inputs ${files})
  endforeach()
  if(B_RESOURCES_OUT)
    get_filename_component(res "${B_RESOURCES_OUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    list(APPEND args --resources-out "${res}")
  endif()

  # The input list itself is an input: a removed source changes it and re-runs the step.
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${B_TARGET}.inputs")
  string(REPLACE ";" "\n" listed "${args};${inputs}")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  else()
    set(previous "")
  endif()
  if(NOT previous STREQUAL listed)
    file(WRITE "${list_file}" "${listed}")
  endif()

  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${B_TARGET}.stamp")
  add_custom_command(OUTPUT "${stamp}"
    BYPRODUCTS ${outputs}
    COMMAND bundler ${args}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS bundler "${list_file}" ${inputs} ${B_DEPENDS}
    COMMENT "Packing asset bundles into ${out}"
    VERBATIM)
  add_custom_target(${B_TARGET} ALL DEPENDS "${stamp}")
endfunction()
