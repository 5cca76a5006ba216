// Vector copies of the C library's float sine, cosine, exponential and
// power as glibc builds them for processors with AVX2 and fused
// multiply-add: the float
// argument is widened to double, reduced and passed through the library's
// polynomials, operation by operation, each multiply-add fused exactly
// where the library's build fuses it, and the double result rounded once to
// float. Four lanes of double per step. This unit is compiled with
// -mavx2 -mfma -ffp-contract=off: the only fused operations are the
// _mm256_fmadd_pd, _mm256_fmsub_pd and _mm256_fnmadd_pd written below. It includes no header
// with inline code shared with other units (such code compiled here could
// be chosen by the linker for processors without AVX2). Lanes outside the
// ranges handled here are passed to the library itself.
#if defined(__x86_64__) || defined(__i386__)

#include "core/libm_kernels_fma.hpp"

#include <immintrin.h>
#include <math.h>  // the C functions only: <cmath>'s inline overloads would be
                   // compiled here for AVX2 and could be shared with other units

#include <cstdint>

namespace shoalix::fma {

namespace {

constexpr int kLanes = 4;

// The library's table of the sine and cosine polynomials: for quadrants
// 0 and 1 (`kSinCos0`) and, with the cosine terms negated, 2 and 3
// (`kSinCos1`); the signs of the sine in the four quadrants; 2^24 * 2/pi
// and pi/2 for the reduction.
struct SinCosPoly {
  double c0, c1, c2, c3, c4;  // cosine: c0 + c1 x^2 + ... + c4 x^8
  double s1, s2, s3;          // sine: x + s1 x^3 + s2 x^5 + s3 x^7
};
constexpr SinCosPoly kSinCos0{0x1p+0,
                              -0x1.ffffffd0c621cp-2,
                              0x1.55553e1068f19p-5,
                              -0x1.6c087e89a359dp-10,
                              0x1.99343027bf8c3p-16,
                              -0x1.555545995a603p-3,
                              0x1.1107605230bc4p-7,
                              -0x1.994eb3774cf24p-13};
constexpr SinCosPoly kSinCos1{-0x1p+0,
                              0x1.ffffffd0c621cp-2,
                              -0x1.55553e1068f19p-5,
                              0x1.6c087e89a359dp-10,
                              -0x1.99343027bf8c3p-16,
                              -0x1.555545995a603p-3,
                              0x1.1107605230bc4p-7,
                              -0x1.994eb3774cf24p-13};
constexpr double kHalfPiInvScaled = 0x1.45f306dc9c883p+23;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;

// Top twelve bits of |x| (exponent and first mantissa bit) at which the
// library changes method: below 2^-12 the sine is x and the cosine 1;
// below pi/4 no reduction; below 120 the fast reduction; beyond, or not
// finite, its slow reduction (left to the library here).
constexpr int kTopTiny = 0x397;
constexpr int kTopQuarterPi = 0x3f3;
constexpr int kTop120 = 0x42e;

// The library's powf: log2 of x from a table of 16 subintervals (1/c and
// log2 c) and a polynomial, then 2^(y log2 x) from a table of 32 values and
// a polynomial.
struct Log2Entry {
  double invc, logc;
};
alignas(32) constexpr Log2Entry kLog2Table[16] = {
    {0x1.661ec79f8f3bep+0, -0x1.efec65b963019p-2}, {0x1.571ed4aaf883dp+0, -0x1.b0b6832d4fca4p-2},
    {0x1.49539f0f010bp+0, -0x1.7418b0a1fb77bp-2},  {0x1.3c995b0b80385p+0, -0x1.39de91a6dcf7bp-2},
    {0x1.30d190c8864a5p+0, -0x1.01d9bf3f2b631p-2}, {0x1.25e227b0b8eap+0, -0x1.97c1d1b3b7afp-3},
    {0x1.1bb4a4a1a343fp+0, -0x1.2f9e393af3c9fp-3}, {0x1.12358f08ae5bap+0, -0x1.960cbbf788d5cp-4},
    {0x1.0953f419900a7p+0, -0x1.a6f9db6475fcep-5}, {0x1p+0, 0x0p+0},
    {0x1.e608cfd9a47acp-1, 0x1.338ca9f24f53dp-4},  {0x1.ca4b31f026aap-1, 0x1.476a9543891bap-3},
    {0x1.b2036576afce6p-1, 0x1.e840b4ac4e4d2p-3},  {0x1.9c2d163a1aa2dp-1, 0x1.40645f0c6651cp-2},
    {0x1.886e6037841edp-1, 0x1.88e9c2c1b9ff8p-2},  {0x1.767dcf5534862p-1, 0x1.ce0a44eb17bccp-2}};
constexpr double kLog2Poly[5] = {0x1.27616c9496e0bp-2, -0x1.71969a075c67ap-2,
                                 0x1.ec70a6ca7baddp-2, -0x1.7154748bef6c8p-1,
                                 0x1.71547652ab82bp+0};
// The subinterval boundaries are centred on 0x3f330000 (about 0.7).
constexpr std::uint32_t kLog2Offset = 0x3f330000u;
// 2^(j/32), j = 0..31, as bit patterns less j << 47 (the exponent of
// ki/32 is added to them).
alignas(32) constexpr std::uint64_t kExp2Bits[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51,
    0x3fef72b83c7d517b, 0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1,
    0x3fef06fe0a31b715, 0x3feef1a7373aa9cb, 0x3feedea64c123422, 0x3feece086061892d,
    0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429, 0x3feea47eb03a5585,
    0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d,
    0x3feee89f995ad3ad, 0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069,
    0x3fef5818dcfba487, 0x3fef7c97337b9b5f, 0x3fefa4afa2a490da, 0x3fefd0765b6e4540};
constexpr double kExp2Shift = 0x1.8p+47;  // 1.5 * 2^52 / 32: rounds to 1/32
constexpr double kExp2Poly[3] = {0x1.c6af84b912394p-5, 0x1.ebfce50fac4f3p-3,
                                 0x1.62e42ff0c52d6p-1};
// The library's expf: x/ln2 rounded to 1/32 (fused), the table above and a
// polynomial of the remainder scaled by 32.
constexpr double kExpInvLn2N = 0x1.71547652b82fep+5;  // 32 / ln 2
constexpr double kExpShift = 0x1.8p+52;
constexpr double kExpPoly[3] = {0x1.c6af84b912394p-20, 0x1.ebfce50fac4f3p-13,
                                0x1.62e42ff0c52d6p-6};
// Top twelve bits of |x| above which the library checks for overflow,
// underflow and non-finite x (|x| >= 88 or so).
constexpr int kExpTopLarge = 0x42a;
// y log2 x beyond which the library checks for overflow and underflow:
// bits 47..62 of the double above 0x80be (|y log2 x| near 126).
constexpr int kExp2CheckTop = 0x80be;

using D4 = __m256d;
using I4 = __m128i;

D4 splat(double v) { return _mm256_set1_pd(v); }
D4 mul(D4 a, D4 b) { return _mm256_mul_pd(a, b); }
D4 sub(D4 a, D4 b) { return _mm256_sub_pd(a, b); }
D4 add(D4 a, D4 b) { return _mm256_add_pd(a, b); }
// a * b + c with one rounding, where the library fuses.
D4 fmadd(D4 a, D4 b, D4 c) { return _mm256_fmadd_pd(a, b, c); }
// mask ? a : b, the mask of each lane in its sign bit.
D4 select(D4 mask, D4 a, D4 b) { return _mm256_blendv_pd(b, a, mask); }
// A mask of four 32-bit lanes widened to four 64-bit lanes.
D4 widen(I4 mask) { return _mm256_castsi256_pd(_mm256_cvtepi32_epi64(mask)); }
I4 splat_i(std::int32_t v) { return _mm_set1_epi32(v); }
// The four 32-bit lanes of v as integers.
struct Lanes {
  alignas(16) std::int32_t i[kLanes];
};
Lanes lanes(I4 v) {
  Lanes l;
  _mm_store_si128(reinterpret_cast<__m128i*>(l.i), v);
  return l;
}

// The library's float result of each lane of the mask m in place of the
// vector's (rare: kept out of line).
[[gnu::noinline, gnu::cold]] __m128 patch_lanes(__m128 r, __m128 x, int m, float (*f)(float)) {
  alignas(16) float rv[kLanes], xv[kLanes];
  _mm_store_ps(rv, r);
  _mm_store_ps(xv, x);
  for (int j = 0; j < kLanes; ++j)
    if (m & (1 << j)) rv[j] = f(xv[j]);
  return _mm_load_ps(rv);
}
inline __m128 patch(__m128 r, __m128 x, I4 bad, float (*f)(float)) {
  const int m = _mm_movemask_ps(_mm_castsi128_ps(bad));
  return m == 0 ? r : patch_lanes(r, x, m, f);
}

float library_sin(float x) { return ::sinf(x); }
float library_cos(float x) { return ::cosf(x); }

// x + s1 x^3 + s2 x^5 + s3 x^7 of xs, x2 = xs^2, as the library groups it.
D4 sin_poly(D4 xs, D4 x2, const SinCosPoly& p) {
  const D4 x3 = mul(xs, x2);
  const D4 s1 = fmadd(x2, splat(p.s3), splat(p.s2));
  const D4 x7 = mul(x3, x2);
  const D4 s = fmadd(x3, splat(p.s1), xs);
  return fmadd(x7, s1, s);
}

// c0 + c1 x^2 + ... + c4 x^8 of x2, with the coefficients of the lanes of
// `upper` from kSinCos1 (quadrants 2 and 3), as the library groups it.
D4 cos_poly(D4 x2, D4 upper) {
  auto c = [&](double a, double b) { return select(upper, splat(b), splat(a)); };
  const D4 x4 = mul(x2, x2);
  const D4 c1 = fmadd(x2, c(kSinCos0.c1, kSinCos1.c1), c(kSinCos0.c0, kSinCos1.c0));
  const D4 c2 = fmadd(x2, c(kSinCos0.c4, kSinCos1.c4), c(kSinCos0.c3, kSinCos1.c3));
  const D4 x6 = mul(x4, x2);
  const D4 cc = fmadd(x4, c(kSinCos0.c2, kSinCos1.c2), c1);
  return fmadd(x6, c2, cc);
}

// sinf and cosf of four floats.
struct SinCos4 {
  __m128 sin, cos;
};
template <bool kSin, bool kCos>
[[gnu::always_inline]] inline SinCos4 sincos4(__m128 xf) {
  const I4 ix = _mm_castps_si128(xf);
  const I4 top = _mm_and_si128(_mm_srli_epi32(ix, 20), splat_i(0x7ff));
  const I4 small = _mm_cmplt_epi32(top, splat_i(kTopQuarterPi + 1));
  const I4 tiny = _mm_cmplt_epi32(top, splat_i(kTopTiny + 1));
  const I4 slow = _mm_cmpgt_epi32(top, splat_i(kTop120));
  const D4 x = _mm256_cvtps_pd(xf);

  // Quadrant n = round(x * 2/pi) and the reduced argument r = x - n pi/2
  // (fused), as the library rounds it; n = 0 and r = x below pi/4.
  const I4 t = _mm256_cvttpd_epi32(mul(x, splat(kHalfPiInvScaled)));
  I4 n = _mm_srai_epi32(_mm_add_epi32(t, splat_i(0x800000)), 24);
  n = _mm_andnot_si128(small, n);
  D4 r = _mm256_fnmadd_pd(_mm256_cvtepi32_pd(n), splat(kHalfPi), x);
  r = select(widen(small), x, r);

  // The sine polynomial of r times the sign of the sine in quadrant n mod 4
  // (+1, -1, -1, +1; an exact change of sign where (n + 1) mod 4 >= 2) and
  // the cosine polynomial of quadrant n. In even quadrants the sine is the
  // first, the cosine the second; in odd ones the other way round.
  const I4 negative = _mm_slli_epi32(_mm_and_si128(_mm_add_epi32(n, splat_i(1)), splat_i(2)), 30);
  const D4 sign = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_cvtepu32_epi64(negative), 32));
  const D4 upper = widen(_mm_cmpeq_epi32(_mm_and_si128(n, splat_i(2)), splat_i(2)));
  const D4 odd = widen(_mm_cmpeq_epi32(_mm_and_si128(n, splat_i(1)), splat_i(1)));
  const D4 x2 = mul(r, r);
  const D4 sp = sin_poly(_mm256_xor_pd(r, sign), x2, kSinCos0);
  const D4 cp = cos_poly(x2, upper);
  // Below 2^-12 the sine is x and the cosine 1.
  const __m128 is_tiny = _mm_castsi128_ps(tiny);
  SinCos4 out{};
  if constexpr (kSin) {
    const __m128 v = _mm_blendv_ps(_mm256_cvtpd_ps(select(odd, cp, sp)), xf, is_tiny);
    out.sin = patch(v, xf, slow, library_sin);
  }
  if constexpr (kCos) {
    const __m128 v = _mm_blendv_ps(_mm256_cvtpd_ps(select(odd, sp, cp)), _mm_set1_ps(1.0f), is_tiny);
    out.cos = patch(v, xf, slow, library_cos);
  }
  return out;
}

