// The store of kept copies: keys, the one byte budget over all pictures' copies, which copies are
// made, and the least-recently-drawn order they are dropped in (rules in kept_copies.h).
#include "kept_copies.h"

#include <algorithm>
#include <climits>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "internal.h"
#include "render_internal.h"

namespace platform::render {

namespace {

size_t g_copies = 0;
size_t g_copyTextures = 0;
uint64_t g_copiesMade = 0;
uint64_t g_picturesWeighed = 0;
uint64_t g_useClock = 0;
// Bytes held by kept copies over all pictures (pending and last scaled ones, and copies in the
// making, too), and the most since asked.
int64_t g_bytesKept = 0;
int64_t g_bytesPeak = 0;
// Bytes freed since freed memory last went back to the system.
int64_t g_freedSinceHandedBack = 0;

// Keys whose copies were dropped unused, per picture; asks refused after the second such drop,
// doubling with each one after, up to the most.
constexpr size_t kUnpaid = 64;
constexpr uint32_t kRefuseFirst = 64;
constexpr uint32_t kRefuseMost = 4096;
// Drops to make room over all pictures: judged after each 256; new copies refused for 4,096 asks
// at first (a frame or two of a busy scene), at most for 16 times as many.
constexpr Churn NewChurn() { return Churn{256, 4096, 4096 << 4}; }
Churn g_churn = NewChurn();
// Freed memory goes back to the system once this much is freed in large blocks.
// NOTE: glibc keeps large freed blocks for the process once it has freed one it had mapped for
// itself (its mapping threshold rises to that size), so a copy of a screen made and dropped again
// and again would leave hundreds of megabytes with the process. Small blocks are not counted:
// the next small copies reuse them, where handing them back would cost page faults.
constexpr int64_t kHandBackAfter = int64_t{8} << 20;
constexpr int64_t kLargeBlock = int64_t{1} << 20;

void NoteFreed(int64_t bytes) {
  if (bytes >= kLargeBlock) g_freedSinceHandedBack += bytes;
}

void Count(int64_t bytes) {
  g_bytesKept += bytes;
  g_bytesPeak = std::max(g_bytesPeak, g_bytesKept);
  if (bytes < 0) NoteFreed(-bytes);
}

// Hands freed memory back to the system once enough is freed.
void HandBack() {
  if (g_freedSinceHandedBack < kHandBackAfter) return;
  g_freedSinceHandedBack = 0;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// Bytes of pixels a kept copy holds: its texture's, its texels' and its opacity's.
int64_t PixelBytes(const KeptCopy& copy) {
  return 4 * int64_t{copy.at.w} * copy.at.h * ((copy.tex ? 1 : 0) + (copy.texels.empty() ? 0 : 1)) +
         static_cast<int64_t>(copy.opacity.size());
}

// Bytes a kept copy holds in all: its pixels, its entry, and its texture's own.
int64_t BytesHeld(const KeptCopy& copy) {
  return PixelBytes(copy) + kCopyEntryBytes + (copy.tex ? kCopyTextureBytes : 0);
}

// True for a copy dropped before it saved SDL's drawing once (a note of partly transparent
// pixels, or of none, costs nothing to make).
bool DroppedUnused(const KeptCopy& copy) { return copy.uses < 2 && PixelBytes(copy) > 0; }
// True for one dropped to make room before it paid for its making and dropping.
bool DroppedUnpaid(const KeptCopy& copy) { return copy.uses < kPaidUses && PixelBytes(copy) > 0; }

}  // namespace

size_t TransformedCopies() { return g_copies; }
size_t TransformedCopyTextures() { return g_copyTextures; }
uint64_t PicturesWeighedToMakeRoom() { return g_picturesWeighed; }
uint64_t TransformedCopiesMade() { return g_copiesMade; }
int64_t TransformedBytes() { return g_bytesKept; }
int64_t TransformedBytesPeak() {
  const int64_t peak = g_bytesPeak;
  g_bytesPeak = g_bytesKept;
  return peak;
}

void NoteFreedBytes(int64_t bytes) {
  NoteFreed(bytes);
  HandBack();
}

uint64_t NextUse() { return ++g_useClock; }

void FitTransformedBudget() { KeptCopies::MakeRoom(0); }

void ForgetCopiesOfOldRenderers() {
  KeptCopies::ForgetOldRenderers();
  g_churn = NewChurn();  // a new display shows a new scene
  DropWhiteTexture();
  HandBack();
}

// ---------------------------------------------------------------------------------------------
// Bytes in the making

MakingBytes& MakingBytes::operator=(MakingBytes&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = other.bytes_;
    other.bytes_ = 0;
  }
  return *this;
}

bool MakingBytes::Hold(int64_t bytes, int64_t overBudget) {
  if (!KeptCopies::MakeRoom(bytes - overBudget)) return false;
  bytes_ += bytes;
  Count(bytes);
  return true;
}

bool MakingBytes::HoldInsteadWithoutDropping(int64_t bytes) {
  if (g_bytesKept - bytes_ + bytes > TransformedBytesBudget()) return false;
  Count(bytes - bytes_);
  bytes_ = bytes;
  HandBack();
  return true;
}

void MakingBytes::ShrinkTo(int64_t bytes) {
  if (bytes >= bytes_) return;
  Count(bytes - bytes_);
  bytes_ = bytes;
  HandBack();
}

int64_t TransformedBytesBudget() {
  const int64_t screen = 4 * int64_t{std::max(g_state.outW, 0)} * std::max(g_state.outH, 0);
  return std::max(kMinTransformedBytes, kTransformedScreens * screen);
}

// ---------------------------------------------------------------------------------------------
// Churn

void Churn::NoteDropped(bool unpaid) {
  ++dropped_;
  unpaid_ += unpaid ? 1 : 0;
  if (dropped_ < run_) return;
  // NOTE: seven in eight: a scene that fits drops a few copies unused as it changes.
  if (uint64_t{unpaid_} * 8 >= uint64_t{run_} * 7) {
    strikes_ = std::min<uint32_t>(strikes_ + 1, 32);
    refuseFor_ = static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{first_} << (strikes_ - 1), most_));
  } else {
    strikes_ = 0;
  }
  dropped_ = unpaid_ = 0;
}

