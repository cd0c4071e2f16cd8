#pragma once
// The neon night palette: the art drawn in code and the UI's labels take their colours from it.
#include "platform/render/pixel_canvas.h"

namespace skyswing::palette {

inline constexpr platform::Color kNight = platform::Hex(0x0b0620);
inline constexpr platform::Color kDusk = platform::Hex(0x2a0f4a);
inline constexpr platform::Color kHaze = platform::Hex(0x6a1b63);
inline constexpr platform::Color kMagenta = platform::Hex(0xff3cac);
inline constexpr platform::Color kCyan = platform::Hex(0x2de2e6);
inline constexpr platform::Color kPurple = platform::Hex(0x9d4edd);
inline constexpr platform::Color kGreen = platform::Hex(0x39ff14);
inline constexpr platform::Color kWhite = platform::Hex(0xffffff);
inline constexpr platform::Color kAmber = platform::Hex(0xffc857);
inline constexpr platform::Color kInk = platform::Hex(0x120a26);
inline constexpr platform::Color kRed = platform::Hex(0xff2850);
// The lights in the city's windows.
inline constexpr platform::Color kWindowColours[] = {platform::Hex(0xffd27a), platform::Hex(0x2de2e6),
                                                 platform::Hex(0xff3cac), platform::Hex(0xfff3d6),
                                                 platform::Hex(0x9d4edd)};

}  // namespace skyswing::palette
