// Every field value class of the model in one include, for the scanners,
// grammars and the traverser.
#ifndef TESSARO_FIELDVALUES_H
#define TESSARO_FIELDVALUES_H

#include "MFBaseValue.h"
#include "SFBool.h"
#include "SFFloat.h"
#include "SFImage.h"
#include "SFIntBase.h"
#include "SFRotation.h"
#include "SFString.h"
#include "SFTripleBase.h"
#include "SFVec2f.h"
#include "TypeBase.h"

#endif
