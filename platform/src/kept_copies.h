// The store of kept copies (turned, scaled or tinted regions of a picture on SDL's software
// renderer): what identifies a copy, which copies are made (asked for twice lately, and not
// known to be dropped before they are drawn again), the one byte budget over the copies of all
// pictures with their least-recently-drawn order, and a picture's pending and last scaled copies.
// Rules it keeps:
// - the bytes of a kept copy, those of a copy in the making (a render target, a read-back,
//   pixels to bake, the texels and texture it is kept as) and those of the texture white copies
//   are put back into are counted against TransformedBytesBudget before they are allocated; what
//   does not fit is not made (SDL draws it). Only while a copy is made may all of them be over
//   the budget, by one copy at most; a budget made smaller is met at once, and the copies of a
//   renderer gone are forgotten with it;
// - a copy counts what it really holds: its pixels, and the texture and store entry around them
//   (kCopyEntryBytes, kCopyTextureBytes);
// - the least recently drawn copy over all pictures goes first (the white texture among them),
//   found without a look through all of them, at most kMaxTransformed per picture
//   (kMaxGlyphCopies per glyph atlas), at most kMaxCopyTextures with a texture of their own;
// - no copy is kept of a picture drawn on fewer than kLeastKeptPixels: a copy of it saves a
//   fraction of a microsecond a draw, and holds ten times its pixels in entry and texture;
// - copies of a key dropped twice lately before they were drawn (or baked from) again after
//   they were made are not made for a while, longer each time it happens again: what is asked
//   for does not fit, and making copies that are dropped unused costs more than SDL's drawing;
// - likewise, when nearly every copy dropped to make room over all pictures (or within one
//   picture's most) lately was drawn fewer than kPaidUses times, no new copy is made for a
//   while: the store churns, and making and dropping costs more than SDL's drawing;
// - memory freed in large blocks by drops (and by freed pictures) goes back to the system.
// NOTE: one render thread: the store's clock, budget and list of pictures have no lock.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace platform::render {

// Kept copies: at most this many per picture. One turned copy has at most a quarter of this many
// pixels; an unturned one may also be as large as the screen (a background drawn scaled to fill
// it).
constexpr size_t kMaxTransformed = 64;
// A glyph atlas: each glyph of a turned text is turned about the text's handle, so a wobbling
// title asks for every glyph at every angle it reaches.
constexpr size_t kMaxGlyphCopies = 4096;
constexpr int kMaxTransformedPixels = 1 << 20;
// All kept copies of all pictures together (with the pending and last scaled ones, and the
// buffers of a copy in the making) hold at most this many bytes or the bytes of this many
// screens (the pixels the renderer covers), whichever is more: room for a few backgrounds and
// far more than a busy scene's sprites need.
constexpr int64_t kMinTransformedBytes = int64_t{16} << 20;
constexpr int64_t kTransformedScreens = 4;
int64_t TransformedBytesBudget();
// What a kept copy holds beyond its pixels: its entry in the store (a KeptCopy and its place in
// the order of use and the index), and an SDL texture's own (the texture, its surface, the map
// that blits it to the screen and the allocator's headers around each).
// NOTE: measured as the heap's growth over 1,200 copies of 6 x 6 turned, less their pixels:
// about 280 bytes a copy kept as texels, 870 one kept as a texture too (a few dozen of either are
// the keys remembered as asked for once).
constexpr int64_t kCopyEntryBytes = 256;
constexpr int64_t kCopyTextureBytes = 640;
// Kept copies with a texture of their own, over all pictures: SDL's software renderer walks a list
// of every texture it drew from each time one is destroyed, so a store churning through many
// would cost more than the drawing it saves.
constexpr size_t kMaxCopyTextures = 2048;
// NOTE: making a small copy and dropping it again costs about four of SDL's turned draws, and
// each draw from it saves about half of one.
constexpr uint32_t kPaidUses = 8;
// A picture drawn on fewer pixels than this (its destination's whole pixels) keeps no copy.
// NOTE: measured on pictures of 2 x 2 to 16 x 16 turned: a kept copy draws in about 0.3 us less
// than SDL's turning whatever its size, while a copy under 4 x 4 holds under a tenth of its bytes
// in pixels.
constexpr int64_t kLeastKeptPixels = 16;
// Kept copies now, over all pictures, and the bytes they hold; copies made so far.
size_t TransformedCopies();
uint64_t TransformedCopiesMade();
int64_t TransformedBytes();
// Kept copies holding a texture of their own.
size_t TransformedCopyTextures();
// The pictures looked at so far to find the least recently drawn copy (each holding copies is
// looked at once, and again each time one of its copies was drawn since).
uint64_t PicturesWeighedToMakeRoom();
// The most TransformedBytes has been since the last ask (and starting afresh from now).
int64_t TransformedBytesPeak();

