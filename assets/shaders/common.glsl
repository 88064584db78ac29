// Shared declarations: the renderer sets every sb_ uniform a shader declares.
precision highp float;
precision highp int;

uniform mat4 sb_Model;         // object to world
uniform mat4 sb_View;          // world to view (view looks down +Z)
uniform mat4 sb_Proj;          // view to clip
uniform mat4 sb_MVP;           // object to clip
uniform mat4 sb_NormalMatrix;  // inverse transpose of sb_Model
uniform vec3 sb_CameraPos;     // world position of the drawing camera
uniform float sb_Time;         // game time in seconds
