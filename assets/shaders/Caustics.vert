#version 300 es
// Caustics: the projector's _ShadowTex times _Color, added to the surfaces in its
// frustum and faded out towards the frustum's sides, so that neighbouring
// projectors blend into one sheet of light without a seam. The fog swallows it with
// distance like the surface under it.
#include "common.glsl"
#pragma sb blend additive
layout(location = 0) in vec3 a_position;
uniform mat4 sb_Projector;
out vec4 v_proj;
out float v_depth;
void main() {
  vec4 world = sb_Model * vec4(a_position, 1.0);
  v_proj = sb_Projector * world;
  v_depth = (sb_View * world).z;
  gl_Position = sb_Proj * sb_View * world;
}
