// Memory running out inside a whole read: one allocation fails at each
// position in turn. Whatever fails, the read ends cleanly (no crash, no leak,
// no reading state left behind), and a failure before the traversal never
// loses the scene silently: a read that could not import it says so. Inside
// the traversal a geometry the layer refuses is dropped without a report, so
// there only the clean end is checked.
#include <QD3D.h>
#include <SceneGuard.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "HostGroups.h"
#include "PlacedNodeMap.h"
#include "PrototypeTable.h"
#include "ReadDriver.h"
#include "ScratchDir.h"

namespace {

// Allocations to let through before one fails; negative: none fails.
long g_allowed = -1;
bool g_failed = false;
bool g_failedInTraversal = false;

bool ShouldFail() {
  if (g_allowed < 0) return false;
  if (g_allowed == 0) {
    g_allowed = -1;
    g_failed = true;
    // The traverser works inside a guarded section; nothing else does.
    g_failedInTraversal = SceneGuard_Depth() > 0;
    return true;
  }
  --g_allowed;
  return false;
}

// Out of line, so that the compiler does not pair the malloc and free seen
// through inlined new and delete expressions.
[[gnu::noinline]] void* Allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }
[[gnu::noinline]] void Release(void* p) { std::free(p); }

}  // namespace

void* operator new(std::size_t size) {
  if (ShouldFail()) throw std::bad_alloc();
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return ShouldFail() ? nullptr : Allocate(size);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

TEST(ReadOutOfMemory, EveryFailureEndsCleanlyAndNoneBeforeTheTraversalIsSilent) {
  ScratchDir dir;
  const std::string path =
      dir.Write("boxes.wrl", "#VRML V2.0 utf8\nShape { geometry Box {} }\nShape { geometry Box {} }\n");
  const unsigned long liveBefore = Q3Debug_CountLiveObjects();
  bool failedSomewhere = true;
  for (long allowed = 0; failedSomewhere && allowed < 100000; ++allowed) {
    TheErrorManager().ClearReports();
    TQ3Uns32 objects = 0;
    {
      HostGroups groups;
      g_allowed = allowed;
      g_failed = false;
      ReadRecognisedFile(path, path, 1, groups.scene, groups.lights);
      g_allowed = -1;
      failedSomewhere = g_failed;
      objects = CountIn(groups.scene);
    }
    SCOPED_TRACE("allocation " + std::to_string(allowed) + " failed");
    if (failedSomewhere && !g_failedInTraversal && objects < 2) {
      EXPECT_GT(TheErrorManager().GetReportCount(), 0) << objects << " of 2 boxes and no report";
    }
    EXPECT_EQ(GetReadMode(), static_cast<std::int32_t>(ReadMode::Idle));
    for (std::int32_t id = 0; id < kNodeTypeCount; ++id) {
      ASSERT_TRUE(GetPrototype(id)->IsEmpty()) << "type " << id;
    }
    EXPECT_EQ(PlacedNodeMap::Instance().Size(), 0u);
    EXPECT_EQ(DiscardedNodes::Instance().Count(), 0u);
    EXPECT_EQ(SceneGuard_Depth(), 0);
    EXPECT_EQ(Q3Debug_CountLiveObjects(), liveBefore);
    if (HasFailure()) break;
  }
  EXPECT_FALSE(failedSomewhere) << "the read still allocated when the sweep ended";
  TheErrorManager().ClearReports();
}

}  // namespace
