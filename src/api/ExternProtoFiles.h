// ExternProtoFiles: the instances of EXTERNPROTOs in a parsed VRML 2 file,
// expanded once its parse is over. The scanner serves one parse at a time,
// so an EXTERNPROTO's file cannot be read while the file that declares it
// is; its instances wait in the tree with their fields until then. Each
// file an url names is parsed once per read (by identity) into a read of its
// own, with its own DEF names and declarations, and kept for as long as a
// tree that copied from it.
#ifndef TESSARO_EXTERNPROTOFILES_H
#define TESSARO_EXTERNPROTOFILES_H

#include <string>

class FileRead;
class ReadContext;

// Expands, in place, every waiting instance in read's tree (path names the
// file read, for its relative urls), the instances the copies bring in
// included; the files they name are parsed for context's read. An url
// names a local file as an Inline url does, beside the declaring file
// first; "#Name" picks the PROTO Name in it, else its first PROTO. An instance whose EXTERNPROTO names no usable PROTO becomes an
// unsupported node, reported as an unknown type is, after one report of each
// url of the EXTERNPROTO that failed; one that would expand
// inside its own expansion, or past the nesting limit, is reported once per
// PROTO. Reports failures; throws nothing.
void ExpandExternProtos(ReadContext& context, FileRead& read, const std::string& path);

#endif
