// Runs a fuzzer's entry point once on each input given: files, and the
// ".dat" files of folders given. Builds without libFuzzer link this in its
// place, so the fuzzer's seeds and every input it ever found at fault run as
// ordinary regression tests. A fault ends the program (a sanitizer report or
// a crash); otherwise it prints how many inputs ran and exits with 0.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool Run(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::fprintf(stderr, "running %s\n", path.string().c_str());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  int32_t inputs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path given = argv[i];
    std::vector<std::filesystem::path> paths;
    if (std::filesystem::is_directory(given)) {
      for (const auto& entry : std::filesystem::directory_iterator(given))
        if (entry.is_regular_file() && entry.path().extension() == ".dat") paths.push_back(entry.path());
    } else {
      paths.push_back(given);
    }
    for (const auto& path : paths) {
      if (!Run(path)) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return 1;
      }
      ++inputs;
    }
  }
  if (inputs == 0) {
    std::fprintf(stderr, "no inputs\n");
    return 1;
  }
  std::printf("%d inputs ran\n", inputs);
  return 0;
}
