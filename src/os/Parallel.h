// Work of one read spread over the machine's cores: how many threads a read
// may use (TESSARO_THREADS), and a loop over [0, count) cut into one chunk
// per thread. Every thread it starts is joined before it returns, so no
// thread of the library outlives the call; a thread that cannot be started
// leaves its chunk to the calling thread. Nothing waits by spinning.
#ifndef TESSARO_PARALLEL_H
#define TESSARO_PARALLEL_H

#include <cstddef>
#include <functional>

// At most this many threads, whatever the machine or the variable says.
constexpr unsigned kMaxReadThreads = 64;

// The threads a read may use, read from TESSARO_THREADS at each call: a
// count from 1 (no threads: all on the calling thread) to kMaxReadThreads
// (larger counts are cut to it); unset, empty, 0 or not a number: the
// machine's cores.
unsigned ReadThreadCount();
// The same for a value of the variable (null: unset).
unsigned ThreadCountFrom(const char* text);

// work(begin, end) over [0, count) on up to `threads` threads, the calling
// thread among them, each chunk at least minChunk long (fewer threads for
// less work; below 2 * minChunk it all runs on the calling thread). Chunks
// are disjoint and in order: chunk k covers the k-th share of the range.
// False when a chunk's work threw (std::bad_alloc or anything else): that
// chunk may be part done, the others are done; no exception leaves.
bool RunInChunks(std::size_t count, unsigned threads, std::size_t minChunk,
                 const std::function<void(std::size_t, std::size_t)>& work);

#endif
