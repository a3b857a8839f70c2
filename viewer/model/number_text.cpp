/*
 * Parses and prints numbers with std::from_chars and std::to_chars, which ignore the process
 * locale. CAtof guards the parse: it strips blanks and a sign itself, and it lets only a digit, or
 * a point followed by a digit, start a number. It turns an out-of-range result into the largest
 * double or into zero by working out the number's magnitude.
 */
#include "viewer/model/number_text.h"

#include "platform/text_toolkit.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Skips blanks and the sign; returns whether the number is negative.
bool TakeSign(const char*& p, const char* end)
{
    while (p != end && platform::IsSpace(*p))
        ++p;
    if (p != end && (*p == '+' || *p == '-'))
        return *p++ == '-';
    return false;
}

} // namespace

double CAtof(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    bool negative = TakeSign(p, end);
    // Only a decimal number counts: from_chars alone would also take "inf" and "nan".
    bool hasDigit = p != end && platform::IsDigit(*p);
    if (!hasDigit && p != end && *p == '.' && p + 1 != end && platform::IsDigit(p[1]))
        hasDigit = true;
    if (!hasDigit)
        return 0.0;
    double value = 0.0;
    // The sign is already consumed because from_chars takes no leading '+'. Parsing stops at the
    // first character that cannot continue a number, so "1e" reads 1 and "0x10" reads 0.
    auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small: the place of the first significant digit plus the exponent tells which.
        long long place = 0;
        bool seenPoint = false, significant = false;
        // place is the decimal position of the first significant digit: "123456789e400" gives 9 +
        // 400, and "0.000000001e-400" gives -8 - 400.
        const char* q = p;
        for (; q != ptr && (platform::IsDigit(*q) || *q == '.'); ++q) {
            if (*q == '.') {
                seenPoint = true;
                continue;
            }
            if (!significant && *q == '0') {
                if (seenPoint)
                    --place;
                continue;
            }
            significant = true;
            if (!seenPoint)
                ++place;
        }
        if (q != ptr && (*q == 'e' || *q == 'E')) {
            ++q;
            bool negExp = false;
            if (q != ptr && (*q == '+' || *q == '-'))
                negExp = *q++ == '-';
            long long exponent = 0;
            for (; q != ptr && platform::IsDigit(*q); ++q)
                if (exponent < 100000000)
                    exponent = exponent * 10 + (*q - '0');
            place += negExp ? -exponent : exponent;
        }
        // A positive place means the number was too large, so "1e999" gives DBL_MAX; otherwise it
        // underflowed and gives 0.0.
        value = place > 0 ? DBL_MAX : 0.0;
    } else if (ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::string FormatInt(int value)
{
    char buffer[16];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, ptr);
}

std::string FormatFixed(double value, int decimals)
{
    // With at most 60 decimals, the sign, 309 digits, the point and the decimals fit the buffer.
    if (decimals < 0)
        decimals = 0;
    if (decimals > 60)
        decimals = 60;
    char buffer[400]; // DBL_MAX in fixed notation has 309 digits
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return std::string(buffer, ptr);
}
