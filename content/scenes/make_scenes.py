#!/usr/bin/env python3
"""Writes splash.json and game.json beside this file (a developer tool the build never runs;
commit what it writes). The layout lives here because the interface repeats itself: buttons,
titles, panels and bars are made by the helpers below, so every screen shares one look."""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The first colour set (the stage colours recolour all of these at run time).
BG_COLOR = [0.078, 0.102, 0.29, 1.0]
GM_UP = [0.29, 0.227, 0.549, 0.85]
GM_DOWN = [0.122, 0.31, 0.478, 0.8]
GM_OFFSETS = [6.4, 1.0, -6.8, 1.1]
CLOUD_BODY = [0.227, 0.29, 0.541, 1.0]
CLOUD_EDGE = [0.561, 0.627, 0.878, 0.9]
LOTUS = [0.365, 0.442, 0.674, 1.0]

# Texts the game translates carry their term and get a LocalizedText: they show the English
# text until the language is known, then follow it (content/localization/localization.csv).
LOCALIZE = True

# Interface palette.
PANEL = [0.06, 0.07, 0.2, 0.82]
BUTTON = [0.98, 0.84, 0.38, 1.0]
BUTTON_DARK = [0.23, 0.25, 0.5, 0.95]
BUTTON_RED = [0.93, 0.4, 0.45, 1.0]
BUTTON_GREEN = [0.42, 0.8, 0.55, 1.0]
INK = [0.1, 0.08, 0.24, 1.0]
WHITE = [1, 1, 1, 1]
SOFT = [0.8, 0.84, 1.0, 0.85]
HUD_PLATE = [0.04, 0.05, 0.16, 0.82]
# A button's face while it takes no touch (multiplies the face's own colour).
BUTTON_OFF = [0.5, 0.5, 0.56, 0.55]

# Every canvas keeps the whole 1080 x 1920 layout on screen whatever the screen's shape (the
# canvas expands: taller phones add room above and below, wider ones at the sides), so a screen
# laid out without overlaps at the reference holds from 3:4 to 9:21.
EXPAND = 1


def canvas_comp(order=None):
    c = {"type": "Canvas", "referenceResolution": [1080, 1920], "screenMatchMode": EXPAND}
    if order is not None:
        c["sortingOrder"] = order
    return c


# Text alignments (TextAnchor).
UPPER_CENTER, MIDDLE_CENTER = 1, 4


def obj(name, pos=None, comps=None, children=None, scale=None, rot=None, active=True, tag=None,
        oid=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = pos
    if rot is not None:
        t["rotation"] = rot
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def sprite(name, order, color=None, flip_x=False, material=None):
    c = {"type": "SpriteRenderer", "sprite": name, "sortingOrder": order}
    if material:
        c["materials"] = [material]
    if color:
        c["color"] = color
    if flip_x:
        c["flipX"] = True
    return c


# ---- Interface helpers ---------------------------------------------------------------------


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(0, 0), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max if anchor_max else anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


# Every text shrinks to fit its box (a long count, a long translation) down to this share of its
# size, and only then ends in an ellipsis.
LEAST_TEXT_SHARE = 0.4


def text_comps(text, size, color=WHITE, align=MIDDLE_CENTER, term=None):
    comps = [{"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align,
              "raycastTarget": False, "bestFit": True,
              "minFontSize": max(12, int(size * LEAST_TEXT_SHARE))}]
    if LOCALIZE and term:
        comps.append({"type": "LocalizedText", "term": term})
    return comps


def label(name, text, size, anchor=(0.5, 0.5), pos=(0, 0), box=(900, 120), color=WHITE,
          term=None, align=MIDDLE_CENTER, active=True):
    return obj(name, comps=[rect(anchor, pos, box)] + text_comps(text, size, color, align, term),
               active=active)


def image(name, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), color=WHITE, spr=None,
          children=None, extra=None, active=True, raycast=False, anchor_max=None):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if spr:
        c["sprite"] = spr
    if extra:
        c.update(extra)
    return obj(name, comps=[rect(anchor, pos, size, anchor_max=anchor_max), c],
               children=children, active=active)


def button(name, text, anchor=(0.5, 0.5), pos=(0, 0), size=(520, 150), color=BUTTON, ink=INK,
           font=64, term=None, children=None, active=True):
    kids = [obj("Shadow", comps=[rect((0, 0), (0, -12), (0, 0), anchor_max=(1, 1)),
                                 {"type": "Image", "color": [0, 0, 0, 0.25],
                                  "raycastTarget": False}])]
    if text:
        kids.append(obj("Label", comps=[stretch()] + text_comps(text, font, ink, term=term)))
    kids += children or []
    # The shadow is drawn first: as a child it would cover the face, so the face is a child too.
    face = {"type": "Image", "color": color, "raycastTarget": True}
    return obj(name, comps=[rect(anchor, pos, size), {"type": "Image", "color": [0, 0, 0, 0],
                                                      "raycastTarget": True},
                            {"type": "Button", "normalColor": [1, 1, 1, 1],
                             "pressedColor": [0.8, 0.8, 0.8, 1],
                             "disabledColor": BUTTON_OFF}],
               children=[kids[0], obj("Face", comps=[stretch(), face], children=kids[1:])],
               active=active)


def face_targets(objects):
    """Every button tints its Face (its own image is a clear touch area): pressed darker, and
    greyed and faded while it takes no touch."""
    def walk(o, path):
        here = path + o["name"]
        if any(c["type"] == "Button" for c in o.get("components", [])) and \
                any(k["name"] == "Face" for k in o.get("children", [])):
            for c in o["components"]:
                if c["type"] == "Button":
                    c["targetGraphic"] = here + "/Face"
        for child in o.get("children", []):
            walk(child, here + "/")
    for o in objects:
        walk(o, "")
    return objects


def back_button():
    return button("BackButton", "Back", (0.5, 0), (0, 150), (420, 130), BUTTON_DARK, WHITE, 56,
                  "Common_back")


def title(text, term=None, y=-210):
    return label("Title", text, 96, (0.5, 1), (0, y), (1000, 160), WHITE, term)


def panel(name="Panel", size=(940, 1240), pos=(0, 0), children=None, active=True):
    return image(name, size=size, pos=pos, color=PANEL, children=children, raycast=True,
                 active=active)


def bar(name, anchor, pos, size, fill_color, fill=0.0):
    return image(name, anchor, pos, size, [0.02, 0.03, 0.1, 0.7], children=[
        image("Fill", (0, 0), (0, 0), (0, 0), fill_color, anchor_max=(1, 1),
              extra={"imageType": 2, "fillMethod": 0, "fillOrigin": 3, "fillAmount": fill})])


def ring(name, anchor, pos, diameter, color, fill=0.0):
    return image(name, anchor, pos, (diameter, diameter), [1, 1, 1, 0.18], "ring", children=[
        image("Fill", (0, 0), (0, 0), (0, 0), color, "ring", anchor_max=(1, 1),
              extra={"imageType": 2, "fillMethod": 1, "fillOrigin": 2, "fillClockwise": True,
                     "fillAmount": fill})])


def with_countdown(ring_object):
    """The revive offer's ring empties in three real seconds each time the offer shows."""
    fill = ring_object["children"][0]
    fill["components"].append({"type": "ProgressRadial", "timeToComplete": 3.0})
    return ring_object


def screen(name, children, active=False, dim=False):
    kids = []
    if dim:
        kids.append(image("Dim", (0, 0), (0, 0), (0, 0), [0.02, 0.02, 0.08, 0.45],
                          anchor_max=(1, 1), raycast=True))
    return obj(name, comps=[stretch()], children=kids + children, active=active)


# ---- The screens, in UIState order -----------------------------------------------------------


