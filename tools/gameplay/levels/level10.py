"""Level 10: the crane mission.

The truck starts on the avenue south of the square and passes two road
barriers out from the kerbs (touching one fails the level) to the crane bay. Driving in
freezes the truck, puts the crane's controls on the screen and shows its
camera: the chosen machine (activeCharacter 1 cutter, 2 hammer, 3
excavator, 4 basket; LoadPlayer shows it) turns its parts while its buttons
are held (CraneControls -> CraneAnimations). Bringing the arm's end to the
civilian waiting on the scaffold completes the level (the scaffold's finish
trigger, Obstacles with tag "End")."""

import math

from ..kinematics import direction, tip
from ..mission import level_follow_cam, level_objective, level_root, obstacle, relay
from ..hud import button, hold_button, text
from ..primitives import GPM, camera, collider, obj, shape
from ..scenery import civilian

NUMBER = 10
LP = "/Levels/L10"
# Where the truck starts: position, yaw (degrees).
START = ([0, 0.9, 30], 0)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = []

CRANE = LP + "/Crane"
MOUNT_AT = (-4.5, 2.3, 98.5)  # the turret's foot, on the carrier parked in the west lane
TURN_FACTOR = 1.0             # degrees per frame per unit of input


def wiring():
    """The level loader's fields for this level's steps."""
    return {}


def _part(name, axis, offset, ext, length, width, mat, fixed_yaw=0.0):
    return {"name": name, "axis": axis, "offset": offset, "ext": ext, "length": length, "width": width,
            "mat": mat, "fixed_yaw": fixed_yaw}


def _ext_of(part):
    return [v * part["length"] for v in part["ext"]]


# Per machine: its mount's Euler angles, its parts (pivot offsets chain
# along the parts before), where they start and the pose whose arm end is
# the goal. Angles stay inside each part's range and, for parts turned about
# x, below 90 (the read-back of a larger pitch folds).
def _machines():
    column = _part("Body", "z", (0, 0, 0), (0, 0, 1), 0.8, 0.9, "craneDark")
    cutter_hand = _part("Hand", "x", (0, 0, 0.8), (0, 1, 0), 4.0, 0.4, "craneYellow")
    cutter_tool = _part("Tool", "x", tuple(_ext_of(cutter_hand)), direction(-120), 2.5, 0.3, "craneYellow")
    hammer_hand = _part("Hand", "y", (0, 0, 0.8), (0, 0, 1), 3.5, 0.4, "craneYellow")
    hammer_tool = _part("Tool", "y", tuple(_ext_of(hammer_hand)), (0, 0, 1), 2.5, 0.3, "craneYellow")
    exc_hand = _part("Hand", "x", (0, 0, 0.8), (0, 1, 0), 3.5, 0.4, "craneYellow")
    exc_tool = _part("Tool", "x", tuple(_ext_of(exc_hand)), direction(-100), 2.5, 0.3, "craneYellow")
    exc_scoop = _part("Scoop", "x", tuple(_ext_of(exc_tool)), direction(-90), 1.0, 0.5, "craneDark")
    basket = _part("Basket", "z", (0, 0, 0), (1, 0, 0), 7.0, 0.35, "craneYellow", fixed_yaw=-90.0)
    return [
        ("cutter", (-90, 90, 0), [column, cutter_hand, cutter_tool], (2, 50, 60), (45, 70, 85)),
        ("hammer", (-90, 180, 0), [dict(column), hammer_hand, hammer_tool], (2, 5, 2), (45, 30, 30)),
        ("excavator", (-90, 0, 0), [dict(column), exc_hand, exc_tool, exc_scoop], (2, 30, 2, 2), (60, 40, 50, 45)),
        ("basket", (0, 270, 0), [basket], (50,), (70,)),
    ]


def _local_euler(part, angle):
    return {"x": [angle, part["fixed_yaw"], 0], "y": [0, angle, 0], "z": [0, part["fixed_yaw"], angle]}[part["axis"]]


def _beam(part):
    """The part's visible beam from its pivot along its extension."""
    ext, length, w = part["ext"], part["length"], part["width"]
    centre = [v * length / 2 for v in ext]
    if ext == (1, 0, 0):
        return shape("Beam", "cube", centre, [length, w, w], part["mat"])
    # In the y-z plane: a beam along y turned about x onto the extension.
    deg = math.degrees(math.atan2(ext[2], ext[1]))
    return shape("Beam", "cube", centre, [w, length, w], part["mat"], rot=[deg, 0, 0])


