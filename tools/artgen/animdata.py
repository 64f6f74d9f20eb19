"""Skeletons, clips and controllers for the art's animated objects.

Clips are built from a few helpers so timing is easy to read here; the JSON they produce is the
format of engine/anim (AnimationClip, AnimatorController, SkeletonData).
"""

import math

import frog
import scenery


def r3(value):
    return round(value, 4)


# ---- clip helpers ----
def keys(*pairs, mode=None):
    """[time, value] keys; mode "smooth" gives eased keys with flat tangents."""
    out = []
    for t, v in pairs:
        if mode:
            out.append([r3(t), r3(v), mode])
        else:
            out.append([r3(t), v if isinstance(v, str) else r3(v)])
    return out


def curve(path, prop, key_list):
    if prop == "active":
        # On/off flags switch at their keys instead of crossing 0.5 half-way.
        key_list = [[k[0], k[1], "step"] for k in key_list]
    return {"path": path, "property": prop, "keys": key_list}


def const(path, prop, value):
    return curve(path, prop, [[0, value if isinstance(value, str) else r3(value)]])


def sampled(path, prop, length, fn, steps):
    """A curve sampled from fn(t) at `steps` even intervals (linear between samples)."""
    return curve(path, prop, [[r3(length * i / steps), r3(fn(length * i / steps))]
                              for i in range(steps + 1)])


def clip(name, length, loop, curves, events=()):
    data = {"name": name, "loop": loop, "length": r3(length), "curves": curves}
    if events:
        data["events"] = [dict(e) for e in events]
    return data


def event(time, function, **extra):
    e = {"time": r3(time), "function": function}
    e.update(extra)
    return e


def controller(name, default, parameters, states, transitions):
    return {"name": name, "defaultState": default, "writeDefaults": True,
            "parameters": parameters, "states": states, "transitions": transitions}


def trigger_parameters(names):
    return [{"name": n, "type": "trigger"} for n in names]


def any_to(state, trigger):
    return {"from": "any", "to": state, "conditions": [{"parameter": trigger}]}


def exit_to(source, target, exit_time=1.0):
    return {"from": source, "to": target, "exitTime": exit_time}


# ---- the frog skeleton ----
def _bone_table():
    absolute = {name: pos for name, _, pos in frog.BONES}
    return absolute


def attachment_for(image_name, img, bone_abs):
    cx, cy = img.center
    return {"image": image_name,
            "x": r3((cx - bone_abs[0]) / 100.0), "y": r3(-(cy - bone_abs[1]) / 100.0),
            "width": r3(img.width / 100.0), "height": r3(img.height / 100.0)}


def frog_skeleton(parts):
    """parts: image name -> Image, for every frog image written."""
    absolute = _bone_table()
    bones = []
    for name, parent, (x, y) in frog.BONES:
        entry = {"name": name}
        px, py = (0, 0) if parent is None else absolute[parent]
        if parent:
            entry["parent"] = parent
        entry["x"] = r3((x - px) / 100.0)
        entry["y"] = r3(-(y - py) / 100.0)
        bones.append(entry)
    slot_bone = {slot: bone for slot, bone, _ in frog.SLOTS}
    slots = [{"name": s, "bone": b, "attachment": a} for s, b, a in frog.SLOTS]

    def place(slot, image):
        return attachment_for(image, parts[image], absolute[slot_bone[slot]])

    def skin_parts(index):
        i = "%02d" % index
        return {
            "leg_back": {"leg_back": place("leg_back", "frog_leg_back_" + i)},
            "body": {"body": place("body", "frog_body_" + i)},
            "leg_front": {"leg_front": place("leg_front", "frog_leg_front_" + i)},
            "head": {"head": place("head", "frog_head_" + i)},
        }

    skins = {}
    default = skin_parts(0)
    default["cheeks"] = {"cheeks": place("cheeks", "frog_cheeks")}
    default["eyes"] = {"eyes_" + k: place("eyes", "frog_eyes_" + k) for k in frog.EYE_KINDS}
    default["mouth"] = {"mouth_" + k: place("mouth", "frog_mouth_" + k) for k in frog.MOUTH_KINDS}
    skins["default"] = default
    for index, skin in enumerate(frog.SKINS):
        entry = skin_parts(index)
        for slot, acc in skin["acc"].items():
            entry[slot] = {slot: place(slot, "frog_acc_" + acc)}
        if skin.get("eyes"):
            style = skin["eyes"]
            entry["eyes"] = {"eyes_" + k: place("eyes", "frog_eyes_%s_%s" % (k, style))
                             for k in ("open", "wide")}
        skins[frog.skin_id(index)] = entry
    return {"name": "frog", "bones": bones, "slots": slots, "skins": skins}


