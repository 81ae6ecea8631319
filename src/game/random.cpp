#include "random.h"

namespace slots {

namespace {
std::uint64_t entropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
} // namespace

SystemRandom::SystemRandom() : engine_(entropySeed()) {}
SystemRandom::SystemRandom(std::uint64_t seed) : engine_(seed) {}

int SystemRandom::draw(int n) {
    if (n < 1) n = 1;
    // uniform_int_distribution rejects the uneven tail, so no value is favoured.
    std::uniform_int_distribution<int> dist(1, n);
    return dist(engine_);
}

} // namespace slots
