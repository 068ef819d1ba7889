#!/usr/bin/python3
"""The game as a screen reader gets it over AT-SPI: a pyatspi client in a private D-Bus session
(run under dbus-run-session by tests/game/atspi_e2e_test.cpp, which passes the game and where
its cells are). It starts the game, reads its tree (roles, names, states, extents inside the
window), follows the focus events Tab sends (X key presses by xdotool) and a screen reader's own
focus request, and makes a discovery by actions alone, reading the message and the new count;
then checks that a game started with NO_AT_BRIDGE=1 stays off the bus. Prints the trees of the categories screen and of a message. Every wait has a time limit; any
failure ends the run with status 1 and the reason.

  atspi_client.py GAME CELLW CELLH [--timing]

--timing prints the round trips of requests (bench/atspi_round_trip.sh) instead of the checks.
"""
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

STEP_S = 30
MAGMA = 'Combination resulted in Magma (Fluid). Your game has been autosaved.'
SHOWN_STATES = ('focusable', 'focused', 'selected', 'active', 'modal')


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def serve(seconds):
    """Runs this client's main loop (where events arrive) for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.005)


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def extents(node, coords=pyatspi.DESKTOP_COORDS):
    e = node.queryComponent().getExtents(coords)
    return (e.x, e.y, e.width, e.height)


def printed(node, depth=0):
    states = [pyatspi.stateToString(s) for s in node.getState().getStates()]
    shown = [s for s in states if s in SHOWN_STATES]
    line = f'{"  " * depth}{node.getRoleName()} "{node.name}"'
    if node.description:
        line += f' description="{node.description}"'
    if shown:
        line += ' [' + ', '.join(shown) + ']'
    if node.getRole() != pyatspi.ROLE_APPLICATION:
        line += ' at %d,%d %dx%d' % extents(node, pyatspi.WINDOW_COORDS)
    return '\n'.join([line] + [printed(c, depth + 1) for c in node if c is not None])


def wait_for(what, found, seconds=STEP_S):
    end = time.monotonic() + seconds
    while True:
        result = found()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure(f'{what}: not within {seconds} s')
        serve(0.05)


def find(app, role, name):
    """The first node of `role` whose name is `name` or starts with it followed by a comma; None
    also when the tree changed while it was read (an object gone meanwhile), to be read again."""
    try:
        for node in nodes(app):
            if node.getRole() == role and (node.name == name or node.name.startswith(name + ',')):
                return node
    except GLib.Error:
        pass
    return None


def wait_node(app, role, name):
    return wait_for(f'{pyatspi.Role(role)} "{name}"', lambda: find(app, role, name))


def click(app, name):
    button = wait_node(app, pyatspi.ROLE_PUSH_BUTTON, name)
    action = button.queryAction()
    check(action.getName(0) == 'click', f'{name}: action {action.getName(0)}')
    check(action.doAction(0), f'{name}: click refused')


class Game:
    def __init__(self, path, env=None, on_bus=True):
        self.process = subprocess.Popen([path], stderr=subprocess.DEVNULL, env=env)
        self.window = wait_for('the game window', self.find_window)
        self.app = wait_for('the game on the accessibility bus', self.find_app) if on_bus else None
        subprocess.run(['xdotool', 'windowfocus', '--sync', self.window], timeout=STEP_S,
                       check=True)

    def find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:  # an application that went away meanwhile
                pass
        return None

    def find_window(self):
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid',
                                str(self.process.pid)], capture_output=True, text=True,
                               timeout=STEP_S)
        return found.stdout.split()[0] if found.stdout.split() else None

    def key(self, name):
        subprocess.run(['xdotool', 'key', '--delay', '80', name], timeout=STEP_S, check=True)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=STEP_S)


class Events:
    """The events of one kind from the game, as (name of the source, detail, text)."""

    def __init__(self, kind):
        self.kind = kind
        self.seen = []
        pyatspi.Registry.registerEventListener(self.heard, kind)

    def heard(self, event):
        try:
            self.seen.append((event.source.name, event.detail1, str(event.any_data)))
        except Exception:
            self.seen.append(('?', event.detail1, ''))

    def names(self, detail=1):
        return [name for name, d, _ in self.seen if d == detail]

    def stop(self):
        pyatspi.Registry.deregisterEventListener(self.heard, self.kind)


def read_the_tree(game, cellw, cellh):
    app = game.app
    wait_node(app, pyatspi.ROLE_LABEL, 'Found: 4 / 128')
    print('The categories screen:')
    print(printed(app))
    frames = [c for c in app]
    check(len(frames) == 1 and frames[0].getRole() == pyatspi.ROLE_FRAME, 'one frame')
    frame = frames[0]
    check(frame.name == 'Gloamreach', f'the frame is named by the title: "{frame.name}"')
    for name in ['Energy', 'Fluid', 'Earth', 'Air', 'Hint', 'Overview', 'Combine']:
        button = find(app, pyatspi.ROLE_PUSH_BUTTON, name)
        check(button is not None, f'button {name}')
        states = button.getState()
        check(states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING)
              and not states.contains(pyatspi.STATE_FOCUSED), f'{name}: states')
    check(find(app, pyatspi.ROLE_LABEL, 'first slot: empty, active') is not None, 'first slot')
    check(find(app, pyatspi.ROLE_LABEL, 'first slot: empty').getState().contains(pyatspi.STATE_ACTIVE),
          'the first slot is the active one')
    check(find(app, pyatspi.ROLE_LABEL, 'second slot: empty') is not None, 'second slot')
    count = find(app, pyatspi.ROLE_LABEL, 'Found: 4 / 128').queryText()
    check(count.getText(0, -1) == 'Found: 4 / 128', 'the count is text to read')
    # Energy is drawn at cell (4, 5), its sign, a blank and six letters.
    energy = find(app, pyatspi.ROLE_PUSH_BUTTON, 'Energy')
    check(extents(energy, pyatspi.WINDOW_COORDS) == (4 * cellw, 5 * cellh, 8 * cellw, cellh),
          f'Energy in the window: {extents(energy, pyatspi.WINDOW_COORDS)}')
    fx, fy, fw, fh = extents(frame)
    check(fw > 0 and fh > 0, 'the frame has the window size')
    for node in nodes(frame):
        x, y, w, h = extents(node)
        wx, wy, _, _ = extents(node, pyatspi.WINDOW_COORDS)
        check((x - fx, y - fy) == (wx, wy), f'{node.name}: screen and window places agree')
        check(fx <= x and fy <= y and x + w <= fx + fw and y + h <= fy + fh,
              f'{node.name} inside the window')


def follow_tab_and_focus_requests(game):
    focus = Events('object:state-changed:focused')
    for _ in range(3):
        game.key('Tab')
    wait_for('three focus events from Tab', lambda: len(focus.names()) >= 3)
    serve(0.3)
    check(focus.names() == ['Energy', 'Fluid', 'Earth'], f'focus followed Tab: {focus.seen}')
    # A screen reader's own request moves the program's focus, which tells it back.
    air = find(game.app, pyatspi.ROLE_PUSH_BUTTON, 'Air')
    check(air.queryComponent().grabFocus(), 'grabFocus on Air')
    wait_for('the focus on Air', lambda: focus.names()[-1:] == ['Air'])
    check(air.getState().contains(pyatspi.STATE_FOCUSED), 'Air focused')
    check(not find(game.app, pyatspi.ROLE_PUSH_BUTTON, 'Earth').getState().contains(
        pyatspi.STATE_FOCUSED), 'Earth no longer focused')
    focus.stop()


def discover_by_actions(game):
    app = game.app
    announced = Events('object:announcement')
    shown = Events('object:state-changed:showing')
    click(app, 'Energy')
    wait_node(app, pyatspi.ROLE_PUSH_BUTTON, 'Fire')
    click(app, 'Fire')
    wait_node(app, pyatspi.ROLE_LABEL, 'first slot: Fire')
    click(app, 'Return')
    wait_node(app, pyatspi.ROLE_PUSH_BUTTON, 'Earth')
    click(app, 'Earth')
    wait_node(app, pyatspi.ROLE_PUSH_BUTTON, 'Stone')
    click(app, 'Stone')
    wait_node(app, pyatspi.ROLE_LABEL, 'second slot: Stone')
    click(app, 'Combine')
    alert = wait_node(app, pyatspi.ROLE_ALERT, MAGMA)
    wait_for('the message announced', lambda: announced.seen)
    serve(0.3)
    print('A message:')
    print(printed(alert.parent))
    check(find(alert, pyatspi.ROLE_LABEL, MAGMA) is not None, 'the message is text in the alert')
    check(find(alert, pyatspi.ROLE_PUSH_BUTTON, 'Ok') is not None, 'the alert holds Ok')
    check(alert.getState().contains(pyatspi.STATE_MODAL), 'the alert is modal')
    check([text for _, _, text in announced.seen] == [MAGMA], f'announced: {announced.seen}')
    notification = find(app, pyatspi.ROLE_NOTIFICATION, MAGMA)
    check(notification is not None, 'the message shown as a notification')
    check((MAGMA, 1) in [(n, d) for n, d, _ in shown.seen], f'showing: {shown.seen}')
    check(find(app, pyatspi.ROLE_PUSH_BUTTON, 'Ok').getState().contains(pyatspi.STATE_FOCUSED),
          'the focus on the message\'s Ok')
    click(app, 'Ok')
    wait_node(app, pyatspi.ROLE_LABEL, 'Found: 5 / 128')
    check(find(app, pyatspi.ROLE_ALERT, MAGMA) is None, 'the message went')
    check(find(app, pyatspi.ROLE_NOTIFICATION, MAGMA) is None, 'the notification went')
    announced.stop()
    shown.stop()


def stays_off_with_no_at_bridge(path):
    """NO_AT_BRIDGE=1: the game runs in the same session but never joins the bus."""
    game = Game(path, dict(os.environ, NO_AT_BRIDGE='1'), on_bus=False)
    try:
        serve(3.0)  # well past the first screen
        check(game.find_app() is None, 'with NO_AT_BRIDGE=1 the game is on the bus')
    finally:
        game.end()


def round_trips(game):
    """Milliseconds of a screen reader's requests: a read of a control's place (answered by the
    bridge alone) and a focus request until the focus event is back (through the program's
    pass), as the median of several."""
    app = game.app
    energy = wait_node(app, pyatspi.ROLE_PUSH_BUTTON, 'Energy')
    reads = []
    for _ in range(40):
        start = time.perf_counter()
        extents(energy)
        reads.append((time.perf_counter() - start) * 1000)
        serve(0.013)
    focus = Events('object:state-changed:focused')
    trips = []
    for k in range(20):
        target = find(app, pyatspi.ROLE_PUSH_BUTTON, ['Fluid', 'Earth'][k % 2])
        before = len(focus.names())
        start = time.perf_counter()
        target.queryComponent().grabFocus()
        wait_for('the focus event', lambda: len(focus.names()) > before, 5)
        trips.append((time.perf_counter() - start) * 1000)
        serve(0.05)
    focus.stop()
    reads.sort()
    trips.sort()
    print(f'property read: median {reads[len(reads) // 2]:.2f} ms, worst {reads[-1]:.2f} ms')
    print(f'focus request to focus event: median {trips[len(trips) // 2]:.1f} ms, '
          f'worst {trips[-1]:.1f} ms')


def main():
    path, cellw, cellh = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    timing = '--timing' in sys.argv[4:]
    signal.alarm(300)  # the whole run, whatever hangs
    game = Game(path)
    try:
        if timing:
            round_trips(game)
            return 0
        read_the_tree(game, cellw, cellh)
        follow_tab_and_focus_requests(game)
        discover_by_actions(game)
        game.end()
        stays_off_with_no_at_bridge(path)
        print('passed')
        return 0
    except (Failure, AttributeError, LookupError) as failure:
        print(f'FAILED: {failure}')
        try:
            print(printed(game.app))
        except Exception:
            pass
        return 1
    finally:
        game.end()


if __name__ == '__main__':
    sys.exit(main())
