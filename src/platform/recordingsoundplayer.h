#pragma once
// Test double of SoundPlayer: remembers every play in order, plays nothing.

#include <vector>

#include "soundplayer.h"

namespace slots {

class RecordingSoundPlayer final : public SoundPlayer {
public:
    struct Play {
        int id = 0;
        bool loop = false;
        friend bool operator==(const Play&, const Play&) = default;
    };

    void play(int resourceId, bool loop = false) override { plays_.push_back({resourceId, loop}); }

    const std::vector<Play>& plays() const { return plays_; }
    // The sound numbers alone, in order.
    std::vector<int> ids() const
    {
        std::vector<int> out;
        out.reserve(plays_.size());
        for (const Play& p : plays_) out.push_back(p.id);
        return out;
    }
    // The last play, or {0, false} when nothing was played.
    Play last() const { return plays_.empty() ? Play{} : plays_.back(); }
    bool empty() const { return plays_.empty(); }
    void clear() { plays_.clear(); }

private:
    std::vector<Play> plays_;
};

} // namespace slots
