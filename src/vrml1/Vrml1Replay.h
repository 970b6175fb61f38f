// Vrml1Replay: a USE builds the node its name recorded (Vrml1SourceTree.h)
// again at the USE's place, through the same translation steps as a node
// written there, so it takes the property state in force there: a property
// node changes the state, a shape or group is built again under the current
// transforms, material and coordinates. Replays are bounded per file.
#ifndef TESSARO_VRML1REPLAY_H
#define TESSARO_VRML1REPLAY_H

#include <cstdint>

#include "Vrml1Build.h"

struct Vrml1SourceNode;

// Every file may replay this many nodes, and this many more per node (or
// USE) it states before the USE: instancing multiplies a scene, nested
// instancing exponentially.
constexpr std::uint64_t kVrml1ReplayedNodesAnyFile = 100000;
constexpr std::uint64_t kVrml1ReplayedNodesPerStatedNode = 100;
// Open nodes (the root included) a replay may reach: as deep as the parser
// lets a file nest its own nodes.
constexpr std::uint32_t kVrml1DeepestReplay = 3333;

// The statement of a USE of source (null: a node the recording lost, which
// places nothing). A replay beyond the bounds places nothing and stops the
// file's replays with one "Insufficient memory" report at line, the USE's.
// A statement without node: the replay failed (reported); the parse stops.
Vrml1Statement Vrml1Replay(Vrml1ParseContext& context, const Vrml1SourceNode* source, std::int32_t line);

#endif
