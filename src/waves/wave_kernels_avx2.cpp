// AVX2 forms of the wave kernels: eight walls per step, lane by lane the
// float operations of DISP, sinh_f32 and asin_f32 in their order. This unit
// is compiled with -mavx2 -mno-fma -ffp-contract=off; it includes no header
// with inline code shared with other units (such code compiled here could
// be chosen by the linker for processors without AVX2). Lanes outside the
// ranges handled here (non-finite, very large or very small arguments) are
// recomputed by the scalar functions.
#if defined(__x86_64__) || defined(__i386__)

#include "waves/wave_kernels_avx2.hpp"

#include <immintrin.h>

#include <cstdint>

#include "waves/disp_constants.hpp"
#include "waves/float_math.hpp"
#include "waves/float_math_constants.hpp"

namespace shoalix::avx2 {

namespace {

using namespace float_math;

constexpr int kLanes = 8;

__m256 splat(float v) { return _mm256_set1_ps(v); }
__m256i splat_i(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
__m256 add(__m256 a, __m256 b) { return _mm256_add_ps(a, b); }
__m256 sub(__m256 a, __m256 b) { return _mm256_sub_ps(a, b); }
__m256 mul(__m256 a, __m256 b) { return _mm256_mul_ps(a, b); }
__m256 div(__m256 a, __m256 b) { return _mm256_div_ps(a, b); }
// mask ? a : b
__m256 select(__m256 mask, __m256 a, __m256 b) { return _mm256_blendv_ps(b, a, mask); }
__m256i bits(__m256 x) { return _mm256_castps_si256(x); }
__m256 from_bits(__m256i b) { return _mm256_castsi256_ps(b); }
// Masks of integer comparisons of bit patterns 0..0x7fffffff.
__m256 less_i(__m256i a, std::uint32_t b) { return from_bits(_mm256_cmpgt_epi32(splat_i(b), a)); }
__m256 greater_i(__m256i a, std::uint32_t b) { return from_bits(_mm256_cmpgt_epi32(a, splat_i(b))); }
__m256 abs(__m256 x) { return from_bits(_mm256_and_si256(bits(x), splat_i(0x7fffffffu))); }
__m256 sign(__m256 x) { return from_bits(_mm256_and_si256(bits(x), splat_i(0x80000000u))); }

// exp(x) - 1 for 0 <= x < 22 (the scalar expm1_pos).
__m256 expm1_pos(__m256 x) {
  const __m256i hx = bits(x);
  // k = 0 up to 0.5 ln2, 1 up to 1.5 ln2, rounded x / ln2 beyond.
  const __m256 k0 = from_bits(_mm256_cmpgt_epi32(splat_i(kExpm1HalfLn2 + 1), hx));
  const __m256 k1 = less_i(hx, kExpm1ThreeHalvesLn2);
  const __m256i kr = _mm256_cvttps_epi32(add(mul(splat(kInvLn2), x), splat(0.5f)));
  __m256i k = _mm256_blendv_epi8(kr, _mm256_set1_epi32(1), bits(k1));
  k = _mm256_andnot_si256(bits(k0), k);
  // With t = k the reduction below gives x itself and c = 0 for k = 0, and
  // hi = x - ln2_hi, lo = ln2_lo for k = 1, as the scalar branches do.
  const __m256 t = _mm256_cvtepi32_ps(k);
  const __m256 hi = sub(x, mul(t, splat(kLn2Hi)));
  const __m256 lo = mul(t, splat(kLn2Lo));
  const __m256 xr = sub(hi, lo);
  const __m256 c = sub(sub(hi, xr), lo);

  const __m256 hfx = mul(splat(0.5f), xr);
  const __m256 hxs = mul(xr, hfx);
  __m256 r1 = mul(hxs, splat(kQ5));
  r1 = mul(hxs, add(splat(kQ4), r1));
  r1 = mul(hxs, add(splat(kQ3), r1));
  r1 = mul(hxs, add(splat(kQ2), r1));
  r1 = add(splat(1.0f), mul(hxs, add(splat(kQ1), r1)));
  const __m256 tt = sub(splat(3.0f), mul(r1, hfx));
  const __m256 e = mul(hxs, div(sub(r1, tt), sub(splat(6.0f), mul(xr, tt))));

  const __m256 res0 = sub(xr, sub(mul(xr, e), hxs));
  const __m256 e2 = sub(sub(mul(xr, sub(e, c)), c), hxs);
  const __m256 below = _mm256_cmp_ps(xr, splat(-0.25f), _CMP_LT_OQ);
  const __m256 res1 = select(below, mul(splat(-2.0f), sub(e2, add(xr, splat(0.5f)))),
                             add(splat(1.0f), mul(splat(2.0f), sub(xr, e2))));
  // k >= 2: y = (1 - 2^-k) - (e - x) below 23, (x - (e + 2^-k)) + 1 from
  // 23, then k added to the exponent.
  const __m256 one_minus = from_bits(
      _mm256_sub_epi32(splat_i(0x3f800000u), _mm256_srlv_epi32(splat_i(0x1000000u), k)));
  const __m256 ya = sub(one_minus, sub(e2, xr));
  const __m256 two_minus = from_bits(_mm256_slli_epi32(_mm256_sub_epi32(splat_i(0x7f), k), 23));
  const __m256 yb = add(sub(xr, add(e2, two_minus)), splat(1.0f));
  const __m256 below23 = from_bits(_mm256_cmpgt_epi32(_mm256_set1_epi32(23), k));
  const __m256 y = select(below23, ya, yb);
  const __m256 resk = from_bits(_mm256_add_epi32(bits(y), _mm256_slli_epi32(k, 23)));

  const __m256 is1 = from_bits(_mm256_cmpeq_epi32(k, _mm256_set1_epi32(1)));
  __m256 r = select(k0, res0, select(is1, res1, resk));
  // Below 2^-25 the result is x.
  return select(less_i(hx, 0x33000000u), x, r);
}

// Lanes of `bad` recomputed by the scalar function f.
__m256 patch(__m256 r, __m256 x, __m256 bad, float (*f)(float)) {
  const int m = _mm256_movemask_ps(bad);
  if (m == 0) return r;
  alignas(32) float rv[kLanes], xv[kLanes];
  _mm256_store_ps(rv, r);
  _mm256_store_ps(xv, x);
  for (int j = 0; j < kLanes; ++j)
    if (m & (1 << j)) rv[j] = f(xv[j]);
  return _mm256_load_ps(rv);
}

__m256 sinh8(__m256 x) {
  const __m256 ax = abs(x);
  const __m256i ix = bits(ax);
  const __m256 t = expm1_pos(ax);
  const __m256 h = _mm256_or_ps(splat(0.5f), sign(x));
  const __m256 below1 = less_i(ix, 0x3f800000u);
  const __m256 tp1 = add(t, splat(1.0f));
  // One division serves both branches: t*t/(t+1) below 1, t/(t+1) above.
  const __m256 d = div(select(below1, mul(t, t), t), tp1);
  const __m256 a = sub(mul(splat(2.0f), t), d);
  const __m256 b = add(t, d);
  __m256 r = mul(h, select(below1, a, b));
  r = select(less_i(ix, kSinhTiny), x, r);
  return patch(r, x, greater_i(ix, kSinhLarge - 1), sinh_f32);
}

__m256 poly_asin(__m256 t) {
  __m256 p = mul(t, splat(kP4));
  p = mul(t, add(splat(kP3), p));
  p = mul(t, add(splat(kP2), p));
  p = mul(t, add(splat(kP1), p));
  return mul(t, add(splat(kP0), p));
}

__m256 asin8(__m256 x) {
  const __m256 ax = abs(x);
  const __m256i ix = bits(ax);
  // |x| < 0.5
  const __m256 xx = mul(x, x);
  const __m256 rs = add(x, mul(x, poly_asin(xx)));
  // 0.5 <= |x| < 1
  const __m256 t = mul(sub(splat(1.0f), ax), splat(0.5f));
  const __m256 p = poly_asin(t);
  const __m256 s = _mm256_sqrt_ps(t);
  const __m256 rn =
      sub(splat(kPio2Hi), sub(mul(splat(2.0f), add(s, mul(s, p))), splat(kPio2Lo)));
  const __m256 wh = from_bits(_mm256_and_si256(bits(s), splat_i(0xfffff000u)));
  const __m256 c = div(sub(t, mul(wh, wh)), add(s, wh));
  const __m256 pm = sub(mul(mul(splat(2.0f), s), p), sub(splat(kPio2Lo), mul(splat(2.0f), c)));
  const __m256 q = sub(splat(kPio4Hi), mul(splat(2.0f), wh));
  const __m256 rm = sub(splat(kPio4Hi), sub(pm, q));
  const __m256 rb = _mm256_xor_ps(select(greater_i(ix, kAsinNearOne - 1), rn, rm), sign(x));

  __m256 r = select(less_i(ix, 0x3f000000u), rs, rb);
  r = select(less_i(ix, 0x32000000u), x, r);
  // |x| >= 1 and NaN
  return patch(r, x, greater_i(ix, 0x3f7fffffu), asin_f32);
}

struct Disp8 {
  __m256 cg, k;
};

// omega^2 / g of the periods T, the first factor of y in DISP.
__m256 deep_wave_number(__m256 T) {
  const __m256 omega = div(splat(kDispTwoPi), T);
  return div(mul(omega, omega), splat(kDispGrav));
}

// DISP of eight walls; kdeep = deep_wave_number(T).
Disp8 disp8(__m256 T, __m256 kdeep, __m256 h) {
  const __m256 two_pi = splat(kDispTwoPi);
  const __m256 y = mul(kdeep, h);
  __m256 p = mul(y, splat(kDispersionCoef[8]));
  for (int j = 7; j >= 0; --j) p = mul(y, add(splat(kDispersionCoef[j]), p));
  p = add(splat(1.0f), p);
  const __m256 f = add(y, div(splat(1.0f), p));

  const __m256 dry = _mm256_or_ps(_mm256_cmp_ps(h, splat(0.01f), _CMP_LT_OQ),
                                  _mm256_cmp_ps(y, _mm256_setzero_ps(), _CMP_EQ_OQ));
  const __m256 kw = _mm256_sqrt_ps(div(mul(y, f), mul(h, h)));
  const __m256 wavelength = select(dry, splat(0.1f), div(two_pi, kw));
  const __m256 k = div(two_pi, wavelength);

  const __m256 u = div(mul(splat(4.0f * kDispPi), h), wavelength);
  const __m256 deep = _mm256_or_ps(_mm256_cmp_ps(u, splat(15.0f), _CMP_GE_OQ),
                                   _mm256_cmp_ps(u, _mm256_setzero_ps(), _CMP_EQ_OQ));
  // Deep lanes take n = 1/2; their sinh is not needed.
  const __m256 sh = sinh8(select(deep, splat(1.0f), u));
  const __m256 n = select(deep, splat(0.5f), mul(splat(0.5f), add(splat(1.0f), div(u, sh))));
  return {div(mul(n, wavelength), T), k};
}

// Runs body(i, count) over blocks of eight; the last block of fewer than
// eight is staged through padded buffers by the body itself (count < 8).
template <class Body>
void blocks(int n, Body body) {
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) body(i, kLanes);
  if (i < n) body(i, n - i);
}

// Loads count (<= 8) values from src, the rest of the lanes `fill`.
__m256 load(const float* src, int count, float fill) {
  if (count == kLanes) return _mm256_loadu_ps(src);
  alignas(32) float v[kLanes];
  for (int j = 0; j < kLanes; ++j) v[j] = j < count ? src[j] : fill;
  return _mm256_load_ps(v);
}

void store(float* dst, int count, __m256 v) {
  if (count == kLanes) {
    _mm256_storeu_ps(dst, v);
    return;
  }
  alignas(32) float w[kLanes];
  _mm256_store_ps(w, v);
  for (int j = 0; j < count; ++j) dst[j] = w[j];
}

}  // namespace

void disp_each(const float* T, const float* h, int n, float* cg, float* k) {
  blocks(n, [&](int i, int c) {
    const __m256 tv = load(T + i, c, 1.0f);
    const Disp8 r = disp8(tv, deep_wave_number(tv), load(h + i, c, 1.0f));
    store(cg + i, c, r.cg);
    store(k + i, c, r.k);
  });
}

void disp_breaking(float T, const float* hb, float gamma, int n, float* cg, float* k) {
  const __m256 tv = splat(T), gv = splat(gamma), kdeep = deep_wave_number(tv);
  blocks(n, [&](int i, int c) {
    const __m256 db = div(load(hb + i, c, 0.0f), gv);
    const __m256 wet = _mm256_cmp_ps(db, _mm256_setzero_ps(), _CMP_GT_OQ);
    // Dry lanes are given a harmless depth and zeroed afterwards.
    const Disp8 r = disp8(tv, kdeep, select(wet, db, splat(1.0f)));
    store(cg + i, c, _mm256_and_ps(wet, r.cg));
    store(k + i, c, _mm256_and_ps(wet, r.k));
  });
}

void asin_plus(const float* s, const float* phi, int n, float* out) {
  blocks(n, [&](int i, int c) {
    store(out + i, c, add(asin8(load(s + i, c, 0.0f)), load(phi + i, c, 0.0f)));
  });
}

void sinh_each(const float* x, int n, float* out) {
  blocks(n, [&](int i, int c) { store(out + i, c, sinh8(load(x + i, c, 0.0f))); });
}

void asin_each(const float* x, int n, float* out) {
  blocks(n, [&](int i, int c) { store(out + i, c, asin8(load(x + i, c, 0.0f))); });
}

}  // namespace shoalix::avx2