def main_menu():
    return screen("MainMenu", [
        ring("StageProgress", (0.5, 1), (0, -560), 180, [0.98, 0.84, 0.38, 1], 0.1),
        # Inside the ring's hole: a long count shrinks to fit rather than spill over the ring.
        label("StageText", "1/10", 48, (0.5, 1), (0, -560), (124, 70)),
        label("TapToPlay", "Drag and release to throw the frog", 44, (0.5, 0), (0, 820),
              (1000, 110), SOFT, "Menu_hint"),
        button("PlayButton", "Play", (0.5, 0), (0, 650), (560, 170), BUTTON, INK, 80,
               "Menu_play"),
        button("SkinButton", "Skins", (0.5, 0), (-330, 450), (290, 130), BUTTON_DARK, WHITE, 50,
               "Menu_skins"),
        # Under its button: above it the count would crowd the Play button.
        label("SkinCount", "1/28", 36, (0.5, 0), (-330, 355), (290, 50), SOFT),
        button("ShopButton", "Shop", (0.5, 0), (0, 450), (290, 130), BUTTON_DARK, WHITE, 50,
               "Menu_shop"),
        button("OptionButton", "Options", (0.5, 0), (330, 450), (290, 130), BUTTON_DARK, WHITE,
               50, "Menu_options"),
        obj("Coins", comps=[rect((1, 1), (-40, -60), (300, 90), pivot=(1, 0.5))], children=[
            image("Icon", (0, 0.5), (45, 0), (72, 72), WHITE, "coin"),
            label("CoinText", "0", 56, (0, 0.5), (190, 0), (200, 90), WHITE, align=3)]),
    ], active=True)


def in_game():
    return screen("InGame", [
        # The stage's moon waits right behind the HUD in READY: the plate keeps it readable.
        image("HudPlate", (0.5, 1), (0, -128), (700, 156), HUD_PLATE, "hud_plate",
              extra={"imageType": 1}),
        bar("ProgressBar", (0.5, 1), (0, -90), (620, 36), [0.98, 0.84, 0.38, 1]),
        label("StageText", "STAGE 1", 48, (0.5, 1), (0, -160), (560, 80), WHITE, "Game_stage"),
        button("PauseButton", "II", (0, 1), (110, -100), (130, 130), BUTTON_DARK, WHITE, 60),
        # Shown by the moon while the frog waits for its first throw: the tutorial on the
        # first stages, the slow-motion reminder on every stage.
        label("Hint", "Drag and release", 48, (0.5, 0), (0, 440), (900, 90), SOFT,
              "Game_hint", active=False),
        label("HoldHint", "Hold to slow time and aim again in the air", 36, (0.5, 0), (0, 320),
              (980, 100), SOFT, "Game_holdHint", active=False),
    ])


def pause():
    return screen("Pause", [
        panel(size=(880, 1000), children=[
            label("Title", "Paused", 96, (0.5, 1), (0, -130), (800, 140), WHITE, "Pause_title"),
            button("ResumeButton", "Resume", (0.5, 0.5), (0, 120), (560, 150), BUTTON, INK, 64,
                   "Pause_resume"),
            button("HomeButton", "Home", (0.5, 0.5), (0, -70), (560, 150), BUTTON_DARK, WHITE,
                   64, "Pause_home"),
            button("NoAdsButton", "Remove ads", (0.5, 0), (0, 130), (560, 130), BUTTON_DARK,
                   WHITE, 52, "Shop_noAds"),
        ]),
    ], dim=True)


def game_over():
    return screen("GameOver", [
        label("Title", "Game Over", 110, (0.5, 1), (0, -300), (1000, 160), WHITE,
              "Gameover_title"),
        # How far the stages go: "12/20", the same in every language.
        label("StageText", "1/10", 56, (0.5, 1), (0, -430), (600, 90), SOFT),
        bar("ProgressBar", (0.5, 1), (0, -540), (760, 44), [0.98, 0.84, 0.38, 1]),
        label("ProgressText", "0%", 64, (0.5, 1), (0, -630), (400, 100)),
        obj("ReviveOffer", comps=[rect((0.5, 0.5), (0, -40), (900, 500))], children=[
            image("Card", size=(900, 500), color=PANEL),
            label("ReviveText", "Watch a video to carry on?", 56, (0.5, 1), (0, -70),
                  (820, 140), WHITE, "Gameover_revive"),
            with_countdown(ring("CountdownRing", (0.5, 0.5), (0, 10), 180, WHITE, 1.0)),
            button("ReviveButton", "Revive", (0.5, 0), (0, 80), (560, 140), BUTTON_GREEN, INK,
                   64, "Gameover_reviveButton"),
        ]),
        obj("Continue", comps=[rect((0.5, 0), (0, 420), (900, 420))], children=[
            label("ContinueText", "Try again?", 60, (0.5, 1), (0, -50), (820, 100), SOFT,
                  "Gameover_continue"),
            button("ContinueButton", "Retry", (0.5, 0.5), (-210, -40), (380, 150), BUTTON, INK,
                   64, "Gameover_retry"),
            button("HomeButton", "Home", (0.5, 0.5), (210, -40), (380, 150), BUTTON_DARK, WHITE,
                   64, "Pause_home"),
        ]),
    ], dim=True)


def stage_clear():
    return screen("StageClear", [
        # The moon's view: hidden, its texts clear, until the moon has swallowed the frog and
        # fades them in; Continue takes a tap once they are in.
        obj("ClearedView", comps=[stretch()], active=False, children=[
            obj("ClearedTexts", comps=[rect((0.5, 0.5), (0, -250), (1000, 400))], children=[
                label("Title", "Stage Clear!", 96, (0.5, 1), (0, -60), (1000, 150),
                      BUTTON[:3] + [0], term="Clear_title"),
                label("ClearedStageText", "1", 150, (0.5, 0.5), (0, -40), (600, 200),
                      WHITE[:3] + [0]),
            ]),
            button("ContinueButton", "Continue", (0.5, 0), (0, 300), (560, 160), BUTTON, INK, 72,
                   "Clear_continue"),
        ]),
    ])


# The skin carousel: card i shows skin i, CARD_SPACING apart along the strip. The strip reaches
# STRIP_MARGIN past the first and last cards' middles, so its elastic edges hold those cards in
# the middle of the view on every screen shape, and its pivot is card 0's middle: an anchored x
# of -CARD_SPACING * i centres card i.
SKIN_COUNT = 28
CARD_SPACING = 340
STRIP_MARGIN = 700
CARD_SIZE = (300, 380)
# Canvas units per skeleton unit of the frog on a card.
CARD_FROG_SCALE = 170
SKIN_ROOT = "Canvas/Skin/"


def skin_card(i):
    card = "Card_%02d" % i
    path = SKIN_ROOT + "Carousel/Strip/" + card
    return obj(card, comps=[
        rect((0, 0.5), (STRIP_MARGIN + CARD_SPACING * i, 0), CARD_SIZE),
        {"type": "SkinInfo", "skin": "FrogSkin_%d" % i, "skinRd": path,
         "lockAnim": path + "/Lock", "glow": path + "/Glow"}], children=[
        image("Glow", size=(340, 420), spr="skin_card_glow", active=False),
        image("Frame", (0, 0), (0, 0), (0, 0), WHITE, "skin_card_frame", anchor_max=(1, 1)),
        # The frog: a skeleton the interface draws at the card's scale (its renderer stays out
        # of the world).
        obj("Frog", comps=[rect((0.5, 0.5), (0, -20), (240, 240)),
                           {"type": "SkeletonRenderer", "skeleton": "frog",
                            "skin": "frog_%02d" % i, "enabled": False},
                           {"type": "SkeletonGraphic", "unitScale": CARD_FROG_SCALE,
                            "raycastTarget": False}]),
        # Rest places as the lock's clips expect them.
        obj("Lock", comps=[rect((0.5, 0.5), (0, -50), (160, 200)),
                           {"type": "Animator", "controller": "skin_lock"}], children=[
            image("Shackle", (0.5, 0.5), (0, 39), (104, 94), WHITE, "skin_lock_shackle"),
            image("Body", (0.5, 0.5), (0, -18), (135, 114), WHITE, "skin_lock_body")]),
    ])


