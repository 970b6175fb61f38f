// Reading a VRML 2.0 file into a node tree: attach the open file to the
// scanner, then parse. Filling the prototype tables before, and destroying
// the tree, emptying the PlacedNodeMap and DiscardedNodes after, are the
// read driver's.
#ifndef TESSARO_VRML2READER_H
#define TESSARO_VRML2READER_H

#include <cstdint>

class SFNodeBase;
class TextFile;
class ThreadPool;

// Makes stream the scanner's input from its current position; whatever was
// buffered from an earlier stream is dropped. The line number is left alone.
// Long numeric lists are converted over pool's threads.
void Vrml2RestartScanner(TextFile* stream, ThreadPool& pool);
// The parse is over: the scanner gives back the room its numbers took.
void Vrml2EndScan();

// Parses the attached stream into a new tree whose root Group is stored in
// *root (null only when the root could not be allocated); the caller owns
// it, also after a failure, and the nodes built before a failure stay in it.
// Returns 0 when the whole file was read, 1 when the parse stopped (a
// syntax error or a fatal report), 2 when the input nests too deeply.
std::int32_t Vrml2Parse(SFNodeBase** root);

#endif
