// The game over a real OpenSSH server: sshd started by the test on a port of 127.0.0.1 with
// host and user keys of its own, configured with the shared-server block of docs/terminal.md as
// it stands there (the game's path and the test user's group put in), and reached by the ssh
// client inside tmux. The player makes a discovery with the keyboard and quits with Escape; a
// second connection that drops (the client killed) ends the game and keeps the progress.
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/game/GameProcess.h"
#include "tests/game/TerminalSteps.h"
#include "tests/support/Tmux.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shared-server block of a document (docs/terminal.md, README.md): from its "Match Group
// gloamreach" line to the end of its code block.
std::string RecipeIn(const char* document) {
  const std::string docs = ReadFile(fs::path(GLOAM_SOURCE_DIR) / document);
  const size_t start = docs.find("Match Group gloamreach\n");
  if (start == std::string::npos) return "";
  const size_t end = docs.find("```", start);
  return docs.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A port of 127.0.0.1 nothing listens on now.
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  close(s);
  return port;
}

bool Listening(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(s);
  return connected;
}

// Processes running the executable at `program`.
int Running(const fs::path& program) {
  int count = 0;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    std::error_code ignored;
    if (fs::read_symlink(entry.path() / "exe", ignored) == program) ++count;
  }
  return count;
}

// A sanitizer build's settings (its leak check's suppressions) handed to the game, which sshd
// starts with an environment of its own.
std::string SanitizerSettings() {
  std::string settings;
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) {
      settings += std::string("SetEnv ") + name + "=\"" + value + "\"\n";
    }
  }
  return settings;
}

// sshd in the foreground, its log in `log`, killed when the object goes.
class SshServer {
 public:
  SshServer(const fs::path& config, const fs::path& log) {
    pid_ = fork();
    if (pid_ == 0) {
      execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-e", "-f", config.c_str(), "-E", log.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~SshServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

class GameOverSsh : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/usr/sbin/sshd", X_OK) != 0) GTEST_SKIP() << "no OpenSSH server";
    game_ = gamerun::MakeGameDirectory();
    keys_ = MakeTempDir();
    for (const char* key : {"host_key", "user_key"}) {
      const std::string command = "ssh-keygen -q -t ed25519 -N '' -f " +
                                  ShellQuote((keys_ / key).string()) + " </dev/null >/dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << key;
    }
    fs::copy_file(keys_ / "user_key.pub", keys_ / "authorized_keys");
    // sshd's privilege separation needs its empty folder, as the system's service makes it.
    if (geteuid() == 0) fs::create_directories("/run/sshd");

    const group* own = getgrgid(getgid());
    ASSERT_NE(own, nullptr);
    recipe_ = RecipeIn("docs/terminal.md");
    ASSERT_FALSE(recipe_.empty()) << "no shared-server block in docs/terminal.md";
    EXPECT_EQ(RecipeIn("README.md"), recipe_) << "the README's block is the one tested";
    std::string recipe =
        Replaced(recipe_, "/usr/local/bin/gloamreach", (game_ / "gloamreach").string());
    recipe = Replaced(recipe, "Match Group gloamreach", std::string("Match Group ") + own->gr_name);
    port_ = FreePort();
    ASSERT_GT(port_, 0);
    std::ofstream(keys_ / "sshd_config")
        << "Port " << port_ << "\nListenAddress 127.0.0.1\n"
        << "HostKey " << (keys_ / "host_key").string() << "\n"
        << "PidFile " << (keys_ / "sshd.pid").string() << "\n"
        << "AuthorizedKeysFile " << (keys_ / "authorized_keys").string() << "\n"
        << "StrictModes no\nUsePAM no\nPermitRootLogin prohibit-password\n"
        << "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
        << SanitizerSettings() << recipe;
    server_ = std::make_unique<SshServer>(keys_ / "sshd_config", keys_ / "sshd.log");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Listening(port_) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(Listening(port_)) << ReadFile(keys_ / "sshd.log");
  }

  // The client, as a player starts it, in a 96 x 40 terminal; it asks for a shell, and gets
  // the game.
  std::string Client() const {
    const passwd* user = getpwuid(getuid());
    return "ssh -t -F /dev/null -p " + std::to_string(port_) + " -i " +
           ShellQuote((keys_ / "user_key").string()) +
           " -o IdentitiesOnly=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null" +
           " -o LogLevel=ERROR " + std::string(user ? user->pw_name : "root") +
           "@127.0.0.1; echo client ended $?; exec sleep 600";
  }

  gamerun::Bytes Progress() const { return gamerun::ReadBytes(game_ / "data" / "save.dat"); }

  fs::path game_, keys_;
  std::string recipe_;
  int port_ = 0;
  std::unique_ptr<SshServer> server_;
};

TEST_F(GameOverSsh, TheSharedServerRecipeStartsTheGameForAPlayer) {
  std::cout << "sshd configuration block (docs/terminal.md):\n" << recipe_;
  {
    Tmux tmux(Client(), gamerun::kColumns, gamerun::kRows);
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitForText("Found: 4 / 128", 20000))
        << tmux.LastScreen() << ReadFile(keys_ / "sshd.log");
    std::cout << "The game's first screen over SSH:\n" << tmux.LastScreen();
    ASSERT_NO_FATAL_FAILURE(terminalsteps::DiscoverMagmaByKeys(tmux));
    tmux.SendKeys("Escape");
    ASSERT_TRUE(tmux.WaitForText("client ended 0")) << tmux.LastScreen();
    EXPECT_EQ(tmux.Format("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");
    std::cout << "After Escape:\n" << tmux.Capture();
  }
  ASSERT_EQ(Progress().size(), 128u);
  EXPECT_EQ(Progress()[4], 47) << "Magma saved";

  // The connection drops: the game hears of it and ends, its progress kept.
  Tmux tmux(Client(), gamerun::kColumns, gamerun::kRows);
  ASSERT_TRUE(tmux.WaitForText("Found: 5 / 128", 20000)) << tmux.LastScreen();
  EXPECT_EQ(Running(game_ / "gloamreach"), 1);
  const std::string shell = tmux.Format("#{pane_pid}");
  std::istringstream children(ReadFile("/proc/" + shell + "/task/" + shell + "/children"));
  int client = 0;
  ASSERT_TRUE(children >> client) << "no ssh client under the pane's shell " << shell;
  kill(client, SIGKILL);
  EXPECT_TRUE(tmux.WaitForText("client ended")) << tmux.LastScreen();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Running(game_ / "gloamreach") > 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Running(game_ / "gloamreach"), 0) << "the game ends with its connection";
  EXPECT_EQ(Progress()[4], 47);
}

}  // namespace
