// The game in a real terminal emulator: the executable started with --terminal (or with no
// display at all) in a private tmux server, read back with capture-pane and driven with
// send-keys: keys by name, mouse reports as the SGR bytes a terminal sends. Its first screen is
// the one the window shows, a discovery is made by keys alone and by the mouse alone, the
// screens follow the terminal's size, and the terminal is given back however the game ends.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/display/Pallet.h"
#include "engine/grid/tilemap.h"
#include "game/GameState.h"
#include "game/Screens.h"
#include "platform/terminal/Cp437Unicode.h"
#include "tests/game/GameInTempCopy.h"
#include "tests/game/GameProcess.h"
#include "tests/game/TerminalSteps.h"
#include "tests/support/Tmux.h"

namespace {

namespace fs = std::filesystem;
using gamerun::EntryColumn;
using gamerun::EntryRow;
using gamerun::kColumns;
using gamerun::kCombineColumn;
using gamerun::kFooterRow;
using gamerun::kRows;
using terminalsteps::DiscoverMagmaByKeys;
using terminalsteps::Line;

// The modes a program may leave on, as tmux shows them for the pane: alternate screen, cursor,
// and the four mouse modes. A terminal given back reads "0 1 0 0 0 0".
constexpr char kModes[] =
    "#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_button_flag} "
    "#{mouse_standard_flag} #{mouse_sgr_flag}";
constexpr char kGivenBack[] = "0 1 0 0 0 0";

std::string In(const fs::path& dir, const char* file) {
  return ShellQuote((dir / file).string());
}

// The command that starts the game in `dir` in a terminal with 24-bit colour and no display.
// The game's process id goes to pid.txt, its exit status (128 + the signal that ended it) to
// status.txt; the pane's shell then waits, so its modes are still those the game left (a dead
// pane's are tmux's own).
std::string GameCommand(const fs::path& dir, const std::string& flag = " --terminal",
                        const std::string& term = "xterm-256color") {
  const std::string game =
      "echo $$ >" + In(dir, "pid.txt") + "; exec env -u DISPLAY -u WAYLAND_DISPLAY TERM=" + term +
      " COLORTERM=truecolor " + In(dir, "gloamreach") + flag + " 2>" + In(dir, "stderr.txt");
  return "ulimit -c 0; cd / && sh -c " + ShellQuote(game) + "; echo $? >" + In(dir, "status.txt") +
         "; exec sleep 600";
}

// The SGR bytes of a left click on a 0-based cell: press, then release.
std::string LeftClick(int column, int row) {
  const std::string at = std::to_string(column + 1) + ";" + std::to_string(row + 1);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

// What the window shows of the screen grid, as the terminal's text: a cell of one colour, or of
// none that is painted, shows no glyph; trailing blanks are cut, as capture-pane cuts them.
std::string WindowText(const tilemap& screen) {
  std::string text;
  for (int y = 0; y < screen.tmaph; ++y) {
    std::string line;
    for (int x = 0; x < screen.tmapw; ++x) {
      int glyph = 0, fg = 0, bg = 0;
      screen.GrabTileInt(x, y, glyph, fg, bg);
      const bool shown = fg != bg && fg != 255 && fg != screen.transparentcolor;
      line += shown ? GlyphToUtf8(static_cast<uint8_t>(glyph)) : " ";
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

// "Found:" on the grid's last rows but one (the last but three where the footer takes two).
bool ShowsFooter(const std::string& screen, int rows) {
  for (int row : {rows - 2, rows - 4}) {
    if (Line(screen, row).find("Found: 4 / 128") != std::string::npos) return true;
  }
  return false;
}

class TerminalGame : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = gamerun::MakeGameDirectory(); }

  // Starts the game in a pane of columns x rows and waits for its footer.
  void Start(Tmux& tmux, int rows = kRows) {
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitFor([&](const std::string& s) { return ShowsFooter(s, rows); }))
        << tmux.LastScreen() << Errors();
  }

  std::string Read(const char* file) const {
    const gamerun::Bytes bytes = gamerun::ReadBytes(dir_ / file);
    return std::string(bytes.begin(), bytes.end());
  }
  std::string Errors() const { return Read("stderr.txt"); }
  int GamePid() const { return std::atoi(Read("pid.txt").c_str()); }
  gamerun::Bytes Progress() const { return gamerun::ReadBytes(dir_ / "data" / "save.dat"); }

  // Waits for the game to end: its exit status, 128 + the signal that ended it, or "" when it
  // did not end.
  std::string Ending(Tmux& tmux) const {
    tmux.WaitFor([&](const std::string&) { return !Read("status.txt").empty(); });
    std::string status = Read("status.txt");
    while (!status.empty() && status.back() == '\n') status.pop_back();
    return status;
  }

  fs::path dir_;
};

TEST_F(TerminalGame, FirstScreenIsTheWindowsCellForCellInItsColours) {
  Tmux tmux(GameCommand(dir_), kColumns, kRows);
  Start(tmux);
  const std::string terminal = tmux.Capture();
  const std::string coloured = tmux.Capture(true);

  // The same game's first screen drawn in a window, in this process.
  StartGameInTempCopy();
  CategoriesScreenPass(false);
  EXPECT_EQ(terminal, WindowText(*game.screen));
  // "Found:" in colour 14 and "Combine" in colour 46 of the palette, in 24-bit colour.
  for (int colour : {14, 46}) {
    const int32_t rgb = PalletRgb(colour);
    const std::string sgr = "38;2;" + std::to_string(rgb >> 16) + ";" +
                            std::to_string(rgb >> 8 & 255) + ";" + std::to_string(rgb & 255) + "m";
    EXPECT_NE(Line(coloured, kFooterRow).find(sgr), std::string::npos) << colour << "\n"
                                                                       << coloured;
  }
}

TEST_F(TerminalGame, WithNoDisplayTheGameStartsInItsTerminalWithoutTheFlag) {
  Tmux tmux(GameCommand(dir_, ""), kColumns, kRows);
  Start(tmux);
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
}

TEST_F(TerminalGame, ADiscoveryByKeysAlone) {
  Tmux tmux(GameCommand(dir_), kColumns, kRows);
  Start(tmux);
  ASSERT_NO_FATAL_FAILURE(DiscoverMagmaByKeys(tmux));
  EXPECT_EQ(Progress().at(4), 47) << "Magma saved";
}

// Two players on one machine, the game installed where they cannot write: each one's progress
// goes to their own data folder.
TEST_F(TerminalGame, EachPlayersProgressGoesToTheirOwnDataFolder) {
  const fs::path homes = MakeTempDir();
  fs::permissions(homes, fs::perms::all);
  // As root (CI) the players are nobody, to whom data/ is not writable; otherwise data/ is
  // made read-only.
  const bool root = geteuid() == 0;
  if (!root) fs::permissions(dir_ / "data", fs::perms::owner_write, fs::perm_options::remove);
  auto player = [&](const char* name) {
    const fs::path home = homes / name;
    fs::create_directories(home);
    if (root && chown(home.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown " << home;
    const std::string as = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    return "cd / && " + as +
           "env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME=" + ShellQuote(home.string()) +
           " TERM=xterm-256color " + ShellQuote((dir_ / "gloamreach").string()) + " --terminal 2>" +
           ShellQuote((home / "stderr.txt").string()) + "; exec sleep 600";
  };
  {
    Tmux first(player("first"), kColumns, kRows);
    Start(first);
    ASSERT_NO_FATAL_FAILURE(DiscoverMagmaByKeys(first));
  }
  Tmux second(player("second"), kColumns, kRows);
  Start(second);  // "Found: 4 / 128": a game of its own
  const fs::path own = fs::path(".local") / "share" / "gloamreach" / "save.dat";
  EXPECT_EQ(gamerun::ReadBytes(homes / "first" / own).at(4), 47);
  EXPECT_EQ(gamerun::ReadBytes(homes / "second" / own).size(), 128u);
  EXPECT_NE(gamerun::ReadBytes(homes / "second" / own).at(4), 47);
  EXPECT_FALSE(fs::exists(dir_ / "data" / "save.dat"));
}

TEST_F(TerminalGame, ADiscoveryByMouseReportsAlone) {
  Tmux tmux(GameCommand(dir_), kColumns, kRows);
  Start(tmux);
  tmux.SendBytes(LeftClick(EntryColumn(0) + 3, EntryRow(0)));  // Energy
  ASSERT_TRUE(tmux.WaitForText("SPACEBAR to exit a category.")) << tmux.LastScreen();
  tmux.SendBytes(LeftClick(EntryColumn(0) + 3, EntryRow(0)));  // Fire
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return Line(s, 1).rfind(" ‼", 0) == 0; }))
      << tmux.LastScreen();
  // The right button switches the slot back and forth; the wheel changes nothing here.
  tmux.SendBytes("\x1b[<2;50;20M\x1b[<2;50;20m\x1b[<64;50;20M");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return Line(s, 1).rfind("→‼", 0) == 0; }))
      << tmux.LastScreen();
  tmux.SendBytes("\x1b[<2;50;20M\x1b[<2;50;20m");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return Line(s, 1).rfind(" ‼", 0) == 0; }))
      << tmux.LastScreen();
  tmux.SendKeys("Space");
  ASSERT_TRUE(tmux.WaitForText("Click on a category")) << tmux.LastScreen();
  tmux.SendBytes(LeftClick(EntryColumn(2) + 3, EntryRow(2)));  // Earth
  ASSERT_TRUE(tmux.WaitForText("• Stone")) << tmux.LastScreen();
  // A press on the row above Stone, dragged onto its name and released there.
  tmux.SendBytes("\x1b[<0;5;5M\x1b[<32;6;6M\x1b[<32;8;6M\x1b[<0;8;6m");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
    return Line(s, 1).rfind("→‼", 0) == 0 && Line(s, 2).rfind(" •", 0) == 0;
  })) << "Stone in the second slot, the first active again\n"
      << tmux.LastScreen();
  tmux.SendBytes(LeftClick(kCombineColumn + 2, kFooterRow));
  ASSERT_TRUE(tmux.WaitForText("Combination resulted in Magma")) << tmux.LastScreen();
  EXPECT_EQ(Progress().at(4), 47) << "Magma saved";
}