// Notes `bytes` freed just now (a picture's pixels and textures): freed memory goes back to the
// system once enough of it has been in large blocks.
void NoteFreedBytes(int64_t bytes);

// The store's clock: a new tick for each use of anything it holds (the least recently used goes
// first).
uint64_t NextUse();
// Drops the least recently drawn copies until all fit the budget: for when it has shrunk (a
// smaller display, a full screen shown in a smaller mode).
void FitTransformedBudget();
// Forgets every copy made for a renderer that is gone: their textures died with it, and no copy
// of theirs is drawn again.
void ForgetCopiesOfOldRenderers();

// The tint of a texture drawn as it is: white, opaque.
constexpr uint32_t kNoTint = 0xFFFFFFFFu;

// What a kept copy holds: the region untinted (the drawing state's tint applied as it is drawn),
// the region with a tint baked in, or nothing but the note that its pixels are partly
// transparent where BlendOntoScreen cannot draw them, so that no tint is baked in under alpha or
// mask blend.
enum class CopyKind : uint8_t { kUntinted, kTinted, kSoft };

// Which copy: a region of the picture turned, scaled and perhaps tinted.
struct CopyKey {
  int variant;  // 0 plain, 1 mask
  SDL_Rect src;
  int w, h;  // destination size in whole pixels
  double angle;
  SDL_FPoint centre;
  int flip;
  CopyKind kind;
  uint32_t tint;  // kTinted: the colour and opacity baked in, 0xRRGGBBAA
  int blend;      // kTinted: the blend they were baked for
  uint64_t hash;  // of all the above, set by Keyed

  // This key as a copy of `kind` (with tint and blend for kTinted), its hash set.
  CopyKey Keyed(CopyKind kind, uint32_t tint = 0, int blend = 0) const;
  bool Same(const CopyKey& other) const;
  // True for a copy of the region as it is: unturned, unmirrored, unscaled.
  bool Unchanged() const;
};

// A kept copy, and where it lands relative to the whole pixel that SDL's software renderer
// starts the destination rectangle at.
struct KeptCopy {
  CopyKey key;
  SDL_Texture* tex;  // nullptr when every pixel is transparent or texels or opacity hold them
  // The copy's pixels: kUntinted, to bake tints from (small copies only); kTinted, where
  // BlendOntoScreen draws them instead of tex.
  std::vector<uint32_t> texels;
  SDL_Rect at;  // offset and size of tex, texels or opacity
  bool opaque;  // every pixel of tex is opaque
  uint64_t lastUse;
  // Times drawn or baked from since made, up to kPaidUses: it saves SDL's drawing from the
  // second, and has saved about what making and dropping it cost by then.
  uint32_t uses;
  // A glyph atlas's untinted copy whose every pixel that shows is white: their opacity alone, a
  // quarter of the bytes (drawn through WhiteTexture).
  std::vector<uint8_t> opacity;
};

