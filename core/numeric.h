// Numeric helpers: clamping of 32-bit layout values to the window system's 16-bit range,
// conversions between doubles and integers with the program's rounding rule, an approximate
// comparison of doubles, and the bytes of an RGB colour value.
#pragma once

#include <cstdint>

// The value limited to -32767..32767.
int16_t ClampToShort(int32_t value);
// The value limited to the whole 16-bit range, -32768..32767.
int16_t ClampTo16(int32_t value);
// Truncation toward zero; values beyond the 32-bit range give its ends, NaN gives 0.
int32_t DoubleToLong(double value);
// Adds 0.5 and truncates toward zero (2.5 gives 3, -2.5 gives -2, -2.7 gives -2); values
// beyond the range give its ends.
int16_t RoundToInt(double value);
int32_t RoundToLong(double value);
inline double IntToReal(int16_t value) { return double(value); }
inline double LongToReal(int32_t value) { return double(value); }
// With b == 0: a == 0. Otherwise a / b strictly between 0.9999999 and 1.0000001.
bool NearlyEqual(double a, double b);

// The red, green and blue bytes of a 4-byte RGB colour value (0x00BBGGRR), by address.
uint8_t* ColorRedByte(uint32_t& color);
uint8_t* ColorGreenByte(uint32_t& color);
uint8_t* ColorBlueByte(uint32_t& color);
