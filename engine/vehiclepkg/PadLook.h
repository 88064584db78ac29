// Internal: the pictures of the on-screen driving controls, made in code once per
// run (again after the renderer was reset). Greyscale, tinted by each control.
#pragma once

#include "engine/render/Draw2D.h"

namespace sb::vehiclepkg::detail {

render::TextureHandle padFace();     // a rounded face, lighter at the top
render::TextureHandle padOutline();  // the same shape's 3-pixel outline only
render::TextureHandle wheelRing();   // the steering wheel's rim with an outline

}  // namespace sb::vehiclepkg::detail
