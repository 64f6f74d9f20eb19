#!/usr/bin/env python3
"""Writes every obstacle pattern (start/, easy/, normal/, hard/, fever/) and pattern_files.cmake
beside this file. A developer tool the build never runs: commit what it writes.

Coordinates are the pattern's own: x from -5.4 to 5.4 (the side walls stand just outside), y
from 0 (the slot) to 50. The frog is 0.9 across, so solid pieces leave 1.5 or more between
them, or touch each other or a wall. A pattern may show mirrored: movers patrol between limits
that mirror onto themselves."""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
POOLS = ["start", "easy", "normal", "hard", "fever"]

# Sorting orders: terrain behind blocks, hazards and movers over them, coins on top.
ORDER_TERRAIN, ORDER_BLOCK, ORDER_PLANT, ORDER_HAZARD, ORDER_MOVER, ORDER_COIN = 1, 2, 3, 4, 5, 6
# What makes a piece deadly: the trigger's Death, and the one look every hazard shares (the
# art's coral fill and black outline, breathing through the "hazard" clip).
DEADLY = ({"type": "Death"}, {"type": "Animator", "controller": "hazard"})

# Terrain paths stay this far in: the 0.48 edge strip reaches up to 0.48 past a corner.
ROCK_REACH = 4.9

BLOCKS = {"1x1": (1, 1), "2x1": (2, 1), "3x1": (3, 1), "1x3": (1, 3)}

# Jumping block powers (the frog's mass is 1: the power is the speed it leaves with).
JUMP_SHORT, JUMP_MID, JUMP_LONG = 18, 22, 26


def obj(name, pos, comps=None, children=None, rot=None):
    o = {"name": name}
    t = {"position": [round(pos[0], 3), round(pos[1], 3), 0]}
    if rot:
        t["rotation"] = [0, 0, rot]
    o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def sprite(name, order):
    return {"type": "SpriteRenderer", "sprite": name, "sortingOrder": order}