#else

// Other processors never take the AVX2 path (wave_kernels.cpp); these
// definitions only satisfy the linker.
#include <cstdlib>

#include "waves/wave_kernels_avx2.hpp"

namespace shoalix::avx2 {
void disp_each(const float*, const float*, int, float*, float*) { std::abort(); }
void disp_breaking(float, const float*, float, int, float*, float*) { std::abort(); }
void asin_plus(const float*, const float*, int, float*) { std::abort(); }
void sinh_each(const float*, int, float*) { std::abort(); }
void asin_each(const float*, int, float*) { std::abort(); }
}  // namespace shoalix::avx2

#endif

// The arctangents: atan_f32 on eight lanes, and a double arctangent of four
// lanes rounded to float with the bits of the library's.
#if defined(__x86_64__) || defined(__i386__)

#include <cmath>

#include "waves/atan_constants.hpp"

namespace shoalix::avx2 {

namespace {

using namespace atan_constants;

// atan_f32 of eight lanes: every lane divides once, by 1 where the
// argument is not reduced.
__m256 atan8(__m256 x) {
  const __m256 ax = abs(x);
  const __m256i ix = bits(ax);
  const __m256 one = splat(1.0f);
  const __m256 unreduced = less_i(ix, kAtanNoReduce);
  const __m256 from1 = greater_i(ix, kAtanAbout1 - 1);
  const __m256 from15 = greater_i(ix, kAtanAbout15 - 1);
  const __m256 frominf = greater_i(ix, kAtanAboutInf - 1);
  // Reduction about 0.5, 1, 1.5 and infinity: id 0..3.
  const __m256 num = select(unreduced, x,
                            select(frominf, splat(-1.0f),
                                   select(from15, sub(ax, splat(1.5f)),
                                          select(from1, sub(ax, one), sub(add(ax, ax), one)))));
  const __m256 den = select(unreduced, one,
                            select(frominf, ax,
                                   select(from15, add(one, mul(splat(1.5f), ax)),
                                          select(from1, add(ax, one), add(splat(2.0f), ax)))));
  const __m256i id = _mm256_sub_epi32(
      _mm256_setzero_si256(),
      _mm256_add_epi32(_mm256_add_epi32(bits(from1), bits(from15)), bits(frominf)));
  const __m256 xr = div(num, den);

  const __m256 z = mul(xr, xr);
  const __m256 w = mul(z, z);
  __m256 s1 = add(splat(kAT[8]), mul(w, splat(kAT[10])));
  s1 = add(splat(kAT[6]), mul(w, s1));
  s1 = add(splat(kAT[4]), mul(w, s1));
  s1 = add(splat(kAT[2]), mul(w, s1));
  s1 = mul(z, add(splat(kAT[0]), mul(w, s1)));
  __m256 s2 = add(splat(kAT[7]), mul(w, splat(kAT[9])));
  s2 = add(splat(kAT[5]), mul(w, s2));
  s2 = add(splat(kAT[3]), mul(w, s2));
  s2 = mul(w, add(splat(kAT[1]), mul(w, s2)));
  const __m256 xs = mul(xr, add(s1, s2));

  const __m256 rs = sub(xr, xs);
  const __m256 hi = _mm256_permutevar8x32_ps(
      _mm256_setr_ps(kAtanHi[0], kAtanHi[1], kAtanHi[2], kAtanHi[3], 0.0f, 0.0f, 0.0f, 0.0f), id);
  const __m256 lo = _mm256_permutevar8x32_ps(
      _mm256_setr_ps(kAtanLo[0], kAtanLo[1], kAtanLo[2], kAtanLo[3], 0.0f, 0.0f, 0.0f, 0.0f), id);
  const __m256 rr = _mm256_xor_ps(sub(hi, sub(sub(xs, lo), xr)), sign(x));
  __m256 r = select(unreduced, rs, rr);
  r = select(less_i(ix, kAtanTiny), x, r);
  // |x| >= 2^25, infinities and NaN
  return patch(r, x, greater_i(ix, kAtanHuge - 1), atan_f32);
}

constexpr int kLanesDouble = 4;

__m256d splat_d(double v) { return _mm256_set1_pd(v); }
__m256d abs_d(__m256d x) { return _mm256_andnot_pd(splat_d(-0.0), x); }
__m256d sign_d(__m256d x) { return _mm256_and_pd(splat_d(-0.0), x); }
// mask ? a : b
__m256d select_d(__m256d mask, __m256d a, __m256d b) { return _mm256_blendv_pd(b, a, mask); }

// atan(t) of four lanes, to a few units in the last place for
// 2^-125 <= |t| <= 2^500 (atan_constants.hpp gives the reduction); any t,
// NaN included, keeps k within the table.
__m256d atan4(__m256d t) {
  const __m256d one = splat_d(1.0);
  const __m256d a = abs_d(t);
  const __m256d beyond1 = _mm256_cmp_pd(a, one, _CMP_GT_OQ);
  // k = 8 min(|t|, 1/|t|) rounded, from the float of |t| and the
  // processor's estimate of its reciprocal (good to 2^-11): any k of 0..8
  // near it keeps |u| small, and the choice changes the value only by
  // rounding errors.
  const __m128 af = _mm256_cvtpd_ps(a);
  const __m128 rf = _mm_min_ps(af, _mm_rcp_ps(af));
  const __m128i k =
      _mm_min_epu32(_mm_cvtps_epi32(_mm_mul_ps(rf, _mm_set1_ps(8.0f))), _mm_set1_epi32(8));
  const __m256d c = _mm256_mul_pd(_mm256_cvtepi32_pd(k), splat_d(0.125));
  const __m256d ac = _mm256_mul_pd(a, c);
  const __m256d num = select_d(beyond1, _mm256_sub_pd(one, ac), _mm256_sub_pd(a, c));
  const __m256d den = select_d(beyond1, _mm256_add_pd(a, c), _mm256_add_pd(one, ac));
  const __m256d u = _mm256_div_pd(num, den);

  // The series in pairs of terms (C0 + z C1) + z^2 (C2 + z C3) + z^4 (C4 + z C5).
  const __m256d z = _mm256_mul_pd(u, u);
  const __m256d z2 = _mm256_mul_pd(z, z);
  auto pair = [&](int j) {
    return _mm256_add_pd(splat_d(kAtanSeries[j]), _mm256_mul_pd(z, splat_d(kAtanSeries[j + 1])));
  };
  const __m256d p = _mm256_add_pd(
      pair(0),
      _mm256_add_pd(_mm256_mul_pd(z2, pair(2)), _mm256_mul_pd(_mm256_mul_pd(z2, z2), pair(4))));
  const __m256d q = _mm256_add_pd(u, _mm256_mul_pd(u, _mm256_mul_pd(z, p)));

  // Base entry k, or 9 + k beyond 1, where atan u is subtracted.
  const __m256i entry =
      _mm256_add_epi64(_mm256_cvtepi32_epi64(k),
                       _mm256_and_si256(_mm256_castpd_si256(beyond1), _mm256_set1_epi64x(9)));
  const __m256d hi = _mm256_i64gather_pd(kAtanBaseHi, entry, 8);
  const __m256d lo = _mm256_i64gather_pd(kAtanBaseLo, entry, 8);
  const __m256d sq = _mm256_xor_pd(q, _mm256_and_pd(beyond1, splat_d(-0.0)));
  const __m256d v = _mm256_add_pd(hi, _mm256_add_pd(lo, sq));
  return _mm256_xor_pd(v, sign_d(t));
}

// Lanes of t whose arctangent the library computes: 0 < |t| < 2^-125,
// |t| > 2^500 and NaN.
__m256d for_library(__m256d t) {
  const __m256d a = abs_d(t);
  const __m256d outside = _mm256_or_pd(_mm256_cmp_pd(a, splat_d(kAtanSmallest), _CMP_NGE_UQ),
                                       _mm256_cmp_pd(a, splat_d(kAtanLargest), _CMP_NLE_UQ));
  return _mm256_andnot_pd(_mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_EQ_OQ), outside);
}

// Lanes where v, of the magnitude of a normal float, lies within 2^13 units
// of its last place of a rounding midpoint between two floats: the 29 bits
// below a float's last place within 2^13 of 2^28.
__m256d next_to_midpoint(__m256d v) {
  const __m256i below = _mm256_and_si256(_mm256_castpd_si256(v), _mm256_set1_epi64x((1 << 29) - 1));
  const __m256i x = _mm256_sub_epi64(below, _mm256_set1_epi64x((1 << 28) - kAtanGuardUnits));
  const __m256i outside =
      _mm256_or_si256(_mm256_cmpgt_epi64(x, _mm256_set1_epi64x(2 * kAtanGuardUnits)),
                      _mm256_cmpgt_epi64(_mm256_setzero_si256(), x));
  return _mm256_castsi256_pd(_mm256_xor_si256(outside, _mm256_set1_epi64x(-1)));
}

// float(atan t) of four lanes with the bits of float(std::atan(t)).
//
// Why the bits agree. Let A be atan t, L the library's double value and V
// this kernel's. The library errs by less than one unit in the last place,
// |L - A| < 2^-52 |A|; the kernel by a few (atan4; the tests hold it to
// |V - L| <= 2^-48 |L| on many samples, and its reduction and series are
// good to about 2^-51), so |V - L| < 2^-47 |V|. Rounding to nearest float
// gives every real between two neighbouring midpoints the same float. A lane
// keeps float(V) only where V is farther than 2^13 units of its last place,
// more than 2^-40 |V|, from every midpoint; then no midpoint lies between V
// and L, and float(L) = float(V). Zero gives zero, as the library's does.
// Every other lane, and a lane whose t atan4 does not take, gets
// float(std::atan(t)) itself: on random arguments about one lane in 2^15.
__m128 atan_to_float4(__m256d t, const double* tv) {
  const __m256d library = for_library(t);
  const __m256d v = atan4(t);
  const int m = _mm256_movemask_pd(_mm256_or_pd(library, next_to_midpoint(v)));
  const __m128 f = _mm256_cvtpd_ps(v);
  if (m == 0) return f;
  alignas(16) float r[kLanesDouble];
  _mm_store_ps(r, f);
  for (int j = 0; j < kLanesDouble; ++j)
    if (m & (1 << j)) r[j] = static_cast<float>(std::atan(tv[j]));
  return _mm_load_ps(r);
}

// Runs body(i, count) over blocks of four; the last block of fewer than four
// is staged through padded buffers by the body itself (count < 4).
template <class Body>
void blocks4(int n, Body body) {
  int i = 0;
  for (; i + kLanesDouble <= n; i += kLanesDouble) body(i, kLanesDouble);
  if (i < n) body(i, n - i);
}

// Copies count (<= 4) values of src into a padded block (the rest 1).
struct Block4 {
  alignas(32) double v[kLanesDouble];
  Block4(const double* src, int count) {
    for (int j = 0; j < kLanesDouble; ++j) v[j] = j < count ? src[j] : 1.0;
  }
};

}  // namespace

