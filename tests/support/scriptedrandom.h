#pragma once
// A Random that hands out chosen draws, for tests that need exact outcomes.

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "game/random.h"

namespace slots::test {

class ScriptedRandom final : public Random {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> draws) : queue_(draws) {}

    void push(std::initializer_list<int> draws) { queue_.insert(queue_.end(), draws); }
    void push(int draw) { queue_.push_back(draw); }
    // Once the script runs out every draw gives this value (0 = fail loudly).
    void setFallback(int value) { fallback_ = value; }
    std::size_t remaining() const { return queue_.size(); }
    int drawsTaken() const { return taken_; }

    int draw(int n) override {
        ++taken_;
        int v = fallback_;
        if (!queue_.empty()) {
            v = queue_.front();
            queue_.pop_front();
        } else if (fallback_ == 0) {
            throw std::logic_error("ScriptedRandom: script exhausted at draw " + std::to_string(taken_));
        }
        if (v < 1 || v > n)
            throw std::logic_error("ScriptedRandom: draw " + std::to_string(v) + " outside 1.." +
                                   std::to_string(n));
        return v;
    }

private:
    std::deque<int> queue_;
    int fallback_ = 0;
    int taken_ = 0;
};

} // namespace slots::test
