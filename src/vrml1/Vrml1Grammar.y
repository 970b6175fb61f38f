/* The VRML 1 grammar: parses the tokens of Vrml1Scanner.l and builds the
 * translated tree while it parses (Vrml1Build.h, Vrml1Translation.h).
 *
 * Conventions:
 * - Ownership: every semantic value is an object the parser owns until an
 *   action hands it on; %destructor frees whatever a stopped parse leaves on
 *   its stacks. The stack holds raw pointers (bison's %union), the builder
 *   takes handles: an action hands each value of its rule over at once with
 *   Own($n), which leaves the slot empty, to a Vrml1Build.h function whose
 *   parameter is an Owned<T> (OwnedValue.h) or a Vrml1Statement; a function
 *   that only reads a value takes a const pointer. A value a function makes
 *   comes back as an Owned<T> (or a Vrml1Statement) and goes onto the stack
 *   with OnStack. So the compiler checks every hand-over. Mid-rule actions
 *   only read the values before them; the rule's final action takes them.
 *   A node statement says whether it owns its node (Vrml1Statement); an
 *   unknown node, placed nowhere, is owned by its opening action's value
 *   until its statement ends.
 * - Actions are one line and call Vrml1Build.h. A call that returns null
 *   (false, a statement without node) has reported and given up what it was
 *   given; the action then stops the parse with YYABORT (result 1).
 * - Token codes are those of Vrml1Tokens.h; the generated names carry the
 *   prefix Y1_ and the epilogue checks that both agree.
 * - fields, isA and the eighteen field type names are keywords: a node body
 *   accepts a fields declaration and an isA list (read and dropped); written
 *   anywhere else they end the parse with a syntax error. The six field
 *   tokens of types no VRML 1 node has here (SFImage, SFLong, SFString,
 *   MFString, SFVec2f, MFVec2f) have their rules all the same.
 * - There is no error recovery: the first syntax error ends the parse.
 *   A syntax error and a full stack both come to yyerror, which notes the
 *   line; the report, chosen by the result, is made when the grammar has
 *   returned (ParseScope::Result).
 *
 * State: the parser and its lexer get the file's Vrml1ParseContext (%param):
 * its node and group stacks, root, value pools, DEF names, placed and
 * dropped nodes and VRML 1 state, all owned by Vrml1Parse's caller. A plain
 * context handed to free functions rather than a builder object: the
 * replay of a USE (Vrml1Replay.cpp) and the tests call the same functions
 * with the same context, and each action stays one call with one argument
 * more. The lexer needs it for the unknown-field report that waits for the
 * next token.
 *
 * Timing: the scanner classifies a field name against the top of the node
 * stack, and nodes are placed into the top of the group stack. A node is
 * opened by the mid-rule action right after its "{" and closed by the rule's
 * action right after its "}". The states after "{" and after "}" hold one reduction and
 * nothing else, so bison reduces them without reading the next token: the
 * word after a brace is read with the stacks already changed. An unknown
 * field is reported with the line of the token after its value; where the
 * rule is reduced before that token is read, the report waits for it.
 *
 * Stack: bison's own, 200 entries growing to 10000. An open node whose
 * elements are not yet begun holds three entries (its type, "{", the opening
 * action), so empty nodes nested 3332 deep fit and 3333 deep overflow, which
 * is result 2 with a report of its own. Every list is left-recursive, so
 * siblings never deepen the stack, only nesting does.
 */

%define api.prefix {vrml1yy}
%define api.pure full
%define api.token.prefix {Y1_}
%expect 0
%param {Vrml1Scanner& scanner} {Vrml1ParseContext& context}

%code requires {
#include "Vrml1Build.h"

class Vrml1Scanner;
}

%code {
#include "DiscardedNodes.h"
#include "ParseScope.h"
#include "Vrml1Scanner.h"
#include "Vrml1Tokens.h"

#define YYMALLOC AllocateParserStack
#define YYFREE std::free

namespace {
int vrml1yylex(VRML1YYSTYPE* value, Vrml1Scanner& scanner, Vrml1ParseContext& context);
// "syntax error" or "memory exhausted" (the stack limit): the result tells.
void vrml1yyerror(Vrml1Scanner& scanner, Vrml1ParseContext& context, const char*) {
  Vrml1ParseStopped(context, scanner.Line());
}
}  // namespace

// In an action: whether the parser has read the token after the rule. It
// reduces a rule that ends in a string, a boolean or a closing bracket,
// parenthesis or brace without it; an unread token is bison's empty code,
// the only negative one.
#define NEXT_TOKEN_READ (yychar >= 0)
}

