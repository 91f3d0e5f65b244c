"""VehicleSelection.json: the second car's choice on a turntable."""

from gameplay.primitives import obj

from menus.backdrop import camera, following_sky, lights, materials, show_lights, snowman, turntable, village
from menus.vehicles import car
from menus.widgets import GREEN, RED, WHITE, arrows, button, on, panel, selection_frame, text


def vehicle_selection():
    S = "/Selection"
    VS = "VehicleSelection"
    L = 0
    world = [
        camera((0, 3.0, -8.0), (13, 0, 0), far=400, extra=[
            # Arrow keys move, a drag looks around, the wheel zooms; the drag starts
            # from the camera's own pitch (13 down).
            {"type": "CameraMovement", "speed": 3.0, "zoomSpeed": 2.0, "minY": -20, "maxY": 20,
             "sensX": 60, "sensY": 40, "rotationY": -13}]),
        *lights(),
        obj("Selection", comps=[
            {"type": "AudioSource", "clip": "button_click", "volume": 1.0},
            {"type": VS, "btnSound": S, "smallCar": "/SmallCar", "largeCar": "/LargeCar",
             "carName": "/Canvas/CarName"}]),
        car("LargeCar", "saloon", False, True),
        car("SmallCar", "coupe", True, False),
        turntable("Turntable", spin=False),
        show_lights(),
        snowman("Snowman", (5.6, 0, 1.0), -20),
        *following_sky(village(), (0, 3.0, -8.0), (0, -3.0, 48.0)),
    ]
    canvas = selection_frame(L, "Choose Your Car")
    canvas.append(panel("NamePlate", (0.33, 0.165, 0.34, 0.085), [0.06, 0.1, 0.22, 0.8], L + 1, children=[
        panel("NameEdge", (0.33, 0.25, 0.34, 0.006), [0.98, 0.45, 0.08, 1], L + 1)]))
    canvas.append(text("CarName", "Luxury Saloon", (0.33, 0.165, 0.34, 0.085), 36, WHITE, L + 2))
    canvas += arrows(S, VS, L)
    canvas.append(button("SelectBtn", "Select", (0.37, 0.78, 0.26, 0.1), GREEN, [on(S, VS, "toLevelSelection")],
                         L + 4, lip=0.014))
    canvas.append(button("BackBtn", "Back", (0.02, 0.028, 0.12, 0.075), RED, [on(S, VS, "toMainMenu")], L + 4,
                         lip=0.008))
    return {
        "comment": "The second car's choice: the saloon or the coupe on a turntable, with its name. "
                   "Written by tools/make_menu_scenes.py.",
        "materials": materials({"saloon": {"color": [0.2, 0.22, 0.3, 1]},
                                "coupe": {"color": [0.95, 0.82, 0.15, 1]}}),
        "objects": world + [obj("Canvas", children=canvas)],
    }
