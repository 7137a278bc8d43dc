# The GL of the web build: WebGL through emscripten's emulation of the fixed-function GL, whose
# headers, GLU's gluPerspective and library come with the compiler. OpenGL::GL and OpenGL::GLU
# stand for them, so the libraries name them as on the desktop. Installed with the package, for
# programs built against it with emcmake.
if(NOT TARGET OpenGL::GL)
  add_library(OpenGL::GL INTERFACE IMPORTED)
  # glBegin/glEnd, the matrices and the lights on WebGL 1.
  target_link_options(OpenGL::GL INTERFACE -sLEGACY_GL_EMULATION=1)
  add_library(OpenGL::GLU INTERFACE IMPORTED)
endif()
