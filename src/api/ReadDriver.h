// The read driver: reads one recognised VRML file (and, through the inline
// chain, the files it includes) into two QuickDraw 3D groups. The checks and
// the default lights around a read are left to VRMLRead.
#ifndef TESSARO_READDRIVER_H
#define TESSARO_READDRIVER_H

#include <cstdint>
#include <memory>
#include <string>

#include <QD3D.h>

#include "VrmlVersion.h"

// The version the read in progress reads; none outside a read.
void SetReadMode(ReadMode mode);
ReadMode GetReadMode();

// Reads the file of version with ReadAndBuild (the prototype table built
// first, on the first read), then leaves the read mode idle. path opens the file
// (from the host's current directory when it is relative) and names it in
// reports.
void ReadRecognisedFile(const std::string& path, VrmlVersion version, TQ3GroupObject displayGroup,
                        TQ3GroupObject lightGroup);

// Parses path and traverses its tree into the groups. Reports every failure
// and catches every exception; afterwards no node, DEF binding or placement of
// this file is left. Also runs for inline files, inside the including read.
void ReadAndBuild(const std::string& path, VrmlVersion version,
                  TQ3GroupObject displayGroup, TQ3GroupObject lightGroup);

// An inline file of the read in progress: parsed the first time the read
// meets it (files compared by identity) and kept until the read ends; each
// call traverses it again into the groups. Outside a read, ReadAndBuild.
void ReadInlineFile(const std::string& path, VrmlVersion version,
                    TQ3GroupObject displayGroup, TQ3GroupObject lightGroup);

// path parsed into a read of its own and not traversed, or null once the
// failure is reported. Its EXTERNPROTO instances wait as they are. Its
// reports name it reportName (empty for the main file: they name path where
// they name the file, and with a line they keep the line alone).
class FileRead;
std::unique_ptr<FileRead> ParseFileOnly(const std::string& path, VrmlVersion version,
                                        const std::string& reportName = std::string());

// Test seam: called as each file is opened for its parse, with the name it
// opens and its version, so tests can see what the read saw (the current
// directory, the chain, how often a file is parsed). Process-wide, as reads
// start inside the exports; installed for the lifetime of a
// ScopedReadObserver, which then puts back the one it replaced.
using ReadObserver = void (*)(const std::string& path, VrmlVersion version);
class ScopedReadObserver {
public:
  explicit ScopedReadObserver(ReadObserver observer);
  ~ScopedReadObserver();
  ScopedReadObserver(const ScopedReadObserver&) = delete;
  ScopedReadObserver& operator=(const ScopedReadObserver&) = delete;

private:
  ReadObserver previous_;
};

#endif
