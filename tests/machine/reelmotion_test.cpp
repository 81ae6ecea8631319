// The reels between the steps of the scroll, on virtual time: each strip drawn
// where the clock puts it, blurred along the strip while it runs fast, and
// repainted at the display's refresh.

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "machinefixture.h"
#include "timings.h"

namespace slots::test {
namespace {

using machine::ReelFrame;
constexpr int kStands = 1; // the payout-level draw that lets any result stand
constexpr int kCreep = machine::timings::kSettleStepTwips;

// Where a strip belongs at `t` ms after the first step, from the table of its
// steps a sleep apart: linearly from one step to the next, except where the
// table jumps (back for a new pass, or to a new phase): there it runs on at
// full pace to halfway and comes in to the new position at full pace.
struct Expected {
    double top = 0;
    int blurPixels = 0;
};
Expected expectedAt(const std::vector<int>& steps, int sleep, int pace, double frameMs, double t) {
    const auto last = static_cast<double>(steps.size() - 1);
    if (t >= last * sleep) return {static_cast<double>(steps.back()), 0};
    const auto i = static_cast<std::size_t>(t / sleep);
    const double f = (t - static_cast<double>(i) * sleep) / sleep;
    const int a = steps[i], b = steps[i + 1], d = b - a;
    Expected e;
    double speed = 0;
    bool fast = false;
    if (d > pace || d < -kCreep) {
        e.top = f < 0.5 ? a + pace * f : b - pace * (1 - f);
        speed = static_cast<double>(pace) / sleep;
        fast = true;
    } else {
        e.top = a + d * f;
        speed = std::abs(d) / static_cast<double>(sleep);
        fast = 2 * std::abs(d) >= pace && d != 0;
    }
    const long blur = std::lround(speed * frameMs / 15);
    e.blurPixels = fast && blur >= 2 ? static_cast<int>(blur) : 0;
    return e;
}

class ReelMotionTest : public MachineTest {
protected:
    struct Run {
        int sleep = 0;
        int pace = 0;
        std::int64_t t0 = 0;
        std::vector<std::array<int, 6>> table;       // top() at each step
        std::vector<std::array<ReelFrame, 6>> drawn; // each reel rendered every ms from the first step
        std::vector<std::pair<std::int64_t, int>> stopSounds; // (ms since the first step, nth stop)
    };

    // One paid spin at `speed`, every reel window rendered each millisecond.
    Run spinRendering(std::int16_t speed, std::initializer_list<int> stops) {
        PlayerRecord g = record(1000);
        g.reelspeed = speed;
        start(g);
        sound.clear();
        random.push(stops);
        random.push(kStands);
        Run run;
        run.sleep = machine::timings::scrollSpeedFor(speed).sleepMs;
        run.pace = machine::timings::scrollSpeedFor(speed).stepTwips;
        std::array<ReelFrame, 6> last{};
        for (int r = 1; r <= 5; ++r)
            QObject::connect(window->reelWindow(r), &machine::ReelWindow::painted,
                             [&last, r](const ReelFrame& f) { last[r] = f; });
        QImage target(window->reelWindow(1)->size(), QImage::Format_ARGB32_Premultiplied);
        window->betButton(1)->click();
        const std::int64_t t0 = run.t0 = clock.now();
        std::size_t stopsHeard = 0;
        while (window->busy() && clock.now() - t0 < 10000) {
            const std::int64_t t = clock.now() - t0;
            if (t % run.sleep == 0) {
                std::array<int, 6> p{};
                for (int r = 1; r <= 5; ++r) p[r] = window->reelStrip(r)->top();
                run.table.push_back(p);
            }
            for (int r = 1; r <= 5; ++r) window->reelWindow(r)->render(&target);
            run.drawn.push_back(last);
            const std::vector<int> ids = sound.ids();
            for (; stopsHeard < ids.size(); ++stopsHeard)
                if (ids[stopsHeard] == 116) run.stopSounds.emplace_back(t, static_cast<int>(run.stopSounds.size()) + 1);
            clock.advance(1);
        }
        return run;
    }

    static std::vector<int> column(const Run& run, int reel) {
        std::vector<int> out;
        for (const auto& step : run.table) out.push_back(step[reel]);
        return out;
    }

