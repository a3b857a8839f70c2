#pragma once
// Numbers in record text, read and written the way the C library's atoi, atof, "%d" and "%.Nf"
// do in the "C" locale, whatever the process's locale is.
#include <string>
#include <string_view>

#include "platform/text_toolkit.h"

// Leading blanks, an optional sign, then the longest run of digits; 0 when there is none.
// Values beyond the int range saturate.
inline int CAtoi(std::string_view text)
{
    return platform::ReadInt(text);
}

// Leading blanks, an optional sign, then the longest decimal number (digits, '.', exponent);
// 0.0 when there is none. Values beyond the double range saturate to the largest finite value,
// values too small become 0.
double CAtof(std::string_view text);

std::string FormatInt(int value);
// Fixed notation with `decimals` digits after the point, rounded as printf rounds.
std::string FormatFixed(double value, int decimals);