TEST_F(TerminalGame, ScreensFollowTheTerminalDownTo40By24AndBack) {
  Tmux tmux(GameCommand(dir_), kColumns, kRows);
  Start(tmux);
  const std::string first = tmux.Capture();
  for (const auto& [columns, rows] : {std::pair{60, 30}, std::pair{40, 24}}) {
    tmux.Resize(columns, rows);
    // The categories and the footer laid out on the cells that fit.
    EXPECT_TRUE(tmux.WaitFor([&](const std::string& s) {
      return ShowsFooter(s, rows) && s.find("Σ Energy") != std::string::npos &&
             s.find("* Air") != std::string::npos;
    })) << columns
        << " x " << rows << "\n"
        << tmux.LastScreen();
  }
  // A terminal larger than the grid shows it centred on whole cells, and a click lands on the
  // cell it shows.
  tmux.Resize(kColumns + 5, kRows + 4);
  EXPECT_TRUE(tmux.WaitFor([&](const std::string& s) {
    return Line(s, kFooterRow + 2).rfind("      Found: 4 / 128", 0) == 0;
  })) << tmux.LastScreen();
  tmux.SendBytes(LeftClick(EntryColumn(0) + 2 + 3, EntryRow(0) + 2));  // Energy
  EXPECT_TRUE(tmux.WaitForText("SPACEBAR to exit a category.")) << tmux.LastScreen();
  tmux.SendKeys("Space");
  tmux.Resize(39, 24);
  EXPECT_TRUE(tmux.WaitForText("Please enlarge the terminal to at least")) << tmux.LastScreen();
  tmux.Resize(40, 23);
  EXPECT_TRUE(tmux.WaitForText("Please enlarge the terminal to at least")) << tmux.LastScreen();
  tmux.Resize(kColumns, kRows);
  EXPECT_TRUE(tmux.WaitFor([&](const std::string& s) { return s == first; })) << tmux.LastScreen();
}

