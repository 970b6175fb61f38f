// The one way the face set builder's passes go over threads: every pass of
// faces, edges, points and corners runs through RunFacePass on the read's
// pool, whose elements each depend on their inputs alone, so the result is
// the same on any number of threads.
#ifndef TESSARO_FACEPASSES_H
#define TESSARO_FACEPASSES_H

#include <cstddef>
#include <functional>

#include "ThreadPool.h"

// work(begin, end) over [0, count) in chunks of at least perThread
// elements. work allocates nothing and throws nothing; false only if it did
// all the same.
template <class Work>
bool RunFacePass(ThreadPool& pool, std::size_t count, std::size_t perThread, const Work& work) noexcept {
  // By reference: a std::function holds a reference_wrapper without a heap
  // block and without throwing.
  return pool.RunInChunks(count, perThread, std::cref(work));
}

// Passes over this many elements or more go over threads, at least
// kElementsPerThread a thread; below, or on one thread, they run in place.
constexpr std::size_t kParallelElements = 4096;
constexpr std::size_t kElementsPerThread = 1024;

template <class Work>
bool ForEachInChunks(ThreadPool& pool, std::size_t count, const Work& work) {
  if (pool.Threads() <= 1 || count < kParallelElements) {
    work(std::size_t{0}, count);
    return true;
  }
  return RunFacePass(pool, count, kElementsPerThread, work);
}

#endif
