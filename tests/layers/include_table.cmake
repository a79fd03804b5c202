# Which source folders each folder of src/ may include, and which outside
# headers (by their first path part) it may use. A folder sees the folders of
# its own layer and of every layer below it; the CMake targets draw the same
# picture (one include root per layer), this table lets a scan name the file.
set(VT_LAYER_PLATFORM platform)
set(VT_LAYER_PRESENTATION ${VT_LAYER_PLATFORM} presentation)
set(VT_LAYER_GAME ${VT_LAYER_PRESENTATION} core farm store bar events services)
set(VT_LAYER_SCENE ${VT_LAYER_GAME} scene)
set(VT_LAYER_HEADLESS ${VT_LAYER_SCENE} headless)

set(VT_SEES_platform ${VT_LAYER_PLATFORM})
set(VT_SEES_engine ${VT_LAYER_PLATFORM} engine)
set(VT_SEES_presentation ${VT_LAYER_PRESENTATION})
foreach(folder core farm store bar events services)
  set(VT_SEES_${folder} ${VT_LAYER_GAME})
endforeach()
set(VT_SEES_scene ${VT_LAYER_SCENE})
set(VT_SEES_headless ${VT_LAYER_HEADLESS})
set(VT_SEES_client ${VT_LAYER_HEADLESS} client)

# Outside headers: the game reaches the engine's libraries only through
# platform/; glm is the one value library every layer shares. "*" is any.
set(VT_OUTSIDE_platform glm)
set(VT_OUTSIDE_engine *)
set(VT_OUTSIDE_presentation glm nlohmann)
foreach(folder core farm store bar events services)
  set(VT_OUTSIDE_${folder} glm)
endforeach()
set(VT_OUTSIDE_scene glm nlohmann)
set(VT_OUTSIDE_headless glm nlohmann poll.h unistd.h)
set(VT_OUTSIDE_client *)
