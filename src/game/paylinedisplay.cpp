#include "paylinedisplay.h"

#include "checked.h"

namespace slots {

MarkerPlace markerPlace(int marker) {
    // Both columns run from top 720 down in steps of 480.
    constexpr int left[13] = {4, 6, 2, 12, 8, 10, 1, 11, 9, 13, 3, 7, 5};
    constexpr int right[13] = {25, 14, 18, 15, 22, 21, 26, 20, 23, 17, 16, 19, 24};
    for (int i = 0; i < 13; ++i) {
        if (left[i] == marker) return {kMarkerLeftColumn, 720 + 480 * i};
        if (right[i] == marker) return {kMarkerRightColumn, 720 + 480 * i};
    }
    return {};
}

FlashFrame lineFlashTick(LineFlash& flash, std::int16_t& autotick, const MachineState& m) {
    FlashFrame f;
    f.cell.fill(-1);
    checkedAdd(autotick, 1);

    const int played = m.linesplayed < kLines ? m.linesplayed : kLines;
    int winning = 0;
    for (int k = 1; k <= played; ++k) winning += m.winline[k] >= 1;
    if (winning == 0) {
        f.stop = true;
        return f;
    }

    checkedAdd(flash.phase, 4);
    checkedAdd(flash.blink, 1);

    // The count above guarantees a winning line in 1..played, so this ends.
    for (;;) {
        if (flash.line > m.linesplayed || flash.line < 0) {
            flash.line = 1;
            flash.phase = 1;
        }
        if (flash.line > kLines || m.winline[flash.line] == 0) {
            ++flash.line;
            flash.phase = 1;
        } else if (flash.phase >= 6) {
            ++flash.line;
            flash.phase = 1;
        } else {
            break;
        }
    }

    if (flash.blink > 1) flash.blink = 0;
    if (flash.phase == 5) flash.blink = 0;

    f.line = m.winline[flash.line];
    f.segmentsVisible = flash.blink != 0;
    f.markerVisible = flash.blink != 1;

    const int count = m.linecount[flash.line];
    if (count >= 2 && count <= 5) {
        for (int reel = 1; reel <= count; ++reel) {
            const int cell = paylineCell(f.line, reel);
            if (cell == 0) continue;
            const bool wild = reel >= 2 && reel <= 4 && cell == m.tables.wildcell[reel];
            f.cell[cell] = wild || flash.blink != 0 ? 1 : 0;
        }
    }
    return f;
}

} // namespace slots
