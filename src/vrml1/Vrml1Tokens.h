// The token codes of VRML 1 files: what the VRML 1 scanner returns and the
// grammar declares with the same numbers (the grammar checks that they agree).
// Codes 258 to 268 mean what they mean for VRML 2; the rest are VRML 1's own.
#ifndef TESSARO_VRML1TOKENS_H
#define TESSARO_VRML1TOKENS_H

enum Vrml1Token : int {
  TOK_END = 0,  // end of input, also after a rejected literal
  TOK_INT32 = 258,
  TOK_FLOAT = 259,
  TOK_ID = 260,
  TOK_BOOL = 261,
  TOK_STRING = 262,
  TOK_DEF = 263,
  TOK_USE = 264,
  TOK_LBRACKET = 265,
  TOK_RBRACKET = 266,
  TOK_LBRACE = 267,
  TOK_RBRACE = 268,
  TOK_LPAREN = 269,
  TOK_RPAREN = 270,
  TOK_BAR = 271,
  TOK_FIELDS = 272,
  TOK_ISA = 273,

  // ORDER: the field type keywords, as the scanner's keyword table lists them.
  TOK_V1_SFBITMASK = 274,
  TOK_V1_SFBOOL = 275,
  TOK_V1_SFCOLOR = 276,
  TOK_V1_SFENUM = 277,
  TOK_V1_SFFLOAT = 278,
  TOK_V1_SFIMAGE = 279,
  TOK_V1_SFLONG = 280,
  TOK_V1_SFMATRIX = 281,
  TOK_V1_SFROTATION = 282,
  TOK_V1_SFSTRING = 283,
  TOK_V1_SFVEC2F = 284,
  TOK_V1_SFVEC3F = 285,
  TOK_V1_MFCOLOR = 286,
  TOK_V1_MFFLOAT = 287,
  TOK_V1_MFLONG = 288,
  TOK_V1_MFSTRING = 289,
  TOK_V1_MFVEC2F = 290,
  TOK_V1_MFVEC3F = 291,

  // Field names of the innermost open node, by the type of the field's value.
  TOK_V1_SFBOOL_FIELD = 292,
  TOK_V1_SFCOLOR_FIELD = 293,
  TOK_V1_MFCOLOR_FIELD = 294,
  TOK_V1_SFENUM_FIELD = 295,
  TOK_V1_SFFLOAT_FIELD = 296,
  TOK_V1_MFFLOAT_FIELD = 297,
  TOK_V1_SFIMAGE_FIELD = 298,
  TOK_V1_SFLONG_FIELD = 299,
  TOK_V1_MFLONG_FIELD = 300,
  TOK_V1_SFMATRIX_FIELD = 301,
  TOK_V1_SFROTATION_FIELD = 302,
  TOK_V1_SFSTRING_FIELD = 303,
  TOK_V1_MFSTRING_FIELD = 304,
  TOK_V1_SFVEC2F_FIELD = 305,
  TOK_V1_MFVEC2F_FIELD = 306,
  TOK_V1_SFVEC3F_FIELD = 307,
  TOK_V1_MFVEC3F_FIELD = 308,
  TOK_V1_SFBITMASK_FIELD = 309,

  TOK_V1_NODETYPE = 310,
  // A run of numbers inside a numeric list, read whole (NumberRuns.h).
  TOK_V1_FLOAT_RUN = 311,
  TOK_V1_INT32_RUN = 312,
};

#endif