%union {
  SFString* text;
  SFLong* integer;
  SFFloat* real;
  SFBool* boolean;
  SFInt32* int32;
  SFColor* color;
  SFVec2f* vec2;
  SFVec3f* vec3;
  SFRotation* rotation;
  SFImage* image;
  MFBaseValue<SFString>* strings;
  MFBaseValue<SFFloat>* floats;
  MFBaseValue<SFInt32>* int32s;
  MFBaseValue<SFColor>* colors;
  MFBaseValue<SFVec2f>* vec2s;
  MFBaseValue<SFVec3f>* vec3s;
  Vrml1StatementSlot statement;
}

%destructor { Vrml1Drop(Own($$)); } <*>
%destructor { Vrml1DropStatement(Own($$)); } <statement>

%token <integer> TOK_INT32 258 "integer"
%token <real> TOK_FLOAT 259 "float"
%token <text> TOK_ID 260 "identifier"
%token <boolean> TOK_BOOL 261 "boolean"
%token <text> TOK_STRING 262 "string"
%token TOK_DEF 263 "DEF"
%token TOK_USE 264 "USE"
%token TOK_LBRACKET 265 "["
%token TOK_RBRACKET 266 "]"
%token TOK_LBRACE 267 "{"
%token TOK_RBRACE 268 "}"
%token TOK_LPAREN 269 "("
%token TOK_RPAREN 270 ")"
%token TOK_BAR 271 "|"
%token TOK_FIELDS 272 "fields"
%token TOK_ISA 273 "isA"
%token TOK_V1_SFBITMASK 274 "SFBitMask"
%token TOK_V1_SFBOOL 275 "SFBool"
%token TOK_V1_SFCOLOR 276 "SFColor"
%token TOK_V1_SFENUM 277 "SFEnum"
%token TOK_V1_SFFLOAT 278 "SFFloat"
%token TOK_V1_SFIMAGE 279 "SFImage"
%token TOK_V1_SFLONG 280 "SFLong"
%token TOK_V1_SFMATRIX 281 "SFMatrix"
%token TOK_V1_SFROTATION 282 "SFRotation"
%token TOK_V1_SFSTRING 283 "SFString"
%token TOK_V1_SFVEC2F 284 "SFVec2f"
%token TOK_V1_SFVEC3F 285 "SFVec3f"
%token TOK_V1_MFCOLOR 286 "MFColor"
%token TOK_V1_MFFLOAT 287 "MFFloat"
%token TOK_V1_MFLONG 288 "MFLong"
%token TOK_V1_MFSTRING 289 "MFString"
%token TOK_V1_MFVEC2F 290 "MFVec2f"
%token TOK_V1_MFVEC3F 291 "MFVec3f"
%token <text> TOK_V1_SFBOOL_FIELD 292
%token <text> TOK_V1_SFCOLOR_FIELD 293
%token <text> TOK_V1_MFCOLOR_FIELD 294
%token <text> TOK_V1_SFENUM_FIELD 295
%token <text> TOK_V1_SFFLOAT_FIELD 296
%token <text> TOK_V1_MFFLOAT_FIELD 297
%token <text> TOK_V1_SFIMAGE_FIELD 298
%token <text> TOK_V1_SFLONG_FIELD 299
%token <text> TOK_V1_MFLONG_FIELD 300
%token <text> TOK_V1_SFMATRIX_FIELD 301
%token <text> TOK_V1_SFROTATION_FIELD 302
%token <text> TOK_V1_SFSTRING_FIELD 303
%token <text> TOK_V1_MFSTRING_FIELD 304
%token <text> TOK_V1_SFVEC2F_FIELD 305
%token <text> TOK_V1_MFVEC2F_FIELD 306
%token <text> TOK_V1_SFVEC3F_FIELD 307
%token <text> TOK_V1_MFVEC3F_FIELD 308
%token <text> TOK_V1_SFBITMASK_FIELD 309
%token <text> TOK_V1_NODETYPE 310 "node type"
/* A run of numbers inside a numeric list, read whole by the scanner; its
   numbers are taken with Vrml1Scanner::TakeRun. */