def _setup(bone):
    """The setup pose values of a frog bone in world units."""
    absolute = _bone_table()
    for name, parent, (x, y) in frog.BONES:
        if name == bone:
            px, py = (0, 0) if parent is None else absolute[parent]
            return (x - px) / 100.0, -(y - py) / 100.0
    raise KeyError(bone)


def frog_clips():
    head_x, head_y = _setup("head")
    clips = {}
    # Idle: breathing, a head bob, a blink near the end of each loop.
    clips["frog_idle"] = clip("frog_idle", 3.2, True, [
        curve("", "slot.eyes.attachment", keys((0, "eyes_open"), (2.55, "eyes_blink"),
                                               (2.7, "eyes_open"))),
        const("", "slot.mouth.attachment", "mouth_smile"),
        curve("", "bone.body.scaleY", keys((0, 1), (0.8, 1.035), (1.6, 1), (2.4, 1.035),
                                           (3.2, 1), mode="smooth")),
        curve("", "bone.body.scaleX", keys((0, 1), (0.8, 0.985), (1.6, 1), (2.4, 0.985),
                                           (3.2, 1), mode="smooth")),
        curve("", "bone.head.y", keys((0, head_y), (0.9, head_y + 0.015), (1.6, head_y),
                                      (2.5, head_y + 0.015), (3.2, head_y), mode="smooth")),
        curve("", "bone.head.rotation", keys((0, 0), (1.6, 2.5), (3.2, 0), mode="smooth")),
    ])
    # Standby (finger down, aiming): narrowed eyes, crouched and trembling a little.
    clips["frog_stanby"] = clip("frog_stanby", 0.6, True, [
        const("", "slot.eyes.attachment", "eyes_focus"),
        const("", "slot.mouth.attachment", "mouth_grit"),
        curve("", "bone.body.scaleY", keys((0, 0.9), (0.3, 0.92), (0.6, 0.9), mode="smooth")),
        curve("", "bone.body.scaleX", keys((0, 1.07), (0.3, 1.05), (0.6, 1.07), mode="smooth")),
        const("", "bone.head.y", head_y - 0.06),
        const("", "bone.head.rotation", 5),
        const("", "bone.leg_back.rotation", 12),
        const("", "bone.leg_front.rotation", -8),
    ])
    # Jump: wide eyes, open mouth, stretched body and legs thrown back; plays once.
    clips["frog_jump"] = clip("frog_jump", 0.7, False, [
        const("", "slot.eyes.attachment", "eyes_wide"),
        const("", "slot.mouth.attachment", "mouth_open"),
        curve("", "bone.body.scaleY", keys((0, 0.88), (0.1, 1.14), (0.35, 0.97), (0.7, 1),
                                           mode="smooth")),
        curve("", "bone.body.scaleX", keys((0, 1.1), (0.1, 0.9), (0.35, 1.02), (0.7, 1),
                                           mode="smooth")),
        # Hind legs kick out below, front legs reach forward.
        curve("", "bone.leg_back.rotation", keys((0, 0), (0.1, 62), (0.45, 40), (0.7, 12),
                                                 mode="smooth")),
        curve("", "bone.leg_front.rotation", keys((0, 0), (0.1, -34), (0.45, -20), (0.7, -6),
                                                  mode="smooth")),
        curve("", "bone.head.rotation", keys((0, 0), (0.12, -7), (0.7, -2), mode="smooth")),
    ])
    # Bounce: squeezed eyes and a squash, then back to a smile; plays once.
    clips["frog_bounce"] = clip("frog_bounce", 0.55, False, [
        curve("", "slot.eyes.attachment", keys((0, "eyes_squeeze"), (0.38, "eyes_open"))),
        curve("", "slot.mouth.attachment", keys((0, "mouth_ouch"), (0.38, "mouth_smile"))),
        curve("", "bone.body.scaleY", keys((0, 0.8), (0.12, 1.1), (0.26, 0.95), (0.4, 1.03),
                                           (0.55, 1), mode="smooth")),
        curve("", "bone.body.scaleX", keys((0, 1.18), (0.12, 0.92), (0.26, 1.05), (0.4, 0.98),
                                           (0.55, 1), mode="smooth")),
        curve("", "bone.head.y", keys((0, head_y - 0.05), (0.2, head_y + 0.02), (0.55, head_y),
                                      mode="smooth")),
    ])
    # Die: dizzy eyes, tongue out, a wobble that settles; plays once and ends.
    clips["frog_die"] = clip("frog_die", 1.2, False, [
        const("", "slot.eyes.attachment", "eyes_dead"),
        const("", "slot.mouth.attachment", "mouth_dead"),
        curve("", "bone.body.rotation", keys((0, 0), (0.15, -14), (0.4, 11), (0.65, -7),
                                             (0.9, 3), (1.2, 0), mode="smooth")),
        curve("", "bone.head.rotation", keys((0, 0), (0.2, 10), (0.45, -8), (0.7, 5),
                                             (1.2, 0), mode="smooth")),
        curve("", "bone.body.scaleY", keys((0, 1.15), (0.15, 0.85), (0.35, 1.05), (0.6, 0.97),
                                           (1.2, 1), mode="smooth")),
        curve("", "bone.body.scaleX", keys((0, 0.88), (0.15, 1.12), (0.35, 0.97), (0.6, 1.02),
                                           (1.2, 1), mode="smooth")),
        curve("", "bone.leg_back.rotation", keys((0, 0), (0.2, 34), (0.6, 20), (1.2, 26),
                                                 mode="smooth")),
        curve("", "bone.leg_front.rotation", keys((0, 0), (0.2, -26), (0.6, -12), (1.2, -18),
                                                  mode="smooth")),
    ])
    return clips


