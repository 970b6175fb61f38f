// The classification order shared by both scanners.
#include "IdentifierClassifier.h"

int IdentifierClassifier::Classify(SFNodeBase* innermost, const std::string& name) const {
  int token = 0;
  if (innermost != nullptr && FieldToken(*innermost, name, token)) return token;
  if (IsNodeType(name)) return nodeTypeToken_;
  return identifierToken_;
}
