#version 300 es
#include "common.glsl"
#include "fog.glsl"
uniform sampler2D _MainTex;
uniform sampler2D _ReflectionTex;
uniform vec4 _Color;                // default 1 1 1 1
uniform float _ReflectionStrength;  // default 0.5
uniform float _Distortion;          // default 0
uniform float _Fresnel;             // default 0
uniform float _Ripples;             // default 0
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_ref;
in vec3 v_world;
in float v_depth;
out vec4 fragColor;
void main() {
  vec4 r1 = texture(_MainTex, v_uv);
  vec4 r2 = texture(_MainTex, v_uv2);
  vec2 slope = mix(r1.rg, (r1.rg + r2.rg) * 0.5, _Ripples) * 2.0 - 1.0;
  float light = mix(r1.b, (r1.b + r2.b) * 0.5, _Ripples);
  // A plain main texture is the water's colour; a ripple map (_Ripples 1) lights it.
  vec4 c = _Color * mix(r1, vec4(vec3(0.55 + 0.9 * light), 1.0), _Ripples);
#if SB_LOD >= 100
  vec2 uv = v_ref.xy / max(v_ref.w, 1e-5) + slope * _Distortion;
  vec3 refl = texture(_ReflectionTex, uv).rgb;
  // Grazing views mirror more of the world than steep ones.
  vec3 toEye = normalize(sb_CameraPos - v_world);
  float grazing = pow(1.0 - clamp(abs(toEye.y), 0.0, 1.0), 3.0);
  float k = clamp(_ReflectionStrength + _Fresnel * grazing, 0.0, 1.0);
  c.rgb = mix(c.rgb, refl, k);
  c.a = mix(c.a, 1.0, k * _Fresnel);
#endif
  fragColor = vec4(sbFog(c.rgb, v_depth), c.a);
}
