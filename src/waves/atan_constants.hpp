// Constants of the arctangents: atan_f32 (float_math.hpp), shared by the
// scalar and the vector forms. Data only: no functions, so that units compiled for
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

}  // namespace shoalix::atan_constants
