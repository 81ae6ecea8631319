// The payline display on virtual time: the winning-line flash tick by tick,
// choosing the lines played, and the payline view with its pointer drawing.

#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "machinefixture.h"
#include "timings.h"

namespace slots::test {
namespace {

using machine::LineSegment;

constexpr int kStands = 1; // the payout-level draw that lets any result stand
constexpr int kTick = machine::timings::kLineFlashTick;

// Stops (reels 1..5) found from the strip table:
// 2 3 2 1 1 on 15 lines - two Beverly Hills at the bottom of reels 1 and 2:
//   lines 3 and 7 win with two symbols each, nothing else among lines 1..15.
// 1 5 5 1 1 - three J across the middle: line 1 alone, three symbols.
// 1 1 1 1 1 - K, wild (reel 2 middle, cell 5), K: line 5 alone, three symbols.
// 2 5 4 1 1 - lines 4 and 19 win, nothing else.

struct Seg {
    int x1, y1, x2, y2;
};
struct TabledLine {
    std::vector<Seg> segs;
    QColor colour;
};

// The 25 paths as tabled for the machine, segment by segment.
const std::array<TabledLine, 26> kTable{{
    {},
    {{{870, 3825, 11160, 3825}}, QColor(0, 255, 255)},
    {{{870, 1920, 11160, 1920}}, QColor(0, 255, 0)},
    {{{870, 5750, 11160, 5750}}, QColor(255, 192, 192)},
    {{{6000, 5750, 870, 870}, {6000, 5750, 11160, 870}}, QColor(192, 0, 192)},
    {{{6000, 1920, 870, 6690}, {6000, 1920, 11160, 6690}}, QColor(0, 0, 255)},
    {{{720, 1450, 4000, 1450}, {4000, 1450, 6000, 3850}, {6000, 3850, 8000, 1450}, {8000, 1450, 11160, 1450}},
     QColor(192, 64, 0)},
    {{{870, 6200, 4000, 6200}, {4000, 6200, 6000, 3850}, {6000, 3850, 8000, 6200}, {8000, 6200, 11160, 6200}},
     QColor(255, 0, 0)},
    {{{870, 3000, 2000, 3000}, {2000, 3000, 4000, 1920}, {4000, 1920, 8000, 1920}, {8000, 1920, 9600, 3000},
      {9600, 3000, 11160, 3000}},
     QColor(192, 192, 255)},
    {{{870, 4600, 2000, 4600}, {2000, 4600, 4000, 5750}, {4000, 5750, 8000, 5750}, {8000, 5750, 9600, 4600},
      {9600, 4600, 11160, 4600}},
     QColor(0, 0, 192)},
    {{{870, 3350, 4000, 3350}, {4000, 3350, 6000, 1920}, {6000, 1920, 8000, 3350}, {8000, 3350, 11160, 3350}},
     QColor(255, 224, 192)},
    {{{870, 4300, 4000, 4300}, {4000, 4300, 6000, 5750}, {6000, 5750, 8000, 4300}, {8000, 4300, 11160, 4300}},
     QColor(255, 0, 255)},
    {{{870, 2200, 2000, 2200}, {2000, 2200, 4000, 3350}, {4000, 3350, 8000, 3350}, {8000, 3350, 9600, 2200},
      {9600, 2200, 11160, 2200}},
     QColor(0, 128, 128)},
    {{{870, 5450, 2000, 5450}, {2000, 5450, 4000, 4300}, {4000, 4300, 8000, 4300}, {8000, 4300, 9600, 5450},
      {9600, 5450, 11160, 5450}},
     QColor(192, 192, 0)},
    {{{870, 1420, 2000, 1420}, {2000, 1420, 4000, 3825}, {4000, 3825, 6000, 1860}, {6000, 1860, 8000, 3825},
      {8000, 3825, 10100, 1420}, {11160, 1420, 10100, 1420}},
     QColor(255, 192, 255)},
    {{{870, 3825, 2000, 3825}, {2000, 3825, 4000, 1860}, {4000, 1860, 6000, 3825}, {6000, 3825, 8000, 1860},
      {8000, 1860, 10100, 3825}, {10100, 3825, 11160, 2520}},
     QColor(128, 64, 64)},
    {{{870, 5750, 2000, 5750}, {4000, 3825, 2000, 5750}, {4000, 3825, 6000, 5750}, {6000, 5750, 8000, 3825},
      {8000, 3825, 10100, 5750}, {10100, 5750, 11160, 5750}},
     QColor(128, 0, 0)},
    {{{870, 3825, 2000, 3825}, {2000, 3825, 4000, 5750}, {4000, 5750, 6000, 3825}, {6000, 3825, 8000, 5750},
      {8000, 5750, 10100, 3825}, {10100, 3825, 11160, 5070}},
     QColor(0, 192, 192)},
    {{{870, 1920, 2000, 1920}, {2000, 1920, 4000, 5750}, {4000, 5750, 6000, 1860}, {6000, 1860, 8000, 5750},
      {8000, 5750, 10100, 1920}, {10100, 1920, 11160, 1920}},
     QColor(255, 128, 0)},
    {{{870, 6200, 2000, 6200}, {2000, 6200, 4000, 1860}, {4000, 1860, 6000, 5750}, {6000, 5750, 8000, 1860},
      {8000, 1860, 10100, 6200}, {10100, 6200, 11160, 6200}},
     QColor(255, 255, 0)},
    {{{870, 4300, 2000, 4300}, {2000, 4300, 4000, 1860}, {4000, 1860, 6000, 5750}, {6000, 5750, 8000, 1860},
      {8000, 1860, 10100, 4300}, {10100, 4300, 11160, 4300}},
     QColor(192, 0, 192)},
    {{{870, 3350, 2000, 3350}, {2000, 3350, 4000, 5750}, {4000, 5750, 6000, 1890}, {6000, 1890, 8000, 5750},
      {8000, 5750, 10100, 3350}, {10100, 3350, 11160, 3350}},
     QColor(192, 0, 192)},
    {{{870, 3000, 2000, 3000}, {2000, 3000, 4000, 1890}, {4000, 1890, 8000, 5750}, {8000, 5750, 10100, 3000},
      {10100, 3000, 11160, 3000}},
     QColor(192, 0, 192)},
    {{{870, 4600, 2000, 4600}, {2000, 4600, 4000, 5755}, {4000, 5750, 8000, 1890}, {8000, 1890, 10100, 4600},
      {10100, 4600, 11160, 4600}},
     QColor(192, 0, 192)},
    {{{870, 1920, 6000, 1920}, {6000, 1890, 11160, 6500}}, QColor(192, 0, 192)},
    {{{870, 5750, 6000, 5750}, {6000, 5750, 11160, 1100}}, QColor(192, 0, 192)},
}};

bool onPath(const LineSegment* s, const Seg& t) {
    return s->from() == QPoint(t.x1, t.y1) && s->to() == QPoint(t.x2, t.y2);
}

// What one tick left on the screen.
struct Shown {
    int line = 0;           // the line whose first segment Lineflash(1) carries
    bool segments = false;  // Lineflash(1) visible
    bool marker = false;    // that line's marker visible
    std::set<int> covered;  // highlight boxes shown
    friend bool operator==(const Shown&, const Shown&) = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "line " << s.line << (s.segments ? " drawn" : " hidden") << (s.marker ? ", marker shown" : ", marker hidden")
        << ", boxes {";
    for (int c : s.covered) *os << ' ' << c;
    *os << " }";
}

class PaylinesTest : public MachineTest {
protected:
    void start() {
        MachineTest::start(record(100000, 0));
        flash = window->timer(QStringLiteral("tmrlineflash"));
    }
    // A spin of one coin a line on the given stops, run until it settles.
    void spinOn(std::initializer_list<int> stops) {
        random.push(stops);
        random.push(kStands);
        spin(1);
    }
    // Runs the clock on to the next flash tick and reads the screen.
    Shown tick() {
        const auto before = window->presentation().autotick;
        clock.advance(kTick);
        EXPECT_EQ(window->presentation().autotick, before + 1) << "one tick every 150 ms";
        return shown();
    }
    Shown shown() const {
        Shown s;
        const LineSegment* first = window->lineSegment(1);
        for (int line = 1; line <= 25; ++line)
            if (onPath(first, kTable[line].segs[0])) s.line = line;
        s.segments = first->isVisible();
        if (s.line) s.marker = !window->marker(s.line)->isHidden();
        for (int cell = 1; cell <= 15; ++cell)
            if (!window->highlightBox(cell)->isHidden()) s.covered.insert(cell);
        return s;
    }
    void pointAt(int marker) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->marker(marker), &move);
    }
    std::vector<int> visibleSegments() const {
        std::vector<int> v;
        for (int i = 1; i <= 6; ++i)
            if (window->lineSegment(i)->isVisible()) v.push_back(i);
        return v;
    }
    QAction* menu(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }

