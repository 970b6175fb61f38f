// Iterative destruction. Values that can own nodes (nodes and node lists)
// are queued while an outer destruction runs, and the outermost call drains
// the queue; leaf values are destroyed at once. The queue lives in static
// storage without a destructor, so destruction during program exit works in
// any order.
#include "ValueDestruction.h"

#include <cstdlib>

#include "TypeBase.h"

namespace {

constexpr std::size_t kInlineSlots = 256;

TypeBase* g_inline[kInlineSlots];
std::size_t g_inlineCount = 0;
TypeBase** g_overflow = nullptr;  // malloc'd beyond the inline slots
std::size_t g_overflowCount = 0;
std::size_t g_overflowCapacity = 0;
bool g_draining = false;

bool MayOwnNodes(const TypeBase& value) {
  const ValueClass c = value.GetValueClass();
  return c == ValueClass::SFNode || c == ValueClass::MFNode || c == ValueClass::Other;
}

bool Enqueue(TypeBase* value) {
  if (g_inlineCount < kInlineSlots) {
    g_inline[g_inlineCount++] = value;
    return true;
  }
  if (g_overflowCount == g_overflowCapacity) {
    const std::size_t capacity = g_overflowCapacity == 0 ? 1024 : g_overflowCapacity * 2;
    void* grown = std::realloc(g_overflow, capacity * sizeof(TypeBase*));
    if (grown == nullptr) {
      return false;
    }
    g_overflow = static_cast<TypeBase**>(grown);
    g_overflowCapacity = capacity;
  }
  g_overflow[g_overflowCount++] = value;
  return true;
}

// Last in, first out: the overflow holds the most recent entries.
TypeBase* Dequeue() {
  if (g_overflowCount != 0) {
    return g_overflow[--g_overflowCount];
  }
  if (g_inlineCount != 0) {
    return g_inline[--g_inlineCount];
  }
  return nullptr;
}

}  // namespace

void DestroyValue(TypeBase* value) {
  if (value == nullptr) {
    return;
  }
  if (!MayOwnNodes(*value)) {
    delete value;
    return;
  }
  if (g_draining) {
    // Without memory for the queue, recursion is the only way left.
    if (!Enqueue(value)) {
      delete value;
    }
    return;
  }
  g_draining = true;
  delete value;
  while (TypeBase* next = Dequeue()) {
    delete next;
  }
  std::free(g_overflow);
  g_overflow = nullptr;
  g_overflowCapacity = 0;
  g_draining = false;
}