def coin_price(name, text, pos, size, font, ink, active=True):
    """A price: the coin, then the number (the Text on the object itself)."""
    o = label(name, text, font, (0.5, 0.5), pos, size, ink, active=active)
    o["children"] = [image("Coin", (0, 0.5), (-30, 0), (56, 56), WHITE, "coin")]
    return o


def skin():
    strip_width = 2 * STRIP_MARGIN + CARD_SPACING * (SKIN_COUNT - 1)
    root = screen("Skin", [
        title("Skins", "Skins_title"),
        obj("Coins", comps=[rect((1, 1), (-40, -60), (380, 90), pivot=(1, 0.5))], children=[
            image("Icon", (0, 0.5), (45, 0), (72, 72), WHITE, "coin"),
            obj("CoinText", comps=[rect((0, 0.5), (190, 0), (200, 90))] +
                text_comps("0", 56, WHITE, 3) + [{"type": "CoinCounter"}]),
            button("AddButton", "+", (1, 0.5), (-45, 0), (80, 80), BUTTON_GREEN, INK, 60)]),
        obj("Progress", comps=[rect((0.5, 1), (0, -330), (700, 80))], children=[
            bar("Bar", (0.5, 0.5), (-70, 0), (520, 30), BUTTON_GREEN),
            label("CountText", "1/28", 48, (0.5, 0.5), (280, 0), (160, 80), WHITE)]),
        obj("Carousel", comps=[rect((0, 0.5), (0, 160), (0, 600), anchor_max=(1, 0.5))],
            children=[
                obj("Center", comps=[rect((0.5, 0.5), (0, 0), (10, 10))]),
                obj("Strip", comps=[rect((0.5, 0.5), (0, 0), (strip_width, 560),
                                         pivot=(STRIP_MARGIN / strip_width, 0.5))],
                    children=[skin_card(i) for i in range(SKIN_COUNT)])]),
        label("SkinName", "Lily", 72, (0.5, 0.5), (0, -230), (800, 110), WHITE),
        # The centred card's one button: select an owned skin, buy one that is not.
        obj("SelectedImg", comps=[rect((0.5, 0), (0, 560), (520, 150)),
                                  {"type": "Image", "color": [1, 1, 1, 0.12],
                                   "raycastTarget": False}], active=False, children=[
            label("Label", "Worn", 60, term="Skins_worn", box=(500, 140),
                  color=BUTTON_GREEN)]),
        button("BuyButton", None, (0.5, 0), (0, 560), (520, 150), BUTTON, INK, 64, children=[
            label("SelectLabel", "Select", 64, box=(500, 140), color=INK,
                  term="Skins_selectButton"),
            coin_price("PriceLabel", "200", (30, 0), (220, 140), 64, INK)]),
        label("MissingCoins", "", 40, (0.5, 0), (0, 455), (900, 60), SOFT, active=False),
        button("RandomButton", None, (0.5, 0), (-250, 330), (440, 150), BUTTON_DARK, WHITE, 52,
               children=[label("Label", "Random", 48, (0.5, 1), (0, -42), (420, 70), WHITE,
                               "Skins_randomButton"),
                         coin_price("RandomPrice", "100", (20, -32), (200, 70), 48, WHITE)]),
        button("WatchAdsButton", None, (0.5, 0), (250, 330), (440, 150), BUTTON_GREEN, INK, 52,
               children=[label("Label", "Watch", 48, (0.5, 1), (0, -42), (420, 70), INK,
                               "BuyCoins_watch"),
                         coin_price("Reward", "+60", (20, -32), (200, 70), 48, INK)]),
        back_button(),
        # Swallows every touch while a purchase animates.
        image("BlockingPanel", (0, 0), (0, 0), (0, 0), [0, 0, 0, 0], anchor_max=(1, 1),
              raycast=True, active=False),
    ])
    # The screen's own backdrop is the strip's bare background, named "Skin" at depth 1: a touch
    # that begins there drags the strip; one on anything above it does not.
    root["components"] += [
        {"type": "Image", "color": [0.02, 0.02, 0.08, 0.45], "raycastTarget": True},
        {"type": "ScrollRect", "content": SKIN_ROOT + "Carousel/Strip",
         "viewport": SKIN_ROOT + "Carousel", "horizontal": True, "vertical": False,
         "movementType": 1, "inertia": True, "decelerationRate": 0.135},
        dict({"type": "ScrollRectSnap"}, **carousel_fields())]
    return root


def carousel_fields():
    cards = [SKIN_ROOT + "Carousel/Strip/Card_%02d" % i for i in range(SKIN_COUNT)]
    return {"rectFaster": "Canvas/Skin", "panel": SKIN_ROOT + "Carousel/Strip",
            "buttons": cards, "skinInfos": cards,
            "skinProgressBar": SKIN_ROOT + "Progress/Bar/Fill",
            "skinProgressBar_Text": SKIN_ROOT + "Progress/CountText",
            "center": SKIN_ROOT + "Carousel/Center", "selectedImg": SKIN_ROOT + "SelectedImg",
            "buyButton": SKIN_ROOT + "BuyButton",
            "selectLabel": SKIN_ROOT + "BuyButton/Face/SelectLabel",
            "priceLabel": SKIN_ROOT + "BuyButton/Face/PriceLabel",
            "skinName": SKIN_ROOT + "SkinName", "buyRandomButton": SKIN_ROOT + "RandomButton",
            "watchAdsButton": SKIN_ROOT + "WatchAdsButton",
            "confirmPriceLabel": "OverlayCanvas/ScreenOverlay/PurchaseMessage/Price",
            "buyRandomPriceLabel": SKIN_ROOT + "RandomButton/Face/RandomPrice",
            "blockingPanel": SKIN_ROOT + "BlockingPanel", "eventSystem": "EventSystem",
            "missingCoinsLabel": SKIN_ROOT + "MissingCoins"}


# The shop's products in button order: button i buys product i (IAPManger.PurchaseProduct).
SHOP_PRODUCTS = [("NoAdsButton", "Remove ads", "Shop_noAds"),
                 ("CoinsSmallButton", "1000 coins", "Shop_coinsSmall"),
                 ("CoinsMediumButton", "3000 coins", "Shop_coinsMedium"),
                 ("CoinsLargeButton", "10000 coins", "Shop_coinsLarge")]
MIDDLE_LEFT, MIDDLE_RIGHT = 3, 5


def pinned(o, pivot):
    o["components"][0]["pivot"] = list(pivot)
    return o


def shop_product(i, name, text, term):
    ink = INK if i else WHITE
    # The name on the left; the store's price on the right, once the store is ready.
    return button(name, None, (0.5, 0.5), (0, 330 - 200 * i), (720, 160),
                  BUTTON if i else BUTTON_DARK, ink, children=[
                      pinned(label("Name", text, 46, (0, 0.5), (36, 0), (450, 120), ink, term,
                                   align=MIDDLE_LEFT), (0, 0.5)),
                      pinned(label("Price", "", 50, (1, 0.5), (-36, 0), (210, 120), ink,
                                   align=MIDDLE_RIGHT), (1, 0.5))])


def shop():
    products = [shop_product(i, n, t, term) for i, (n, t, term) in enumerate(SHOP_PRODUCTS)]
    # Shown in the no-advertisements button's place once advertisements are removed.
    removed = image("NoAdsRemoved", (0.5, 0.5), (0, 330), (720, 160), [0.42, 0.8, 0.55, 0.22],
                    active=False, children=[
                        label("Label", "Ads removed \u2713", 56, (0.5, 0.5), (0, 0), (680, 120),
                              BUTTON_GREEN, "Shop_noAdsRemoved")])
    return screen("Shop", [title("Shop", "Shop_title")] + products + [removed,
        button("RestoreButton", "Restore purchases", (0.5, 0.5), (0, -500), (720, 120),
               BUTTON_DARK, WHITE, 48, "Shop_restore"),
        back_button()], dim=True)