def frog_controller():
    faces = ["idle", "stanby", "jump", "bounce", "die"]
    states = [{"name": f, "clip": "frog_" + f} for f in faces]
    # Death first: it wins over any face asked for in the same frame.
    order = ["die", "jump", "bounce", "stanby", "idle"]
    transitions = [any_to(f, f) for f in order]
    transitions += [exit_to("jump", "idle"), exit_to("bounce", "idle")]
    return controller("frog", "idle", trigger_parameters(faces), states, transitions)


# ---- the moon ----
# The moon's animator sits on the moon object; the clips animate these children:
#   Glow, Disc, Disc/Face, Egg, Egg/Shell, Egg/ShellTop, Egg/ShellBottom, Egg/Pop
SHELL_TOP_Y, SHELL_BOTTOM_Y = 0.33, -0.35


def _egg_rest(shown):
    return [const("Egg", "active", 1 if shown else 0),
            const("Egg/Shell", "active", 1),
            const("Egg/ShellTop", "active", 0),
            const("Egg/ShellBottom", "active", 0),
            const("Egg/Pop", "active", 0)]


def _breathing(length, glow=True):
    out = [curve("Disc", "position.y", keys((0, 0), (length / 2, 0.1), (length, 0),
                                            mode="smooth"))]
    if glow:
        out += [curve("Glow", "scale.x", keys((0, 1), (length / 2, 1.06), (length, 1),
                                              mode="smooth")),
                curve("Glow", "scale.y", keys((0, 1), (length / 2, 1.06), (length, 1),
                                              mode="smooth")),
                curve("Glow", "color.a", keys((0, 0.85), (length / 2, 1), (length, 0.85),
                                              mode="smooth"))]
    return out


def _scale(path, pairs, mode="smooth"):
    return [curve(path, "scale.x", keys(*pairs, mode=mode)),
            curve(path, "scale.y", keys(*pairs, mode=mode))]


def _face(sprite):
    return const("Disc/Face", "sprite", sprite)


def _shell_wobble(length):
    return curve("Egg/Shell", "euler.z", keys((0, 0), (0.15, -7), (0.35, 6), (0.55, -3),
                                              (0.75, 0), (length, 0), mode="smooth"))


