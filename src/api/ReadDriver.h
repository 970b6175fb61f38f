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

class FileRead;
class ReadContext;

// Told as each file is opened for its parse, with the read, the name it
// opens and its version, so that tests can see what the read saw (the
// current directory, the chain, how often a file is parsed). A test hands
// it to the read it makes; a host's read has none.
using ReadObserver = void (*)(ReadContext& context, const std::string& path, VrmlVersion version);

// Reads the file of version in a context of its own, with the read mode set
// to version, by ReadAndBuild (the prototype table built first, on the first
// read). path opens the file (from the host's current directory when it is
// relative) and names it in reports.
void ReadRecognisedFile(const std::string& path, VrmlVersion version, TQ3GroupObject displayGroup,
                        TQ3GroupObject lightGroup, ReadObserver observer = nullptr);

// Parses path and traverses its tree into the groups, for context. Reports
// every failure and catches every exception; afterwards no node, DEF binding
// or placement of this file is left. Also runs for inline files, inside the
// including read.
void ReadAndBuild(ReadContext& context, const std::string& path, VrmlVersion version,
                  TQ3GroupObject displayGroup, TQ3GroupObject lightGroup);

// An inline file of context's read: parsed the first time the read meets it
// (files compared by identity) and kept until the read ends, when the
// context keeps inline files; each call traverses it again into the groups.
// Otherwise as ReadAndBuild, with its reports named by the chain.
void ReadInlineFile(ReadContext& context, const std::string& path, VrmlVersion version,
                    TQ3GroupObject displayGroup, TQ3GroupObject lightGroup);

// path parsed into a read of its own for context and not traversed, or null
// once the failure is reported. Its EXTERNPROTO instances wait as they are.
// Its reports name it reportName (empty for the main file: they name path
// where they name the file, and with a line they keep the line alone).
std::unique_ptr<FileRead> ParseFileOnly(ReadContext& context, const std::string& path, VrmlVersion version,
                                        const std::string& reportName = std::string());

#endif
