// Forward lighting: ambient, one directional light, up to four point lights.
uniform vec4 sb_Ambient;
uniform float sb_DirLightOn;
uniform vec3 sb_DirLightDir;  // towards the light, unit length
uniform vec4 sb_DirLightColor;
uniform int sb_PointLightCount;
uniform vec3 sb_PointLightPos[4];
uniform vec4 sb_PointLightColor[4];
uniform float sb_PointLightRange[4];

vec3 sbLighting(vec3 worldPos, vec3 n) {
  vec3 light = sb_Ambient.rgb;
  light += sb_DirLightOn * sb_DirLightColor.rgb * max(dot(n, sb_DirLightDir), 0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= sb_PointLightCount) break;
    vec3 d = sb_PointLightPos[i] - worldPos;
    float dist = length(d);
    float fade = clamp(1.0 - dist / max(sb_PointLightRange[i], 1e-4), 0.0, 1.0);
    light += sb_PointLightColor[i].rgb * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
  }
  return light;
}
