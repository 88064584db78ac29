#version 300 es
// The ghost car: a see-through copy of a car that drove the level before.
#pragma sb blend alpha
#pragma sb queue 3000
#include "common.glsl"
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
out vec3 v_worldPos;
out vec3 v_normal;
out float v_depth;
void main() {
  vec4 world = sb_Model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = (sb_NormalMatrix * vec4(a_normal, 0.0)).xyz;
  v_depth = (sb_View * world).z;
  gl_Position = sb_Proj * sb_View * world;
}
