// Linear probing with backward-shift deletion (no tombstones), kept at most
// half full. Each table draws its own hash seed, so that no file can be
// written to pile its vertex pairs into one run.
#include "OpenEdgeTable.h"

#include <algorithm>
#include <atomic>

namespace q3 {

namespace {

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

std::uint64_t NewSeed(const void* table) {
  static std::atomic<std::uint64_t> tables{0};
  return Mix(reinterpret_cast<std::uintptr_t>(table) ^ Mix(++tables));
}

}  // namespace

OpenEdgeTable::OpenEdgeTable() : seed_(NewSeed(this)) {}

std::uint64_t OpenEdgeTable::Key(TQ3Uns32 a, TQ3Uns32 b) {
  return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

std::size_t OpenEdgeTable::Home(std::uint64_t key) const {
  return static_cast<std::size_t>(Mix(key ^ seed_)) & (slots_.size() - 1);
}

std::size_t OpenEdgeTable::SlotOf(std::uint64_t key) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(key);
  while (slots_[i].edge != kNone && slots_[i].key != key) i = (i + 1) & mask;
  return i;
}

TQ3Uns32 OpenEdgeTable::Find(TQ3Uns32 a, TQ3Uns32 b) const {
  if (count_ == 0) return kNone;
  return slots_[SlotOf(Key(a, b))].edge;
}

void OpenEdgeTable::Reserve(std::size_t extra) {
  const std::size_t needed = (count_ + extra) * 2;
  if (needed <= slots_.size()) return;
  // A small mesh fits the first table whole.
  std::size_t capacity = std::max<std::size_t>(slots_.size(), 64);
  while (capacity < needed) capacity *= 2;
  Rehash(capacity);
}

void OpenEdgeTable::Rehash(std::size_t capacity) {
  std::vector<Slot> old(capacity, Slot{0, kNone});
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.edge != kNone) slots_[SlotOf(slot.key)] = slot;
  }
}

void OpenEdgeTable::Insert(TQ3Uns32 a, TQ3Uns32 b, TQ3Uns32 edge) {
  const std::uint64_t key = Key(a, b);
  slots_[SlotOf(key)] = Slot{key, edge};
  ++count_;
}

void OpenEdgeTable::Erase(TQ3Uns32 a, TQ3Uns32 b) {
  if (count_ == 0) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = SlotOf(Key(a, b));
  if (slots_[hole].edge == kNone) return;
  --count_;
  // Pull later members of the run back into the hole unless that would put
  // one before its home slot.
  for (std::size_t j = (hole + 1) & mask; slots_[j].edge != kNone; j = (j + 1) & mask) {
    const std::size_t home = Home(slots_[j].key);
    const bool homeInGap = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
    if (homeInGap) continue;
    slots_[hole] = slots_[j];
    hole = j;
  }
  slots_[hole].edge = kNone;
}

}  // namespace q3
