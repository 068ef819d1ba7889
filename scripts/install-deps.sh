#!/usr/bin/env bash
# Installs the Debian packages this project needs to build, run and test natively.
#   bash scripts/install-deps.sh         the native build and its whole test suite
#   bash scripts/install-deps.sh --all   also what the fuzz targets need (clang, libFuzzer)
# The web and Windows builds install their own (scripts/web/deps.sh, scripts/windows/deps.sh).
# Runs apt-get only when something is missing, so repeated runs cost nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev  # bench/terminal_bench.cpp only: ncurses, the terminal port's reference
  libsdl2-dev libpng-dev zlib1g-dev
  libgl1-mesa-dev libgl1-mesa-dri libglx-mesa0
  xvfb xdotool
  tmux  # the terminal emulator the terminal port's tests run the programs in
  openssh-server openssh-client  # the game over SSH: the test's own sshd on a local port
  xterm fonts-dejavu-core  # the game in a real terminal under Xvfb, with a font for its glyphs
  openbox  # a real window manager under Xvfb, for the tests that resize and maximise windows
  xfonts-base  # core X fonts: without them no message box can open under Xvfb
  xfonts-75dpi  # SDL's message box asks for a 12-point font, which only these sizes hold
  dpkg-dev file  # the Debian packages: dpkg-shlibdeps finds their Depends, CPack needs file
  libatk1.0-dev libatk-bridge2.0-dev  # the bridge to screen readers: ATK and its AT-SPI bridge
  # The screen-reader tests (tests/game/atspi_e2e, orca_e2e): a private D-Bus session
  # (dbus-run-session) that starts the accessibility bus and its registry on demand, a pyatspi
  # client, and Orca speaking through speech-dispatcher's generic module, which opens a sound
  # device though it plays nothing (ALSA's null one, from the audio plugins).
  dbus-daemon at-spi2-core python3-pyatspi
  orca speech-dispatcher speech-dispatcher-audio-plugins
)
case "${1:-}" in
  --all)
    packages+=(
      clang libclang-rt-dev  # the fuzz targets: libFuzzer and the sanitizer runtimes
      llvm  # llvm-symbolizer, for source lines in sanitizer reports
    )
    ;;
  '') ;;
  *) echo "usage: $0 [--all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
