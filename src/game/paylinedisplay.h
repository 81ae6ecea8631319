#pragma once
// What the payline display shows: the drawn path of each line, the places of
// the line markers, and the steps of the winning-line flash. Geometry is in
// twips of the machine window's client area.

#include <array>
#include <cstdint>

#include "machinestate.h"

namespace slots {

struct Rgb {
    std::uint8_t r, g, b;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

struct Segment {
    int x1, y1, x2, y2;
    friend constexpr bool operator==(const Segment&, const Segment&) = default;
};

struct PaylinePath {
    int segments = 0;              // 1..6
    std::array<Segment, 6> seg{};  // segment i goes to Lineflash(i + 1)
    Rgb flash{};                   // colour in the winning-line flash
    Rgb pointer{};                 // colour when drawn for the pointer
};

namespace detail {
inline constexpr std::array<PaylinePath, 26> kPaylinePaths{{
    {},
    {1, {{{870, 3825, 11160, 3825}}}, {0, 255, 255}, {0, 255, 255}}, // 1
    {1, {{{870, 1920, 11160, 1920}}}, {0, 255, 0}, {0, 255, 0}}, // 2
    {1, {{{870, 5750, 11160, 5750}}}, {255, 192, 192}, {255, 192, 192}}, // 3
    {2, {{{6000, 5750, 870, 870}, {6000, 5750, 11160, 870}}}, {192, 0, 192}, {192, 0, 192}}, // 4
    {2, {{{6000, 1920, 870, 6690}, {6000, 1920, 11160, 6690}}}, {0, 0, 255}, {0, 0, 255}}, // 5
    {4, {{{720, 1450, 4000, 1450}, {4000, 1450, 6000, 3850}, {6000, 3850, 8000, 1450}, {8000, 1450, 11160, 1450}}}, {192, 64, 0}, {192, 64, 0}}, // 6
    {4, {{{870, 6200, 4000, 6200}, {4000, 6200, 6000, 3850}, {6000, 3850, 8000, 6200}, {8000, 6200, 11160, 6200}}}, {255, 0, 0}, {0, 0, 0}}, // 7
    {5, {{{870, 3000, 2000, 3000}, {2000, 3000, 4000, 1920}, {4000, 1920, 8000, 1920}, {8000, 1920, 9600, 3000}, {9600, 3000, 11160, 3000}}}, {192, 192, 255}, {192, 192, 255}}, // 8
    {5, {{{870, 4600, 2000, 4600}, {2000, 4600, 4000, 5750}, {4000, 5750, 8000, 5750}, {8000, 5750, 9600, 4600}, {9600, 4600, 11160, 4600}}}, {0, 0, 192}, {0, 0, 192}}, // 9
    {4, {{{870, 3350, 4000, 3350}, {4000, 3350, 6000, 1920}, {6000, 1920, 8000, 3350}, {8000, 3350, 11160, 3350}}}, {255, 224, 192}, {255, 224, 192}}, // 10
    {4, {{{870, 4300, 4000, 4300}, {4000, 4300, 6000, 5750}, {6000, 5750, 8000, 4300}, {8000, 4300, 11160, 4300}}}, {255, 0, 255}, {255, 0, 255}}, // 11
    {5, {{{870, 2200, 2000, 2200}, {2000, 2200, 4000, 3350}, {4000, 3350, 8000, 3350}, {8000, 3350, 9600, 2200}, {9600, 2200, 11160, 2200}}}, {0, 128, 128}, {0, 128, 128}}, // 12
    {5, {{{870, 5450, 2000, 5450}, {2000, 5450, 4000, 4300}, {4000, 4300, 8000, 4300}, {8000, 4300, 9600, 5450}, {9600, 5450, 11160, 5450}}}, {192, 192, 0}, {192, 192, 0}}, // 13
    {6, {{{870, 1420, 2000, 1420}, {2000, 1420, 4000, 3825}, {4000, 3825, 6000, 1860}, {6000, 1860, 8000, 3825}, {8000, 3825, 10100, 1420}, {11160, 1420, 10100, 1420}}}, {255, 192, 255}, {255, 192, 255}}, // 14
    {6, {{{870, 3825, 2000, 3825}, {2000, 3825, 4000, 1860}, {4000, 1860, 6000, 3825}, {6000, 3825, 8000, 1860}, {8000, 1860, 10100, 3825}, {10100, 3825, 11160, 2520}}}, {128, 64, 64}, {128, 64, 64}}, // 15
    {6, {{{870, 5750, 2000, 5750}, {4000, 3825, 2000, 5750}, {4000, 3825, 6000, 5750}, {6000, 5750, 8000, 3825}, {8000, 3825, 10100, 5750}, {10100, 5750, 11160, 5750}}}, {128, 0, 0}, {128, 0, 0}}, // 16
    {6, {{{870, 3825, 2000, 3825}, {2000, 3825, 4000, 5750}, {4000, 5750, 6000, 3825}, {6000, 3825, 8000, 5750}, {8000, 5750, 10100, 3825}, {10100, 3825, 11160, 5070}}}, {0, 192, 192}, {0, 192, 192}}, // 17
    {6, {{{870, 1920, 2000, 1920}, {2000, 1920, 4000, 5750}, {4000, 5750, 6000, 1860}, {6000, 1860, 8000, 5750}, {8000, 5750, 10100, 1920}, {10100, 1920, 11160, 1920}}}, {255, 128, 0}, {255, 128, 0}}, // 18
    {6, {{{870, 6200, 2000, 6200}, {2000, 6200, 4000, 1860}, {4000, 1860, 6000, 5750}, {6000, 5750, 8000, 1860}, {8000, 1860, 10100, 6200}, {10100, 6200, 11160, 6200}}}, {255, 255, 0}, {255, 255, 0}}, // 19
    {6, {{{870, 4300, 2000, 4300}, {2000, 4300, 4000, 1860}, {4000, 1860, 6000, 5750}, {6000, 5750, 8000, 1860}, {8000, 1860, 10100, 4300}, {10100, 4300, 11160, 4300}}}, {192, 0, 192}, {192, 0, 192}}, // 20
    {6, {{{870, 3350, 2000, 3350}, {2000, 3350, 4000, 5750}, {4000, 5750, 6000, 1890}, {6000, 1890, 8000, 5750}, {8000, 5750, 10100, 3350}, {10100, 3350, 11160, 3350}}}, {192, 0, 192}, {192, 0, 192}}, // 21
    {5, {{{870, 3000, 2000, 3000}, {2000, 3000, 4000, 1890}, {4000, 1890, 8000, 5750}, {8000, 5750, 10100, 3000}, {10100, 3000, 11160, 3000}}}, {192, 0, 192}, {192, 0, 192}}, // 22
    {5, {{{870, 4600, 2000, 4600}, {2000, 4600, 4000, 5755}, {4000, 5750, 8000, 1890}, {8000, 1890, 10100, 4600}, {10100, 4600, 11160, 4600}}}, {192, 0, 192}, {192, 0, 192}}, // 23
    {2, {{{870, 1920, 6000, 1920}, {6000, 1890, 11160, 6500}}}, {192, 0, 192}, {192, 0, 192}}, // 24
    {2, {{{870, 5750, 6000, 5750}, {6000, 5750, 11160, 1100}}}, {192, 0, 192}, {192, 0, 192}}, // 25
}};
} // namespace detail

// Path of line 1..25; an empty path (no segments) for anything else.
inline const PaylinePath& paylinePath(int line) {
    return line >= 1 && line <= kLines ? detail::kPaylinePaths[line] : detail::kPaylinePaths[0];
}

inline constexpr int kMarkers = 26;
inline constexpr int kMarkerLeftColumn = 130;
inline constexpr int kMarkerRightColumn = 11150;

struct MarkerPlace {
    int left = 0, top = 0;
};
// Top-left corner of marker 1..26 (marker 26 is line 1's second marker).
MarkerPlace markerPlace(int marker);
// The line a marker draws: k for 1..25, 1 for 26, 0 otherwise.
constexpr int lineOfMarker(int marker) {
    return marker >= 1 && marker <= kLines ? marker : marker == kMarkers ? 1 : 0;
}

// One tick of the winning-line flash, as state changes for the window to show.
struct FlashFrame {
    bool stop = false;     // no played line won: stop the timer, draw nothing
    int line = 0;          // line presented
    bool segmentsVisible = false;
    bool markerVisible = false; // lin(line), and lin(26) for line 1
    // Highlight box visibility per cell 1..15: -1 untouched, 0 hidden, 1 shown.
    std::array<std::int8_t, kCells + 1> cell{};
};

// Where the winning-line flash stands between two ticks.
struct LineFlash {
    std::int16_t line = 0;  // the line presented; the evaluation leaves it one past the played lines
    std::int16_t phase = 0; // 1 on a line's first tick, 5 on its second
    std::int16_t blink = 0; // 1: segments and boxes shown, marker hidden; 0: the other way.
                            // A spin start leaves it at 27, a line choice at 16.
};

// Advances the flash by one tick over the winning lines of the last spin,
// counting the tick into autotick.
FlashFrame lineFlashTick(LineFlash& flash, std::int16_t& autotick, const MachineState& m);

} // namespace slots
