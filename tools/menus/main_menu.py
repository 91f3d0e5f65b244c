"""MainMenu.json: the hub in front of the village, with the truck."""

from gameplay.primitives import obj

from menus.backdrop import lights, materials, swoop_camera, village
from menus.settings import settings_behaviour, settings_card
from menus.vehicles import fire_truck
from menus.widgets import (BLUE, GOLD, GREEN, GREY, NAVY, ORANGE, PURPLE, RED, TEAL, TITLE, WHITE, button, card,
                           on, panel, text, title)

def main_menu():
    M = "/Menu"
    PP = "PrivacyPolicy"
    MM = "MainMenu"
    world = [
        *swoop_camera((0, 2.4, -11), (5, 0, 0), 12.0, 20.0),
        *lights(),
        obj("Music", tag="Music", comps=[
            {"type": "AudioSource", "clip": "menu_music", "loop": True, "playOnAwake": True, "volume": 1.0},
            {"type": "BgSoundController"}]),
        obj("Menu", comps=[
            {"type": "AudioSource", "clip": "button_click", "volume": 1.0},
            {"type": "MainMenu", "btnSound": M, "exitPanel": "/Canvas/ExitPanel"},
            {"type": "PrivacyPolicy", "privacyPanel": "/Canvas/PrivacyPanel"},
            settings_behaviour("/Canvas/SettingsPanel")]),
        fire_truck("Truck", (-4.3, 0, -2.2), 128),
        *village(),
    ]

    canvas = []
    canvas.append(title("Title", "Snowfire Rescue", (0.05, 0.05, 0.9, 0.15), 84, TITLE, 3))
    canvas.append(panel("Ribbon", (0.35, 0.205, 0.3, 0.055), [0.75, 0.1, 0.08, 0.92], 1, children=[
        panel("RibbonEdge", (0.345, 0.2, 0.31, 0.065), [0.35, 0.04, 0.04, 0.9], 0)]))
    canvas.append(text("Tagline", "Fire Truck Robot Missions", (0.35, 0.205, 0.3, 0.055), 22, [1, 0.95, 0.85, 1], 2))

    # The main column on the right, the truck on the left.
    px, pw = 0.6, 0.32
    canvas.append(button("PlayBtn", "Play", (px, 0.36, pw, 0.15), ORANGE, [on(M, MM, "toLevelSelection")], 4,
                         lip=0.016, extra=[panel("Glow", (px - 0.012, 0.36 - 0.02, pw + 0.024, 0.15 + 0.056),
                                                [1.0, 0.75, 0.3, 0.28], 0)]))
    canvas.append(button("CharactersBtn", "Characters", (px, 0.56, 0.155, 0.09), BLUE,
                         [on(M, MM, "toCharacterSelection")], 4))
    canvas.append(button("VehiclesBtn", "Vehicles", (px + 0.165, 0.56, 0.155, 0.09), TEAL,
                         [on(M, MM, "toVehicleSelection")], 4))
    canvas.append(button("SettingsBtn", "Settings", (px, 0.68, pw, 0.075), GREY,
                         [on(M, "SettingsPanel", "openSettings")], 4, lip=0.008))

    # Small link buttons along the bottom, clear of the banner strip in the middle.
    small = [("RateUsBtn", "Rate Us", 0.02, GOLD, on(M, MM, "RateUs")),
             ("MoreAppsBtn", "More Games", 0.15, PURPLE, on(M, MM, "MoreApps")),
             ("PrivacyBtn", "Privacy", 0.72, GREY, on(M, PP, "togglePrivacyPanel", True)),
             ("MarketingBtn", "City Crane", 0.85, GREEN, on(M, MM, "Marketing"))]
    for name, label, x, col, click in small:
        canvas.append(button(name, label, (x, 0.835, 0.125, 0.06), col, [click], 4, lip=0.008))

    # The exit screen, on the back key once consent is given.
    er = (0.3, 0.3, 0.4, 0.36)
    canvas.append(card("ExitPanel", er, 10, header=[0.86, 0.16, 0.12, 1], active=False, children=[
        text("Heading", "Leaving already?", (0.3, 0.3, 0.4, 0.11), 30, WHITE, 12),
        text("Question", "Do you really want to quit?", (0.32, 0.42, 0.36, 0.09), 26, WHITE, 11),
        button("YesBtn", "Yes", (0.33, 0.545, 0.15, 0.075), RED, [on(M, MM, "YesExit")], 14),
        button("NoBtn", "No", (0.52, 0.545, 0.15, 0.075), GREEN, [on(M, MM, "NoResumePlay")], 14),
    ]))

    # The privacy consent, on the first run and from the Privacy button.
    pr = (0.2, 0.14, 0.6, 0.72)
    canvas.append(card("PrivacyPanel", pr, 20, header=[0.16, 0.5, 0.9, 1], children=[
        text("Heading", "Your privacy", (0.2, 0.14, 0.6, 0.11), 36, WHITE, 22),
        text("Body", "We use your device data to show you relevant ads. You can accept or decline; "
                     "declining still shows ads, just not personalised ones.",
             (0.25, 0.29, 0.5, 0.22), 25, [0.9, 0.94, 1.0, 1], 21),
        text("Hint", "You can change your choice later from the Privacy button.",
             (0.25, 0.5, 0.5, 0.06), 18, [0.65, 0.75, 0.9, 1], 21),
        button("AcceptBtn", "Accept", (0.25, 0.6, 0.235, 0.095), GREEN, [on(M, PP, "acceptPolicy")], 24),
        button("DeclineBtn", "Decline", (0.515, 0.6, 0.235, 0.095), GREY, [on(M, PP, "declinePolicy")], 24),
        button("PolicyBtn", "Privacy Policy", (0.25, 0.74, 0.235, 0.07), NAVY, [on(M, PP, "visitWebsite")], 24,
               lip=0.008),
        button("CloseBtn", "Close", (0.515, 0.74, 0.235, 0.07), [0.3, 0.34, 0.44, 1],
               [on(M, PP, "togglePrivacyPanel", False)], 24, lip=0.008),
    ]))

    # The settings screen, from the Settings button.
    canvas.append(settings_card(M))

    return {
        "comment": "The hub: navigation to the selections, store links, the exit screen on the back key once the "
                   "privacy consent is given, and the background music that survives every scene load. "
                   "Written by tools/make_menu_scenes.py.",
        "materials": materials(),
        "objects": world + [obj("Canvas", children=canvas)],
    }
