#version 300 es
#include "common.glsl"
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 offsets;                // default 1 0 0 0
uniform vec4 _DepthColor;            // default 0.086 0.216 0.714 1
uniform float _UnderwaterColorFade;  // default 0.125
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec2 step = offsets.xy * _MainTex_TexelSize.xy;
  vec4 c = texture(_MainTex, v_uv) * 0.4;
  c += texture(_MainTex, v_uv + step) * 0.2;
  c += texture(_MainTex, v_uv - step) * 0.2;
  c += texture(_MainTex, v_uv + 2.0 * step) * 0.1;
  c += texture(_MainTex, v_uv - 2.0 * step) * 0.1;
  fragColor = vec4(mix(c.rgb, _DepthColor.rgb, clamp(_UnderwaterColorFade, 0.0, 1.0)), 1.0);
}
