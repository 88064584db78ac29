#version 300 es
#include "common.glsl"
#include "fog.glsl"
uniform vec4 _TintColor;  // default 0.5 0.5 0.5 0.5
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
in float v_depth;
out vec4 fragColor;
void main() {
  vec4 c = 2.0 * texture(_MainTex, v_uv) * v_color * _TintColor;
  fragColor = vec4(c.rgb * sbFogKeep(v_depth), c.a);
}
