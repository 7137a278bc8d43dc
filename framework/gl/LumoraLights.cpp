#include "framework/gl/LumoraLights.h"

#include <GL/gl.h>

float AmbientLight[4] = {0.5f, 0.5f, 0.5f, 1.0f};
float DiffuseLight[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float SpecularLight[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float LightPosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};

void SetGLRefractive()
{
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
}

void SetGLLight(unsigned nLight, float L0, float L1, float L2, float L3)
{
    glEnable(GL_LIGHTING);
    glLightfv(nLight, GL_AMBIENT, AmbientLight);
    glLightfv(nLight, GL_DIFFUSE, DiffuseLight);
    glLightfv(nLight, GL_SPECULAR, SpecularLight);
    glEnable(nLight);
    LightPosition[0] = L0;
    LightPosition[1] = L1;
    LightPosition[2] = L2;
    LightPosition[3] = L3;
    glLightfv(nLight, GL_POSITION, LightPosition);
}

void PutGLPointLight(unsigned nLight, float Size, float lx, float ly, float lz, float lVal)
{
    LightPosition[0] = lx;
    LightPosition[1] = ly;
    LightPosition[2] = lz;
    LightPosition[3] = lVal;
    glLightfv(nLight, GL_POSITION, LightPosition);
    // GL rejects a size of 0 or less and keeps the previous one; the scene relies on that
    // to keep its marker one pixel wide.
    glPointSize(Size);
    glBegin(GL_POINTS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(lx, ly, lz);
    glEnd();
}
