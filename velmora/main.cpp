// velmora: the maze defence game.
#include "framework/run_game.h"

int main() { return velmora::RunGame(); }
