// The ends of a read and of a file's read. FileRead's: everything that points
// into the tree goes before the tree, and the tree before the traverser, to
// whose default nodes it may refer. The nodes the grammar dropped go last,
// once nothing can refer to them.
#include "ReadContext.h"

#include "SFNodeBase.h"

FileRead::~FileRead() {
  parse_.Reset();
  nodes_.defScope.ResetScopes();
  nodes_.placed.Clear();
  root.reset();
  nodes_.placed.Clear();
  nodes_.protos.Clear();
  nodes_.discarded.Clear();
  traverser.reset();
}

void ReadContext::ForgetInlineFiles() {
  inlineFiles.clear();
  protoFiles.clear();
}

ReadContext::~ReadContext() { ForgetInlineFiles(); }
