// ParseStack: a stack of node pointers that records where a parse stands.
// A parse's node stack holds the nodes whose body is open (the scanners
// classify field names against its top); its group stack the VRML 1 groups
// that receive newly opened nodes (ParseState.h). The stacks never own, create or destroy a node.
#ifndef TESSARO_PARSESTACK_H
#define TESSARO_PARSESTACK_H

#include <cstddef>
#include <cstdint>
#include <vector>

class SFNodeBase;

class ParseStack {
public:
  ParseStack() = default;
  ParseStack(const ParseStack&) = delete;
  ParseStack& operator=(const ParseStack&) = delete;
  virtual ~ParseStack() = default;

  // A null pointer is stored like any other. False, and the stack
  // unchanged, when memory ran out.
  bool Push(SFNodeBase* node);
  // False and nothing changed when empty.
  bool Pop();
  // Null when empty.
  SFNodeBase* Top() const { return entries_.empty() ? nullptr : entries_.back(); }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(entries_.size()); }
  void Clear();

  // Closing a VRML 1 separator: pops entries down to and including node;
  // when node is not on the stack, the stack ends up empty.
  void PopThrough(const SFNodeBase* node);

private:
  std::vector<SFNodeBase*> entries_;
};

#endif
