// The floor under the web game's first frame: the least an Emscripten program on the same SDL2
// build does to show a screen of text. It opens a WebGL 2 context through SDL, makes one texture
// of 96 x 40 cells of 6 x 12 pixels with glyph-like marks (screen_text.h, the same picture as
// plain.html draws), draws it once centred at a whole scale on the viewport-filling canvas and
// returns: no frame loop, no files, no input. bench/web_first_frame.mjs times it beside the game.
#include <SDL.h>
#include <SDL_opengles2.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <stdint.h>
#include <stdlib.h>

#include "screen_text.h"

static GLuint Compile(GLenum kind, const char* text) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, NULL);
  glCompileShader(shader);
  return shader;
}

int main(void) {
  // The canvas's drawing buffer is the viewport's device pixels, as the game's page makes it.
  double width = 0, height = 0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int buffer_w = (int)(width * ratio), buffer_h = (int)(height * ratio);

  SDL_Init(SDL_INIT_VIDEO);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, buffer_w, buffer_h, SDL_WINDOW_OPENGL);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!window || !context) return 1;

  uint8_t* pixels = malloc(SCREEN_TEXT_WIDTH * SCREEN_TEXT_HEIGHT * 4);
  ScreenText(pixels);
  GLuint texture;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, SCREEN_TEXT_WIDTH, SCREEN_TEXT_HEIGHT, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels);
  free(pixels);

  GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER,
                                  "#version 300 es\n"
                                  "in vec2 corner; out vec2 at;\n"
                                  "void main() { at = vec2(corner.x, 1.0 - corner.y);\n"
                                  "  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0); }\n"));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER,
                                  "#version 300 es\n"
                                  "precision mediump float; uniform sampler2D cells;\n"
                                  "in vec2 at; out vec4 colour;\n"
                                  "void main() { colour = texture(cells, at); }\n"));
  glBindAttribLocation(program, 0, "corner");
  glLinkProgram(program);
  glUseProgram(program);

  static const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  GLuint buffer;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, 0);

  // The picture centred at the largest whole scale that fits, black around.
  int scale = buffer_w / SCREEN_TEXT_WIDTH < buffer_h / SCREEN_TEXT_HEIGHT
                  ? buffer_w / SCREEN_TEXT_WIDTH
                  : buffer_h / SCREEN_TEXT_HEIGHT;
  if (scale < 1) scale = 1;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport((buffer_w - SCREEN_TEXT_WIDTH * scale) / 2,
             (buffer_h - SCREEN_TEXT_HEIGHT * scale) / 2, SCREEN_TEXT_WIDTH * scale,
             SCREEN_TEXT_HEIGHT * scale);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  SDL_GL_SwapWindow(window);
  return 0;
}
