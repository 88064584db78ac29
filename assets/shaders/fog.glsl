// Exponential squared fog by view depth.
uniform float sb_FogOn;
uniform vec4 sb_FogColor;
uniform float sb_FogDensity;

// How much of a surface's own colour is left at this depth (1 without fog).
float sbFogKeep(float viewDepth) {
  if (sb_FogOn < 0.5) return 1.0;
  float k = sb_FogDensity * viewDepth;
  return clamp(exp(-k * k), 0.0, 1.0);
}

vec3 sbFog(vec3 color, float viewDepth) {
  return mix(sb_FogColor.rgb, color, sbFogKeep(viewDepth));
}
