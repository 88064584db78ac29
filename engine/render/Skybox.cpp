/*
 * Lets reflection reach the sky material under the name "material".
 */
#include "engine/render/Skybox.h"

namespace sb::render {

SB_REFLECT(Skybox) {
  r.field("material", &Skybox::material);
}

}  // namespace sb::render
