// The engine's value types as scripts see them: vectors, rotations, colours, rectangles,
// boxes, matrices and the single-precision maths class, with their operators and texts.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Math.h"
#include "platform/clr/Number.h"
#include "platform/engine/Math.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"

namespace gs::engine {

namespace {

// Length at or below which Norm2 and Norm4 give the zero vector, so that rounding noise is not
// blown up into a direction. QAngle uses the same number as a margin on a dot product, and scripts
// read it as the kEpsilon field of the vectors and Quaternion.
constexpr float kEpsilon = 1e-5f;
// Limit on a squared distance, for the == operators of the vectors, Color and Bounds: values less
// than about 1e-5 apart count as equal. A difference of 1e-6 in x squares to 1e-12 and passes. The
// inequality operators negate the same test, so a NaN component makes two values unequal.
constexpr float kEpsSq = 9.99999944e-11f;
constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979f;

// Hashes a float by its bit pattern, so 1.0 gives 0x3F800000. There is no tolerance here, unlike
// in the == operators.
int32_t H(float f) {
    if (f == 0) return 0;   // 0 and -0 hash alike, as the platform's float does
    return std::bit_cast<int32_t>(f);
}

String Num(float v, std::u16string_view f) { return Number::ToString(v, f); }

// "(a, b, ...)" with each component in `f`.
String Tuple(std::initializer_list<float> parts, std::u16string_view f) {
    std::u16string out = u"(";
    bool first = true;
    for (float p : parts) {
        // The separator goes in front of each part but the first, so no trailing comma has to be
        // removed.
        if (!first) out += u", ";
        first = false;
        out += Num(p, f).View();
    }
    out += u")";
    return String(std::u16string_view(out));
}

// A NaN fails both comparisons and comes back as NaN; any other value ends up in 0 to 1.
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Squared lengths spare the square root where only a comparison or a test for zero is needed. A
// limit compared with one of them has to be squared too.
float Sqr2(Vector2 v) { return v.x * v.x + v.y * v.y; }
float Sqr3(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float Sqr4(Vector4 v) { return v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w; }
Vector4 Sub4(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vector4 Add4(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 Mul4(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
float Dot4(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Division follows the float rules, so a zero divisor gives infinities or NaN instead of an
// exception. Norm2 and MoveTowards test the length before they call it; op_Division passes on
// whatever the script gives.
Vector2 Div2(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// Scales to length 1: (3, 4) has length 5 and becomes (0.6, 0.8). Too short a vector gives (0, 0),
// which callers see as a dot product of 0 with everything.
Vector2 Norm2(Vector2 v) {
    float m = v.magnitude();
    return m > kEpsilon ? Div2(v, m) : Vector2{};
}
Vector4 Norm4(Vector4 v) {
    float m = std::sqrt(Sqr4(v));
    return m > kEpsilon ? Mul4(v, 1 / m) : Vector4{};
}

// Being noreturn, it lets the At overloads end in this call without a return value after it.
[[noreturn]] void BadIndex(const char* type) {
    throw IndexOutOfRangeException(String::FromUtf8(std::string("Invalid ") + type + " index!"));
}

// Hands out a reference into the caller's vector, so the same function serves the indexer's
// getter, which copies the float out, and its setter, which assigns through it. The reference is
// good only as long as the vector itself.
float& At(Vector2& v, int32_t i) {
    if (i == 0) return v.x;
    if (i == 1) return v.y;
    BadIndex("Vector2");
}
float& At(Vector3& v, int32_t i) {
    if (i == 0) return v.x;
    if (i == 1) return v.y;
    if (i == 2) return v.z;
    BadIndex("Vector3");
}
float& At(Vector4& v, int32_t i) {
    switch (i) {
        case 0: return v.x;
        case 1: return v.y;
        case 2: return v.z;
        case 3: return v.w;
        default: BadIndex("Vector4");
    }
}
float& At(Quaternion& v, int32_t i) {
    switch (i) {
        case 0: return v.x;
        case 1: return v.y;
        case 2: return v.z;
        case 3: return v.w;
        default: BadIndex("Quaternion");
    }
}
float& At(Color& c, int32_t i) {
    switch (i) {
        case 0: return c.r;
        case 1: return c.g;
        case 2: return c.b;
        case 3: return c.a;
        default: BadIndex("Vector3");   // the engine's own text for a colour
    }
}

// Unsigned angle in degrees, from 0 to 180, whichever of the two vectors comes first. The lengths
// drop out because both are normalised before the dot product.
float Angle3(Vector3 a, Vector3 b) {
    float d = Vector3::Dot(a.normalized(), b.normalized());
    // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
    // returns NaN.
    d = d < -1 ? -1 : (d > 1 ? 1 : d);
    return std::acos(d) * kRad2Deg;
}

// Steps from cur towards target by at most maxDelta without passing it: from (0, 0, 0) to (10, 0,
// 0), a step of 3 gives (3, 0, 0) and a step of 12 gives the target. A negative maxDelta moves
// away from the target.
Vector3 MoveTowards3(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    // The test for m == 0 matters when maxDelta is negative: the first test then fails even at the
    // target, and the division below would be 0 / 0.
    if (m <= maxDelta || m == 0) return target;
    return cur + d / m * maxDelta;
}

Vector3 ClampMagnitude3(Vector3 v, float max) {
    // Comparing squares means the square root is taken only for vectors that really are too long;
    // the rest come back unchanged.
    if (Sqr3(v) > max * max) return v.normalized() * max;
    return v;
}

// The part of v that lies along n. Dividing by n's squared length means n need not be a unit
// vector: v = (3, 4, 0) on n = (2, 0, 0) gives 6 / 4 = 1.5 times n, so (3, 0, 0). ProjectOnPlane
// subtracts this from v and is left with (0, 4, 0).
Vector3 Project(Vector3 v, Vector3 n) {
    float d = Vector3::Dot(n, n);
    // The limit applies to the squared length, so an n shorter than about 0.00035 counts as having
    // no direction. The zero result makes ProjectOnPlane return v as it was.
    if (d < std::numeric_limits<float>::epsilon()) return {};
    return n * (Vector3::Dot(v, n) / d);
}

// For unit quaternions this is the cosine of half the angle between the two rotations. Its sign
// carries no rotation, because q and -q turn a vector alike; code that wants the shorter way has
// to look at the sign first.
float QDot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Brings a quaternion back to length 1 after blending or building. One of nearly zero length holds
// no rotation to recover, so it becomes the identity instead of being divided by almost nothing.
Quaternion QNormalize(Quaternion q) {
    float m = std::sqrt(QDot(q, q));
    if (m < std::numeric_limits<float>::epsilon()) return Quaternion::identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// Takes degrees and an axis of any length. AngleAxisRad is given radians and the normalised axis,
// and an axis that normalises to zero means no rotation.
Quaternion AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (Sqr3(n) == 0) return Quaternion::identity();
    return AngleAxisRad(deg * kDeg2Rad, n);
}

// Blends along the arc between two unit quaternions at an even turning speed. With clamp off, a t
// below 0 or above 1 carries on past the ends, which SlerpUnclamped and RotateTowards make use of.
Quaternion QSlerp(Quaternion a, Quaternion b, float t, bool clamp) {
    if (clamp) t = Clamp01(t);
    float d = QDot(a, b);
    // A negative dot product means the blend would go the long way round. Negating b leaves its
    // rotation unchanged but puts it on the near side of a.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close to parallel, sin(th) below goes to 0 and the weights lose their precision, so a
    // straight blend followed by a normalise stands in. The limit of 0.9995 is reached when the
    // rotations are about 3.6 degrees apart.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return QNormalize(r);
    }
    // th is half the angle between the rotations, and the weights keep the result at length 1
    // without normalising. With th at 60 degrees and t = 0.5, both weights are sin 30 / sin 60,
    // about 0.577.
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Angle between two rotations in degrees, 0 to 180. Taking fabs of the dot product makes q and -q
// count as the same rotation.
float QAngle(Quaternion a, Quaternion b) {
    float d = std::fabs(QDot(a, b));
    d = d > 1 ? 1 : d;
    // Rotations less than about half a degree apart report exactly 0, which hides the rounding
    // noise of acos near 1. RotateTowards relies on that exact 0 to know that it has arrived.
    return d > 1 - kEpsilon ? 0 : std::acos(d) * 2 * kRad2Deg;
}

// The shortest rotation that turns one direction into the other; the lengths of both vectors are
// ignored. The parallel and the opposite cases are taken out first, because the cross product
// gives no axis for them.
Quaternion FromTo(Vector3 from, Vector3 to) {
    Vector3 f = from.normalized(), t = to.normalized();
    float d = Vector3::Dot(f, t);
    if (d > 1 - 1e-6f) return Quaternion::identity();
    // For opposite directions the general formula would yield a quaternion of all zeros. Any axis
    // at right angles to f serves for the half turn.
    if (d < -1 + 1e-6f) {
        Vector3 axis = Vector3::Cross({1, 0, 0}, f);
        // X cross f vanishes when f itself lies along X, so Y is tried instead. From (1, 0, 0) to
        // (-1, 0, 0) this gives the axis (0, 0, -1).
        if (Sqr3(axis) < 1e-6f) axis = Vector3::Cross({0, 1, 0}, f);
        return AngleAxisRad(3.14159265358979f, axis.normalized());
    }
    Vector3 c = Vector3::Cross(f, t);
    // The cross product has length sin(a) and the last part is 1 + cos(a); normalising the four
    // together gives the sine and cosine of a / 2 without calling a trigonometric function. From X
    // to Y the input is (0, 0, 1, 1), which becomes (0, 0, 0.707, 0.707), a quarter turn about Z.
    return QNormalize({c.x, c.y, c.z, 1 + d});
}

// Turns the Z axis exactly onto forward and the Y axis as near to up as that allows. It builds
// three axes at right angles and then converts them, as a rotation matrix, to a quaternion.
Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (Sqr3(f) == 0) return Quaternion::identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    // There is no right axis when up is zero or runs along forward, so up is dropped and the
    // shortest turn from Z to forward is used.
    if (Sqr3(r) == 0) return FromTo({0, 0, 1}, f);
    // f and r are unit vectors at right angles, so their cross product already has length 1.
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // Each of the four branches first derives one component of the quaternion from the diagonal
    // and divides the others by it, choosing one that is large enough to divide by. In each, s is
    // four times that component. Looking along (1, 0, 0) with Y up gives tr = 1, s = 2.83 and (0,
    // 0.707, 0, 0.707), a quarter turn about Y.
    if (tr > 0) {
        float s = std::sqrt(tr + 1) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4};
    } else if (m00 > m11 && m00 > m22) {
        // A trace of zero or less means a turn of at least 120 degrees, where w gets small and
        // then reaches 0. The largest diagonal entry tells which of x, y and z is the largest
        // component and so the best divisor.
        float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s};
    }
    return QNormalize(q);
}

// Blends all four channels, alpha included, and does not limit the result: with clamp off, a t
// outside 0 to 1 can give channels below 0 or above 1.
Color CLerp(Color a, Color b, float t, bool clamp) {
    if (clamp) t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Lets Color use the Vector4 helpers for its hash and its == test.
Vector4 V4(Color c) { return {c.r, c.g, c.b, c.a}; }
// Drops the fraction instead of rounding, so 0.5 becomes 127 (from 127.5) and only 1.0 or more
// gives 255. Clamping comes first because a channel of 1.5 would give 382.5, which does not fit a
// byte.
uint8_t Byte01(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f); }
Color32 To32(Color c) { return {Byte01(c.r), Byte01(c.g), Byte01(c.b), Byte01(c.a)}; }
Color From32(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Writes only the diagonal and counts on a new Matrix4x4 starting out as all zeros. TRS, Ortho and
// Perspective count on the same.
Matrix4x4 Identity() {
    Matrix4x4 m;
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1;
    return m;
}
// Cells are m[row][column] and vectors are columns, so the product a * b applies b to a point
// first and then a.
Matrix4x4 Mul(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}
Vector4 Mul(const Matrix4x4& a, Vector4 v) {
    float in[4] = {v.x, v.y, v.z, v.w}, out[4];
    for (int i = 0; i < 4; ++i) out[i] = a.m[i][0] * in[0] + a.m[i][1] * in[1] + a.m[i][2] * in[2] + a.m[i][3] * in[3];
    return {out[0], out[1], out[2], out[3]};
}
Matrix4x4 Transpose(const Matrix4x4& a) {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
    return r;
}
// Gauss-Jordan; a singular matrix gives the zero matrix, as the engine does.
Matrix4x4 Inverse(const Matrix4x4& a) {
    // The left half holds a and the right half the identity. Row steps that turn the left half
    // into the identity turn the right half into the inverse. The work is done in double to keep
    // the rounding of the many subtractions down.
    double w[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j) w[i][j] = j < 4 ? a.m[i][j] : (j - 4 == i ? 1 : 0);
    for (int c = 0; c < 4; ++c) {
        // Picks the row with the largest entry in this column as the pivot. Without that, an
        // invertible matrix with a 0 on its diagonal would be taken for singular, and small pivots
        // would magnify rounding errors.
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(w[r][c]) > std::fabs(w[p][c])) p = r;
        if (std::fabs(w[p][c]) < 1e-12) return Matrix4x4();
        // The whole row is exchanged, right half included, so that both halves go through the same
        // steps.
        if (p != c)
            for (int j = 0; j < 8; ++j) std::swap(w[p][j], w[c][j]);
        // Copied out first, because the loop overwrites w[c][c] with 1 and the rest of the row
        // would then be divided by the wrong number. The factor f below is copied for the same
        // reason.
        double d = w[c][c];
        for (int j = 0; j < 8; ++j) w[c][j] /= d;
        // Clears the column above the pivot as well as below it, so no back substitution is needed
        // after the last column.
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            double f = w[r][c];
            for (int j = 0; j < 8; ++j) w[r][j] -= f * w[c][j];
        }
    }
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(w[i][j + 4]);
    return r;
}
// Determinant of the 3x3 matrix that remains when one row and one column are left out. The source
// indices i and j run over all four, while r and c advance only for what is kept.
double Det3(const Matrix4x4& a, int skipR, int skipC) {
    double s[3][3];
    for (int i = 0, r = 0; i < 4; ++i) {
        if (i == skipR) continue;
        for (int j = 0, c = 0; j < 4; ++j) {
            if (j == skipC) continue;
            s[r][c++] = a.m[i][j];
        }
        ++r;
    }
    return s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) - s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
           s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
}
// Expands along the top row with the signs +, -, +, -. For a diagonal of 2, 3, 4, 1 only j = 0
// contributes: 2 * 12 = 24.
float Determinant(const Matrix4x4& a) {
    double d = 0;
    for (int j = 0; j < 4; ++j) d += (j % 2 ? -1 : 1) * a.m[0][j] * Det3(a, 0, j);
    return static_cast<float>(d);
}
// Builds translation * rotation * scale in one go, so a point is scaled, then rotated, then moved.
// With scale (2, 1, 1), no rotation and translation (5, 0, 0), the point (1, 0, 0) lands on (7, 0,
// 0). The rotation terms hold for a unit quaternion; q is not normalised here.
Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    // Each column of the rotation is multiplied by one scale factor: s.x goes with column 0, s.y
    // with column 1 and s.z with column 2. Scaling the rows instead would apply the scale after
    // the rotation.
    r.m[0][0] = (1 - 2 * (y * y + z * z)) * s.x;
    r.m[0][1] = (2 * (x * y - z * w)) * s.y;
    r.m[0][2] = (2 * (x * z + y * w)) * s.z;
    r.m[1][0] = (2 * (x * y + z * w)) * s.x;
    r.m[1][1] = (1 - 2 * (x * x + z * z)) * s.y;
    r.m[1][2] = (2 * (y * z - x * w)) * s.z;
    r.m[2][0] = (2 * (x * z - y * w)) * s.x;
    r.m[2][1] = (2 * (y * z + x * w)) * s.y;
    r.m[2][2] = (1 - 2 * (x * x + y * y)) * s.z;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    r.m[3][3] = 1;
    return r;
}
// Bounds-checked access by row and column. It returns a reference so that get_Item and set_Item
// can share it.
float& Cell(Matrix4x4& m, int32_t row, int32_t col) {
    if (row < 0 || row > 3 || col < 0 || col > 3) throw IndexOutOfRangeException(String("Invalid matrix index!"));
    return m.m[row][col];
}

// Mathf's rounding: the platform's (to even).
float RoundF(float v) { return static_cast<float>(Math::Round(static_cast<double>(v))); }
// Wraps t into the range from 0 up to len. Using floor instead of a remainder keeps negative input
// positive: -30 with a length of 360 gives 330. A length of 0 gives NaN. PingPong folds on top of
// this with twice the length: t = 7 and len = 5 give 5 - |7 - 5| = 3.
float Repeat(float t, float len) { return t - std::floor(t / len) * len; }
// The signed shortest turn from a to b in degrees, above -180 and up to 180. From 350 to 10 the
// difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes -20. A half turn
// comes out as +180.
float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// Replaces t by 3t^2 - 2t^3, which starts and ends with a slope of 0. At t = 0.25 that is 0.15625,
// so from 0 to 10 the result is 1.5625.
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Takes a double so that both ends of the int32 range can be written exactly. The range test is
// negated as a whole, so NaN also ends in the minimum instead of reaching the cast, which is
// undefined for such values. The cast drops fractions; the Mathf callers round beforehand.
int32_t ToIntChecked(double v) {
    // Out-of-range floats convert as the platform's does on its targets: to the minimum.
    if (!(v >= -2147483648.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Copies a script array into a vector. A value that is not an array gives an empty vector, which
// the Min and Max overloads further down answer with 0.
std::vector<float> Floats(const Value& v) {
    std::vector<float> out;
    if (auto* a = v.As<ArrayObject>())
        for (int32_t i = 0; i < a->Length(); ++i) out.push_back(a->Get(i).AsSingle());
    return out;
}
std::vector<int32_t> Ints(const Value& v) {
    std::vector<int32_t> out;
    if (auto* a = v.As<ArrayObject>())
        for (int32_t i = 0; i < a->Length(); ++i) out.push_back(a->Get(i).AsInt32());
    return out;
}

// Describes one parameter of the given array type, flagged isParams. The bodies that use it
// therefore find all their numbers in a single array in a[0].
std::vector<ParameterInfo> ParamsOf(const HostType* arr) {
    ParameterInfo p;
    p.name = String("values");
    p.type = arr;
    p.isParams = true;
    return {p};
}

}  // namespace

// ---- texts and hashes ----

String Vector2::ToString() const { return Tuple({x, y}, u"F1"); }
String Vector2::ToString(std::u16string_view f) const { return Tuple({x, y}, f); }
// The shift makes the order of the components count, so that swapping x and y usually changes the
// hash. Vector3, Vector4 and Matrix4x4 follow the same pattern with further shifts.
int32_t Vector2::GetHashCode() const { return H(x) ^ (H(y) << 2); }
String Vector3::ToString() const { return Tuple({x, y, z}, u"F1"); }
String Vector3::ToString(std::u16string_view f) const { return Tuple({x, y, z}, f); }
int32_t Vector3::GetHashCode() const { return H(x) ^ (H(y) << 2) ^ (H(z) >> 2); }
String Vector4::ToString() const { return Tuple({x, y, z, w}, u"F1"); }
String Vector4::ToString(std::u16string_view f) const { return Tuple({x, y, z, w}, f); }
int32_t Vector4::GetHashCode() const { return H(x) ^ (H(y) << 2) ^ (H(z) >> 2) ^ (H(w) >> 1); }
String Quaternion::ToString() const { return Tuple({x, y, z, w}, u"F1"); }
String Quaternion::ToString(std::u16string_view f) const { return Tuple({x, y, z, w}, f); }
int32_t Quaternion::GetHashCode() const { return H(x) ^ (H(y) << 2) ^ (H(z) >> 2) ^ (H(w) >> 1); }
String Color::ToString() const { return ToString(u"F3"); }
String Color::ToString(std::u16string_view f) const { return String("RGBA") + Tuple({r, g, b, a}, f); }
// Goes through Vector4, so a Color and the Vector4 it converts to have the same hash.
int32_t Color::GetHashCode() const { return V4(*this).GetHashCode(); }
String Rect::ToString() const { return ToString(u"F2"); }
String Rect::ToString(std::u16string_view f) const {
    return String("(x:") + Num(x, f) + String(", y:") + Num(y, f) + String(", width:") + Num(width, f) +
           String(", height:") + Num(height, f) + String(")");
}
// Here the order is x, width, y, height, so a Rect does not in general hash like a Vector4 made of
// the same four numbers.
int32_t Rect::GetHashCode() const { return H(x) ^ (H(width) << 2) ^ (H(y) >> 2) ^ (H(height) >> 1); }
String Color32::ToString() const { return ToString(u""); }
// The channels are bytes and are formatted as whole numbers, which is why this does not go through
// Tuple and Num.
String Color32::ToString(std::u16string_view f) const {
    return String("RGBA(") + Number::ToString(r, f) + String(", ") + Number::ToString(g, f) + String(", ") +
           Number::ToString(b, f) + String(", ") + Number::ToString(a, f) + String(")");
}
int32_t Color32::GetHashCode() const { return From32(*this).GetHashCode(); }
// Prints the half size, not the size: a box 2 units wide shows an extent of 1.
String Bounds::ToString() const {
    return String("Center: ") + center.ToString() + String(", Extents: ") + extents.ToString();
}
String Bounds::ToString(std::u16string_view f) const {
    return String("Center: ") + center.ToString(f) + String(", Extents: ") + extents.ToString(f);
}
int32_t Bounds::GetHashCode() const { return center.GetHashCode() ^ (extents.GetHashCode() << 2); }
String Matrix4x4::ToString() const { return ToString(u"F5"); }
String Matrix4x4::ToString(std::u16string_view f) const {
    std::u16string out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            out += Num(m[r][c], f).View();
            // A tab follows each cell and a newline ends each row, the last row included, so the
            // text finishes with a line break.
            out += c == 3 ? u'\n' : u'\t';
        }
    return String(std::u16string_view(out));
}
// Works on columns, not rows, and mixes the four column hashes with the same shifts that Vector4
// uses for its components.
int32_t Matrix4x4::GetHashCode() const {
    Vector4 c[4];
    for (int i = 0; i < 4; ++i) c[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
    return c[0].GetHashCode() ^ (c[1].GetHashCode() << 2) ^ (c[2].GetHashCode() >> 2) ^ (c[3].GetHashCode() >> 1);
}

// ---- bindings ----

void BindValueTypes() {
    using V2 = Vector2;
    using V3 = Vector3;
    using V4_ = Vector4;
    // Static because the bindings are given its address, which has to stay valid after this
    // function returns.
    static const float eps = kEpsilon;
    // Repeating a name in a chain adds an overload. Lambdas that take a plain reference write into
    // the value they are called on; those with a const reference return a new one. Conversions are
    // bound once per pair of types: both directions between Vector2 and Vector3 are at the end of
    // this chain.
    gs::bind<V2>("UnityEngine.Vector2")
        .ctor<float, float>()
        .field("x", &V2::x)
        .field("y", &V2::y)
        .indexer([](V2& v, int32_t i) { return At(v, i); }, [](V2& v, int32_t i, float f) { At(v, i) = f; })
        .property("magnitude", [](const V2& v) { return v.magnitude(); })
        .property("sqrMagnitude", [](const V2& v) { return Sqr2(v); })
        .property("normalized", [](const V2& v) { return Norm2(v); })
        .method("Set", [](V2& v, float x, float y) { v = {x, y}; })
        .method("Scale", [](V2& v, const V2& s) { v = {v.x * s.x, v.y * s.y}; })
        .method("Normalize", [](V2& v) { v = Norm2(v); })
        .method("ToString", [](const V2& v) { return v.ToString(); })
        .method("ToString", [](const V2& v, const String& f) { return v.ToString(f.View()); })
        .static_field("kEpsilon", &eps)
        .static_property("zero", [] { return V2{0, 0}; })
        .static_property("one", [] { return V2{1, 1}; })
        .static_property("up", [] { return V2{0, 1}; })
        .static_property("down", [] { return V2{0, -1}; })
        .static_property("left", [] { return V2{-1, 0}; })
        .static_property("right", [] { return V2{1, 0}; })
        .static_method("Lerp", [](const V2& a, const V2& b, float t) { t = Clamp01(t); return V2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; })
        .static_method("LerpUnclamped", [](const V2& a, const V2& b, float t) { return V2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; })
        .static_method("MoveTowards", [](const V2& a, const V2& b, float d) {
            V2 diff = b - a;
            float m = diff.magnitude();
            // The test for m == 0 keeps a negative d from leading to 0 / 0 when a and b coincide.
            return m <= d || m == 0 ? b : a + Div2(diff, m) * d;
        })
        .static_method("Scale", [](const V2& a, const V2& b) { return V2{a.x * b.x, a.y * b.y}; })
        .static_method("Dot", [](const V2& a, const V2& b) { return a.x * b.x + a.y * b.y; })
        .static_method("Angle", [](const V2& a, const V2& b) {
            // If either vector is too short for Norm2, the dot product is 0 and the angle comes
            // out as 90 degrees.
            float d = (Norm2(a).x * Norm2(b).x + Norm2(a).y * Norm2(b).y);
            return std::acos(std::clamp(d, -1.0f, 1.0f)) * kRad2Deg;
        })
        .static_method("Distance", [](const V2& a, const V2& b) { return (a - b).magnitude(); })
        .static_method("ClampMagnitude", [](const V2& v, float m) { return Sqr2(v) > m * m ? Norm2(v) * m : v; })
        .static_method("SqrMagnitude", [](const V2& v) { return Sqr2(v); })
        .static_method("Min", [](const V2& a, const V2& b) { return V2{std::min(a.x, b.x), std::min(a.y, b.y)}; })
        .static_method("Max", [](const V2& a, const V2& b) { return V2{std::max(a.x, b.x), std::max(a.y, b.y)}; })
        .static_method("Reflect", [](const V2& d, const V2& n) { float k = -2 * (d.x * n.x + d.y * n.y); return V2{k * n.x + d.x, k * n.y + d.y}; })
        .op("op_Addition", [](const V2& a, const V2& b) { return a + b; })
        .op("op_Subtraction", [](const V2& a, const V2& b) { return a - b; })
        .op("op_UnaryNegation", [](const V2& a) { return V2{-a.x, -a.y}; })
        .op("op_Multiply", [](const V2& a, float s) { return a * s; })
        .op("op_Multiply", [](float s, const V2& a) { return a * s; })
        .op("op_Division", [](const V2& a, float s) { return Div2(a, s); })
        .op("op_Equality", [](const V2& a, const V2& b) { return Sqr2(a - b) < kEpsSq; })
        .op("op_Inequality", [](const V2& a, const V2& b) { return !(Sqr2(a - b) < kEpsSq); })
        .implicit_conversion([](const V2& v) { return V3{v.x, v.y, 0}; })
        .implicit_conversion([](const V3& v) { return V2{v.x, v.y}; });

    // No conversions are bound in this chain: those with Vector2 are in the chain above and those
    // with Vector4 in the one below.
    gs::bind<V3>("UnityEngine.Vector3")
        .ctor<float, float, float>()
        .ctor<float, float>()
        .field("x", &V3::x)
        .field("y", &V3::y)
        .field("z", &V3::z)
        .indexer([](V3& v, int32_t i) { return At(v, i); }, [](V3& v, int32_t i, float f) { At(v, i) = f; })
        .property("magnitude", [](const V3& v) { return v.magnitude(); })
        .property("sqrMagnitude", [](const V3& v) { return Sqr3(v); })
        .property("normalized", [](const V3& v) { return v.normalized(); })
        .method("Set", [](V3& v, float x, float y, float z) { v = {x, y, z}; })
        .method("Scale", [](V3& v, const V3& s) { v = V3::Scale(v, s); })
        .method("Normalize", [](V3& v) { v = v.normalized(); })
        .method("ToString", [](const V3& v) { return v.ToString(); })
        .method("ToString", [](const V3& v, const String& f) { return v.ToString(f.View()); })
        .static_field("kEpsilon", &eps)
        .static_property("zero", [] { return V3::zero(); })
        .static_property("one", [] { return V3::one(); })
        .static_property("up", [] { return V3{0, 1, 0}; })
        .static_property("down", [] { return V3{0, -1, 0}; })
        .static_property("left", [] { return V3{-1, 0, 0}; })
        .static_property("right", [] { return V3{1, 0, 0}; })
        .static_property("forward", [] { return V3{0, 0, 1}; })
        .static_property("back", [] { return V3{0, 0, -1}; })
        .static_method("Distance", [](const V3& a, const V3& b) { return V3::Distance(a, b); })
        .static_method("Lerp", [](const V3& a, const V3& b, float t) { return V3::Lerp(a, b, t); })
        .static_method("LerpUnclamped", [](const V3& a, const V3& b, float t) { return a + (b - a) * t; })
        .static_method("Slerp", [](const V3& a, const V3& b, float t) {
            // Direction and length are blended apart: the direction turns about the common normal
            // and the length changes linearly. From (1, 0, 0) to (0, 3, 0) at t = 0.5 the turn is
            // 45 degrees and the length 2, giving about (1.41, 1.41, 0).
            t = Clamp01(t);
            float la = a.magnitude(), lb = b.magnitude();
            float ang = Angle3(a, b);
            // With nearly the same direction, or with a vector of length 0, there is no usable
            // plane to turn in, so the blend is a straight line.
            if (ang < 1e-3f || la == 0 || lb == 0) return a + (b - a) * t;
            V3 axis = V3::Cross(a, b).normalized();
            // Exactly opposite vectors have no single normal either, and the straight line used
            // for them passes through or near the origin.
            if (Sqr3(axis) == 0) return a + (b - a) * t;
            V3 dir = AngleAxis(ang * t, axis) * a.normalized();
            return dir * (la + (lb - la) * t);
        })
        .static_method("MoveTowards", [](const V3& a, const V3& b, float d) { return MoveTowards3(a, b, d); })
        .static_method("Dot", [](const V3& a, const V3& b) { return V3::Dot(a, b); })
        .static_method("Cross", [](const V3& a, const V3& b) { return V3::Cross(a, b); })
        .static_method("Scale", [](const V3& a, const V3& b) { return V3::Scale(a, b); })
        .static_method("Reflect", [](const V3& d, const V3& n) { return n * (-2 * V3::Dot(n, d)) + d; })
        .static_method("Normalize", [](const V3& v) { return v.normalized(); })
        .static_method("Project", [](const V3& v, const V3& n) { return Project(v, n); })
        .static_method("ProjectOnPlane", [](const V3& v, const V3& n) { return v - Project(v, n); })
        .static_method("Angle", [](const V3& a, const V3& b) { return Angle3(a, b); })
        .static_method("ClampMagnitude", [](const V3& v, float m) { return ClampMagnitude3(v, m); })
        .static_method("Magnitude", [](const V3& v) { return v.magnitude(); })
        .static_method("SqrMagnitude", [](const V3& v) { return Sqr3(v); })
        .static_method("Min", [](const V3& a, const V3& b) { return V3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; })
        .static_method("Max", [](const V3& a, const V3& b) { return V3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; })
        .op("op_Addition", [](const V3& a, const V3& b) { return a + b; })
        .op("op_Subtraction", [](const V3& a, const V3& b) { return a - b; })
        .op("op_UnaryNegation", [](const V3& a) { return -a; })
        .op("op_Multiply", [](const V3& a, float s) { return a * s; })
        .op("op_Multiply", [](float s, const V3& a) { return a * s; })
        .op("op_Division", [](const V3& a, float s) { return a / s; })
        .op("op_Equality", [](const V3& a, const V3& b) { return Sqr3(a - b) < kEpsSq; })
        .op("op_Inequality", [](const V3& a, const V3& b) { return !(Sqr3(a - b) < kEpsSq); });

    // The shorter forms fill the missing components with 0. So does the conversion from Vector3,
    // and since w is then 0, multiplying a converted Vector3 by a matrix leaves out the
    // translation. Converting back drops w.
    gs::bind<V4_>("UnityEngine.Vector4")
        .ctor<float, float, float, float>()
        .factory([](float x, float y, float z) { return V4_{x, y, z, 0}; })
        .factory([](float x, float y) { return V4_{x, y, 0, 0}; })
        .field("x", &V4_::x)
        .field("y", &V4_::y)
        .field("z", &V4_::z)
        .field("w", &V4_::w)
        .indexer([](V4_& v, int32_t i) { return At(v, i); }, [](V4_& v, int32_t i, float f) { At(v, i) = f; })
        .property("magnitude", [](const V4_& v) { return std::sqrt(Sqr4(v)); })
        .property("sqrMagnitude", [](const V4_& v) { return Sqr4(v); })
        .property("normalized", [](const V4_& v) { return Norm4(v); })
        .method("Set", [](V4_& v, float x, float y, float z, float w) { v = {x, y, z, w}; })
        .method("Normalize", [](V4_& v) { v = Norm4(v); })
        .method("ToString", [](const V4_& v) { return v.ToString(); })
        .method("ToString", [](const V4_& v, const String& f) { return v.ToString(f.View()); })
        .static_field("kEpsilon", &eps)
        .static_property("zero", [] { return V4_{}; })
        .static_property("one", [] { return V4_{1, 1, 1, 1}; })
        .static_method("Lerp", [](const V4_& a, const V4_& b, float t) { return Add4(a, Mul4(Sub4(b, a), Clamp01(t))); })
        .static_method("Dot", [](const V4_& a, const V4_& b) { return Dot4(a, b); })
        .static_method("Distance", [](const V4_& a, const V4_& b) { return std::sqrt(Sqr4(Sub4(a, b))); })
        .static_method("Magnitude", [](const V4_& v) { return std::sqrt(Sqr4(v)); })
        .static_method("SqrMagnitude", [](const V4_& v) { return Sqr4(v); })
        .static_method("Scale", [](const V4_& a, const V4_& b) { return V4_{a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; })
        .op("op_Addition", [](const V4_& a, const V4_& b) { return Add4(a, b); })
        .op("op_Subtraction", [](const V4_& a, const V4_& b) { return Sub4(a, b); })
        .op("op_UnaryNegation", [](const V4_& a) { return Mul4(a, -1); })
        .op("op_Multiply", [](const V4_& a, float s) { return Mul4(a, s); })
        .op("op_Multiply", [](float s, const V4_& a) { return Mul4(a, s); })
        .op("op_Division", [](const V4_& a, float s) { return V4_{a.x / s, a.y / s, a.z / s, a.w / s}; })
        .op("op_Equality", [](const V4_& a, const V4_& b) { return Sqr4(Sub4(a, b)) < kEpsSq; })
        .op("op_Inequality", [](const V4_& a, const V4_& b) { return !(Sqr4(Sub4(a, b)) < kEpsSq); })
        .implicit_conversion([](const V3& v) { return V4_{v.x, v.y, v.z, 0}; })
        .implicit_conversion([](const V4_& v) { return V3{v.x, v.y, v.z}; });

    // The == test asks for a dot product above 0.999999, which for unit quaternions means
    // rotations within about 0.16 degrees. The dot product keeps its sign, so q and -q compare as
    // different although they rotate alike. Assigning eulerAngles replaces the whole rotation.
    gs::bind<Quaternion>("UnityEngine.Quaternion")
        .ctor<float, float, float, float>()
        .field("x", &Quaternion::x)
        .field("y", &Quaternion::y)
        .field("z", &Quaternion::z)
        .field("w", &Quaternion::w)
        .indexer([](Quaternion& q, int32_t i) { return At(q, i); }, [](Quaternion& q, int32_t i, float f) { At(q, i) = f; })
        .property("eulerAngles", [](const Quaternion& q) { return q.eulerAngles(); },
                  [](Quaternion& q, const V3& e) { q = Quaternion::Euler(e); })
        .method("Set", [](Quaternion& q, float x, float y, float z, float w) { q = {x, y, z, w}; })
        .method("SetFromToRotation", [](Quaternion& q, const V3& a, const V3& b) { q = FromTo(a, b); })
        .method("SetLookRotation", [](Quaternion& q, const V3& f) { q = LookRotation(f, {0, 1, 0}); })
        .method("SetLookRotation", [](Quaternion& q, const V3& f, const V3& up) { q = LookRotation(f, up); })
        .method("ToString", [](const Quaternion& q) { return q.ToString(); })
        .method("ToString", [](const Quaternion& q, const String& f) { return q.ToString(f.View()); })
        .static_field("kEpsilon", &eps)
        .static_property("identity", [] { return Quaternion::identity(); })
        .static_method("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .static_method("Euler", [](const V3& e) { return Quaternion::Euler(e); })
        .static_method("AngleAxis", [](float a, const V3& axis) { return AngleAxis(a, axis); })
        .static_method("FromToRotation", [](const V3& a, const V3& b) { return FromTo(a, b); })
        .static_method("LookRotation", [](const V3& f) { return LookRotation(f, {0, 1, 0}); })
        .static_method("LookRotation", [](const V3& f, const V3& up) { return LookRotation(f, up); })
        .static_method("Slerp", [](const Quaternion& a, const Quaternion& b, float t) { return QSlerp(a, b, t, true); })
        .static_method("SlerpUnclamped", [](const Quaternion& a, const Quaternion& b, float t) { return QSlerp(a, b, t, false); })
        .static_method("Lerp", [](const Quaternion& a, const Quaternion& b, float t) {
            t = Clamp01(t);
            // Flips b when the dot product is negative, so that the blend takes the shorter way,
            // as in QSlerp. Normalising a straight blend is cheaper than Slerp, but the turning
            // speed is not even along the way.
            float s = QDot(a, b) < 0 ? -1.0f : 1.0f;
            return QNormalize({a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t});
        })
        .static_method("RotateTowards", [](const Quaternion& a, const Quaternion& b, float maxDeg) {
            float ang = QAngle(a, b);
            // Turns the step into a fraction of the way: 30 degrees out of 90 gives t = 1/3.
            // Capping at 1 prevents overshooting, and an angle of 0 returns b before it could be a
            // divisor. A negative maxDeg gives a negative t and turns away from b, which is why
            // clamping is off.
            return ang == 0 ? b : QSlerp(a, b, std::min(1.0f, maxDeg / ang), false);
        })
        .static_method("Inverse", [](const Quaternion& q) {
            // Negates the vector part and divides by the squared length, which gives the true
            // inverse for quaternions of other lengths than 1 too. One of length 0 has no inverse
            // and is returned as it is.
            float n = QDot(q, q);
            return n > 0 ? Quaternion{-q.x / n, -q.y / n, -q.z / n, q.w / n} : q;
        })
        .static_method("Dot", [](const Quaternion& a, const Quaternion& b) { return QDot(a, b); })
        .static_method("Angle", [](const Quaternion& a, const Quaternion& b) { return QAngle(a, b); })
        .op("op_Multiply", [](const Quaternion& a, const Quaternion& b) { return a * b; })
        .op("op_Multiply", [](const Quaternion& a, const V3& v) { return a * v; })
        .op("op_Equality", [](const Quaternion& a, const Quaternion& b) { return QDot(a, b) > 0.999999f; })
        .op("op_Inequality", [](const Quaternion& a, const Quaternion& b) { return !(QDot(a, b) > 0.999999f); });

    // Arithmetic covers alpha like any other channel and does not clamp, so adding two opaque
    // colours gives an alpha of 2. The limit to 0 to 1 comes with the conversion to Color32.
    gs::bind<Color>("UnityEngine.Color")
        .ctor<float, float, float, float>()
        .ctor<float, float, float>()
        .field("r", &Color::r)
        .field("g", &Color::g)
        .field("b", &Color::b)
        .field("a", &Color::a)
        .indexer([](Color& c, int32_t i) { return At(c, i); }, [](Color& c, int32_t i, float f) { At(c, i) = f; })
        .property("grayscale", [](const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; })
        .property("maxColorComponent", [](const Color& c) { return std::max({c.r, c.g, c.b}); })
        .method("ToString", [](const Color& c) { return c.ToString(); })
        .method("ToString", [](const Color& c, const String& f) { return c.ToString(f.View()); })
        .static_property("white", [] { return Color::white(); })
        .static_property("black", [] { return Color::black(); })
        .static_property("red", [] { return Color::red(); })
        .static_property("green", [] { return Color::green(); })
        .static_property("blue", [] { return Color(0, 0, 1, 1); })
        .static_property("cyan", [] { return Color(0, 1, 1, 1); })
        .static_property("magenta", [] { return Color(1, 0, 1, 1); })
        .static_property("grey", [] { return Color::grey(); })
        .static_property("gray", [] { return Color::grey(); })
        .static_property("yellow", [] { return Color::yellow(); })
        .static_property("clear", [] { return Color::clear(); })
        .static_method("Lerp", [](const Color& a, const Color& b, float t) { return CLerp(a, b, t, true); })
        .static_method("LerpUnclamped", [](const Color& a, const Color& b, float t) { return CLerp(a, b, t, false); })
        .op("op_Addition", [](const Color& a, const Color& b) { return Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a); })
        .op("op_Subtraction", [](const Color& a, const Color& b) { return Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a); })
        .op("op_Multiply", [](const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); })
        .op("op_Multiply", [](const Color& a, float s) { return Color(a.r * s, a.g * s, a.b * s, a.a * s); })
        .op("op_Multiply", [](float s, const Color& a) { return Color(a.r * s, a.g * s, a.b * s, a.a * s); })
        .op("op_Division", [](const Color& a, float s) { return Color(a.r / s, a.g / s, a.b / s, a.a / s); })
        .op("op_Equality", [](const Color& a, const Color& b) { return Sqr4(Sub4(V4(a), V4(b))) < kEpsSq; })
        .op("op_Inequality", [](const Color& a, const Color& b) { return !(Sqr4(Sub4(V4(a), V4(b))) < kEpsSq); })
        .implicit_conversion([](const Color& c) { return V4(c); })
        .implicit_conversion([](const V4_& v) { return Color(v.x, v.y, v.z, v.w); });

    gs::bind<Color32>("UnityEngine.Color32")
        .ctor<uint8_t, uint8_t, uint8_t, uint8_t>()
        .field("r", &Color32::r)
        .field("g", &Color32::g)
        .field("b", &Color32::b)
        .field("a", &Color32::a)
        .method("ToString", [](const Color32& c) { return c.ToString(); })
        .method("ToString", [](const Color32& c, const String& f) { return c.ToString(f.View()); })
        .static_method("Lerp", [](const Color32& a, const Color32& b, float t) {
            t = Clamp01(t);
            // y - x is computed as int, so fading downwards works: from 200 to 100 at t = 0.5
            // gives 200 - 50 = 150. The clamped t keeps the result between the two bytes, and the
            // fraction is cut off.
            auto l = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t); };
            return Color32(l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a));
        })
        .implicit_conversion([](const Color& c) { return To32(c); })
        .implicit_conversion([](const Color32& c) { return From32(c); });

