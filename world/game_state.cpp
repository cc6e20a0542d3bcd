/*
 * Defines a global status record whose fields, lives included, start at zero.
 */
#include "world/game_state.h"

GameState gameState;