def moon_clips():
    c = {}
    c["moon_lobby_idle"] = clip("moon_lobby_idle", 4.0, True, [
        *_scale("", [(0, 1)]), _face("moon_face_sleep"), *_breathing(4.0), *_egg_rest(True),
        curve("Egg/Shell", "euler.z", keys((0, 0), (1, 3), (2, 0), (3, -3), (4, 0),
                                           mode="smooth")),
    ])
    # Entering play from the lobby or a retry: the egg pops up, then the frog can be aimed.
    c["moon_egg_idle"] = clip("moon_egg_idle", 0.6, False, [
        *_scale("", [(0, 1)]), _face("moon_face_sleep"), *_egg_rest(True),
        *_scale("Egg/Shell", [(0, 0.7), (0.22, 1.12), (0.4, 0.96), (0.6, 1)]),
        const("Egg/Shell", "euler.z", 0),
    ], [event(0.3, "SetReady"), event(0.3, "ShowStartingUI"), event(0.35, "RingLight")])
    # After a clear: the moon comes back from nothing above the new stage.
    c["moon_return"] = clip("moon_return", 1.0, False, [
        *_scale("", [(0, 0), (0.45, 1.08), (0.65, 0.97), (0.8, 1)]), _face("moon_face_sleep"),
        *_egg_rest(True),
        *_scale("Egg/Shell", [(0, 0), (0.4, 0), (0.62, 1.12), (0.8, 0.96), (1, 1)]),
        curve("Glow", "color.a", keys((0, 0), (0.6, 1), mode="smooth")),
    ], [event(0.6, "SetReady"), event(0.6, "ShowStartingUI"), event(0.65, "RingLight")])
    c["moon_egg_wait"] = clip("moon_egg_wait", 2.4, True, [
        *_scale("", [(0, 1)]), _face("moon_face_sleep"), *_breathing(2.4), *_egg_rest(True),
        _shell_wobble(2.4),
    ])
    # The first launch: the shell bursts in two and the halves tumble away.
    c["moon_egg_explosion"] = clip("moon_egg_explosion", 0.8, False, [
        *_scale("", [(0, 1)]), _face("moon_face_sleep"),
        curve("Egg", "active", keys((0, 1), (0.8, 0))),
        const("Egg/Shell", "active", 0),
        const("Egg/ShellTop", "active", 1), const("Egg/ShellBottom", "active", 1),
        curve("Egg/ShellTop", "position.x", keys((0, 0), (0.8, -1.0), mode="smooth")),
        curve("Egg/ShellTop", "position.y", keys((0, SHELL_TOP_Y), (0.35, 1.3), (0.8, 1.5),
                                                 mode="smooth")),
        curve("Egg/ShellTop", "euler.z", keys((0, 0), (0.8, 140))),
        curve("Egg/ShellTop", "color.a", keys((0, 1), (0.45, 1), (0.8, 0))),
        curve("Egg/ShellBottom", "position.x", keys((0, 0), (0.8, 0.6), mode="smooth")),
        curve("Egg/ShellBottom", "position.y", keys((0, SHELL_BOTTOM_Y), (0.8, -1.4))),
        curve("Egg/ShellBottom", "euler.z", keys((0, 0), (0.8, -100))),
        curve("Egg/ShellBottom", "color.a", keys((0, 1), (0.4, 1), (0.8, 0))),
        const("Egg/Pop", "active", 1),
        *_scale("Egg/Pop", [(0, 0.2), (0.35, 2.2)]),
        curve("Egg/Pop", "color.a", keys((0, 1), (0.35, 0))),
    ])
    c["moon_idle"] = clip("moon_idle", 4.0, True, [
        *_scale("", [(0, 1)]), _face("moon_face_sleep"), *_breathing(4.0), *_egg_rest(False),
    ])
    # The stage is cleared: the moon joins the camera, grows and opens wide for the frog.
    c["moon_grow"] = clip("moon_grow", 1.2, False, [
        *_scale("", [(0, 0), (0.7, 1.1), (0.9, 1)]), *_egg_rest(False),
        curve("Disc/Face", "sprite", keys((0, "moon_face_sleep"), (0.6, "moon_face_open"))),
        curve("Glow", "color.a", keys((0, 0), (0.8, 1), mode="smooth")),
    ], [event(0, "SetParentOfMoon"), event(0, "ToggleCollider"),
        event(0.9, "ReadyForEndingScene")])
    c["moon_grow_wait"] = clip("moon_grow_wait", 1.0, True, [
        *_scale("", [(0, 1), (0.5, 1.03), (1, 1)]), _face("moon_face_open"), *_egg_rest(False),
    ])
    # The frog drops in: a gulp, a happy wobble, then the cleared-stage texts.
    c["moon_frogfall"] = clip("moon_frogfall", 1.4, False, [
        curve("", "scale.x", keys((0, 1), (0.1, 1.2), (0.3, 0.92), (0.5, 1.04), (0.7, 1),
                                  mode="smooth")),
        curve("", "scale.y", keys((0, 1), (0.1, 0.86), (0.3, 1.08), (0.5, 0.97), (0.7, 1),
                                  mode="smooth")),
        curve("Disc/Face", "sprite", keys((0, "moon_face_gulp"), (0.6, "moon_face_happy"))),
        *_scale("Glow", [(0, 1), (0.15, 1.35), (0.7, 1)]), *_egg_rest(False),
    ], [event(0, "ToggleCollider"), event(0.9, "CompleteEndingScene")])
    c["moon_cleared"] = clip("moon_cleared", 3.0, True, [
        *_scale("", [(0, 1)]), _face("moon_face_happy"), *_breathing(3.0), *_egg_rest(False),
    ])
    # Continue: the moon shrinks away and the next stage is set up.
    c["moon_dwindle"] = clip("moon_dwindle", 1.0, False, [
        *_scale("", [(0, 1), (0.2, 1.06), (1, 0)]), _face("moon_face_sleep"),
        curve("Glow", "color.a", keys((0, 1), (0.8, 0))), *_egg_rest(False),
    ], [event(0.5, "CallGC"), event(0.7, "PlayStartingPointAnimation"),
        event(0.98, "ResetPlayerState")])
    # A lobby gag: the moon drops, lands with a thud and bounces back.
    c["moon_drop"] = clip("moon_drop", 1.1, False, [
        curve("Disc", "position.y", [[0, 0, "smooth"], [0.3, -1.2, "linear"],
                                     [0.34, -1.2, "smooth"], [0.7, 0.2, "smooth"],
                                     [1.0, 0, "smooth"]]),
        curve("", "scale.x", keys((0, 1), (0.3, 1), (0.36, 1.12), (0.55, 0.96), (0.8, 1),
                                  mode="smooth")),
        curve("", "scale.y", keys((0, 1), (0.3, 1), (0.36, 0.88), (0.55, 1.04), (0.8, 1),
                                  mode="smooth")),
        curve("Disc/Face", "sprite", keys((0, "moon_face_sleep"), (0.25, "moon_face_open"),
                                          (0.8, "moon_face_happy"))),
        *_egg_rest(True),
    ], [event(0.3, "PlayDropSound")])
    return c