// Bytes of a copy in the making (a render target, a read-back, pixels to bake), counted against
// the budget of all kept copies for as long as this holds them.
class MakingBytes {
 public:
  MakingBytes() = default;
  MakingBytes(const MakingBytes&) = delete;
  MakingBytes& operator=(const MakingBytes&) = delete;
  MakingBytes(MakingBytes&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
  MakingBytes& operator=(MakingBytes&& other) noexcept;
  ~MakingBytes() { Release(); }
  // Holds `bytes` more (dropping the least recently drawn copies to make room), of which
  // `overBudget` may be over the budget for a moment; false, holding no more, when they do not
  // fit.
  bool Hold(int64_t bytes, int64_t overBudget = 0);
  // Holds `bytes` in all instead, where that fits the budget as it is; false, holding what it
  // held, where it does not. Drops no copy: for when one may be in use.
  bool HoldInsteadWithoutDropping(int64_t bytes);
  // Holds `bytes` in all, fewer than before.
  void ShrinkTo(int64_t bytes);
  // Holds none: call it once what was held is freed.
  void Release() { ShrinkTo(0); }

 private:
  int64_t bytes_ = 0;
};

// Copies dropped to make room lately, and how many of them had not paid for their making and
// dropping: when nearly all of a long run had not, new copies are refused a while, longer each
// time.
class Churn {
 public:
  // A judgement after each `run` drops; refusals of `first` asks, doubling up to `most`.
  constexpr Churn(uint32_t run, uint32_t first, uint32_t most)
      : run_(run), first_(first), most_(most) {}
  void NoteDropped(bool unpaid);
  // True, counting one ask, while new copies are refused.
  bool Refuses();

 private:
  uint32_t run_, first_, most_;
  uint32_t dropped_ = 0, unpaid_ = 0;
  uint32_t strikes_ = 0;
  uint32_t refuseFor_ = 0;
};

// One picture's kept copies within the store of all pictures' copies.
class KeptCopies {
 public:
  KeptCopies() = default;
  KeptCopies(const KeptCopies&) = delete;
  KeptCopies& operator=(const KeptCopies&) = delete;
  // Destroys the copies' textures where their renderer is still the current one.
  ~KeptCopies();

  // The renderer generation the textures are made for: copies of an older renderer are forgotten
  // (their textures died with it).
  void ForRenderer(unsigned generation);
  // Drops every copy, the pending and the last scaled one: the picture's pixels changed. Copies
  // dropped before they paid for themselves count as dropped unused; what was asked for lately
  // stays noted.
  void DropAll();
  // The most copies this picture keeps, and remembers as asked for once.
  void SetMost(size_t most);

  KeptCopy* Find(const CopyKey& key);
  // Notes key as asked for; true when it was asked for once lately already.
  bool SeenBefore(const CopyKey& key);
  // True when copies for key are not to be made now: they were dropped before being drawn
  // again twice lately, and this ask falls within the while they wait; or the store or this
  // picture's copies churn.
  bool Refuses(const CopyKey& key);
  // Notes copy as drawn now (the least recently drawn go first), or baked from.
  void NoteDrawn(KeptCopy& copy);
  void NoteBakedFrom(KeptCopy& copy);

  // Adds a made copy, dropping the least recently drawn to make room; nullptr, having kept
  // nothing (its texture destroyed), for one larger than all kept copies may be.
  KeptCopy* Insert(KeptCopy made);

  // The copy made at its first ask and not kept yet: made keeps it (dropping the last), nullptr
  // where it does not fit; Take hands it over should key be asked for again.
  KeptCopy* Pend(KeptCopy made);
  std::optional<KeptCopy> TakePending(const CopyKey& key);
  KeptCopy* Pending(const CopyKey& key);
  void DropPending();

  // The region last scaled to be turned (a beam's many turns share one): its pixels when they
  // are src scaled to w x h (noted as drawn now), else nullptr.
  const std::vector<uint32_t>* Scaled(const SDL_Rect& src, int w, int h);
  // Drops the scaled pixels kept and makes room for `bytes` of new ones; false when they do not
  // fit.
  bool RoomForScaled(int64_t bytes);
  const std::vector<uint32_t>& KeepScaled(const SDL_Rect& src, int w, int h,
                                          std::vector<uint32_t> pixels);