def iap_manager():
    """The store's side of the game, beside the controller: active from the start, so that its
    grants are in place before the store reports anything."""
    price = "Canvas/Shop/%s/Face/Price"
    return {"type": "IAPManger",
            "IAPProductPriceTexts_No_Ads": price % SHOP_PRODUCTS[0][0],
            "IAPProductPriceTexts_coin_s": [price % SHOP_PRODUCTS[1][0]],
            "IAPProductPriceTexts_coin_m": [price % SHOP_PRODUCTS[2][0]],
            "IAPProductPriceTexts_coin_l": [price % SHOP_PRODUCTS[3][0]]}


def toggle(name, text, y, term, extra=None):
    def state(label_name, value, color, vterm, on):
        b = button(label_name, text, (0.5, 0.5), (0, 0), (720, 150), BUTTON_DARK, WHITE, 60,
                   term, children=[label("State", value, 56, (1, 0.5), (-90, 0), (170, 100),
                                         color, vterm)], active=on)
        return b
    return obj(name, comps=[rect((0.5, 0.5), (0, y), (720, 150))] + (extra or []), children=[
        state("On", "On", BUTTON_GREEN, "Option_on", True),
        state("Off", "Off", BUTTON_RED, "Option_off", False)])


def option():
    return screen("Option", [
        title("Options", "Option_title"),
        toggle("SoundButton", "Sound", 330, "Option_sound"),
        # Only where a vibration can be felt; without, the options below move up a row.
        toggle("VibrationButton", "Vibration", 150, "Option_vibration", [
            {"type": "VibrationSwitch", "rowHeight": 180,
             "below": ["Canvas/Option/LanguageButton", "Canvas/Option/CreditButton",
                       ANALYTICS_SWITCH]}]),
        button("LanguageButton", "Language", (0.5, 0.5), (0, -30), (720, 150), BUTTON_DARK,
               WHITE, 60, "Option_language"),
        button("CreditButton", "Credits", (0.5, 0.5), (0, -210), (720, 150), BUTTON_DARK, WHITE,
               60, "Option_credit"),
        analytics_toggle(),
        back_button(),
    ], dim=True)


ANALYTICS_SWITCH = "Canvas/Option/AnalyticsButton"


def analytics_toggle():
    # The player's say over analytics: its component shows the half that matches the client.
    t = toggle("AnalyticsButton", "Analytics", -390, "Option_analytics")
    t["components"].append({"type": "AnalyticsSwitch", "onButton": ANALYTICS_SWITCH + "/On",
                            "offButton": ANALYTICS_SWITCH + "/Off"})
    return t


def buy_coins():
    # The screen root only dims; its message is a screen message on the overlay layer.
    return screen("BuyCoins", [], dim=True)


def buy_coins_message():
    return panel("BuyCoinsMessage", (880, 700), active=False, children=[
        label("Text", "Not enough coins.\nWatch a video for 60 coins?", 56, (0.5, 1),
              (0, -170), (800, 280), WHITE, "BuyCoins_text"),
        button("WatchButton", "Watch", (0.5, 0), (0, 230), (520, 150), BUTTON_GREEN, INK, 64,
               "BuyCoins_watch"),
        button("CloseButton", "Close", (0.5, 0), (0, 80), (360, 110), BUTTON_DARK, WHITE,
               48, "Common_close"),
    ])


def purchase_message():
    """The purchase confirmation: the centred skin at double price, Yes or No."""
    return panel("PurchaseMessage", (880, 640), active=False, children=[
        label("Text", "Buy this skin?", 64, (0.5, 1), (0, -130), (800, 120), WHITE,
              "Skins_confirm"),
        coin_price("Price", "200", (30, 40), (320, 110), 80, BUTTON),
        button("YesButton", "Yes", (0.5, 0), (-200, 110), (340, 150), BUTTON_GREEN, INK, 64,
               "Common_yes"),
        button("NoButton", "No", (0.5, 0), (200, 110), (340, 150), BUTTON_DARK, WHITE, 64,
               "Common_no"),
    ])


# In language-number order: button i chooses language i. Each names its language in its own
# words and script, whatever language is shown.
LANGUAGES = [("ENGLISH", "English"), ("KOREAN", "한국어"), ("JAPANESE", "日本語"),
             ("S_CHINESE", "简体中文"), ("T_CHINESE", "繁體中文"), ("FRENCH", "Français"),
             ("SPANISH", "Español"), ("PORTUGUESE", "Português"), ("GERMAN", "Deutsch"),
             ("ITALIAN", "Italiano"), ("RUSSIAN", "Русский")]
LANGUAGE_BUTTONS = ["Canvas/Language/Language_%02d" % i for i in range(len(LANGUAGES))]
# The current language's button takes no press: it shows in its own colour.
LANGUAGE_CURRENT = [0.13, 0.5, 0.38, 1.0]


