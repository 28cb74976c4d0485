#pragma once
// The game's number rules, in one place:
//  - a fraction converted to an integer rounds half to even (the default rounding mode
//    of std::nearbyint; never std::round);
//  - Int(x) is the largest integer not above x;
//  - IntDiv is integer division truncating toward zero (the game's "\");
//  - Mod keeps the sign of the dividend.
// The conversions saturate at the target's range (and give 0 for NaN) so that no data
// value, however broken, leads to undefined behaviour.
#include <cstdint>

int32_t CLng(double x);                // to signed 32-bit, half to even
int16_t CInt(double x);                // to signed 16-bit, half to even
uint8_t CByte(double x);               // to unsigned 8-bit, half to even
double Int(double x);                  // floor
int32_t IntDiv(int32_t a, int32_t b);  // truncating; b == 0 gives 0
int32_t Mod(int32_t a, int32_t b);     // sign of a; b == 0 gives 0
