// The two versions of VRML the importer reads, as one type for detection,
// the read in progress and every reader that depends on the version.
#ifndef TESSARO_VRMLVERSION_H
#define TESSARO_VRMLVERSION_H

#include <cstdint>
#include <optional>

enum class VrmlVersion : std::int32_t { Vrml1 = 0, Vrml2 = 1 };

// The version a read reads; none until the read driver sets it.
using ReadMode = std::optional<VrmlVersion>;

#endif
