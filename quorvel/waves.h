// The wave schedule (countdown, spawning, bonus and unlocks) and the banner across the screen.
#pragma once
#include <cstdint>
#include <string>

namespace quorvel {

// One frame of the wave schedule.
void UpdateWellen();

// Shows Str as the banner, fully opaque, holding for iZeit ms before it fades.
void Message(const std::string& Str, int32_t iZeit);

// Draws and fades the banner.
void UpdateMessage();

}  // namespace quorvel
