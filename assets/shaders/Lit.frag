#version 300 es
#include "common.glsl"
#include "lighting.glsl"
#include "fog.glsl"
uniform vec4 _Color;  // default 1 1 1 1
uniform vec4 _EmissionColor;  // default 0 0 0 0
uniform sampler2D _MainTex;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in float v_depth;
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;  // two-sided materials light their back faces
  vec4 base = texture(_MainTex, v_uv) * _Color;
  vec3 c = base.rgb * sbLighting(v_worldPos, n) + _EmissionColor.rgb;
  fragColor = vec4(sbFog(c, v_depth), base.a);
}