    machine::ClockTimer* flash = nullptr;
};

// ---- The winning-line flash ----

TEST_F(PaylinesTest, WinsOnLinesThreeAndSevenFlashInTurnTheFirstLineHiddenAfterASpin) {
    start();
    window->lineButton(4)->click(); // 15 lines
    spinOn({2, 3, 2, 1, 1});
    const MachineState& m = game();
    ASSERT_EQ(m.winline[3], 3);
    ASSERT_EQ(m.winline[7], 7);
    ASSERT_EQ(m.linecount[3], 2);
    ASSERT_EQ(m.linecount[7], 2);
    ASSERT_TRUE(flash->isEnabled());
    ASSERT_EQ(window->presentation().flash.blink, 27) << "left so by the spin start";

    // Both lines count the bottom cells of reels 1 and 2 (boxes 3 and 4).
    const std::set<int> none, bottom{3, 4};
    const std::vector<Shown> expected{
        {3, false, true, none},  {3, false, true, none}, {7, true, false, bottom}, {7, false, true, none},
        {3, true, false, bottom}, {3, false, true, none}, {7, true, false, bottom}, {7, false, true, none},
    };
    std::vector<Shown> seen;
    for (std::size_t i = 0; i < expected.size(); ++i) seen.push_back(tick());
    EXPECT_EQ(seen, expected);

    // Drawn line 7 is red in the flash, with all four of its segments.
    clock.advance(kTick);
    EXPECT_EQ(shown().line, 3);
    clock.advance(kTick);
    clock.advance(kTick);
    ASSERT_EQ(shown().line, 7);
    ASSERT_TRUE(shown().segments);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(onPath(window->lineSegment(i), kTable[7].segs[i - 1])) << i;
        EXPECT_EQ(window->lineSegment(i)->colour(), QColor(255, 0, 0));
        EXPECT_TRUE(window->lineSegment(i)->isVisible());
    }
    EXPECT_FALSE(window->lineSegment(5)->isVisible());
}

