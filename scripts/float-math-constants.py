#!/usr/bin/env python3
# Derives the constants of src/engine/FloatMath.cpp: minimax polynomial coefficients (Remez, in
# 80-digit arithmetic), the pieces of pi/2 and the bits of 2/pi. Prints C++ lines to paste, and the
# error of each polynomial with its coefficients rounded to double. Needs python3-mpmath; the build
# never runs it.
import mpmath as mp

mp.mp.dps = 80


def to_double(x):
    return float(mp.mpf(x))


def hexd(x):
    return float(x).hex()


def remez(f, w, a, b, n, iters=40):
    """Coefficients c[0..n-1] of sum c_j z^j minimising max |w(z) (f(z) - p(z))| on [a, b]."""
    # Reference points stay off a, where the weights of these problems vanish.
    pts = [a + (b - a) * (1 - mp.cos(mp.pi * (i + mp.mpf(1) / 2) / (n + 1))) / 2 for i in range(n + 1)]
    grid = [a + (b - a) * (1 - mp.cos(mp.pi * i / 1500)) / 2 for i in range(1501)]
    for _ in range(iters):
        m = mp.matrix(n + 1, n + 1)
        rhs = mp.matrix(n + 1, 1)
        for i, z in enumerate(pts):
            for j in range(n):
                m[i, j] = z ** j
            m[i, n] = (-1) ** i / w(z)
            rhs[i] = f(z)
        sol = mp.lu_solve(m, rhs)
        c = [sol[j] for j in range(n)]

        def err(z):
            return w(z) * (f(z) - sum(c[j] * z ** j for j in range(n)))

        vals = [err(z) for z in grid]
        # One extremum per run of equal sign, refined on the grid's neighbours.
        ext = []
        start = 0
        for i in range(1, len(grid) + 1):
            if i == len(grid) or mp.sign(vals[i]) != mp.sign(vals[start]):
                k = max(range(start, i), key=lambda t: abs(vals[t]))
                ext.append(grid[k])
                start = i
        while len(ext) > n + 1:
            # Drop the smaller end.
            if abs(err(ext[0])) < abs(err(ext[-1])):
                ext.pop(0)
            else:
                ext.pop()
        if len(ext) == n + 1:
            pts = ext
    return c, max(abs(v) for v in vals)


def rounded_error(f, w, a, b, c):
    cd = [mp.mpf(to_double(x)) for x in c]
    grid = [a + (b - a) * i / 20000 for i in range(20001)]
    return max(abs(w(z) * (f(z) - sum(cd[j] * z ** j for j in range(len(cd))))) for z in grid)


def show(name, c, e, er):
    print(f"// {name}: minimax error 2^{float(mp.log(e, 2)):.1f}, with double coefficients 2^{float(mp.log(er, 2)):.1f}")
    print(f"constexpr double {name}[] = {{" + ", ".join(hexd(to_double(x)) for x in c) + "};")


def fit(name, f, w, a, b, n):
    c, e = remez(f, w, a, b, n)
    show(name, c, e, rounded_error(f, w, a, b, c))


def odd_tail(fn, lead, at_zero):
    """For fn(r) = lead r + r z P(z), z = r^2: P, and the weight that makes the error relative to fn."""

    def p(z):
        if z < mp.mpf("1e-30"):
            return at_zero
        r = mp.sqrt(z)
        return (fn(r) - lead * r) / (r * z)

    def w(z):
        if z == 0:
            return mp.mpf(0)
        r = mp.sqrt(z)
        return z * r / fn(r)

    return p, w


R = mp.mpf("0.7854")  # a little over pi/4: the reduced argument's bound with rounding slack
Z = R * R

# sin r = r + r z S(z).
fit("kSin", *odd_tail(mp.sin, 1, mp.mpf(-1) / 6), mp.mpf(0), Z, 6)


# cos r = 1 - z/2 + z^2 C(z): error relative to cos r is z^2 |dC| / cos r.
def cos_c(z):
    if z < mp.mpf("1e-30"):
        return mp.mpf(1) / 24
    r = mp.sqrt(z)
    return (mp.cos(r) - 1 + z / 2) / (z * z)


def cos_w(z):
    return z * z / mp.cos(mp.sqrt(z))


fit("kCos", cos_c, cos_w, mp.mpf(0), Z, 6)

# atan u = u + u z A(z) for |u| <= 1/16 (z <= 2^-8).
U = mp.mpf(1) / 16 * mp.mpf("1.0001")
fit("kAtan", *odd_tail(mp.atan, 1, mp.mpf(-1) / 3), mp.mpf(0), U * U, 5)

print("// atan(i / 8), i = 0..8, as a double and the rest.")
his, los = [], []
for i in range(9):
    v = mp.atan(mp.mpf(i) / 8)
    hi = to_double(v)
    his.append(hexd(hi))
    los.append(hexd(to_double(v - mp.mpf(hi))))
print("constexpr double kAtanHi[] = {" + ", ".join(his) + "};")
print("constexpr double kAtanLo[] = {" + ", ".join(los) + "};")

# 2^f for |f| <= 1/2 (a little more for slack), relative error.
F = mp.mpf("0.5001")
fit("kExp2", lambda f: mp.power(2, f), lambda f: 1 / mp.power(2, f), -F, F, 12)

# ln m = 2 s + s w L(w), s = (m - 1) / (m + 1), w = s^2, m in [sqrt(1/2), sqrt(2)).
S = (mp.sqrt(2) - 1) / (mp.sqrt(2) + 1) * mp.mpf("1.0001")
fit("kLog", *odd_tail(lambda s: 2 * mp.atanh(s), 2, mp.mpf(2) / 3), mp.mpf(0), S * S, 7)

print("// 1 / ln 2 as a double and the rest.")
v = 1 / mp.log(2)
print(f"constexpr double kInvLn2Hi = {hexd(to_double(v))}, kInvLn2Lo = {hexd(to_double(v - to_double(v)))};")

# pi/2 in three pieces: two of 33 bits (exact products with integers below 2^20) and the rest.
pio2 = mp.pi / 2
p1 = mp.floor(pio2 * 2 ** 32) / 2 ** 32
p2 = mp.floor((pio2 - p1) * 2 ** 65) / 2 ** 65
p3 = to_double(pio2 - p1 - p2)
print(f"constexpr double kPio2_1 = {hexd(to_double(p1))}, kPio2_2 = {hexd(to_double(p2))}, kPio2_3 = {hexd(p3)};")
print(f"constexpr double kPio2Hi = {hexd(to_double(pio2))}, kPio2Lo = {hexd(to_double(pio2 - to_double(pio2)))};")
print(f"constexpr double kPiHi = {hexd(to_double(mp.pi))}, kPiLo = {hexd(to_double(mp.pi - to_double(mp.pi)))};")
print(f"constexpr double kInvPio2 = {hexd(to_double(2 / mp.pi))};")

# 2/pi after the binary point, 64 bits a word: enough for the largest double's exponent plus a
# 192-bit window.
words = 20
with mp.workdps(500):
    bits = int(mp.floor((2 / mp.pi) * mp.mpf(2) ** (64 * words)))
out = []
for i in range(words):
    out.append("0x%016xull" % int((bits >> (64 * (words - 1 - i))) & ((1 << 64) - 1)))
print("constexpr std::uint64_t kTwoOverPi[] = {")
for i in range(0, words, 4):
    print("    " + ", ".join(out[i:i + 4]) + ",")
print("};")
