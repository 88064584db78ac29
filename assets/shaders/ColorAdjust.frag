#version 300 es
#include "common.glsl"
uniform sampler2D _MainTex;
uniform vec4 _Color;   // default 1 1 1 1
uniform float _Amount; // default 0.5
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_uv);
#if SB_PASS == 0
  fragColor = c * _Color;
#elif SB_PASS == 1
  fragColor = vec4(1.0 - c.rgb, c.a);
#else
  fragColor = vec4(mix(c.rgb, _Color.rgb, clamp(_Amount, 0.0, 1.0)), c.a);
#endif
}
