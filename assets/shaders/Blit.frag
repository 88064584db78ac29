#version 300 es
#include "common.glsl"
uniform sampler2D _MainTex;
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv); }
