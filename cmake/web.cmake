# The browser build (Emscripten): the same targets as the desktop build, with
# the C libraries taken from the static WebAssembly builds that
# scripts/build-web-libs.sh makes from Debian's sources, and the header-only
# libraries from the host's /usr/include (only those folders, so no host C
# header reaches the wasm compile).
set(VT_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "static wasm libraries")
if(NOT EXISTS "${VT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${VT_WEB_PREFIX}: run scripts/build-web.sh")
endif()

set(VT_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${VT_HOST_HEADERS}")
foreach(dir glm nlohmann spdlog fmt CLI)
  if(NOT EXISTS "${VT_HOST_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${VT_HOST_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(vt_web_interface name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;DEFINES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDE)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDE}")
  endif()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}" INTERFACE_LINK_OPTIONS "${ARG_LINK}")
endfunction()

set(lib "${VT_WEB_PREFIX}/lib")
vt_web_interface(glm::glm INCLUDE "${VT_HOST_HEADERS}")
vt_web_interface(nlohmann_json::nlohmann_json INCLUDE "${VT_HOST_HEADERS}")
vt_web_interface(CLI11::CLI11 INCLUDE "${VT_HOST_HEADERS}")
vt_web_interface(spdlog::spdlog INCLUDE "${VT_HOST_HEADERS}" DEFINES SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
set(VT_SPDLOG spdlog::spdlog)
vt_web_interface(SQLite::SQLite3 INCLUDE "${VT_WEB_PREFIX}/include" LIBS "${lib}/libsqlite3.a")
set(BULLET_INCLUDE_DIRS "${VT_WEB_PREFIX}/include/bullet")
set(BULLET_LIBRARIES "${lib}/libBulletDynamics.a" "${lib}/libBulletCollision.a" "${lib}/libLinearMath.a")
vt_web_interface(PkgConfig::SDL2 INCLUDE "${VT_WEB_PREFIX}/include/SDL2" LIBS "${lib}/libSDL2.a")
vt_web_interface(PkgConfig::GLES LINK "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")
vt_web_interface(PkgConfig::OPENAL LINK "-lopenal")
vt_web_interface(PkgConfig::FREETYPE INCLUDE "${VT_WEB_PREFIX}/include/freetype2" LIBS "${lib}/libfreetype.a")
# The page has no fontconfig: the font is packaged with the game (see below).
vt_web_interface(PkgConfig::FONTCONFIG)

# Emscripten 3.1.6's libc++ has no <coroutine>; web/shim maps it onto
# std::experimental. Symmetric transfer between sequences needs real tail calls.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/shim")
# Exceptions are native wasm ones (smaller and faster than the JS emulation).
add_compile_options(-mtail-call -fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fwasm-exceptions)
