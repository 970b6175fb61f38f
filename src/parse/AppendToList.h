// AppendToList: how both grammars grow a multi-valued field one element at a
// time. The first-element variant follows right after the list was allocated
// (a null list means that allocation failed: reported as exhausted memory);
// the append variant continues a list (a null list is an internal error).
// Each takes the element and the list and gives the list back; a null
// result means it has reported and given up both, and the grammar then
// stops the parse.
#ifndef TESSARO_APPENDTOLIST_H
#define TESSARO_APPENDTOLIST_H

#include <cstdint>
#include <type_traits>
#include <utility>

#include "MFBaseRef.h"
#include "MFBaseValue.h"
#include "NumberRuns.h"
#include "OwnedValue.h"
#include "ValuePool.h"

struct FileNodes;

// Reports for a failed append (out of line: the paths that need them are
// rare).
void ReportMissingList(bool firstElement);
void ReportUnappendedValue(bool lost);

// Values: a copy of value goes to the end of list, and value goes back to
// its pool in pools. Inline, as numbers pass through here by the million and
// the handles then cost nothing.
template <class T>
[[gnu::always_inline]] inline Owned<MFBaseValue<T>> AppendValueToList(ValuePools& pools, Owned<T> value,
                                                                      Owned<MFBaseValue<T>> list,
                                                                      bool firstElement) {
  if (value == nullptr) {
    ReportUnappendedValue(false);
    return nullptr;
  }
  if (list == nullptr) {
    ReportMissingList(firstElement);
    return nullptr;
  }
  if (!list->Add(*value)) {
    ReportUnappendedValue(true);
    return nullptr;
  }
  RecycleValue(pools, value.release());
  return list;
}

template <class T>
[[gnu::always_inline]] inline Owned<MFBaseValue<T>> AppendFirstToList(ValuePools& pools, Owned<T> value,
                                                                      Owned<MFBaseValue<T>> list) {
  return AppendValueToList(pools, std::move(value), std::move(list), true);
}

template <class T>
[[gnu::always_inline]] inline Owned<MFBaseValue<T>> AppendToList(ValuePools& pools, Owned<T> value,
                                                                 Owned<MFBaseValue<T>> list) {
  return AppendValueToList(pools, std::move(value), std::move(list), false);
}

// Runs (NumberRuns.h): the elements an element class makes of a run's
// numbers, a tuple at a time.
template <class T>
struct RunElement;
struct RunFloats {
  using Number = float;
  static const float* Of(const NumberPiece& piece) { return piece.floats; }
};
template <>
struct RunElement<SFFloat> : RunFloats {
  static constexpr RunShape kShape{1, false};
  static SFFloat Make(const float* n) { return SFFloat(n[0]); }
};
template <>
struct RunElement<SFInt32> {
  using Number = std::int32_t;
  static const std::int32_t* Of(const NumberPiece& piece) { return piece.integers; }
  static constexpr RunShape kShape{1, true};
  static SFInt32 Make(const std::int32_t* n) { return SFInt32(n[0]); }
};
template <>
struct RunElement<SFVec2f> : RunFloats {
  static constexpr RunShape kShape{2, false};
  static SFVec2f Make(const float* n) { return SFVec2f(n[0], n[1]); }
};
template <>
struct RunElement<SFVec3f> : RunFloats {
  static constexpr RunShape kShape{3, false};
  static SFVec3f Make(const float* n) { return SFVec3f(n[0], n[1], n[2]); }
};
template <>
struct RunElement<SFColor> : RunFloats {
  static constexpr RunShape kShape{3, false};
  static SFColor Make(const float* n) { return SFColor(n[0], n[1], n[2]); }
};
template <>
struct RunElement<SFRotation> : RunFloats {
  static constexpr RunShape kShape{4, false};
  static SFRotation Make(const float* n) { return SFRotation(n[0], n[1], n[2], n[3]); }
};

// The elements of run to the end of list. A missing run, or one of another
// shape than T's, is a grammar fault.
template <class T>
Owned<MFBaseValue<T>> AppendRunToList(const NumberRun& run, Owned<MFBaseValue<T>> list, bool firstElement) {
  using Element = RunElement<T>;
  using Number = typename Element::Number;
  constexpr RunShape kShape = Element::kShape;
  constexpr std::size_t kTuple = static_cast<std::size_t>(kShape.tuple);
  if (run.count == 0 || run.shape.tuple != kShape.tuple || run.shape.integers != kShape.integers) {
    ReportUnappendedValue(false);
    return nullptr;
  }
  if (list == nullptr) {
    ReportMissingList(firstElement);
    return nullptr;
  }
  if constexpr (std::is_same<T, SFInt32>::value) {
    // Integers are kept as the numbers themselves: each piece at once.
    for (std::size_t k = 0; k < run.pieceCount; ++k) {
      const std::size_t count = run.pieces[k].count;
      if (count > UINT32_MAX || !list->AddStored(run.pieces[k].integers, static_cast<std::uint32_t>(count))) {
        ReportUnappendedValue(true);
        return nullptr;
      }
    }
    return list;
  } else {
    // A tuple that two pieces share is gathered here.
    Number shared[kTuple] = {};
    std::size_t inShared = 0;
    for (std::size_t k = 0; k < run.pieceCount; ++k) {
      const Number* numbers = Element::Of(run.pieces[k]);
      const std::size_t count = run.pieces[k].count;
      std::size_t i = 0;
      bool added = true;
      for (; inShared != 0 && i < count; ++i) {
        shared[inShared++] = numbers[i];
        if (inShared == kTuple) {
          added = list->Add(Element::Make(shared));
          inShared = 0;
        }
      }
      for (; added && i + kTuple <= count; i += kTuple) added = list->Add(Element::Make(numbers + i));
      if (!added) {
        ReportUnappendedValue(true);
        return nullptr;
      }
      // Less than a tuple is left: it waits for the next piece.
      for (; i < count; ++i) shared[inShared++] = numbers[i];
    }
    return list;
  }
}

// Nodes: the node itself goes into list (MFBaseRef::Add with nodes.placed).
// A node already placed in a list of nodes is not appended and stays with
// that list; a node the list has no room for, or that has no list, is given
// up into nodes.discarded, the first with the report of exhausted memory,
// and the list goes on.
Owned<MFNode> AppendFirstToList(FileNodes& nodes, Owned<SFNodeBase> node, Owned<MFNode> list);
Owned<MFNode> AppendToList(FileNodes& nodes, Owned<SFNodeBase> node, Owned<MFNode> list);

#endif
