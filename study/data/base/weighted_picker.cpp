/*
 * Keeps the non-negative weights and their running total as 64-bit values, and picks by drawing a
 * uniform number below the total. The index is found by walking cumulative sums.
 */
#include "study/data/base/weighted_picker.h"

CWeightedPicker::CWeightedPicker() : generator(std::random_device{}()) {}

void CWeightedPicker::Add(int weight)
{
    // Negating in 64 bits keeps INT_MIN from overflowing, and the 64-bit total holds many large
    // weights.
    const std::int64_t stored = weight < 0 ? -std::int64_t{weight} : std::int64_t{weight};
    weights.push_back(stored);
    total += stored;
}

int CWeightedPicker::Pick()
{
    if (weights.empty() || total <= 0)
        return -1;
    // r lies in [0, total - 1]. With weights {0, 5, 0, 5}, the total is 10: r from 0 to 4 returns
    // 1, and r from 5 to 9 returns 3. Zero weights are skipped and never chosen.
    const std::int64_t r = std::uniform_int_distribution<std::int64_t>(0, total - 1)(generator);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] == 0)
            continue;
        if (r < sum + weights[i])
            return static_cast<int>(i);
        sum += weights[i];
    }
    return -1;
}
