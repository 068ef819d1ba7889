// ScreenReaderSession: a client of the accessibility bus run against the real game, in a
// private D-Bus session (dbus-run-session, which starts the accessibility bus and its registry
// on demand) under the test's Xvfb. The client (a Python script in tests/game/) starts the game
// itself, so the game joins that session; the whole session is one process group, killed when
// its time is up, so nothing of it outlives the test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/GameProcess.h"

namespace gamerun {

struct SessionResult {
  int status = -1;  // the client's exit status; -1 when it was killed for its time
  std::string output;
};

// Runs `command` (the client and its arguments) under dbus-run-session with `environment`
// added, for at most `timeout_ms`.
inline SessionResult RunInPrivateSession(const std::vector<std::string>& command,
                                         const std::vector<std::string>& environment,
                                         int timeout_ms) {
  const fs::path log = fs::path(MakeTempDir()) / "session.txt";
  std::vector<std::string> words = {"dbus-run-session", "--"};
  words.insert(words.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, 0);
    for (const std::string& setting : environment) putenv(strdup(setting.c_str()));
    execvp(argv[0], argv.data());
    _exit(127);
  }
  SessionResult result;
  int raw = 0;
  const bool ended = WaitUntil([&] { return waitpid(pid, &raw, WNOHANG) == pid; }, timeout_ms);
  if (!ended) {
    kill(-pid, SIGKILL);
    waitpid(pid, &raw, 0);
  } else {
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  kill(-pid, SIGKILL);  // whatever the session left behind
  Bytes bytes = ReadBytes(log);
  result.output.assign(bytes.begin(), bytes.end());
  return result;
}

// The system's Python, which holds pyatspi (a Python of the user's own may not).
constexpr const char* kSystemPython = "/usr/bin/python3";

inline std::string ClientScript(const std::string& name) {
  return std::string(GLOAM_SOURCE_DIR) + "/tests/game/" + name;
}

}  // namespace gamerun
