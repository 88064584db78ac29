#version 300 es
#include "common.glsl"
#include "fog.glsl"
uniform vec4 _TintColor;  // default 1 1 1 1
uniform sampler2D _MainTex;
uniform float _Soft;  // default 1
in vec2 v_uv;
in vec4 v_color;
in float v_depth;
out vec4 fragColor;
void main() {
  float r = length(v_uv - 0.5) * 2.0;
  float round = mix(1.0, 1.0 - smoothstep(0.5, 1.0, r), _Soft);
  vec4 c = texture(_MainTex, v_uv) * v_color * _TintColor;
  fragColor = vec4(sbFog(c.rgb, v_depth), c.a * round);
}
