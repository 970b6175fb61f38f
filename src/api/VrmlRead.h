// One whole read as the host asks for it: the read lock, the group checks,
// detection, the read of a recognised file and the default lights. The read
// itself is left to the read driver; the current directory is not touched.
#ifndef TESSARO_VRMLREAD_H
#define TESSARO_VRMLREAD_H

#include <QD3D.h>

#include "ReadDriver.h"

// Never throws. A null path is read as a file that cannot be opened: after the
// group checks it reports a file named '' that is not VRML and adds the lights.
// The observer (ReadDriver.h) is a test's; the exports pass none.
void ReadVrmlFile(const char* path, TQ3GroupObject displayGroup, TQ3GroupObject lightGroup,
                  ReadObserver observer = nullptr);

#endif