def moon_controller():
    triggers = ["lobby_idle", "grow", "frogfall", "dwindle", "drop", "egg_idle", "egg_explosion"]
    state_clips = [("lobby_idle", "moon_lobby_idle"), ("egg_idle", "moon_egg_idle"),
                   ("egg_wait", "moon_egg_wait"), ("egg_explosion", "moon_egg_explosion"),
                   ("moon_idle", "moon_idle"), ("grow", "moon_grow"),
                   ("grow_wait", "moon_grow_wait"), ("frogfall", "moon_frogfall"),
                   ("cleared", "moon_cleared"), ("dwindle", "moon_dwindle"),
                   ("moon_return", "moon_return"), ("drop", "moon_drop")]
    states = [{"name": s, "clip": c} for s, c in state_clips]
    transitions = [any_to(t, t) for t in triggers]
    transitions += [exit_to("egg_idle", "egg_wait"), exit_to("moon_return", "egg_wait"),
                    exit_to("egg_explosion", "moon_idle"), exit_to("grow", "grow_wait"),
                    exit_to("frogfall", "cleared"), exit_to("dwindle", "moon_return"),
                    exit_to("drop", "lobby_idle")]
    return controller("moon", "lobby_idle", trigger_parameters(triggers), states, transitions)


# ---- the starting platform ----
# The platform's animator sits on the platform object; children: Pad (with Flower), Ripple.
def _ripple(start, length):
    return [curve("Ripple", "active", keys((0, 0), (start, 1), (start + length, 0))),
            *_scale("Ripple", [(0, 0.6), (start, 0.6), (start + length, 1.5)], mode=None),
            curve("Ripple", "color.a", keys((0, 0.8), (start, 0.8), (start + length, 0)))]