class Pattern:
    """One template; pieces get numbered names so that references stay unique."""

    def __init__(self, name):
        self.name = name
        self.children = []
        self.counts = {}

    def _name(self, kind):
        n = self.counts.get(kind, 0)
        self.counts[kind] = n + 1
        return "%s_%d" % (kind, n)

    def add(self, kind, pos, comps=None, children=None, rot=None):
        o = obj(self._name(kind), pos, comps, children, rot)
        self.children.append(o)
        return o

    # ---- Solid pieces ----
    def block(self, x, y, size="3x1", rot=None, movers=()):
        w, h = BLOCKS[size]
        return self.add("Block", (x, y), [sprite("block_" + size, ORDER_BLOCK),
                                          {"type": "BoxCollider2D", "size": [w, h]}] +
                        list(movers), rot=rot)

    def log(self, x, y, rot=None, movers=()):
        return self.add("Log", (x, y), [sprite("block_log", ORDER_BLOCK),
                                        {"type": "BoxCollider2D", "size": [3, 0.7]}] +
                        list(movers), rot=rot)

    def ball(self, x, y, movers=()):
        return self.add("Ball", (x, y), [sprite("block_round", ORDER_BLOCK),
                                         {"type": "CircleCollider2D", "radius": 0.5}] +
                        list(movers))

    def rock(self, x, y, points, reef=False):
        """Terrain from a closed path around (x, y). Points past ROCK_REACH are pulled in, so
        the edge strip drawn along the path (centred on it, longer at corners) stays in the
        frame; the sliver left by the wall is too narrow for the frog."""
        points = [(round(max(-ROCK_REACH, min(ROCK_REACH, x + px)) - x, 3), py)
                  for px, py in points]
        return self.add("Rock", (x, y), [
            {"type": "PathTerrain", "points": [list(p) for p in points], "fill": 2,
             "fillTexture": "terrain_fill_reef" if reef else "terrain_fill_stone",
             "fillTextureScale": 2,
             "edgeSprite": "terrain_edge_rock" if reef else "terrain_edge_moss",
             "edgeWidth": 0.48, "collider": 1, "sortingOrder": ORDER_TERRAIN},
            {"type": "PolygonCollider2D"}])

    def rotor(self, x, y, speed=40):
        """A bar spinning about its centre: 3.2 long, so it sweeps a circle of radius 1.6."""
        return self.add("Rotor", (x, y), [sprite("rotor_bar", ORDER_MOVER),
                                          {"type": "BoxCollider2D", "size": [3.2, 0.48]},
                                          {"type": "ObstacleRotate", "speed": speed}])

    def stone(self, x, y, falling=5, spin=100):
        """A falling stone: solid, it knocks the frog about on its way down and comes to rest on
        the first solid piece below it. Stones wait for the view (see data())."""
        return self.add("Stone", (x, y), [sprite("falling_stone", ORDER_MOVER),
                                          {"type": "CircleCollider2D", "radius": 0.4},
                                          {"type": "FallingObject", "fallingSpeed": falling,
                                           "rotatingSpeed": spin}])

    def falling_urchin(self, x, y, falling=4):
        """An urchin that drops as the view comes near and stays deadly where it lands."""
        return self.add("Urchin", (x, y), [sprite("urchin", ORDER_HAZARD),
                                           {"type": "CircleCollider2D", "radius": 0.5,
                                            "isTrigger": True},
                                           *DEADLY,
                                           {"type": "FallingObject", "fallingSpeed": falling,
                                            "rotatingSpeed": 60}])

    def sweeper(self, y, size="2x1"):
        """A block sweeping the whole width, edge to edge."""
        w, h = BLOCKS[size]
        return self.add("Sweeper", (0, y), [sprite("block_" + size, ORDER_MOVER),
                                            {"type": "BoxCollider2D", "size": [w, h]},
                                            {"type": "MovingObstacle"}])


    def row(self, y, x0, widths, movers=()):
        """Blocks 1 high side by side, touching, from the left edge x0 rightwards."""
        for w in widths:
            self.block(x0 + w / 2, y, "%dx1" % w, movers=movers)
            x0 += w

    def gate(self, y, left, right):
        """A shelf across the whole width, wall to wall but for one opening: `left` and `right`
        are the whole-unit lengths of its two halves (at most 9 together, leaving 1.8 or more)."""
        # Whole blocks against the walls, the short one by the opening: no block ends just
        # short of a wall, where the frog would stick.
        for x0, length, inner_last in ((-5.4, left, True), (5.4 - right, right, False)):
            rest = [length % 3] if length % 3 else []
            whole = [3] * (length // 3)
            self.row(y, x0, whole + rest if inner_last else rest + whole)
        return -5.4 + left, 5.4 - right  # the opening

    # ---- Triggers ----
    def coin(self, x, y):
        return self.add("Coin", (x, y), [
            {"type": "CircleCollider2D", "radius": 0.36, "isTrigger": True},
            {"type": "Animator", "controller": "coin"},
            {"type": "Coin"}], [obj("Face", (0, 0), [sprite("coin", ORDER_COIN)])])

    def coins(self, points):
        for x, y in points:
            self.coin(x, y)

    def coin_rows(self, y0, y1, step, xs):
        """Rows of coins from y0 up to y1, one at each x: a frog crossing a row takes one."""
        y = y0
        while y <= y1 + 1e-6:
            for x in xs:
                self.coin(x, y)
            y += step

    def coin_wheel(self, x, y, radius=1.6, count=6, speed=60):
        """Coins on a turning wheel: an empty hub that spins, the coins its children."""
        coins = []
        for i in range(count):
            a = 2 * math.pi * i / count
            coins.append(obj("Coin_%d" % i, (radius * math.cos(a), radius * math.sin(a)), [
                {"type": "CircleCollider2D", "radius": 0.36, "isTrigger": True},
                {"type": "Animator", "controller": "coin"},
                {"type": "Coin"}], [obj("Face", (0, 0), [sprite("coin", ORDER_COIN)])]))
        return self.add("CoinWheel", (x, y), [{"type": "ObstacleRotate", "speed": speed}], coins)

    def coin_line(self, x0, y0, x1, y1, n):
        for i in range(n):
            t = i / (n - 1) if n > 1 else 0
            self.coin(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    def jumper(self, x, y, power=JUMP_MID, rot=None, movers=(), on_block=True):
        """A springboard: a trigger 1.28 wide that snaps the frog to its centre and throws it
        along its up axis. Given the y of a block 1 high below it (one more than the block's
        centre), it stands on that block; on_block False leaves it floating at y."""
        if on_block:
            y -= 0.2
        name = "Jumper_%d" % self.counts.get("Jumper", 0)
        return self.add("Jumper", (x, y), [
            {"type": "BoxCollider2D", "size": [1.28, 0.9], "offset": [0, 0.2], "isTrigger": True},
            {"type": "JumpingBlock", "jumpingPower": power,
             "particlePoint": "%s/%s/ParticlePoint" % (self.name, name)}] + list(movers), [
            obj("Spring", (0, 0), [{"type": "Animator", "controller": "jumping_block"}], [
                obj("Base", (0, 0), [sprite("jumping_block", ORDER_BLOCK)]),
                obj("Pad", (0, 0.4), [sprite("jumping_block_pad", ORDER_BLOCK)])]),
            obj("ParticlePoint", (0, 0.6))], rot=rot)

    def creeper(self, x, y, kind="a", rot=None):
        """A harmless plant, its foot at (x, y), that waves as the frog passes."""
        return self.add("Creeper", (x, y), [
            {"type": "BoxCollider2D", "size": [0.8, 2.0], "offset": [0, 1.1], "isTrigger": True},
            {"type": "Animator", "controller": "creeper"},
            {"type": "Creeper"},
            {"type": "AnimationPlaybackSpeed", "minSpeed": 0.8, "maxSpeed": 1.25}],
            [obj("Stalk", (0, 0), [sprite("creeper_" + kind, ORDER_PLANT)])], rot=rot)

    def urchin(self, x, y, movers=()):
        return self.add("Urchin", (x, y), [sprite("urchin", ORDER_HAZARD),
                                           {"type": "CircleCollider2D", "radius": 0.5,
                                            "isTrigger": True},
                                           *DEADLY] + list(movers))

    def thorns(self, x, y, rot=None, movers=()):
        """A thorn strip, 2 wide, lying along x unless turned."""
        return self.add("Thorns", (x, y), [sprite("thorn", ORDER_HAZARD),
                                           {"type": "BoxCollider2D", "size": [1.9, 0.45],
                                            "isTrigger": True},
                                           *DEADLY] + list(movers), rot=rot)

    def spikes(self, x, y, rot=None):
        """Spikes on a strip, 2 wide, points up unless turned."""
        return self.add("Spikes", (x, y), [sprite("spike_strip", ORDER_HAZARD),
                                           {"type": "BoxCollider2D", "size": [1.9, 0.5],
                                            "isTrigger": True},
                                           *DEADLY], rot=rot)

    def spike(self, x, y, rot=None):
        return self.add("Spike", (x, y), [sprite("spike", ORDER_HAZARD),
                                          {"type": "BoxCollider2D", "size": [0.5, 0.6],
                                           "isTrigger": True},
                                          *DEADLY], rot=rot)

    # ---- Decorations ----
    def starfish(self, x, y):
        """A starfish turning in place: scenery, no collider."""
        return self.add("Starfish", (x, y), [sprite("starfish", ORDER_PLANT),
                                             {"type": "SceneObjectRotate"}])

    def data(self):
        out = {"name": self.name}
        # Falling pieces wait until the view comes near, and go back up on every new attempt.
        if any(c.get("type") == "FallingObject" for o in self.children
               for c in o.get("components", [])):
            out["components"] = [{"type": "FallingObjectRelease"}]
        out["children"] = self.children
        return out


# ---- Movers (added to a piece's components) ----

def patrol(limit, speed=3.0, left=True):
    """Back and forth along x between -limit and +limit (world x: the same both ways round)."""
    return {"type": "ObstacleMoveHorizontal", "leftEnd": -limit, "rightEnd": limit,
            "speed": speed, "isLeft": left}


def shuttle(forward, backward=0.0, smooth=False, speed=3.0):
    """Back and forth along the piece's up axis; it turns 2 short of each end."""
    return {"type": "ObstacleMoveForwardBack", "forwardEnd": forward, "backwardEnd": backward,
            "isSmooth": smooth, "speed": speed}


def spin(speed):
    return {"type": "ObstacleRotate", "speed": speed}


# ================================================================================================
# Start patterns: stages 1 to 10, one new thing at a time.

def start_patterns():
    out = []

    p = Pattern("01_first_hops")  # blocks only, a wide-open lane
    p.block(-3.9, 10)
    p.block(3.9, 22)
    p.block(-3.9, 34)
    p.rock(0, 44, [(-2, 0), (2, 0), (1.2, 1.6), (-1.2, 1.6)])
    out.append(p)

    p = Pattern("02_coin_steps")  # coins
    for i, y in enumerate([8, 18, 28, 38]):
        x = -3.9 if i % 2 == 0 else 3.9
        p.block(x, y)
        p.coin(x, y + 2)
    p.coin_line(0, 12, 0, 34, 4)
    p.rock(0, 46, [(-1.5, 0), (1.5, 0), (0, 2)])
    out.append(p)

    p = Pattern("03_springboard")  # a jumping block
    p.block(0, 6, "3x1")
    p.jumper(0, 7.0, JUMP_MID)
    p.coin_line(0, 12, 0, 24, 4)
    p.block(-3.9, 20)
    p.block(3.9, 30)
    p.jumper(3.9, 31, JUMP_SHORT)
    p.coin_line(3.9, 35, 3.9, 41, 3)
    p.rock(-3.4, 44, [(-2, 0), (2, 0), (2, 1.0), (-2, 2.0)])
    out.append(p)

    p = Pattern("04_reed_bank")  # creepers: plants that only wave
    p.rock(-3.6, 6, [(-1.8, 0), (1.8, 0), (1.8, 1.2), (-1.8, 1.6)])
    p.creeper(-4.4, 7.4, "a")
    p.creeper(-3.0, 7.3, "b")
    p.block(3.9, 18)
    p.creeper(3.6, 18.5, "a")
    p.coin_line(0, 12, 0, 20, 3)
    p.block(-3.9, 30)
    p.creeper(-4.2, 30.5, "b")
    p.coins([(-3.0, 33), (3.0, 28), (0, 38)])
    p.rock(3.6, 42, [(-1.8, 0), (1.8, 0), (1.8, 1.8), (-1.8, 1.0)], reef=True)
    p.creeper(4.4, 43.6, "a")
    out.append(p)

    p = Pattern("05_urchin_watch")  # the first deadly pieces, far off the lane
    p.block(-4.4, 10, "2x1")
    p.urchin(-4.4, 11.2)
    p.block(4.4, 22, "2x1")
    p.urchin(4.4, 23.2)
    p.block(-4.4, 34, "2x1")
    p.urchin(-4.4, 35.2)
    p.coin_line(0, 8, 0, 40, 5)
    p.rock(0, 46, [(-1.6, 0), (1.6, 0), (0, 2)])
    out.append(p)

    p = Pattern("06_drifting_ledge")  # a block that patrols from side to side
    p.block(-3.9, 8)
    p.block(0, 20, "2x1", movers=[patrol(3.0, 2.5)])
    p.coin_line(-2, 24, 2, 24, 3)
    p.block(3.9, 32)
    p.coins([(3.9, 34), (0, 38)])
    p.rock(-3.6, 44, [(-1.8, 0), (1.8, 0), (1.8, 1.4), (-1.8, 2.0)])
    out.append(p)

    p = Pattern("07_lift")  # a ledge that rides up and down
    p.block(-3.9, 6)
    p.block(3.9, 14, "3x1", movers=[shuttle(10.0, 0.0, speed=2.5)])
    p.coin_line(3.9, 18, 3.9, 26, 3)
    p.block(-3.9, 30, "3x1", movers=[shuttle(9.0, 0.0, smooth=True)])
    p.coins([(-3.9, 34), (0, 28), (0, 40)])
    p.rock(3.6, 44, [(-1.8, 0), (1.8, 0), (1.8, 2.0), (-1.8, 1.2)], reef=True)
    out.append(p)

    p = Pattern("08_windmill")  # a spinning bar, and a starfish turning in place
    p.block(-3.9, 8)
    p.rotor(1.5, 18, 45)
    p.coins([(1.5, 22), (-2.5, 18), (4.4, 12)])
    p.starfish(-4.4, 26)
    p.rotor(-1.5, 32, -45)
    p.coins([(-1.5, 36), (2.8, 32)])
    p.block(3.9, 40)
    p.starfish(3.9, 41.4)
    p.rock(-3.6, 46, [(-1.8, 0), (1.8, 0), (1.0, 1.6), (-1.8, 1.8)])
    out.append(p)

    p = Pattern("09_pebble_fall")  # stones that drop down the stage
    p.block(-3.9, 8)
    p.block(3.9, 18)
    p.stone(-2.0, 40, 4)
    p.stone(2.5, 46, 4)
    p.coin_line(0, 10, 0, 30, 4)
    p.block(-3.9, 30)
    p.coins([(-3.9, 32), (3.9, 20)])
    p.rock(3.4, 44, [(-2, 0), (2, 0), (2, 1.4), (-2, 0.8)])
    out.append(p)

    p = Pattern("10_thorn_gate")  # all together: thorns, a spring, a patrolling block
    p.block(0, 6, "3x1")
    p.jumper(0, 7.0, JUMP_MID)
    p.thorns(-4.4, 14, rot=90)
    p.thorns(4.4, 14, rot=90)
    p.coin_line(0, 12, 0, 22, 3)
    p.block(0, 26, "2x1", movers=[patrol(2.8, 2.5)])
    p.coins([(-3.5, 30), (3.5, 30)])
    p.block(-4.4, 36, "2x1")
    p.spikes(-4.4, 36.75)
    p.block(4.4, 36, "2x1")
    p.spikes(4.4, 36.75)
    p.coin(0, 38)
    p.rock(0, 46, [(-1.6, 0), (1.6, 0), (0, 2)])
    out.append(p)
    return out


# ================================================================================================
# Easy: open lanes with a ledge or two to go round, a few springs, plants, lifts and slow stones;
# now and then one deadly piece on the move (an urchin drifting across, windmills beside urchins).

def easy_patterns():
    out = []

    p = Pattern("easy_ledges")
    p.block(-3.9, 6)
    p.block(2, 16, "2x1")
    p.block(-1, 27)
    p.block(3.9, 38)
    p.rock(-3.6, 44, [(-1.8, 0), (1.8, 0), (1.8, 1.2), (-1.8, 2)])
    p.coins([(0, 10), (0, 21), (-1, 31), (3.9, 40)])
    out.append(p)

    p = Pattern("easy_rock_garden")
    p.rock(-4.2, 8, [(-1.2, -1), (1.2, -1), (1.2, 1), (-1.2, 1.6)])
    p.rock(4.2, 20, [(-1.2, -1), (1.2, -1), (1.2, 1.6), (-1.2, 1)])
    p.rock(0, 33, [(-2, 0), (2, 0), (0, 2.4)], reef=True)
    p.block(0, 46, "2x1")
    p.coins([(-4.2, 11), (4.2, 23), (0, 37), (-2, 46), (2, 46)])
    out.append(p)

    p = Pattern("easy_reed_steps")  # plants that wave on the ledges, one across the middle
    p.block(-3.9, 8)
    p.creeper(-4.4, 8.5, "a")
    p.creeper(-3.2, 8.5, "b")
    p.block(3.9, 20)
    p.creeper(3.4, 20.5, "b")
    p.block(0, 26)
    p.creeper(0.8, 26.5, "a")
    p.creeper(-0.6, 26.5, "b")
    p.block(-3.9, 32)
    p.creeper(-3.9, 32.5, "a")
    p.coins([(0, 12), (-2, 18), (2.5, 29), (0, 38)])
    p.rock(3.6, 44, [(-1.8, 0), (1.8, 0), (1.8, 1.6), (-1.8, 1)], reef=True)
    out.append(p)

    p = Pattern("easy_windmill_pair")  # two windmills turning shut over the middle
    p.block(-3.9, 6)
    p.rotor(-1.7, 18, 45)
    p.rotor(1.7, 18, -45)
    p.urchin(-4.6, 18)
    p.urchin(4.6, 18)
    p.coins([(0, 14), (0, 22)])
    p.block(3.9, 30)
    p.rock(-3.4, 42, [(-2, 0), (2, 0), (2, 1.2), (-2, 2)])
    p.coins([(3.9, 32), (0, 38), (0, 46)])
    out.append(p)

    p = Pattern("easy_spring_start")
    p.block(-3.9, 4)
    p.jumper(-3.9, 5.0, JUMP_MID)
    p.coin_line(-3.9, 10, -3.9, 22, 4)
    p.block(3.9, 24)
    p.jumper(3.9, 25.0, JUMP_SHORT)
    p.coin_line(3.9, 29, 3.9, 37, 3)
    p.block(0, 16, "2x1")
    p.rock(-3.4, 42, [(-2, 0), (2, 0), (2, 1.2), (-2, 2)])
    p.coin(0, 46)
    out.append(p)

    p = Pattern("easy_slow_drift")  # ledges that drift from side to side, an urchin between
    p.block(0, 10, "3x1", movers=[patrol(3.4, 2.0)])
    p.urchin(0, 18, movers=[patrol(4.4, 4.5, left=False)])
    p.block(0, 26, "3x1", movers=[patrol(3.4, 2.0, left=False)])
    p.coins([(-3.5, 14), (3.5, 14), (0, 20), (-3.5, 30), (3.5, 30), (0, 36)])
    p.rock(0, 44, [(-2, 0), (2, 0), (1, 1.8), (-1, 1.8)])
    out.append(p)

    p = Pattern("easy_starfish_pond")
    p.rock(-3.4, 4, [(-2, 0), (2, 0), (2, 1.2), (-2, 1.8)], reef=True)
    p.starfish(-4.2, 6.4)
    p.block(3.9, 16)
    p.starfish(3.9, 17.5)
    p.rock(0, 22, [(-1.8, 0), (1.8, 0), (0.9, 1.4), (-0.9, 1.4)])
    p.block(-3.9, 28)
    p.starfish(-3.9, 29.5)
    p.rock(3.4, 40, [(-2, 0), (2, 0), (2, 1.8), (-2, 1.2)], reef=True)
    p.starfish(4.2, 42.3)
    p.coin_line(0, 8, 0, 44, 5)
    out.append(p)

    p = Pattern("easy_log_bridge")
    p.log(-3.9, 8)
    p.log(3.9, 18)
    p.log(-3.9, 28)
    p.log(3.9, 38)
    p.block(0, 23, "2x1", movers=[patrol(2.4, 1.5)])
    p.urchin(0, 33, movers=[patrol(2.4, 4.0)])
    p.coins([(-3.9, 10), (3.9, 20), (-3.9, 30), (3.9, 40), (0, 46)])
    out.append(p)

    p = Pattern("easy_round_the_ledge")  # ledges across the middle: go round them
    p.block(0, 10, "3x1")
    p.coins([(-2.6, 10), (2.6, 10)])
    p.log(-3.9, 20)
    p.log(3.9, 20)
    p.urchin(0, 22.5, movers=[patrol(2.0, 5.0)])
    p.block(0, 30, "2x1")
    p.coins([(0, 15), (-2, 24), (2, 24), (0, 35)])
    p.block(-3.9, 40)
    p.coin(-3.9, 42)
    p.rock(3.4, 45, [(-2, 0), (2, 0), (2, 1.4), (-2, 0.8)])
    out.append(p)

    p = Pattern("easy_reed_hop")  # hop from plant bed to plant bed
    p.rock(0, 8, [(-2, 0), (2, 0), (1.4, 1.4), (-1.4, 1.4)])
    p.creeper(-0.8, 9.2, "a")
    p.creeper(0.6, 9.2, "b")
    p.block(-3.9, 18)
    p.creeper(-4.4, 18.5, "b")
    p.creeper(-3.2, 18.5, "a")
    p.block(3.9, 28)
    p.creeper(3.6, 28.5, "a")
    p.rock(0, 36, [(-1.8, 0), (1.8, 0), (0, 1.8)], reef=True)
    p.creeper(-0.7, 36.6, "b")
    p.coins([(-3, 12), (3, 16), (-2, 26), (2.5, 32), (-2.5, 40), (0, 46)])
    out.append(p)

    p = Pattern("easy_pebble_shower")  # slow stones that settle on the ledges as you come
    p.block(-3.9, 10)
    p.block(3.9, 10)
    p.stone(-3.9, 18, 3)
    p.stone(3.9, 22, 3)
    p.block(0, 20, "2x1")
    p.stone(0, 30, 3)
    p.block(-3.9, 34)
    p.block(3.9, 38)
    p.stone(-3.5, 46, 3)
    p.stone(3.5, 48, 3)
    p.coins([(0, 12), (-2, 26), (2, 28), (0, 42)])
    out.append(p)

    p = Pattern("easy_lift_ride")  # ledges that ride up and down beside a block in the middle
    p.block(-3.9, 6, "3x1", movers=[shuttle(8.0, 0.0, speed=2.0)])
    p.block(0, 18, "2x1")
    p.urchin(0, 24, movers=[shuttle(8.0, 0.0, speed=3.0)])
    p.block(3.9, 22, "3x1", movers=[shuttle(10.0, 0.0, smooth=True)])
    p.block(-3.9, 36, "3x1", movers=[shuttle(6.0, 0.0, speed=2.0)])
    p.coins([(-3.9, 10), (0, 21), (3.9, 26), (-3.9, 40), (0, 46)])
    out.append(p)
    return out


# ================================================================================================
# Normal: every one closes the middle at least once; deadly pieces beside the way through,
# movers across it, and in most a pair of quick urchins crossing the lane the frog climbs.

def normal_patterns():
    out = []

    p = Pattern("normal_narrows")
    p.block(-4.9, 10, "1x3")
    p.block(4.9, 10, "1x3")
    p.block(-1.5, 18)
    p.urchin(0, 23, movers=[patrol(4.4, 2.0)])
    p.block(1.5, 28)
    p.urchin(0, 33, movers=[patrol(4.4, 2.0, left=False)])
    p.block(-1.5, 38)
    p.rock(3.6, 45, [(-1.8, 0), (1.8, 0), (1.8, 2.5), (0.4, 1.2), (-1.8, 0.8)])
    p.coins([(2.5, 20), (-2.5, 30), (2.5, 40)])
    out.append(p)

    p = Pattern("normal_urchin_gate")
    p.block(-3.9, 10)
    p.urchin(-3.0, 11.2)
    p.block(3.9, 10)
    p.urchin(3.0, 11.2)
    p.coin_line(0, 8, 0, 16, 3)
    p.urchin(0, 26, movers=[patrol(3.6, 2.0)])
    p.coins([(-3.5, 22), (3.5, 22), (0, 32)])
    p.block(-3.9, 38)
    p.block(3.9, 38)
    p.coin(0, 42)
    p.rock(0, 47, [(-1.6, 0), (1.6, 0), (0, 1.8)])
    out.append(p)

    p = Pattern("normal_shuttle_lift")
    p.block(-3.9, 6, "3x1", movers=[shuttle(12.0, 0.0, speed=3.0)])
    p.coin_line(-3.9, 10, -3.9, 18, 3)
    p.thorns(0, 20, rot=90)
    p.urchin(0, 14, movers=[patrol(2.4, 6.0)])
    p.block(3.9, 24, "3x1", movers=[shuttle(12.0, 0.0, smooth=True)])
    p.coin_line(3.9, 28, 3.9, 36, 3)
    p.urchin(0, 32, movers=[patrol(2.4, 6.0)])
    p.block(-3.9, 40)
    p.coin(-3.9, 42)
    p.rock(3.4, 46, [(-2, 0), (2, 0), (2, 1.6), (-2, 1)])
    out.append(p)

    p = Pattern("normal_rotor_garden")
    p.rotor(-2.5, 12, 50)
    p.rotor(2.5, 24, -50)
    p.rotor(-2.5, 36, 50)
    p.urchin(0, 18)
    p.urchin(0, 30, movers=[patrol(2.0, 5.0)])
    p.urchin(0, 42, movers=[patrol(4.4, 5.0, left=False)])
    p.coins([(2.5, 12), (-2.5, 24), (2.5, 36), (0, 46)])
    p.starfish(-4.6, 18)
    p.starfish(4.6, 30)
    out.append(p)

    p = Pattern("normal_thorn_ladder")
    p.block(-3.9, 8)
    p.thorns(-3.9, 8.7)
    p.block(0, 13, "3x1")
    p.block(3.9, 18)
    p.jumper(3.9, 19.0, JUMP_MID)
    p.block(-3.9, 28)
    p.thorns(-3.9, 28.7)
    p.block(3.9, 38)
    p.jumper(3.9, 39.0, JUMP_SHORT)
    p.urchin(0, 24, movers=[patrol(2.0, 6.0)])
    p.urchin(0, 33, movers=[patrol(4.4, 6.0, left=False)])
    p.coin_line(0, 10, 0, 40, 5)
    out.append(p)

    p = Pattern("normal_patrol_pair")
    p.block(0, 12, "2x1", movers=[patrol(3.4, 3.0)])
    p.urchin(0, 24, movers=[patrol(3.9, 5.0, left=False)])
    p.urchin(0, 41, movers=[patrol(4.4, 5.0)])
    p.block(0, 18, "3x1")
    p.gate(30, 2, 6)
    p.block(0, 36, "2x1", movers=[patrol(3.4, 3.0, left=False)])
    p.coins([(-4.4, 18), (4.4, 18), (-2.5, 31), (-4.4, 42), (4.4, 42)])
    p.rock(0, 47, [(-1.6, 0), (1.6, 0), (0, 1.8)])
    out.append(p)

    p = Pattern("normal_falling_pebbles")
    p.block(-3.9, 8)
    p.block(3.9, 20)
    p.block(-3.9, 32)
    p.stone(-1.5, 42, 5)
    p.stone(1.5, 47, 5)
    p.stone(0, 36, 4)
    p.spikes(3.9, 20.75)
    p.urchin(0, 14, movers=[patrol(4.0, 5.0)])
    p.urchin(0, 26, movers=[patrol(4.0, 5.0, left=False)])
    p.gate(44, 6, 2)
    p.coins([(-3.9, 10), (0, 16), (-3.9, 34), (3.0, 40)])
    out.append(p)

    p = Pattern("normal_jump_relay")
    p.block(-3.9, 5)
    p.jumper(-3.9, 6, JUMP_SHORT, rot=-20)
    p.block(3.9, 17)
    p.jumper(3.9, 18, JUMP_SHORT, rot=20)
    p.block(-3.9, 29)
    p.jumper(-3.9, 30, JUMP_SHORT, rot=-20)
    p.urchin(0, 24)
    p.urchin(0, 12, movers=[patrol(2.4, 5.0)])
    p.urchin(0, 35, movers=[patrol(2.4, 5.0, left=False)])
    g = p.gate(40, 2, 6)
    p.coins([(-1.5, 12), (1.5, 24), (-1.5, 36), ((g[0] + g[1]) / 2, 43)])
    p.rock(3.4, 44, [(-2, 0), (2, 0), (2, 1.8), (-2, 1)], reef=True)
    out.append(p)

    p = Pattern("normal_side_door")  # shelves with a door to one side, urchins by the doors
    a = p.gate(14, 2, 6)
    p.urchin(-4.6, 15.0)
    p.urchin(0, 22, movers=[patrol(3.6, 2.0)])
    b = p.gate(30, 6, 2)
    p.urchin(4.4, 31.0)
    p.block(-2.5, 40, "2x1")
    p.coins([((a[0] + a[1]) / 2, 18), ((b[0] + b[1]) / 2, 34), (-2.5, 42)])
    p.rock(3.4, 46, [(-2, 0), (2, 0), (0, 1.8)])
    out.append(p)

    p = Pattern("normal_sweeper_steps")  # blocks sweeping the width between ledges
    p.block(-3.9, 6)
    p.block(3.9, 6)
    p.sweeper(12, "2x1")
    p.block(0, 19, "3x1")
    p.urchin(-4.6, 19)
    p.sweeper(26, "1x1")
    p.block(3.9, 33)
    p.sweeper(40, "2x1")
    p.coins([(0, 9), (-3, 16), (3, 23), (0, 30), (3.9, 36), (0, 46)])
    p.rock(-3.4, 46, [(-1.6, 0), (1.6, 0), (1.6, 1.2), (-1.6, 1.8)])
    out.append(p)

    p = Pattern("normal_stone_shelves")  # stones settle on the shelves as you come
    p.block(0, 12, "3x1")
    p.block(-3.9, 20)
    p.block(3.9, 26)
    p.stone(-3.9, 30, 4)
    p.stone(-3.0, 34, 4)
    p.stone(3.9, 38, 4)
    p.stone(0, 44, 5)
    p.urchin(0, 30, movers=[patrol(2.5, 4.5)])
    p.block(-3.9, 40)
    p.coins([(-2.5, 14), (-3.9, 24), (3.9, 30), (0, 36), (-3.9, 44)])
    out.append(p)

    p = Pattern("normal_spring_gates")  # springs that aim at the doors
    p.block(-3.9, 4)
    p.jumper(-3.9, 5, JUMP_MID, rot=-20)
    a = p.gate(20, 6, 2)
    p.spikes(-0.5, 19.25, rot=180)
    p.urchin(4.4, 21.0)
    p.block(3.9, 30)
    p.jumper(3.9, 31, JUMP_MID, rot=20)
    b = p.gate(40, 2, 6)
    p.urchin(-4.4, 41.0)
    p.coins([((a[0] + a[1]) / 2, 24), (0, 34), ((b[0] + b[1]) / 2, 44)])
    out.append(p)

    p = Pattern("normal_rotor_doors")  # a spinning bar above each door
    a = p.gate(14, 2, 6)
    p.rotor((a[0] + a[1]) / 2, 17, 45)
    b = p.gate(32, 6, 2)
    p.rotor((b[0] + b[1]) / 2, 35, -45)
    p.urchin(0, 24, movers=[patrol(3.0, 4.5)])
    p.coins([((a[0] + a[1]) / 2, 12), ((b[0] + b[1]) / 2, 30), (0, 42)])
    p.rock(-3.4, 46, [(-1.6, 0), (1.6, 0), (1.6, 1.6), (-1.6, 1)])
    out.append(p)

    p = Pattern("normal_lift_past_thorns")  # ride the lifts past a thorn post in the middle
    p.block(0, 8, "3x1")
    p.block(-3.9, 14, "3x1", movers=[shuttle(12.0, 0.0, speed=3.0)])
    p.thorns(0, 22, rot=90)
    p.block(3.9, 30, "3x1", movers=[shuttle(10.0, 0.0, smooth=True)])
    p.urchin(-1.0, 36)
    g = p.gate(42, 6, 2)
    p.coins([(-3.9, 18), (-3.9, 24), (3.9, 34), ((g[0] + g[1]) / 2, 45)])
    p.rock(-3.4, 46, [(-1.6, 0), (1.6, 0), (1.6, 1.2), (-1.6, 1.8)], reef=True)
    out.append(p)

    p = Pattern("normal_drift_gate")  # a block drifting in the door, an urchin drifting above
    p.gate(16, 3, 3)
    p.block(0, 16, "2x1", movers=[patrol(1.4, 1.5)])
    p.urchin(0, 26, movers=[patrol(3.8, 2.5)])
    b = p.gate(34, 2, 6)
    p.spikes(0.5, 33.25, rot=180)
    p.block(0, 42, "2x1", movers=[patrol(3.4, 2.0)])
    p.coins([(-3.5, 20), (3.5, 20), ((b[0] + b[1]) / 2, 38), (0, 46)])
    out.append(p)

    p = Pattern("normal_urchin_steps")  # ledges with an urchin on each: land beside it
    p.block(-3.9, 8)
    p.urchin(-2.9, 9.2)
    p.block(3.9, 16)
    p.urchin(2.9, 17.2)
    p.block(0, 24, "2x1")
    p.urchin(0, 25.2)
    p.block(-3.9, 32)
    p.urchin(-4.6, 33.2)
    p.block(3.9, 40)
    p.urchin(3.9, 41.2)
    p.urchin(0, 12.5, movers=[patrol(4.4, 4.5)])
    p.urchin(0, 36.5, movers=[patrol(4.4, 4.5, left=False)])
    p.coins([(0, 12), (-2, 20), (2, 28), (0, 36), (-2, 44)])
    out.append(p)
    return out


# ================================================================================================
# Hard: narrow doors off the middle, deadly pieces on the move across them, spinning bars,
# sweepers, lifts and stones: timing and aiming together.

def hard_patterns():
    out = []

    p = Pattern("hard_pillars")  # spiked pillars in rows, a spinning thorn between the rows
    for x in (-3.2, 0, 3.2):
        p.block(x, 10, "1x3")
        p.spike(x, 11.8)
    p.thorns(-1.6, 18, movers=[spin(120)])
    p.thorns(1.6, 18, movers=[spin(-120)])
    for x in (-1.6, 1.6):
        p.block(x, 26, "1x3")
        p.spike(x, 27.8)
        p.spike(x, 24.2, rot=180)
    p.urchin(0, 33, movers=[patrol(4.4, 3.5)])
    for x in (-3.2, 0, 3.2):
        p.block(x, 40, "1x3")
        p.spike(x, 41.8)
    p.urchin(0, 46.5, movers=[patrol(4.4, 3.0, left=False)])
    p.coins([(-1.6, 10), (1.6, 10), (0, 26), (-1.6, 40), (1.6, 40), (0, 45)])
    out.append(p)

    p = Pattern("hard_spike_maze")  # three shelves, one narrow opening each, spikes beside it
    a = p.gate(12, 7, 2)
    p.spikes(-4.4, 12.75)
    p.spikes(-1.4, 11.25, rot=180)
    b = p.gate(26, 2, 7)
    p.spikes(4.4, 26.75)
    p.spikes(1.4, 25.25, rot=180)
    c = p.gate(40, 5, 4)
    p.spikes(-4.4, 40.75)
    p.spikes(4.4, 39.25, rot=180)
    p.block(0, 18, "2x1", movers=[patrol(3.4, 3.0)])
    p.urchin(0, 21, movers=[patrol(4.4, 3.5, left=False)])
    p.block(0, 32, "2x1", movers=[patrol(3.4, 3.0, left=False)])
    p.urchin(0, 35, movers=[patrol(4.4, 3.5)])
    p.coins([((a[0] + a[1]) / 2, 15), ((b[0] + b[1]) / 2, 29), ((c[0] + c[1]) / 2, 44)])
    out.append(p)

    p = Pattern("hard_twin_rotors")  # bars spinning shut across the middle, urchins beside
    p.rotor(-1.7, 12, 80)
    p.rotor(1.7, 12, -80)
    p.urchin(-4.6, 12)
    p.urchin(4.6, 12)
    p.block(0, 21, "3x1")
    p.rotor(-1.7, 30, -90)
    p.rotor(1.7, 30, 90)
    p.urchin(-4.6, 30)
    p.urchin(4.6, 30)
    p.urchin(0, 35, movers=[patrol(4.4, 3.5)])
    p.rotor(0, 40, 100)
    p.coins([(0, 12), (-4.4, 21), (4.4, 21), (0, 30), (0, 46)])
    out.append(p)

    p = Pattern("hard_sweeper")  # full-width sweeps, solid and deadly, over guarded ledges
    p.block(-3.9, 6)
    p.block(3.9, 6)
    p.urchin(0, 7)
    p.urchin(0, 10.5, movers=[patrol(4.4, 5.5)])
    p.sweeper(15, "2x1")
    p.sweeper(22, "1x1")
    p.urchin(-4.6, 28)
    p.urchin(4.6, 28)
    p.urchin(0, 28, movers=[patrol(3.4, 5.5)])
    p.sweeper(34, "2x1")
    p.urchin(0, 37.5, movers=[patrol(4.4, 5.5, left=False)])
    p.sweeper(41, "1x1")
    p.coins([(-2.3, 28), (2.3, 28), (0, 38), (0, 46)])
    p.rock(0, 47, [(-1.6, 0), (1.6, 0), (0, 2)])
    out.append(p)

    p = Pattern("hard_urchin_shuttle")  # urchins riding up and down through narrow openings
    a = p.gate(14, 4, 5)
    p.urchin((a[0] + a[1]) / 2, 8, movers=[shuttle(14.0, 0.0, speed=4.0)])
    p.urchin(3.4, 20, movers=[patrol(3.6, 3.0)])
    b = p.gate(30, 6, 3)
    p.urchin((b[0] + b[1]) / 2, 24, movers=[shuttle(14.0, 0.0, speed=5.0)])
    p.urchin(0, 40, movers=[patrol(4.2, 3.5, left=False)])
    p.urchin(-3.0, 46, movers=[shuttle(0.0, 6.0, speed=3.0)])
    p.coins([((a[0] + a[1]) / 2, 18), ((b[0] + b[1]) / 2, 34), (0, 44), (3.0, 46)])
    out.append(p)

    p = Pattern("hard_rockfall")  # stones dropping down the one lane through two shelves
    a = p.gate(10, 6, 3)
    p.spikes(a[0] - 1.0, 10.75)
    b = p.gate(28, 3, 6)
    p.spikes(b[1] + 1.0, 28.75)
    for x, y, speed in ((1.5, 24, 6), (-1.5, 34, 7), (1.5, 40, 6), (-1.5, 44, 8),
                        (0, 48, 7), (2.5, 46, 6), (-3.0, 49, 6)):
        p.stone(x, y, speed)
    p.thorns(0, 19, movers=[patrol(3.6, 2.5)])
    p.coins([((a[0] + a[1]) / 2, 14), ((b[0] + b[1]) / 2, 32), (0, 40)])
    out.append(p)

    p = Pattern("hard_thorn_chimney")  # a spring up a thorn-lined chimney, a thorn across it
    p.block(0, 3, "3x1")
    p.jumper(0, 4, JUMP_LONG)
    for y in (8, 20, 32):
        p.thorns(-1.9, y, rot=90)
        p.thorns(1.9, y + 6, rot=90)
    p.block(-3.9, 14)
    p.thorns(-3.9, 14.7)
    p.block(3.9, 26)
    p.thorns(3.9, 26.7)
    p.block(0, 24, "1x1", movers=[patrol(3.0, 3.5)])
    p.urchin(0, 17, movers=[patrol(1.1, 2.0)])
    p.urchin(0, 31, movers=[patrol(1.1, 2.0, left=False)])
    p.urchin(0, 41, movers=[patrol(2.6, 2.5)])
    p.urchin(3.7, 6, movers=[shuttle(6.0)])
    p.urchin(-3.7, 18, movers=[shuttle(6.0)])
    p.urchin(3.7, 30, movers=[shuttle(6.0)])
    p.coin_line(0, 8, 0, 20, 4)
    p.coins([(0, 30), (0, 46)])
    p.rock(0, 47, [(-1.6, 0), (1.6, 0), (0, 1.8)], reef=True)
    out.append(p)

    p = Pattern("hard_spinning_springs")  # springs that throw wherever they point, among urchins
    p.block(-3.9, 4)
    p.block(3.9, 4)
    p.urchin(0, 5)
    p.urchin(0, 9, movers=[patrol(4.4, 3.5)])
    p.jumper(0, 12, JUMP_SHORT, movers=[spin(90)], on_block=False)
    p.urchin(-2.4, 18)
    p.urchin(2.4, 18)
    p.urchin(-4.6, 14)
    p.urchin(4.6, 14)
    p.urchin(0, 22, movers=[patrol(4.4, 3.5)])
    p.jumper(0, 26, JUMP_SHORT, movers=[spin(-90)], on_block=False)
    p.thorns(0, 29.5, movers=[patrol(3.4, 3.5, left=False)])
    p.urchin(0, 33, movers=[patrol(3.8, 3.0)])
    p.thorns(-3.9, 38)
    p.thorns(3.9, 38)
    p.thorns(0, 42, movers=[spin(110)])
    p.urchin(0, 45, movers=[patrol(4.4, 3.5, left=False)])
    p.coins([(0, 16), (0, 30), (-2, 40), (2, 40)])
    p.rock(0, 47, [(-1.6, 0), (1.6, 0), (0, 2)])
    out.append(p)

    p = Pattern("hard_sweeper_gates")  # sweepers under doors that switch sides, spikes by them
    a = p.gate(10, 2, 6)
    p.spikes(-4.4, 10.75)
    p.sweeper(17, "2x1")
    b = p.gate(24, 6, 2)
    p.spikes(4.4, 24.75)
    p.urchin(0, 30, movers=[patrol(4.4, 5.5)])
    p.sweeper(36, "2x1")
    c = p.gate(42, 3, 5)
    p.coins([((a[0] + a[1]) / 2, 13), ((b[0] + b[1]) / 2, 27), ((c[0] + c[1]) / 2, 45)])
    out.append(p)

    p = Pattern("hard_falling_urchins")  # urchins drop onto the shelves as you come
    a = p.gate(12, 6, 2)
    p.falling_urchin(-1.5, 24, 4)
    p.falling_urchin(4.4, 26, 4)
    p.urchin(0, 20, movers=[patrol(3.0, 5.5)])
    b = p.gate(30, 2, 6)
    p.falling_urchin(0.5, 42, 5)
    p.falling_urchin(-4.4, 44, 5)
    p.falling_urchin(2.0, 47, 5)
    p.urchin(0, 38, movers=[patrol(4.2, 5.5, left=False)])
    p.coins([((a[0] + a[1]) / 2, 16), ((b[0] + b[1]) / 2, 34), (0, 46)])
    out.append(p)

    p = Pattern("hard_rotor_doors")  # a spinning bar over each door, thorns beside it
    a = p.gate(12, 2, 6)
    p.rotor((a[0] + a[1]) / 2, 15, 70)
    p.thorns(1.0, 12.7)
    b = p.gate(28, 6, 2)
    p.rotor((b[0] + b[1]) / 2, 31, -70)
    p.thorns(-1.0, 28.7)
    p.urchin(0, 21, movers=[patrol(4.4, 3.0)])
    p.urchin(0, 38, movers=[patrol(4.4, 3.5, left=False)])
    p.coins([((a[0] + a[1]) / 2, 10), ((b[0] + b[1]) / 2, 26), (0, 44)])
    p.rock(0, 46, [(-1.6, 0), (1.6, 0), (0, 1.8)])
    out.append(p)

    p = Pattern("hard_lift_doors")  # lifts that plug the doors on their way up and down
    a = p.gate(14, 2, 6)
    p.block((a[0] + a[1]) / 2, 8, "2x1", movers=[shuttle(10.0, 0.0, speed=3.0)])
    p.urchin(2.5, 20, movers=[patrol(2.0, 5.5)])
    b = p.gate(30, 6, 2)
    p.block((b[0] + b[1]) / 2, 24, "2x1", movers=[shuttle(10.0, 0.0, speed=3.5)])
    p.urchin(-2.0, 38, movers=[patrol(3.0, 5.5)])
    p.spikes(-4.4, 30.75)
    p.coins([(-4.4, 16), (4.4, 32), (0, 44)])
    out.append(p)

    p = Pattern("hard_patrol_maze")  # an urchin patrolling under every door
    a = p.gate(10, 2, 6)
    p.urchin(0, 6, movers=[patrol(3.0, 5.5)])
    b = p.gate(22, 6, 2)
    p.urchin(0, 17, movers=[patrol(4.4, 5.5)])
    c = p.gate(34, 2, 6)
    p.urchin(0, 29, movers=[patrol(4.4, 5.5, left=False)])
    p.urchin(0, 41, movers=[patrol(4.4, 5.5)])
    p.coins([((a[0] + a[1]) / 2, 13), ((b[0] + b[1]) / 2, 25), ((c[0] + c[1]) / 2, 37)])
    p.rock(0, 47, [(-1.6, 0), (1.6, 0), (0, 1.8)])
    out.append(p)

    p = Pattern("hard_spring_timing")  # a drifting spring, then a door and a guarded spring
    p.block(-3.9, 4)
    p.block(3.9, 4)
    p.jumper(0, 7, JUMP_MID, movers=[patrol(2.6, 2.0)], on_block=False)
    a = p.gate(18, 2, 6)
    p.urchin(-4.4, 19.0)
    p.block(2.0, 26, "2x1")
    p.jumper(2.0, 27, JUMP_SHORT)
    p.urchin(0, 30, movers=[patrol(4.0, 5.5)])
    b = p.gate(36, 6, 2)
    p.thorns(-1.0, 44, movers=[spin(100)])
    p.coins([((a[0] + a[1]) / 2, 14), ((b[0] + b[1]) / 2, 40), (-4.0, 30)])
    out.append(p)

    p = Pattern("hard_stone_gauntlet")  # stones drop through the doors you are aiming at
    a = p.gate(10, 6, 2)
    b = p.gate(26, 2, 6)
    p.stone(-2.0, 36, 6)
    p.stone(-2.5, 42, 7)
    p.stone(-1.5, 47, 6)
    p.stone(2.0, 22, 6)
    p.stone(2.0, 46, 7)
    p.urchin(0, 18, movers=[patrol(4.4, 5.5)])
    p.thorns(4.4, 26.7)
    p.urchin(0, 36, movers=[patrol(3.0, 5.5, left=False)])
    p.coins([((a[0] + a[1]) / 2, 14), ((b[0] + b[1]) / 2, 30), (2.0, 40)])
    out.append(p)

    p = Pattern("hard_thorn_switchback")  # doors that switch sides, thorns along every shelf
    for i, y in enumerate((8, 20, 32)):
        if i % 2 == 0:
            g = p.gate(y, 2, 6)
            p.thorns(1.2, y + 0.7)
        else:
            g = p.gate(y, 6, 2)
            p.thorns(-1.2, y + 0.7)
        p.coin((g[0] + g[1]) / 2, y + 3)
    p.sweeper(14, "1x1")
    p.sweeper(26, "1x1")
    p.urchin(0, 40, movers=[patrol(4.4, 5.5)])
    p.rock(0, 46, [(-1.6, 0), (1.6, 0), (0, 1.8)], reef=True)
    out.append(p)
    return out


# ================================================================================================
# Fever: coin-rich rushes, springs all the way; nothing deadly. Coins stand in rows or columns
# close enough that any way up takes a good handful.

def fever_patterns():
    out = []

    p = Pattern("fever_coin_rain")
    p.block(-3.9, 4)
    p.block(3.9, 4)
    p.coin_rows(9, 45, 3, (-3, -1.5, 0, 1.5, 3))
    out.append(p)

    p = Pattern("fever_fountain")
    p.block(0, 4, "3x1")
    p.jumper(0, 5, JUMP_LONG)
    p.coin_rows(8, 23, 2.5, (-3.2, -1.6, 0, 1.6, 3.2))
    p.coin_rows(30.5, 48, 2.5, (-3.2, -1.6, 0, 1.6, 3.2))
    p.block(-3.9, 26)
    p.jumper(-3.9, 27, JUMP_MID)
    p.block(3.9, 26)
    p.jumper(3.9, 27, JUMP_MID)
    p.coin_line(-3.9, 31, -3.9, 43, 4)
    p.coin_line(3.9, 31, 3.9, 43, 4)
    out.append(p)

    p = Pattern("fever_zigzag")
    for i, y in enumerate((4, 14, 24, 34)):
        x = -3.9 if i % 2 == 0 else 3.9
        p.block(x, y)
        p.jumper(x, y + 1, JUMP_SHORT, rot=-25 if x < 0 else 25)
        p.coin_line(x * 0.6, y + 4, -x * 0.6, y + 8, 4)
    p.coin_line(0, 8, 0, 48, 11)
    out.append(p)

    p = Pattern("fever_spring_rows")  # one long throw up through rows of coins
    p.coin_rows(7, 46, 3, (-4.8, -3.2, -1.6, 0, 1.6, 3.2, 4.8))
    p.block(0, 3, "3x1")
    p.jumper(0, 4, JUMP_LONG)
    p.starfish(-4.6, 20)
    p.starfish(4.6, 32)
    out.append(p)

    p = Pattern("fever_cascade")
    p.block(-3.9, 6)
    p.jumper(-3.9, 7, JUMP_MID)
    p.block(3.9, 6)
    p.jumper(3.9, 7, JUMP_MID)
    p.coin_rows(11, 47, 3, (-2.4, -0.8, 0.8, 2.4))
    p.creeper(0, 0.5, "a")
    out.append(p)

    p = Pattern("fever_star_rush")
    p.block(0, 4, "2x1", movers=[patrol(3.4, 2.0)])
    p.jumper(0, 5, JUMP_LONG, movers=[patrol(3.4, 2.0)])
    p.coin_rows(10, 46, 3, (-4.8, -3.2, -1.6, 0, 1.6, 3.2, 4.8))
    p.starfish(0, 48)
    out.append(p)

    p = Pattern("fever_coin_column")  # one spring, one tall column of coins
    p.block(0, 3, "3x1")
    p.jumper(0, 4, JUMP_LONG)
    p.coin_rows(8, 48, 2, (-2.4, -0.8, 0.8, 2.4))
    out.append(p)

    p = Pattern("fever_spring_ladder")  # springs up both sides, coins across between them
    for i, y in enumerate((4, 16, 28, 40)):
        x = -3.9 if i % 2 == 0 else 3.9
        p.block(x, y)
        p.jumper(x, y + 1, JUMP_MID)
    p.coin_rows(8, 46, 2.5, (-1.6, 0, 1.6))
    out.append(p)

    p = Pattern("fever_coin_wall")  # wall-to-wall rows of coins
    p.block(-3.9, 3)
    p.block(3.9, 3)
    p.coin_rows(8, 47, 3, (-4.8, -3.2, -1.6, 0, 1.6, 3.2, 4.8))
    out.append(p)

    p = Pattern("fever_drift_springs")  # springs riding to and fro, rows of coins above
    p.block(0, 4, "2x1", movers=[patrol(3.4, 2.5)])
    p.jumper(0, 5, JUMP_LONG, movers=[patrol(3.4, 2.5)])
    p.block(0, 28, "2x1", movers=[patrol(3.4, 2.5, left=False)])
    p.jumper(0, 29, JUMP_MID, movers=[patrol(3.4, 2.5, left=False)])
    p.coin_rows(9, 25, 2.2, (-4.8, -3.2, -1.6, 0, 1.6, 3.2, 4.8))
    p.coin_rows(33, 48, 2.2, (-4.8, -3.2, -1.6, 0, 1.6, 3.2, 4.8))
    out.append(p)

    p = Pattern("fever_coin_wheels")  # wheels of coins turning beside a coin column
    for y in (14, 26, 38):
        p.coin_wheel(0, y, speed=60 if y != 26 else -60)
        p.coin_rows(y - 7.5, y - 3.5, 2, (-4.8, -3.2, -1.6, 0, 1.6, 3.2, 4.8))
    p.coin_rows(42, 48, 2, (-4.8, -3.2, -1.6, 0, 1.6, 3.2, 4.8))
    p.block(0, 3, "3x1")
    p.jumper(0, 4, JUMP_MID)
    out.append(p)

    p = Pattern("fever_lift_coins")  # lifts carrying you up through the coins
    p.block(-3.9, 4, "3x1", movers=[shuttle(12.0, 0.0, speed=3.0)])
    p.block(3.9, 20, "3x1", movers=[shuttle(12.0, 0.0, speed=3.0)])
    p.coin_rows(8, 46, 2.5, (-2.4, 0, 2.4))
    p.block(-3.9, 36)
    p.jumper(-3.9, 37, JUMP_MID)
    out.append(p)
    return out


def main():
    pools = {"start": start_patterns(), "easy": easy_patterns(), "normal": normal_patterns(),
             "hard": hard_patterns(), "fever": fever_patterns()}
    cmake = ["# Written by make_patterns.py: the shipped pattern files of each pool, in file-name",
             "# order (the order the archives keep)."]
    for pool in POOLS:
        folder = os.path.join(HERE, pool)
        os.makedirs(folder, exist_ok=True)
        names = []
        for pattern in pools[pool]:
            name = pattern.name + ".json"
            with open(os.path.join(folder, name), "w") as f:
                json.dump(pattern.data(), f, indent=1)
                f.write("\n")
            names.append(name)
        # Files of patterns that are gone would be left unlisted: remove them.
        for stale in sorted(os.listdir(folder)):
            if stale.endswith(".json") and stale not in names:
                os.remove(os.path.join(folder, stale))
        cmake.append("set(LILY_PATTERNS_%s" % pool)
        cmake += ["  %s" % n for n in sorted(names)]
        cmake[-1] += ")"
    with open(os.path.join(HERE, "pattern_files.cmake"), "w") as f:
        f.write("\n".join(cmake) + "\n")


if __name__ == "__main__":
    main()
