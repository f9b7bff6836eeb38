#pragma once

#include <cstdint>

// A stateless, well-spread hash of a number (splitmix64's finaliser). The generator draws
// every "random" choice from it, keyed by the student's index and a purpose, so that the
// same command always writes the same school and any student can be made on its own.
inline std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// mix() of an index for one purpose, so that different choices for the same student differ.
inline std::uint64_t mix(std::uint64_t index, std::uint64_t purpose)
{
    return mix(index * 0x100000001b3ULL ^ mix(purpose));
}