def _pad_alpha(curve_or_value):
    """The pad and its flower fade together: a flower left opaque floats alone on the water."""
    if isinstance(curve_or_value, (int, float)):
        return [const("Pad", "color.a", curve_or_value),
                const("Pad/Flower", "color.a", curve_or_value)]
    return [curve("Pad", "color.a", curve_or_value),
            curve("Pad/Flower", "color.a", curve_or_value)]


def platform_clips():
    c = {}
    c["platform_idle"] = clip("platform_idle", 3.0, True, [
        *_scale("Pad", [(0, 1)]), *_pad_alpha(1),
        curve("Pad", "position.y", keys((0, 0), (1.5, 0.03), (3.0, 0), mode="smooth")),
        curve("Pad", "euler.z", keys((0, 0), (0.75, 0.8), (2.25, -0.8), (3.0, 0),
                                     mode="smooth")),
        const("Ripple", "active", 0),
    ])
    c["platform_scaledown"] = clip("platform_scaledown", 0.5, False, [
        *_scale("Pad", [(0, 1.3), (0.3, 0.94), (0.5, 1)]),
        *_pad_alpha(keys((0, 0), (0.2, 1))), const("Pad", "position.y", 0),
        *_ripple(0.15, 0.35),
    ])
    c["platform_scaleup"] = clip("platform_scaleup", 0.5, False, [
        *_scale("Pad", [(0, 1), (0.5, 1.35)]), *_pad_alpha(keys((0, 1), (0.5, 0))),
        const("Ripple", "active", 0),
    ])
    c["platform_hidden"] = clip("platform_hidden", 1.0, True, [
        *_scale("Pad", [(0, 1.35)]), *_pad_alpha(0), const("Ripple", "active", 0),
    ])
    # After a clear the pad waits for the background to rise in, then settles into place.
    c["platform_transitionfromuptodown"] = clip("platform_transitionfromuptodown", 1.2, False, [
        *_scale("Pad", [(0, 1.35), (0.6, 1.35), (0.95, 0.94), (1.2, 1)]),
        *_pad_alpha(keys((0, 0), (0.6, 0), (0.85, 1))),
        const("Pad", "position.y", 0), *_ripple(0.8, 0.4),
    ])
    return c


def platform_controller():
    triggers = ["scaleup", "scaledown", "transitionfromuptodown"]
    states = [{"name": "idle", "clip": "platform_idle"},
              {"name": "scaledown", "clip": "platform_scaledown"},
              {"name": "scaleup", "clip": "platform_scaleup"},
              {"name": "hidden", "clip": "platform_hidden"},
              {"name": "transitionfromuptodown", "clip": "platform_transitionfromuptodown"}]
    transitions = [any_to(t, t) for t in triggers]
    transitions += [exit_to("scaledown", "idle"), exit_to("scaleup", "hidden"),
                    exit_to("transitionfromuptodown", "idle")]
    return controller("platform", "idle", trigger_parameters(triggers), states, transitions)


# ---- pattern pieces ----
def coin_clips():
    length = 1.2

    def width(t):
        return max(0.06, abs(math.cos(2 * math.pi * t / length)))
    return {"coin_spin": clip("coin_spin", length, True, [
        sampled("Face", "scale.x", length, width, 24),
        curve("Face", "sprite", keys((0, "coin"), (length * 0.25, "coin_back"),
                                     (length * 0.75, "coin"))),
    ])}


def coin_controller():
    return controller("coin", "spin", [{"name": "speed", "type": "float", "default": 1}],
                      [{"name": "spin", "clip": "coin_spin", "speedParameter": "speed"}], [])


# Every deadly piece breathes: its colour dims a little and comes back, slowly, so hazards read
# as alive and alike without drawing the eye from the frog.
HAZARD_PULSE_LENGTH = 1.4
HAZARD_PULSE_LOW = 0.78


