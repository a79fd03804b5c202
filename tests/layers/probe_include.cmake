# Compiles a one-line source that includes HEADER with the include folders
# that the sources of one layer's target are built with (INCLUDES, "|"
# separated), and checks the build's answer: EXPECT "seen" wants it to
# compile, "blocked" wants the header not to be found. So the test shows what
# the build itself allows, not what a convention says. Run with
#   cmake -DCXX=<compiler> -DINCLUDES=<dirs> -DHEADER=<path> -DEXPECT=seen|blocked
#         -DWORK=<scratch dir> -P probe_include.cmake
cmake_minimum_required(VERSION 3.25)
string(MAKE_C_IDENTIFIER "${HEADER}" stem)
file(MAKE_DIRECTORY "${WORK}")
set(source "${WORK}/${stem}_${EXPECT}.cpp")
file(WRITE "${source}" "#include \"${HEADER}\"\n")
string(REPLACE "|" ";" dirs "${INCLUDES}")
set(flags "")
foreach(dir IN LISTS dirs)
  if(dir)
    list(APPEND flags "-I${dir}")
  endif()
endforeach()
execute_process(COMMAND "${CXX}" -std=c++20 -fsyntax-only ${flags} "${source}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT STREQUAL "seen")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" should compile here but does not:\n${err}")
  endif()
elseif(EXPECT STREQUAL "blocked")
  if(result EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" compiles here, though the layer may not include it")
  endif()
  # Only "not found" proves the layering; any other failure is the probe's own.
  if(NOT err MATCHES "${HEADER}.*(No such file|file not found)")
    message(FATAL_ERROR "\"${HEADER}\" failed for another reason than not being found:\n${err}")
  endif()
else()
  message(FATAL_ERROR "EXPECT must be seen or blocked, not '${EXPECT}'")
endif()
message(STATUS "\"${HEADER}\" is ${EXPECT}")
