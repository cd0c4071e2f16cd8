#pragma once
// The neon night palette shared by all of the game's art.
#include "platform/render/pixel_canvas.h"

namespace skyswing::art {

inline const platform::Color kNight = platform::Hex(0x0b0620);
inline const platform::Color kDusk = platform::Hex(0x2a0f4a);
inline const platform::Color kHaze = platform::Hex(0x6a1b63);
inline const platform::Color kMagenta = platform::Hex(0xff3cac);
inline const platform::Color kCyan = platform::Hex(0x2de2e6);
inline const platform::Color kPurple = platform::Hex(0x9d4edd);
inline const platform::Color kGreen = platform::Hex(0x39ff14);
inline const platform::Color kWhite = platform::Hex(0xffffff);
inline const platform::Color kAmber = platform::Hex(0xffc857);
inline const platform::Color kInk = platform::Hex(0x120a26);
inline const platform::Color kRed = platform::Hex(0xff2850);
// The lights in the city's windows.
inline const platform::Color kWindowColours[] = {platform::Hex(0xffd27a), platform::Hex(0x2de2e6),
                                                 platform::Hex(0xff3cac), platform::Hex(0xfff3d6),
                                                 platform::Hex(0x9d4edd)};

}  // namespace skyswing::art
