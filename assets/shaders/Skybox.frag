#version 300 es
#include "common.glsl"
uniform vec4 _SkyColor;      // default 0.33 0.52 0.82 1
uniform vec4 _HorizonColor;  // default 0.78 0.84 0.9 1
uniform vec4 _GroundColor;   // default 0.36 0.34 0.31 1
uniform float _Exposure;     // default 1
in vec3 v_dir;
out vec4 fragColor;
void main() {
  float y = normalize(v_dir).y;
  vec3 c = y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, pow(y, 0.6))
                    : mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-y, 0.4));
  fragColor = vec4(c * _Exposure, 1.0);
}
