"""The settings screen's card, opened from the main menu's Settings button
(the gameplay HUD builds its own over the pause panel, tools/gameplay/hud.py)."""

from menus.widgets import BLUE, GOLD, GREEN, WHITE, button, card, on, text

# Label, SettingsPanel operation, and the name its row's objects start with.
SETTINGS_ROWS = [("Music", "stepMusic", "Music"), ("Effects", "stepEffects", "Effects"),
                 ("Graphics", "stepQuality", "Quality"), ("3D resolution", "stepResolution", "Resolution"),
                 ("Steering", "stepSteering", "Steering")]


def settings_behaviour(card_path):
    """The SettingsPanel component, pointed at its card and value texts."""
    b = {"type": "SettingsPanel", "settingsPanel": card_path}
    for _, _, key in SETTINGS_ROWS:
        b[key[0].lower() + key[1:] + "Value"] = card_path + "/" + key + "Value"
    return b


def settings_card(target):
    """A row a setting (label, step down, value, step up), Close below; the
    SettingsPanel on `target` runs it."""
    x, y, w, h = 0.26, 0.12, 0.48, 0.76
    kids = [text("Heading", "Settings", (x, y, w, 0.11), 36, WHITE, 32)]
    for i, (label, op, key) in enumerate(SETTINGS_ROWS):
        ry = y + 0.14 + i * 0.1
        kids.append(text(key + "Label", label, (x + 0.03, ry, 0.17, 0.075), 24, WHITE, 31, align=0))
        kids.append(button(key + "Down", "\u25c0", (x + 0.21, ry, 0.06, 0.075), BLUE,
                           [on(target, "SettingsPanel", op, -1)], 34, lip=0.006))
        kids.append(text(key + "Value", "", (x + 0.27, ry, 0.13, 0.075), 24, GOLD, 31))
        kids.append(button(key + "Up", "\u25b6", (x + 0.40, ry, 0.06, 0.075), BLUE,
                           [on(target, "SettingsPanel", op, 1)], 34, lip=0.006))
    kids.append(button("CloseBtn", "Close", (x + 0.15, y + h - 0.1, 0.18, 0.075), GREEN,
                       [on(target, "SettingsPanel", "closeSettings")], 34, lip=0.008))
    return card("SettingsPanel", (x, y, w, h), 30, header=[0.45, 0.5, 0.6, 1], active=False, children=kids)
