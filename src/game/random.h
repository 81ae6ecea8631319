#pragma once
// The one source of chance. draw(n) gives 1..n, each equally likely.

#include <cstdint>
#include <random>

namespace slots {

class Random {
public:
    virtual ~Random() = default;
    // 1..n, uniform. n below 1 is treated as 1.
    virtual int draw(int n) = 0;
};

// One generator seeded once from the operating system's entropy, so reels
// drawn in the same instant are independent of each other.
class SystemRandom final : public Random {
public:
    SystemRandom();
    explicit SystemRandom(std::uint64_t seed);
    int draw(int n) override;

private:
    std::mt19937_64 engine_;
};

} // namespace slots
