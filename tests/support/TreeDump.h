// A node tree written as one line of text, so that grammar cases compare
// whole trees, for example
//   Group{children=[Transform{translation=Vec3f(1 2 3)}]}
// Values carry their class: Float(1.5), Int32(3), Bool(TRUE), String("a"),
// Color(1 0 0), Vec2f(..), Vec3f(..), Rotation(..), Image(WxHxC: p ...),
// MFFloat[1, 2], MFVec3f[(1 2 3)] and so on; a reference is USE(Type).
#ifndef TESSARO_TESTS_TREEDUMP_H
#define TESSARO_TESTS_TREEDUMP_H

#include <string>

class FieldCollection;
class SFNodeBase;
class TypeBase;

std::string DumpTree(SFNodeBase* node);
std::string DumpValue(TypeBase* value);
// What a node's braces hold: each field as name=value, in order.
std::string DumpFields(const FieldCollection& fields);

// The same, and a reference's target named: each node that a USE refers to
// is labelled by the order of its first mention, Box#1{..} and USE#1(Box),
// so that a case says which node a USE reaches. A target outside the tree
// shows only in its references.
std::string DumpTreeWithTargets(SFNodeBase* node);

#endif