// The library's powf(x, y) of each lane of the mask m in place of the
// vector's.
[[gnu::noinline, gnu::cold]] __m128 patch_pow(__m128 r, __m128 x, float y, int m,
                                              float (*library)(float, float)) {
  alignas(16) float rv[kLanes], xv[kLanes];
  _mm_store_ps(rv, r);
  _mm_store_ps(xv, x);
  for (int j = 0; j < kLanes; ++j)
    if (m & (1 << j)) rv[j] = library(xv[j], y);
  return _mm_load_ps(rv);
}

// powf(x, y) of four floats for one y (normal, finite, non-zero).
[[gnu::always_inline]] inline __m128 pow4(__m128 xf, float y, float (*library)(float, float)) {
  const I4 ix = _mm_castps_si128(xf);
  // Zero, negative, subnormal, infinite and NaN x take the library's
  // special cases: ix - 2^23 is then at or above 0x7f000000 unsigned.
  const I4 shifted = _mm_sub_epi32(ix, splat_i(0x800000));
  const I4 special = _mm_cmpgt_epi32(_mm_xor_si128(shifted, splat_i(INT32_MIN)),
                                     splat_i(static_cast<std::int32_t>(0x7effffffu ^ 0x80000000u)));

  // log2 x = k + log2 c + log2(z / c), z in [0.7, 1.4): r = z/c - 1 fused.
  const I4 tmp = _mm_sub_epi32(ix, splat_i(static_cast<std::int32_t>(kLog2Offset)));
  const I4 i = _mm_and_si128(_mm_srli_epi32(tmp, 19), splat_i(15));
  const I4 topbits = _mm_and_si128(tmp, splat_i(static_cast<std::int32_t>(0xff800000u)));
  const I4 uiz = _mm_sub_epi32(ix, topbits);
  const I4 k = _mm_srai_epi32(topbits, 23);
  // The table entries (1/c, log2 c) of the four lanes, transposed.
  const Lanes li = lanes(i);
  const __m128d t0 = _mm_load_pd(&kLog2Table[li.i[0]].invc);
  const __m128d t1 = _mm_load_pd(&kLog2Table[li.i[1]].invc);
  const __m128d t2 = _mm_load_pd(&kLog2Table[li.i[2]].invc);
  const __m128d t3 = _mm_load_pd(&kLog2Table[li.i[3]].invc);
  const D4 invc = _mm256_set_m128d(_mm_unpacklo_pd(t2, t3), _mm_unpacklo_pd(t0, t1));
  const D4 logc = _mm256_set_m128d(_mm_unpackhi_pd(t2, t3), _mm_unpackhi_pd(t0, t1));
  const D4 z = _mm256_cvtps_pd(_mm_castsi128_ps(uiz));
  const D4 r = fmadd(z, invc, splat(-1.0));
  const D4 y0 = add(_mm256_cvtepi32_pd(k), logc);
  const D4 r2 = mul(r, r);
  const D4 a = fmadd(r, splat(kLog2Poly[0]), splat(kLog2Poly[1]));
  const D4 p = fmadd(r, splat(kLog2Poly[2]), splat(kLog2Poly[3]));
  D4 q = fmadd(r, splat(kLog2Poly[4]), y0);
  const D4 r4 = mul(r2, r2);
  q = fmadd(r2, p, q);
  const D4 logx = fmadd(a, r4, q);
  const D4 ylogx = mul(splat(static_cast<double>(y)), logx);

  // Lanes near overflow or underflow go to the library.
  const __m256i top16 = _mm256_and_si256(_mm256_srli_epi64(_mm256_castpd_si256(ylogx), 47),
                                         _mm256_set1_epi64x(0xffff));
  const __m256i near_limit = _mm256_cmpgt_epi64(top16, _mm256_set1_epi64x(kExp2CheckTop));
  // The four 64-bit masks packed to four 32-bit ones.
  const I4 limit = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
      near_limit, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));

  // 2^ylogx = 2^(ki/32) 2^r, |r| <= 1/64: the table value of ki mod 32 with
  // ki/32 added to its exponent, times a polynomial of r.
  D4 kd = add(ylogx, splat(kExp2Shift));
  const __m256i ki = _mm256_castpd_si256(kd);
  kd = sub(kd, splat(kExp2Shift));
  const D4 rr = sub(ylogx, kd);
  alignas(32) std::uint64_t kbits[kLanes];
  _mm256_store_si256(reinterpret_cast<__m256i*>(kbits), ki);
  const __m256i tab = _mm256_set_epi64x(
      static_cast<long long>(kExp2Bits[kbits[3] % 32]), static_cast<long long>(kExp2Bits[kbits[2] % 32]),
      static_cast<long long>(kExp2Bits[kbits[1] % 32]), static_cast<long long>(kExp2Bits[kbits[0] % 32]));
  const D4 s = _mm256_castsi256_pd(_mm256_add_epi64(tab, _mm256_slli_epi64(ki, 47)));
  const D4 zz = fmadd(rr, splat(kExp2Poly[0]), splat(kExp2Poly[1]));
  const D4 rr2 = mul(rr, rr);
  D4 e = fmadd(rr, splat(kExp2Poly[2]), splat(1.0));
  e = fmadd(zz, rr2, e);
  e = mul(e, s);
  const __m128 res = _mm256_cvtpd_ps(e);

  const I4 bad = _mm_or_si128(special, limit);
  const int m = _mm_movemask_ps(_mm_castsi128_ps(bad));
  return m == 0 ? res : patch_pow(res, xf, y, m, library);
}

