// Constants of the arctangents: atan_f32 (float_math.hpp) and the double
// arctangent of the vector kernels (wave_kernels.hpp), shared by the scalar
// and the vector forms. Data only: no functions, so that units compiled for
// different processors may include it.
#pragma once

#include <cstdint>

namespace shoalix::atan_constants {

// atan_f32: the argument is reduced about 0, 0.5, 1, 1.5 and infinity;
// atan of those points split into a leading float and the remainder.
inline constexpr float kAtanHi[4] = {
    4.6364760399e-01f,  // atan(0.5)  0x3eed6338
    7.8539812565e-01f,  // atan(1.0)  0x3f490fda
    9.8279368877e-01f,  // atan(1.5)  0x3f7b985e
    1.5707962513e+00f,  // atan(inf) 0x3fc90fda
};
inline constexpr float kAtanLo[4] = {
    5.0121582440e-09f,  // 0x31ac3769
    3.7748947079e-08f,  // 0x33222168
    3.4473217170e-08f,  // 0x33140fb4
    7.5497894159e-08f,  // 0x33a22168
};
// atan(x) = x - x (z aT0 + z^2 aT1 + ... + z^11 aT10), z = x^2, on the
// reduced argument.
inline constexpr float kAT[11] = {
    3.3333334327e-01f,   // 0x3eaaaaab
    -2.0000000298e-01f,  // 0xbe4ccccd
    1.4285714924e-01f,   // 0x3e124925
    -1.1111110449e-01f,  // 0xbde38e38
    9.0908870101e-02f,   // 0x3dba2e6e
    -7.6918758452e-02f,  // 0xbd9d8795
    6.6610731184e-02f,   // 0x3d886b35
    -5.8335702866e-02f,  // 0xbd6ef16b
    4.9768779427e-02f,   // 0x3d4bda59
    -3.6531571299e-02f,  // 0xbd15a221
    1.6285819933e-02f,   // 0x3c8569d7
};
// Bit patterns of |x| where the reduction changes.
inline constexpr std::uint32_t kAtanTiny = 0x31000000u;      // 2^-29: atan x = x below
inline constexpr std::uint32_t kAtanNoReduce = 0x3ee00000u;  // 0.4375
inline constexpr std::uint32_t kAtanAbout1 = 0x3f300000u;    // 0.6875
inline constexpr std::uint32_t kAtanAbout15 = 0x3f980000u;   // 1.1875
inline constexpr std::uint32_t kAtanAboutInf = 0x401c0000u;  // 2.4375
inline constexpr std::uint32_t kAtanHuge = 0x4c000000u;      // 2^25: atan x = +-pi/2 from here

// The double arctangent of the vector kernels. |t| is reduced to
// u = (|t| - c) / (1 + |t| c) with c = k/8 nearest to |t| when |t| <= 1, and
// to u = (1 - |t| c) / (|t| + c) with c = k/8 nearest to 1/|t| beyond, so
// that |u| <= 1/16 (a little more from the float estimates of |t| and 1/|t|
// that choose k), and
//   atan |t| = atan c + atan u          (|t| <= 1)
//   atan |t| = pi/2 - atan c - atan u   (|t| > 1).
// The bases atan(k/8) (entries 0..8) and pi/2 - atan(k/8) (entries 9..17),
// split into the nearest double and the rest.
inline constexpr double kAtanBaseHi[18] = {
    0x0.0p+0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
    0x1.921fb54442d18p+0,
    0x1.7249faa996a21p+0,
    0x1.5368c951e9cfdp+0,
    0x1.3647503caf55cp+0,
    0x1.1b6e192ebbe44p+0,
    0x1.031f57e54adbep+0,
    0x1.dac670561bb4fp-1,
    0x1.b434ee31013fdp-1,
    0x1.921fb54442d18p-1,
};
inline constexpr double kAtanBaseLo[18] = {
    0x0.0p+0,
    -0x1.cd37686760c17p-59,
    0x1.8ab6e3cf7afbdp-57,
    -0x1.c63aae6f6e918p-56,
    0x1.a2b7f222f65e2p-56,
    -0x1.928df287a668fp-58,
    0x1.2419a87f2a458p-56,
    -0x1.8c34d25aadef6p-56,
    0x1.1a62633145c07p-55,
    0x1.1a62633145c07p-54,
    0x1.a8cc1e7480c68p-54,
    -0x1.96f47948a99f1p-54,
    0x1.17e21d9a42c9ap-55,
    0x1.b1b466a88828ep-54,
    0x1.338b4259c0270p-54,
    0x1.a2b7f222f65e2p-55,
    -0x1.0520d0701d877p-55,
    0x1.1a62633145c07p-55,
};
// atan u = u + u z (C0 + z C1 + ... + z^5 C5), z = u^2: the Taylor series to
// u^13 / 13. On |u| <= 0.063 the first term left out, u^15 / 15, is below
// 2^-59 |u|.
inline constexpr double kAtanSeries[6] = {-1.0 / 3.0, 1.0 / 5.0,   -1.0 / 7.0,
                                          1.0 / 9.0,  -1.0 / 11.0, 1.0 / 13.0};
// |t| outside [2^-125, 2^500] (but zero) and NaN are left to the library:
// from 2^-125 atan t is a normal float. So are the values within 2^13 units
// of their last place (at least 2^-40 of the value) of a rounding midpoint
// between two floats, where the 29 bits a double has below a float's last
// place are 2^28.
inline constexpr double kAtanSmallest = 0x1p-125;
inline constexpr double kAtanLargest = 0x1p+500;
inline constexpr std::int64_t kAtanGuardUnits = 1 << 13;

}  // namespace shoalix::atan_constants
