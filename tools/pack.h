// Standalone games: a copy of the player with a project block appended, laid
// out as the player looks for it (image, block ending in its length N, int32
// magic 0x01020304).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu {

// Checks that `block` is one whole project block that the registered classes
// read without complaint; otherwise false with `error` saying what is wrong.
bool CheckProjectBlock(const std::vector<uint8_t>& block, std::string& error);

// Whether the image is a player program: a Linux (ELF) or Windows (PE)
// program that carries the player's note (core/player_note.h), a packed game
// included.
bool IsPlayerProgram(const std::vector<uint8_t>& image);

// The player's image, without any project it already carries, followed by the
// block and the magic.
std::vector<uint8_t> PackGame(const std::vector<uint8_t>& player, const std::vector<uint8_t>& block);

// The web player's page (platform/web/page.html with the player inside)
// carries its project as base64 text in one element, which these find.
bool IsWebPlayerPage(const std::vector<uint8_t>& page);

// The page with `block` as its project, in place of any it carried.
std::vector<uint8_t> PackWebPage(const std::vector<uint8_t>& page, const std::vector<uint8_t>& block);

}  // namespace vanu
