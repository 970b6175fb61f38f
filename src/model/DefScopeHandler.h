// DefScopeHandler: the DEF names of the file being parsed, each bound to a
// reference to its node; USE looks them up. One handler per VRML version.
// The handler owns the stored references, never the nodes they name.
#ifndef TESSARO_DEFSCOPEHANDLER_H
#define TESSARO_DEFSCOPEHANDLER_H

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "FieldCollection.h"

class DiscardedNodes;
class SFNodeBase;

class DefScopeHandler {
public:
  // What it gives up goes to discarded, which must outlive it (FileNodes
  // declares it first).
  explicit DefScopeHandler(DiscardedNodes& discarded) : discarded_(discarded) {}
  DefScopeHandler(const DefScopeHandler&) = delete;
  DefScopeHandler& operator=(const DefScopeHandler&) = delete;
  virtual ~DefScopeHandler();

  // Destroys every scope with its references; no scope is left.
  void ResetScopes();
  // A new innermost scope: 1, or 0 when memory ran out.
  bool PushScope();
  // Destroys the innermost scope with its references (a PROTO body's).
  void PopScope();
  // Binds name in the innermost scope, replacing (and destroying) an earlier
  // binding of the same name. Takes ownership of value (an SFNodeRef) in
  // every case: on failure (no scope, empty name, no memory) it is destroyed.
  bool DefineName(std::string_view name, SFNodeBase* value);
  // The value bound to name in the innermost scope: 1 and out, or 0.
  bool LookupName(std::string_view name, SFNodeBase*& out) const;

  std::size_t ScopeCount() const { return scopes_.size(); }

private:
  DiscardedNodes& discarded_;
  std::vector<std::unique_ptr<FieldCollection>> scopes_;  // innermost last
};

#endif
