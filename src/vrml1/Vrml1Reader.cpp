// The VRML 1 parse driver: sets up the root, the stacks, the DEF scope and
// the property state, runs the grammar, and leaves nothing of the parse
// behind but the tree. Attaching the file is the scanner's (Vrml1Scanner.l).
#include "Vrml1Reader.h"

#include <new>

#include "DefScopeHandler.h"
#include "ErrorManager.h"
#include "NodeTypeId.h"
#include "ParseStack.h"
#include "SFNode.h"
#include "Vrml1Build.h"
#include "Vrml1Scanner.h"
#include "Vrml1StateStack.h"

int vrml1yyparse();

namespace {

// Empties what the parse used, also when a failure leaves it by exception.
struct ParseScope {
  ~ParseScope() {
    Vrml1ReportWaitingField();
    NodeStack().Clear();
    GroupStack().Clear();
    Vrml1DefScope().ResetScopes();
    Vrml1SetRoot(nullptr);
  }
};

}  // namespace

std::int32_t Vrml1Parse(SFNodeBase** root) {
  if (root == nullptr) {
    ReportInternalError();
    return 1;
  }
  *root = nullptr;
  Vrml1SetRoot(nullptr);
  Vrml1LineNumber = 1;
  SFNode* group = new (std::nothrow) SFNode(NodeTypeId::Group);
  if (group == nullptr) {
    ReportOutOfMemory();
    return 1;
  }
  *root = group;
  Vrml1SetRoot(group);

  ParseScope scope;
  NodeStack().Clear();
  GroupStack().Clear();
  if (!NodeStack().Push(group) || !GroupStack().Push(group)) {
    ReportOutOfMemory();
    return 1;
  }
  Vrml1DefScope().ResetScopes();
  Vrml1DefScope().PushScope();
  TheVrml1StateStack().Reset();

  std::int32_t result = vrml1yyparse();
  // A scanner that ran out of memory ends the input early: not a whole file.
  if (result == 0 && Vrml1ScannerFailed()) result = 1;
  TheVrml1StateStack().Reset();
  return result;
}
