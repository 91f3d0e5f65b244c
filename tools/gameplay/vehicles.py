"""The fire truck and the robot it turns into."""

from .primitives import GPM, collider, obj, shape

# The character choice's four liveries, element n - 1 for character n (as the
# character scene paints them).
LIVERIES = ["truckRed", "truckOrange", "ploughBlue", "craneYellow"]


def livery(part):
    """`part` (a shape) takes the chosen character's colour when the level starts."""
    part["components"].append({"type": "LoadPlayer", "isMaterial": True, "MaterialLayerNumber": 0,
                               "materialToRender": LIVERIES})
    return part


def chevrons(path, z0, size):
    """Three chevrons along a direction arrow, lit one after another
    (DirectionArrowAnim) so the arrow seems to run toward its head."""
    parts = [shape("Chevron%d" % i, "cone", [0, 0, z0 + i * size * 0.55], [size, size * 0.35, size * 0.25],
                   "arrowYellow", rot=[90, 0, 0]) for i in range(3)]
    anim = {"type": "DirectionArrowAnim", "Arrows": [path + "/Chevron%d" % i for i in range(3)], "interval": 0.25}
    return parts, anim


def lifting_hooks():
    """Front forks on an arm hinged at the cab roof. The pickup animation
    swings them up over the cab with what they carry, tips it into the
    body, and brings them down again."""
    hooks = obj("Hooks", [0, 1.05, 2.95], children=[
        shape("ArmL", "cube", [-1.3, -0.8, 0.3], [0.14, 1.6, 0.14], "chrome"),
        shape("ArmR", "cube", [1.3, -0.8, 0.3], [0.14, 1.6, 0.14], "chrome"),
        shape("Bar", "cube", [0, -1.55, 0.32], [2.74, 0.14, 0.14], "chrome"),
        shape("TineL", "cube", [-0.6, -1.55, 1.0], [0.18, 0.1, 1.4], "gate"),
        shape("TineR", "cube", [0.6, -1.55, 1.0], [0.18, 0.1, 1.4], "gate")])
    anim = {"type": "Animator", "parameters": {"isPick": False, "isDrop": False},
            "clips": [
                # Lift: under the load for a second, then up and over the cab.
                {"name": "pick", "length": 5.0, "tracks": [
                    {"path": "Hooks", "property": "rotation",
                     "keys": [[0, 0, 0, 0], [1.0, 0, 0, 0], [3.0, -75, 0, 0], [5.0, -150, 0, 0]]}]},
                # Tip it into the body, hold while the screen fades, come back down.
                {"name": "drop", "length": 10.0, "tracks": [
                    {"path": "Hooks", "property": "rotation",
                     "keys": [[0, -150, 0, 0], [1.0, -170, 0, 0], [8.5, -170, 0, 0], [9.2, -90, 0, 0],
                              [10.0, 0, 0, 0]]}]}],
            "states": [{"name": "Rest"}, {"name": "Pick", "clip": "pick"}, {"name": "Drop", "clip": "drop"}],
            "transitions": [{"from": "Rest", "to": "Pick", "when": {"isPick": True}},
                            {"from": "Pick", "to": "Drop", "when": {"isDrop": True}}],
            "defaultState": "Rest"}
    return hooks, anim


def back_lights():
    """Amber flashers at the rear corners, blinking left and right in turn."""
    lamps = []
    for i, x in enumerate([-1.0, 1.0]):
        lamps.append(obj("Flasher%d" % i, [x, -0.1, -3.06], children=[
            shape("Lens", "cube", [0, 0, 0], [0.35, 0.25, 0.05], "flasher")],
            comps=[{"type": "Light", "kind": 1, "color": [1.0, 0.55, 0.1, 1], "intensity": 1.5, "range": 6}]))
    return obj("BackLights", comps=[{"type": "BackLightsEffect", "firstLights": ["/Truck/BackLights/Flasher0"],
                                     "secondLights": ["/Truck/BackLights/Flasher1"], "frequency": 0.5}],
               children=lamps)