    // The refresh the reels are drawn at: the offscreen screen says 60 Hz.
    double frameMs() const {
        const double hz = window->reelWindow(1)->screen()->refreshRate();
        EXPECT_EQ(hz, 60.0);
        return 1000.0 / hz;
    }
};

// Every speed row, with stops that make the phases start from all sorts of
// places: the strip is where the table puts it at each step and where the
// clock puts it between, with the blur of its speed.
TEST_F(ReelMotionTest, EachStripIsDrawnWhereTheClockPutsItBetweenTheSteps) {
    struct Case {
        std::int16_t speed;
        std::initializer_list<int> stops;
    };
    const Case cases[] = {
        {1, {2, 6, 1, 1, 1}}, {2, {9, 1, 14, 3, 20}}, {4, {17, 11, 6, 19, 2}},
        {8, {5, 20, 3, 12, 8}}, {10, {22, 4, 18, 7, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reel speed " << c.speed);
        const Run run = spinRendering(c.speed, c.stops);
        const double frame = frameMs();
        ASSERT_FALSE(run.table.empty());
        ASSERT_EQ(run.drawn.size(), run.table.size() * run.sleep) << "the scroll lasts its steps";
        int fastFrames = 0;
        for (int r = 1; r <= 5; ++r) {
            SCOPED_TRACE(testing::Message() << "reel " << r);
            const std::vector<int> steps = column(run, r);
            int failures = 0;
            for (std::size_t t = 0; t < run.drawn.size() && failures < 5; ++t) {
                const ReelFrame& f = run.drawn[t][r];
                const Expected e = expectedAt(steps, run.sleep, run.pace, frame, static_cast<double>(t));
                const bool ok = std::abs(f.topTwips - e.top) < 1e-6 && f.topPixels == std::lround(e.top / 15) &&
                                f.blurPixels == e.blurPixels && f.at - run.t0 == static_cast<std::int64_t>(t);
                if (t % run.sleep == 0) {
                    EXPECT_EQ(f.topTwips, steps[t / run.sleep]) << "at step " << t / run.sleep;
                }
                if (!ok) {
                    ++failures;
                    ADD_FAILURE() << "at " << t << " ms: drawn " << f.topTwips << " (" << f.topPixels << " px, blur "
                                  << f.blurPixels << "), expected " << e.top << " (blur " << e.blurPixels << ")";
                }
                fastFrames += f.blurPixels > 0;
            }
            EXPECT_EQ(run.drawn.back()[r].topTwips, steps.back());
            EXPECT_EQ(run.drawn.back()[r].blurPixels, 0) << "standing at its rest";
        }
        // The full pace travels this far in one frame; most of the spin runs at it.
        const int fullBlur = static_cast<int>(std::lround(static_cast<double>(run.pace) / run.sleep * frame / 15));
        int atFullPace = 0;
        for (const auto& d : run.drawn) atFullPace += d[5].blurPixels == fullBlur;
        EXPECT_GT(atFullPace, static_cast<int>(run.drawn.size()) / 2) << "reel 5 at full blur of " << fullBlur << " px";
        EXPECT_GT(fastFrames, 0);
        window.reset();
    }
}

// What the player sees of the motion itself, for the fastest and the slowest
// row: the strip never sweeps backwards (only the bounce creeps back, and a
// new pass is taken at once), each stop sound plays with its reel at its
// stop, and the bounce is drawn sharp.
TEST_F(ReelMotionTest, TheStripsRunForwardStopWithTheirSoundAndBounceSharp) {
    for (std::int16_t speed : {std::int16_t{1}, std::int16_t{10}}) {
        SCOPED_TRACE(testing::Message() << "reel speed " << speed);
        const Run run = spinRendering(speed, {3, 8, 15, 1, 10});
        const double creepPerMs = static_cast<double>(kCreep) / run.sleep;
        for (int r = 1; r <= 5; ++r) {
            SCOPED_TRACE(testing::Message() << "reel " << r);
            int backwardRun = 0, longest = 0;
            for (std::size_t t = 1; t < run.drawn.size(); ++t) {
                const double move = run.drawn[t][r].topTwips - run.drawn[t - 1][r].topTwips;
                backwardRun = move < -creepPerMs - 1e-9 ? backwardRun + 1 : 0;
                longest = std::max(longest, backwardRun);
            }
            EXPECT_LE(longest, 1) << "backwards faster than the bounce for " << longest << " ms in a row";
        }
        // Reel k's stop sound: the reel stands within a creep of its overshoot,
        // and from then on it moves no faster than the bounce, unblurred.
        ASSERT_EQ(run.stopSounds.size(), 5u);
        for (const auto& [t, k] : run.stopSounds) {
            SCOPED_TRACE(testing::Message() << "stop of reel " << k << " at " << t << " ms");
            const int rest = run.table.back()[k];
            const auto at = static_cast<std::size_t>(t);
            EXPECT_LE(std::abs(run.drawn[at][k].topTwips - (rest + machine::timings::kOvershootTwips)), kCreep);
            for (std::size_t u = at; u < run.drawn.size(); ++u) {
                if (u > at) {
                    EXPECT_LE(std::abs(run.drawn[u][k].topTwips - run.drawn[u - 1][k].topTwips), creepPerMs + 1e-9);
                }
                EXPECT_EQ(run.drawn[u][k].blurPixels, 0);
                if (testing::Test::HasFailure()) break;
            }
        }
        window.reset();
    }
}

// The pixels: a sharp strip is the picture itself at its place; a blurred one
// is each pixel the mean of the blur's length of picture rows centred on it.
TEST_F(ReelMotionTest, TheBlurredStripIsThePictureAveragedAlongTheStrip) {
    start(record(1000));
    random.push({2, 6, 1, 1, 1, kStands});
    window->betButton(1)->click();
    machine::ReelWindow* w = window->reelWindow(5);
    const QImage picture = w->strip()->picture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ReelFrame last;
    QObject::connect(w, &machine::ReelWindow::painted, [&last](const ReelFrame& f) { last = f; });
    int sharpSeen = 0, blurredSeen = 0, comingIn = 0;
    for (int t = 0; window->busy() && t < 2000; t += 7) {
        const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const int length = last.blurPixels;
        (length > 0 ? blurredSeen : sharpSeen) += 1;
        comingIn += length > 0 && length != 141; // slower than the full pace: made at the frame
        int bad = 0;
        for (int y = 0; y < shown.height() && bad == 0; y += length > 0 ? 5 : 1) {
            for (int x = 0; x < shown.width() && bad == 0; x += length > 0 ? 6 : 1) {
                // The picture's rows behind this pixel, averaged over the blur.
                const int centre = y - last.topPixels;
                const int from = length > 0 ? centre - length / 2 : centre;
                const int count = length > 0 ? length : 1;
                int sum[4] = {0, 0, 0, 0};
                for (int row = from; row < from + count; ++row) {
                    if (row < 0 || row >= picture.height()) continue;
                    const QRgb v = picture.pixel(x, row);
                    sum[0] += qAlpha(v), sum[1] += qRed(v), sum[2] += qGreen(v), sum[3] += qBlue(v);
                }
                // Drawn over the window's black.
                const QRgb s = shown.pixel(x, y);
                const int got[4] = {255, qRed(s), qGreen(s), qBlue(s)};
                for (int ch = 1; ch < 4; ++ch) {
                    const double want = static_cast<double>(sum[ch]) / count;
                    if (std::abs(got[ch] - want) > 1.01) {
                        ++bad;
                        ADD_FAILURE() << "at " << clock.now() << " ms, pixel (" << x << ", " << y << ") channel " << ch
                                      << ": " << got[ch] << ", expected " << want << " (blur " << length << ")";
                    }
                }
            }
        }
        clock.advance(7);
    }
    EXPECT_GT(sharpSeen, 0) << "the bounce and the rest";
    EXPECT_GT(blurredSeen, 0) << "the run at full pace";
    EXPECT_GT(comingIn, 0) << "the last step to the stop";
}

// Frames on virtual time: the moving reels repaint at the refresh and the
// held reel not at all; each frame draws where the clock is at its paint.
TEST_F(ReelMotionTest, TheMovingReelsRepaintAtTheRefreshAndAHeldReelNever) {
    start(record(1000));
    random.push({2, 2, 1, 1, 1, kStands}); // a wild on top of reel 2 holds it for the next spin
    spin(1);
    ASSERT_EQ(game().holdreel[2], 1);
    QCoreApplication::processEvents();

    std::array<std::vector<ReelFrame>, 6> frames;
    for (int r = 1; r <= 5; ++r)
        QObject::connect(window->reelWindow(r), &machine::ReelWindow::painted,
                         [&frames, r](const ReelFrame& f) { frames[r].push_back(f); });
    random.push({2, 1, 1, 1, kStands}); // reels 1, 3, 4, 5
    window->betButton(1)->click();
    const std::int64_t t0 = clock.now();
    ASSERT_EQ(game().heldreel[2], 1);
    clock.settle();
    QCoreApplication::processEvents();
    while (window->busy() && clock.now() - t0 < 5000) {
        clock.advance(1);
        QCoreApplication::processEvents();
    }
    const std::int64_t end = clock.now();
    QCoreApplication::processEvents();
    ASSERT_FALSE(window->busy());

    const double frame = frameMs();
    for (int r : {1, 3, 4, 5}) {
        SCOPED_TRACE(testing::Message() << "reel " << r);
        const std::vector<ReelFrame>& f = frames[r];
        ASSERT_GT(f.size(), 10u);
        // Frame n falls due n refresh intervals after the press.
        int offBeat = 0;
        std::int64_t previous = -1;
        for (const ReelFrame& x : f) {
            if (x.at >= end) break; // the rest, painted as the scroll ends
            const double n = std::round(static_cast<double>(x.at - t0) / frame);
            offBeat += std::abs(static_cast<double>(x.at - t0) - n * frame) > 0.5 + 1e-9;
            EXPECT_NE(x.at, previous) << "two paints in one frame";
            previous = x.at;
        }
        EXPECT_EQ(offBeat, 0);
        // A frame at every refresh until the reel rests, then no more.
        const std::int64_t rest = window->reelStrip(r)->top();
        std::size_t resting = 0;
        while (resting < f.size() && !(f[resting].topTwips == rest && f[resting].blurPixels == 0)) ++resting;
        ASSERT_LT(resting, f.size()) << "never drawn at its rest";
        EXPECT_EQ(resting + 1, f.size()) << "repainted at its rest";
        EXPECT_EQ(static_cast<double>(resting), std::round(static_cast<double>(f[resting].at - t0) / frame));
    }
    EXPECT_TRUE(frames[2].empty()) << "the held reel was repainted " << frames[2].size() << " times";
}

// The blur itself: a box along the strip, whatever its length.
TEST(VerticalBoxBlurTest, EachRowIsTheMeanOfTheRowsAroundIt) {
    QImage stripes(3, 40, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, y % 10 < 5 ? qRgb(250, 20 * x, 0) : qRgb(0, 0, 200));
    for (int length : {1, 2, 5, 10, 13, 60}) {
        SCOPED_TRACE(length);
        const QImage out = machine::verticalBoxBlur(stripes, length);
        ASSERT_EQ(out.size(), stripes.size());
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                double r = 0, b = 0, a = 0;
                for (int row = y - length / 2; row < y - length / 2 + length; ++row) {
                    if (row < 0 || row >= stripes.height()) continue;
                    const QRgb v = stripes.pixel(x, row);
                    r += qRed(v), b += qBlue(v), a += qAlpha(v);
                }
                const QRgb v = out.pixel(x, y);
                EXPECT_NEAR(qRed(v), r / length, 0.51);
                EXPECT_NEAR(qBlue(v), b / length, 0.51);
                EXPECT_NEAR(qAlpha(v), a / length, 0.51);
            }
        }
        // The rows shown in a window alone: the same rows, past either end too.
        for (const auto& [first, rows] : {std::pair{0, 40}, {7, 12}, {30, 10}, {38, 2}}) {
            const QImage part = machine::verticalBoxBlur(stripes, length, first, rows);
            ASSERT_EQ(part.size(), QSize(3, rows));
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < 3; ++x) EXPECT_EQ(part.pixel(x, y), out.pixel(x, first + y)) << first << "+" << y;
        }
    }
    // An opaque picture blurs alike whether it says so or not.
    EXPECT_EQ(machine::verticalBoxBlur(stripes.convertToFormat(QImage::Format_RGB32), 9),
              machine::verticalBoxBlur(stripes, 9));
}

} // namespace
} // namespace slots::test
