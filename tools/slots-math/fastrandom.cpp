#include "fastrandom.h"

namespace slots::math {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
} // namespace

FastRandom::FastRandom(std::uint64_t seed, std::uint64_t stream) {
    // Mix the stream number in through its own splitmix step, so that nearby
    // seeds and streams start far apart.
    std::uint64_t x = stream;
    std::uint64_t state = seed ^ splitmix(x);
    for (auto& word : s_) word = splitmix(state);
}

} // namespace slots::math
