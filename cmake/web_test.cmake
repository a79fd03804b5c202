# The browser test runs against a finished web build (scripts/build-web.sh);
# without one it is not registered, so the native suite's time is unchanged.
# Sanitizer builds leave it out: it tests the wasm build, not this one.
set(VT_WEB_BUILD_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "folder of the web build")
if(NOT VT_SANITIZE AND EXISTS "${VT_WEB_BUILD_DIR}/veggie-tycoon.wasm" AND EXISTS /usr/bin/chromium)
  add_test(NAME web.browser COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py ${VT_WEB_BUILD_DIR})
  # 77: the web build was removed since this folder was configured.
  set_tests_properties(web.browser PROPERTIES LABELS web TIMEOUT 240 SKIP_RETURN_CODE 77 RUN_SERIAL ON)
  # Sound on the first touch, and the page's ?script=.
  add_test(NAME web.page COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/page_test.py ${VT_WEB_BUILD_DIR})
  set_tests_properties(web.page PROPERTIES LABELS web TIMEOUT 240 SKIP_RETURN_CODE 77)
  # The tutorial from the title to the store by touches, in real time (about
  # a minute and a half each). Alone: on a busy machine a frame of the tall
  # screen takes so long that one frame's walk overshoots where a job starts.
  foreach(viewport 540x960 412x915@2.625)
    add_test(NAME web.tutorial.${viewport} COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/tutorial_test.py
      ${VT_WEB_BUILD_DIR} ${viewport})
    set_tests_properties(web.tutorial.${viewport} PROPERTIES LABELS web TIMEOUT 420 SKIP_RETURN_CODE 77 RUN_SERIAL ON)
  endforeach()
endif()

# The golden replays through the headless driver built for node
# (build/web/veggie-tycoon-node.js), answer for answer against this build's,
# and a save handed between the two.
find_program(VT_NODE node)
if(NOT VT_SANITIZE AND VT_NODE AND EXISTS "${VT_WEB_BUILD_DIR}/veggie-tycoon-node.js")
  add_test(NAME web.nodeReplays COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/node_replay_test.py
    $<TARGET_FILE:veggie-tycoon> ${VT_WEB_BUILD_DIR}/veggie-tycoon-node.js ${CMAKE_SOURCE_DIR}/tests/replays)
  set_tests_properties(web.nodeReplays PROPERTIES LABELS web TIMEOUT 240 SKIP_RETURN_CODE 77)
endif()
