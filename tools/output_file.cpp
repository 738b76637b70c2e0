#include "tools/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vanu {

bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, bool executable,
                     std::string& error) {
  const std::string partial = path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (!file) {
    error = path + ": cannot write the file: " + std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fclose(file) == 0 && written;
  std::error_code failure;
  if (written && executable) {
    using std::filesystem::perms;
    std::filesystem::permissions(partial, perms::owner_all | perms::group_read | perms::group_exec |
                                              perms::others_read | perms::others_exec, failure);
  }
  if (written && !failure) std::filesystem::rename(partial, path, failure);
  if (!written || failure) {
    error = path + ": cannot write the file" + (failure ? ": " + failure.message() : "");
    std::filesystem::remove(partial, failure);
    return false;
  }
  return true;
}

}  // namespace vanu
