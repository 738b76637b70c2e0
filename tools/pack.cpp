#include "tools/pack.h"

#include <elf.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/player_note.h"
#include "core/reader.h"

namespace vanu {

namespace {

// Whether the bytes [offset, offset + size) lie in the image and hold the
// player's note.
bool HoldsPlayerNote(const std::vector<uint8_t>& image, uint64_t offset, uint64_t size) {
  if (offset > image.size() || size > image.size() - offset) return false;
  const TPlayerNote note;
  const auto* mark = reinterpret_cast<const uint8_t*>(&note);
  const auto begin = image.begin() + static_cast<std::ptrdiff_t>(offset);
  return std::search(begin, begin + static_cast<std::ptrdiff_t>(size), mark, mark + sizeof note) !=
         begin + static_cast<std::ptrdiff_t>(size);
}

// An ELF image of one class (32 or 64 bits) in this machine's byte order:
// whether one of its note sections holds the player's note.
template <typename THeader, typename TSection>
bool HasPlayerNote(const std::vector<uint8_t>& image) {
  THeader header;
  if (image.size() < sizeof header) return false;
  std::memcpy(&header, image.data(), sizeof header);
  if (header.e_shentsize != sizeof(TSection) || header.e_shoff > image.size()) return false;
  if (header.e_shnum > (image.size() - header.e_shoff) / sizeof(TSection)) return false;
  for (size_t i = 0; i < header.e_shnum; ++i) {
    TSection section;
    std::memcpy(&section, image.data() + header.e_shoff + i * sizeof section, sizeof section);
    if (section.sh_type == SHT_NOTE && HoldsPlayerNote(image, section.sh_offset, section.sh_size)) return true;
  }
  return false;
}

// Reads a little-endian value of type T at `offset`; zero past the end.
template <typename T>
T LittleEndianAt(const std::vector<uint8_t>& image, size_t offset) {
  T value = 0;
  for (size_t i = 0; i < sizeof(T) && offset + i < image.size(); ++i) value |= T(T(image[offset + i]) << (8 * i));
  return value;
}

// A Windows program (PE image): whether one of its sections holds the
// player's note. Windows has no note sections; the note's bytes are data.
bool IsWindowsPlayerProgram(const std::vector<uint8_t>& image) {
  const size_t header = LittleEndianAt<uint32_t>(image, 0x3C);  // "PE\0\0", then the file header
  if (header > image.size() || LittleEndianAt<uint32_t>(image, header) != 0x00004550) return false;
  const size_t sectionCount = LittleEndianAt<uint16_t>(image, header + 6);
  const size_t optionalSize = LittleEndianAt<uint16_t>(image, header + 20);
  for (size_t i = 0; i < sectionCount; ++i) {
    const size_t section = header + 24 + optionalSize + i * 40;  // each section header is 40 bytes
    if (HoldsPlayerNote(image, LittleEndianAt<uint32_t>(image, section + 20), LittleEndianAt<uint32_t>(image, section + 16)))
      return true;
  }
  return false;
}

}  // namespace

bool IsPlayerProgram(const std::vector<uint8_t>& image) {
  if (image.size() >= 2 && image[0] == 'M' && image[1] == 'Z') return IsWindowsPlayerProgram(image);
  if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0) return false;
  constexpr uint8_t NativeOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
  if (image[EI_DATA] != NativeOrder) return false;
  if (image[EI_CLASS] == ELFCLASS64) return HasPlayerNote<Elf64_Ehdr, Elf64_Shdr>(image);
  return image[EI_CLASS] == ELFCLASS32 && HasPlayerNote<Elf32_Ehdr, Elf32_Shdr>(image);
}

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
  game.insert(game.end(), PayloadMagic, PayloadMagic + 4);
  return game;
}

namespace {

// The element that holds the project: its text runs from after the opening
// tag to the closing one.
constexpr std::string_view ProjectElement = "<script type=\"application/octet-stream\" id=\"vanu-project\">";
constexpr std::string_view ElementEnd = "</script>";

std::string Base64(const std::vector<uint8_t>& bytes) {
  static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (left > 1) group |= uint32_t(bytes[i + 1]) << 8;
    if (left > 2) group |= bytes[i + 2];
    for (size_t digit = 0; digit < 4; ++digit)
      text += digit <= left ? Digits[(group >> (18 - 6 * digit)) & 63] : '=';
  }
  return text;
}

// Where the project's text starts and ends in the page; npos when the page
// has no such element.
std::pair<size_t, size_t> ProjectText(std::string_view page) {
  const size_t open = page.find(ProjectElement);
  if (open == std::string_view::npos) return {open, open};
  const size_t start = open + ProjectElement.size();
  return {start, page.find(ElementEnd, start)};
}

}  // namespace

bool IsWebPlayerPage(const std::vector<uint8_t>& page) {
  const std::string_view text(reinterpret_cast<const char*>(page.data()), page.size());
  return ProjectText(text).second != std::string_view::npos;
}

std::vector<uint8_t> PackWebPage(const std::vector<uint8_t>& page, const std::vector<uint8_t>& block) {
  const std::string_view text(reinterpret_cast<const char*>(page.data()), page.size());
  const auto [start, end] = ProjectText(text);
  const std::string project = Base64(block);
  std::vector<uint8_t> packed(page.begin(), page.begin() + std::ptrdiff_t(start));
  packed.insert(packed.end(), project.begin(), project.end());
  packed.insert(packed.end(), page.begin() + std::ptrdiff_t(end), page.end());
  return packed;
}

}  // namespace vanu
