// TypeBase: the conversion that classes without a text form answer.
#include "TypeBase.h"

TypeBase::~TypeBase() = default;

std::int32_t TypeBase::ConvertText(const char*, std::size_t) {
  return 0;
}
