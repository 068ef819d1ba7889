/* Preloaded into a program that presents through SDL_GL_SwapWindow: after the Nth buffer swap
 * (BENCH_SWAP_N, default 1) it writes CLOCK_REALTIME in microseconds to the file BENCH_STAMP,
 * once. The game clears both buffers with two swaps when its window opens, so its first frame
 * with a picture is swap 3. Used by bench/run.sh; never linked into anything. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*) = NULL;
  static int swaps = 0;
  if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  const char* n = getenv("BENCH_SWAP_N");
  if (++swaps != (n ? atoi(n) : 1)) return;
  const char* path = getenv("BENCH_STAMP");
  if (!path) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  FILE* file = fopen(path, "w");
  if (!file) return;
  fprintf(file, "%lld\n", (long long)now.tv_sec * 1000000LL + now.tv_nsec / 1000);
  fclose(file);
}
