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
  // The 1-2-4-2-1 kernel (0.1 0.2 0.4 0.2 0.1) in three fetches: each side tap sits
  // between texels 1 and 2 where linear filtering blends them 2:1, so the blur
  // costs three samples a pixel and pass instead of five.
  vec2 side = step * (4.0 / 3.0);
  vec4 c = texture(_MainTex, v_uv) * 0.4;
  c += texture(_MainTex, v_uv + side) * 0.3;
  c += texture(_MainTex, v_uv - side) * 0.3;
  fragColor = vec4(mix(c.rgb, _DepthColor.rgb, clamp(_UnderwaterColorFade, 0.0, 1.0)), 1.0);
}