// However the game ends, the terminal is back as it was: main screen, cursor shown, no mouse
// reports.
TEST_F(TerminalGame, TheTerminalIsGivenBackAfterEscapeSignalsAndACrash) {
  struct Case {
    const char* how;
    int signal;  // 0: the Escape key
    const char* ending;
  } cases[] = {{"Escape", 0, "0"},
               {"SIGTERM", SIGTERM, "143"},
               {"SIGHUP", SIGHUP, "129"},
               {"SIGINT", SIGINT, "130"},
               {"SIGSEGV (the crash's default action after the terminal is back)", SIGSEGV, "139"}};
  for (const Case& c : cases) {
    fs::remove(dir_ / "status.txt");
    Tmux tmux(GameCommand(dir_), kColumns, kRows);
    Start(tmux);
    // tmux keeps the last of the mouse modes asked for: any motion.
    EXPECT_EQ(tmux.Format(kModes), "1 0 1 0 0 1") << c.how << ": the game's own modes";
    if (c.signal == 0) {
      tmux.SendKeys("Escape");
    } else {
      kill(GamePid(), c.signal);
    }
    EXPECT_EQ(Ending(tmux), c.ending) << c.how;
    EXPECT_EQ(tmux.Format(kModes), kGivenBack) << c.how;
    EXPECT_EQ(Progress().size(), 128u) << c.how;
  }
}

