// TJInputStream: a memory stream over a project block, with the bit reader
// used for presence bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu {

class TJInputStream {
 public:
  const uint8_t* Data = nullptr;
  int32_t BitIndex = 7;    // last bit handed out; 7: the next ReadBit loads a byte
  uint8_t BitBuffer = 0;
  int32_t Size = 0;        // end of the readable window, an index into Data
  int32_t Position = 0;    // next byte to read

  // A view of bytes the caller keeps alive; the stream never owns them.
  TJInputStream(const uint8_t* data, int32_t size) : Data(data), Size(size) {}

  // Copies n bytes and advances; copies nothing past the end. Returns
  // whether the bytes were there.
  bool Read(void* destination, int32_t n);
  void BitReaderBegin() { BitIndex = 7; }
  // The next presence bit, least significant first. Returns false past the end.
  bool ReadBit(bool& bit);
  void BitReaderEnd() {}
  const uint8_t* CurrentPointer() const { return Data + Position; }
  int32_t Remaining() const { return Size - Position; }
};

}  // namespace vanu