def make_truck(start, pickup):
    """The truck, parked at `start` ((position, yaw): level 1's start point).
    `pickup` holds the pickup mission's container, load and next destination
    (GarbageTruck fields) for its front hooks."""
    p, yaw = start
    lamps = []
    for i, (x, m) in enumerate([(-0.6, "sirenRed"), (-0.2, "sirenBlue"), (0.2, "sirenRed"), (0.6, "sirenBlue")]):
        lamps.append(shape("Lamp%d" % i, "cube", [x, 0, 0], [0.35, 0.25, 0.4], m))
    siren = obj("Siren", [0, 1.55, 1.9], children=[shape("Bar", "cube", [0, -0.15, 0], [1.8, 0.1, 0.5], "chrome")] + lamps,
                comps=[{"type": "SirenScript", "siren": ["/Truck/Siren/Lamp%d" % i for i in range(4)]},
                       {"type": "AudioSource", "clip": "siren", "loop": True, "playOnAwake": True, "volume": 0.4}])
    kids = [livery(shape("Body", "cube", [0, 0.35, -0.7], [2.4, 1.7, 4.6], "truckRed")),
            livery(shape("Cab", "cube", [0, 0.25, 2.3], [2.4, 1.5, 1.6], "truckRed")),
            shape("Windshield", "cube", [0, 0.65, 3.11], [2.1, 0.6, 0.05], "glass"),
            shape("Stripe", "cube", [0, 0.1, -0.2], [2.45, 0.15, 6.3], "stripe"),
            shape("Ladder", "cube", [0, 1.35, -1.0], [0.8, 0.15, 5.0], "chrome"),
            shape("Bumper", "cube", [0, -0.45, 3.15], [2.5, 0.3, 0.2], "chrome"),
            shape("HeadL", "cube", [-0.8, -0.1, 3.12], [0.4, 0.25, 0.05], "headlight"),
            shape("HeadR", "cube", [0.8, -0.1, 3.12], [0.4, 0.25, 0.05], "headlight"),
            shape("Hose", "cylinder", [0, 0.9, -2.4], [0.9, 0.25, 0.9], "chrome", rot=[0, 0, 90])]
    for i, (x, z) in enumerate([(-1.15, 2.1), (1.15, 2.1), (-1.15, -0.6), (1.15, -0.6), (-1.15, -2.2), (1.15, -2.2)]):
        kids.append(shape("W%d" % i, "cylinder", [x, -0.45, z], [0.95, 0.18, 0.95], "tyre", rot=[0, 0, 90]))
    kids.append(siren)
    runner, run_anim = chevrons("/Truck/Arrow", -1.3, 0.8)
    kids.append(obj("Arrow", [0, 3.2, 0], comps=[{"type": "MyLookAt"}, run_anim], children=[
        shape("Head", "cone", [0, 0, 0.6], [0.9, 1.2, 0.5], "arrowYellow", rot=[90, 0, 0]),
        shape("Shaft", "cube", [0, 0, -0.3], [0.3, 0.15, 1.0], "arrowYellow")] + runner))
    hooks, hooks_anim = lifting_hooks()
    kids += [hooks, back_lights()]
    boom = [shape("Core", "sphere", [0, 0, 0], [4, 4, 4], "fireCore"),
            shape("Outer", "sphere", [0, 0.6, 0], [6, 5, 6], "fireOuter"),
            shape("Smoke", "sphere", [0, 3.5, 0], [6, 3, 6], "smoke")]
    # The fireball swells for a fifth of a second, then shrinks away within a
    # second and a half, leaving the emitter's smoke: no solid ball hangs on
    # screen while the level fails.
    burst = {"type": "Animator", "clips": [{"name": "burst", "length": 1.6, "tracks": [
        {"path": "Core", "property": "scale", "keys": [[0, 2, 2, 2], [0.2, 5, 5, 5], [0.9, 2.5, 2.5, 2.5], [1.3, 0, 0, 0]]},
        {"path": "Outer", "property": "scale", "keys": [[0, 3, 2.5, 3], [0.25, 7, 6, 7], [1.1, 4, 3, 4], [1.5, 0, 0, 0]]},
        {"path": "Smoke", "property": "scale", "keys": [[0, 3, 1.5, 3], [0.6, 7, 4, 7], [1.6, 0, 0, 0]]}]}],
        "states": [{"name": "Burst", "clip": "burst"}], "defaultState": "Burst"}
    kids.append(obj("Explosion", [0, 0.5, 0], active=False, children=boom,
                    comps=[burst,
                           {"type": "AudioSource", "clip": "explosion", "playOnAwake": True, "spatial": True,
                            "minDistance": 20, "maxDistance": 200},
                           {"type": "ParticleEmitter", "effect": "explosion", "size": 4}]))
    return obj("Truck", p, [0, yaw, 0], tag="Player", comps=[
        # The chassis box clears the road by half a metre: the six wheel
        # rays carry the truck on their springs.
        collider([2.4, 1.7, 6.3], center=[0, 0.45, 0.1]),
        # A 16 t fire engine; the controller's own figures drive it.
        {"type": "RigidBody", "mass": 16000},
        {"type": "TruckController", "wheels": ["/Truck/W%d" % i for i in range(6)]},
        {"type": "AudioSource", "clip": "crash", "spatial": True, "minDistance": 16, "maxDistance": 120},
        {"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": True, "volume": 0.45,
         "spatial": True, "minDistance": 16, "maxDistance": 90},
        {"type": "AudioSource", "clip": "skid", "loop": True, "volume": 0.6,
         "spatial": True, "minDistance": 16, "maxDistance": 90},
        {"type": "DestinationPoint", "gpm": GPM, "explosion": "/Truck/Explosion"},
        hooks_anim,
        # The pickup mission's lift, started by the level; a bump into traffic
        # (tag Enemy) costs 3 s of mission time in every level.
        dict({"type": "GarbageTruck", "gpm": GPM, "hooks": "/Truck/Hooks"}, **pickup)], children=kids)


