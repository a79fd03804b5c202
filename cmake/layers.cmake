# Per-layer include roots. vt_layer_root(<target> <scope> <folder>...) makes
# build/<preset>/layers/<target>/ hold one link per source folder of that
# layer (layers/vt_game/farm -> src/farm) and gives the target that root. A
# target sees its own root and the PUBLIC roots of the layers it links, and
# nothing else of src/, so an include that reaches up is "file not found".
function(vt_layer_root target scope)
  set(root "${CMAKE_BINARY_DIR}/layers/${target}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder IN LISTS ARGN)
    set(link "${root}/${folder}")
    set(dest "${CMAKE_SOURCE_DIR}/src/${folder}")
    if(IS_SYMLINK "${link}")
      file(READ_SYMLINK "${link}" current)
      if(NOT current STREQUAL dest)
        file(REMOVE "${link}")
      endif()
    endif()
    if(NOT EXISTS "${link}")
      file(CREATE_LINK "${dest}" "${link}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
