// A node that counts the live instances of its class, so that a test sees
// every destruction, also of trees destroyed on other threads.
#ifndef TESSARO_TESTS_COUNTEDNODE_H
#define TESSARO_TESTS_COUNTEDNODE_H

#include <atomic>

#include "NodeTypeId.h"
#include "SFNode.h"

class CountedNode : public SFNode {
public:
  explicit CountedNode(NodeTypeId type = NodeTypeId::Group) : SFNode(type) { ++live; }
  ~CountedNode() override { --live; }
  static inline std::atomic<long> live{0};
};

#endif