    // Setting xMin or yMin keeps the opposite edge in place: with x = 10 and width = 20, xMin = 15
    // leaves the right edge at 30 and makes the width 15. Setting position or center moves the
    // rectangle without resizing it. Contains includes the lower edges but not the upper ones, so
    // rectangles side by side do not both claim a point on their shared edge; a negative width or
    // height contains nothing.
    gs::bind<Rect>("UnityEngine.Rect")
        .ctor<float, float, float, float>()
        .field("x", &Rect::x)
        .field("y", &Rect::y)
        .field("width", &Rect::width)
        .field("height", &Rect::height)
        .property("xMin", [](const Rect& r) { return r.x; }, [](Rect& r, float v) { float xm = r.x + r.width; r.x = v; r.width = xm - v; })
        .property("yMin", [](const Rect& r) { return r.y; }, [](Rect& r, float v) { float ym = r.y + r.height; r.y = v; r.height = ym - v; })
        .property("xMax", [](const Rect& r) { return r.x + r.width; }, [](Rect& r, float v) { r.width = v - r.x; })
        .property("yMax", [](const Rect& r) { return r.y + r.height; }, [](Rect& r, float v) { r.height = v - r.y; })
        .property("center", [](const Rect& r) { return V2{r.x + r.width / 2, r.y + r.height / 2}; },
                  [](Rect& r, const V2& c) { r.x = c.x - r.width / 2; r.y = c.y - r.height / 2; })
        .property("position", [](const Rect& r) { return V2{r.x, r.y}; }, [](Rect& r, const V2& p) { r.x = p.x; r.y = p.y; })
        .property("size", [](const Rect& r) { return V2{r.width, r.height}; }, [](Rect& r, const V2& s) { r.width = s.x; r.height = s.y; })
        .method("Set", [](Rect& r, float x, float y, float w, float h) { r = {x, y, w, h}; })
        .method("Contains", [](const Rect& r, const V2& p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; })
        .method("Contains", [](const Rect& r, const V3& p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; })
        .method("Overlaps", [](const Rect& a, const Rect& b) {
            // The comparisons are strict, so rectangles that merely touch do not overlap: one
            // ending at x = 10 and one starting there give false.
            return b.x + b.width > a.x && b.x < a.x + a.width && b.y + b.height > a.y && b.y < a.y + a.height;
        })
        .method("ToString", [](const Rect& r) { return r.ToString(); })
        .method("ToString", [](const Rect& r, const String& f) { return r.ToString(f.View()); })
        .static_method("MinMaxRect", [](float x0, float y0, float x1, float y1) { return Rect(x0, y0, x1 - x0, y1 - y0); })
        .op("op_Equality", [](const Rect& a, const Rect& b) { return a == b; })
        .op("op_Inequality", [](const Rect& a, const Rect& b) { return !(a == b); });

