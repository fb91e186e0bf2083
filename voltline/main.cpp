/*
 * Starts the game; RunGame's result becomes the process exit status.
 */
#include "game.h"

int main() { return voltline::RunGame(); }
