// Clocks and process figures shared by the bench programs.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

inline double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}
inline double WallSeconds() {
  return Seconds(CLOCK_MONOTONIC);
}
inline double CpuSeconds() {
  return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median wall time in ms of `runs` runs of `run`, each after an untimed `prepare`.
inline double MedianMs(int runs, const std::function<void()>& prepare,
                       const std::function<void()>& run) {
  std::vector<double> times;
  for (int n = 0; n < runs; ++n) {
    prepare();
    const double start = WallSeconds();
    run();
    times.push_back((WallSeconds() - start) * 1000);
  }
  return Median(times);
}

// A line "Key:   value kB" of /proc/<pid>/status, in kB; -1 when absent.
inline long StatusKb(const std::string& pid, const char* key) {
  FILE* file = std::fopen(("/proc/" + pid + "/status").c_str(), "r");
  if (!file) return -1;
  char line[256];
  long value = -1;
  const size_t length = std::strlen(key);
  while (std::fgets(line, sizeof line, file)) {
    if (std::strncmp(line, key, length) == 0 && line[length] == ':') {
      value = std::strtol(line + length + 1, nullptr, 10);
    }
  }
  std::fclose(file);
  return value;
}

// Writes CLOCK_REALTIME in microseconds (bash's EPOCHREALTIME) to the file BENCH_STAMP, if set.
inline void WriteStamp() {
  const char* path = std::getenv("BENCH_STAMP");
  if (!path) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (FILE* file = std::fopen(path, "w")) {
    std::fprintf(file, "%lld\n",
                 static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_nsec / 1000);
    std::fclose(file);
  }
}
