#version 300 es
// Its own look, whatever the car's paint: a pale tint of the paint, faintly lit,
// clearest where the surface faces the viewer and glowing along its outline, so
// the road and the player's car show through it. Fogged like everything else.
#include "common.glsl"
#include "lighting.glsl"
#include "fog.glsl"
uniform vec4 _Color;      // default 0.7 0.9 1 0.3
uniform vec4 _RimColor;   // default 0.55 0.95 1 0.75
in vec3 v_worldPos;
in vec3 v_normal;
in float v_depth;
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_normal);
  vec3 toEye = normalize(sb_CameraPos - v_worldPos);
  float facing = abs(dot(n, toEye));
  float rim = pow(1.0 - facing, 2.0);
  vec3 lit = _Color.rgb * (0.8 + 0.35 * sbLighting(v_worldPos, n));
  vec3 c = mix(lit, _RimColor.rgb, rim * _RimColor.a);
  float a = clamp(_Color.a + rim * _RimColor.a * 0.6, 0.0, 0.85);
  fragColor = vec4(sbFog(c, v_depth), a);
}
