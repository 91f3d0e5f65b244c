"""LevelSelection.json: eight level tiles, the play control, the loading
screen with its native ad. The UI draws a native ad at layer 0, so here the
loading screen is at layer 0 and every other widget below it (negative
layers)."""

from gameplay.primitives import obj

from menus.backdrop import camera, lights, materials, village
from menus.vehicles import fire_truck
from menus.widgets import BLUE, GREEN, RED, TEAL, TITLE, WHITE, button, lock_icon, on, panel, r4, text, title


def level_selection():
    S = "/Selection"
    LS = "LevelSelection"
    L = -40  # every widget below the loading screen, which sits at the native ad's layer 0
    world = [
        camera((2, 4.5, -14), (9, -4, 0), far=400, extra=[
            # Pinned to its start orientation turned a little toward the burning house.
            {"type": "SmoothMouseLook", "axes": 0, "rotationX": -2.0, "rotationY": 1.0}]),
        *lights(),
        obj("Selection", comps=[
            {"type": "AudioSource", "clip": "button_click", "volume": 1.0},
            {"type": "LevelSelection", "btnSound": S, "loading": "/Canvas/Loading",
             "locks": ["/Canvas/Level%d/Lock" % n for n in range(1, 9)],
             "selectBtn": "/Canvas/PlayBtn", "nativeAd": "/Canvas/Loading/NativeAd"}]),
        fire_truck("Truck", (-11.5, 0, -3.5), 112, scale=0.9),
        *village(),
    ]
    canvas = [
        panel("TopBar", (0, 0, 1, 0.135), [0.06, 0.1, 0.22, 0.78], L - 8),
        panel("TopBarEdge", (0, 0.135, 1, 0.008), [0.98, 0.45, 0.08, 1], L - 8),
        title("Title", "Select Level", (0.25, 0.015, 0.5, 0.11), 56, TITLE, L + 3),
        panel("Board", (0.155, 0.2, 0.69, 0.53), [0.06, 0.1, 0.22, 0.72], L - 8, children=[
            panel("BoardRim", (0.151, 0.193, 0.698, 0.544), [0.55, 0.75, 0.95, 0.55], L - 9)]),
    ]
    tw, th, gx, gy = 0.13, 0.2, 0.03, 0.05
    x0 = 0.5 - (4 * tw + 3 * gx) / 2
    faces = [BLUE, [0.1, 0.62, 0.58, 1], [0.96, 0.48, 0.08, 1], [0.84, 0.2, 0.2, 1]]
    for n in range(1, 9):
        row, col = (n - 1) // 4, (n - 1) % 4
        x, y = x0 + col * (tw + gx), 0.235 + row * (th + gy)
        rect = (x, y, tw, th)
        face = faces[(n - 1) % 4]
        caption = text("Caption", "LEVEL", (x, y + 0.012, tw, 0.04), 17, [1, 1, 1, 0.85], L + 1)
        lock = lock_icon(x + tw / 2, y + th * 0.55, L + 6)
        veil = panel("Veil", rect, [0.1, 0.14, 0.24, 0.62], L + 2)
        lock["children"].insert(0, veil)
        canvas.append(button("Level%d" % n, str(n), rect, face, [on(S, LS, "selectLevel", n)], L,
                             extra=[caption, lock]))

    # Under the play control: covered by it once a level is chosen.
    canvas.append(panel("HintBack", (0.36, 0.79, 0.28, 0.08), [0.06, 0.1, 0.22, 0.7], L - 2, children=[
        text("Hint", "Choose a level to play", (0.36, 0.79, 0.28, 0.08), 24, [1, 1, 1, 0.95], L - 1)]))
    canvas.append(button("PlayBtn", "Play", (0.36, 0.77, 0.28, 0.12), GREEN, [on(S, LS, "toGamePlay")], L + 4,
                         lip=0.014, active=False,
                         extra=[panel("Glow", (0.35, 0.755, 0.3, 0.165), [0.6, 1.0, 0.5, 0.3], L)]))
    canvas.append(button("BackBtn", "Back", (0.02, 0.028, 0.12, 0.075), RED, [on(S, LS, "toMainMenu")], L + 4,
                         lip=0.008))
    canvas.append(button("CharactersBtn", "Characters", (0.02, 0.8, 0.17, 0.08), BLUE,
                         [on(S, LS, "toCharacterSelection")], L + 4))
    canvas.append(button("VehiclesBtn", "Vehicles", (0.81, 0.8, 0.17, 0.08), TEAL,
                         [on(S, LS, "toVehicleSelection")], L + 4))

    # The loading screen with the native ad: at layer 0 like the ad, before it in the hierarchy.
    loading = panel("Loading", (0, 0, 1, 1), [0.05, 0.08, 0.17, 1], 0, active=False, children=[
        panel("Stripe", (0, 0.07, 1, 0.012), [0.98, 0.45, 0.08, 1], 0),
        text("Heading", "Get ready!", (0.25, 0.09, 0.5, 0.09), 40, TITLE, 1),
        panel("AdFrame", (0.195, 0.19, 0.61, 0.52), [0.55, 0.75, 0.95, 0.6], 0),
        text("AdCaption", "Advertisement", (0.2, 0.715, 0.6, 0.035), 16, [0.7, 0.78, 0.9, 1], 1),
        text("LoadingText", "Loading...", (0.3, 0.76, 0.4, 0.08), 40, WHITE, 1),
        # The radial progress ring fills over the 3 s before the gameplay scene loads.
        obj("RadialProgressBar", comps=[
            {"type": "RadialLoadingBar"},
            {"type": "Image", "picture": "ring", "rect": r4((0.62, 0.765, 0.04, 0.071)), "color": [0.02, 0.04, 0.1, 1],
             "layer": 1}], children=[
            obj("LoadingBar", comps=[{"type": "Image", "picture": "ring_fill", "radial": True, "fillAmount": 0.0,
                                      "rect": r4((0.62, 0.765, 0.04, 0.071)), "color": [0.98, 0.55, 0.1, 1],
                                      "layer": 2}])]),
        text("Tip", "Tip: switch to the robot to break into burning buildings.", (0.15, 0.9, 0.7, 0.05), 20,
             [0.7, 0.78, 0.9, 1], 1),
        obj("NativeAd", comps=[{"type": "NativeAdView", "enabled": False, "rect": [0.2, 0.2, 0.6, 0.5]}]),
    ])
    loading["components"].append({"type": "Animator", "clips": [
        {"name": "load", "length": 3.0, "tracks": [
            {"path": "RadialProgressBar/LoadingBar", "property": "fill", "keys": [[0, 0, 0, 0], [3.0, 1, 0, 0]]}]}],
        "states": [{"name": "Load", "clip": "load"}]})
    canvas.append(loading)
    return {
        "comment": "Eight level tiles with their locks, the play control, the loading screen with its native ad. "
                   "Written by tools/make_menu_scenes.py.",
        "materials": materials(),
        "objects": world + [obj("Canvas", children=canvas)],
    }
