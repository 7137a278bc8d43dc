/*
 * Runs the receiver-templated passes with a stack-local GlReceiver, so their output goes to the
 * current OpenGL context.
 */
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/culled_pass.h"
#include "metaballs/gl_receiver.h"

void TMetaBall::DrawBalls(metaballs::SourceSpan B, int Quality)
{
    metaballs::GlReceiver gl;
    DrawBalls(B, Quality, gl);
}

void TGLMetaBall::Draw(metaballs::SourceSpan B)
{
    // Quality is this object's own, while the grid is shared.
    TMetaBall::DrawBalls(B, Quality);
}

int metaballs::drawCulledSurface(SourceSpan B, int Quality)
{
    GlReceiver gl;
    return drawCulledSurface(B, Quality, gl);
}
