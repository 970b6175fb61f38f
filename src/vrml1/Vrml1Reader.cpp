// The VRML 1 parse driver: the shared parse scope, the property state, the
// grammar, and the report of an unknown field still waiting at the end.
// Attaching the file is the scanner's (Vrml1Scanner.l).
#include "Vrml1Reader.h"

#include "ErrorManager.h"
#include "ParseScope.h"
#include "ParseState.h"
#include "Vrml1Build.h"
#include "Vrml1ParseState.h"
#include "Vrml1Scanner.h"
#include "Vrml1StateStack.h"

int vrml1yyparse(Vrml1Scanner& scanner, Vrml1ParseContext& context);

namespace {

// An unknown field whose value ended the file is reported also when the
// grammar leaves by exception.
struct WaitingFieldReport {
  const Vrml1Scanner& scanner;
  Vrml1ParseContext& context;
  ~WaitingFieldReport() { Vrml1ReportWaitingField(context, scanner.Line()); }
};

}  // namespace

std::int32_t Vrml1Parse(Vrml1Scanner& scanner, FileNodes& nodes, Vrml1ParseState& vrml1, SFNodeBase** root) {
  ParseState& parse = scanner.Parse();
  const ParseScope scope(parse, nodes, root, ParseScope::Stacks::NodesAndGroups, scanner.Runtime());
  if (!scope.Ready()) return 1;
  // The state is not reset after the parse: the file's state goes with the
  // file's read, and nothing after a finished parse may cost it its tree.
  if (!vrml1.stateStack.Reset()) {
    ReportOutOfMemory();
    return 1;
  }
  vrml1.sources.Reset();
  vrml1.openTypes.clear();
  Vrml1ParseContext context{parse, nodes, vrml1};
  const WaitingFieldReport waiting{scanner, context};
  return scope.Result(vrml1yyparse(scanner, context));
}
