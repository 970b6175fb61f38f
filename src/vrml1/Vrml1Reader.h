// Reading a VRML 1.0 file: restart a Vrml1Scanner on the open file, then
// parse it into a tree of translated nodes under a root Group. The read
// driver owns the tree afterwards and traverses it whenever it exists.
#ifndef TESSARO_VRML1READER_H
#define TESSARO_VRML1READER_H

#include <cstdint>

class SFNodeBase;
class Vrml1Scanner;
struct FileNodes;
struct Vrml1ParseState;

// Parses what scanner was restarted on into one file's state: the parse
// state the scanner works for (its stacks and pools), nodes and vrml1, all
// the caller's. *root receives the root Group (null only when it
// could not be allocated), also when the parse stopped: everything placed
// before the stop stays in it. Returns 0 when the whole file was accepted,
// 1 when the parse stopped (syntax error, internal error, no memory), 2 when
// the parser's stack overflowed.
std::int32_t Vrml1Parse(Vrml1Scanner& scanner, FileNodes& nodes, Vrml1ParseState& vrml1, SFNodeBase** root);

#endif
