# flushline_rasterise_art(OUT_DIR <dir> TARGET <name>)
# Rasterises every SVG under content/art with rsvg-convert into <dir>, mirroring the folders
# (content/art/ui/coin.svg -> <dir>/ui/coin.png), as the custom target <name>. A sprite whose
# pivot or pixels-per-unit differ from the defaults has a "<name>.png.meta" source beside its
# SVG; it is copied beside the PNG. Each PNG is rebuilt when its SVG changes; adding or removing
# a source re-runs the configure step. Sprite names (file names) are unique across folders.
set(FLUSHLINE_ART_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
find_program(FLUSHLINE_RSVG_CONVERT rsvg-convert REQUIRED)

function(flushline_rasterise_art)
  cmake_parse_arguments(A "" "OUT_DIR;TARGET" "" ${ARGN})
  if(NOT A_OUT_DIR OR NOT A_TARGET)
    message(FATAL_ERROR "flushline_rasterise_art needs OUT_DIR and TARGET")
  endif()
  set(src_root ${FLUSHLINE_ART_SOURCE_DIR})
  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS RELATIVE ${src_root} ${src_root}/*.svg)
  file(GLOB_RECURSE metas CONFIGURE_DEPENDS RELATIVE ${src_root} ${src_root}/*.png.meta)
  list(SORT svgs)
  set(outputs)
  set(seen_names)
  foreach(rel ${svgs})
    get_filename_component(dir ${rel} DIRECTORY)
    get_filename_component(name ${rel} NAME_WE)
    if(name IN_LIST seen_names)
      message(FATAL_ERROR "content/art: two sprites are named \"${name}\" (${rel})")
    endif()
    list(APPEND seen_names ${name})
    set(out_dir ${A_OUT_DIR}/${dir})
    set(png ${out_dir}/${name}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${FLUSHLINE_RSVG_CONVERT} --format=png --output=${png} ${src_root}/${rel}
      DEPENDS ${src_root}/${rel}
      COMMENT "Rasterising ${rel}"
      VERBATIM)
    list(APPEND outputs ${png})
    if(dir)
      set(meta_rel ${dir}/${name}.png.meta)
    else()
      set(meta_rel ${name}.png.meta)
    endif()
    if(meta_rel IN_LIST metas)
      add_custom_command(
        OUTPUT ${png}.meta
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${CMAKE_COMMAND} -E copy ${src_root}/${meta_rel} ${png}.meta
        DEPENDS ${src_root}/${meta_rel}
        VERBATIM)
      list(APPEND outputs ${png}.meta)
    endif()
  endforeach()
  add_custom_target(${A_TARGET} ALL DEPENDS ${outputs})
endfunction()