bool Churn::Refuses() {
  if (refuseFor_ == 0) return false;
  --refuseFor_;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Keys

CopyKey CopyKey::Keyed(CopyKind newKind, uint32_t newTint, int newBlend) const {
  CopyKey key = *this;
  key.kind = newKind;
  key.tint = newKind == CopyKind::kTinted ? newTint : kNoTint;
  key.blend = newKind == CopyKind::kTinted ? newBlend : 0;
  uint64_t bitsOfAngle = 0;
  std::memcpy(&bitsOfAngle, &key.angle, sizeof bitsOfAngle);
  uint32_t cx = 0, cy = 0;
  std::memcpy(&cx, &key.centre.x, sizeof cx);
  std::memcpy(&cy, &key.centre.y, sizeof cy);
  const auto mix = [](uint64_t h, uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  };
  uint64_t h = mix(uint64_t(uint32_t(key.src.x)) << 32 | uint32_t(key.src.y),
                   uint64_t(uint32_t(key.src.w)) << 32 | uint32_t(key.src.h));
  h = mix(h, uint64_t(uint32_t(key.w)) << 32 | uint32_t(key.h));
  h = mix(h, bitsOfAngle);
  h = mix(h, uint64_t(cx) << 32 | cy);
  h = mix(h, uint64_t(key.tint) << 32 | uint64_t(uint8_t(key.blend)) << 16 |
                 uint64_t(uint8_t(key.flip)) << 8 | uint64_t(newKind) << 4 |
                 uint64_t(key.variant));
  key.hash = h;
  return key;
}

bool CopyKey::Same(const CopyKey& b) const {
  return hash == b.hash && variant == b.variant && SDL_RectEquals(&src, &b.src) && w == b.w &&
         h == b.h && angle == b.angle && centre.x == b.centre.x && centre.y == b.centre.y &&
         flip == b.flip && kind == b.kind && tint == b.tint && blend == b.blend;
}

bool CopyKey::Unchanged() const {
  return angle == 0 && flip == SDL_FLIP_NONE && w == src.w && h == src.h;
}

// ---------------------------------------------------------------------------------------------
// One picture's copies

KeptCopies::Keepers& KeptCopies::Listed() {
  // NOTE: never destroyed: pictures held by statics leave it as they go at exit.
  static Keepers* const listed = new Keepers;
  return *listed;
}

KeptCopies::~KeptCopies() {
  // NOTE: textures of an older renderer died with it; only the current one's are ours to free.
  if (gen_ == g_rendererGeneration && internal::Renderer()) {
    while (!copies_.empty()) DropAt(copies_.size() - 1, false);
  }
  ForgetAll();
  DropScaled();
  if (listed_) Listed().erase({listedAt_, this});
  HandBack();
}

void KeptCopies::SetMost(size_t most) {
  most_ = most;
  index_.clear();
  if (most_ <= kMaxTransformed) return;
  size_t slots = 1;
  while (slots < 2 * most_) slots *= 2;
  index_.assign(slots, 0);
  for (size_t i = 0; i < copies_.size(); ++i) Index(i);
}

void KeptCopies::Index(size_t i) {
  if (index_.empty()) return;
  const size_t mask = index_.size() - 1;
  size_t slot = copies_[i].key.hash & mask;
  while (index_[slot] != 0) slot = (slot + 1) & mask;
  index_[slot] = static_cast<uint32_t>(i + 1);
}

size_t KeptCopies::SlotOf(size_t i) const {
  const size_t mask = index_.size() - 1;
  size_t slot = copies_[i].key.hash & mask;
  while (index_[slot] != i + 1) slot = (slot + 1) & mask;
  return slot;
}

void KeptCopies::Reindex(size_t from, size_t to) {
  if (!index_.empty()) index_[SlotOf(from)] = static_cast<uint32_t>(to + 1);
}

void KeptCopies::Unindex(size_t i) {
  if (index_.empty()) return;
  // NOTE: the probes after the freed slot are moved back into it where their own start allows,
  // so that no run of probes is ever broken by a hole.
  const size_t mask = index_.size() - 1;
  size_t hole = SlotOf(i);
  for (size_t slot = (hole + 1) & mask; index_[slot] != 0; slot = (slot + 1) & mask) {
    const size_t home = copies_[index_[slot] - 1].key.hash & mask;
    // Stays where it is when its start lies cyclically in (hole, slot].
    const bool stays = hole <= slot ? hole < home && home <= slot : hole < home || home <= slot;
    if (stays) continue;
    index_[hole] = index_[slot];
    hole = slot;
  }
  index_[hole] = 0;
}

void KeptCopies::ForRenderer(unsigned generation) {
  if (gen_ == generation) return;
  gen_ = generation;
  ForgetAll();
}

void KeptCopies::DropAll() {
  if (gen_ == g_rendererGeneration && internal::Renderer()) {
    while (!copies_.empty()) DropAt(copies_.size() - 1, true);
  } else {
    ForgetAll();  // their textures died with their renderer
  }
  DropPending();
  DropScaled();
  HandBack();
}

void KeptCopies::Hold(int64_t bytes) {
  bytes_ += bytes;
  Count(bytes);
  if (bytes_ > 0 && !listed_) {
    // NOTE: what it holds is in place by now, drawn no later than it will be found drawn.
    listedAt_ = LeastRecentUse();
    Listed().emplace(listedAt_, this);
    listed_ = true;
  } else if (bytes_ == 0 && listed_) {
    Listed().erase({listedAt_, this});
    listed_ = false;
  }
}

void KeptCopies::LinkNewest(size_t i) {
  const auto at = static_cast<uint32_t>(i);
  links_[i] = Link{newest_, kNoCopy};
  if (newest_ != kNoCopy) links_[newest_].newer = at;
  newest_ = at;
  if (oldest_ == kNoCopy) oldest_ = at;
}

void KeptCopies::Unlink(size_t i) {
  const Link link = links_[i];
  (link.older != kNoCopy ? links_[link.older].newer : oldest_) = link.newer;
  (link.newer != kNoCopy ? links_[link.newer].older : newest_) = link.older;
}

void KeptCopies::Relink(size_t from, size_t to) {
  const Link link = links_[from];
  const auto at = static_cast<uint32_t>(to);
  (link.older != kNoCopy ? links_[link.older].newer : oldest_) = at;
  (link.newer != kNoCopy ? links_[link.newer].older : newest_) = at;
  links_[to] = link;
}

void KeptCopies::DropScaled() {
  Hold(-4 * static_cast<int64_t>(scaled_.size()));
  std::vector<uint32_t>().swap(scaled_);
  scaledW_ = scaledH_ = 0;
}

KeptCopy* KeptCopies::Pending(const CopyKey& key) {
  return pending_ && pending_->key.Same(key) ? &*pending_ : nullptr;
}

void KeptCopies::DropPending() {
  if (!pending_) return;
  Hold(-BytesHeld(*pending_));
  pending_.reset();
}

void KeptCopies::ForgetAll() {
  seen_.clear();
  seenNext_ = 0;
  DropPending();
  g_copies -= copies_.size();
  for (const KeptCopy& copy : copies_) {
    if (copy.tex) --g_copyTextures;
    Hold(-BytesHeld(copy));
  }
  copies_.clear();
  links_.clear();
  oldest_ = newest_ = kNoCopy;
  std::fill(index_.begin(), index_.end(), 0);
}

void KeptCopies::DropAt(size_t index, bool evicted) {
  KeptCopy& dropped = copies_[index];
  if (evicted && DroppedUnused(dropped)) NoteUnpaid(dropped.key);
  if (dropped.tex) {
    SDL_DestroyTexture(dropped.tex);
    --g_copyTextures;
  }
  Hold(-BytesHeld(dropped));
  // NOTE: the place of a kept copy in copies_ means nothing; the last one fills the gap.
  Unindex(index);
  Unlink(index);
  const size_t last = copies_.size() - 1;
  if (index != last) {
    Reindex(last, index);
    Relink(last, index);
    dropped = std::move(copies_.back());
  }
  copies_.pop_back();
  links_.pop_back();
  --g_copies;
}

uint64_t KeptCopies::LeastRecentUse() const {
  uint64_t least = oldest_ != kNoCopy ? copies_[oldest_].lastUse : UINT64_MAX;
  if (pending_ && pending_->lastUse < least) least = pending_->lastUse;
  if (!scaled_.empty() && scaledUse_ < least) least = scaledUse_;
  return least;
}

bool KeptCopies::DropUsedAt(uint64_t use) {
  if (gen_ != g_rendererGeneration) {
    ForgetAll();  // all of them dead with their renderer
    DropScaled();
    return true;
  }
  if (!scaled_.empty() && scaledUse_ == use) {
    DropScaled();
    return true;
  }
  if (pending_ && pending_->lastUse == use) {
    DropPending();
    return true;
  }
  if (oldest_ != kNoCopy && copies_[oldest_].lastUse == use) {
    g_churn.NoteDropped(DroppedUnpaid(copies_[oldest_]));
    DropAt(oldest_, true);
    return true;
  }
  return false;
}

bool KeptCopies::MakeRoom(int64_t bytes, size_t textures) {
  if (bytes > TransformedBytesBudget() || textures > kMaxCopyTextures) return false;
  const auto fits = [bytes, textures] {
    return g_bytesKept + bytes <= TransformedBytesBudget() &&
           g_copyTextures + textures <= kMaxCopyTextures;
  };
  Keepers& listed = Listed();
  while (!fits()) {
    // NOTE: the use clock counts every use of every copy, so the least over all pictures is the
    // copy drawn longest ago; copies of a renderer closed since are dropped first. A picture is
    // listed no later than its least recent use: the first is weighed, and listed anew where a
    // copy of it was drawn since, until the first is listed as it is.
    KeptCopies* oldest = nullptr;
    uint64_t when = UINT64_MAX;
    while (!listed.empty()) {
      const auto first = listed.begin();
      KeptCopies* const p = first->second;
      ++g_picturesWeighed;
      const uint64_t use = p->gen_ == g_rendererGeneration ? p->LeastRecentUse() : 0;
      if (use == first->first) {
        oldest = p;
        when = use;
        break;
      }
      listed.erase(first);
      p->listedAt_ = use;
      listed.emplace(use, p);
    }
    if (WhiteTextureLastUse() < when) {
      DropWhiteTexture();
      continue;
    }
    if (!oldest || !oldest->DropUsedAt(when)) break;
  }
  HandBack();
  return fits();
}

void KeptCopies::ForgetOldRenderers() {
  // NOTE: a picture leaves the list once it holds nothing: the list is looked through as it was.
  std::vector<KeptCopies*> pictures;
  for (const auto& listed : Listed()) pictures.push_back(listed.second);
  for (KeptCopies* p : pictures) {
    if (p->gen_ != g_rendererGeneration) {
      p->ForgetAll();
      p->DropScaled();
    }
  }
}

KeptCopy* KeptCopies::Find(const CopyKey& key) {
  // NOTE: copies come in runs (the links of one chain, a crowd of one kind): the one found last
  // is looked at first.
  const auto matches = [&key](const KeptCopy& kept) {
    return kept.key.hash == key.hash && kept.key.Same(key);
  };
  if (lastFound_ < copies_.size() && matches(copies_[lastFound_])) return &copies_[lastFound_];
  if (!index_.empty()) {
    const size_t mask = index_.size() - 1;
    for (size_t slot = key.hash & mask; index_[slot] != 0; slot = (slot + 1) & mask) {
      const size_t i = index_[slot] - 1;
      if (matches(copies_[i])) {
        lastFound_ = i;
        return &copies_[i];
      }
    }
    return nullptr;
  }
  for (size_t i = 0; i < copies_.size(); ++i) {
    if (matches(copies_[i])) {
      lastFound_ = i;
      return &copies_[i];
    }
  }
  return nullptr;
}

bool KeptCopies::SeenBefore(const CopyKey& key) {
  const auto seen = std::find_if(seen_.begin(), seen_.end(), [&key](const CopyKey& s) {
    return s.hash == key.hash && s.Same(key);
  });
  if (seen != seen_.end()) {
    seen->w = -1;  // matches nothing from now on
    return true;
  }
  // NOTE: as many remembered as kept: a copy is kept when asked for again meanwhile.
  if (seen_.size() < most_) {
    seen_.push_back(key);
  } else {
    seen_[seenNext_] = key;  // the one seen longest ago goes
    seenNext_ = (seenNext_ + 1) % seen_.size();
  }
  return false;
}

void KeptCopies::NoteUnpaid(const CopyKey& key) {
  auto noted = std::find_if(unpaid_.begin(), unpaid_.end(),
                            [&key](const Unpaid& u) { return u.hash == key.hash; });
  if (noted == unpaid_.end()) {
    if (unpaid_.size() < kUnpaid) {
      noted = unpaid_.insert(unpaid_.end(), Unpaid{key.hash, 0, 0});
    } else {
      noted = unpaid_.begin() + static_cast<std::ptrdiff_t>(unpaidNext_);  // the oldest goes
      unpaidNext_ = (unpaidNext_ + 1) % kUnpaid;
      *noted = Unpaid{key.hash, 0, 0};
    }
  }
  // NOTE: one drop may be a scene changing; two mean what is asked for does not fit.
  noted->strikes = std::min<uint32_t>(noted->strikes + 1, 32);
  if (noted->strikes >= 2) {
    noted->refuseFor = std::min<uint64_t>(uint64_t{kRefuseFirst} << (noted->strikes - 2),
                                          kRefuseMost);
  }
}

bool KeptCopies::Refuses(const CopyKey& key) {
  if (g_churn.Refuses() || churn_.Refuses()) return true;
  // NOTE: matched by hash alone: two keys alike in it would at worst leave one to SDL a while.
  for (Unpaid& u : unpaid_) {
    if (u.hash == key.hash) {
      if (u.refuseFor == 0) return false;
      --u.refuseFor;
      return true;
    }
  }
  return false;
}

void KeptCopies::NoteDrawn(KeptCopy& copy) {
  copy.lastUse = ++g_useClock;
  // NOTE: the pending copy is drawn too, outside the order of kept ones.
  if (!pending_ || &copy != &*pending_) {
    const auto i = static_cast<size_t>(&copy - copies_.data());
    Unlink(i);
    LinkNewest(i);
  }
  NoteBakedFrom(copy);
}

void KeptCopies::NoteBakedFrom(KeptCopy& copy) { copy.uses = std::min(copy.uses + 1, kPaidUses); }

KeptCopy* KeptCopies::Insert(KeptCopy made) {
  // Make room: the least recently drawn copies go first, this picture's when it keeps the most
  // copies a picture may, else any picture's.
  if (copies_.size() >= most_ && oldest_ != kNoCopy) {
    churn_.NoteDropped(DroppedUnpaid(copies_[oldest_]));
    DropAt(oldest_, true);
  }
  const int64_t bytes = BytesHeld(made);
  if (!MakeRoom(bytes, made.tex ? 1 : 0)) {
    if (made.tex) SDL_DestroyTexture(made.tex);
    return nullptr;
  }
  made.lastUse = ++g_useClock;
  made.uses = 0;
  if (made.tex) ++g_copyTextures;
  copies_.push_back(std::move(made));
  links_.emplace_back();
  LinkNewest(copies_.size() - 1);
  Index(copies_.size() - 1);
  Hold(bytes);
  ++g_copies;
  ++g_copiesMade;
  return &copies_.back();
}

KeptCopy* KeptCopies::Pend(KeptCopy made) {
  DropPending();
  const int64_t bytes = BytesHeld(made);
  if (!MakeRoom(bytes)) return nullptr;
  made.lastUse = ++g_useClock;
  pending_ = std::move(made);
  Hold(bytes);
  return &*pending_;
}

std::optional<KeptCopy> KeptCopies::TakePending(const CopyKey& key) {
  if (!Pending(key)) return std::nullopt;
  Hold(-BytesHeld(*pending_));
  std::optional<KeptCopy> taken = std::move(pending_);
  pending_.reset();
  return taken;
}

const std::vector<uint32_t>* KeptCopies::Scaled(const SDL_Rect& src, int w, int h) {
  if (!SDL_RectEquals(&scaledSrc_, &src) || scaledW_ != w || scaledH_ != h) return nullptr;
  scaledUse_ = ++g_useClock;
  return &scaled_;
}

bool KeptCopies::RoomForScaled(int64_t bytes) {
  DropScaled();
  return MakeRoom(bytes);
}

const std::vector<uint32_t>& KeptCopies::KeepScaled(const SDL_Rect& src, int w, int h,
                                                    std::vector<uint32_t> pixels) {
  DropScaled();
  scaled_ = std::move(pixels);
  Hold(4 * static_cast<int64_t>(scaled_.size()));
  scaledSrc_ = src;
  scaledW_ = w;
  scaledH_ = h;
  scaledUse_ = ++g_useClock;
  return scaled_;
}

}  // namespace platform::render
