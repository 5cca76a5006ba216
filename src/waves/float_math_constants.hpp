// Constants and range limits of sinh_f32 and asin_f32 (float_math.hpp),
// shared by the scalar and the vector forms. Data only: no functions, so
// that units compiled for different processors may include it.
#pragma once

#include <cstdint>

namespace shoalix::float_math {

// exp(x) - 1 on [2^-25, 22).
inline constexpr float kLn2Hi = 6.9313812256e-01f;   // 0x3f317180
inline constexpr float kLn2Lo = 9.0580006145e-06f;   // 0x3717f7d1
inline constexpr float kInvLn2 = 1.4426950216e+00f;  // 0x3fb8aa3b
inline constexpr float kQ1 = -3.3333335072e-02f;     // 0xbd088889
inline constexpr float kQ2 = 1.5873016091e-03f;      // 0x3ad00d01
inline constexpr float kQ3 = -7.9365076090e-05f;     // 0xb8a670cd
inline constexpr float kQ4 = 4.0082177293e-06f;      // 0x36867e54
inline constexpr float kQ5 = -2.0109921195e-07f;     // 0xb457edbb
inline constexpr std::uint32_t kExpm1HalfLn2 = 0x3eb17218u;        // bits of 0.5 ln2
inline constexpr std::uint32_t kExpm1ThreeHalvesLn2 = 0x3f851592u;  // bits of 1.5 ln2

// sinh: |x| below 2^-28 gives x; expm1 below 22; exp beyond.
inline constexpr std::uint32_t kSinhTiny = 0x31800000u;      // 2^-28
inline constexpr std::uint32_t kSinhLarge = 0x41b00000u;     // 22
inline constexpr std::uint32_t kSinhExpLimit = 0x42b17180u;  // 88.72168
inline constexpr std::uint32_t kSinhOverflow = 0x42b2d4fcu;  // 89.41599

// asin: x + x^3 P(x^2) on |x| < 0.5, and through sqrt((1 - |x|) / 2) beyond.
inline constexpr float kP0 = 1.666675248e-1f;
inline constexpr float kP1 = 7.495297643e-2f;
inline constexpr float kP2 = 4.547037598e-2f;
inline constexpr float kP3 = 2.417951451e-2f;
inline constexpr float kP4 = 4.216630880e-2f;
inline constexpr float kPio2Hi = 1.57079637050628662109375f;  // 0x3fc90fdb
inline constexpr float kPio2Lo = -4.37113900018624283e-8f;    // 0xb33bbd2e
inline constexpr float kPio4Hi = 0.785398185253143310546875f; // 0x3f490fdb
inline constexpr std::uint32_t kAsinNearOne = 0x3f79999au;    // 0.975

}  // namespace shoalix::float_math
