// FileNodes: the node bookkeeping of one file's read: its DEF names, the
// nodes placed in node lists, the nodes its grammar dropped, its PROTOs. The
// read driver owns one per file (an inline file has its own), hands it to
// what places or drops nodes (SFNodeBase::AddChild, AppendToList,
// ParseScope), and empties it, in the order the tree needs, when the file is
// done. Its DEF scope and PROTOs give up what they drop into its own
// DiscardedNodes.
#ifndef TESSARO_FILENODES_H
#define TESSARO_FILENODES_H

#include "DefScopeHandler.h"
#include "DiscardedNodes.h"
#include "PlacedNodeMap.h"
#include "ProtoRegistry.h"

struct FileNodes {
  // Declared first, destroyed last: destroying the others may drop nodes here.
  DiscardedNodes discarded;
  // Its declarations' default values may own nodes: destroyed before the above.
  ProtoRegistry protos{discarded};
  PlacedNodeMap placed;
  DefScopeHandler defScope{discarded};
};

#endif
