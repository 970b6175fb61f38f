// VRMLRead's sequence around the read driver. The process's current
// directory is the host's and is never changed: other threads of the host keep
// resolving relative names as before, and the driver joins inline urls to the
// directories of the files themselves.
#include "VrmlRead.h"

#include <mutex>
#include <new>
#include <string>

#include "DefaultLights.h"
#include "ErrorManager.h"
#include "LastView.h"
#include "ReadDriver.h"
#include "ReadLock.h"
#include "SceneGuard.h"
#include "VrmlDetection.h"

namespace {

bool GroupsAreUsable(TQ3GroupObject displayGroup, TQ3GroupObject lightGroup) {
  const SceneGuardSection section;
  return displayGroup != nullptr && Q3Group_GetType(displayGroup) == kQ3GroupTypeDisplay &&
         lightGroup != nullptr && Q3Group_GetType(lightGroup) == kQ3GroupTypeLight;
}

// Detects the version of the file and reads it; every failure becomes a
// report, which names the file as the host did.
void DetectAndRead(const std::string& path, TQ3GroupObject displayGroup, TQ3GroupObject lightGroup,
                   ReadObserver observer) {
  bool outOfMemory = false;
  const std::optional<VrmlVersion> version = DetectVrmlVersion(path.c_str(), AcceptedVersions::Any, outOfMemory);
  if (version) {
    ReadRecognisedFile(path, *version, displayGroup, lightGroup, observer);
  } else if (outOfMemory) {
    ReportOutOfMemory();
  } else {
    ReportNotVrml(path);
  }
}

// Running out of memory on the way (the path's copy, detection) is reported
// here, so that the default lights still follow.
void DetectAndReadFile(const char* path, TQ3GroupObject displayGroup, TQ3GroupObject lightGroup,
                       ReadObserver observer) {
  try {
    const std::string file = path != nullptr ? path : "";
    DetectAndRead(file, displayGroup, lightGroup, observer);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

}  // namespace

void ReadVrmlFile(const char* path, TQ3GroupObject displayGroup, TQ3GroupObject lightGroup, ReadObserver observer) {
  try {
    const std::lock_guard<std::recursive_mutex> lock(ReadLock());
    if (!GroupsAreUsable(displayGroup, lightGroup)) {
      // Appended to the reports already listed: a host's mistake is no new read.
      ReportInternalError();
      return;
    }
    TheErrorManager().ClearReports();
    ForgetLastView();
    DetectAndReadFile(path, displayGroup, lightGroup, observer);
    AddDefaultLights(lightGroup);
  } catch (...) {
    // Taking the lock can fail (a system error); the host's call returns
    // all the same.
  }
}
