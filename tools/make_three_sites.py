#!/usr/bin/env python3
"""Writes examples/three-sites.txt: three sites of fault-slip data made from known
stress tensors, as a geologist writes them in the field book.

    python3 tools/make_three_sites.py > examples/three-sites.txt
    python3 tools/make_three_sites.py road-cut > examples/road-cut.txt

With a site's name, only that site is written (the same faults as in the whole file),
without its "# site" line: the worked example of one site.

Each site's tensor (compression positive, principal values 1, phi, 0) gives every fault
its slip: the resolved shear traction on a random plane (Wallace-Bott), turned within
the plane by a uniform angle of up to 5 degrees either way, the field's noise. Planes
dipping less than 15 degrees or carrying less than half the greatest shear are not
kept (nobody measures striae on them). Planes and lineations are rounded to whole
degrees; the sense letter is N or R where the striae pitch more than 45 degrees in the
plane, D or S otherwise. A site begins with a comment "# site NAME". Seeded: the same
file every run. Python 3 standard library only.
"""
import math
import random
import sys

SEED = 20261213
NOISE = 5.0  # degrees, either way
FAULTS = 16

# name, sigma1 trend/plunge, sigma3 trend/plunge (made perpendicular to sigma1), phi
SITES = [
    ("quarry", "normal faults", (220, 85), (40, 5), 0.45),
    ("road-cut", "strike-slip faults", (150, 0), (60, 0), 0.55),
    ("thrust-front", "thrust faults", (10, 5), (190, 85), 0.5),
]


def direction(trend, plunge):
    t, p = math.radians(trend), math.radians(plunge)
    return (math.cos(p) * math.cos(t), math.cos(p) * math.sin(t), math.sin(p))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(v):
    length = math.sqrt(dot(v, v))
    return tuple(x / length for x in v)


def axis(v):
    """Lower-hemisphere trend and plunge of an axis."""
    if v[2] < 0:
        v = tuple(-x for x in v)
    trend = math.degrees(math.atan2(v[1], v[0])) % 360
    plunge = math.degrees(math.asin(max(-1.0, min(1.0, v[2]))))
    return trend, plunge


def whole(x):
    return int(math.floor(x + 0.5))


def tensor(s1, s3, phi):
    a1 = direction(*s1)
    a3 = direction(*s3)
    a3 = unit(tuple(x - dot(a3, a1) * y for x, y in zip(a3, a1)))
    a2 = cross(a3, a1)
    m = [[a1[i] * a1[j] + phi * a2[i] * a2[j] for j in range(3)] for i in range(3)]
    return a1, a2, a3, m


def fault(m, rng):
    """A random plane and its slip under m, or None for a plane nobody would measure."""
    while True:
        n = (rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1))
        if 0.1 < dot(n, n) <= 1:
            break
    n = unit(n)
    if n[2] > 0:
        n = tuple(-x for x in n)  # upward: into the hanging wall
    dip = math.degrees(math.acos(-n[2]))
    t = tuple(dot(m[i], n) for i in range(3))
    tn = dot(t, n)
    tau = tuple(-(t[i] - tn * n[i]) for i in range(3))  # the hanging wall's movement
    if dip < 15 or math.sqrt(dot(tau, tau)) < 0.25:
        return None
    s = unit(tau)
    angle = math.radians(rng.uniform(-NOISE, NOISE))
    b = cross(n, s)
    s = unit(tuple(math.cos(angle) * s[i] + math.sin(angle) * b[i] for i in range(3)))
    dip_direction = math.degrees(math.atan2(n[1], n[0])) % 360
    lineation = s if s[2] >= 0 else tuple(-x for x in s)
    trend, plunge = axis(lineation)
    strike = direction(dip_direction - 90, 0)
    pitch = math.degrees(math.acos(min(1.0, abs(dot(s, strike)))))
    if pitch > 45:
        sense = "N" if s[2] > 0 else "R"
    else:
        a = math.radians(dip_direction)
        sense = "D" if math.cos(a) * s[1] - math.sin(a) * s[0] > 0 else "S"
    return whole(dip_direction) % 360, whole(dip), whole(trend) % 360, whole(plunge), sense


def main(only):
    if only is not None and only not in [site[0] for site in SITES]:
        sys.exit("no site %r: choose %s" % (only, ", ".join(site[0] for site in SITES)))
    out = print if only is None else (lambda *args: None)
    rng = random.Random(SEED)
    out("# Three sites of fault-slip data made from known stress tensors by")
    out("# tools/make_three_sites.py (seed %d): slip along the resolved shear, turned" % SEED)
    out("# in its plane by up to %g degrees either way, rounded to whole degrees." % NOISE)
    out("# dip direction, dip, lineation trend, plunge, sense")
    for name, kind, s1, s3, phi in SITES:
        a1, a2, a3, m = tensor(s1, s3, phi)
        write = print if only in (None, name) else (lambda *args: None)
        if only is None:
            print("")
            print("# site %s" % name)
        else:
            write("# The site %s of examples/three-sites.txt, made from a known stress tensor" % name)
            write("# by tools/make_three_sites.py (seed %d): slip along the resolved shear," % SEED)
            write("# turned in its plane by up to %g degrees either way, rounded to whole degrees." % NOISE)
            write("# dip direction, dip, lineation trend, plunge, sense")
        write("# %s; tensor: sigma1 %03.0f/%02.0f, sigma2 %03.0f/%02.0f, sigma3 %03.0f/%02.0f, phi %.2f"
              % ((kind,) + axis(a1) + axis(a2) + axis(a3) + (phi,)))
        count = 0
        while count < FAULTS:
            f = fault(m, rng)
            if f is None:
                continue
            write("%3d %2d %3d %2d %s" % f)
            count += 1


main(sys.argv[1] if len(sys.argv) > 1 else None)
