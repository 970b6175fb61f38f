// The read lock: serialises whole reads, since all reading state is
// process-wide. Recursive for its owner; inline files are read inside the
// outer read and need not take it again.
#ifndef TESSARO_READLOCK_H
#define TESSARO_READLOCK_H

#include <mutex>

std::recursive_mutex& ReadLock();

#endif
