"""The heads-up display, the objective dialog and the result panels."""

from .primitives import GPM, obj


def text(name, txt, rect, size=28, layer=2, color=None, align=1, extra=None, touch=None, active=True):
    c = {"type": "Text", "text": txt, "rect": rect, "fontSize": size, "layer": layer, "align": align}
    if touch:
        c["touchText"] = touch
    if color:
        c["color"] = color
    return obj(name, comps=[c] + (extra or []), active=active)


def button(name, label, rect, op, target=GPM, typ="GamePlayManager", arg=None, layer=3, color=None,
           key=None, pad=None, on_release=False):
    b = {"target": target, "type": typ, "op": op}
    if arg is not None:
        b["arg"] = arg
    c = {"type": "Button", "label": label, "rect": rect, "layer": layer, "onClick": [b]}
    if color:
        c["color"] = color
    # Shortcuts press the button while it shows, as a tap would.
    if key:
        c["key"] = key
    if pad:
        c["padButton"] = pad
    if on_release:
        c["shortcutOnRelease"] = True
    return obj(name, comps=[c])


def hold_button(name, label, rect, axis, value, color, layer=3):
    return obj(name, comps=[{"type": "HoldButton", "label": label, "rect": rect, "axis": axis, "value": value,
                             "color": color, "layer": layer}])


def panel(name, rect, color, children, layer=10, active=False):
    return obj(name, active=active, comps=[{"type": "Panel", "rect": rect, "color": color, "layer": layer}],
               children=children)


