// Copies of field values for instancing, shared by both readers: a VRML 1
// USE that builds its node again and a PROTO instance that copies its body
// place the same values again. A value list is not copied element by
// element: the copy shares the elements (MFBaseValue.h), so an instance
// costs a reference per list, however long.
#ifndef TESSARO_VALUECOPY_H
#define TESSARO_VALUECOPY_H

#include <cstdint>
#include <memory>

#include "TypeBase.h"

// A copy of a value that holds no node: a number, string, vector, colour,
// rotation or value list. Null for nodes, node lists and references, which
// an instance copies its own way, and for images, which are never drawn.
// Throws std::bad_alloc when memory ran out.
std::unique_ptr<TypeBase> CopyLeafValue(const TypeBase& value);

// What a copy of value would hold if it copied its elements: the object and,
// for a list, its element storage (the text of long strings aside). Any
// other value, and a node, counts as one small block. Constant time.
std::uint64_t ValueBytes(const TypeBase& value);

#endif
