#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

int report_fd = 2;
std::string scratch_dir;

void RemoveScratch() {
  std::error_code ignored;
  if (!scratch_dir.empty()) std::filesystem::remove_all(scratch_dir, ignored);
}

// /dev/shm when there is one: every input goes through a file, and memory is the cheapest.
std::string MakeScratchDir() {
  const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : nullptr;
  if (!base) base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  std::string pattern = std::string(base) + "/gloam-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

}  // namespace

// Runs once before the first input, while standard error is still open.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  report_fd = dup(2);
  // Notices are recorded (NoticeRecorded.cpp); without a display nothing else the libraries
  // do can open a window and wait on it either.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  scratch_dir = MakeScratchDir();
  std::atexit(RemoveScratch);
  return 0;
}

void FuzzCheck(bool holds, const std::string& what) {
  if (!holds) FuzzFail(what);
}

void FuzzFail(const std::string& what) {
  const std::string line = "property failed: " + what + "\n";
  if (write(report_fd, line.data(), line.size()) < 0) {
    // nothing more to do: the abort below still keeps the input
  }
  std::abort();
}

std::string ScratchPath(const std::string& name) {
  return scratch_dir + "/" + name;
}

String WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = ScratchPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  FuzzCheck(out.good(), "the scratch file " + path + " was written");
  return FromUtf8(path);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

String Utf16Text(const uint8_t* data, size_t size) {
  String text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  return text;
}

String FuzzText(FuzzedDataProvider& data, size_t max_length) {
  String text;
  while (text.size() < max_length && data.remaining_bytes() > 0) {
    const uint8_t selector = data.ConsumeIntegral<uint8_t>();
    if (selector % 4 == 0)
      text += static_cast<char16_t>(data.ConsumeIntegral<uint16_t>());
    else
      text += static_cast<char16_t>(data.ConsumeIntegral<uint8_t>());
  }
  return text;
}

int FuzzCoordinate(FuzzedDataProvider& data, int low, int high) {
  const uint8_t kind = data.ConsumeIntegral<uint8_t>();
  if (kind < 240) return data.ConsumeIntegralInRange(low, high);
  const int step = data.ConsumeIntegralInRange(0, 3);
  return kind % 2 ? INT32_MAX - step : INT32_MIN + step;
}
