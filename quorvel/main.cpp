#include "game.h"

int main() { return quorvel::RunGame(); }