%token TOK_V1_FLOAT_RUN 311 "run of numbers"
%token TOK_V1_INT32_RUN 312 "run of integers"

%type <statement> nodeStatement node
%type <text> name sfString fieldToken
%type <real> sfFloat
%type <int32> sfLong
%type <boolean> sfBool
%type <color> sfColor
%type <vec2> sfVec2f
%type <vec3> sfVec3f
%type <rotation> sfRotation
%type <floats> sfMatrix matrixRow mfFloat floats
%type <image> sfImage
%type <int32s> imageNumbers mfLong longs
%type <strings> bitMask bitWords mfString strings
%type <colors> mfColor colors
%type <vec2s> mfVec2f vec2s
%type <vec3s> mfVec3f vec3s

%%

file          : %empty
              | file statement
              ;

statement     : nodeStatement                         { if (!Vrml1PlaceStatement(context, Own($1))) YYABORT; }
              ;

nodeStatement : node                                  { $$ = $1; }
              | "DEF" name                            { Vrml1BeginDefinition(context); }
                node                                  { if (!($$ = OnStack(Vrml1Define(context, Own($2), Own($4)))).node) YYABORT; }
              | "USE" name                            { if (!($$ = OnStack(Vrml1Use(context, Own($2), scanner.Line()))).node) YYABORT; }
              ;

node          : TOK_V1_NODETYPE "{"                   { if (!Vrml1OpenKnownNode(context, $1)) YYABORT; }
                nodeEnd                               { if (!($$ = OnStack(Vrml1CloseKnownNode(context, Own($1)))).node) YYABORT; }
              | name "{"                   <statement>{ if (!($$ = OnStack(Vrml1OpenUnknownNode(context, $1, scanner.Line()))).node) YYABORT; }
                nodeEnd                               { if (!($$ = OnStack(Vrml1CloseUnknownNode(context, Own($1), Own($3)))).node) YYABORT; }
              ;

nodeEnd       : "}"
              | elements "}"
              ;

elements      : element
              | elements element
              ;

element       : knownField
              | unknownField
              | extension
              | nodeStatement                         { Vrml1DropStatement(Own($1)); }
              ;

/* VRML 1.0's extension syntax, read and dropped in any node: the declaration
 * of the node's own fields (fields [ SFFloat x, MFString isA ]) and the list
 * of the types it extends (isA [ "Material" ]). The node stays what its type
 * name made it. */
extension     : "fields" "[" "]"
              | "fields" "[" declarations "]"
              | "isA" typeNames
              ;

declarations  : declaration
              | declarations declaration
              ;

declaration   : fieldType declaredName
              ;

fieldType     : "SFBitMask" | "SFBool" | "SFColor" | "SFEnum" | "SFFloat" | "SFImage"
              | "SFLong" | "SFMatrix" | "SFRotation" | "SFString" | "SFVec2f" | "SFVec3f"
              | "MFColor" | "MFFloat" | "MFLong" | "MFString" | "MFVec2f" | "MFVec3f"
              | name                                  { Vrml1Drop(Own($1)); }
              ;

/* The name declared may be any word, also one the scanner classified. */
declaredName  : name                                  { Vrml1Drop(Own($1)); }
              | "node type"                           { Vrml1Drop(Own($1)); }
              | fieldToken                            { Vrml1Drop(Own($1)); }
              | "isA"
              | "fields"
              ;

fieldToken    : TOK_V1_SFBOOL_FIELD | TOK_V1_SFCOLOR_FIELD | TOK_V1_MFCOLOR_FIELD | TOK_V1_SFENUM_FIELD
              | TOK_V1_SFFLOAT_FIELD | TOK_V1_MFFLOAT_FIELD | TOK_V1_SFIMAGE_FIELD | TOK_V1_SFLONG_FIELD
              | TOK_V1_MFLONG_FIELD | TOK_V1_SFMATRIX_FIELD | TOK_V1_SFROTATION_FIELD | TOK_V1_SFSTRING_FIELD
              | TOK_V1_MFSTRING_FIELD | TOK_V1_SFVEC2F_FIELD | TOK_V1_MFVEC2F_FIELD | TOK_V1_SFVEC3F_FIELD
              | TOK_V1_MFVEC3F_FIELD | TOK_V1_SFBITMASK_FIELD
              ;

