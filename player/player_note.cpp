#include "core/player_note.h"

// Marks this program as a player, for vanu-tool pack.
[[gnu::used, gnu::section(".note.vanu.player")]] alignas(4) const vanu::TPlayerNote PlayerNote{};