float library_pow(float x, float y) { return ::powf(x, y); }

float library_exp(float x) { return ::expf(x); }

// expf of four floats.
[[gnu::always_inline]] inline __m128 exp4(__m128 xf) {
  const I4 ix = _mm_castps_si128(xf);
  const I4 top = _mm_and_si128(_mm_srli_epi32(ix, 20), splat_i(0x7ff));
  const I4 large = _mm_cmpgt_epi32(top, splat_i(kExpTopLarge));
  const D4 x = _mm256_cvtps_pd(xf);
  // kd = round(x 32/ln2) (the product and the shift fused), r the remainder
  // x 32/ln2 - kd (fused).
  D4 kd = fmadd(splat(kExpInvLn2N), x, splat(kExpShift));
  const __m256i ki = _mm256_castpd_si256(kd);
  kd = sub(kd, splat(kExpShift));
  const D4 r = _mm256_fmsub_pd(splat(kExpInvLn2N), x, kd);
  // 2^(ki/32): the table value of ki mod 32 with ki/32 added to its exponent.
  alignas(32) std::uint64_t kbits[kLanes];
  _mm256_store_si256(reinterpret_cast<__m256i*>(kbits), ki);
  const __m256i tab = _mm256_set_epi64x(
      static_cast<long long>(kExp2Bits[kbits[3] % 32]), static_cast<long long>(kExp2Bits[kbits[2] % 32]),
      static_cast<long long>(kExp2Bits[kbits[1] % 32]), static_cast<long long>(kExp2Bits[kbits[0] % 32]));
  const D4 s = _mm256_castsi256_pd(_mm256_add_epi64(tab, _mm256_slli_epi64(ki, 47)));
  const D4 z = fmadd(r, splat(kExpPoly[0]), splat(kExpPoly[1]));
  const D4 r2 = mul(r, r);
  D4 y = fmadd(r, splat(kExpPoly[2]), splat(1.0));
  y = fmadd(z, r2, y);
  y = mul(y, s);
  return patch(_mm256_cvtpd_ps(y), xf, large, library_exp);
}

