"""Forward kinematics in the scene's own conventions, to place what a
jointed arm must reach: rotations are glm's (right-handed matrices on a
y-up, z-forward frame) and Euler angles apply roll (z) first, then pitch
(x), then yaw (y)."""

import math


def _rx(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def _ry(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def _rz(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def euler(x, y, z):
    return _mul(_ry(y), _mul(_rx(x), _rz(z)))


def direction(deg):
    """A unit vector in a part's y-z plane, `deg` degrees from +y toward +z."""
    return (0.0, math.cos(math.radians(deg)), math.sin(math.radians(deg)))


def part_rotation(part, angle):
    """The local rotation CraneAnimations writes: `angle` about the part's
    axis, the other two zero (but a fixed yaw)."""
    fixed = part.get("fixed_yaw", 0.0)
    return {"x": euler(angle, fixed, 0), "y": euler(0, angle, 0), "z": euler(0, fixed, angle)}[part["axis"]]


def tip(mount_pos, mount_rot, parts, angles):
    """World position of the end of the chain `parts` (each: axis, offset of
    its pivot in its parent, ext unit vector and length of the part) on a
    mount at `mount_pos` turned by Euler `mount_rot`, with the parts at
    `angles`."""
    r = euler(*mount_rot)
    p = list(mount_pos)
    for part, angle in zip(parts, angles):
        off = _apply(r, part["offset"])
        p = [p[i] + off[i] for i in range(3)]
        r = _mul(r, part_rotation(part, angle))
    last = parts[-1]
    e = _apply(r, [v * last["length"] for v in last["ext"]])
    return [p[i] + e[i] for i in range(3)]
