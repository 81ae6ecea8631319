#pragma once
// A fast source of chance for the headless report: xoshiro256** with an
// unbiased bounded draw. Final, so calls through it can be devirtualised.

#include <cstdint>

#include "game/random.h"

namespace slots::math {

class FastRandom final : public Random {
public:
    // Streams with different numbers are independent sequences of one seed.
    explicit FastRandom(std::uint64_t seed, std::uint64_t stream = 0);

    int draw(int n) override {
        if (n < 1) n = 1;
        // Lemire's multiply-and-shift, rejecting the few low products that
        // would favour some values.
        const auto bound = static_cast<std::uint32_t>(n);
        std::uint64_t product = std::uint64_t{next32()} * bound;
        auto low = static_cast<std::uint32_t>(product);
        if (low < bound) {
            const std::uint32_t threshold = (0u - bound) % bound;
            while (low < threshold) {
                product = std::uint64_t{next32()} * bound;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<int>(product >> 32) + 1;
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint32_t next32() { return static_cast<std::uint32_t>(next() >> 32); }

    std::uint64_t s_[4];
};

} // namespace slots::math