def make_hud():
    segs = []
    for i in range(5):
        segs.append(obj("H%d" % (i + 1), comps=[{"type": "Image", "picture": "health",
                                                 "rect": [0.1 + i * 0.032, 0.035, 0.028, 0.03],
                                                 "color": [0.2, 0.9, 0.3, 1], "layer": 2}]))
    # Every fire and burning building calls changeHealth after each hit it
    # counts (their EventRelay, see fire.py), so the bar drops one segment a
    # hit, 5 to 1.
    health = obj("Health", comps=[
        {"type": "UserHealth", "gpm": GPM, "health1": "/MainCanvas/Health/H1", "health2": "/MainCanvas/Health/H2",
         "health3": "/MainCanvas/Health/H3", "health4": "/MainCanvas/Health/H4", "health5": "/MainCanvas/Health/H5",
         "countedSound": "/Sounds/CountedSound", "missedSound": "/Sounds/MissedSound",
         "countedMark": "/MainCanvas/Health/Counted", "missedMark": "/MainCanvas/Health/Missed"},
        {"type": "Panel", "rect": [0.095, 0.03, 0.165, 0.04], "color": [0.05, 0.05, 0.08, 0.6], "layer": 1}],
        children=segs + [
            text("Counted", "Hit!", [0.265, 0.03, 0.07, 0.04], size=24, align=0, color=[0.3, 1, 0.4, 1],
                 active=False),
            text("Missed", "No hit: step back and punch the wall again", [0.27, 0.13, 0.46, 0.05], size=24,
                 color=[1, 0.85, 0.2, 1], active=False)])
    # The clock's label only: the countdown is MissionTimer (make_timer), which
    # runs while the display is hidden.
    clock = obj("Clock", comps=[
        {"type": "Panel", "rect": [0.44, 0.02, 0.12, 0.07], "color": [0.05, 0.08, 0.15, 0.7], "layer": 1},
        {"type": "Text", "text": "0:00", "rect": [0.44, 0.02, 0.12, 0.07], "fontSize": 34, "layer": 2}])
    # Phone-style driving controls: the pedals bottom right, the steering
    # bottom left. The wheel and the left/right buttons share the corner;
    # SteeringModeSwitch shows the one the wheel-steering switch selects.
    # Square controls are 0.21 x 0.3733 of a 16:9 screen (269 px at 720p).
    # The buttons of the right-hand column are 0.115 of the screen high: a
    # thumb's 44 points on a phone held sideways (390 points high).
    cc = "/MainCanvas/CarControls"
    car_controls = obj("CarControls", comps=[
        {"type": "SteeringModeSwitch", "wheel": cc + "/Wheel", "buttons": cc + "/SteerButtons",
         "tilt": cc + "/SteerTilt"}], children=[
        hold_button("GasPedal", "GAS", [0.865, 0.54, 0.11, 0.4], "Throttle", 1, [0.22, 0.62, 0.3, 0.92]),
        hold_button("BrakePedal", "BRAKE", [0.74, 0.66, 0.11, 0.28], "Throttle", -1, [0.78, 0.2, 0.15, 0.92]),
        obj("Wheel", comps=[{"type": "SteeringWheel", "axis": "Steer", "rect": [0.025, 0.56, 0.21, 0.3733],
                             "color": [0.16, 0.16, 0.2, 0.95], "layer": 3}]),
        obj("SteerButtons", active=False, children=[
            hold_button("SteerLeft", "\u25c0", [0.025, 0.68, 0.1, 0.26], "Steer", -1, [0.2, 0.32, 0.62, 0.88]),
            hold_button("SteerRight", "\u25b6", [0.14, 0.68, 0.1, 0.26], "Steer", 1, [0.2, 0.32, 0.62, 0.88])]),
        # Tilt steering (where the phone reports its tilt): a level in the
        # steering corner shows how far the phone's turn steers.
        obj("SteerTilt", active=False, children=[
            obj("TiltLevel", comps=[{"type": "TiltSteering", "rect": [0.025, 0.8, 0.22, 0.1],
                                     "color": [0.95, 0.75, 0.2, 0.95], "layer": 3}])]),
        # Every action of the truck, by its key or its touch control.
        text("Hint", "W/S gas, brake - A/D steer - T transform - R siren - P pause - H controls",
             [0.25, 0.94, 0.48, 0.04], size=16, color=[1, 1, 1, 0.9],
             touch="Wheel or arrows steer - GAS and BRAKE - Transform - Siren - II pause - ? controls"),
        button("SirenBtn", "Siren", [0.86, 0.17, 0.12, 0.115], "toggleSiren", color=[0.2, 0.35, 0.8, 0.9], key="R",
               pad="rightshoulder"),
        # The picture shows the mode the next press selects: the level starts
        # with steeringCheck false, whose next press selects the buttons. The
        # button itself is clear, so the picture shows through it.
        obj("ChangeControlsBtn", comps=[
            {"type": "Image", "picture": "steering_buttons", "rect": [0.86, 0.305, 0.12, 0.115], "layer": 2,
             "color": [0.3, 0.3, 0.35, 0.9]},
            {"type": "Button", "label": "", "rect": [0.86, 0.305, 0.12, 0.115], "layer": 3, "color": [1, 1, 1, 0],
             "onClick": [{"target": GPM, "type": "GamePlayManager", "op": "changeControls"}]}])])
    robo_controls = obj("RoboControls", active=False, children=[
        # Every action of the robot, by its key or its touch control.
        text("Hint", "WASD walk - Space jump - F punch - hold E water - T transform - P pause - H controls",
             [0.25, 0.94, 0.48, 0.04], size=16, color=[1, 1, 1, 0.9],
             touch="Joystick walks - Jump - Punch - Water - Transform - II pause - ? controls"),
        obj("Joystick", comps=[{"type": "Joystick", "horizontalAxis": "Horizontal", "verticalAxis": "Vertical",
                                "rect": [0.025, 0.56, 0.21, 0.3733], "color": [0.85, 0.85, 0.9, 0.9], "layer": 3}]),
        button("WaterOnBtn", "Water", [0.86, 0.17, 0.12, 0.115], "showerActive", color=[0.15, 0.5, 0.9, 0.9],
               key="E", pad="b"),
        button("WaterOffBtn", "Stop water", [0.86, 0.305, 0.12, 0.115], "showerNotActive", color=[0.3, 0.3, 0.4, 0.9],
               key="E", pad="b", on_release=True),
        button("PunchBtn", "Punch", [0.865, 0.7, 0.11, 0.2], "punch", target="/Robot", typ="CharacterController",
               color=[0.8, 0.3, 0.1, 0.9], pad="x"),
        button("JumpBtn", "Jump", [0.74, 0.76, 0.11, 0.16], "jump", target="/Robot", typ="CharacterController",
               color=[0.3, 0.6, 0.3, 0.9], pad="a")])
    radial = obj("RadialProgressBar", active=False, comps=[
        {"type": "Image", "picture": "ring", "rect": [0.45, 0.4, 0.1, 0.18], "layer": 1, "color": [0.1, 0.1, 0.1, 0.6]}],
        children=[obj("LoadingBar", comps=[{"type": "Image", "picture": "ring_fill", "radial": True, "fillAmount": 0.0,
                                             "rect": [0.45, 0.4, 0.1, 0.18], "layer": 2, "color": [1, 0.8, 0.1, 1]}])])
    return obj("MainCanvas", active=False, children=[
        button("PauseBtn", "II", [0.02, 0.02, 0.06, 0.08], "pauseGame", color=[0.1, 0.1, 0.15, 0.8], key="P",
               pad="start"),
        # The bar is the fire's (or the burning building's) strength: it
        # loses a segment with each blow or dose of water that counts.
        text("HealthLabel", "Fire left", [0.1, 0.07, 0.16, 0.04], size=18, align=0),
        health, clock,
        button("TransformBtn", "Transform", [0.86, 0.03, 0.12, 0.12], "startTransforming", color=[0.85, 0.15, 0.1, 0.95],
               key="T", pad="y"),
        car_controls, robo_controls, radial,
        # The controls help by touch, as H opens it on a keyboard.
        obj("HelpBtn", comps=[{"type": "Button", "label": "?", "rect": [0.27, 0.02, 0.06, 0.08], "layer": 3,
                               "color": [0.1, 0.1, 0.15, 0.8], "togglesHelp": True}])])


