// Face culling and the fixed-function light of the Lumora framework. All three operations
// act on the current rendering context; light positions are transformed by the model-view
// matrix current at the call, as GL does for any light position.
#pragma once

// Colours given to a light by SetGLLight (red, green, blue, alpha).
extern float AmbientLight[4];
extern float DiffuseLight[4];
extern float SpecularLight[4];

// Staging buffer for the last light position handed to GL (x, y, z, w).
extern float LightPosition[4];

// Back-face culling with counter-clockwise front faces.
void SetGLRefractive();

// Lighting on; light nLight (GL_LIGHT0..GL_LIGHT7) enabled with the colours above at the
// position (L0, L1, L2, L3). w = 0 gives a directional light.
void SetGLLight(unsigned nLight, float L0, float L1, float L2, float L3);

// Moves light nLight to (lx, ly, lz, lVal) and draws a point marker of Size pixels at
// (lx, ly, lz) with the current colour and lighting. Colours and enables stay as they are.
void PutGLPointLight(unsigned nLight, float Size, float lx, float ly, float lz, float lVal);
