// The replay of a recorded VRML 1 node at a USE: its budget, and the walk
// that opens, fills and closes the nodes again.
#include "Vrml1Replay.h"

#include <memory>
#include <new>

#include "ErrorManager.h"
#include "MessageIds.h"
#include "NodeTypeId.h"
#include "ParseStack.h"
#include "ParseState.h"
#include "SFNode.h"
#include "ValueCopy.h"
#include "Vrml1ParseState.h"
#include "Vrml1SourceTree.h"

namespace {

std::uint64_t Budget(const Vrml1SourceRecorder& sources) {
  const std::uint64_t stated = sources.StatedNodes();
  const std::uint64_t limit = (UINT64_MAX - kVrml1ReplayedNodesAnyFile) / kVrml1ReplayedNodesPerStatedNode;
  if (stated > limit) return UINT64_MAX;
  return kVrml1ReplayedNodesAnyFile + stated * kVrml1ReplayedNodesPerStatedNode;
}

void ReportStop(std::int32_t line) {
  try {
    AddLineReport(ReportKind::Fatal, line, LoadMessage(kMsgBuildLimit));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

// Whether the replay of source fits the file's budget and nesting; counts it
// when it does. Once it does not, no replay of the file does.
bool Admit(Vrml1ParseContext& context, const Vrml1SourceNode& source, std::int32_t line) {
  Vrml1SourceRecorder& sources = context.vrml1.sources;
  if (sources.replayStopped) return false;
  const std::uint64_t budget = Budget(sources);
  const bool fits = sources.replayedNodes <= budget && source.replayedNodes <= budget - sources.replayedNodes &&
                    context.parse.nodeStack.Size() + source.depth <= kVrml1DeepestReplay;
  if (!fits) {
    sources.replayStopped = true;
    ReportStop(line);
    return false;
  }
  sources.replayedNodes += source.replayedNodes;
  return true;
}

// What a USE that builds nothing at its place offers its statement: an
// unknown node, which the root holds and the traverser ignores.
Vrml1Statement Nothing() {
  SFNode* node = new (std::nothrow) SFNode(NodeTypeId::Unsupported);
  if (node == nullptr) {
    ReportOutOfMemory();
    return {};
  }
  return Vrml1Statement::Owning(node);
}

bool ReplayNode(Vrml1ParseContext& context, const Vrml1SourceNode& source, Vrml1Statement* statement);

bool ReplayChildren(Vrml1ParseContext& context, const Vrml1SourceNode& source) {
  for (const Vrml1SourceNode* child : source.children) {
    if (!ReplayNode(context, *child, nullptr)) return false;
  }
  return true;
}

// An unknown node is not built again: its children go where it stands, as
// they did where it was written. statement (if any) receives the node's.
bool ReplayNode(Vrml1ParseContext& context, const Vrml1SourceNode& source, Vrml1Statement* statement) {
  if (!source.known) return ReplayChildren(context, source);
  if (!Vrml1OpenTranslated(context, source.typeName)) return false;
  // A property node's values go into the state, which counts them where a
  // shape places them (Vrml1Translation); a replayed state builds nothing.
  NodeTypeId type = NodeTypeId::Unsupported;
  const bool property = FindVrml1NodeType(source.typeName, type) && type == NodeTypeId::Vrml1Property;
  for (const Vrml1SourceField& field : source.fields) {
    std::unique_ptr<TypeBase> value;
    try {
      value = property ? CopyLeafValue(*field.Value()) : CopyForInstance(*field.Value());
    } catch (const std::bad_alloc&) {
    }
    if (value == nullptr) {
      ReportOutOfMemory();
      return false;
    }
    Vrml1SetTranslatedField(context, field.name, value.release());
  }
  if (!ReplayChildren(context, source)) return false;
  Vrml1Statement closed = Vrml1CloseTranslated(context, source.typeName);
  if (closed.Node() == nullptr) return false;
  CountNodeMadeAgain(*closed.Node());
  if (statement != nullptr) *statement = std::move(closed);
  return true;
}

}  // namespace

Vrml1Statement Vrml1Replay(Vrml1ParseContext& context, const Vrml1SourceNode* source, std::int32_t line) {
  if (source == nullptr || !Admit(context, *source, line)) return Nothing();
  Vrml1Statement statement;
  if (!ReplayNode(context, *source, &statement)) return {};
  return statement.Node() != nullptr ? std::move(statement) : Nothing();
}