def hazard_clips():
    length = HAZARD_PULSE_LENGTH

    def shade(t):
        return 1.0 - (1.0 - HAZARD_PULSE_LOW) * 0.5 * (1.0 - math.cos(2 * math.pi * t / length))
    return {"hazard_pulse": clip("hazard_pulse", length, True, [
        sampled("", "color." + c, length, shade, 14) for c in ("r", "g", "b")])}


def hazard_controller():
    return controller("hazard", "pulse", [{"name": "speed", "type": "float", "default": 1}],
                      [{"name": "pulse", "clip": "hazard_pulse", "speedParameter": "speed"}], [])


def jumping_block_clips():
    rest = 0.4
    return {
        "jumping_block_idle": clip("jumping_block_idle", 2.0, True, [
            curve("Pad", "position.y", keys((0, rest), (1, rest + 0.02), (2, rest),
                                            mode="smooth")),
            *_scale("Pad", [(0, 1)]), *_scale("Base", [(0, 1)]),
        ]),
        "jumping_block_jump": clip("jumping_block_jump", 0.45, False, [
            curve("Pad", "position.y", keys((0, rest), (0.06, rest - 0.16), (0.16, rest + 0.22),
                                            (0.3, rest - 0.03), (0.45, rest), mode="smooth")),
            curve("Pad", "scale.y", keys((0, 1), (0.06, 0.6), (0.16, 1.25), (0.3, 0.95),
                                         (0.45, 1), mode="smooth")),
            curve("Pad", "scale.x", keys((0, 1), (0.06, 1.25), (0.16, 0.85), (0.3, 1.04),
                                         (0.45, 1), mode="smooth")),
            curve("Base", "scale.y", keys((0, 1), (0.06, 0.85), (0.16, 1.06), (0.45, 1),
                                          mode="smooth")),
            const("Base", "scale.x", 1),
        ]),
    }


def jumping_block_controller():
    return controller("jumping_block", "idle", trigger_parameters(["jump"]),
                      [{"name": "idle", "clip": "jumping_block_idle"},
                       {"name": "jump", "clip": "jumping_block_jump"}],
                      [any_to("jump", "jump"), exit_to("jump", "idle")])


def creeper_clips():
    return {
        "creeper_idle": clip("creeper_idle", 3.0, True, [
            curve("Stalk", "euler.z", keys((0, -3), (1.5, 3), (3, -3), mode="smooth")),
            *_scale("Stalk", [(0, 1)]),
        ]),
        "creeper_wave": clip("creeper_wave", 1.2, False, [
            curve("Stalk", "euler.z", keys((0, 0), (0.12, 18), (0.35, -12), (0.6, 7),
                                           (0.85, -3), (1.2, -3), mode="smooth")),
            const("Stalk", "scale.x", 1),
            curve("Stalk", "scale.y", keys((0, 1), (0.12, 0.92), (0.35, 1.05), (0.6, 1),
                                           mode="smooth")),
        ]),
    }


def creeper_controller():
    return controller("creeper", "idle", trigger_parameters(["wave"]),
                      [{"name": "idle", "clip": "creeper_idle"},
                       {"name": "wave", "clip": "creeper_wave"}],
                      [any_to("wave", "wave"), exit_to("wave", "idle")])


def goal_line_clips():
    return {
        "goal_line_idle": clip("goal_line_idle", 2.0, True, [const("Burst", "active", 0)]),
        "goal_line_goal": clip("goal_line_goal", 1.0, False, [
            curve("Burst", "active", keys((0, 1), (1.0, 0))),
            *_scale("Burst", [(0, 0.3), (0.4, 1.4), (1.0, 1.6)]),
            curve("Burst", "color.a", keys((0, 1), (0.3, 1), (1.0, 0))),
        ]),
    }


def goal_line_controller():
    return controller("goal_line", "idle", trigger_parameters(["goal"]),
                      [{"name": "idle", "clip": "goal_line_idle"},
                       {"name": "goal", "clip": "goal_line_goal"}],
                      [any_to("goal", "goal"), exit_to("goal", "idle")])


