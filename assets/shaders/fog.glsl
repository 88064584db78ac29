// Exponential squared fog by view depth.
uniform float sb_FogOn;
uniform vec4 sb_FogColor;
uniform float sb_FogDensity;

vec3 sbFog(vec3 color, float viewDepth) {
  if (sb_FogOn < 0.5) return color;
  float k = sb_FogDensity * viewDepth;
  float f = clamp(exp(-k * k), 0.0, 1.0);
  return mix(sb_FogColor.rgb, color, f);
}