def _arm_end(machine):
    """The end the goal must meet (tag Player, a trigger) and what it carries."""
    kids = [shape("Cage", "cube", [0, 0, 0], [0.9, 0.9, 0.9], "craneDark")]
    comps = [collider([0.8, 0.8, 0.8], trigger=True)]
    if machine == "cutter":
        # The saw: spins while its switch is on (CraneAnimations.playDrill).
        kids = [obj("Drill", comps=[{"type": "Animator", "parameters": {"isTrue": False},
                                     "clips": [{"name": "spin", "length": 0.5, "loop": True, "tracks": [
                                         {"path": "Disc", "property": "rotation",
                                          "keys": [[0, 0, 0, 0], [0.25, 0, 180, 0], [0.5, 0, 359, 0]]}]}],
                                     "states": [{"name": "Still"}, {"name": "Spin", "clip": "spin"}],
                                     "transitions": [{"from": "Still", "to": "Spin", "when": {"isTrue": True}},
                                                     {"from": "Spin", "to": "Still", "when": {"isTrue": False}}],
                                     "defaultState": "Still"}],
                    children=[shape("Disc", "cylinder", [0, 0, 0], [1.2, 0.06, 1.2], "chrome"),
                              shape("Hub", "cube", [0, 0, 0], [0.3, 0.3, 0.3], "craneDark")])]
    return obj("Tip", tag="Player", comps=comps, children=kids)


def _machine(index, machine, mount_rot, parts, start, target):
    """Machine `index` (1 to 4): its arm on the turret mount, and the
    scaffold with the civilian and the finish trigger where the arm's end is
    in the target pose. Hidden until LoadPlayer shows the chosen one."""
    chain = None
    for part, angle in reversed(list(zip(parts, start))):
        kids = [_beam(part)]
        if chain is None:
            end = _arm_end(machine)
            end["position"] = [round(v, 3) for v in _ext_of(part)]
            kids.append(end)
        else:
            kids.append(chain)
        chain = obj(part["name"], part["offset"], children=kids)
        chain["rotation"] = _local_euler(part, angle)
    mount = obj("Mount", list(MOUNT_AT), list(mount_rot), children=[chain])
    goal = [round(v, 3) for v in tip(MOUNT_AT, mount_rot, parts, target)]
    top = goal[1] - 0.9
    scaffold = obj("Scaffold", [goal[0], 0, goal[2]], children=[
        shape("Column", "cube", [0.9, top / 2, 0], [0.5, top, 0.5], "wood"),
        shape("Platform", "cube", [0.6, top, 0], [1.8, 0.2, 1.8], "wood"),
        civilian("Civilian", [0.9, top + 0.1, 0], "coatPurple", rot=[0, 270, 0])])
    finish = obj("Goal", goal, tag="End", comps=[
        collider([1.4, 1.4, 1.4], trigger=True),
        # Weightless and unmoved: it lets the arm's end, a trigger moved by
        # its parts, register with the finish.
        {"type": "RigidBody", "mass": 1, "useGravity": False, "freezeRotation": True},
        {"type": "Obstacles", "gpm": GPM}],
        children=[shape("Glow", "sphere", [0, 0, 0], [1.2, 1.2, 1.2], "goalMarker")])
    return obj("Machine%d" % index, active=False, children=[mount, scaffold, finish])


def _part_paths():
    """CraneAnimations' part fields: the path of each machine's parts."""
    out = {}
    names = {"cutter": ["cutterMainBody", "cutterHand", "cutterTool"],
             "hammer": ["hammerMainBody", "hammerHand", "hammerTool"],
             "excavator": ["excavatorMainBody", "excavatorHand", "excavatorTool", "excavatorScoop"],
             "basket": ["truckBasket"]}
    for i, (machine, _, parts, _, _) in enumerate(_machines()):
        path = CRANE + "/Machine%d/Mount" % (i + 1)
        for field, part in zip(names[machine], parts):
            path += "/" + part["name"]
            out[field] = path
    return out


def crane():
    carrier = obj("Carrier", [MOUNT_AT[0], 0, MOUNT_AT[2]], comps=[collider([2.8, 2.3, 7.4], center=[0, 1.15, 0])],
                  children=[shape("Deck", "cube", [0, 1.3, 0], [2.8, 1.2, 6.0], "craneYellow"),
                            shape("Cab", "cube", [0, 1.5, 3.2], [2.6, 1.8, 1.4], "craneYellow"),
                            shape("Glass", "cube", [0, 1.9, 3.91], [2.2, 0.7, 0.05], "glass"),
                            shape("Turret", "cylinder", [0, 2.1, 0], [1.8, 0.2, 1.8], "craneDark")] +
                  [shape("W%d" % i, "cylinder", [x, 0.5, z], [1.0, 0.2, 1.0], "tyre", rot=[0, 0, 90])
                   for i, (x, z) in enumerate([(-1.4, 2.5), (1.4, 2.5), (-1.4, -2.2), (1.4, -2.2)])] +
                  [shape("Leg%d" % i, "cube", [x, 0.3, z], [0.4, 0.6, 0.4], "craneDark")
                   for i, (x, z) in enumerate([(-1.9, 2.0), (1.9, 2.0), (-1.9, -2.0), (1.9, -2.0)])])
    machines = [_machine(i + 1, *m) for i, m in enumerate(_machines())]
    fields = dict({"type": "CraneAnimations", "drill": CRANE + "/Machine1/Mount/Body/Hand/Tool/Tip/Drill",
                   "bodyTurnFactor": TURN_FACTOR, "handTurnFactor": TURN_FACTOR, "toolTurnFactor": TURN_FACTOR,
                   "scoopTurnFactor": TURN_FACTOR, "basketTurnFactor": TURN_FACTOR}, **_part_paths())
    return obj("Crane", comps=[
        fields,
        {"type": "LoadPlayer", "objectsToRender": [CRANE + "/Machine%d" % i for i in range(1, 5)]}],
        children=[carrier] + machines)


