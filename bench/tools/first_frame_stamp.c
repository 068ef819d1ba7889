/* Preloaded into a program that presents through SDL_GL_SwapWindow or glXCopySubBufferMESA
 * (looked up with glXGetProcAddressARB): after the Nth presentation (BENCH_SWAP_N, default 1) it
 * writes CLOCK_REALTIME in microseconds to the file BENCH_STAMP, once. The game clears both
 * buffers with two presentations when its window opens, so its first frame with a picture is
 * presentation 3. Used by bench/run.sh; never linked into anything. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef struct SDL_Window SDL_Window;
typedef void (*Proc)(void);
typedef void (*CopySubBuffer)(void*, unsigned long, int, int, int, int);

static void Presented(void) {
  static int presentations = 0;
  const char* n = getenv("BENCH_SWAP_N");
  if (++presentations != (n ? atoi(n) : 1)) return;
  const char* path = getenv("BENCH_STAMP");
  if (!path) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  FILE* file = fopen(path, "w");
  if (!file) return;
  fprintf(file, "%lld\n", (long long)now.tv_sec * 1000000LL + now.tv_nsec / 1000);
  fclose(file);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*) = NULL;
  if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  Presented();
}

static CopySubBuffer real_copy = NULL;

static void CopyAndStamp(void* display, unsigned long drawable, int x, int y, int w, int h) {
  real_copy(display, drawable, x, y, w, h);
  Presented();
}

Proc glXGetProcAddressARB(const unsigned char* name) {
  static Proc (*real)(const unsigned char*) = NULL;
  if (!real) real = (Proc(*)(const unsigned char*))dlsym(RTLD_NEXT, "glXGetProcAddressARB");
  Proc proc = real(name);
  if (!proc || strcmp((const char*)name, "glXCopySubBufferMESA") != 0) return proc;
  real_copy = (CopySubBuffer)proc;
  return (Proc)CopyAndStamp;
}
