// A game file that reaches past the platform to SDL. It must not compile: the platform keeps its
// libraries private (see the boundary test in platform/CMakeLists.txt).
#include <SDL.h>

int BoundaryProbe() { return SDL_GetTicks() > 0 ? 1 : 0; }
