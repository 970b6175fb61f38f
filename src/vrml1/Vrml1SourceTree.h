// Vrml1SourceTree: the VRML 1 nodes a DEF names, as the file wrote them (type,
// fields, children in order), recorded while they are parsed, so that a USE
// can build the node again where it stands. Only the nodes under a DEF are
// recorded; a USE inside them is recorded as the node it named. One recorder
// per file (Vrml1ParseState.h).
#ifndef TESSARO_VRML1SOURCETREE_H
#define TESSARO_VRML1SOURCETREE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class SFNodeBase;
class TypeBase;

// One field as written. A value the translation keeps as it came is the
// node's own (the tree outlives the parse, and with it every replay); a
// value the translation converts is a copy (ValueCopy.h), which holds no node.
struct Vrml1SourceField {
  std::string name;
  const TypeBase* shared = nullptr;
  std::string sharedUnder;  // the field of the translated node that holds it
  std::unique_ptr<TypeBase> copy;

  const TypeBase* Value() const { return copy != nullptr ? copy.get() : shared; }
};

struct Vrml1SourceNode {
  // A node of the VRML 1 type table, or an unknown node, whose children go to
  // the enclosing group as if it were not there.
  bool known = false;
  std::string typeName;
  std::vector<Vrml1SourceField> fields;
  // Children in file order; a USE is the node it named (the graph has no
  // cycle: a name is bound only once its node is complete).
  std::vector<const Vrml1SourceNode*> children;
  // What a replay of this node costs, saturated: nodes opened, and nesting.
  std::uint64_t replayedNodes = 1;
  std::uint32_t depth = 1;
};

class Vrml1SourceRecorder {
public:
  Vrml1SourceRecorder() = default;
  Vrml1SourceRecorder(const Vrml1SourceRecorder&) = delete;
  Vrml1SourceRecorder& operator=(const Vrml1SourceRecorder&) = delete;

  // Forgets everything of the previous file.
  void Reset();

  // The grammar's moments. Each node the file states counts, and so does
  // each USE. Recording throws std::bad_alloc when memory runs out.
  void BeginDefinition();
  void OpenNode(bool known, std::string_view typeName);
  // A field of the innermost open node, before and after the translation
  // took the value: before, a value to be converted is copied; after, one
  // the node kept is shared.
  void FieldBefore(SFNodeBase* node, std::string_view name, const TypeBase* value);
  void FieldAfter(SFNodeBase* node, std::string_view name, const TypeBase* value);
  // node: the translated node whose fields it recorded (null for unknown).
  void CloseNode(SFNodeBase* node);
  void Use(const Vrml1SourceNode* used);
  // Binds name to the node that closed last, once a DEF is complete.
  void Bind(std::string_view name);

  // The recorded node a DEF bound to name, or null. May throw std::bad_alloc.
  const Vrml1SourceNode* Find(std::string_view name) const;
  bool Recording() const { return !open_.empty(); }
  std::uint64_t StatedNodes() const { return stated_; }

  // Replay accounting: the nodes replayed so far, and whether replays
  // stopped (once stopped, for the rest of the file).
  std::uint64_t replayedNodes = 0;
  bool replayStopped = false;

private:
  std::vector<std::unique_ptr<Vrml1SourceNode>> nodes_;  // every recorded node
  std::vector<Vrml1SourceNode*> open_;                   // innermost last
  std::unordered_map<std::string, const Vrml1SourceNode*> names_;
  const Vrml1SourceNode* lastClosed_ = nullptr;
  bool defining_ = false;
  std::uint64_t stated_ = 0;
  // A field copied before the translation, until FieldAfter settles it.
  bool copiedBefore_ = false;
};

#endif
