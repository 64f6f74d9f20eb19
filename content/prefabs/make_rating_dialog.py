#!/usr/bin/env python3
"""Writes RatingDialog.json beside this file: the desktop's store-rating dialog, an interface
prefab of ordinary buttons (a developer tool the build never runs; commit what it writes). The
texts here are stand-ins: the dialog shows the nine texts it is given, in the player's
language. engine/services/HouseRatingProvider.h names the paths below."""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

DIM = [0.02, 0.02, 0.08, 0.6]
CARD = [0.08, 0.1, 0.26, 0.98]
BUTTON = [0.98, 0.84, 0.38, 1.0]
BUTTON_DARK = [0.23, 0.25, 0.5, 1.0]
INK = [0.1, 0.08, 0.24, 1.0]
WHITE = [1, 1, 1, 1]
SOFT = [0.85, 0.88, 1.0, 1.0]
STAR_OFF = [0.35, 0.38, 0.6, 1.0]
MIDDLE_CENTER = 4


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(0, 0), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max or anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size)}


def text(name, value, size, pos, box, color=WHITE):
    return {"name": name, "components": [
        rect(pos=pos, size=box),
        {"type": "Text", "text": value, "fontSize": size, "color": color,
         "alignment": MIDDLE_CENTER, "raycastTarget": False}]}


def button(name, label, pos, size, color, ink, active=True):
    o = {"name": name, "components": [
        rect(pos=pos, size=size),
        {"type": "Image", "color": color, "raycastTarget": True},
        {"type": "Button", "normalColor": WHITE, "pressedColor": [0.8, 0.8, 0.8, 1],
         "disabledColor": [1, 1, 1, 0.5]}],
        "children": [{"name": "Label", "components": [
            rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
            {"type": "Text", "text": label, "fontSize": 50, "color": ink,
             "alignment": MIDDLE_CENTER, "raycastTarget": False}]}]}
    if not active:
        o["active"] = False
    return o


def star(i):
    # Grey until chosen; the dialog tints the chosen ones gold.
    return {"name": "Star_%d" % i, "components": [
        rect(pos=(-320 + 160 * (i - 1), 0), size=(140, 140)),
        {"type": "Image", "sprite": "star", "color": STAR_OFF, "raycastTarget": True},
        {"type": "Button", "normalColor": WHITE, "pressedColor": [0.8, 0.8, 0.8, 1]}]}


def dialog():
    card = {"name": "Card", "components": [
        rect(size=(940, 1100)), {"type": "Image", "color": CARD, "raycastTarget": True}],
        "children": [
            text("Title", "Rate the game", 66, (0, 440), (860, 130)),
            text("Message", "What do you think of the game?", 46, (0, 250), (840, 230), SOFT),
            {"name": "Stars", "components": [rect(pos=(0, 40), size=(800, 160))],
             "children": [star(i) for i in range(1, 6)]},
            button("PostponeButton", "Not now", (0, -200), (720, 130), BUTTON_DARK, WHITE),
            button("RefuseButton", "Don't ask again", (0, -360), (720, 130), BUTTON_DARK,
                   WHITE),
            button("RateButton", "Rate", (0, -200), (720, 130), BUTTON, INK, active=False),
            button("FeedbackButton", "Feedback", (0, -200), (720, 130), BUTTON, INK,
                   active=False),
            button("CancelButton", "Cancel", (0, -360), (720, 130), BUTTON_DARK, WHITE,
                   active=False),
        ]}
    return {"name": "RatingDialog", "components": [
        # Under the house advertisements' panel, over every screen of the game.
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
         "sortingOrder": 900}],
        "children": [{"name": "Dialog", "active": False, "components": [
            rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
            {"type": "Image", "color": DIM, "raycastTarget": True}], "children": [card]}]}


if __name__ == "__main__":
    with open(os.path.join(HERE, "RatingDialog.json"), "w", encoding="utf-8") as f:
        json.dump(dialog(), f, indent=1, ensure_ascii=False)
        f.write("\n")