def make_timer():
    """The level's countdown, outside the heads-up display: it runs from the
    scene's first frame to its end, held only by a frozen game (pause and the
    result panels), not by the dialogs, cut-scenes and transformations that
    hide the display. It writes the display's clock label."""
    return obj("MissionTimer", comps=[{"type": "Timer", "text": "/MainCanvas/Clock"}])


def dialog_box(owner):
    shrink = {"type": "Animator", "parameters": {"complete": False},
              "clips": [{"name": "full", "length": 1, "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1]]}]},
                        {"name": "shrink", "length": 1.2, "tracks": [
                            {"property": "scale", "keys": [[0, 1, 1, 1], [1.2, 0, 0, 0]]}]}],
              "states": [{"name": "Full", "clip": "full"}, {"name": "Shrink", "clip": "shrink"}],
              "transitions": [{"from": "Full", "to": "Shrink", "when": {"complete": True}},
                              {"from": "Shrink", "to": "Full", "when": {"complete": False}}]}
    return obj("Box", comps=[{"type": "Panel", "rect": [0.2, 0.25, 0.6, 0.4], "color": [0.05, 0.12, 0.25, 0.92],
                              "layer": 8}, shrink], children=[
        text("Title", "Mission", [0.2, 0.27, 0.6, 0.07], size=34, layer=9, color=[1, 0.8, 0.2, 1]),
        text("Label", "", [0.23, 0.35, 0.54, 0.18], size=28, layer=9),
        button("CloseBtn", "OK", [0.44, 0.54, 0.12, 0.08], "hideObjBox", target=owner, typ="DialogScript",
               layer=9, color=[0.85, 0.15, 0.1, 1])])


def make_dialog():
    # Hidden at load: the level loader opens it with the objective when a
    # level of 1 to 8 switches from its intro to play.
    return obj("Dialog", active=False, comps=[{"type": "DialogScript", "dialogText": "/Dialog/Box/Label", "gpm": GPM}],
               children=[dialog_box("/Dialog")])


def result_panel(name, card_rect, card_color, children, layer=14):
    """A result screen (complete, failed, the leave question) or a prompt over
    one: a see-through shade over the whole screen, on top of everything
    under it (the display, the pause panel, the result), so that it takes
    every press meant for what lies there; the card with its texts and
    buttons sits on it, one and two layers up."""
    card = obj("Card", comps=[{"type": "Panel", "rect": card_rect, "color": card_color, "layer": layer + 1}])
    return panel(name, [0, 0, 1, 1], [0, 0, 0, 0.45], [card] + children, layer=layer)


def make_panels():
    dark = [0.04, 0.08, 0.16, 0.92]
    pause = panel("PausePanel", [0.3, 0.2, 0.4, 0.68], dark, [
        text("Title", "Paused", [0.3, 0.23, 0.4, 0.08], size=40, layer=11),
        button("ResumeBtn", "Resume", [0.4, 0.35, 0.2, 0.08], "resumeGame", layer=11, key="P", pad="start"),
        button("RestartBtn", "Restart", [0.4, 0.46, 0.2, 0.08], "restartGameWithAd", layer=11),
        button("LevelsBtn", "Levels", [0.4, 0.57, 0.2, 0.08], "gotoLevelSelection", layer=11),
        button("MenuBtn", "Main menu", [0.4, 0.68, 0.2, 0.08], "toMainMenuWithAd", layer=11),
        button("SettingsBtn", "Settings", [0.4, 0.79, 0.2, 0.06], "openSettings", target=SETTINGS,
               typ="SettingsPanel", layer=11)])
    complete = result_panel("LevelCompletePanel", [0.28, 0.12, 0.44, 0.56], [0.05, 0.2, 0.1, 0.92], [
        text("Title", "Level Complete!", [0.28, 0.15, 0.44, 0.08], size=44, layer=16, color=[1, 0.85, 0.2, 1]),
        text("Note", "The civilians are safe.", [0.28, 0.21, 0.44, 0.045], size=24, layer=16),
        # Written by the gameplay manager: the time taken and the best time.
        text("Time", "", [0.28, 0.255, 0.44, 0.045], size=24, layer=16, color=[1, 0.85, 0.4, 1]),
        button("NextBtn", "Next", [0.39, 0.31, 0.22, 0.08], "restartGameWithAd", layer=16, color=[0.85, 0.15, 0.1, 1]),
        button("AgainBtn", "Replay", [0.39, 0.41, 0.22, 0.07], "restartGame", layer=16),
        button("LevelsBtn", "Levels", [0.39, 0.5, 0.22, 0.07], "gotoLevelSelection", layer=16),
        button("VehiclesBtn", "Vehicles", [0.29, 0.59, 0.11, 0.06], "toggleUnlockPanel", arg=True, layer=16),
        button("MenuBtn", "Main menu", [0.6, 0.59, 0.11, 0.06], "toMainMenu", layer=16)])
    fail = result_panel("LevelFailPanel", [0.28, 0.12, 0.44, 0.56], [0.25, 0.05, 0.05, 0.92], [
        text("Title", "Mission Failed", [0.28, 0.14, 0.44, 0.07], size=44, layer=16),
        # Written by the gameplay manager: why the level failed.
        text("Reason", "", [0.29, 0.21, 0.42, 0.05], size=22, layer=16, color=[1, 0.85, 0.4, 1]),
        button("RetryBtn", "Retry", [0.39, 0.27, 0.22, 0.08], "restartGame", layer=16, color=[0.85, 0.15, 0.1, 1]),
        button("SkipBtn", "Skip level (video)", [0.39, 0.37, 0.22, 0.08], "showMediatedRewardedAd", layer=16),
        text("RewardText", "", [0.28, 0.46, 0.44, 0.05], size=22, layer=16, color=[1, 0.85, 0.4, 1]),
        button("LevelsBtn", "Levels", [0.39, 0.52, 0.22, 0.07], "gotoLevelSelection", layer=16),
        button("LeaveBtn", "Main menu", [0.39, 0.6, 0.22, 0.06], "toggleConfirmPanel", arg=True, layer=16)])
    confirm = result_panel("ConfirmPanel", [0.32, 0.3, 0.36, 0.3], dark, [
        text("Title", "Leave the mission?", [0.32, 0.33, 0.36, 0.08], size=34, layer=16),
        button("YesBtn", "Yes", [0.36, 0.46, 0.12, 0.08], "toMainMenu", layer=16),
        button("NoBtn", "No", [0.52, 0.46, 0.12, 0.08], "toggleConfirmPanel", arg=False, layer=16)])
    # The rate prompt and the garage offer open over the complete panel, with
    # a shade of their own: until answered, the complete panel's buttons that
    # show round their edges take no tap.
    rate = result_panel("RateUsPanel", [0.32, 0.3, 0.36, 0.3], dark, [
        text("Title", "Enjoying Snowfire Rescue?", [0.32, 0.33, 0.36, 0.08], size=30, layer=19),
        button("RateBtn", "Rate us", [0.36, 0.46, 0.12, 0.08], "RateUs", layer=19),
        button("LaterBtn", "Later", [0.52, 0.46, 0.12, 0.08], "toggleRatePanel", arg=False, layer=19)], layer=17)
    unlock = result_panel("UnlockPanel", [0.3, 0.25, 0.4, 0.4], dark, [
        text("Title", "New rescue vehicles", [0.3, 0.28, 0.4, 0.08], size=32, layer=19),
        text("Body", "Unlock more trucks and robots in the garage.", [0.32, 0.37, 0.36, 0.08], size=22, layer=19),
        button("GarageBtn", "Garage", [0.36, 0.52, 0.12, 0.08], "toVehicleSelection", layer=19),
        button("CloseBtn", "Close", [0.52, 0.52, 0.12, 0.08], "toggleUnlockPanel", arg=False, layer=19)], layer=17)
    # On the result panels' shade, beside their cards.
    native = obj("NativeAd", comps=[{"type": "NativeAdView", "enabled": False, "rect": [0.3, 0.7, 0.4, 0.12],
                                     "layer": 16}])
    return [pause, complete, fail, confirm, rate, unlock, native, make_settings(dark)]


SETTINGS = "/SettingsScreen"
SETTINGS_ROWS = [("Music", "stepMusic", "music"), ("Effects", "stepEffects", "effects"),
                 ("Graphics", "stepQuality", "quality"), ("3D resolution", "stepResolution", "resolution"),
                 ("Steering", "stepSteering", "steering")]


def make_settings(dark):
    """The settings screen over the pause panel: a row a setting (label, step
    down, value, step up) and Close; SettingsPanel on /SettingsScreen runs it."""
    card = SETTINGS + "/SettingsPanel"
    behaviour = {"type": "SettingsPanel", "settingsPanel": card}
    rows = [text("Title", "Settings", [0.27, 0.13, 0.46, 0.08], size=36, layer=21)]
    for i, (label, op, key) in enumerate(SETTINGS_ROWS):
        y = 0.24 + i * 0.1
        behaviour[key + "Value"] = card + "/" + key.capitalize() + "Value"
        rows += [
            text(key.capitalize() + "Label", label, [0.29, y, 0.16, 0.075], size=24, layer=21, align=0),
            button(key.capitalize() + "Down", "\u25c0", [0.46, y, 0.06, 0.075], op, target=SETTINGS,
                   typ="SettingsPanel", arg=-1, layer=21),
            text(key.capitalize() + "Value", "", [0.52, y, 0.13, 0.075], size=24, layer=21, color=[1, 0.85, 0.2, 1]),
            button(key.capitalize() + "Up", "\u25b6", [0.65, y, 0.06, 0.075], op, target=SETTINGS,
                   typ="SettingsPanel", arg=1, layer=21)]
    rows.append(button("CloseBtn", "Close", [0.41, 0.76, 0.18, 0.075], "closeSettings", target=SETTINGS,
                       typ="SettingsPanel", layer=21))
    return obj("SettingsScreen", comps=[behaviour], children=[
        panel("SettingsPanel", [0.27, 0.11, 0.46, 0.76], dark, rows, layer=20)])
