#!/usr/bin/env python3
"""Plays first-match.xplay through xplay, with eyes for its two blind sections.

    docs/screenshots/first-match-eyes.py --out OUT -- build/horde --data-dir "$(mktemp -d)" \\
        --windowed --size 1280x720

Every line of the script goes to ../shared/tools/xplay as it stands, except the sections between
"# --- hunt: begin ---" and "# --- hunt: end ---" and between "# --- leave: begin ---" and
"# --- leave: end ---". Those it plays itself, a few times a second, from a picture of the
minimap (north up, the boss in the middle): it reads the boss's facing from the red arrowhead
beside its mark and the humans from the white dots beyond it, and steers with W, W+A and
W+D, which with Direct steering turn the boss towards a side of the view as it goes. The hunt
runs at the nearest human for HUNT_SECONDS, turning aside for a moment when a wall holds it up;
the leave runs away from the green guide line, out of the safe circle, until the result shows or
LEAVE_SECONDS pass. Humans flee and the bots hunt them too, so a run bites none to a handful.
Needs only Python 3 and ImageMagick's convert (which xplay needs anyway), at 1280 x 720.
"""
import math
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
XPLAY = os.path.join(HERE, "..", "..", "..", "shared", "tools", "xplay")
SCRIPT = os.path.join(HERE, "first-match.xplay")
HUNT_SECONDS = 75.0
LEAVE_SECONDS = 120.0
# The minimap's picture on a 1280 x 720 screen, and the boss's mark in its middle.
MAP_LEFT, MAP_TOP, MAP_SIZE = 1059, 213, 200
CENTRE = MAP_SIZE / 2
ARROW_REACH = 30.0  # pixels from the middle within which the facing marker's arrowhead lies
ARROW_PIXELS = 40  # fewer red pixels than this there: no marker seen
MARK_RADIUS = 11.0  # the boss's own mark and its ring
# A pixel of the result's PLAY AGAIN button, in the game's accent red, once the result shows.
RESULT_PROBE = (400, 600)
# The green top edge of the hints' panel, and the band where the first of two lines of a hint's
# text lies (a one-line hint, the bite's, leaves it empty).
HINT_PROBE = (640, 593)
FIRST_LINE_BAND = (300, 612, 680, 16)  # left, top, width, height


def read_ppm(png, crop):
    w, h, x, y = crop
    data = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
                          check=True, capture_output=True).stdout
    # P6, width height, maxval, then the bytes; convert writes each header field on its own line.
    fields = data.split(b"\n", 3)
    return fields[3]


def bearing(dx, dy):
    """Degrees clockwise from north (up on the minimap) of a step right dx, down dy."""
    return math.degrees(math.atan2(dx, -dy))


def wrap(a):
    return (a + 180.0) % 360.0 - 180.0


def blobs(points):
    """Groups 4-connected points; each group as its list of points."""
    seen, groups = set(), []
    for start in points:
        if start in seen:
            continue
        stack, group = [start], []
        seen.add(start)
        while stack:
            p = stack.pop()
            group.append(p)
            for q in ((p[0] + 1, p[1]), (p[0] - 1, p[1]), (p[0], p[1] + 1), (p[0], p[1] - 1)):
                if q in points and q not in seen:
                    seen.add(q)
                    stack.append(q)
        groups.append(group)
    return groups


def look(png):
    """The boss's facing, the (distance, bearing) of the humans nearest first, the guide line's
    bearing; each None (or empty) when the minimap does not show it."""
    px = read_ppm(png, (MAP_SIZE, MAP_SIZE, MAP_LEFT, MAP_TOP))

    def rgb(x, y):
        i = 3 * (int(round(y)) * MAP_SIZE + int(round(x)))
        return px[i], px[i + 1], px[i + 2]

    # The facing marker: an arrowhead in the accent red just beyond the boss's mark. Its pixels'
    # middle lies along the facing; the reddened map outside the circle is far duller.
    sx = sy = 0.0
    count = 0
    for y in range(int(CENTRE - ARROW_REACH), int(CENTRE + ARROW_REACH) + 1):
        for x in range(int(CENTRE - ARROW_REACH), int(CENTRE + ARROW_REACH) + 1):
            if not MARK_RADIUS - 3.0 <= math.hypot(x - CENTRE, y - CENTRE) <= ARROW_REACH:
                continue
            r, g, b = rgb(x, y)
            if r >= 170 and g <= 80 and b <= 80:
                sx += x - CENTRE
                sy += y - CENTRE
                count += 1
    facing = bearing(sx, sy) if count >= ARROW_PIXELS else None
    dots = []
    if facing is not None:
        a = math.radians(facing)
        dots = [(CENTRE + r * math.sin(a), CENTRE - r * math.cos(a)) for r in (12.0, 18.0, 24.0)]

    pale, green = set(), []
    for y in range(MAP_SIZE):
        for x in range(MAP_SIZE):
            r, g, b = rgb(x, y)
            if g > 170 and r < 150 and b < 150:
                green.append((x - CENTRE, y - CENTRE))
            # Humans are white dots, reddened outside the circle; road paint is pale too.
            if not (r >= 222 and g >= 185 and b >= 185 and abs(g - b) <= 12):
                continue
            if math.hypot(x - CENTRE, y - CENTRE) < MARK_RADIUS:
                continue
            if any(math.hypot(x - dx, y - dy) <= 5 for dx, dy in dots):
                continue
            pale.add((x, y))
    humans = []
    for group in blobs(pale):
        xs = [p[0] for p in group]
        ys = [p[1] for p in group]
        w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        # A dot is round and small; stripes and dashes are long.
        if not (2 <= w <= 9 and 2 <= h <= 9 and abs(w - h) <= 2 and len(group) >= 0.5 * w * h):
            continue
        cx = sum(xs) / len(xs) - CENTRE
        cy = sum(ys) / len(ys) - CENTRE
        humans.append((math.hypot(cx, cy), bearing(cx, cy)))
    line = bearing(sum(p[0] for p in green), sum(p[1] for p in green)) if len(green) >= 5 else None
    return facing, sorted(humans), line


