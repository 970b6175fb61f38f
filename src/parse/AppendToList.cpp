// The AppendToList family: the value lists' reports, and the node lists.
#include "AppendToList.h"

#include "ErrorManager.h"
#include "FileNodes.h"

// A missing list: the first element's list could not be allocated, a
// further element's list was lost by the grammar.
void ReportMissingList(bool firstElement) {
  if (firstElement) {
    ReportOutOfMemory();
  } else {
    ReportInternalError();
  }
}

// A missing value is a grammar fault; a value the list had no room for is
// lost for want of memory.
void ReportUnappendedValue(bool lost) {
  if (lost) {
    ReportOutOfMemory();
  } else {
    ReportInternalError();
  }
}

namespace {

Owned<MFNode> AppendNode(FileNodes& nodes, Owned<SFNodeBase> node, Owned<MFNode> list, bool firstElement) {
  if (node == nullptr) {
    ReportInternalError();
    return nullptr;
  }
  SFNodeBase* const given = node.release();
  if (list == nullptr) {
    DiscardValue(given, nodes.discarded);
    ReportMissingList(firstElement);
    return nullptr;
  }
  if (list->Add(given, nodes.placed) == NodeAdd::NoMemory) {
    DiscardValue(given, nodes.discarded);
    ReportOutOfMemory();
  }
  // Taken, or owned by the list that placed it first.
  return list;
}

}  // namespace

Owned<MFNode> AppendFirstToList(FileNodes& nodes, Owned<SFNodeBase> node, Owned<MFNode> list) {
  return AppendNode(nodes, std::move(node), std::move(list), true);
}

Owned<MFNode> AppendToList(FileNodes& nodes, Owned<SFNodeBase> node, Owned<MFNode> list) {
  return AppendNode(nodes, std::move(node), std::move(list), false);
}