// Stores the first count (<= 4) floats of v at out.
void store(float* out, __m128 v, int count) {
  if (count == kLanes) return _mm_storeu_ps(out, v);
  alignas(16) float w[kLanes];
  _mm_store_ps(w, v);
  for (int j = 0; j < count; ++j) out[j] = w[j];
}

// Runs f(v, i, count) over x[0..n-1] four at a time: v holds x[i..i+3],
// of which the first count are x; the last block of fewer than four is
// padded with `fill`.
template <class F>
void each(const float* x, int n, float fill, F f) {
  int i = 0;
  for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
    f(_mm_loadu_ps(x + i), i, kLanes);
    f(_mm_loadu_ps(x + i + kLanes), i + kLanes, kLanes);
  }
  for (; i + kLanes <= n; i += kLanes) f(_mm_loadu_ps(x + i), i, kLanes);
  if (i == n) return;
  alignas(16) float v[kLanes];
  for (int j = 0; j < kLanes; ++j) v[j] = i + j < n ? x[i + j] : fill;
  f(_mm_load_ps(v), i, n - i);
}

}  // namespace

void sin_each(const float* x, int n, float* out) {
  each(x, n, 0.5f, [&](__m128 v, int i, int c) { store(out + i, sincos4<true, false>(v).sin, c); });
}

