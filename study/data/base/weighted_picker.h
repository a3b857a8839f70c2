#pragma once
// Picks an index with a probability proportional to its weight.
#include <cstdint>
#include <random>
#include <vector>

class CWeightedPicker {
public:
    CWeightedPicker();
    explicit CWeightedPicker(std::uint32_t seed) : generator(seed) {}

    void Add(int weight); // its absolute value
    // An index; -1 (not an index) with no weights or a total of 0.
    int Pick();

private:
    std::vector<std::int64_t> weights;
    std::int64_t total = 0;
    std::mt19937_64 generator;
};
