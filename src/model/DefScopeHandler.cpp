// DefScopeHandler: DEF names in scopes of FieldCollection, each name bound
// to a reference the scope holds.
#include "DefScopeHandler.h"

#include <new>
#include <utility>

#include "DiscardedNodes.h"
#include "SFNodeBase.h"

DefScopeHandler::~DefScopeHandler() {
  ResetScopes();
}

void DefScopeHandler::ResetScopes() {
  std::vector<std::unique_ptr<FieldCollection>>().swap(scopes_);
}

bool DefScopeHandler::PushScope() {
  std::unique_ptr<FieldCollection> scope(new (std::nothrow) FieldCollection);
  if (scope == nullptr) {
    return false;
  }
  try {
    scopes_.push_back(std::move(scope));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void DefScopeHandler::PopScope() {
  if (!scopes_.empty()) scopes_.pop_back();
}

bool DefScopeHandler::DefineName(std::string_view name, SFNodeBase* value) {
  if (scopes_.empty() || name.empty()) {
    DiscardValue(value, discarded_);
    return false;
  }
  return scopes_.back()->AddField(name, value, 0, discarded_);
}

bool DefScopeHandler::LookupName(std::string_view name, SFNodeBase*& out) const {
  if (scopes_.empty()) {
    return false;
  }
  return scopes_.back()->GetField(name, out);
}

