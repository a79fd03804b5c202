# Service credentials are the deployment's own build settings: cache values,
# empty by default, checked for their format here and written into a header in
# the build folder. They are never in the source tree and never printed.
set(VT_AD_SDK_KEY "" CACHE STRING "Ad mediation SDK key: 86 letters, digits or underscores (empty: none)")
set(VT_AD_BANNER_UNIT_ID "" CACHE STRING "Banner ad unit id: 16 lower-case hexadecimal digits (empty: none)")
set(VT_AD_INTER_UNIT_ID "" CACHE STRING "Interstitial ad unit id: 16 lower-case hexadecimal digits (empty: none)")
set(VT_AD_REWARD_UNIT_ID "" CACHE STRING "Rewarded ad unit id: 16 lower-case hexadecimal digits (empty: none)")
set(VT_ATTRIBUTION_API_KEY "" CACHE STRING "Attribution API key: 32 upper-case letters or digits (empty: none)")

function(vt_check_service_key name length pattern what)
  set(value "${${name}}")
  if(value STREQUAL "")
    return()
  endif()
  string(LENGTH "${value}" actual)
  if(NOT actual EQUAL ${length} OR NOT value MATCHES "${pattern}")
    # The value itself stays out of the message.
    message(FATAL_ERROR "${name} must be ${length} ${what}")
  endif()
endfunction()

vt_check_service_key(VT_AD_SDK_KEY 86 "^[A-Za-z0-9_]+$" "letters, digits or underscores")
foreach(unit VT_AD_BANNER_UNIT_ID VT_AD_INTER_UNIT_ID VT_AD_REWARD_UNIT_ID)
  vt_check_service_key(${unit} 16 "^[0-9a-f]+$" "lower-case hexadecimal digits")
endforeach()
vt_check_service_key(VT_ATTRIBUTION_API_KEY 32 "^[A-Z0-9]+$" "upper-case letters or digits")

set(VT_SERVICE_KEYS_DIR ${CMAKE_BINARY_DIR}/generated/keys)
configure_file(${CMAKE_CURRENT_LIST_DIR}/service_keys.h.in ${VT_SERVICE_KEYS_DIR}/service_keys.h @ONLY)
