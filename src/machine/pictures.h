#pragma once
// The numbering of the machine's picture lists.

namespace slots::machine::pictures {

// linepics: picture k is marker k of a played line, k + 25 the same number greyed.
inline constexpr int kMarkerPictures = 50;
constexpr int markerPicture(int line, bool played) { return played ? line : line + 25; }

// ImageList1: the scatter's frames 1..11 (the animation shows 1..10) and the
// plain reel ground every highlight box gets at a spin's start.
inline constexpr int kScatterFramePictures = 12;
inline constexpr int kRestingTile = 12;

// ImageList2: the wild's frames 1..8 and the multiplier badges 9..24.
inline constexpr int kWildFramePictures = 24;

// imagelistcards: the ace of suit c (1..4), the card back, the suit icon of c.
inline constexpr int kCardPictures = 9;
constexpr int cardFace(int suit) { return suit; }
inline constexpr int kCardBack = 5;
constexpr int suitIcon(int suit) { return suit + 5; }

} // namespace slots::machine::pictures
