// Vrml2Parse: one parse of a VRML 2.0 file in the shared parse scope. The
// scanner, the grammar and what the grammar's actions build are
// Vrml2Scanner.l, Vrml2Grammar.y and Vrml2Build.cpp.
#include "Vrml2Reader.h"

#include "ParseScope.h"
#include "Vrml2Build.h"
#include "Vrml2Grammar.h"
#include "Vrml2Scanner.h"

std::int32_t Vrml2Parse(Vrml2Scanner& scanner, FileNodes& nodes, SFNodeBase** root) {
  Vrml2Context context{scanner.Parse(), nodes};
  const ParseScope scope(context.parse, nodes, root, ParseScope::Stacks::Nodes, scanner.Runtime());
  if (!scope.Ready()) return 1;
  return scope.Result(vrml2yyparse(scanner, context));
}
