"""Fires: flickering flame groups, fires put out by water and burning
buildings the robot batters open."""

import math
import random

from .primitives import GPM, collider, obj, point_light, r3, shape
from .scenery import building_visuals


def health_bar_after(event, other_tag=""):
    """The heads-up display's health bar drops the segment of the new hit
    count after each hit the component before this one has counted."""
    relay = {"type": "EventRelay", "event": event,
             "onEvent": [{"target": "/MainCanvas/Health", "type": "UserHealth", "op": "changeHealth"}]}
    if other_tag:
        relay["otherTag"] = other_tag
    if other_tag == "Ignore Ragdoll":
        # A blow of the robot's fist that counted jolts its camera.
        relay["onEvent"].append({"target": "/RoboCam", "type": "SmoothFollowCam", "op": "shake"})
    return relay


def flicker_animator(period, amount):
    return {"type": "Animator", "clips": [{"name": "flicker", "length": period, "loop": True, "tracks": [
        {"property": "scale", "keys": [[0, 1, 1, 1], [period / 2, 1 + amount / 2, 1 + amount, 1 + amount / 2],
                                        [period, 1, 1, 1]]}]}],
            "states": [{"name": "Burn", "clip": "flicker"}]}


def flames(name, size, active=True, light=False):
    """A group of emissive flame cones, flickering; `size` scales the group."""
    kids = []
    n = 5
    for i in range(n):
        a = 2 * math.pi * i / n
        rad = 0.3 * size
        h = size * (1.2 + 0.5 * ((i * 7) % 3) / 2)
        kids.append(shape("O%d" % i, "cone", [math.cos(a) * rad, h / 2, math.sin(a) * rad],
                          [size * 0.7, h, size * 0.7], "fireOuter"))
    kids.append(shape("Core", "cone", [0, size * 0.6, 0], [size * 0.6, size * 1.2, size * 0.6], "fireCore"))
    # Grey puffs climb and spread from above the flames.
    kids.append(obj("Smoke", [0, size * 2.0, 0], comps=[{"type": "ParticleEmitter", "effect": "smoke", "size": round(size, 3)}]))
    if light:
        kids.append(point_light("Glow", [0, size, 0], [1.0, 0.55, 0.2, 1], 2.5, 14 + 4 * size))
    return obj(name, active=active, comps=[flicker_animator(0.5 + 0.1 * size, 0.18),
                                           {"type": "ParticleEmitter", "effect": "fire", "size": round(size, 3)}], children=kids)


def crackle(volume):
    """The roar of a fire, heard from nearby."""
    return {"type": "AudioSource", "clip": "crackle", "loop": True, "playOnAwake": True, "volume": volume,
            "spatial": True, "minDistance": 5, "maxDistance": 45}


def fire_stages(base_size):
    """fireHigh, fireMedium and fireLow children of a fire, high shown first;
    each crackles more quietly than the one before."""
    stages = [flames("High", base_size, True, light=True),
              flames("Medium", base_size * 0.6, False),
              flames("Low", base_size * 0.3, False)]
    for stage, volume in zip(stages, [0.8, 0.5, 0.3]):
        stage["components"].append(crackle(volume))
    return stages


def my_fire(path, name, pos, collider_size, visuals, flame_at, flame_size, active=True):
    """A fire put out by water: solid collider (the water jet's target) with
    MyParticleSystem and its three flame stages."""
    fpath = path + "/" + name
    stages = fire_stages(flame_size)
    for s in stages:
        s["position"] = r3(flame_at)
    comps = [collider(collider_size, center=[0, collider_size[1] / 2, 0]),
             {"type": "MyParticleSystem", "gpm": GPM, "fireHigh": fpath + "/High",
              "fireMedium": fpath + "/Medium", "fireLow": fpath + "/Low"},
             health_bar_after("particleCollision")]
    return obj(name, pos, comps=comps, children=visuals + stages, active=active)


def fire_target(name, pos, size, visuals, active=True):
    """A burning building the robot batters: a trigger a little larger than
    the walls (tag "fire", counts fist entries) around a solid walls child."""
    w, h, d = size
    # The trigger carries a weightless dynamic body so that the robot's fist,
    # a plain trigger that follows the robot, registers with it.
    return obj(name, pos, tag="fire", active=active, comps=[
        collider([w + 0.2, h + 0.2, d + 0.2], trigger=True, center=[0, h / 2, 0]),
        {"type": "RigidBody", "mass": 1, "useGravity": False, "freezeRotation": True},
        {"type": "DestinationPoint", "gpm": GPM},
        health_bar_after("triggerEnter", "Ignore Ragdoll")],
        children=[obj("Walls", comps=[collider([w, h, d], center=[0, h / 2, 0])])] + visuals)


def rubble(name, pos, w, d, active=False):
    kids = []
    rr = random.Random(sum(ord(ch) for ch in name))
    for i in range(9):
        s = 1.0 + rr.random() * 1.8
        kids.append(shape("S%d" % i, "cube", [(rr.random() - 0.5) * w * 0.8, s * 0.3, (rr.random() - 0.5) * d * 0.8],
                          [s, s * 0.6, s * 0.9], "rock" if i % 3 else "soot",
                          rot=[rr.random() * 30, rr.random() * 360, rr.random() * 30]))
    kids.append(flames("Embers", 0.8))
    kids[-1]["position"] = [0, 0.2, 0]
    # The building comes down in a cloud of dust when the rubble appears.
    return obj(name, pos, active=active, children=kids,
               comps=[{"type": "ParticleEmitter", "effect": "dust", "size": max(w, d)}])


def burning_roof(h, n=3, w=8):
    out = []
    for i in range(n):
        f = flames("F%d" % i, 1.6)
        f["position"] = r3([(i - (n - 1) / 2) * w / n, h + 0.3, 0])
        out.append(f)
    return out


def burning_building(name, pos, size, mat, face, sign_mat=None):
    w, h, d = size
    sign = None
    if sign_mat:
        if face in ("+z", "-z"):
            sign = shape("Sign", "cube", [0, h - 1.2, (d / 2 + 0.1) * (1 if face == "+z" else -1)], [w * 0.6, 1.2, 0.1], sign_mat)
        else:
            sign = shape("Sign", "cube", [(w / 2 + 0.1) * (1 if face == "+x" else -1), h - 1.2, 0], [0.1, 1.2, d * 0.6], sign_mat)
    vis = building_visuals(w, h, d, mat, face, sign=sign, roof="soot") + burning_roof(h, 3, w)
    return fire_target(name, pos, size, vis)
