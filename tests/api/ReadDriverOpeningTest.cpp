// The driver opens by the same rule as detection: a name that passed
// detection and was then replaced by a FIFO is reported as inaccessible
// at once, not waited on.
#include "ReadDriver.h"

#include <QD3D.h>
#include <gtest/gtest.h>

#include <string>

#include "ErrorManager.h"
#include "FifoGuard.h"
#include "HostGroups.h"
#include "ReadContext.h"
#include "ScratchDir.h"

namespace {

TEST(DriverOpening, AFifoInPlaceOfTheFileIsReportedInaccessibleWithoutBlocking) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no FIFOs";
#else
  TheErrorManager().ClearReports();
  ScratchDir dir;
  const std::string fifo = MakeFifo(dir, "swapped.wrl");
  {
    HostGroups groups;
    {
      const FifoGuard guard(fifo);
      ReadContext context;
      ReadAndBuild(context, fifo, VrmlVersion::Vrml2, groups.scene, groups.lights);
      EXPECT_FALSE(guard.Released()) << "the driver waited for a writer";
    }
    EXPECT_EQ(CountIn(groups.scene), 0u);
  }
  std::string text;
  TheErrorManager().BuildReportText(text);
  EXPECT_EQ(text, "File '" + fifo + "' does not exist or is inaccessible.\n");
  TheErrorManager().ClearReports();
#endif
}

}  // namespace
