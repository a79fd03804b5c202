#pragma once
// A look at every model of the library at once (`--view gallery`): the models
// in rows in front of the main camera, the figures each playing one motion.
#include "platform/engine.h"

namespace vt::client {

void BuildModelGallery(Scene& scene);

}  // namespace vt::client
