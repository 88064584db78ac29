#version 300 es
#include "common.glsl"
#include "fog.glsl"
uniform vec4 _Color;  // default 1 1 1 1
uniform sampler2D _MainTex;
in vec2 v_uv;
in float v_depth;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_uv) * _Color;
  fragColor = vec4(sbFog(c.rgb, v_depth), c.a);
}