void atan_each(const float* x, int n, float* out) {
  blocks(n, [&](int i, int c) { store(out + i, c, atan8(load(x + i, c, 0.0f))); });
}

void atan_to_float_each(const double* t, int n, float* out) {
  blocks4(n, [&](int i, int c) {
    if (c == kLanesDouble) {
      _mm_storeu_ps(out + i, atan_to_float4(_mm256_loadu_pd(t + i), t + i));
      return;
    }
    const Block4 b(t + i, c);
    alignas(16) float r[kLanesDouble];
    _mm_store_ps(r, atan_to_float4(_mm256_load_pd(b.v), b.v));
    for (int j = 0; j < c; ++j) out[i + j] = r[j];
  });
  // GCC 12 leaves atan_to_float4 (which returns a 128-bit value) without
  // clearing the upper halves of the vector registers on its common path;
  // left set, they slow every SSE instruction of the model after this call.
  _mm256_zeroupper();
}

void atan_double_each(const double* t, int n, double* out) {
  for (int i = 0; i < n; ++i) {
    const Block4 b(t + i, 1);
    const double v = _mm256_cvtsd_f64(atan4(_mm256_load_pd(b.v)));
    out[i] = _mm256_movemask_pd(for_library(_mm256_load_pd(b.v))) & 1 ? std::atan(t[i]) : v;
  }
}

}  // namespace shoalix::avx2

#else

#include <cstdlib>

namespace shoalix::avx2 {
void atan_each(const float*, int, float*) { std::abort(); }
void atan_to_float_each(const double*, int, float*) { std::abort(); }
void atan_double_each(const double*, int, double*) { std::abort(); }
}  // namespace shoalix::avx2

#endif