// A terminal that takes nothing (a stalled link): the game never waits for it. Whole frames are
// asked for over and over (each change of size sends the screen anew) and none is read; the
// game still reads its keys, and ends on Escape at once.
TEST_F(TerminalGame, AStalledTerminalNeverHoldsTheGame) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_col = kColumns;
  size.ws_row = kRows;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  const std::string game = (dir_ / "gloamreach").string();
  const std::string errors = (dir_ / "stderr.txt").string();
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd >= 0) dup2(fd, 2);
    close(master);
    close(slave);
    setenv("TERM", "xterm-256color", 1);
    setenv("COLORTERM", "truecolor", 1);
    unsetenv("DISPLAY");
    execl(game.c_str(), game.c_str(), "--terminal", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(slave);
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 200; ++i) {
    size.ws_col = i % 2 ? 60 : kColumns;
    size.ws_row = i % 2 ? 30 : kRows;
    ioctl(master, TIOCSWINSZ, &size);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  ASSERT_EQ(write(master, "\x1b", 1), 1);
  int status = -1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the game did not end on Escape: held by its output";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << Errors();
}

// A fatal error once the game has the terminal: the terminal is given back first, so the
// message stands on the main screen.
TEST_F(TerminalGame, AFatalErrorIsWrittenOnTheTerminalGivenBack) {
  gamerun::WriteBytes(dir_ / "data" / "save.dat", gamerun::Bytes(100, 50));  // cut short
  std::string command = GameCommand(dir_);
  command = command.substr(0, command.find(" 2>")) + "'; echo $? >" + In(dir_, "status.txt") +
            "; exec sleep 600";
  Tmux tmux(command, kColumns, kRows);
  ASSERT_TRUE(tmux.Started());
  EXPECT_EQ(Ending(tmux), "255");
  EXPECT_TRUE(tmux.WaitForText("Error reading from stream")) << tmux.LastScreen();
  EXPECT_EQ(tmux.Format(kModes), kGivenBack);
}

TEST_F(TerminalGame, WithoutAUsableTerminalTheErrorNamesWhatIsMissing) {
  // Standard output into a file: no terminal to draw in.
  const std::string redirected =
      "cd / && env -u DISPLAY TERM=xterm " + ShellQuote((dir_ / "gloamreach").string()) +
      " --terminal >/dev/null 2>" + ShellQuote((dir_ / "stderr.txt").string());
  EXPECT_EQ(WEXITSTATUS(std::system(("timeout 20 sh -c " + ShellQuote(redirected)).c_str())), 255);
  EXPECT_EQ(Errors(), "Cannot run in the terminal: standard output is not a terminal\n");

  Tmux tmux(GameCommand(dir_, " --terminal", "dumb"), kColumns, kRows);
  ASSERT_TRUE(tmux.Started());
  EXPECT_EQ(Ending(tmux), "255");
  EXPECT_EQ(Errors(),
            "Cannot run in the terminal: TERM=dumb: the terminal cannot move its cursor\n");
  EXPECT_EQ(tmux.Format(kModes), kGivenBack);
}

}  // namespace
