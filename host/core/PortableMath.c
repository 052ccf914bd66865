/* The float trigonometry of the whole program (the game's, Bullet's and Recast's calls alike),
 * defined here in place of the C library's, so that one seed plays one game on every platform:
 * glibc's and musl's sinf, cosf, asinf, acosf and atan2f round differently now and then, and the
 * simulation grows one last bit into a different match within a few levels.
 *
 * Each function works in double precision with +, -, *, / and sqrt alone, which IEEE arithmetic
 * rounds the same everywhere (this file is built without contraction into fused multiply-adds),
 * and rounds the result to float once: the float nearest the true value, but in rare near-ties.
 * Arguments of sinf, cosf and tanf beyond about 1.6e6, where one float step exceeds 0.1, are
 * reduced less exactly (still the same everywhere). Written in C: C++ would have to repeat the
 * C library's own noexcept (throw()) declarations of these names. */

#define kPio2_1 1.57079632673412561417e+00  /* the first 33 bits of pi/2 */
#define kPio2_2 6.07710050630396597660e-11  /* the next 33 bits */
#define kPio2_2t 2.02226624879595063154e-21 /* pi/2 - kPio2_1 - kPio2_2 */
#define kInvPio2 6.36619772367581382433e-01
#define kPio4 7.85398163397448309616e-01
#define kPio2 1.57079632679489661923e+00
#define k3Pio4 2.35619449019234492885e+00
#define kPi 3.14159265358979323846e+00
#define kTwoPi 6.28318530717958647692e+00

static int IsNan(double x) {
    return x != x;
}
static int IsInf(double x) {
    return __builtin_fabs(x) == __builtin_inf();
}

/* x = r + n * pi/2 with |r| <= about pi/4; returns r, n modulo 4 in *quadrant. */
static double Reduce(double x, int* quadrant) {
    if (__builtin_fabs(x) <= kPio4) {
        *quadrant = 0;
        return x;
    }
    /* Beyond 2^20 quarter turns n * kPio2_1 would not be exact: first take whole turns off. */
    if (__builtin_fabs(x) > 1048576.0 * kPio2) x = __builtin_fmod(x, kTwoPi);
    double fn = x * kInvPio2;
    fn = fn < 0 ? -__builtin_floor(0.5 - fn) : __builtin_floor(fn + 0.5);
    *quadrant = (int)fn & 3;
    return ((x - fn * kPio2_1) - fn * kPio2_2) - fn * kPio2_2t;
}

/* sin and cos for |r| <= about pi/4: their Taylor series, to well below a double's precision. */
static double SinKernel(double r) {
    double z = r * r;
    double p = 1.0 / 355687428096000.0;
    p = -1.0 / 1307674368000.0 + z * p;
    p = 1.0 / 6227020800.0 + z * p;
    p = -1.0 / 39916800.0 + z * p;
    p = 1.0 / 362880.0 + z * p;
    p = -1.0 / 5040.0 + z * p;
    p = 1.0 / 120.0 + z * p;
    p = -1.0 / 6.0 + z * p;
    return r + r * z * p;
}

static double CosKernel(double r) {
    double z = r * r;
    double p = 1.0 / 20922789888000.0;
    p = -1.0 / 87178291200.0 + z * p;
    p = 1.0 / 479001600.0 + z * p;
    p = -1.0 / 3628800.0 + z * p;
    p = 1.0 / 40320.0 + z * p;
    p = -1.0 / 720.0 + z * p;
    p = 1.0 / 24.0 + z * p;
    p = -0.5 + z * p;
    return 1.0 + z * p;
}

static double SinOf(double x) {
    int q;
    double r = Reduce(x, &q);
    switch (q) {
        case 0:
            return SinKernel(r);
        case 1:
            return CosKernel(r);
        case 2:
            return -SinKernel(r);
        default:
            return -CosKernel(r);
    }
}

static double CosOf(double x) {
    int q;
    double r = Reduce(x, &q);
    switch (q) {
        case 0:
            return CosKernel(r);
        case 1:
            return -SinKernel(r);
        case 2:
            return -CosKernel(r);
        default:
            return SinKernel(r);
    }
}

/* atan of x >= 0 (infinity included). */
static double AtanOf(double x) {
    int inverted = x > 1;
    if (inverted) x = 1 / x;
    /* Halved twice (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))): |h| <= tan(pi/16) < 0.2, where
     * the series up to h^25 is exact to a double. */
    double h = x / (1 + __builtin_sqrt(1 + x * x));
    h = h / (1 + __builtin_sqrt(1 + h * h));
    double z = h * h;
    double p = 1.0 / 25.0;
    p = -1.0 / 23.0 + z * p;
    p = 1.0 / 21.0 + z * p;
    p = -1.0 / 19.0 + z * p;
    p = 1.0 / 17.0 + z * p;
    p = -1.0 / 15.0 + z * p;
    p = 1.0 / 13.0 + z * p;
    p = -1.0 / 11.0 + z * p;
    p = 1.0 / 9.0 + z * p;
    p = -1.0 / 7.0 + z * p;
    p = 1.0 / 5.0 + z * p;
    p = -1.0 / 3.0 + z * p;
    p = 1.0 + z * p;
    double a = 4 * (h * p);
    return inverted ? kPio2 - a : a;
}

float sinf(float x) {
    if (x == 0 || IsNan(x)) return x;
    if (IsInf(x)) return x - x;
    return (float)SinOf(x);
}

float cosf(float x) {
    if (IsNan(x)) return x;
    if (IsInf(x)) return x - x;
    return (float)CosOf(x);
}

void sincosf(float x, float* s, float* c) {
    if (IsNan(x) || IsInf(x)) {
        *s = *c = x - x;
        return;
    }
    *s = x == 0 ? x : (float)SinOf(x);
    *c = (float)CosOf(x);
}

float tanf(float x) {
    if (x == 0 || IsNan(x)) return x;
    if (IsInf(x)) return x - x;
    int q;
    double r = Reduce(x, &q);
    double s = SinKernel(r), c = CosKernel(r);
    return (float)(q & 1 ? -c / s : s / c);
}

float atanf(float x) {
    if (x == 0 || IsNan(x)) return x;
    double a = AtanOf(__builtin_fabs((double)x));
    return (float)(x < 0 ? -a : a);
}

float atan2f(float y, float x) {
    if (IsNan(x) || IsNan(y)) return x + y;
    double a;
    if (y == 0) {
        a = __builtin_signbit(x) ? kPi : 0;
    } else if (IsInf(x)) {
        a = IsInf(y) ? (x < 0 ? k3Pio4 : kPio4) : (x < 0 ? kPi : 0);
    } else if (IsInf(y) || x == 0) {
        a = kPio2;
    } else {
        a = AtanOf(__builtin_fabs((double)y) / __builtin_fabs((double)x));
        if (x < 0) a = kPi - a;
    }
    return (float)(__builtin_signbit(y) ? -a : a);
}

float asinf(float x) {
    if (!(__builtin_fabsf(x) <= 1)) return (x - x) / (x - x); /* NaN, and NaN beyond [-1, 1] */
    if (x == 0) return x;
    double d = __builtin_fabs((double)x);
    double a = d == 1 ? kPio2 : AtanOf(d / __builtin_sqrt((1 - d) * (1 + d)));
    return (float)(x < 0 ? -a : a);
}

float acosf(float x) {
    if (!(__builtin_fabsf(x) <= 1)) return (x - x) / (x - x);
    if (x == -1) return (float)kPi;
    double d = x;
    return (float)(2 * AtanOf(__builtin_sqrt((1 - d) / (1 + d))));
}