typeNames     : typeName
              | "[" "]"
              | "[" typeNameList "]"
              ;

typeNameList  : typeName
              | typeNameList typeName
              ;

typeName      : "string"                              { Vrml1Drop(Own($1)); }
              | name                                  { Vrml1Drop(Own($1)); }
              | "node type"                           { Vrml1Drop(Own($1)); }
              ;

knownField    : TOK_V1_SFBOOL_FIELD sfBool            { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFCOLOR_FIELD sfColor          { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_MFCOLOR_FIELD mfColor          { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFENUM_FIELD name              { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFFLOAT_FIELD sfFloat          { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_MFFLOAT_FIELD mfFloat          { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFIMAGE_FIELD sfImage          { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFLONG_FIELD sfLong            { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_MFLONG_FIELD mfLong            { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFMATRIX_FIELD sfMatrix        { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFROTATION_FIELD sfRotation    { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFSTRING_FIELD sfString        { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_MFSTRING_FIELD mfString        { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFVEC2F_FIELD sfVec2f          { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_MFVEC2F_FIELD mfVec2f          { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFVEC3F_FIELD sfVec3f          { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_MFVEC3F_FIELD mfVec3f          { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              | TOK_V1_SFBITMASK_FIELD bitMask        { if (!Vrml1SetField(context, Own($1), Own($2), scanner.Line())) YYABORT; }
              ;

/* A field the node does not know: any value, parsed and dropped. Up to four
 * numbers in a row outside brackets (the next token shows where they end),
 * any values inside brackets, no nested brackets. A braced body here is read
 * like any body, against the innermost open node. */
unknownField  : name anyValue                         { Vrml1UnknownField(context, Own($1), NEXT_TOKEN_READ, scanner.Line()); }
              ;

anyValue      : anyItem
              | "[" "]"
              | "[" anyElements "]"
              ;

anyItem       : sfFloat                               { Vrml1Drop(Own($1)); }
              | sfFloat sfFloat                       { Vrml1Drop(Own($1), Own($2)); }
              | sfFloat sfFloat sfFloat               { Vrml1Drop(Own($1), Own($2), Own($3)); }
              | sfFloat sfFloat sfFloat sfFloat       { Vrml1Drop(Own($1), Own($2), Own($3), Own($4)); }
              | anyWord
              ;

anyElements   : anyElement
              | anyElements anyElement
              ;

anyElement    : sfFloat                               { Vrml1Drop(Own($1)); }
              | anyWord
              ;

anyWord       : "string"                              { Vrml1Drop(Own($1)); }
              | "boolean"                             { Vrml1Drop(Own($1)); }
              | bitMask                               { Vrml1Drop(Own($1)); }
              | name "{" "}"                          { Vrml1Drop(Own($1)); }
              | name "{" elements "}"                 { Vrml1Drop(Own($1)); }
              ;

name          : "identifier"                          { $$ = $1; }
              ;

/* Values, by the field type that chose them. */
sfFloat       : "float"                               { $$ = $1; }
              | "integer"                             { if (!($$ = OnStack(Vrml1LongToFloat(context, Own($1))))) YYABORT; }
              ;

sfLong        : "integer"                             { if (!($$ = OnStack(Vrml1LongToInt32(context, Own($1))))) YYABORT; }
              ;

sfBool        : "boolean"                             { $$ = $1; }
              | "integer"                             { if (!($$ = OnStack(Vrml1LongToBool(context, Own($1))))) YYABORT; }
              ;

sfColor       : sfFloat sfFloat sfFloat               { if (!($$ = OnStack(Vrml1MakeColor(context, Own($1), Own($2), Own($3))))) YYABORT; }
              ;

sfVec2f       : sfFloat sfFloat                       { if (!($$ = OnStack(Vrml1MakeVec2f(context, Own($1), Own($2))))) YYABORT; }
              ;

sfVec3f       : sfFloat sfFloat sfFloat               { if (!($$ = OnStack(Vrml1MakeVec3f(context, Own($1), Own($2), Own($3))))) YYABORT; }
              ;

sfRotation    : sfFloat sfFloat sfFloat sfFloat       { if (!($$ = OnStack(Vrml1MakeRotation(context, Own($1), Own($2), Own($3), Own($4))))) YYABORT; }
              ;

sfMatrix      : matrixRow matrixRow matrixRow matrixRow
                                                      { if (!($$ = OnStack(Vrml1JoinMatrixRows(Own($1), Own($2), Own($3), Own($4))))) YYABORT; }
              ;

matrixRow     : sfFloat sfFloat sfFloat sfFloat       { if (!($$ = OnStack(Vrml1MakeMatrixRow(context, Own($1), Own($2), Own($3), Own($4))))) YYABORT; }
              ;

sfImage       : imageNumbers                          { if (!($$ = OnStack(Vrml1MakeImage(Own($1), scanner.Line())))) YYABORT; }
              ;

imageNumbers  : sfLong                                { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | imageNumbers sfLong                   { if (!($$ = OnStack(Vrml1AppendList(context, Own($1), Own($2))))) YYABORT; }
              ;

/* A bit mask: one word, or words between parentheses separated by bars. A
   bar between two words without blanks is part of one name for the scanner;
   the mask splits it. */
bitMask       : name                                  { if (!($$ = OnStack(Vrml1StartMask(context, Own($1))))) YYABORT; }
              | "(" ")"                               { if (!($$ = OnStack(Vrml1EmptyList<SFString>()))) YYABORT; }
              | "(" bitWords ")"                      { $$ = $2; }
              ;

bitWords      : name                                  { if (!($$ = OnStack(Vrml1StartMask(context, Own($1))))) YYABORT; }
              | bitWords "|" name                     { if (!($$ = OnStack(Vrml1AppendMask(context, Own($1), Own($3))))) YYABORT; }
              ;

/* Multiple values: one value without brackets, or a bracketed list. A run
   of numbers stands for a whole number of elements. */
mfColor       : sfColor                               { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | "[" "]"                               { if (!($$ = OnStack(Vrml1EmptyList<SFColor>()))) YYABORT; }
              | "[" colors "]"                        { $$ = $2; }
              ;

colors        : sfColor                               { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | colors sfColor                        { if (!($$ = OnStack(Vrml1AppendList(context, Own($1), Own($2))))) YYABORT; }
              | TOK_V1_FLOAT_RUN                      { if (!($$ = OnStack(Vrml1StartRun<SFColor>(scanner.TakeRun())))) YYABORT; }
              | colors TOK_V1_FLOAT_RUN               { if (!($$ = OnStack(Vrml1AppendRun(Own($1), scanner.TakeRun())))) YYABORT; }
              ;

mfFloat       : sfFloat                               { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | "[" "]"                               { if (!($$ = OnStack(Vrml1EmptyList<SFFloat>()))) YYABORT; }
              | "[" floats "]"                        { $$ = $2; }
              ;

floats        : sfFloat                               { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | floats sfFloat                        { if (!($$ = OnStack(Vrml1AppendList(context, Own($1), Own($2))))) YYABORT; }
              | TOK_V1_FLOAT_RUN                      { if (!($$ = OnStack(Vrml1StartRun<SFFloat>(scanner.TakeRun())))) YYABORT; }
              | floats TOK_V1_FLOAT_RUN               { if (!($$ = OnStack(Vrml1AppendRun(Own($1), scanner.TakeRun())))) YYABORT; }
              ;

mfLong        : sfLong                                { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | "[" "]"                               { if (!($$ = OnStack(Vrml1EmptyList<SFInt32>()))) YYABORT; }
              | "[" longs "]"                         { $$ = $2; }
              ;

longs         : sfLong                                { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | longs sfLong                          { if (!($$ = OnStack(Vrml1AppendList(context, Own($1), Own($2))))) YYABORT; }
              | TOK_V1_INT32_RUN                      { if (!($$ = OnStack(Vrml1StartRun<SFInt32>(scanner.TakeRun())))) YYABORT; }
              | longs TOK_V1_INT32_RUN                { if (!($$ = OnStack(Vrml1AppendRun(Own($1), scanner.TakeRun())))) YYABORT; }
              ;

/* A string may be written without quotes: a word (the scanner gives it as a
   string) or a name. */
sfString      : "string"                              { $$ = $1; }
              | name                                  { $$ = $1; }
              ;

mfString      : sfString                              { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | "[" "]"                               { if (!($$ = OnStack(Vrml1EmptyList<SFString>()))) YYABORT; }
              | "[" strings "]"                       { $$ = $2; }
              ;

strings       : sfString                              { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | strings sfString                      { if (!($$ = OnStack(Vrml1AppendList(context, Own($1), Own($2))))) YYABORT; }
              ;

mfVec2f       : sfVec2f                               { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | "[" "]"                               { if (!($$ = OnStack(Vrml1EmptyList<SFVec2f>()))) YYABORT; }
              | "[" vec2s "]"                         { $$ = $2; }
              ;

vec2s         : sfVec2f                               { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | vec2s sfVec2f                         { if (!($$ = OnStack(Vrml1AppendList(context, Own($1), Own($2))))) YYABORT; }
              | TOK_V1_FLOAT_RUN                      { if (!($$ = OnStack(Vrml1StartRun<SFVec2f>(scanner.TakeRun())))) YYABORT; }
              | vec2s TOK_V1_FLOAT_RUN                { if (!($$ = OnStack(Vrml1AppendRun(Own($1), scanner.TakeRun())))) YYABORT; }
              ;

mfVec3f       : sfVec3f                               { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | "[" "]"                               { if (!($$ = OnStack(Vrml1EmptyList<SFVec3f>()))) YYABORT; }
              | "[" vec3s "]"                         { $$ = $2; }
              ;

vec3s         : sfVec3f                               { if (!($$ = OnStack(Vrml1StartList(context, Own($1))))) YYABORT; }
              | vec3s sfVec3f                         { if (!($$ = OnStack(Vrml1AppendList(context, Own($1), Own($2))))) YYABORT; }
              | TOK_V1_FLOAT_RUN                      { if (!($$ = OnStack(Vrml1StartRun<SFVec3f>(scanner.TakeRun())))) YYABORT; }
              | vec3s TOK_V1_FLOAT_RUN                { if (!($$ = OnStack(Vrml1AppendRun(Own($1), scanner.TakeRun())))) YYABORT; }
              ;

%%

// The generated token names must mean the codes the scanner returns.
constexpr int kAgreeingTokens[][2] = {
    {Y1_TOK_INT32, TOK_INT32},
    {Y1_TOK_FLOAT, TOK_FLOAT},
    {Y1_TOK_ID, TOK_ID},
    {Y1_TOK_BOOL, TOK_BOOL},
    {Y1_TOK_STRING, TOK_STRING},
    {Y1_TOK_DEF, TOK_DEF},
    {Y1_TOK_USE, TOK_USE},
    {Y1_TOK_LBRACKET, TOK_LBRACKET},
    {Y1_TOK_RBRACKET, TOK_RBRACKET},
    {Y1_TOK_LBRACE, TOK_LBRACE},
    {Y1_TOK_RBRACE, TOK_RBRACE},
    {Y1_TOK_LPAREN, TOK_LPAREN},
    {Y1_TOK_RPAREN, TOK_RPAREN},
    {Y1_TOK_BAR, TOK_BAR},
    {Y1_TOK_FIELDS, TOK_FIELDS},
    {Y1_TOK_ISA, TOK_ISA},
    {Y1_TOK_V1_SFBITMASK, TOK_V1_SFBITMASK},
    {Y1_TOK_V1_SFBOOL, TOK_V1_SFBOOL},
    {Y1_TOK_V1_SFCOLOR, TOK_V1_SFCOLOR},
    {Y1_TOK_V1_SFENUM, TOK_V1_SFENUM},
    {Y1_TOK_V1_SFFLOAT, TOK_V1_SFFLOAT},
    {Y1_TOK_V1_SFIMAGE, TOK_V1_SFIMAGE},
    {Y1_TOK_V1_SFLONG, TOK_V1_SFLONG},
    {Y1_TOK_V1_SFMATRIX, TOK_V1_SFMATRIX},
    {Y1_TOK_V1_SFROTATION, TOK_V1_SFROTATION},
    {Y1_TOK_V1_SFSTRING, TOK_V1_SFSTRING},
    {Y1_TOK_V1_SFVEC2F, TOK_V1_SFVEC2F},
    {Y1_TOK_V1_SFVEC3F, TOK_V1_SFVEC3F},
    {Y1_TOK_V1_MFCOLOR, TOK_V1_MFCOLOR},
    {Y1_TOK_V1_MFFLOAT, TOK_V1_MFFLOAT},
    {Y1_TOK_V1_MFLONG, TOK_V1_MFLONG},
    {Y1_TOK_V1_MFSTRING, TOK_V1_MFSTRING},
    {Y1_TOK_V1_MFVEC2F, TOK_V1_MFVEC2F},
    {Y1_TOK_V1_MFVEC3F, TOK_V1_MFVEC3F},
    {Y1_TOK_V1_SFBOOL_FIELD, TOK_V1_SFBOOL_FIELD},
    {Y1_TOK_V1_SFCOLOR_FIELD, TOK_V1_SFCOLOR_FIELD},
    {Y1_TOK_V1_MFCOLOR_FIELD, TOK_V1_MFCOLOR_FIELD},
    {Y1_TOK_V1_SFENUM_FIELD, TOK_V1_SFENUM_FIELD},
    {Y1_TOK_V1_SFFLOAT_FIELD, TOK_V1_SFFLOAT_FIELD},
    {Y1_TOK_V1_MFFLOAT_FIELD, TOK_V1_MFFLOAT_FIELD},
    {Y1_TOK_V1_SFIMAGE_FIELD, TOK_V1_SFIMAGE_FIELD},
    {Y1_TOK_V1_SFLONG_FIELD, TOK_V1_SFLONG_FIELD},
    {Y1_TOK_V1_MFLONG_FIELD, TOK_V1_MFLONG_FIELD},
    {Y1_TOK_V1_SFMATRIX_FIELD, TOK_V1_SFMATRIX_FIELD},
    {Y1_TOK_V1_SFROTATION_FIELD, TOK_V1_SFROTATION_FIELD},
    {Y1_TOK_V1_SFSTRING_FIELD, TOK_V1_SFSTRING_FIELD},
    {Y1_TOK_V1_MFSTRING_FIELD, TOK_V1_MFSTRING_FIELD},
    {Y1_TOK_V1_SFVEC2F_FIELD, TOK_V1_SFVEC2F_FIELD},
    {Y1_TOK_V1_MFVEC2F_FIELD, TOK_V1_MFVEC2F_FIELD},
    {Y1_TOK_V1_SFVEC3F_FIELD, TOK_V1_SFVEC3F_FIELD},
    {Y1_TOK_V1_MFVEC3F_FIELD, TOK_V1_MFVEC3F_FIELD},
    {Y1_TOK_V1_SFBITMASK_FIELD, TOK_V1_SFBITMASK_FIELD},
    {Y1_TOK_V1_NODETYPE, TOK_V1_NODETYPE},
    {Y1_TOK_V1_FLOAT_RUN, TOK_V1_FLOAT_RUN},
    {Y1_TOK_V1_INT32_RUN, TOK_V1_INT32_RUN},
};

constexpr bool TokensAgree() {
  for (const auto& pair : kAgreeingTokens) {
    if (pair[0] != pair[1]) return false;
  }
  return true;
}
static_assert(TokensAgree(), "Vrml1Tokens.h and the %token numbers differ");

namespace {

// Hands the token's value object over to the parser.
int vrml1yylex(VRML1YYSTYPE* value, Vrml1Scanner& scanner, Vrml1ParseContext& context) {
  const int token = scanner.NextToken();
  Vrml1ReportWaitingField(context, scanner.Line());
  TypeBase* object = scanner.TakeTokenValue();
  switch (token) {
    case TOK_INT32:
      value->integer = static_cast<SFLong*>(object);
      break;
    case TOK_FLOAT:
      value->real = static_cast<SFFloat*>(object);
      break;
    case TOK_BOOL:
      value->boolean = static_cast<SFBool*>(object);
      break;
    case TOK_ID:
    case TOK_STRING:
    case TOK_V1_NODETYPE:
      value->text = static_cast<SFString*>(object);
      break;
    default:
      if (token < TOK_V1_SFBOOL_FIELD || token > TOK_V1_SFBITMASK_FIELD) return token;
      value->text = static_cast<SFString*>(object);
      break;
  }
  return token;
}

}  // namespace