def language_button(i, key, name):
    b = button("Language_%02d" % i, name, (0.5, 0.5),
               ((-250 if i % 2 == 0 else 250), 500 - 150 * (i // 2)), (460, 120), WHITE, WHITE,
               50, "Language_name_%s" % key)
    for comp in b["components"]:
        if comp["type"] == "Button":
            comp.update({"targetGraphic": LANGUAGE_BUTTONS[i] + "/Face",
                         "normalColor": BUTTON_DARK[:3] + [1], "pressedColor":
                         [c * 0.8 for c in BUTTON_DARK[:3]] + [1],
                         "disabledColor": LANGUAGE_CURRENT})
    return b


def language():
    return screen("Language", [title("Language", "Language_title")] + [
        language_button(i, key, name) for i, (key, name) in enumerate(LANGUAGES)] +
        [back_button()], dim=True)


# What the game is made with, and under which licence (SPDX names, the same in every language).
LICENCES = [("SDL2, SDL2_image, SDL2_ttf", "Zlib"), ("Box2D", "MIT"),
            ("OpenAL Soft", "LGPL-2.1-or-later"), ("libzip", "BSD-3-Clause"),
            ("nlohmann/json", "MIT"), ("GLM", "MIT"), ("FreeType", "FTL"), ("HarfBuzz", "MIT"),
            ("fontconfig", "MIT"), ("libpng", "Libpng"), ("zlib", "Zlib"),
            ("DejaVu Sans", "Bitstream-Vera"), ("WenQuanYi Micro Hei", "Apache-2.0")]


def credit():
    return screen("Credit", [
        title("Credits", "Credit_title"),
        label("Text", "Lilyvault\n\nGame, art and sound\nby the Lilyvault team\n\nThanks for "
              "playing!", 56, (0.5, 0.5), (0, 330), (900, 420), SOFT, "Credit_text"),
        label("Licences", "\n".join("%s: %s" % pair for pair in LICENCES), 34, (0.5, 0.5),
              (0, -270), (940, 680), SOFT),
        back_button(),
    ], dim=True)


SCREENS = [main_menu, in_game, pause, game_over, stage_clear, skin, shop, option, buy_coins,
           language, credit]


# ---- The world -------------------------------------------------------------------------------


def plants(kind, x, y, active):
    return [obj("%s_%s" % (kind, side), [sx * x, y, 0], scale=[sx, 1, 1], active=active, comps=[
        {"type": "SkeletonRenderer", "skeleton": kind, "sortingOrder": -40, "color": LOTUS},
        {"type": "Animator", "controller": "bg_plant"}]) for side, sx in (("L", -1), ("R", 1))]


def background_scroll():
    deco = "Main Camera/Background/Decorations/"
    kinds = ["bg_plant_a", "bg_plant_b", "bg_plant_c"]
    return {"type": "BackgroundScrollDown", "initParent": "Main Camera",
            "scrollObjectsByType": [deco + k + side for k in kinds for side in ("_L", "_R")],
            # Plants, the cloud body and the loose puffs sink with the climb, each at its own
            # pace; the sky masks are the sky itself and stay with the view.
            "scrollObjects": ["Main Camera/Background/Decorations",
                              "Main Camera/Background/Clouds",
                              "Main Camera/Background/Puffs"],
            "scrollOffsets": [9.0, 5.0, 2.5],
            "cloudBody": "Main Camera/Background/Clouds/CloudBody",
            "moon": "Main Camera/Background/BgMoon"}


def background_fill():
    """The sky masks and the cloud hills repeated across a view wider than portrait."""
    bg = "Main Camera/Background/"
    return {"type": "BackgroundFill", "pieces": [
        bg + "GradientMasks/GradientMaskTop", bg + "GradientMasks/GradientMaskBottom",
        bg + "Clouds/CloudBody", bg + "Clouds/CloudBody/CloudEdge"]}


def camera():
    return obj("Main Camera", [0, 9.4, -10], tag="MainCamera", oid="camera", comps=[
        {"type": "Camera", "orthographicSize": 9.6, "backgroundColor": BG_COLOR},
        # Clear until a menu opens over the game: the screens raise it.
        {"type": "ScreenBlur", "iterations": 0, "blurSpread": 0.0, "dimColor": [0, 0, 0, 0]},
        {"type": "BlurTransition"},
        # The frog stays in the lower part of the view: the camera sits 4.5 above it.
        {"type": "CameraFollow", "target": "Frog", "followOffset_Height": 4.5, "damping": 6.0},
        # Beside the camera's follow, which leaves the layers behind when a stage ends.
        background_scroll()],
        # Where the moon rides with the camera during a stage's ending.
        children=[obj("MoonPoint", [0, 2.5, 10]),
                  obj("Background", [0, 0, 10], comps=[background_fill()], children=[
            obj("GradientMasks", children=[
                obj("GradientMaskTop", [0, GM_OFFSETS[0], 5], scale=[10.8, GM_OFFSETS[1], 1],
                    comps=[sprite("gradient_mask_top", -90, material="gradient_mask_top")]),
                obj("GradientMaskBottom", [0, GM_OFFSETS[2], 5], scale=[10.8, GM_OFFSETS[3], 1],
                    comps=[sprite("gradient_mask_bottom", -90, material="gradient_mask_bottom")])]),
            obj("Clouds", children=[
                obj("CloudBody", [0, -5.9, 5], comps=[sprite("cloud_body", -60, material="cloud_body")],
                    children=[obj("CloudEdge", comps=[sprite("cloud_edge", -59, material="cloud_edge")])])]),
            obj("Puffs", children=[
                obj("CloudPuff_L", [-3.6, 2.2, 5], scale=[0.9, 0.9, 1],
                    comps=[sprite("cloud_puff_a", -70, [0.56, 0.63, 0.88, 0.35])]),
                obj("CloudPuff_R", [3.4, -0.8, 5], scale=[0.8, 0.8, 1],
                    comps=[sprite("cloud_puff_b", -70, [0.56, 0.63, 0.88, 0.3])])]),
            # The lobby shows no side plants: each stage brings its own.
            obj("Decorations", children=plants("bg_plant_a", 4.7, -9.7, False) +
                plants("bg_plant_b", 4.9, -9.7, False) + plants("bg_plant_c", 4.6, -9.7, False)),
            # Far away: smaller and dimmer than the moon that ends the stage.
            obj("BgMoon", [0, 11, 0], scale=[0.6, 0.6, 1],
                comps=[sprite("bg_moon", -80, [0.8, 0.84, 1.0, 0.5])]),
        ])])


# Where the view ends below its centre (the camera's orthographic size), and how far under that
# a frog that fell out of sight is lost: below the starting platform at the start of an attempt.
VIEW_HALF_HEIGHT = 9.6
LOST_BELOW_VIEW = 1.6


def walls():
    return obj("Walls", comps=[{"type": "RigidBody2D", "bodyType": 1}, {"type": "Wall"}], children=[
        obj("LeftWall", [-5.9, 0, 0], comps=[{"type": "BoxCollider2D", "size": [1, 40]}]),
        obj("RightWall", [5.9, 0, 0], comps=[{"type": "BoxCollider2D", "size": [1, 40]}]),
        # The camera never comes down for a frog: one that falls out of the view is lost.
        obj("LostBelow", [0, -VIEW_HALF_HEIGHT - LOST_BELOW_VIEW, 0], comps=[
            {"type": "BoxCollider2D", "size": [12.8, 1.0], "isTrigger": True},
            {"type": "Death"}])])


def pattern_layout():
    return obj("PatternLayout", children=[
        obj("Slot_%d" % i, [0, y, 0]) for i, y in enumerate([35, 105, 175, 245, 315, 385])])


def starting_platform():
    return obj("StartingPoint", [0, 1.0, 0], comps=[
        {"type": "Animator", "controller": "platform"},
        {"type": "BoxCollider2D", "size": [2.6, 0.3], "offset": [0, 0.12]},
        {"type": "ToggleObjects", "startingObj": "StartingPoint", "anim": "StartingPoint"}],
        children=[
        obj("Pad", comps=[sprite("lilypad", 10)], children=[
            obj("Flower", [0.95, 0.25, 0], comps=[sprite("lilypad_flower", 11)])]),
        obj("Ripple", [0, -0.1, 0], active=False, comps=[sprite("lilypad_ripple", 9)])])


def moon():
    return obj("Moon", [0, 17.108, 0], oid="moon", comps=[
        {"type": "Animator", "controller": "moon"},
        # Off until the grow clip opens it for the frog; the frog-fall clip closes it again.
        {"type": "CircleCollider2D", "radius": 2.0, "isTrigger": True, "enabled": False},
        {"type": "Moon", "anim": "Moon", "startingObjAnim": "StartingPoint",
         "moonPoint": "Main Camera/MoonPoint", "toggleUI": "Canvas/StageClear/ClearedView",
         "clearedStageText": "Canvas/StageClear/ClearedView/ClearedTexts/ClearedStageText",
         "ringLight": "Moon/RingLight", "tutorial": "Canvas/InGame/Hint",
         "additionalUI": "Canvas/InGame/HoldHint", "moonParticle": "Moon/Sparkles",
         "texts": ["Canvas/StageClear/ClearedView/ClearedTexts/Title",
                   "Canvas/StageClear/ClearedView/ClearedTexts/ClearedStageText"],
         "continueButton": "Canvas/StageClear/ClearedView/ContinueButton"}], children=[
        obj("Glow", comps=[sprite("moon_glow", 0, [1, 1, 1, 0.85])]),
        obj("Disc", comps=[sprite("moon", 1)], children=[
            obj("Face", [0, -0.1, 0], comps=[sprite("moon_face_sleep", 2)])]),
        obj("GrowPoint", [0, 0, 0]),
        obj("RingLight", [0, -15.388, 0], active=False,
            comps=[sprite("ring_light", 14, [1, 0.95, 0.7, 0.8]), {"type": "RingLight"}]),
        obj("Egg", [0, -15.388, 0], children=[
            obj("Shell", comps=[sprite("egg", 30)]),
            obj("ShellTop", [0, 0.33, 0], active=False, comps=[sprite("egg_shell_top", 31)]),
            obj("ShellBottom", [0, -0.35, 0], active=False,
                comps=[sprite("egg_shell_bottom", 31)]),
            obj("Pop", active=False, comps=[sprite("ring", 32, [1, 1, 1, 0.8])])]),
        moon_sparkles()])


def looping_particles(order, material, duration, lifetime, speed, size, color, most, rate,
                      shape, fade=None):
    """A particle system that plays for as long as its object is active; ranges are (min, max)."""
    system = {
        "type": "ParticleSystem", "sortingOrder": order, "materials": [material],
        "main": {"duration": duration, "looping": True, "playOnAwake": True,
                 "startLifetime": {"mode": 2, "constantMin": lifetime[0],
                                   "constantMax": lifetime[1]},
                 "startSpeed": {"mode": 2, "constantMin": speed[0], "constantMax": speed[1]},
                 "startSize": {"mode": 2, "constantMin": size[0], "constantMax": size[1]},
                 "startColor": {"mode": 0, "colorMin": color, "colorMax": color},
                 "maxParticles": most},
        "emission": {"rateOverTime": {"mode": 0, "constantMax": rate}},
        "shape": shape}
    if fade:
        system["colorOverLifetime"] = {"enabled": True, "color": {"mode": 1, "gradientMax": {
            "keys": [{"time": t, "color": [1, 1, 1, a]} for t, a in fade]}}}
    return system


def moon_sparkles():
    """Glitter around the moon from the frog's fall until the next stage is ready."""
    return obj("Sparkles", active=False, comps=[looping_particles(
        3, "star", 2, (0.8, 1.4), (0.3, 0.9), (0.12, 0.3), [1.0, 0.95, 0.7, 0.9], 40, 14,
        {"shapeType": 0, "radius": 2.2}, fade=[(0, 0), (0.3, 1), (1, 0)])])


def goal_line():
    return obj("GoalLine", [0, 385, 0], comps=[
        {"type": "BoxCollider2D", "size": [10.8, 0.6], "isTrigger": True},
        sprite("goal_line", 5),
        {"type": "GoalLine", "lineEffect": "PlayObjects/GoalLine/GoalEffect",
         "lineAnim": "PlayObjects/GoalLine/GoalEffect"}], children=[
        obj("GoalEffect", comps=[{"type": "Animator", "controller": "goal_line"}], children=[
            obj("Burst", active=False, comps=[sprite("goal_burst", 6)])])])


def frog():
    return obj("Frog", [0, 1.72, 0.1], tag="FROG", oid="frog", comps=[
        {"type": "RigidBody2D", "bodyType": 0, "simulated": False, "freezeRotation": True,
         "gravityScale": 1.0},
        {"type": "CircleCollider2D", "radius": 0.45,
         "material": {"friction": 0.0, "bounciness": 0.6}},
        {"type": "Frog", "collider": "Frog", "frogBody": "Frog/Body", "pointer": "Frog/Pointer",
         "pointerBody": "Frog/Pointer/Shaft", "pointerHead": "Frog/Pointer/Head",
         "pointerHeadPos": "Frog/Pointer/Shaft/HeadPos", "anim": "Frog/Body",
         "frogRenderer": ["Frog/Body"], "skm": "Frog/Body", "moonGrowPoint": "Moon/GrowPoint",
         "SPECIAL_TRAIL_NAMES": SPECIAL_TRAILS}], children=[
        # Hidden in the egg until the first throw of an attempt shows it.
        obj("Body", comps=[
            {"type": "SkeletonRenderer", "skeleton": "frog", "skin": "frog_00",
             "sortingOrder": 20, "enabled": False},
            {"type": "Animator", "controller": "frog"}]),
        obj("Trail", active=False, comps=[
            {"type": "TrailRenderer", "time": 0.35, "widthMultiplier": 0.5,
             "materials": ["trail_plain"],
             "minVertexDistance": 0.05, "sortingOrder": 19,
             "colorGradient": {"keys": [{"time": 0, "color": [1, 1, 1, 0.6]},
                                        {"time": 1, "color": [1, 1, 1, 0]}]}}]),
        obj("Pointer", active=False, children=[
            obj("Shaft", comps=[sprite("pointer_shaft", 40, [1, 1, 1, 0.9])], children=[
                obj("HeadPos", [0, 1, 0])]),
            obj("Head", [0, 1, 0], comps=[sprite("pointer_head", 41, [1, 1, 1, 0.95])])])])


SPECIAL_TRAILS = ["Trail_Royal", "Trail_Moon", "Trail_Rainbow", "Trail_Fairy", "Trail_Galaxy",
                  "Trail_Dragon"]


def burst(name, color, count, speed, size, lifetime=0.6, gravity=0.0, order=25, material="spark",
          pooled=True):
    """A one-shot particle effect: a pooled one hands itself back to its pool when it stops,
    any other switches itself off. Pool templates are stored active (their holder is not)."""
    return obj(name, active=pooled, comps=[{
        "type": "ParticleSystem", "sortingOrder": order, "materials": [material],
        "main": {"duration": lifetime, "looping": False, "playOnAwake": True,
                 "stopAction": 1 if pooled else 2,
                 "startLifetime": {"mode": 2, "constantMin": lifetime * 0.6,
                                   "constantMax": lifetime},
                 "startSpeed": {"mode": 2, "constantMin": speed * 0.5, "constantMax": speed},
                 "startSize": {"mode": 2, "constantMin": size * 0.6, "constantMax": size},
                 "startColor": {"mode": 0, "colorMin": color, "colorMax": color},
                 "gravityModifier": gravity,
                 "maxParticles": count},
        "emission": {"rateOverTime": {"mode": 0, "constantMax": 0},
                     "bursts": [{"time": 0, "count": {"mode": 0, "constantMax": count}}]},
        "shape": {"shapeType": 0, "radius": 0.1},
        "colorOverLifetime": {"enabled": True, "color": {"mode": 1, "gradientMax": {
            "keys": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]}}}}]
        + ([{"type": "ParticleEnd"}] if pooled else []))


def effect_templates():
    return [burst("Frog_Fart_Effect", [0.85, 0.9, 1.0, 0.7], 8, 1.2, 0.35, 0.5, material="puff"),
            burst("Effect_Bounce", [1.0, 1.0, 1.0, 0.9], 10, 3.0, 0.18, 0.35, material="ring"),
            burst("Jump_Particle", [0.55, 0.85, 1.0, 0.9], 14, 4.0, 0.2, 0.6, 0.5,
                  material="droplet"),
            burst("Effect_Getcoin", [1.0, 0.85, 0.3, 1.0], 12, 2.5, 0.22, 0.45, material="star"),
            # A release too weak to throw: a few dull drops that sink beside the egg.
            burst("Effect_TooWeak", [0.62, 0.68, 0.82, 0.8], 6, 0.9, 0.16, 0.5, 1.5, order=33,
                  material="droplet")]


def special_trail_templates():
    colors = [[0.95, 0.8, 0.3, 0.8], [0.85, 0.9, 1.0, 0.8], [1.0, 0.5, 0.6, 0.8],
              [0.7, 1.0, 0.8, 0.8], [0.6, 0.5, 1.0, 0.8], [1.0, 0.45, 0.2, 0.8]]
    return [obj(name, comps=[
        {"type": "TrailRenderer", "time": 0.5, "widthMultiplier": 0.7,
         "materials": [name.lower()],
         "minVertexDistance": 0.05, "sortingOrder": 18,
         "colorGradient": {"keys": [{"time": 0, "color": c}, {"time": 1, "color": c[:3] + [0]}]}}])
        for name, c in zip(SPECIAL_TRAILS, colors)]


# The background fish: pool name, sprite (facing right), swimming speed range in units a second.
FISH = [("Fish_Koi", "fish_a", 1.2, 2.0), ("Fish_Minnow", "fish_b", 2.0, 3.2),
        ("Fish_Angel", "fish_c", 0.9, 1.5)]


# Scenery, not pieces: the fish are muted and see-through, so no hazard they pass is lost and
# none of them is taken for one.
FISH_TINT = [0.6, 0.64, 0.8, 0.5]


def fish_templates():
    # Behind the patterns and the bubbles, in front of the background plants.
    return [obj(name, comps=[sprite(spr, -35, FISH_TINT),
                                           {"type": "Fish", "minSpeed": lo, "maxSpeed": hi}])
            for name, spr, lo, hi in FISH]


def with_fish(manager):
    """The controller's fish generator draws from the pools of the fish templates."""
    for component in manager["components"]:
        if component["type"] == "GameManager":
            component["fishNames"] = [name for name, _, _, _ in FISH]
    return manager


def pool_templates():
    return effect_templates() + special_trail_templates() + fish_templates()


def managers():
    """The run's single instances: controller, sound, pool, and the wiring between the pieces."""
    sources = [obj("Effect_%d" % i, comps=[{"type": "AudioSource"}]) for i in range(6)]
    clips = ["COIN_0", "COIN_1", "COIN_2", "COIN_3", "BUTTON_0", "BUTTON_1", "BUTTON_CLOSE",
             "BOUNCE_0", "BOUNCE_1", "JUMPING_BLOCK", "JUMP_0", "JUMP_1", "JUMP_2", "JUMP_3",
             "GAME_CLEAR_0", "GAME_CLEAR_1", "GAME_OVER", "PURCHASE", "SKIN_SCROLL",
             "FROG_FALL_0", "FROG_FALL_1", "MOON_DROP", "BGM"]
    templates = pool_templates()
    return obj("GameManager", comps=[
        {"type": "GameManager", **screens_manager_fields(), "frog": "Frog", "cam": "Main Camera",
         "moon": "Moon", "toggle": "StartingPoint", "blur": "Main Camera",
         "dieParticle": "GameManager/DieParticle", "bubble": "Bubbles",
         "playObj": "PlayObjects", "goalLine": "PlayObjects/GoalLine", "UIAnim": "Canvas",
         "soundEffects": clips, "pauseButton": "Canvas/InGame/PauseButton",
         "progressBar": ["Canvas/InGame/ProgressBar/Fill", "Canvas/GameOver/ProgressBar/Fill"],
         "progressText": "Canvas/GameOver/ProgressText",
         "stageText": "Canvas/InGame/StageText",
         "coinText": "Canvas/MainMenu/Coins/CoinText",
         "skinCountText": ["Canvas/MainMenu/SkinCount", "Canvas/Skin/Progress/CountText"],
         "mainMenuStageText": "Canvas/MainMenu/StageText",
         "mainMenuStageProgress": "Canvas/MainMenu/StageProgress/Fill",
         "noAdsButton": "Canvas/Shop/NoAdsButton", "selectedImg_noAds": "Canvas/Shop/NoAdsRemoved",
         "pauseNoAdsButton": "Canvas/Pause/Panel/NoAdsButton"},
        {"type": "SoundManager",
         "EffectSources": ["GameManager/Sound/" + o["name"] for o in sources],
         "SeparatedSources": "GameManager/Sound/Separated", "MusicSource": "GameManager/Sound/Music",
         **option_switches()},
        # Enough copies made ahead that play never makes more: up to six fish of one kind can
        # swim at once, one special trail is worn at a time.
        {"type": "ObjectPoolManager",
         "poolList": ["GameManager/Pool/" + t["name"] for t in templates],
         "poolAmount": [6 if t["name"].startswith("Fish_") else
                        1 if t["name"] in SPECIAL_TRAILS else 4 for t in templates]},
        {"type": "UIManager", **option_switches("toggleSoundBtn", "toggleHapticBtn")},
        iap_manager(),
        {"type": "PlatformEvents"}], children=[
        obj("Sound", children=sources + [
            obj("Separated", comps=[{"type": "AudioSource"}]),
            obj("Music", comps=[{"type": "AudioSource", "clip": "BGM", "loop": True,
                                 "playOnAwake": True, "volume": 0.55}])]),
        # The templates are active, so a copy made on an empty pool shows at once; their holder
        # is not, so the templates themselves never play.
        obj("Pool", active=False, children=templates),
        burst("DieParticle", [1.0, 0.95, 0.6, 1.0], 24, 3.5, 0.3, 1.0, 0.3, 26, material="star",
              pooled=False)])


def bubbles():
    return obj("Bubbles", [0, -1, 0], comps=[looping_particles(
        -30, "bubble", 5, (6, 10), (0.4, 1.0), (0.08, 0.22), [0.75, 0.85, 1, 0.35], 60, 4,
        {"shapeType": 2, "boxSize": [10, 0.1, 0]})])


def canvas():
    return obj("Canvas", comps=[
        canvas_comp(), {"type": "RectTransform"}, {"type": "Animator", "controller": "main_menu"}],
        children=[s() for s in SCREENS])


def overlay():
    return obj("OverlayCanvas", comps=[
        canvas_comp(10), {"type": "RectTransform"}], children=[
        # The interface's own blur behind screen messages: on only while one is shown.
        obj("ScreenOverlay", comps=[stretch(), {"type": "ScreenBlur", "iterations": 3,
                                                "blurSpread": 0.6,
                                                "dimColor": [0, 0, 0, 0.35], "enabled": False}],
            active=False, children=[purchase_message(), buy_coins_message()]),
        fader()])


def external_functions():
    # The services facade: every third interstitial request shows one until stage 11.
    return obj("ExternalFunctions", comps=[
        {"type": "ExternalFunctions", "InterstitialWaitCount": 2, "_showLog": False},
        # What the house advertisements offer: the game's own skins and products.
        {"type": "HouseOfferSource"}])


def play_objects():
    """What exists only in play: hidden in the lobby."""
    return obj("PlayObjects", active=False, children=[walls(), pattern_layout(), goal_line()])


def with_stage(manager):
    """The stage builder's and the stage colours' fields of the controller: the pattern slots and
    the twelve colour sets of content/art/colorsets, applied at run time."""
    with open(os.path.join(HERE, "..", "art", "colorsets", "colorsets.json"), encoding="utf-8") as f:
        sets = json.load(f)["colorSets"]
    background = "Main Camera/Background/"
    fields = {
        "patternLayout": ["PlayObjects/PatternLayout/" + slot["name"]
                          for slot in pattern_layout()["children"]],
        "levelEditor": "LevelEditor",
        "bgScroll": "Main Camera",
        "gradientMasks": [background + "GradientMasks/GradientMaskTop",
                          background + "GradientMasks/GradientMaskBottom"],
        "clouds": [background + "Clouds/CloudBody", background + "Clouds/CloudBody/CloudEdge"],
    }
    for field, key in (("bgColors", "bgColor"), ("gmColors_up", "gmColor_up"),
                       ("gmColors_down", "gmColor_down"), ("offsetPreset", "offsetPreset"),
                       ("cloudColors_body", "cloudColor_body"),
                       ("cloudColors_edge", "cloudColor_edge"), ("lotusColors", "lotusColor")):
        fields[field] = [entry[key] for entry in sets]
    for component in manager["components"]:
        if component["type"] == "GameManager":
            component.update(fields)
    return manager


def level_editor():
    # The pattern designers' switches; all off in the shipped scene.
    return obj("LevelEditor", comps=[{"type": "LevelEditor"}])


# ---- Screens: the controller's screen fields and every button's actions --------------------

SCREEN_PATHS = ["Canvas/" + n for n in ("MainMenu", "InGame", "Pause", "GameOver", "StageClear",
                                          "Skin", "Shop", "Option", "BuyCoins", "Language",
                                          "Credit")]
MAINMENU, INGAME, PAUSE, GAMEOVER, STAGECLEAR, SKIN, SHOP, OPTION, BUYCOINS, LANGUAGE, CREDIT = \
    range(11)
DEFAULT_STATE, READY_STATE, PAUSING_STATE = 0, 1, 3
# ClickAction argument kinds.
ARG_NONE, ARG_INT, ARG_BOOL = 0, 1, 3


def fader():
    # Live from the start: it only catches touches while it fades.
    o = image("Fader", (0, 0), (0, 0), (0, 0), [0, 0, 0, 0], anchor_max=(1, 1), raycast=False)
    o["components"].append({"type": "Fader"})
    return o


def screens_manager_fields():
    gameover = "Canvas/GameOver/"
    return {"toggleUI": SCREEN_PATHS,
            "UIcamBlur": "OverlayCanvas/ScreenOverlay",
            "UICanvas_screenOverlay": "OverlayCanvas/ScreenOverlay",
            "UICanvas_screenOverlayMessages": ["OverlayCanvas/ScreenOverlay/PurchaseMessage",
                                               "OverlayCanvas/ScreenOverlay/BuyCoinsMessage"],
            "gameoverUI": [gameover + "ReviveOffer", gameover + "Continue"],
            "reviveButton": gameover + "ReviveOffer/ReviveButton",
            "continueButton": gameover + "Continue/ContinueButton",
            "gameoverImg": [gameover + "ReviveOffer/CountdownRing/Fill"],
            "gameoverTexts": [gameover + "ReviveOffer/ReviveText",
                              gameover + "Continue/ContinueText"],
            "stageText_gameover": gameover + "StageText",
            "fader": "OverlayCanvas/Fader",
            "languageButtons": LANGUAGE_BUTTONS}


def option_switches(sound="toggleSoundBtn", haptic="toggleHapticBtn"):
    switch = "Canvas/Option/%s/%s"
    return {sound: [switch % ("SoundButton", "On"), switch % ("SoundButton", "Off")],
            haptic: [switch % ("VibrationButton", "On"), switch % ("VibrationButton", "Off")]}


def act(component, method, argument=ARG_NONE, value=None, target="GameManager"):
    a = {"target": target, "component": component, "method": method}
    if argument == ARG_INT:
        a.update({"argument": ARG_INT, "int": value})
    elif argument == ARG_BOOL:
        a.update({"argument": ARG_BOOL, "bool": value})
    return a


def sound(close=False):
    return act("GameManager", "PlayButtonSound", ARG_BOOL, close)


def show(ui):
    return act("GameManager", "ShowUI", ARG_INT, ui)


def fade(state):
    return act("Fader", "FadeOutAndIn", ARG_INT, state, "OverlayCanvas/Fader")


def buy(product):
    return act("IAPManger", "PurchaseProduct", ARG_INT, product)


def switch_actions(on, manager_method, ui_method):
    # The shown half turns the option the other way.
    return [sound(), act("SoundManager", manager_method, ARG_BOOL, not on),
            act("UIManager", ui_method, ARG_BOOL, not on)]


BUTTON_ACTIONS = {
    "Canvas/MainMenu/PlayButton": [sound(), fade(READY_STATE)],
    "Canvas/MainMenu/SkinButton": [sound(), show(SKIN)],
    "Canvas/MainMenu/ShopButton": [sound(), show(SHOP)],
    "Canvas/MainMenu/OptionButton": [sound(), show(OPTION)],
    "Canvas/InGame/PauseButton": [sound(), act("GameManager", "SetStateByIdx", ARG_INT,
                                               PAUSING_STATE)],
    "Canvas/Pause/Panel/ResumeButton": [sound(True), act("GameManager", "DelayedResume")],
    "Canvas/Pause/Panel/HomeButton": [sound(), fade(DEFAULT_STATE)],
    "Canvas/GameOver/ReviveOffer/ReviveButton": [sound(),
                                                 act("GameManager", "WatchRewardAdAndRevive")],
    "Canvas/GameOver/Continue/ContinueButton": [sound(), fade(READY_STATE)],
    "Canvas/GameOver/Continue/HomeButton": [sound(), fade(DEFAULT_STATE)],
    "Canvas/StageClear/ClearedView/ContinueButton": [sound(), act("Moon", "StartInterstitialAd",
                                                      target="Moon")],
    "Canvas/Skin/BackButton": [sound(True), act("GameManager", "CancelUI")],
    "Canvas/Shop/BackButton": [sound(True), act("GameManager", "CancelUI")],
    **{"Canvas/Shop/" + name: [sound(), buy(i)] for i, (name, _, _) in enumerate(SHOP_PRODUCTS)},
    "Canvas/Shop/RestoreButton": [sound(), act("IAPManger", "RestorePurchases")],
    "Canvas/Pause/Panel/NoAdsButton": [sound(), buy(0)],
    "Canvas/Option/BackButton": [sound(True), act("GameManager", "CancelUI")],
    "Canvas/Option/LanguageButton": [sound(), show(LANGUAGE)],
    "Canvas/Option/CreditButton": [sound(), show(CREDIT)],
    "Canvas/Option/SoundButton/On": switch_actions(True, "ToggleAudio", "ToggleSound"),
    "Canvas/Option/SoundButton/Off": switch_actions(False, "ToggleAudio", "ToggleSound"),
    "Canvas/Option/VibrationButton/On": switch_actions(True, "ToggleVibration", "ToggleHaptic"),
    "Canvas/Option/VibrationButton/Off": switch_actions(False, "ToggleVibration",
                                                        "ToggleHaptic"),
    # The shown half turns analytics the other way.
    ANALYTICS_SWITCH + "/On": [sound(), act("AnalyticsSwitch", "ToggleAnalytics", ARG_BOOL, False,
                                            ANALYTICS_SWITCH)],
    ANALYTICS_SWITCH + "/Off": [sound(), act("AnalyticsSwitch", "ToggleAnalytics", ARG_BOOL, True,
                                             ANALYTICS_SWITCH)],
    "OverlayCanvas/ScreenOverlay/BuyCoinsMessage/WatchButton": [
        act("GameManager", "WatchAdAndGetCoin"), show(SKIN)],
    "OverlayCanvas/ScreenOverlay/BuyCoinsMessage/CloseButton": [sound(True), show(SKIN)],
    "Canvas/Skin/Coins/AddButton": [sound(), show(BUYCOINS)],
    "Canvas/Skin/RandomButton": [sound(), act("ScrollRectSnap", "RandomPurchase",
                                              target="Canvas/Skin")],
    "Canvas/Skin/WatchAdsButton": [act("GameManager", "WatchAdAndGetCoin")],
    # Neither purchase closes the confirmation: its buttons do.
    "OverlayCanvas/ScreenOverlay/PurchaseMessage/YesButton": [
        sound(), act("GameManager", "HideScreenMessage"),
        act("ScrollRectSnap", "PurchaseBySelect", target="Canvas/Skin")],
    "OverlayCanvas/ScreenOverlay/PurchaseMessage/NoButton": [
        sound(True), act("GameManager", "HideScreenMessage"),
        act("ScrollRectSnap", "ActivateRectFaster", target="Canvas/Skin")],
    "Canvas/Language/BackButton": [sound(True), show(OPTION)],
    # SelectLanguage plays its own button sound.
    **{path: [act("GameManager", "SelectLanguage", ARG_INT, i)]
       for i, path in enumerate(LANGUAGE_BUTTONS)},
    "Canvas/Credit/BackButton": [sound(True), show(OPTION)],
}


def wire_buttons(objects):
    """Adds BUTTON_ACTIONS to the buttons they name; a path that names no button is an error."""
    found = set()

    def walk(o, path):
        here = path + o["name"]
        for comp in o.get("components", []):
            if comp["type"] == "Button" and here in BUTTON_ACTIONS:
                comp["onClick"] = comp.get("onClick", []) + BUTTON_ACTIONS[here]
                found.add(here)
        for child in o.get("children", []):
            walk(child, here + "/")

    for o in objects:
        walk(o, "")
    missing = set(BUTTON_ACTIONS) - found
    if missing:
        raise SystemExit("no button at " + ", ".join(sorted(missing)))
    return objects


def game_scene():
    # The camera first: the controller measures the view when it wakes.
    return {"objects": [camera(), with_stage(with_fish(managers())), level_editor(),
                        play_objects(), starting_platform(), moon(), frog(), bubbles(), canvas(),
                        overlay(),
                        obj("EventSystem", comps=[{"type": "EventSystem"}]),
                        external_functions()]}


def wired_game_scene():
    scene = game_scene()
    wire_buttons(scene["objects"])
    face_targets(scene["objects"])
    return scene


def splash_scene():
    return {"objects": [
        obj("Main Camera", [0, 0, -10], tag="MainCamera", comps=[
            {"type": "Camera", "orthographicSize": 9.6, "backgroundColor": [0, 0, 0, 1]}]),
        # The splash canvas outlives the scene change, drawn above the game's for the last fade.
        obj("Canvas", comps=[
            canvas_comp(100), {"type": "RectTransform"},
            {"type": "SplashScene", "black": "Canvas/Black", "logo": "Canvas/Logo"}], children=[
            image("Logo", size=(960, 540), color=[0, 0, 0, 1], spr="logo"),
            image("Black", (0, 0), (0, 0), (0, 0), [0, 0, 0, 1], anchor_max=(1, 1),
                  active=False, raycast=True)]),
    ]}


def write(name, scene):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("splash.json", splash_scene())
    write("game.json", wired_game_scene())
