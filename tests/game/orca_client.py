#!/usr/bin/python3
"""The game played with Orca by the keyboard alone, Orca's speech written to a file: run under
dbus-run-session by tests/game/orca_e2e_test.cpp. Starts speech-dispatcher with a private
configuration whose only output module is the generic one writing each spoken text to a file (no
sound device: ALSA's null one), then Orca with a private home, then the game; presses X keys with
xdotool as a player would (Tab, Enter), reading what Orca said after each to know where the focus
is, and makes a discovery. Passes when the controls' names and the message's words were spoken.
Prints every line Orca spoke. Every wait has a time limit.

  orca_client.py GAME WORKDIR
"""
import os
import signal
import subprocess
import sys
import time

STEP_S = 20
MAGMA = 'Combination resulted in Magma (Fluid). Your game has been autosaved.'


class Failure(Exception):
    pass


class Speech:
    """What Orca spoke, as the lines of the file, and how much of it was read already."""

    def __init__(self, path):
        self.path = path
        self.read = 0

    def lines(self):
        try:
            with open(self.path, encoding='utf-8', errors='replace') as spoken:
                return [line.rstrip('\n') for line in spoken]
        except FileNotFoundError:
            return []

    def wait_for(self, words, seconds=STEP_S):
        """Waits until a line not read yet holds `words`; marks everything up to it read."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            lines = self.lines()
            for k in range(self.read, len(lines)):
                if words in lines[k]:
                    self.read = k + 1
                    return True
            time.sleep(0.05)
        return False

    def settle(self, seconds=0.6):
        time.sleep(seconds)
        self.read = len(self.lines())


def write_config(work, spoken):
    config = os.path.join(work, 'speechd')
    os.makedirs(os.path.join(config, 'modules'), exist_ok=True)
    with open(os.path.join(config, 'speechd.conf'), 'w') as conf:
        conf.write('LogLevel 3\n'
                   f'LogDir "{work}"\n'
                   'AddModule "file" "sd_generic" "file.conf"\n'
                   'DefaultModule file\n'
                   'DefaultLanguage "en"\n'
                   # The module opens a sound device although it plays nothing: the null one.
                   'AudioOutputMethod "alsa"\n'
                   'AudioALSADevice "null"\n')
    with open(os.path.join(config, 'modules', 'file.conf'), 'w') as conf:
        conf.write(f'GenericExecuteSynth "echo \\\'$DATA\\\' >> {spoken}"\n'
                   'GenericLanguage "en" "en" "utf-8"\n'
                   'AddVoice "en" "MALE1" "default"\n')
    return config


def private_environment(work):
    home = os.path.join(work, 'home')
    runtime = os.path.join(work, 'run')
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ)
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, '.config'),
               XDG_DATA_HOME=os.path.join(home, '.local', 'share'),
               XDG_CACHE_HOME=os.path.join(home, '.cache'))
    return env


def key(name):
    subprocess.run(['xdotool', 'key', name], timeout=STEP_S, check=True)


def press_until_spoken(speech, name, words, presses=1):
    for _ in range(presses):
        key(name)
        if speech.wait_for(words, 3 if presses > 1 else STEP_S):
            return
    raise Failure(f'after {name}: "{words}" was not spoken')


def play(game_path, speech):
    game = subprocess.Popen([game_path], stderr=subprocess.DEVNULL)
    try:
        window = None
        end = time.monotonic() + STEP_S
        while not window and time.monotonic() < end:
            found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(game.pid)],
                                   capture_output=True, text=True, timeout=STEP_S)
            window = found.stdout.split()[0] if found.stdout.split() else None
            time.sleep(0.2)
        if not window:
            raise Failure('no game window')
        subprocess.run(['xdotool', 'windowfocus', '--sync', window], timeout=STEP_S, check=True)
        time.sleep(1.5)  # the first screen named and on the bus
        speech.settle()
        # Orca's own command (Orca key + H: learn mode, left with Escape) is Orca's alone: the
        # game sees neither H (a hint) nor Escape (the end of the game).
        key('Insert+h')
        if not speech.wait_for('learn mode'):
            raise Failure('Orca did not hear its own command')
        key('Escape')
        speech.wait_for('xiting learn mode', 5)
        time.sleep(1.0)
        if game.poll() is not None:
            raise Failure('the game ended: it was given the Escape Orca kept')
        if any('Something new can be made' in line for line in speech.lines()):
            raise Failure('the game was given the H Orca kept: it showed a hint')
        speech.settle()
        press_until_spoken(speech, 'Tab', 'Energy push button')
        press_until_spoken(speech, 'Return', 'Fire push button')  # the category's first element
        key('Return')  # Fire into the first slot
        time.sleep(0.8)
        press_until_spoken(speech, 'Tab', 'Return push button', presses=20)
        press_until_spoken(speech, 'Return', 'push button')  # back on the categories
        press_until_spoken(speech, 'Tab', 'Earth push button', presses=20)
        press_until_spoken(speech, 'Return', 'Stone push button')
        key('Return')  # Stone into the second slot
        time.sleep(0.8)
        press_until_spoken(speech, 'Tab', 'Combine push button', presses=20)
        press_until_spoken(speech, 'Return', 'Magma')
        time.sleep(1.0)  # the rest of the message
        key('Return')  # Ok
        if not speech.wait_for('Combine push button'):  # the focus back where it was
            raise Failure('the focus did not come back to Combine after the message')
    finally:
        game.kill()
        game.wait(timeout=STEP_S)


def main():
    game_path, work = sys.argv[1], sys.argv[2]
    signal.alarm(400)  # the whole run, whatever hangs
    spoken = os.path.join(work, 'spoken.txt')
    env = private_environment(work)
    config = write_config(work, spoken)
    pidfile = os.path.join(work, 'speechd.pid')
    subprocess.run(['speech-dispatcher', '-d', '-C', config, '-t', '0', '-P', pidfile,
                    '-c', 'unix_socket', '-S', 'default', '-L', work], env=env, timeout=STEP_S,
                   check=True)
    orca = subprocess.Popen(['orca', '--replace'], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    speech = Speech(spoken)
    status = 1
    try:
        if not speech.wait_for('Screen reader on', 60):
            raise Failure('Orca did not start speaking')
        play(game_path, speech)
        lines = speech.lines()
        words = ' '.join(' '.join(lines).split())  # a long text is spoken in sentences
        missing = [w for w in ['Energy', 'Fire', 'Return', 'Earth', 'Stone', 'Combine', 'Ok',
                               MAGMA] if w not in words]
        if missing:
            raise Failure(f'not spoken: {missing}')
        status = 0
    except Failure as failure:
        print(f'FAILED: {failure}')
    finally:
        print('Orca spoke:')
        for line in speech.lines():
            print(f'  {line}')
        orca.terminate()
        try:
            orca.wait(timeout=10)
        except subprocess.TimeoutExpired:
            orca.kill()
        try:
            with open(pidfile) as pid:
                os.kill(int(pid.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
    if status == 0:
        print('passed')
    return status


if __name__ == '__main__':
    sys.exit(main())
