#pragma once
// Window positions, sizes and column widths in the program's files are in twips: 15 to a
// pixel at 96 dots per inch.

namespace korvel {

inline constexpr int TwipsPerPixel = 15;

} // namespace korvel
