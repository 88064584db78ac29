#version 300 es
#include "common.glsl"
#include "fog.glsl"
uniform sampler2D _MainTex;
uniform sampler2D _ReflectionTex;
uniform mat4 _ProjMatrix;  // set by the reflection; the screen position is used instead
uniform vec4 _Color;                // default 1 1 1 1
uniform float _ReflectionStrength;  // default 0.5
in vec2 v_uv;
in vec4 v_clip;
in float v_depth;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_uv) * _Color;
#if SB_LOD >= 100
  vec2 screen = v_clip.xy / v_clip.w * 0.5 + 0.5;
  vec3 refl = texture(_ReflectionTex, screen).rgb;
  c.rgb = mix(c.rgb, refl, clamp(_ReflectionStrength, 0.0, 1.0));
#endif
  fragColor = vec4(sbFog(c.rgb, v_depth), c.a);
}
