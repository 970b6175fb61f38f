// Work of one read spread over the machine's cores: how many threads a read
// may use (TESSARO_THREADS), and a single loop over [0, count) cut into one
// chunk per thread, on threads of its own that are joined before it returns.
// A read's passes go to the read's ThreadPool instead, whose threads serve
// every pass of the read.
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

// ThreadPool(threads).RunInChunks(count, minChunk, work): the same chunks,
// the same answer, threads started for this loop alone.
bool RunInChunks(std::size_t count, unsigned threads, std::size_t minChunk,
                 const std::function<void(std::size_t, std::size_t)>& work);

#endif
