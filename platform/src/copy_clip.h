// Copies too large for SDL's software renderer to make whole: it makes the whole scaled region
// and the whole turned box of a copy before it clips them to the screen, so one copy drawn large
// enough takes gigabytes. Such copies are drawn here, only the part that lands on the screen,
// with that renderer's own arithmetic. Also copies that renderer would cut at the clip rectangle
// before it scales them.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::render {

// On SDL's software renderer: draws the part that lands inside the clip rectangle of a copy SDL
// would make more than LargestSoftwareCopy() pixels for, as SDL_RenderCopyExF(r, t, &src, &dst,
// angle, &centre, flip) would draw that part (SDL_RenderCopyF where angle and flip turn nothing),
// and returns true; false, having drawn nothing, for every other copy and on other renderers.
// Such a copy is never left to SDL: where its part cannot be drawn (a render target or a render
// scale of SDL's own, sides beyond 2^28, no texture to be had) it returns true having drawn
// nothing.
// NOTE: the GPU renderers draw a copy as two triangles clipped pixel by pixel and make nothing
// of its size: they need no cut.
bool DrawClippedCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst,
                     double angle, SDL_FPoint centre, int flip);

// SDL's software renderer scales a copy that reaches past the screen whole before it blits it,
// clipped, but scales only the part inside of one that lies on the screen across the clip
// rectangle, from the part of the region it rounds that to: its pixels there shift against those
// of the same copy elsewhere, and change as the copy moves. Such copies are drawn whole, as SDL
// draws those across the screen's edge, so that a copy looks the same wherever a viewport cuts it.
// True for an unturned copy of region src of t scaled to dst that SDL would cut so.
bool ScaledAcrossClip(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst);
// Draws such a copy as SDL draws one across the screen's edge; false, having drawn nothing, where
// it cannot (a render target, a viewport or scale of SDL's own, no texture to be had).
bool DrawScaledWhole(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst);

// Pixels SDL may make for one copy: a few screens (the pixels the renderer covers) or, on a small
// screen, 4 Mi. SetLargestSoftwareCopy overrides it for tests (0 restores it).
int64_t LargestSoftwareCopy();
void SetLargestSoftwareCopy(int64_t pixels);
// Copies drawn here so far.
uint64_t ClippedCopies();

// Fills `pixels` with `part` (inside the region) of a region SDL scaled before turning it; false
// where they cannot be had.
using RegionPart = std::function<bool(const SDL_Rect& part, std::vector<uint32_t>& pixels)>;

// The pixels of `part` of the box `at` (SoftwareTurnBox's) that TurnLikeSoftwareRenderer would
// give for the w x h region, reading of the region only what that part shows: for a box too large
// to hold. Transparent where the region does not reach.
void TurnPartLikeSoftwareRenderer(const RegionPart& region, int w, int h, double angle,
                                  SDL_FPoint centre, int flip, bool smooth, const SDL_Rect& at,
                                  const SDL_Rect& part, std::vector<uint32_t>& turned);

}  // namespace platform::render
