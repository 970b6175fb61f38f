// AppendToList: how both grammars grow a multi-valued field one element at a
// time. The first-element variant follows right after the list was allocated
// (a null list means that allocation failed: reported as exhausted memory);
// the append variant continues a list (a null list is an internal error).
// Each answers false after reporting, and the grammar then stops the parse.
#ifndef TESSARO_APPENDTOLIST_H
#define TESSARO_APPENDTOLIST_H

#include "MFBaseRef.h"
#include "MFBaseValue.h"

// Values: a copy of value goes to the end of list. With consume, value is
// destroyed once copied. On failure (a missing value or list, no memory)
// whatever was given is destroyed, consume or not.
bool AppendFirstToList(SFString* value, MFString* list, bool consume);
bool AppendToList(SFString* value, MFString* list, bool consume);
bool AppendFirstToList(SFColor* value, MFColor* list, bool consume);
bool AppendToList(SFColor* value, MFColor* list, bool consume);
bool AppendFirstToList(SFFloat* value, MFFloat* list, bool consume);
bool AppendToList(SFFloat* value, MFFloat* list, bool consume);
bool AppendFirstToList(SFInt32* value, MFInt32* list, bool consume);
bool AppendToList(SFInt32* value, MFInt32* list, bool consume);
bool AppendFirstToList(SFVec2f* value, MFVec2f* list, bool consume);
bool AppendToList(SFVec2f* value, MFVec2f* list, bool consume);
bool AppendFirstToList(SFVec3f* value, MFVec3f* list, bool consume);
bool AppendToList(SFVec3f* value, MFVec3f* list, bool consume);
bool AppendFirstToList(SFRotation* value, MFRotation* list, bool consume);
bool AppendToList(SFRotation* value, MFRotation* list, bool consume);

// Nodes: the node itself goes into list (MFBaseRef::Add: not if it is already
// placed in a list during this read). The node is never destroyed here, also
// not on failure, when it stays the caller's; a list given up on failure
// goes the way of DiscardValue, so the nodes already in it stay alive.
bool AppendFirstToList(SFNodeBase* node, MFNode* list);
bool AppendToList(SFNodeBase* node, MFNode* list);

#endif
