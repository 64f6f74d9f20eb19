#!/usr/bin/env python3
"""Writes the game's art sources: every SVG under content/art/svg, the sprite sidecars, the
skeletons, clips and controllers under content/art/anim, and content/art/art_files.cmake (the
explicit file lists the content build uses).

A developer tool: the build never runs it. Run it after changing the art code and commit what
it writes:

    python3 tools/artgen/artgen.py            # writes into the repository
    python3 tools/artgen/artgen.py --preview /tmp/skins.svg  # also every skin and face
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the repository free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import accessories  # noqa: E402
import animdata  # noqa: E402
import effects_ui  # noqa: E402
import frog  # noqa: E402
import pieces  # noqa: E402
import scenery  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "content", "art")

# Sprites whose pivot is the design origin rather than the image centre.
# Interface sprites that are nine-sliced, with the border (pixels) each edge keeps.
SLICED = {"hud_plate": effects_ui.HUD_PLATE_BORDER}

ORIGIN_PIVOT = {"pointer_shaft", "pointer_head", "creeper_a", "creeper_b", "cloud_body",
                "cloud_edge"}


def frog_images():
    out = {}
    for i, skin in enumerate(frog.SKINS):
        n = "%02d" % i
        out["frog_body_" + n] = frog.body_image(skin)
        out["frog_head_" + n] = frog.head_image(skin)
        out["frog_leg_front_" + n] = frog.leg_front_image(skin)
        out["frog_leg_back_" + n] = frog.leg_back_image(skin)
    for kind in frog.EYE_KINDS:
        out["frog_eyes_" + kind] = frog.eyes_image(kind)
    for style in sorted({s["eyes"] for s in frog.SKINS if s.get("eyes")}):
        for kind in ("open", "wide"):
            out["frog_eyes_%s_%s" % (kind, style)] = frog.eyes_image(kind, style)
    for kind in frog.MOUTH_KINDS:
        out["frog_mouth_" + kind] = frog.mouth_image(kind)
    out["frog_cheeks"] = frog.cheeks_image()
    used = sorted({a for s in frog.SKINS for a in s["acc"].values()})
    for name in used:
        out["frog_acc_" + name] = accessories.ACCESSORIES[name]()
    return out


def frog_markup(images, index, eyes="open", mouth="smile"):
    """One skin composed in design space (for the logo and the preview)."""
    skin = frog.SKINS[index]
    n = "%02d" % index
    by_slot = {"leg_back": "frog_leg_back_" + n, "body": "frog_body_" + n,
               "leg_front": "frog_leg_front_" + n, "head": "frog_head_" + n,
               "cheeks": "frog_cheeks", "mouth": "frog_mouth_" + mouth,
               "eyes": "frog_eyes_" + eyes}
    if skin.get("eyes") and eyes in ("open", "wide"):
        by_slot["eyes"] = "frog_eyes_%s_%s" % (eyes, skin["eyes"])
    for slot, acc in skin["acc"].items():
        by_slot[slot] = "frog_acc_" + acc
    return "".join(images[by_slot[slot]].inner() for slot, _, _ in frog.SLOTS if slot in by_slot)


def world_images(frog_parts):
    out = {
        "moon": scenery.moon(), "moon_glow": scenery.moon_glow(),
        "moon_face_sleep": scenery.moon_face("sleep"), "moon_face_open": scenery.moon_face("open"),
        "moon_face_gulp": scenery.moon_face("gulp"), "moon_face_happy": scenery.moon_face("happy"),
        "bg_moon": scenery.bg_moon(), "ring_light": scenery.ring_light(),
        "egg": scenery.egg(), "egg_shell_top": scenery.egg_shell(True),
        "egg_shell_bottom": scenery.egg_shell(False), "egg_shard": scenery.egg_shard(),
        "lilypad": scenery.lilypad(), "lilypad_flower": scenery.lotus_flower(),
        "lilypad_ripple": scenery.lilypad_ripple(),
        "cloud_body": scenery.cloud_body(), "cloud_edge": scenery.cloud_edge(),
        "cloud_puff_a": scenery.cloud_puff(0), "cloud_puff_b": scenery.cloud_puff(1),
        "gradient_mask_top": scenery.gradient_mask(True),
        "gradient_mask_bottom": scenery.gradient_mask(False),
        "fish_a": scenery.fish_a(), "fish_b": scenery.fish_b(), "fish_c": scenery.fish_c(),
        "bubble": scenery.bubble(),
        "block_1x1": pieces.block(1, 1), "block_2x1": pieces.block(2, 1),
        "block_3x1": pieces.block(3, 1), "block_1x3": pieces.block(1, 3),
        "block_round": pieces.block_round(), "block_log": pieces.block_log(),
        "terrain_fill_stone": pieces.terrain_fill("stone"),
        "terrain_fill_reef": pieces.terrain_fill("reef"),
        "terrain_edge_moss": pieces.terrain_edge("moss"),
        "terrain_edge_rock": pieces.terrain_edge("rock"),
        "jumping_block": pieces.jumping_block(), "jumping_block_pad": pieces.jumping_block_pad(),
        "creeper_a": pieces.creeper("a"), "creeper_b": pieces.creeper("b"),
        "spike": pieces.spike(), "spike_strip": pieces.spike_strip(), "urchin": pieces.urchin(),
        "thorn": pieces.thorn(), "coin": pieces.coin(), "coin_back": pieces.coin(True),
        "falling_stone": pieces.falling_stone(), "rotor_bar": pieces.rotor_bar(),
        "starfish": pieces.starfish(), "goal_line": pieces.goal_line(),
        "goal_burst": pieces.goal_burst(), "pointer_shaft": pieces.pointer_shaft(),
        "pointer_head": pieces.pointer_head(),
        "spark": effects_ui.spark(), "puff": effects_ui.puff(), "ring": effects_ui.ring(),
        "droplet": effects_ui.droplet(), "star": effects_ui.star(), "petal": effects_ui.petal(),
        "flame": effects_ui.flame(), "glow_dot": effects_ui.glow_dot(),
        "heart": effects_ui.heart(),
        "skin_card_frame": effects_ui.skin_card_frame(),
        "hud_plate": effects_ui.hud_plate(),
        "skin_card_glow": effects_ui.skin_card_glow(),
        "skin_lock_body": effects_ui.skin_lock_body(),
        "skin_lock_shackle": effects_ui.skin_lock_shackle(),
        "logo": effects_ui.logo(frog_markup(frog_parts, 0)),
        "app_icon": effects_ui.app_icon(frog_markup(frog_parts, 0)),
    }
    for kind in ("plain", "royal", "moon", "rainbow", "fairy", "galaxy", "dragon"):
        out["trail_" + kind] = effects_ui.trail(kind)
    for kind in ("a", "b", "c"):
        for piece in ("leaves", "stem", "top"):
            out["bg_plant_%s_%s" % (kind, piece)] = scenery.plant_piece(kind, piece)
    return out


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = None
    if os.path.exists(path):
        with open(path) as f:
            old = f.read()
    if old != text:
        with open(path, "w") as f:
            f.write(text)
        return True
    return False


def dump(data):
    return json.dumps(data, indent=1, sort_keys=False) + "\n"


def cmake_list(name, items):
    return "set(%s\n%s\n)\n" % (name, "\n".join("  " + i for i in items))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", metavar="SVG",
                        help="also write one SVG with every skin wearing every face")
    args = parser.parse_args()

    parts = frog_images()
    images = dict(parts)
    images.update(world_images(parts))

    svg_dir = os.path.join(ART, "svg")
    changed = 0
    names = sorted(images)
    for name in names:
        changed += write(os.path.join(svg_dir, name + ".svg"), images[name].svg())
    sidecars = []
    for name in sorted(ORIGIN_PIVOT):
        img = images[name]
        x0, y0, x1, y1 = img.box
        pivot = [round((0 - x0) / img.width, 4), round((y1 - 0) / img.height, 4)]
        changed += write(os.path.join(svg_dir, name + ".json"), dump({"pivot": pivot}))
        sidecars.append(name)
    # Interface sprites stretched by nine-slicing keep their edges.
    for name, border in SLICED.items():
        changed += write(os.path.join(svg_dir, name + ".json"), dump({"border": [border] * 4}))
        sidecars.append(name)
    sidecars.sort()
    stale = [f for f in os.listdir(svg_dir)
             if f.endswith(".svg") and f[:-4] not in images or
             f.endswith(".json") and f[:-5] not in ORIGIN_PIVOT and f[:-5] not in SLICED]
    for f in stale:
        os.remove(os.path.join(svg_dir, f))

    anim = {}
    anim["frog.skeleton"] = animdata.frog_skeleton(parts)
    for kind in ("a", "b", "c"):
        anim["bg_plant_%s.skeleton" % kind] = animdata.plant_skeleton(kind, images)
    clip_sets = [animdata.frog_clips(), animdata.moon_clips(), animdata.platform_clips(),
                 animdata.coin_clips(), animdata.hazard_clips(), animdata.jumping_block_clips(),
                 animdata.creeper_clips(), animdata.goal_line_clips(),
                 animdata.skin_lock_clips(), animdata.plant_clips(),
                 animdata.main_menu_clips()]
    for clips in clip_sets:
        for name, data in clips.items():
            anim[name + ".anim"] = data
    for make in (animdata.frog_controller, animdata.moon_controller,
                 animdata.platform_controller, animdata.coin_controller,
                 animdata.hazard_controller,
                 animdata.jumping_block_controller, animdata.creeper_controller,
                 animdata.goal_line_controller, animdata.skin_lock_controller,
                 animdata.plant_controller, animdata.main_menu_controller):
        data = make()
        anim[data["name"] + ".controller"] = data
    anim_dir = os.path.join(ART, "anim")
    for name, data in anim.items():
        changed += write(os.path.join(anim_dir, name + ".json"), dump(data))
    for f in os.listdir(anim_dir):
        if f.endswith(".json") and f[:-5] not in anim:
            os.remove(os.path.join(anim_dir, f))

    lists = ("# Written by tools/artgen/artgen.py: the art sources the content build turns into\n"
             "# the image and animation archives. Regenerate instead of editing by hand.\n")
    lists += cmake_list("LILY_ART_SPRITES", names)
    lists += cmake_list("LILY_ART_SIDECARS", sidecars)
    lists += cmake_list("LILY_ART_ANIM", sorted(anim))
    changed += write(os.path.join(ART, "art_files.cmake"), lists)

    if args.preview:
        cell = 170
        rows = []
        faces = [("open", "smile"), ("focus", "grit"), ("wide", "open"), ("squeeze", "ouch"),
                 ("dead", "dead"), ("blink", "smile")]
        for i in range(len(frog.SKINS)):
            for j, (e, m) in enumerate(faces):
                rows.append('<g transform="translate(%d %d)">%s</g>' % (
                    j * cell + cell // 2, i * cell + cell // 2, frog_markup(parts, i, e, m)))
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
               '<rect width="100%%" height="100%%" fill="#1b2050"/>%s</svg>' %
               (len(faces) * cell, len(frog.SKINS) * cell, "".join(rows)))
        write(os.path.abspath(args.preview), svg)
    print("artgen: %d images, %d animation files, %d files changed" %
          (len(names), len(anim), changed))


if __name__ == "__main__":
    main()
