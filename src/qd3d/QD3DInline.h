// Inline urls: which local file an Inline node's url list names. Only local
// files are read; reading one into the scene is the traverser's
// TraverseInline (QD3DInline.cpp) together with the InlineReader.
#ifndef TESSARO_QD3DINLINE_H
#define TESSARO_QD3DINLINE_H

#include <cstdint>
#include <string>

#include "ErrorManager.h"
#include "FieldValues.h"
#include "FilePath.h"

class InlineReader;


// One url as a local path: separators unified, a "file:" prefix (any case)
// removed, leading and trailing separators removed, runs of them made one.
std::string NormaliseInlineUrl(const std::string& url);

// 1 and path for the first url, in list order, whose normalised form opens
// for reading, at one of the reader's locations for it (when a reader is
// given; else as it stands), and that the reader may read now; 0 otherwise.
// shownAs (when given) receives the normalised url, which names the file in
// later reports. Every url that fails is reported to reports (when given) as
// it was written: as including itself where the reader refused it, else as
// not opening, unless every place it was looked for had failed before in the
// read (the reader says), which was reported then.
std::int32_t ResolveInlineUrl(MFString urls, std::string& path, ErrorManager* reports,
                              InlineReader* reader = nullptr, std::string* shownAs = nullptr);

#endif
