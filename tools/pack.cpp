#include "tools/pack.h"

#include <cstring>

#include "core/reader.h"

namespace vanu {

bool CheckProjectBlock(const std::vector<uint8_t>& block, std::string& error) {
  int32_t length = -1;
  if (block.size() >= 4) std::memcpy(&length, block.data() + block.size() - 4, 4);
  if (length < 0 || static_cast<size_t>(length) + 4 != block.size()) {
    error = "not a project block: it does not end with its own length";
    return false;
  }
  TJComponent* root = ReadProjectBlock(block.data(), block.size(), error);
  DestroyComponent(root);
  return root != nullptr;
}

std::vector<uint8_t> PackGame(const std::vector<uint8_t>& player, const std::vector<uint8_t>& block) {
  size_t offset = 0, size = 0;
  std::vector<uint8_t> game = player;
  if (FindAppendedPayload(game, offset, size)) game.resize(offset);  // packing a packed game replaces its project
  game.insert(game.end(), block.begin(), block.end());
  constexpr uint8_t Magic[4] = {0x04, 0x03, 0x02, 0x01};  // int32 0x01020304, little-endian
  game.insert(game.end(), Magic, Magic + 4);
  return game;
}

}  // namespace vanu
