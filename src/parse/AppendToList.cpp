// The AppendToList family: one template for the value lists, one pair of
// functions for node lists.
#include "AppendToList.h"

#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "ValuePool.h"

namespace {

enum class Variant { First, Append };

template <class T>
bool AppendValue(T* value, MFBaseValue<T>* list, bool consume, Variant variant) {
  if (value == nullptr) {
    ReportInternalError();
    delete list;
    return false;
  }
  if (list == nullptr) {
    if (variant == Variant::First) {
      ReportOutOfMemory();
    } else {
      ReportInternalError();
    }
    delete value;
    return false;
  }
  if (!list->Add(*value)) {
    ReportOutOfMemory();
    delete value;
    delete list;
    return false;
  }
  if (consume) RecycleValue(value);
  return true;
}

bool AppendNode(SFNodeBase* node, MFNode* list, Variant variant) {
  if (node == nullptr) {
    ReportInternalError();
    DiscardValue(list);
    return false;
  }
  if (list == nullptr) {
    if (variant == Variant::First) {
      ReportOutOfMemory();
    } else {
      ReportInternalError();
    }
    return false;
  }
  list->Add(node);
  return true;
}

}  // namespace

#define TESSARO_APPEND_TO_LIST(Element, List)                                   \
  bool AppendFirstToList(Element* value, List* list, bool consume) {            \
    return AppendValue(value, list, consume, Variant::First);                   \
  }                                                                             \
  bool AppendToList(Element* value, List* list, bool consume) {                 \
    return AppendValue(value, list, consume, Variant::Append);                  \
  }

TESSARO_APPEND_TO_LIST(SFString, MFString)
TESSARO_APPEND_TO_LIST(SFColor, MFColor)
TESSARO_APPEND_TO_LIST(SFFloat, MFFloat)
TESSARO_APPEND_TO_LIST(SFInt32, MFInt32)
TESSARO_APPEND_TO_LIST(SFVec2f, MFVec2f)
TESSARO_APPEND_TO_LIST(SFVec3f, MFVec3f)
TESSARO_APPEND_TO_LIST(SFRotation, MFRotation)

#undef TESSARO_APPEND_TO_LIST

bool AppendFirstToList(SFNodeBase* node, MFNode* list) {
  return AppendNode(node, list, Variant::First);
}

bool AppendToList(SFNodeBase* node, MFNode* list) {
  return AppendNode(node, list, Variant::Append);
}