  // Drops the least recently drawn copies of all pictures (and the white texture) until `bytes`
  // more (and `textures` more textures) fit the budget of all kept copies; false when they do not
  // fit even so (having dropped nothing when they never would).
  static bool MakeRoom(int64_t bytes, size_t textures = 0);
  // Forgets the copies of every picture whose renderer is gone.
  static void ForgetOldRenderers();

 private:
  // Copies of a key dropped before they were drawn again: how often lately, and how many asks
  // are still to be refused.
  struct Unpaid {
    uint64_t hash;
    uint32_t strikes;
    uint32_t refuseFor;
  };
  // Where a copy is in the order of use: the indices in copies_ of the one drawn just before and
  // just after it.
  struct Link {
    uint32_t older, newer;
  };
  static constexpr uint32_t kNoCopy = UINT32_MAX;
  // Notes `bytes` more (or, negative, fewer) held by this picture's kept copies.
  void Hold(int64_t bytes);
  // copies_[i] as the one drawn last; out of the order; moved from `from` to `to`.
  void LinkNewest(size_t i);
  void Unlink(size_t i);
  void Relink(size_t from, size_t to);
  // Drops copies_[index]; `evicted` when it goes to make room (noted should it be unused).
  void DropAt(size_t index, bool evicted);
  void NoteUnpaid(const CopyKey& key);
  void DropScaled();
  // The index of copies_ by hash: copies_[i] noted at i, its slot moved to `to`, dropped.
  void Index(size_t i);
  void Reindex(size_t from, size_t to);
  void Unindex(size_t i);
  // The slot of index_ holding copies_[i].
  size_t SlotOf(size_t i) const;
  // Forgets every copy, their textures gone with their renderer (or destroyed before).
  void ForgetAll();
  // When the least recently drawn copy of this picture was drawn (the pending and the last scaled
  // ones count too), and dropping it.
  uint64_t LeastRecentUse() const;
  bool DropUsedAt(uint64_t use);
  // The pictures holding any bytes, by when their least recently drawn copy was drawn as last
  // weighed: no later than it was (a copy drawn since moves it later only when looked at).
  using Keepers = std::set<std::pair<uint64_t, KeptCopies*>>;
  static Keepers& Listed();

  unsigned gen_ = 0;
  size_t most_ = kMaxTransformed;
  std::vector<KeptCopy> copies_;  // at most most_
  std::vector<Link> links_;       // one for each of copies_
  uint32_t oldest_ = kNoCopy, newest_ = kNoCopy;
  int64_t bytes_ = 0;  // held by copies_, pending_ and scaled_
  bool listed_ = false;    // among Listed()
  uint64_t listedAt_ = 0;  // as what
  // Drops to make room for this picture's own copies: a picture turned to a new angle each time
  // makes copies that are each drawn once only.
  Churn churn_{kMaxTransformed, 256, 16384};
  std::vector<CopyKey> seen_;  // asked for once lately, not kept (a few)
  size_t seenNext_ = 0;        // where the next one seen goes once seen_ is full
  std::vector<Unpaid> unpaid_;  // a few
  size_t unpaidNext_ = 0;       // where the next one goes once unpaid_ is full
  std::optional<KeptCopy> pending_;  // made at its first ask, not kept yet
  size_t lastFound_ = 0;             // where Find found a copy last
  // Where each of many copies (a glyph atlas's) is, by hash: open addressing with linear probes,
  // 1 + its place in copies_ per slot, 0 for none; twice the slots of the most copies kept.
  // Empty for a picture of the usual few copies, which a look through all of them finds fast.
  std::vector<uint32_t> index_;
  SDL_Rect scaledSrc_{0, 0, 0, 0};
  int scaledW_ = 0, scaledH_ = 0;
  std::vector<uint32_t> scaled_;
  uint64_t scaledUse_ = 0;  // when scaled_ was last turned
};

}  // namespace platform::render