void cos_each(const float* x, int n, float* out) {
  each(x, n, 0.5f, [&](__m128 v, int i, int c) { store(out + i, sincos4<false, true>(v).cos, c); });
}

void sincos_each(const float* x, int n, float* sin_out, float* cos_out) {
  each(x, n, 0.5f, [&](__m128 v, int i, int c) {
    const SinCos4 r = sincos4<true, true>(v);
    store(sin_out + i, r.sin, c);
    store(cos_out + i, r.cos, c);
  });
}

void exp_each(const float* x, int n, float* out) {
  each(x, n, 0.0f, [&](__m128 v, int i, int c) { store(out + i, exp4(v), c); });
}

void pow_each(const float* x, float y, int n, float* out) {
  each(x, n, 1.0f,
       [&](__m128 v, int i, int c) { store(out + i, pow4(v, y, library_pow), c); });
}

}  // namespace shoalix::fma

#else

// Other processors never take the vector path (libm_kernels.cpp); these
// definitions only satisfy the linker.
#include <cstdlib>

#include "core/libm_kernels_fma.hpp"

namespace shoalix::fma {
void sin_each(const float*, int, float*) { std::abort(); }
void cos_each(const float*, int, float*) { std::abort(); }
void sincos_each(const float*, int, float*, float*) { std::abort(); }
void exp_each(const float*, int, float*) { std::abort(); }
void pow_each(const float*, float, int, float*) { std::abort(); }
}  // namespace shoalix::fma

#endif
