#pragma once
// The address of a position in a record: survives reloading, copying and saving, unlike node pointers.
#include <vector>

struct PlayPath {
    std::vector<int> childIndices; // child variation taken at each level from the root down
    int nodeIndex = 0;             // node in the sequence of the last tree reached

    bool operator==(const PlayPath&) const = default;
};
