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
uint64_t g_copiesMade = 0;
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

// Bytes a kept copy holds: its texture's, its texels' and its opacity's.
int64_t BytesHeld(const KeptCopy& copy) {
  return 4 * int64_t{copy.at.w} * copy.at.h * ((copy.tex ? 1 : 0) + (copy.texels.empty() ? 0 : 1)) +
         static_cast<int64_t>(copy.opacity.size());
}

}  // namespace

size_t TransformedCopies() { return g_copies; }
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

KeptCopies* KeptCopies::keepers_ = nullptr;

KeptCopies::~KeptCopies() {
  // NOTE: textures of an older renderer died with it; only the current one's are ours to free.
  if (gen_ == g_rendererGeneration && internal::Renderer()) {
    while (!copies_.empty()) DropAt(copies_.size() - 1, false);
  }
  ForgetAll();
  DropScaled();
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
  const bool listed = keepers_ == this || previousKeeper_;
  if (bytes_ > 0 && !listed) {
    nextKeeper_ = keepers_;
    if (keepers_) keepers_->previousKeeper_ = this;
    keepers_ = this;
  } else if (bytes_ == 0 && listed) {
    (previousKeeper_ ? previousKeeper_->nextKeeper_ : keepers_) = nextKeeper_;
    if (nextKeeper_) nextKeeper_->previousKeeper_ = previousKeeper_;
    previousKeeper_ = nextKeeper_ = nullptr;
  }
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
  for (const KeptCopy& copy : copies_) Hold(-BytesHeld(copy));
  copies_.clear();
  std::fill(index_.begin(), index_.end(), 0);
}

void KeptCopies::DropAt(size_t index, bool evicted) {
  KeptCopy& dropped = copies_[index];
  if (evicted && dropped.uses < 2 && BytesHeld(dropped) > 0) NoteUnpaid(dropped.key);
  if (dropped.tex) SDL_DestroyTexture(dropped.tex);
  Hold(-BytesHeld(dropped));
  // NOTE: the order of kept copies means nothing; the last one fills the gap.
  Unindex(index);
  const size_t last = copies_.size() - 1;
  if (index != last) {
    Reindex(last, index);
    dropped = std::move(copies_.back());
  }
  copies_.pop_back();
  --g_copies;
}

uint64_t KeptCopies::LeastRecentUse() const {
  uint64_t least = UINT64_MAX;
  for (const KeptCopy& copy : copies_) {
    if (copy.lastUse < least && BytesHeld(copy) > 0) least = copy.lastUse;
  }
  if (pending_ && pending_->lastUse < least && BytesHeld(*pending_) > 0) least = pending_->lastUse;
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
  for (size_t i = 0; i < copies_.size(); ++i) {
    if (copies_[i].lastUse == use) {
      DropAt(i, true);
      return true;
    }
  }
  return false;
}

bool KeptCopies::MakeRoom(int64_t bytes) {
  if (bytes > TransformedBytesBudget()) return false;
  while (g_bytesKept + bytes > TransformedBytesBudget()) {
    // NOTE: the use clock counts every use of every copy, so the least over all pictures is the
    // copy drawn longest ago; copies of a renderer closed since are dropped first.
    // Each drop scans every picture holding copies: few enough today.
    KeptCopies* oldest = nullptr;
    uint64_t when = UINT64_MAX;
    for (KeptCopies* p = keepers_; p; p = p->nextKeeper_) {
      const uint64_t use = p->gen_ == g_rendererGeneration ? p->LeastRecentUse() : 0;
      if (!oldest || use < when) {
        oldest = p;
        when = use;
      }
    }
    if (WhiteTextureLastUse() < when) {
      DropWhiteTexture();
      continue;
    }
    if (!oldest || !oldest->DropUsedAt(when)) break;
  }
  HandBack();
  return g_bytesKept + bytes <= TransformedBytesBudget();
}

void KeptCopies::ForgetOldRenderers() {
  for (KeptCopies* p = keepers_; p;) {
    KeptCopies* const next = p->nextKeeper_;  // p leaves the list once it holds nothing
    if (p->gen_ != g_rendererGeneration) {
      p->ForgetAll();
      p->DropScaled();
    }
    p = next;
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
  NoteBakedFrom(copy);
}

void KeptCopies::NoteBakedFrom(KeptCopy& copy) { copy.uses = std::min<uint32_t>(copy.uses + 1, 2); }

KeptCopy* KeptCopies::Insert(KeptCopy made) {
  // Make room: the least recently drawn copies go first, this picture's when it keeps the most
  // copies a picture may, else any picture's.
  if (copies_.size() >= most_) {
    const auto oldest =
        std::min_element(copies_.begin(), copies_.end(), [](const KeptCopy& a, const KeptCopy& b) {
          return a.lastUse < b.lastUse;
        });
    DropAt(static_cast<size_t>(oldest - copies_.begin()), true);
  }
  const int64_t bytes = BytesHeld(made);
  if (!MakeRoom(bytes)) {
    if (made.tex) SDL_DestroyTexture(made.tex);
    return nullptr;
  }
  made.lastUse = ++g_useClock;
  made.uses = 0;
  copies_.push_back(std::move(made));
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