def make_robot():
    R = "/Robot"
    legs = [shape("LegL", "cube", [-0.3, 0.45, 0], [0.35, 0.9, 0.4], "robotDark"),
            shape("LegR", "cube", [0.3, 0.45, 0], [0.35, 0.9, 0.4], "robotDark")]
    body = obj("Body", children=[
        shape("Hips", "cube", [0, 1.0, 0], [0.9, 0.3, 0.5], "robotSteel"),
        livery(shape("Torso", "cube", [0, 1.55, 0], [1.1, 0.9, 0.65], "robotRed")),
        shape("Chest", "cube", [0, 1.6, 0.34], [0.6, 0.4, 0.05], "visor"),
        shape("Head", "cube", [0, 2.2, 0], [0.45, 0.4, 0.45], "robotSteel"),
        shape("Visor", "cube", [0, 2.22, 0.23], [0.35, 0.1, 0.02], "visor"),
        shape("Tank", "cylinder", [0, 1.6, -0.45], [0.4, 0.4, 0.4], "chrome")] + legs)
    fist = obj("Fist", [0, 0, 0], tag="Ignore Ragdoll", comps=[collider([0.4, 0.4, 0.4], trigger=True)],
        children=[shape("Knuckles", "cube", [0, 0, 0], [0.32, 0.32, 0.32], "robotDark")])
    left_arm = obj("LeftArm", [-0.7, 1.35, 0], children=[
        shape("Arm", "cube", [0, 0, 0], [0.25, 0.25, 0.25], "robotSteel"), fist])
    lower = obj("RightLowerArm", [0, -0.5, 0], children=[
        shape("Fore", "cube", [0, -0.25, 0], [0.22, 0.5, 0.22], "robotSteel"),
        obj("RightHand", [0, -0.5, 0], children=[shape("Nozzle", "cylinder", [0, 0, 0], [0.2, 0.1, 0.2], "chrome")])])
    upper = obj("RightUpperArm", [0.7, 1.85, 0], children=[
        shape("Upper", "cube", [0, -0.25, 0], [0.25, 0.5, 0.25], "robotRed"), lower])
    # The water itself is the jet's droplets, drawn as particles.
    shower = obj("Shower", [0.75, 1.45, 0.8], active=False, children=[
        shape("Nozzle", "cylinder", [0, 0, 0.1], [0.22, 0.12, 0.22], "water", rot=[90, 0, 0])],
        comps=[{"type": "WaterJet", "rate": 30, "range": 12},
               {"type": "AudioSource", "clip": "water", "loop": True, "playOnAwake": True, "volume": 0.6}])
    anim = {"type": "Animator", "parameters": {"boa": False, "isShowering": False, "isPunching": False},
            "rightUpperArm": R + "/RightUpperArm", "rightLowerArm": R + "/RightUpperArm/RightLowerArm",
            "rightHand": R + "/RightUpperArm/RightLowerArm/RightHand",
            "clips": [
                {"name": "idle", "length": 2, "loop": True, "tracks": [
                    {"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0.04, 0], [2, 0, 0, 0]]}]},
                # The fist shoots out and up while the body twists into the
                # blow, so the punch reads from the camera behind the robot.
                {"name": "punch", "length": 0.4, "tracks": [
                    {"path": "LeftArm", "property": "position",
                     "keys": [[0, -0.7, 1.35, 0], [0.15, -0.75, 1.85, 1.1], [0.4, -0.7, 1.35, 0]]},
                    {"path": "Body", "property": "rotation",
                     "keys": [[0, 0, 0, 0], [0.15, 0, 25, 0], [0.4, 0, 0, 0]]}]},
                {"name": "spray", "length": 0.3, "tracks": [
                    {"path": "RightUpperArm", "property": "rotation", "keys": [[0, 0, 0, 0], [0.3, -80, 0, 0]]}]},
                {"name": "fold", "length": 1.2, "tracks": [
                    {"path": "Body", "property": "scale", "keys": [[0, 1, 1, 1], [1.2, 1.3, 0.5, 1.6]]}]}],
            "states": [{"name": "Idle", "clip": "idle"}, {"name": "Punch", "clip": "punch"},
                       {"name": "Spray", "clip": "spray"}, {"name": "Fold", "clip": "fold"}],
            "transitions": [
                {"from": "Any", "to": "Fold", "when": {"boa": True}},
                {"from": "Idle", "to": "Punch", "when": {"isPunching": True}},
                {"from": "Spray", "to": "Punch", "when": {"isPunching": True}},
                {"from": "Punch", "to": "Idle", "when": {"isPunching": False}},
                {"from": "Idle", "to": "Spray", "when": {"isShowering": True}},
                {"from": "Spray", "to": "Idle", "when": {"isShowering": False}}],
            "defaultState": "Idle"}
    runner, run_anim = chevrons(R + "/Arrow2", -0.9, 0.55)
    arrow2 = obj("Arrow2", [0, 3.0, 0], comps=[{"type": "MyLookAt"}, run_anim], children=[
        shape("Head", "cone", [0, 0, 0.45], [0.6, 0.8, 0.35], "arrowYellow", rot=[90, 0, 0]),
        shape("Shaft", "cube", [0, 0, -0.2], [0.2, 0.1, 0.7], "arrowYellow")] + runner)
    # Where the right hand goes while the robot sprays: at the start of the
    # jet, within the 1 m arm's reach of the shoulder (0.85 m), so the nozzle
    # visibly holds the stream.
    ik_target = obj("IKTarget", [0.75, 1.45, 0.75])
    return obj("Robot", [0, 0, -186], tag="Player", active=False, comps=[
        anim,
        {"type": "IKHandling", "enabled": False, "IKWeight": 1.0, "IKTarget": R + "/IKTarget"},
        {"type": "RigidBody", "mass": 150, "freezeRotation": True},
        collider([0.5, 1.1, 0], shape=2, center=[0, 1.05, 0]),
        {"type": "CharacterController"},
        {"type": "AudioSource", "clip": "footstep", "volume": 0.5, "spatial": True, "minDistance": 10, "maxDistance": 60},
        {"type": "AudioSource", "clip": "punch", "volume": 0.8, "spatial": True, "minDistance": 10, "maxDistance": 60}],
        children=[body, left_arm, upper, ik_target, shower, arrow2])
