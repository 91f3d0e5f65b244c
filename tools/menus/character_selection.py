"""CharacterSelection.json: the vehicle choice on a turntable."""

from gameplay.primitives import obj

from menus.backdrop import camera, lights, materials, show_lights, snowman, turntable, village
from menus.vehicles import crane_truck, fire_truck, part, snow_plough
from menus.widgets import (BLUE, GOLD, GREEN, GREY, INK, RED, WHITE, arrows, button, card, lock_icon, on, panel,
                           selection_frame, text)


def character_selection():
    S = "/Selection"
    CS = "CharacterSelection"
    L = 0
    stage = obj("Stage", comps=[{"type": "RotateAround", "speedMod": 0.6, "point": [0, 0, 0]}], children=[
        turntable("Platform", spin=False),
        part("Stripe0", "cube", "turntableStripe", (0, 0.265, 0), (7.6, 0.02, 0.35)),
        part("Stripe1", "cube", "turntableStripe", (0, 0.265, 0), (0.35, 0.02, 7.6)),
        fire_truck("Character1", (0, 0.26, 0), 0, root_extra="/Stage/Character1"),
        fire_truck("Character2", (0, 0.26, 0), 0, body="truckOrange", root_extra="/Stage/Character2", active=False),
        snow_plough("Character3", "/Stage/Character3", False),
        crane_truck("Character4", "/Stage/Character4", False),
    ])
    # Character 2 is the ladder truck: a longer, raised ladder.
    for c in stage["children"][4]["children"]:
        if c["name"].startswith(("Rail", "Rung")):
            c["position"][1] += 0.35
    world = [
        camera((0, 3.6, -9.5), (14, 0, 0), far=400, extra=[
            # Drag to orbit, scroll to zoom; idle, it slowly circles the stage.
            {"type": "CameraRotate", "targetObject": "/CameraTarget", "averageDistance": 9.1, "minDistance": 5.0,
             "maxDistance": 14.0, "xSpeed": 40, "ySpeed": 60, "yMinLimit": 4, "yMaxLimit": 40,
             "rotateOnOff": 1.0}]),
        obj("CameraTarget", pos=(0, 1.4, -0.67)),
        *lights(),
        obj("Selection", comps=[
            {"type": "AudioSource", "clip": "button_click", "volume": 1.0},
            {"type": CS, "btnSound": S,
             "characters": ["/Stage/Character%d" % i for i in range(1, 5)],
             "lockImg": "/Canvas/Lock", "selectBtn": "/Canvas/SelectBtn", "unlockBtn": "/Canvas/UnlockBtn",
             "confirmationPanel": "/Canvas/ConfirmationPanel", "completionPanel": "/Canvas/CompletionPanel",
             "completionPanel2": "/Canvas/CompletionPanel2"}]),
        stage,
        show_lights(),
        snowman("Snowman", (-6.2, 0, 1.5), 20),
        *village(),
    ]
    canvas = selection_frame(L, "Choose Your Vehicle")
    # A badge under the title bar, right: the padlock and "LOCKED".
    lock = lock_icon(0.79, 0.225, L + 6, size=1.1)
    lock["active"] = False
    lock["children"].insert(0, panel("Badge", (0.74, 0.165, 0.235, 0.115), [0.06, 0.1, 0.22, 0.82], L + 2))
    lock["children"].insert(0, panel("BadgeEdge", (0.74, 0.28, 0.235, 0.006), GOLD, L + 2))
    lock["children"].append(text("Locked", "LOCKED", (0.83, 0.165, 0.14, 0.115), 28, GOLD, L + 7, align=0))
    canvas.append(lock)
    canvas += arrows(S, CS, L)
    canvas.append(button("SelectBtn", "Select", (0.37, 0.78, 0.26, 0.1), GREEN, [on(S, CS, "toLevelSelection")],
                         L + 4, lip=0.014))
    canvas.append(button("UnlockBtn", "Unlock", (0.37, 0.78, 0.26, 0.1), GOLD, [on(S, CS, "unlockCharacter")],
                         L + 4, lip=0.014, active=False))
    canvas.append(button("BackBtn", "Back", (0.02, 0.028, 0.12, 0.075), RED, [on(S, CS, "toMainMenu")], L + 4,
                         lip=0.008))
    cr = (0.28, 0.3, 0.44, 0.38)
    canvas.append(card("ConfirmationPanel", cr, L + 20, header=GOLD, active=False, children=[
        text("Heading", "Unlock", (0.28, 0.3, 0.44, 0.11), 32, INK, L + 22),
        text("Body", "Unlock the Ladder Truck?", (0.3, 0.42, 0.4, 0.1), 28, WHITE, L + 21),
        button("UnlockNowBtn", "Unlock", (0.31, 0.56, 0.17, 0.08), GREEN, [on(S, CS, "test")], L + 24),
        button("CloseBtn", "Close", (0.52, 0.56, 0.17, 0.08), GREY,
               [on(S, CS, "toggleConfirmationPanel", False)], L + 24),
    ]))
    for pname, body, op in (("CompletionPanel", "The Snow Plough joins your fleet in a later update.",
                             "toggleCompletionPanel"),
                            ("CompletionPanel2", "The Rescue Crane joins your fleet in a later update.",
                             "toggleCompletionPanel2")):
        canvas.append(card(pname, cr, L + 20, header=BLUE, active=False, children=[
            text("Heading", "Coming soon", (0.28, 0.3, 0.44, 0.11), 32, WHITE, L + 22),
            text("Body", body, (0.31, 0.42, 0.38, 0.12), 26, WHITE, L + 21),
            button("CloseBtn", "Close", (0.415, 0.57, 0.17, 0.08), GREY, [on(S, CS, op, False)], L + 24),
        ]))
    return {
        "comment": "The vehicle choice on a turntable: four display objects, lock, select and unlock controls, "
                   "the three panels. Written by tools/make_menu_scenes.py.",
        "materials": materials({"truckOrange": {"color": [0.95, 0.5, 0.08, 1]},
                                "ploughBlue": {"color": [0.15, 0.38, 0.85, 1]},
                                "craneYellow": {"color": [0.95, 0.75, 0.1, 1]}}),
        "objects": world + [obj("Canvas", children=canvas)],
    }
