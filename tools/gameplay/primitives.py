"""Scene-file building blocks: objects, meshes, colliders, cameras, lights.

World frame: y up, z forward (north), x right (east); units are metres.
"""

import math

GPM = "/GamePlayManager"


def r3(v):
    return [round(float(x), 3) for x in v]


def obj(name, pos=None, rot=None, scale=None, tag=None, active=True, comps=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(kind, mat, shadows=True):
    c = {"type": "MeshRenderer", "mesh": kind, "materials": [mat]}
    if not shadows:
        c["castShadows"] = False
    return c


def collider(size=None, trigger=False, shape=0, center=None):
    c = {"type": "Collider"}
    if shape:
        c["shape"] = shape
    if size is not None:
        c["size"] = r3(size)
    if center is not None:
        c["center"] = r3(center)
    if trigger:
        c["isTrigger"] = True
    return c


def box(name, pos, size, mat, solid=False, rot=None, **kw):
    """A cube of `size` at `pos` (centre). Solid boxes get a matching collider."""
    comps = [mesh("cube", mat)]
    if solid:
        comps.append(collider())
    return obj(name, pos, rot, size, comps=comps, **kw)


def shape(name, kind, pos, scale, mat, rot=None, **kw):
    return obj(name, pos, rot, scale, comps=[mesh(kind, mat)], **kw)


def look(frm, to):
    """Euler angles (pitch down positive, yaw) for an object at `frm` facing `to`."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [pitch, yaw % 360.0, 0]


def camera(name, pos, target, fov=55, extra=None, tagged=True):
    """A camera at `pos` facing `target`. Tagged cameras (MainCamera) win over
    every untagged one; an untagged camera renders only while no tagged
    camera is active (the intro cameras, before the truck's camera starts)."""
    comps = [{"type": "Camera", "fieldOfView": fov, "farClip": 600, "clearColor": [0.72, 0.8, 0.9, 1]}]
    if extra:
        comps += extra
    return obj(name, pos, look(pos, target), tag="MainCamera" if tagged else None, comps=comps)


def intro_camera(pos, target, drift=None):
    extra = [{"type": "ConstantMotion", "velocity": drift, "localSpace": False}] if drift else None
    return camera("IntroCam", pos, target, fov=50, extra=extra, tagged=False)


def point_light(name, pos, color, intensity=2.0, rng_=18):
    return obj(name, pos, comps=[{"type": "Light", "kind": 1, "color": color, "intensity": intensity, "range": rng_}])