TEST_F(PaylinesTest, EachTickWaitsItsPauseWithInputHeldAndTheNextTickFollowsIt) {
    start();
    spinOn({2, 5, 4, 1, 1}); // lines 4 and 19
    EXPECT_EQ(tick(), (Shown{4, false, true, {}}));
    EXPECT_TRUE(window->inputGate().isClosed()) << "the 150 ms after a tick hold the player's input";

    // A click during the pause waits for it, and is handled before the tick
    // that fell due meanwhile.
    QTest::mouseClick(window->lineButton(2), Qt::LeftButton); // 5 lines
    clock.advance(kTick - 1);
    EXPECT_EQ(window->presentation().autotick, 1) << "no tick inside the pause";
    EXPECT_EQ(game().linesplayed, 25) << "held during the pause";
    clock.advance(1);
    EXPECT_EQ(game().linesplayed, 5);
    EXPECT_EQ(window->presentation().autotick, 2);
    // The click left 16 in the blink phase; the tick made it 0.
    EXPECT_EQ(window->presentation().flash.blink, 0);
    EXPECT_EQ(shown(), (Shown{4, false, true, {}}));
    // With 25 lines line 19 would come next; with 5, line 4 again, drawn.
    EXPECT_EQ(tick(), (Shown{4, true, false, {1, 5, 9}}));

    // One line played, and line 1 has not won: the next tick stops the flash.
    window->lineButton(1)->click();
    clock.advance(kTick);
    EXPECT_EQ(window->presentation().autotick, 4);
    EXPECT_FALSE(flash->isEnabled());
    clock.advance(10 * kTick);
    EXPECT_EQ(window->presentation().autotick, 4) << "a stopped flash counts no more";
    EXPECT_FALSE(window->inputGate().isClosed());
}

