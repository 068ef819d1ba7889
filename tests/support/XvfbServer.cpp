#include "tests/support/XvfbServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

pid_t server_pid = 0;
pid_t owner_pid = 0;  // the process that started the server; forked children must not stop it
std::string display_name;
std::string screen_size = "1920x1080x24";

void StopServer() {
  if (server_pid > 0 && getpid() == owner_pid) {
    kill(server_pid, SIGTERM);
    int status = 0;
    waitpid(server_pid, &status, 0);
    server_pid = 0;
  }
}

bool StartServer() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fds[0]);
    int write_end = fds[1] > STDERR_FILENO ? fds[1] : fcntl(fds[1], F_DUPFD, STDERR_FILENO + 1);
    std::string fd = std::to_string(write_end);
    // The server dies with the test process, however that ends (a crash or an abort runs no
    // exit handler), and holds none of its output pipes, so a runner reading them never waits.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen_size.c_str(),
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    int status = 0;
    waitpid(pid, &status, 0);
    return false;
  }
  server_pid = pid;
  owner_pid = getpid();
  display_name = ":" + number;
  setenv("DISPLAY", display_name.c_str(), 1);
  std::atexit(StopServer);
  return true;
}

}  // namespace

std::string StartPrivateXvfb() {
  if (!display_name.empty()) return display_name;
  return StartServer() ? display_name : std::string();
}

void SetPrivateXvfbScreen(const std::string& screen) {
  screen_size = screen;
}