def crane_controls():
    """The crane's buttons, shown when the truck is in the bay: hold one to
    turn a part (CraneControls copies the axes into the crane's inputs)."""
    c = [0.2, 0.32, 0.62, 0.9]
    return obj("CraneControls", active=False, comps=[{"type": "CraneControls", "crane": CRANE}], children=[
        hold_button("TurnLeft", "\u25c0 Turn", [0.03, 0.66, 0.1, 0.12], "CraneBody", -1, c),
        hold_button("TurnRight", "Turn \u25b6", [0.14, 0.66, 0.1, 0.12], "CraneBody", 1, c),
        hold_button("ArmUp", "Arm \u25b2", [0.62, 0.56, 0.11, 0.12], "CraneArm", 1, c),
        hold_button("ArmDown", "Arm \u25bc", [0.62, 0.7, 0.11, 0.12], "CraneArm", -1, c),
        hold_button("ToolUp", "Tool \u25b2", [0.745, 0.56, 0.11, 0.12], "CraneTool", 1, c),
        hold_button("ToolDown", "Tool \u25bc", [0.745, 0.7, 0.11, 0.12], "CraneTool", -1, c),
        hold_button("ScoopUp", "Scoop \u25b2", [0.87, 0.56, 0.11, 0.12], "CraneScoop", 1, c),
        hold_button("ScoopDown", "Scoop \u25bc", [0.87, 0.7, 0.11, 0.12], "CraneScoop", -1, c),
        button("SawOn", "Saw on", [0.87, 0.3, 0.11, 0.07], "playDrill", target=CRANE, typ="CraneAnimations", arg=True,
               color=[0.8, 0.3, 0.1, 0.9]),
        button("SawOff", "Saw off", [0.87, 0.38, 0.11, 0.07], "playDrill", target=CRANE, typ="CraneAnimations",
               arg=False, color=[0.3, 0.3, 0.4, 0.9]),
        text("Hint", "Hold the buttons: bring the arm to the civilian", [0.27, 0.88, 0.46, 0.04], size=18,
             color=[1, 1, 1, 0.9])])


def build():
    lp = LP
    kids = [level_follow_cam()]
    coats = ["coatBlue", "coatGreen", "coatPurple", "coatYellow", "coatBlue"]
    # People on the square, east of the crane.
    square = [[2, 0, 102], [7, 0, 102], [7, 0, 110], [2, 0, 110]]
    kids.append(obj("Square", children=[obj("P%d" % i, p) for i, p in enumerate(square)]))
    for i in range(5):
        c = civilian("Civilian%d" % i, square[i % 4], coats[i], extra=[
            {"type": "MyWayPoint", "path": lp + "/Square", "waypoints": [lp + "/Square/P%d" % k for k in range(4)],
             "rand": True, "speed": 1.2 + 0.2 * i, "minDistance": 0.5}])
        kids.append(c)
    bay = relay("CraneBay", [0, 0, 92], (12, 3, 1), only="/Truck", freeze=True,
                hide=["/MainCanvas/CarControls", "/MainCanvas/TransformBtn"],
                show=[lp + "/CraneControls", lp + "/CraneCam"],
                calls=[(lp + "/Objective", "DialogScript", "showObjBox",
                        "Take the Crane's Controls and Bring its Arm to the Civilian on the Scaffold!")])
    crane_cam = camera("CraneCam", [3, 7.5, 83], [-5.5, 6, 99], fov=55)
    crane_cam["active"] = False
    # Road barriers from each kerb: the middle of the avenue stays free.
    kids += [obstacle("Barrier1", [-5, 0.6, 60], [4, 1.2, 1]),
             obstacle("Barrier2", [5, 0.6, 80], [4, 1.2, 1]),
             bay, crane(), crane_cam, crane_controls(),
             level_objective(lp)]
    return level_root(10, kids)
