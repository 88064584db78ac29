#version 300 es
#include "common.glsl"
#include "fog.glsl"
uniform sampler2D _ShadowTex;
uniform vec4 _ShadowTex_ST;
uniform vec4 _Color;  // default 1 1 1 1
in vec4 v_proj;
in float v_depth;
out vec4 fragColor;
void main() {
  vec3 p = v_proj.xyz / v_proj.w;
  bool inside = v_proj.w > 0.0 && all(greaterThanEqual(p, vec3(0.0))) &&
                all(lessThanEqual(p, vec3(1.0)));
  vec4 c = texture(_ShadowTex, p.xy * _ShadowTex_ST.xy + _ShadowTex_ST.zw) * _Color;
  vec2 edge = smoothstep(0.0, 0.25, p.xy) * smoothstep(1.0, 0.75, p.xy);
  fragColor = vec4(c.rgb, inside ? c.a * edge.x * edge.y * sbFogKeep(v_depth) : 0.0);
}
