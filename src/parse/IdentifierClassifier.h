// How a scanner tells what an identifier is, in the order both VRML versions
// follow: a field name of the innermost open node gives that field's typed
// token, else a node type name gives the node-type token, else the plain
// identifier token. Each version supplies its own field and name tables.
#ifndef TESSARO_IDENTIFIERCLASSIFIER_H
#define TESSARO_IDENTIFIERCLASSIFIER_H

#include <string>

class SFNodeBase;

class IdentifierClassifier {
public:
  IdentifierClassifier(int identifierToken, int nodeTypeToken)
      : identifierToken_(identifierToken), nodeTypeToken_(nodeTypeToken) {}
  virtual ~IdentifierClassifier() = default;
  IdentifierClassifier(const IdentifierClassifier&) = delete;
  IdentifierClassifier& operator=(const IdentifierClassifier&) = delete;

  // The token code of name, with innermost the top of the parse's node stack (null when
  // no node is open). A version whose tables answer all three questions in
  // one look-up may override it, keeping the order.
  virtual int Classify(SFNodeBase* innermost, const std::string& name) const;

protected:
  // The typed field-name token of name in node, if node's type has it.
  virtual bool FieldToken(SFNodeBase& node, const std::string& name, int& token) const = 0;
  virtual bool IsNodeType(const std::string& name) const = 0;

  int IdentifierToken() const { return identifierToken_; }
  int NodeTypeToken() const { return nodeTypeToken_; }

private:
  int identifierToken_;
  int nodeTypeToken_;
};

#endif
