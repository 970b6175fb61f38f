// TypeBase: what classes without a text form, or without owned values, answer.
#include "TypeBase.h"

TypeBase::~TypeBase() = default;

void TypeBase::ReleaseOwnedValues(DestructionList&) {}

bool TypeBase::ConvertText(const char*, std::size_t) {
  return false;
}
