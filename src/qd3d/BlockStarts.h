// A pass over threads that writes its output in blocks: each block's counts
// (of what it will write) are taken side by side, then turned into where the
// block starts writing, the sums of the blocks before it, which is where a
// serial pass would have written it.
#ifndef TESSARO_BLOCKSTARTS_H
#define TESSARO_BLOCKSTARTS_H

#include <cstddef>
#include <vector>

#include "FacePasses.h"

// countBlock(b) gives block b's Counts (a struct of counts with +=); blocks
// then holds each block's start. Returns the totals. countBlock allocates
// nothing and throws nothing.
template <class Counts, class Allocator, class CountBlock>
Counts CountBlockStarts(ThreadPool& pool, std::vector<Counts, Allocator>& blocks, const CountBlock& countBlock) {
  const auto count = [&blocks, &countBlock](std::size_t begin, std::size_t end) {
    for (std::size_t b = begin; b < end; ++b) blocks[b] = countBlock(b);
  };
  RunFacePass(pool, blocks.size(), 1, count);
  Counts start;
  for (Counts& block : blocks) {
    const Counts counted = block;
    block = start;
    start += counted;
  }
  return start;
}

#endif