# ---- the main menu ----
# The interface's animator sits on the canvas; "main_on" pops the play button in.
def main_menu_clips():
    button = "MainMenu/PlayButton"
    return {
        "main_menu_hidden": clip("main_menu_hidden", 1.0, True,
                                 _scale(button, [(0, 1.0), (1.0, 1.0)])),
        "main_menu_on": clip("main_menu_on", 0.5, False,
                             _scale(button, [(0, 0.6), (0.3, 1.08), (0.5, 1.0)])),
    }


def main_menu_controller():
    return controller("main_menu", "hidden", trigger_parameters(["main_on"]),
                      [{"name": "hidden", "clip": "main_menu_hidden"},
                       {"name": "main_on", "clip": "main_menu_on"}],
                      [any_to("main_on", "main_on")])


def skin_lock_clips():
    return {
        "skin_lock_locked": clip("skin_lock_locked", 2.5, True, [
            curve("", "euler.z", keys((0, 0), (2.0, 0), (2.1, -6), (2.2, 5), (2.3, -3),
                                      (2.4, 0))),
            *_scale("", [(0, 1)]), const("Shackle", "euler.z", 0),
        ]),
        # Shakes, springs the shackle open, then breaks apart: the shackle flies up and off, the
        # body drops the other way, both fading. Plays once and ends. Positions are the lock's
        # own units on the card: canvas units, the shackle resting 39 above the middle and the
        # body 18 below.
        "skin_lock_unlock": clip("skin_lock_unlock", 1.0, False, [
            curve("", "euler.z", keys((0, 0), (0.06, -9), (0.12, 9), (0.18, -7), (0.24, 5),
                                      (0.3, 0))),
            *_scale("", [(0, 1), (0.3, 1), (0.45, 1.2), (0.6, 1)]),
            curve("Shackle", "euler.z", keys((0, 0), (0.3, 0), (0.42, 28), (1.0, 130),
                                             mode="smooth")),
            curve("Shackle", "position.x", keys((0, 0), (0.45, 0), (1.0, 80), mode="smooth")),
            curve("Shackle", "position.y", keys((0, 39), (0.45, 39), (1.0, 190), mode="smooth")),
            curve("Shackle", "color.a", keys((0, 1), (0.55, 1), (1.0, 0))),
            curve("Body", "euler.z", keys((0, 0), (0.45, 0), (1.0, -70), mode="smooth")),
            curve("Body", "position.x", keys((0, 0), (0.45, 0), (1.0, -60), mode="smooth")),
            curve("Body", "position.y", keys((0, -18), (0.45, -18), (0.6, 4), (1.0, -160),
                                          mode="smooth")),
            curve("Body", "color.a", keys((0, 1), (0.55, 1), (1.0, 0))),
        ]),
    }


def skin_lock_controller():
    return controller("skin_lock", "locked", trigger_parameters(["unlock"]),
                      [{"name": "locked", "clip": "skin_lock_locked"},
                       {"name": "unlock", "clip": "skin_lock_unlock"}],
                      [any_to("unlock", "unlock")])


# ---- side plants ----
def plant_skeleton(kind, parts):
    tip = scenery.PLANT_TIPS[kind]
    bones = [{"name": "root"}, {"name": "stem", "parent": "root"},
             {"name": "top", "parent": "stem", "x": r3(tip[0] / 100.0),
              "y": r3(-tip[1] / 100.0)}]
    slots = [{"name": "leaves", "bone": "root", "attachment": "leaves"},
             {"name": "stem", "bone": "stem", "attachment": "stem"},
             {"name": "top", "bone": "top", "attachment": "top"}]
    skin = {}
    for piece in ("leaves", "stem", "top"):
        name = "bg_plant_%s_%s" % (kind, piece)
        skin[piece] = {piece: attachment_for(name, parts[name], (0, 0))}
    return {"name": "bg_plant_" + kind, "bones": bones, "slots": slots,
            "skins": {"default": skin}}


def plant_clips():
    return {"bg_plant_sway": clip("bg_plant_sway", 6.0, True, [
        curve("", "bone.stem.rotation", keys((0, -1.5), (3, 1.5), (6, -1.5), mode="smooth")),
        curve("", "bone.top.rotation", keys((0, 2.5), (3.4, -2.5), (6, 2.5), mode="smooth")),
    ])}


def plant_controller():
    return controller("bg_plant", "sway", [], [{"name": "sway", "clip": "bg_plant_sway"}], [])
