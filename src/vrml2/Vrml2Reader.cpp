// Vrml2Parse: one parse of a VRML 2.0 file, from a fresh root to the cleared
// parse state. The scanner, the grammar and what the grammar's actions build
// are Vrml2Scanner.l, Vrml2Grammar.y and Vrml2Build.cpp.
#include "Vrml2Reader.h"

#include <new>

#include "DefScopeHandler.h"
#include "ErrorManager.h"
#include "ParseStack.h"
#include "SFNode.h"
#include "Vrml2Build.h"
#include "Vrml2Grammar.h"
#include "Vrml2Scanner.h"

namespace {

// Empties what a parse leaves behind, whatever its outcome: the bindings go,
// the nodes they named stay with the tree or with DiscardedNodes.
void EndParse() {
  Vrml2SetRoot(nullptr);
  NodeStack().Clear();
  Vrml2DefScope().ResetScopes();
}

}  // namespace

std::int32_t Vrml2Parse(SFNodeBase** root) {
  *root = nullptr;
  Vrml2LineNumber = 1;
  auto* tree = new (std::nothrow) SFNode(NodeTypeId::Group);
  if (tree == nullptr) {
    ReportOutOfMemory();
    return 1;
  }
  *root = tree;
  NodeStack().Clear();
  Vrml2DefScope().ResetScopes();
  if (!NodeStack().Push(tree) || Vrml2DefScope().PushScope() == 0) {
    ReportOutOfMemory();
    EndParse();
    return 1;
  }
  Vrml2SetRoot(tree);
  const std::int32_t result = vrml2yyparse();
  EndParse();
  return result;
}