def pixel(png, at):
    r, g, b = read_ppm(png, (1, 1, at[0], at[1]))[:3]
    return r, g, b


def result_shown(png):
    r, g, b = pixel(png, RESULT_PROBE)
    return r > 170 and g < 60 and b < 60


def hint_shown(png):
    r, g, b = pixel(png, HINT_PROBE)
    return g > 200 and r > 130 and b < 150


def two_lines(png):
    left, top, width, height = FIRST_LINE_BAND
    px = read_ppm(png, (width, height, left, top))
    return sum(1 for i in range(0, len(px) - 2, 3) if min(px[i], px[i + 1], px[i + 2]) >= 220) >= 30


class Player:
    def __init__(self, out, command):
        self.out = out
        self.proc = subprocess.Popen([XPLAY, "--size", "1280x720", "--out", out, "-", "--"] + command,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.held = set()
        self.frame = 0
        self.kept = set()

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def shot(self, name):
        """Takes a shot and waits until xplay has written it."""
        self.send(f"shot {name}")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise SystemExit("xplay ended early; see " + os.path.join(self.out, "program.log"))
            print(line.rstrip(), flush=True)
            if line.strip().endswith(f"/{name}.png"):
                return os.path.join(self.out, f"{name}.png")

    def hold(self, keys):
        for k in sorted(self.held - keys):
            self.send(f"keyup {k}")
        for k in sorted(keys - self.held):
            self.send(f"keydown {k}")
        self.held = set(keys)

    def keep_hints(self, png):
        """Keeps the first look at the bite hint and at the circle's, under names of their own.
        The steering hint, the other one of two lines, is over before the hunt begins."""
        if not hint_shown(png):
            return
        name = "first-hint-circle" if two_lines(png) else "first-hint-bite"
        if name not in self.kept:
            self.kept.add(name)
            shutil.copy(png, os.path.join(self.out, name + ".png"))
            print(f"eyes: kept {name}", flush=True)

    def forget(self, png):
        # EYES_KEEP=1 keeps every picture the eyes took, to see what they saw.
        if not os.environ.get("EYES_KEEP"):
            os.remove(png)

    def peek(self):
        self.frame += 1
        return self.shot(f"eyes-{self.frame:04d}")

    def steer_to(self, facing, target):
        turn = wrap(target - facing)
        if abs(turn) < 20:
            self.hold({"w"})
        elif abs(turn) < 80:
            self.hold({"w", "d" if turn > 0 else "a"})
        else:
            self.hold({"d" if turn > 0 else "a"})

    def hunt(self):
        end = time.time() + HUNT_SECONDS
        track = []  # the chased human's distance at each look
        detour = 0
        side = "d"
        while time.time() < end:
            png = self.peek()
            facing, humans, _ = look(png)
            self.keep_hints(png)
            self.forget(png)
            print(f"eyes: facing {facing} humans {humans[:3]}", flush=True)
            if detour > 0:
                # Pressed against a wall: off to one side for a moment, then on again.
                detour -= 1
                self.hold({"w", side})
                continue
            if facing is None or not humans:
                self.hold({"w"})
                track.clear()
                continue
            track = (track + [humans[0][0]])[-12:]
            if len(track) == 12 and max(track) - min(track) < 2.0:
                detour, side, track = 8, ("a" if side == "d" else "d"), []
                continue
            self.steer_to(facing, humans[0][1])
        self.hold(set())
        self.shot("first-hunt-end")

    def leave(self):
        end = time.time() + LEAVE_SECONDS
        while time.time() < end:
            png = self.peek()
            if result_shown(png):
                self.forget(png)
                break
            facing, _, line = look(png)
            self.keep_hints(png)
            self.forget(png)
            if facing is None or line is None:
                self.hold({"w"})
            else:
                self.steer_to(facing, wrap(line + 180.0))
            time.sleep(0.2)
        self.hold(set())


def main():
    args = sys.argv[1:]
    out = "."
    if args[:1] == ["--out"]:
        out, args = args[1], args[2:]
    if args[:1] != ["--"] or len(args) < 2:
        sys.exit(__doc__)
    os.makedirs(out, exist_ok=True)
    player = Player(out, args[1:])
    section = None
    with open(SCRIPT) as script:
        for raw in script:
            line = raw.strip()
            if line.startswith("# --- ") and line.endswith(": begin ---"):
                section = line[len("# --- "):-len(": begin ---")]
                getattr(player, section)()
                continue
            if line.startswith("# --- ") and line.endswith(": end ---"):
                section = None
                continue
            if section or not line or line.startswith("#"):
                continue
            if line.startswith("shot "):
                if line.split()[1] not in player.kept:
                    player.shot(line.split()[1])
            else:
                player.send(line)
    player.proc.stdin.close()
    for line in player.proc.stdout:
        print(line.rstrip(), flush=True)
    player.proc.wait()


if __name__ == "__main__":
    main()