    // The box is held as a centre and half sizes; size, min and max are derived from them. Setting
    // size or extents grows or shrinks the box around a centre that stays put.
    gs::bind<Bounds>("UnityEngine.Bounds")
        .ctor<V3, V3>()
        .property("center", [](const Bounds& b) { return b.center; }, [](Bounds& b, const V3& c) { b.center = c; })
        .property("extents", [](const Bounds& b) { return b.extents; }, [](Bounds& b, const V3& e) { b.extents = e; })
        .property("size", [](const Bounds& b) { return b.extents * 2.0f; }, [](Bounds& b, const V3& s) { b.extents = s * 0.5f; })
        .property("min", [](const Bounds& b) { return b.center - b.extents; })
        .property("max", [](const Bounds& b) { return b.center + b.extents; })
        .method("SetMinMax", [](Bounds& b, const V3& mn, const V3& mx) { b.extents = (mx - mn) * 0.5f; b.center = mn + b.extents; })
        .method("Contains", [](const Bounds& b, const V3& p) {
            // Both ends are included on each axis, unlike in Rect, so a point on the surface
            // counts as inside.
            V3 mn = b.center - b.extents, mx = b.center + b.extents;
            return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
        })
        .method("Encapsulate", [](Bounds& b, const V3& p) {
            // Both corners are worked out before anything is written, since they depend on the old
            // centre and extents. A box from -1 to 1 that takes in x = 3 gets corners -1 and 3,
            // hence extent 2 and centre 1.
            V3 mn = V3{std::min(b.center.x - b.extents.x, p.x), std::min(b.center.y - b.extents.y, p.y), std::min(b.center.z - b.extents.z, p.z)};
            V3 mx = V3{std::max(b.center.x + b.extents.x, p.x), std::max(b.center.y + b.extents.y, p.y), std::max(b.center.z + b.extents.z, p.z)};
            b.extents = (mx - mn) * 0.5f;
            // Uses the extents just stored, so it has to come after them.
            b.center = mn + b.extents;
        })
        .method("Expand", [](Bounds& b, float amount) { b.extents = b.extents + V3{amount, amount, amount} * 0.5f; })
        .method("Expand", [](Bounds& b, const V3& amount) { b.extents = b.extents + amount * 0.5f; })
        .method("Intersects", [](const Bounds& a, const Bounds& b) {
            // Unlike Rect's Overlaps, boxes that only touch do intersect, because the comparisons
            // include equality.
            V3 amn = a.center - a.extents, amx = a.center + a.extents, bmn = b.center - b.extents, bmx = b.center + b.extents;
            return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z && amx.z >= bmn.z;
        })
        .method("SqrDistance", [](const Bounds& b, const V3& p) {
            V3 mn = b.center - b.extents, mx = b.center + b.extents;
            // The point of the box nearest to p; for a p inside it is p itself, and the distance
            // is 0. For a box from -1 to 1 and p = (4, 0, 0) it is (1, 0, 0), giving 9. std::clamp
            // requires mn not to exceed mx, so the extents must not be negative.
            V3 c{std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y), std::clamp(p.z, mn.z, mx.z)};
            return Sqr3(p - c);
        })
        .method("ToString", [](const Bounds& b) { return b.ToString(); })
        .method("ToString", [](const Bounds& b, const String& f) { return b.ToString(f.View()); })
        .op("op_Equality", [](const Bounds& a, const Bounds& b) { return Sqr3(a.center - b.center) < kEpsSq && Sqr3(a.extents - b.extents) < kEpsSq; })
        .op("op_Inequality", [](const Bounds& a, const Bounds& b) { return !(Sqr3(a.center - b.center) < kEpsSq && Sqr3(a.extents - b.extents) < kEpsSq); });

    auto mx = gs::bind<Matrix4x4>("UnityEngine.Matrix4x4");
    static const char* const names[4][4] = {{"m00", "m01", "m02", "m03"}, {"m10", "m11", "m12", "m13"},
                                            {"m20", "m21", "m22", "m23"}, {"m30", "m31", "m32", "m33"}};
    // A single array element has no member pointer that field() could take, so the sixteen cells
    // are added to the type by hand, each with its own getter and setter. These capture r and c by
    // value because they are called after the loop is over.
    HostType* mt = mx.mutable_type();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            mt->AddField(std::make_unique<FieldInfo>(
                String(names[r][c]), mt, false, CoreTypes().Single,
                [r, c](const Value& t) { return Value(bind_detail::Self<Matrix4x4>(t).m[r][c]); },
                [r, c](const Value& t, const Value& v) { bind_detail::Self<Matrix4x4>(t).m[r][c] = bind_detail::FromValue<float>(v); }));
    // The single index counts down the columns: i % 4 is the row and i / 4 the column. Index 13 is
    // therefore m[1][3], the y translation, although the array itself is stored by rows.
    mx.indexer([](Matrix4x4& m, int32_t i) {
          if (i < 0 || i > 15) throw IndexOutOfRangeException(String("Invalid matrix index!"));
          return m.m[i % 4][i / 4];
      }, [](Matrix4x4& m, int32_t i, float v) {
          if (i < 0 || i > 15) throw IndexOutOfRangeException(String("Invalid matrix index!"));
          m.m[i % 4][i / 4] = v;
      })
        .method("get_Item", [](Matrix4x4& m, int32_t r, int32_t c) { return Cell(m, r, c); })
        .method("set_Item", [](Matrix4x4& m, int32_t r, int32_t c, float v) { Cell(m, r, c) = v; })
        .property("inverse", [](const Matrix4x4& m) { return Inverse(m); })
        .property("transpose", [](const Matrix4x4& m) { return Transpose(m); })
        .property("determinant", [](const Matrix4x4& m) { return Determinant(m); })
        .property("isIdentity", [](const Matrix4x4& m) { return m == Identity(); })
        .method("GetColumn", [](const Matrix4x4& m, int32_t i) {
            if (i < 0 || i > 3) throw IndexOutOfRangeException(String("Invalid column index!"));
            return V4_{m.m[0][i], m.m[1][i], m.m[2][i], m.m[3][i]};
        })
        .method("GetRow", [](const Matrix4x4& m, int32_t i) {
            if (i < 0 || i > 3) throw IndexOutOfRangeException(String("Invalid row index!"));
            return V4_{m.m[i][0], m.m[i][1], m.m[i][2], m.m[i][3]};
        })
        .method("SetColumn", [](Matrix4x4& m, int32_t i, const V4_& v) {
            if (i < 0 || i > 3) throw IndexOutOfRangeException(String("Invalid column index!"));
            m.m[0][i] = v.x; m.m[1][i] = v.y; m.m[2][i] = v.z; m.m[3][i] = v.w;
        })
        .method("SetRow", [](Matrix4x4& m, int32_t i, const V4_& v) {
            if (i < 0 || i > 3) throw IndexOutOfRangeException(String("Invalid row index!"));
            m.m[i][0] = v.x; m.m[i][1] = v.y; m.m[i][2] = v.z; m.m[i][3] = v.w;
        })
        .method("MultiplyPoint", [](const Matrix4x4& m, const V3& p) {
            // Treats p as a position, with w = 1, so the translation counts. The division by w is
            // what makes projection matrices work; a w of 0 is replaced by 1, which leaves the
            // result undivided.
            V4_ r = Mul(m, V4_{p.x, p.y, p.z, 1});
            float w = r.w == 0 ? 1 : r.w;
            return V3{r.x / w, r.y / w, r.z / w};
        })
        .method("MultiplyPoint3x4", [](const Matrix4x4& m, const V3& p) {
            // Skips the division by w, which changes nothing for matrices whose bottom row is 0,
            // 0, 0, 1, such as those from TRS.
            V4_ r = Mul(m, V4_{p.x, p.y, p.z, 1});
            return V3{r.x, r.y, r.z};
        })
        .method("MultiplyVector", [](const Matrix4x4& m, const V3& p) {
            // With w = 0 the translation column drops out, as it should for directions.
            V4_ r = Mul(m, V4_{p.x, p.y, p.z, 0});
            return V3{r.x, r.y, r.z};
        })
        .method("SetTRS", [](Matrix4x4& m, const V3& t, const Quaternion& q, const V3& s) { m = TRS(t, q, s); })
        .method("ToString", [](const Matrix4x4& m) { return m.ToString(); })
        .method("ToString", [](const Matrix4x4& m, const String& f) { return m.ToString(f.View()); })
        .static_property("identity", [] { return Identity(); })
        .static_property("zero", [] { return Matrix4x4(); })
        .static_method("TRS", [](const V3& t, const Quaternion& q, const V3& s) { return TRS(t, q, s); })
        .static_method("Scale", [](const V3& s) { return TRS({}, Quaternion::identity(), s); })
        .static_method("Translate", [](const V3& t) { return TRS(t, Quaternion::identity(), V3::one()); })
        .static_method("Inverse", [](const Matrix4x4& m) { return Inverse(m); })
        .static_method("Transpose", [](const Matrix4x4& m) { return Transpose(m); })
        .static_method("Ortho", [](float l, float r, float b, float t, float n, float f) {
            Matrix4x4 m;
            // Maps l..r, b..t and the depths -n..-f each onto -1..1, looking along negative z.
            // Each pair of limits must differ, as their difference is a divisor.
            m.m[0][0] = 2 / (r - l); m.m[1][1] = 2 / (t - b); m.m[2][2] = -2 / (f - n);
            m.m[0][3] = -(r + l) / (r - l); m.m[1][3] = -(t + b) / (t - b); m.m[2][3] = -(f + n) / (f - n); m.m[3][3] = 1;
            return m;
        })
        .static_method("Perspective", [](float fov, float aspect, float n, float f) {
            Matrix4x4 m;
            // fov is the full vertical angle in degrees, and c the cotangent of its half: 90
            // degrees gives 1.
            float c = 1 / std::tan(fov * kDeg2Rad / 2);
            // The -1 in the bottom row puts -z into w, so that MultiplyPoint's division shrinks
            // what is far away. Cell m[3][3] has to stay 0 for that. Depth -n ends up at -1 and
            // depth -f at 1.
            m.m[0][0] = c / aspect; m.m[1][1] = c; m.m[2][2] = -(f + n) / (f - n); m.m[2][3] = -2 * f * n / (f - n); m.m[3][2] = -1;
            return m;
        })
        .op("op_Multiply", [](const Matrix4x4& a, const Matrix4x4& b) { return Mul(a, b); })
        .op("op_Multiply", [](const Matrix4x4& a, const V4_& v) { return Mul(a, v); })
        .op("op_Equality", [](const Matrix4x4& a, const Matrix4x4& b) { return a == b; })
        .op("op_Inequality", [](const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); });

    static const float pi = 3.14159274f, inf = std::numeric_limits<float>::infinity(), ninf = -inf;
    // epsilon is the smallest positive float, about 1.4e-45, and is unrelated to kEpsilon, the
    // length limit of the vectors.
    static const float deg2rad = kDeg2Rad, rad2deg = kRad2Deg, epsilon = std::numeric_limits<float>::denorm_min();
    // Some edge cases in this chain: Sign gives 1 for 0, Clamp tests the lower bound first, and
    // InverseLerp answers 0 when both ends are equal instead of dividing by 0. LerpAngle adds a
    // share of the shortest turn to a and does not wrap the sum.
    auto mf = gs::bind_static("UnityEngine.Mathf");
    mf.static_field("PI", &pi)
        .static_field("Infinity", &inf)
        .static_field("NegativeInfinity", &ninf)
        .static_field("Deg2Rad", &deg2rad)
        .static_field("Rad2Deg", &rad2deg)
        .static_field("Epsilon", &epsilon)
        .static_method("Sin", [](float v) { return std::sin(v); })
        .static_method("Cos", [](float v) { return std::cos(v); })
        .static_method("Tan", [](float v) { return std::tan(v); })
        .static_method("Asin", [](float v) { return std::asin(v); })
        .static_method("Acos", [](float v) { return std::acos(v); })
        .static_method("Atan", [](float v) { return std::atan(v); })
        .static_method("Atan2", [](float y, float x) { return std::atan2(y, x); })
        .static_method("Sqrt", [](float v) { return std::sqrt(v); })
        .static_method("Abs", [](float v) { return std::fabs(v); })
        .static_method("Abs", [](int32_t v) { return Math::Abs(v); })
        .static_method("Min", [](float a, float b) { return a < b ? a : b; })
        .static_method("Min", [](int32_t a, int32_t b) { return a < b ? a : b; })
        .static_method("Max", [](float a, float b) { return a > b ? a : b; })
        .static_method("Max", [](int32_t a, int32_t b) { return a > b ? a : b; })
        .static_method("Pow", [](float a, float b) { return std::pow(a, b); })
        .static_method("Exp", [](float v) { return std::exp(v); })
        .static_method("Log", [](float v) { return std::log(v); })
        .static_method("Log", [](float v, float p) { return std::log(v) / std::log(p); })
        .static_method("Log10", [](float v) { return std::log10(v); })
        .static_method("Ceil", [](float v) { return std::ceil(v); })
        .static_method("Floor", [](float v) { return std::floor(v); })
        .static_method("Round", [](float v) { return RoundF(v); })
        .static_method("CeilToInt", [](float v) { return ToIntChecked(std::ceil(v)); })
        .static_method("FloorToInt", [](float v) { return ToIntChecked(std::floor(v)); })
        .static_method("RoundToInt", [](float v) { return ToIntChecked(RoundF(v)); })
        .static_method("Sign", [](float v) { return v >= 0 ? 1.0f : -1.0f; })
        .static_method("Clamp", [](float v, float a, float b) { return v < a ? a : (v > b ? b : v); })
        .static_method("Clamp", [](int32_t v, int32_t a, int32_t b) { return v < a ? a : (v > b ? b : v); })
        .static_method("Clamp01", [](float v) { return Clamp01(v); })
        .static_method("Lerp", [](float a, float b, float t) { return a + (b - a) * Clamp01(t); })
        .static_method("LerpUnclamped", [](float a, float b, float t) { return a + (b - a) * t; })
        .static_method("LerpAngle", [](float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); })
        .static_method("InverseLerp", [](float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; })
        .static_method("MoveTowards", [](float c, float t, float d) { return std::fabs(t - c) <= d ? t : c + (t > c ? d : -d); })
        .static_method("MoveTowardsAngle", [](float c, float t, float d) {
            float da = DeltaAngle(c, t);
            // Closer than one step: the target is returned exactly as the caller wrote it, not as
            // the equivalent angle next to c.
            if (-d < da && da < d) return t;
            // Moves the target to the equivalent angle nearest c, so that the plain step below
            // goes the short way. From 350 towards 10 with d = 5 the target becomes 370 and the
            // result is 355. The result is not wrapped back into 0 to 360.
            t = c + da;
            return std::fabs(t - c) <= d ? t : c + (t > c ? d : -d);
        })
        .static_method("SmoothStep", [](float a, float b, float t) { return SmoothStep(a, b, t); })
        .static_method("Approximately", [](float a, float b) {
            // The tolerance is a millionth of the larger magnitude, so 1000 and 1000.0005 match.
            // The tiny constant keeps it above 0 for values at or next to zero; without it the
            // strict comparison would say that 0 does not match 0.
            return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
        })
        .static_method("Repeat", [](float t, float len) { return Repeat(t, len); })
        .static_method("PingPong", [](float t, float len) { t = Repeat(t, len * 2); return len - std::fabs(t - len); })
        .static_method("DeltaAngle", [](float a, float b) { return DeltaAngle(a, b); })
        .static_method("IsPowerOfTwo", [](int32_t v) { return v > 0 && (v & (v - 1)) == 0; })
        .static_method("NextPowerOfTwo", [](int32_t v) {
            if (v <= 0) return 0;
            // Subtracting 1 first keeps exact powers as they are: 8 becomes 7, fills to 7 and
            // returns to 8.
            uint32_t u = static_cast<uint32_t>(v) - 1;
            // Copies the highest set bit into all the bits below it, so that adding 1 gives the
            // next power: 20 becomes 19, fills to 31 and returns 32.
            u |= u >> 1; u |= u >> 2; u |= u >> 4; u |= u >> 8; u |= u >> 16;
            return static_cast<int32_t>(u + 1);
        })
        .static_method("ClosestPowerOfTwo", [](int32_t v) {
            if (v <= 0) return 0;
            // p grows to the first power of two that is not below v, stopping at 1 << 30 because
            // one more shift would leave the int32 range.
            int32_t p = 1;
            while (p < v && p < (1 << 30)) p <<= 1;
            int32_t lo = p >> 1;
            // A tie goes to the smaller power: 12 lies 4 away from both 8 and 16 and gives 8,
            // while 13 gives 16. For v = 1, lo is 0 and p wins.
            return (p - v) < (v - lo) ? p : lo;
        });
    HostType* mft = mf.mutable_type();
    const HostType* floats = CoreTypes().Single->MakeArrayType(1);
    const HostType* ints = CoreTypes().Int32->MakeArrayType(1);
    // Adds the array overloads of one name, for float and for int, next to the two-argument ones
    // bound above. The outer lambda may capture by reference since it runs only within this
    // function; the inner ones are kept by the type and so copy isMin.
    auto minmax = [&](const char* name, bool isMin) {
        mft->AddMethod(String(name), true, CoreTypes().Single, ParamsOf(floats), [isMin](const Value&, const Value* a) {
            std::vector<float> v = Floats(a[0]);
            // min_element and max_element return the end iterator for an empty range, which must
            // not be dereferenced, so an empty array yields 0.
            if (v.empty()) return Value(0.0f);
            return Value(isMin ? *std::min_element(v.begin(), v.end()) : *std::max_element(v.begin(), v.end()));
        });
        mft->AddMethod(String(name), true, CoreTypes().Int32, ParamsOf(ints), [isMin](const Value&, const Value* a) {
            std::vector<int32_t> v = Ints(a[0]);
            if (v.empty()) return Value(int32_t(0));
            return Value(isMin ? *std::min_element(v.begin(), v.end()) : *std::max_element(v.begin(), v.end()));
        });
    };
    minmax("Min", true);
    minmax("Max", false);
}

}  // namespace gs::engine
