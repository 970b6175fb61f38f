// Reading a VRML 2.0 file into a node tree: restart a Vrml2Scanner on the
// open file, then parse. Destroying the tree, emptying the PlacedNodeMap
// and DiscardedNodes after, are the read driver's.
#ifndef TESSARO_VRML2READER_H
#define TESSARO_VRML2READER_H

#include <cstdint>

class SFNodeBase;
class Vrml2Scanner;
struct FileNodes;

// Parses what scanner was restarted on into a new tree whose root Group is
// stored in *root (null only when the root could not be allocated); the
// caller owns it, also after a failure, and the nodes built before a failure
// stay in it. The parse works on the scanner's ParseState (node stack, pools,
// root) and on the file's nodes (DEF names, placed and dropped nodes,
// PROTOs), which the caller empties when the file is done. Returns 0 when
// the whole file was read, 1 when the parse stopped (a syntax error or a
// fatal report), 2 when the input nests too deeply.
std::int32_t Vrml2Parse(Vrml2Scanner& scanner, FileNodes& nodes, SFNodeBase** root);

#endif