TEST_F(PaylinesTest, AThreeSymbolLineTouchesOnlyReelsOneToThreeAndBlinksBothMarkersOfLineOne) {
    start();
    spinOn({1, 5, 5, 1, 1});
    ASSERT_EQ(game().winline[1], 1);
    ASSERT_EQ(game().linecount[1], 3);
    // The middle cells of reels 4 and 5 are shown by something else; the
    // flash of a three-symbol line must leave them as they are.
    window->highlightBox(11)->show();
    const std::set<int> covered{2, 5, 8, 11}, uncovered{11};
    std::vector<std::pair<Shown, bool>> seen;
    for (int i = 0; i < 6; ++i) {
        const Shown s = tick();
        seen.push_back({s, !window->marker(26)->isHidden()});
    }
    // One winning line: hidden twice after the spin, then drawn and hidden in turn.
    const std::vector<std::pair<Shown, bool>> expected{
        {{1, false, true, uncovered}, true}, {{1, false, true, uncovered}, true},
        {{1, true, false, covered}, false},  {{1, false, true, uncovered}, true},
        {{1, true, false, covered}, false},  {{1, false, true, uncovered}, true},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(window->highlightBox(14)->isHidden());
}

TEST_F(PaylinesTest, ACountedWildStaysCoveredOnBothTicksOfItsLine) {
    start();
    spinOn({1, 1, 1, 1, 1});
    ASSERT_EQ(game().winline[5], 5);
    ASSERT_EQ(game().linecount[5], 3);
    ASSERT_EQ(game().tables.wildcell[2], 5);
    std::vector<std::set<int>> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(tick().covered);
    // Cells of line 5 on reels 1 to 3: 3 (bottom), 5 (the wild), 7 (top).
    EXPECT_EQ(seen, (std::vector<std::set<int>>{{5}, {5}, {3, 5, 7}, {5}}));
}

TEST_F(PaylinesTest, ChoosingFewerLinesDuringTheFlashPresentsOnlyLinesUpToTheNewCount) {
    start();
    spinOn({2, 5, 4, 1, 1});
    ASSERT_EQ(game().winline[4], 4);
    ASSERT_EQ(game().winline[19], 19);
    tick();
    tick();
    const Shown nineteen = tick();
    ASSERT_EQ(nineteen.line, 19);
    ASSERT_TRUE(nineteen.segments);
    ASSERT_EQ(visibleSegments(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    window->lineButton(2)->click(); // 5 lines
    EXPECT_EQ(game().linesplayed, 5);
    EXPECT_EQ(window->presentation().flash.blink, 16);
    EXPECT_TRUE(shown().covered.empty()) << "the boxes go at once";
    EXPECT_TRUE(flash->isEnabled()) << "the flash goes on";

    std::vector<Shown> seen;
    for (int i = 0; i < 6; ++i) seen.push_back(tick());
    const std::set<int> none, line4{1, 5, 9};
    EXPECT_EQ(seen, (std::vector<Shown>{{4, false, true, none},
                                        {4, false, true, none},
                                        {4, true, false, line4},
                                        {4, false, true, none},
                                        {4, true, false, line4},
                                        {4, false, true, none}}));
    // Line 4 has two segments; line 19's last four stay where they were.
    EXPECT_EQ(visibleSegments(), (std::vector<int>{3, 4, 5, 6}));
    for (int i = 3; i <= 6; ++i) EXPECT_TRUE(onPath(window->lineSegment(i), kTable[19].segs[i - 1])) << i;
    EXPECT_TRUE(onPath(window->lineSegment(2), kTable[4].segs[1]));

    // The next spin clears what is left.
    spinOn({2, 6, 1, 1, 1});
    EXPECT_TRUE(visibleSegments().empty());
}

// ---- Choosing the lines ----

TEST_F(PaylinesTest, EachPaylineButtonSetsTheLinesAndRepaintsTheMarkers) {
    start();
    const machine::PictureList& pics = window->markerPictures();
    ASSERT_EQ(pics.count(), 50);
    const int counts[6] = {0, 1, 5, 10, 15, 25};
    for (int button : {5, 1, 3, 3, 2, 4, 5}) {
        window->highlightBox(7)->show();
        window->lineButton(button)->click();
        const int played = counts[button];
        EXPECT_EQ(game().linesplayed, played);
        EXPECT_EQ(window->presentation().flash.blink, 16);
        EXPECT_TRUE(window->highlightBox(7)->isHidden());
        for (int k = 1; k <= 25; ++k) {
            const int picture = k <= played ? k : k + 25;
            EXPECT_EQ(window->marker(k)->pixmap().toImage(), pics.picture(picture).toImage())
                << "button " << button << " marker " << k;
            EXPECT_FALSE(window->marker(k)->isHidden());
            EXPECT_FALSE(window->marker(k)->isEnabled());
        }
        EXPECT_EQ(window->marker(26)->pixmap().toImage(), pics.picture(1).toImage());
    }
    EXPECT_TRUE(sound.empty()) << "no sound of its own";
}

TEST_F(PaylinesTest, TheMarkersStandAtTheirTabledPlaces) {
    start();
    constexpr int tops[13] = {720, 1200, 1680, 2160, 2640, 3120, 3600, 4080, 4560, 5040, 5520, 6000, 6480};
    constexpr int left[13] = {4, 6, 2, 12, 8, 10, 1, 11, 9, 13, 3, 7, 5};
    constexpr int right[13] = {25, 14, 18, 15, 22, 21, 26, 20, 23, 17, 16, 19, 24};
    std::set<int> placed;
    for (int row = 0; row < 13; ++row) {
        for (auto [marker, x] : {std::pair{left[row], 130}, std::pair{right[row], 11150}}) {
            const QWidget* m = window->marker(marker);
            // Twips to pixels, rounded: 130 -> 9, 11150 -> 743, 720 -> 48 ...
            EXPECT_EQ(m->pos(), QPoint((x + 7) / 15, (tops[row] + 7) / 15)) << "marker " << marker;
            EXPECT_EQ(m->size(), QSize(45, 25)) << "marker " << marker;
            EXPECT_EQ(m->parentWidget(), window->surface());
            placed.insert(marker);
        }
    }
    EXPECT_EQ(placed.size(), 26u);
}

// ---- The payline view ----

TEST_F(PaylinesTest, PointingAtEachMarkerInTheViewDrawsItsTabledPath) {
    start();
    window->lineButton(1)->click(); // every line can be shown, whatever is played
    menu("Mnupaylines")->trigger();
    for (int marker = 1; marker <= 26; ++marker) {
        const int line = marker == 26 ? 1 : marker;
        const TabledLine& t = kTable[line];
        const QColor colour = line == 7 ? QColor(0, 0, 0) : t.colour;
        pointAt(marker);
        const int n = static_cast<int>(t.segs.size());
        for (int i = 1; i <= 6; ++i) {
            const LineSegment* s = window->lineSegment(i);
            EXPECT_EQ(s->isVisible(), i <= n) << "marker " << marker << " segment " << i;
            if (i > n) continue;
            EXPECT_TRUE(onPath(s, t.segs[i - 1])) << "marker " << marker << " segment " << i;
            EXPECT_EQ(s->colour(), colour) << "marker " << marker;
            EXPECT_EQ(s->widthPixels(), 10);
        }
    }
    // From a six-segment line to line 2: one segment left, on line 2's path.
    pointAt(17);
    pointAt(2);
    EXPECT_EQ(visibleSegments(), std::vector<int>{1});
    EXPECT_TRUE(onPath(window->lineSegment(1), kTable[2].segs[0]));
}

TEST_F(PaylinesTest, MarkersIgnoreThePointerOutsideTheView) {
    start();
    pointAt(14);
    EXPECT_TRUE(visibleSegments().empty());
    menu("Mnupaylines")->trigger();
    pointAt(14);
    EXPECT_EQ(visibleSegments().size(), 6u);
    window->findChild<QAbstractButton*>(QStringLiteral("Btnreturn2game"))->click();
    EXPECT_TRUE(visibleSegments().empty()) << "leaving the view hides the line";
    pointAt(14);
    EXPECT_TRUE(visibleSegments().empty());
}

// Every action that ends the flash takes the last drawn line with it: no
// segment stays in the gaps between the reels and every marker is back. The
// flash also ends by itself when the lines chosen leave no winning line.
TEST_F(PaylinesTest, WhateverStopsTheFlashLeavesNoLineBehind) {
    enum class Action { Spin, Gamble, PaylineView, FewerLines };
    const std::pair<Action, const char*> actions[] = {
        {Action::Spin, "a new spin"},
        {Action::Gamble, "the gamble"},
        {Action::PaylineView, "the payline view"},
        {Action::FewerLines, "one line chosen"},
    };
    for (const auto& [action, name] : actions) {
        SCOPED_TRACE(name);
        start();
        spinOn({2, 5, 4, 1, 1}); // lines 4 and 19 win
        Shown s = shown();
        for (int t = 0; t < 40 && !(s.line == 19 && s.segments && !s.marker); ++t) s = tick();
        ASSERT_TRUE(s.line == 19 && s.segments && !s.marker) << "line 19 drawn with its marker hidden";

        switch (action) {
        case Action::Spin:
            random.push({2, 6, 1, 1, 1, kStands});
            window->betButton(1)->click();
            break;
        case Action::Gamble:
            control<QAbstractButton>(QStringLiteral("doublebutton"))->click();
            ASSERT_EQ(engine().phase(), Phase::Gamble);
            break;
        case Action::PaylineView:
            menu("Mnupaylines")->trigger();
            ASSERT_EQ(engine().phase(), Phase::PaylineView);
            break;
        case Action::FewerLines:
            window->lineButton(1)->click();
            ASSERT_EQ(game().linesplayed, 1);
            tick();
            break;
        }
        // At once, and still after the clock runs on.
        for (int look = 0; look < 2; ++look) {
            EXPECT_FALSE(flash->isEnabled());
            EXPECT_TRUE(visibleSegments().empty());
            for (int k = 1; k <= 26; ++k) EXPECT_FALSE(window->marker(k)->isHidden()) << "marker " << k;
            clock.advance(10 * kTick);
        }
        // Back to play, so the next case starts on a machine with nothing owed.
        if (action == Action::Gamble) control<QAbstractButton>(QStringLiteral("cancelbet"))->click();
        if (action == Action::PaylineView) control<QAbstractButton>(QStringLiteral("Btnreturn2game"))->click();
        runUntilSettled();
        ASSERT_EQ(engine().phase(), Phase::Idle);
    }
}

TEST_F(PaylinesTest, TheViewHidesTheGameAndTheReturnRestoresIt) {
    start();
    spinOn({1, 5, 5, 1, 1}); // line 1 wins: the flash runs
    tick();
    tick();
    tick(); // line 1 drawn, its boxes shown
    ASSERT_FALSE(shown().covered.empty());
    machine::ClockTimer* autospin = window->timer(QStringLiteral("tmrautospin"));
    window->betButton(3)->setEnabled(false);
    window->lineButton(2)->setEnabled(false);
    control(QStringLiteral("notes"))->setEnabled(false);
    control(QStringLiteral("autoplayon"))->setEnabled(false);

    auto* back = control<QAbstractButton>(QStringLiteral("Btnreturn2game"));
    ASSERT_TRUE(back->isHidden());
    const auto loopindex = window->presentation().flash.line;
    menu("Mnupaylines")->trigger();

    EXPECT_FALSE(flash->isEnabled());
    EXPECT_TRUE(visibleSegments().empty());
    for (int reel = 1; reel <= 5; ++reel) EXPECT_TRUE(window->reelWindow(reel)->isHidden());
    for (int k = 1; k <= 26; ++k) {
        EXPECT_TRUE(window->marker(k)->isEnabled());
        EXPECT_FALSE(window->marker(k)->isHidden());
    }
    for (int cell = 1; cell <= 15; ++cell) EXPECT_TRUE(window->highlightBox(cell)->isHidden());
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(window->betButton(k)->isHidden());
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(window->lineButton(k)->isHidden());
    for (const char* name : {"COINSIN", "doublebutton", "notes", "autoplayon", "autoplayoff"})
        EXPECT_TRUE(control(QString::fromLatin1(name))->isHidden()) << name;
    for (const char* name : {"mnuplayer", "mnuabout", "mnuptble", "Mnupaylines"})
        EXPECT_FALSE(menu(name)->isVisible()) << name;
    EXPECT_TRUE(menu("mnuexit")->isVisible());
    EXPECT_FALSE(back->isHidden());
    EXPECT_EQ(back->text(),
              QStringLiteral("Move Mouse Curser Over Line Markers To View PayLines ( CLICK TO RETURN TO GAME )"));
    // Time runs on in the view without any flash.
    const auto autotick = window->presentation().autotick;
    clock.advance(20 * kTick);
    EXPECT_EQ(window->presentation().autotick, autotick);
    // The keys do not spin in the view.
    EXPECT_FALSE(window->keyPreview());
    const auto games = player().games;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Space);
    clock.advance(kTick);
    EXPECT_FALSE(window->busy());
    EXPECT_EQ(player().games, games);

    pointAt(19);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_TRUE(back->isHidden());
    EXPECT_TRUE(flash->isEnabled());
    EXPECT_FALSE(autospin->isEnabled()) << "autoplay is off";
    EXPECT_TRUE(visibleSegments().empty());
    for (int reel = 1; reel <= 5; ++reel) EXPECT_FALSE(window->reelWindow(reel)->isHidden());
    for (int k = 1; k <= 26; ++k) {
        EXPECT_FALSE(window->marker(k)->isEnabled());
        EXPECT_FALSE(window->marker(k)->isHidden());
    }
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(window->betButton(k)->isVisible() && window->betButton(k)->isEnabled());
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(window->lineButton(k)->isVisible() && window->lineButton(k)->isEnabled());
    for (const char* name : {"COINSIN", "notes"})
        EXPECT_TRUE(control(QString::fromLatin1(name))->isVisible() && control(QString::fromLatin1(name))->isEnabled())
            << name;
    EXPECT_TRUE(control(QStringLiteral("doublebutton"))->isVisible());
    EXPECT_TRUE(control(QStringLiteral("autoplayon"))->isVisible());
    EXPECT_TRUE(control(QStringLiteral("autoplayon"))->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("autoplayoff"))->isHidden());
    for (const char* name : {"mnuplayer", "mnuabout", "mnuptble", "Mnupaylines"}) EXPECT_TRUE(menu(name)->isVisible());

    EXPECT_TRUE(window->keyPreview());
    // The presentation continues where it stopped.
    EXPECT_EQ(window->presentation().flash.line, loopindex);
    const Shown next = tick();
    EXPECT_EQ(next.line, 1);
}

TEST_F(PaylinesTest, LeavingTheViewAfterALosingSpinStartsAFlashThatStopsAtOnce) {
    start();
    spinOn({2, 6, 1, 1, 1});
    ASSERT_FALSE(flash->isEnabled());
    menu("Mnupaylines")->trigger();
    control<QAbstractButton>(QStringLiteral("Btnreturn2game"))->click();
    EXPECT_TRUE(flash->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("autoplayon"))->isVisible());
    EXPECT_TRUE(control(QStringLiteral("autoplayoff"))->isHidden());
    EXPECT_FALSE(window->timer(QStringLiteral("tmrautospin"))->isEnabled());
    const auto autotick = window->presentation().autotick;
    clock.advance(kTick);
    EXPECT_EQ(window->presentation().autotick, autotick + 1);
    EXPECT_FALSE(flash->isEnabled());
    EXPECT_TRUE(visibleSegments().empty());
    EXPECT_TRUE(shown().covered.empty());
    EXPECT_FALSE(window->inputGate().isClosed()) << "no pause after a tick that stops";
}

} // namespace
} // namespace slots::test
