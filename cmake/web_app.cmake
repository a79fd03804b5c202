# Link settings of the browser build, its packaged font and its page. Output:
# veggie-tycoon.{js,wasm,data} and index.html in the build folder, served as is.
set(VT_WEB_FONT_SOURCE "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc" CACHE FILEPATH "CJK font collection")
set(VT_WEB_FONT_INDEX 2 CACHE STRING "face of the collection (2: Simplified Chinese)")
file(GLOB_RECURSE VT_TEXT_SOURCES CONFIGURE_DEPENDS src/*.cpp src/*.h assets/*.json)
set(VT_WEB_FONT "${CMAKE_BINARY_DIR}/fonts/game.otf")
add_custom_command(OUTPUT ${VT_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/subset_font.py ${VT_WEB_FONT_SOURCE} ${VT_WEB_FONT_INDEX}
          ${VT_WEB_FONT} ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/assets
  DEPENDS ${VT_TEXT_SOURCES} ${CMAKE_SOURCE_DIR}/web/subset_font.py
  COMMENT "Cutting the font down to the game's characters" VERBATIM)
add_custom_target(vt_web_font DEPENDS ${VT_WEB_FONT})
add_dependencies(veggie-tycoon vt_web_font)

configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
set_property(TARGET veggie-tycoon APPEND PROPERTY LINK_DEPENDS ${VT_WEB_FONT})
target_link_options(veggie-tycoon PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_vt_web_protocol,_vt_web_hidden"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,IDBFS"
  --preload-file "${VT_WEB_FONT}@/fonts/game.otf")

# The headless driver as a node program: the same line protocol on stdin and
# stdout, the data folder and scripts on the real file system (NODERAWFS), so
# a golden replay runs through the wasm build and is compared with the native one.
add_executable(veggie-tycoon-node ${VT_APP_SOURCES})
target_link_libraries(veggie-tycoon-node PRIVATE vt_headless CLI11::CLI11 spdlog::spdlog)
target_link_options(veggie-tycoon-node PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # Node 18+ has fetch(), which Emscripten 3.1.6 then tries on a file path: compile
  # the wasm synchronously from the file instead.
  -sWASM_ASYNC_COMPILATION=0)
