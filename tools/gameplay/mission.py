"""Mission pieces shared by the levels: trigger markers, checkpoints and
goals, rescue cut-scenes, level roots, obstacles and finish lines, the
objective box of levels without an intro, the follow camera of levels that
start on the truck."""

import math

from .hud import dialog_box
from .primitives import GPM, camera, collider, intro_camera, mesh, obj, shape
from .scenery import ambulance, civilian


def trigger_marker(mat, size):
    # A faint glowing column shows where the trigger is.
    return shape("Marker", "cylinder", [0, 0.05, 0], [size, 0.05, size], mat)


def checkpoint(path, name, pos, next_path, size=(10, 4, 4)):
    return obj(name, pos, tag="basket", comps=[
        collider(size, trigger=True, center=[0, size[1] / 2, 0]),
        {"type": "DestinationPoint", "gpm": GPM, "nextDestination": next_path}],
        children=[trigger_marker("marker", min(size[0], size[2]))])


def goal(name, pos, size=(6, 4, 6), active=True, marker=True):
    kids = [trigger_marker("goalMarker", min(size[0], size[2]))] if marker else None
    return obj(name, pos, tag="box", active=active, comps=[
        collider(size, trigger=True, center=[0, size[1] / 2, 0]),
        {"type": "DestinationPoint", "gpm": GPM}], children=kids)


def stretcher_scene(lp, name, at, facing_yaw, cam_from, civilians=1):
    """A rescue cut-scene: an ambulance, paramedics carrying a stretcher with
    an injured civilian toward it, rescued civilians and its own camera. Plays
    when activated (the stretcher walks its path)."""
    path = lp + "/" + name
    yaw = math.radians(facing_yaw)
    fx, fz = math.sin(yaw), math.cos(yaw)

    def at_off(side, fwd, y=0.0):
        # side: to the right of the facing, fwd: along it
        return [at[0] + fwd * fx + side * fz, y, at[2] + fwd * fz - side * fx]

    amb_pos = at_off(0, 8)
    carry_kids = [shape("Frame", "cube", [0, 0.9, 0], [0.7, 0.1, 2.0], "ambulance"),
                  civilian("Injured", [0, 1.0, 0.0], "coatYellow", lying=True),
                  civilian("Medic1", [0, 0, 1.3], "paramedic"),
                  civilian("Medic2", [0, 0, -1.3], "paramedic")]
    carry = obj("Stretcher", at_off(0, -2), [0, facing_yaw, 0], children=carry_kids,
                comps=[{"type": "MyWayPoint", "path": path + "/Route", "speed": 1.3, "minDistance": 0.3}])
    route = obj("Route", children=[obj("P0", at_off(0, 0)), obj("P1", at_off(0, 4.5))])
    kids = [ambulance("Ambulance", amb_pos, [0, (facing_yaw + 180) % 360, 0]), route, carry]
    coats = ["coatBlue", "coatGreen", "coatPurple", "coatYellow"]
    for i in range(civilians):
        kids.append(civilian("Saved%d" % i, at_off(-3.0 - i * 1.1, 2 + i * 0.8), coats[i % 4],
                             rot=[0, (facing_yaw + 90) % 360, 0]))
    kids.append(camera("Cam", cam_from, at_off(0, 2, 1.2), fov=50))
    return obj(name, active=False, children=kids)


def level_root(n, children):
    return obj("L%d" % n, active=False, children=children)


def cut_scene(lp, cam_from, cam_to, extra, drift=None):
    return obj("CutScene", children=[intro_camera(cam_from, cam_to, drift)] + extra)


def obstacle(name, pos, size, rot=None, is_anim=False):
    return obj(name, pos, rot, size, tag="obstacle", comps=[
        mesh("cube", "barrier"), collider(trigger=True),
        {"type": "Obstacles", "gpm": GPM, "materialToRender": "flash", "isAnimator": is_anim}])


def finish(name, pos, size):
    """The finish trigger (tag "End") that completes levels 9 and 10; its
    DestinationPoint only aims the direction arrows at it."""
    return obj(name, pos, tag="End", comps=[
        collider(size, trigger=True, center=[0, size[1] / 2, 0]),
        {"type": "Obstacles", "gpm": GPM},
        {"type": "DestinationPoint", "gpm": GPM}], children=[trigger_marker("goalMarker", min(size[0], size[2]))])


def level_objective(lp):
    """Levels 9 and 10 have no intro: the level loader never opens the shared
    objective dialog, so each carries its own box, shown when the level's
    root comes on; closing it brings up the heads-up display."""
    box = dialog_box(lp + "/Objective")
    return obj("Objective", comps=[{"type": "DialogScript", "dialogText": lp + "/Objective/Box/Label", "gpm": GPM}],
               children=[box])


def relay(name, pos, size, only=None, freeze=False, hide=None, show=None, calls=None, arrows=True, marker=True):
    """A trigger (TriggerRelay) that starts a scripted step when the player
    drives into it: freezes the vehicle, switches objects, runs bindings
    (each (target, type, op[, arg])). With `arrows` its DestinationPoint aims
    the direction arrows at it."""
    r = {"type": "TriggerRelay", "freezeBody": freeze, "hide": hide or [], "show": show or [],
         "onEnter": [dict({"target": c[0], "type": c[1], "op": c[2]}, **({"arg": c[3]} if len(c) > 3 else {}))
                     for c in (calls or [])]}
    if only:
        r["only"] = only
    comps = [collider(size, trigger=True, center=[0, size[1] / 2, 0]), r]
    if arrows:
        comps.append({"type": "DestinationPoint", "gpm": GPM})
    kids = [trigger_marker("marker", min(size[0], size[2]))] if marker else None
    return obj(name, pos, comps=comps, children=kids)


def billboard(name, pos, children, camera="/MainCam"):
    """A flat sign that always turns to face `camera` (CameraFacingBillboard):
    `children` are laid out in its x-y plane."""
    return obj(name, pos, comps=[{"type": "CameraFacingBillboard", "m_Camera": camera, "amActive": True}],
               children=children)


def level_follow_cam():
    # Untagged: it renders until the truck's or the robot's camera (tagged)
    # first comes on with a transformation.
    return obj("FollowCam", [110, 6, 107], comps=[
        {"type": "Camera", "fieldOfView": 60, "farClip": 600, "clearColor": [0.72, 0.8, 0.9, 1]},
        {"type": "SmoothFollowCam", "target": "/Truck", "distance": 13, "height": 5.5, "pivotHeight": 1.2, "heightDamping": 2,
         "rotationDamping": 3}])
