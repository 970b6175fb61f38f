/* The VRML 2 grammar: VRML97's syntax over the tokens of Vrml2Scanner.l,
 * building the node tree under the root Group as it goes.
 *
 * Conventions:
 * - Ownership: every value-carrying symbol holds one owned pointer, a field
 *   value or a node (<value>); a null value means the part is missing. The
 *   stack holds raw pointers (bison's %union), the builder takes handles:
 *   an action hands each value of its rule over at once with
 *   context.Own($n), which leaves the slot null, to a Vrml2Build.h function
 *   whose parameter is an Owned<T> (OwnedValue.h) that, dropped, gives its
 *   nodes up into the file's DiscardedNodes; a function that only reads a
 *   value takes a const pointer. A value a function makes comes back as an
 *   Owned<T> and goes onto the stack with OnStack. So the compiler checks
 *   every hand-over, and actions never destroy, loop or word a message. A
 *   Vrml2Build function that answers false or null has reported, and the
 *   action stops the parse with YYABORT (result 1).
 * - Mid-rule actions only read the values before them; the rule's final
 *   action takes them all. So an abort anywhere finds each value owned
 *   exactly once: by a handle, or by the stack, which %destructor empties
 *   (nodes go to the file's DiscardedNodes, since a DEF name may still
 *   refer to them).
 * - A field name token carries the field's type (the scanner looked it up in
 *   the prototype of the innermost node), and selects the value syntax.
 * - No error recovery: the first syntax error ends the parse (result 1);
 *   needing more than YYMAXDEPTH stack entries ends it with result 2. Both
 *   come to yyerror, which notes the line; the report, chosen by the result,
 *   is made when the grammar has returned (ParseScope::Result).
 *
 * State: the parse reaches nothing but what it is given: the scanner
 * (%param: tokens, their values, the line) and the parse's Vrml2Context
 * (%parse-param: its ParseState and the file's FileNodes), which each action
 * that builds passes first to its Vrml2Build.h or Vrml2Protos.h function.
 * A context of two references handed to free functions rather than a builder
 * object whose members the actions call: the functions stay in the two
 * files they belong to (nodes and values; PROTOs), each says by its
 * parameters whether it needs state at all, and the PROTO expansions that
 * run after the parse take the FileNodes alone.
 *
 * Timing: the scanner classifies each identifier against the top of the
 * node stack when it is read, so a node must be open there before the token
 * after its "{" is read, and closed before the token after its "}".
 * Bison performs a state's lone default reduction without reading a token:
 * the state after "{" holds nothing but the mid-rule action that opens the
 * node, and the state after "}" nothing but the rule that closes it. The
 * same holds for the placeholders of PROTO (opened after the name, before
 * "[", closed after "}") and EXTERNPROTO (closed after its url list). Any
 * rule added beside these must keep those states free of other items; the
 * grammar cases named Timing... catch a state that starts to read ahead.
 *
 * Conflicts: an unknown field's value is one item of at most four numbers
 * (number, sfvec2fValue, sfvec3fValue, sfrotationValue), so after one, two
 * or three numbers another number can either start the next item or extend
 * this one. The parser shifts: it reads as many numbers as the alternatives
 * allow, up to four. Those are the 6 expected conflicts (3 states, 2 number
 * tokens).
 */

%require "3.5"
%define api.prefix {vrml2yy}
%define api.pure full
%define parse.error simple
%expect 6
%param {Vrml2Scanner& scanner}
%parse-param {Vrml2Context& context}

%code requires {
class TypeBase;
class Vrml2Scanner;
struct Vrml2Context;
}

%code {
#include "ParseScope.h"
#include "Vrml2Build.h"
#include "Vrml2Protos.h"
#include "Vrml2Scanner.h"

// The parser's stacks start with 200 entries and double up to 10000.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYMALLOC AllocateParserStack
#define YYFREE std::free

namespace {

int vrml2yylex(VRML2YYSTYPE* token, Vrml2Scanner& scanner) {
  const int code = scanner.NextToken();
  token->value = scanner.TakeTokenValue();
  return code;
}

// "syntax error" or "memory exhausted" (the stack limit): the result tells.
void vrml2yyerror(Vrml2Scanner& scanner, Vrml2Context& context, const char*) {
  Vrml2ParseStopped(context, scanner.Line());
}

}  // namespace
}

%union {
  TypeBase* value;
}

%destructor { Vrml2Discard(context, context.Own($$)); } <value>

%token TOK_END 0 "end of input"
%token <value> TOK_INT32 258 "integer"
%token <value> TOK_FLOAT 259 "float"
%token <value> TOK_ID 260 "identifier"
%token <value> TOK_BOOL 261 "boolean"
%token <value> TOK_STRING 262 "string"
%token TOK_DEF 263 "DEF"
%token TOK_USE 264 "USE"
%token TOK_LBRACKET 265 "["
%token TOK_RBRACKET 266 "]"
%token TOK_LBRACE 267 "{"
%token TOK_RBRACE 268 "}"
%token TOK_PERIOD 269 "."
%token TOK_PROTO 270 "PROTO"
%token TOK_EXTERNPROTO 271 "EXTERNPROTO"
%token TOK_EVENTIN 272 "eventIn"
%token TOK_EVENTOUT 273 "eventOut"
%token TOK_FIELD 274 "field"
%token TOK_EXPOSEDFIELD 275 "exposedField"
%token TOK_IS 276 "IS"
%token TOK_ROUTE 277 "ROUTE"
%token TOK_TO 278 "TO"
%token TOK_NULL 279 "NULL"
%token TOK_SCRIPT 280 "Script"

/* ORDER: the field type keywords and the field name tokens run in the same
   order; a field name token is its keyword + 20 (Vrml2Identifiers.cpp). */
%token TOK_MFCOLOR 281 "MFColor"
%token TOK_MFFLOAT 282 "MFFloat"
%token TOK_MFINT32 283 "MFInt32"
%token TOK_MFNODE 284 "MFNode"
%token TOK_MFROTATION 285 "MFRotation"
%token TOK_MFSTRING 286 "MFString"
%token TOK_MFTIME 287 "MFTime"
%token TOK_MFVEC2F 288 "MFVec2f"
%token TOK_MFVEC3F 289 "MFVec3f"
%token TOK_SFBOOL 290 "SFBool"
%token TOK_SFCOLOR 291 "SFColor"
%token TOK_SFFLOAT 292 "SFFloat"
%token TOK_SFIMAGE 293 "SFImage"
%token TOK_SFINT32 294 "SFInt32"
%token TOK_SFNODE 295 "SFNode"
%token TOK_SFROTATION 296 "SFRotation"
%token TOK_SFSTRING 297 "SFString"
%token TOK_SFTIME 298 "SFTime"
%token TOK_SFVEC2F 299 "SFVec2f"
%token TOK_SFVEC3F 300 "SFVec3f"

%token <value> TOK_MFCOLOR_FIELD 301 "MFColor field name"
%token <value> TOK_MFFLOAT_FIELD 302 "MFFloat field name"
%token <value> TOK_MFINT32_FIELD 303 "MFInt32 field name"
%token <value> TOK_MFNODE_FIELD 304 "MFNode field name"
%token <value> TOK_MFROTATION_FIELD 305 "MFRotation field name"
%token <value> TOK_MFSTRING_FIELD 306 "MFString field name"
%token <value> TOK_MFTIME_FIELD 307 "MFTime field name"
%token <value> TOK_MFVEC2F_FIELD 308 "MFVec2f field name"
%token <value> TOK_MFVEC3F_FIELD 309 "MFVec3f field name"
%token <value> TOK_SFBOOL_FIELD 310 "SFBool field name"
%token <value> TOK_SFCOLOR_FIELD 311 "SFColor field name"
%token <value> TOK_SFFLOAT_FIELD 312 "SFFloat field name"
%token <value> TOK_SFIMAGE_FIELD 313 "SFImage field name"
%token <value> TOK_SFINT32_FIELD 314 "SFInt32 field name"
%token <value> TOK_SFNODE_FIELD 315 "SFNode field name"
%token <value> TOK_SFROTATION_FIELD 316 "SFRotation field name"
%token <value> TOK_SFSTRING_FIELD 317 "SFString field name"
%token <value> TOK_SFTIME_FIELD 318 "SFTime field name"
%token <value> TOK_SFVEC2F_FIELD 319 "SFVec2f field name"
%token <value> TOK_SFVEC3F_FIELD 320 "SFVec3f field name"
%token <value> TOK_NODETYPE 321 "node type name"
/* A run of numbers inside a numeric list, read whole by the scanner; its
   numbers are taken with Vrml2Scanner::TakeRun. */
%token TOK_FLOAT_RUN 322 "run of numbers"
%token TOK_INT32_RUN 323 "run of integers"

%type <value> nodeStatement node Id fieldName isTarget anyValue
%type <value> number sfboolValue sfint32Value sfstringValue sfnodeValue
%type <value> sfcolorValue sfvec2fValue sfvec3fValue sfrotationValue sfimageValue imageNumbers
%type <value> mfcolorValue colorElements mffloatValue floatElements
%type <value> mfint32Value int32Elements mfrotationValue rotationElements
%type <value> mfstringValue stringElements mfvec2fValue vec2fElements
%type <value> mfvec3fValue vec3fElements mfnodeValue nodeElements typedFieldType

%start vrmlScene

%%

vrmlScene
  : statements
  ;

statements
  : %empty
  | statements statement
  ;

statement
  : nodeStatement                         { if (!Vrml2AddToRoot(context, context.Own($1))) YYABORT; }
  | protoStatement
  | routeStatement
  ;

nodeStatement
  : node
  | "DEF" Id node                         { $$ = OnStack(Vrml2DefineNode(context, context.Own($2), context.Own($3))); if (!$$) YYABORT; }
  | "USE" Id                              { $$ = OnStack(Vrml2UseNode(context, context.Own($2), scanner.Line())); if (!$$) YYABORT; }
  ;

/* The mid-rule actions open the node on the node stack; see Timing above. */
node
  : TOK_NODETYPE "{" <value>{ $$ = OnStack(Vrml2OpenNode(context, $1, scanner.Line())); if (!$$) YYABORT; }
      nodeBody "}"                        { $$ = OnStack(Vrml2CloseNode(context, context.Own($3), context.Own($1), scanner.Line())); if (!$$) YYABORT; }
  | "Script" "{" <value>{ $$ = OnStack(Vrml2OpenScript(context, scanner.Line())); if (!$$) YYABORT; }
      scriptBody "}"                      { $$ = OnStack(Vrml2CloseNode(context, context.Own($3), nullptr, scanner.Line())); if (!$$) YYABORT; }
  | Id "{" <value>{ $$ = OnStack(Vrml2OpenUnsupportedNode(context, $1, scanner.Line())); if (!$$) YYABORT; }
      nodeBody "}"                        { $$ = OnStack(Vrml2CloseNode(context, context.Own($3), context.Own($1), scanner.Line())); if (!$$) YYABORT; }
  ;

nodeBody
  : %empty
  | nodeBody nodeBodyElement
  ;

nodeBodyElement
  : typedField
  | untypedField
  | routeStatement
  | protoStatement
  ;

scriptBody
  : %empty
  | scriptBody scriptBodyElement
  ;

scriptBodyElement
  : nodeBodyElement
  | restrictedInterfaceDeclaration
  | "eventIn" fieldType Id "IS" Id        { Vrml2DropNames(context, context.Own($3), context.Own($5)); }
  | "eventOut" fieldType Id "IS" Id       { Vrml2DropNames(context, context.Own($3), context.Own($5)); }
  ;

typedField
  : TOK_MFCOLOR_FIELD mfcolorValue        { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_MFFLOAT_FIELD mffloatValue        { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_MFINT32_FIELD mfint32Value        { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_MFNODE_FIELD mfnodeValue          { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_MFROTATION_FIELD mfrotationValue  { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_MFSTRING_FIELD mfstringValue      { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_MFVEC2F_FIELD mfvec2fValue        { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_MFVEC3F_FIELD mfvec3fValue        { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_SFBOOL_FIELD sfboolValue          { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_SFCOLOR_FIELD sfcolorValue        { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_SFFLOAT_FIELD number              { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_SFIMAGE_FIELD sfimageValue        { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_SFINT32_FIELD sfint32Value        { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_SFNODE_FIELD sfnodeValue          { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_SFROTATION_FIELD sfrotationValue  { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_SFSTRING_FIELD sfstringValue      { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_SFVEC2F_FIELD sfvec2fValue        { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | TOK_SFVEC3F_FIELD sfvec3fValue        { if (!Vrml2StoreField(context, context.Own($1), context.Own($2))) YYABORT; }
  | fieldName "IS" isTarget               { Vrml2BindField(context, context.Own($1), context.Own($3)); }
  ;

/* The value of a field the node's type does not know: parsed, reported and
   dropped, each item as soon as it is complete. */
untypedField
  : Id plainValue                         { Vrml2EndUnsupportedField(context, context.Own($1), scanner.Line()); }
  | Id "IS" isTarget                      { Vrml2EndUnknownBinding(context, context.Own($1), context.Own($3), scanner.Line()); }
  ;

fieldValue
  : plainValue
  | "IS" isTarget                         { Vrml2Discard(context, context.Own($2)); }
  ;

plainValue
  : anyValue                              { Vrml2Discard(context, context.Own($1)); }
  | "[" "]"
  | "[" anyValues "]"
  ;

anyValues
  : anyValue                              { Vrml2Discard(context, context.Own($1)); }
  | anyValues anyValue                    { Vrml2Discard(context, context.Own($2)); }
  ;

anyValue
  : number
  | sfvec2fValue
  | sfvec3fValue
  | sfrotationValue
  | sfstringValue
  | sfboolValue
  | sfnodeValue
  ;

isTarget
  : Id
  | fieldName
  ;

fieldName
  : TOK_MFCOLOR_FIELD | TOK_MFFLOAT_FIELD | TOK_MFINT32_FIELD | TOK_MFNODE_FIELD
  | TOK_MFROTATION_FIELD | TOK_MFSTRING_FIELD | TOK_MFTIME_FIELD | TOK_MFVEC2F_FIELD
  | TOK_MFVEC3F_FIELD | TOK_SFBOOL_FIELD | TOK_SFCOLOR_FIELD | TOK_SFFLOAT_FIELD
  | TOK_SFIMAGE_FIELD | TOK_SFINT32_FIELD | TOK_SFNODE_FIELD | TOK_SFROTATION_FIELD
  | TOK_SFSTRING_FIELD | TOK_SFTIME_FIELD | TOK_SFVEC2F_FIELD | TOK_SFVEC3F_FIELD
  ;

fieldType
  : "MFColor" | "MFFloat" | "MFInt32" | "MFNode" | "MFRotation" | "MFString" | "MFTime"
  | "MFVec2f" | "MFVec3f" | "SFBool" | "SFColor" | "SFFloat" | "SFImage" | "SFInt32"
  | "SFNode" | "SFRotation" | "SFString" | "SFTime" | "SFVec2f" | "SFVec3f"
  ;

Id
  : TOK_ID
  ;

/* Declarations: recorded in the file's ProtoRegistry (Vrml2Protos.h); an
   instance of one is a node whose type name is an Id. */

protoStatement
  : proto
  | externproto
  ;

proto
  : "PROTO" Id <value>{ $$ = OnStack(Vrml2OpenProto(context, $2)); if (!$$) YYABORT; }
      "[" interfaceDeclarations "]" "{" protoBody "}"
                                          { if (!Vrml2CloseProto(context, context.Own($3), context.Own($2))) YYABORT; }
  ;

interfaceDeclarations
  : %empty
  | interfaceDeclarations interfaceDeclaration
  ;

interfaceDeclaration
  : "eventIn" fieldType Id                { Vrml2Discard(context, context.Own($3)); }
  | "eventOut" fieldType Id               { Vrml2Discard(context, context.Own($3)); }
  | interfaceField typedDeclaration
  ;

interfaceField
  : "field"
  | "exposedField"
  ;

/* An interface field's default, in the syntax of its declared type. */
typedDeclaration
  : "MFColor" Id mfcolorValue             { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "MFFloat" Id mffloatValue             { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "MFInt32" Id mfint32Value             { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "MFNode" Id mfnodeValue               { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "MFRotation" Id mfrotationValue       { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "MFString" Id mfstringValue           { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "MFTime" Id mffloatValue              { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "MFVec2f" Id mfvec2fValue             { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "MFVec3f" Id mfvec3fValue             { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFBool" Id sfboolValue               { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFColor" Id sfcolorValue             { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFFloat" Id number                   { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFImage" Id sfimageValue             { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFInt32" Id sfint32Value             { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFNode" Id sfnodeValue               { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFRotation" Id sfrotationValue       { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFString" Id sfstringValue           { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFTime" Id number                    { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFVec2f" Id sfvec2fValue             { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  | "SFVec3f" Id sfvec3fValue             { if (!Vrml2DeclareField(context, context.Own($2), context.Own($3))) YYABORT; }
  ;

restrictedInterfaceDeclaration
  : "eventIn" fieldType Id                { Vrml2Discard(context, context.Own($3)); }
  | "eventOut" fieldType Id               { Vrml2Discard(context, context.Own($3)); }
  | "field" fieldType Id fieldValue       { Vrml2Discard(context, context.Own($3)); }
  ;

/* Prototypes declared inside a body are known in that body only. */
protoBody
  : %empty
  | protoBody nodeStatement               { Vrml2AddBodyNode(context, context.Own($2)); }
  | protoBody routeStatement
  | protoBody protoStatement
  ;

externproto
  : "EXTERNPROTO" Id <value>{ $$ = OnStack(Vrml2OpenExternProto(context, $2)); if (!$$) YYABORT; }
      "[" externInterfaceDeclarations "]" mfstringValue
                                          { if (!Vrml2CloseExternProto(context, context.Own($3), context.Own($2), context.Own($7))) YYABORT; }
  ;

externInterfaceDeclarations
  : %empty
  | externInterfaceDeclarations externInterfaceDeclaration
  ;

externInterfaceDeclaration
  : "eventIn" fieldType Id                { Vrml2Discard(context, context.Own($3)); }
  | "eventOut" fieldType Id               { Vrml2Discard(context, context.Own($3)); }
  | interfaceField typedFieldType Id      { if (!Vrml2DeclareField(context, context.Own($3), context.Own($2))) YYABORT; }
  ;

/* A declared type as a value of its class, which is all an EXTERNPROTO
   says of a field. */
typedFieldType
  : "MFColor"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_MFCOLOR)); if (!$$) YYABORT; }
  | "MFFloat"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_MFFLOAT)); if (!$$) YYABORT; }
  | "MFInt32"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_MFINT32)); if (!$$) YYABORT; }
  | "MFNode"                              { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_MFNODE)); if (!$$) YYABORT; }
  | "MFRotation"                          { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_MFROTATION)); if (!$$) YYABORT; }
  | "MFString"                            { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_MFSTRING)); if (!$$) YYABORT; }
  | "MFTime"                              { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_MFTIME)); if (!$$) YYABORT; }
  | "MFVec2f"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_MFVEC2F)); if (!$$) YYABORT; }
  | "MFVec3f"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_MFVEC3F)); if (!$$) YYABORT; }
  | "SFBool"                              { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFBOOL)); if (!$$) YYABORT; }
  | "SFColor"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFCOLOR)); if (!$$) YYABORT; }
  | "SFFloat"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFFLOAT)); if (!$$) YYABORT; }
  | "SFImage"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFIMAGE)); if (!$$) YYABORT; }
  | "SFInt32"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFINT32)); if (!$$) YYABORT; }
  | "SFNode"                              { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFNODE)); if (!$$) YYABORT; }
  | "SFRotation"                          { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFROTATION)); if (!$$) YYABORT; }
  | "SFString"                            { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFSTRING)); if (!$$) YYABORT; }
  | "SFTime"                              { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFTIME)); if (!$$) YYABORT; }
  | "SFVec2f"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFVEC2F)); if (!$$) YYABORT; }
  | "SFVec3f"                             { $$ = OnStack(Vrml2FieldTypeValue(context, TOK_SFVEC3F)); if (!$$) YYABORT; }
  ;

routeStatement
  : "ROUTE" Id "." Id "TO" Id "." Id      { Vrml2DropRoute(context, context.Own($2), context.Own($4), context.Own($6), context.Own($8)); }
  ;

/* Values. */

number
  : TOK_FLOAT
  | TOK_INT32                             { $$ = OnStack(Vrml2IntegerAsFloat(context, context.Own($1))); if (!$$) YYABORT; }
  ;

sfboolValue
  : TOK_BOOL
  ;

sfint32Value
  : TOK_INT32
  ;

sfstringValue
  : TOK_STRING
  ;

sfnodeValue
  : "NULL"                                { $$ = OnStack(Vrml2NullNode(context)); if (!$$) YYABORT; }
  | nodeStatement
  ;

sfcolorValue
  : number number number                  { $$ = OnStack(Vrml2Color(context, context.Own($1), context.Own($2), context.Own($3))); if (!$$) YYABORT; }
  ;

sfvec2fValue
  : number number                         { $$ = OnStack(Vrml2Vec2f(context, context.Own($1), context.Own($2))); if (!$$) YYABORT; }
  ;

sfvec3fValue
  : number number number                  { $$ = OnStack(Vrml2Vec3f(context, context.Own($1), context.Own($2), context.Own($3))); if (!$$) YYABORT; }
  ;

sfrotationValue
  : number number number number           { $$ = OnStack(Vrml2Rotation(context, context.Own($1), context.Own($2), context.Own($3), context.Own($4))); if (!$$) YYABORT; }
  ;

sfimageValue
  : imageNumbers                          { $$ = OnStack(Vrml2Image(context.Own($1), scanner.Line())); if (!$$) YYABORT; }
  ;

imageNumbers
  : TOK_INT32                             { $$ = OnStack(Vrml2FirstElement<SFInt32>(context, context.Own($1))); if (!$$) YYABORT; }
  | imageNumbers TOK_INT32                { $$ = OnStack(Vrml2NextElement<SFInt32>(context, context.Own($1), context.Own($2))); if (!$$) YYABORT; }
  ;

/* Lists: one element without brackets, or any number of them in brackets.
   A further element is written out in its parts (number number number for
   sfvec3fValue, TOK_INT32 for sfint32Value): the same language with one
   reduction less per element, which counts in lists of millions. A run of
   numbers (TOK_FLOAT_RUN, TOK_INT32_RUN) stands for a whole number of
   elements, wherever they may begin. */

mfcolorValue
  : sfcolorValue                          { $$ = OnStack(Vrml2FirstElement<SFColor>(context, context.Own($1))); if (!$$) YYABORT; }
  | "[" "]"                               { $$ = OnStack(Vrml2EmptyList<SFColor>()); if (!$$) YYABORT; }
  | "[" colorElements "]"                 { $$ = $2; }
  ;

colorElements
  : sfcolorValue                          { $$ = OnStack(Vrml2FirstElement<SFColor>(context, context.Own($1))); if (!$$) YYABORT; }
  | colorElements number number number    { $$ = OnStack(Vrml2NextCombined<SFColor>(context, context.Own($1), Vrml2Color(context, context.Own($2), context.Own($3), context.Own($4)))); if (!$$) YYABORT; }
  | TOK_FLOAT_RUN                         { $$ = OnStack(Vrml2FirstRun<SFColor>(scanner.TakeRun())); if (!$$) YYABORT; }
  | colorElements TOK_FLOAT_RUN           { $$ = OnStack(Vrml2NextRun<SFColor>(context.Own($1), scanner.TakeRun())); if (!$$) YYABORT; }
  ;

mffloatValue
  : number                                { $$ = OnStack(Vrml2FirstElement<SFFloat>(context, context.Own($1))); if (!$$) YYABORT; }
  | "[" "]"                               { $$ = OnStack(Vrml2EmptyList<SFFloat>()); if (!$$) YYABORT; }
  | "[" floatElements "]"                 { $$ = $2; }
  ;

floatElements
  : number                                { $$ = OnStack(Vrml2FirstElement<SFFloat>(context, context.Own($1))); if (!$$) YYABORT; }
  | floatElements number                  { $$ = OnStack(Vrml2NextElement<SFFloat>(context, context.Own($1), context.Own($2))); if (!$$) YYABORT; }
  | TOK_FLOAT_RUN                         { $$ = OnStack(Vrml2FirstRun<SFFloat>(scanner.TakeRun())); if (!$$) YYABORT; }
  | floatElements TOK_FLOAT_RUN           { $$ = OnStack(Vrml2NextRun<SFFloat>(context.Own($1), scanner.TakeRun())); if (!$$) YYABORT; }
  ;

mfint32Value
  : sfint32Value                          { $$ = OnStack(Vrml2FirstElement<SFInt32>(context, context.Own($1))); if (!$$) YYABORT; }
  | "[" "]"                               { $$ = OnStack(Vrml2EmptyList<SFInt32>()); if (!$$) YYABORT; }
  | "[" int32Elements "]"                 { $$ = $2; }
  ;

int32Elements
  : sfint32Value                          { $$ = OnStack(Vrml2FirstElement<SFInt32>(context, context.Own($1))); if (!$$) YYABORT; }
  | int32Elements TOK_INT32               { $$ = OnStack(Vrml2NextElement<SFInt32>(context, context.Own($1), context.Own($2))); if (!$$) YYABORT; }
  | TOK_INT32_RUN                         { $$ = OnStack(Vrml2FirstRun<SFInt32>(scanner.TakeRun())); if (!$$) YYABORT; }
  | int32Elements TOK_INT32_RUN           { $$ = OnStack(Vrml2NextRun<SFInt32>(context.Own($1), scanner.TakeRun())); if (!$$) YYABORT; }
  ;

mfrotationValue
  : sfrotationValue                       { $$ = OnStack(Vrml2FirstElement<SFRotation>(context, context.Own($1))); if (!$$) YYABORT; }
  | "[" "]"                               { $$ = OnStack(Vrml2EmptyList<SFRotation>()); if (!$$) YYABORT; }
  | "[" rotationElements "]"              { $$ = $2; }
  ;

rotationElements
  : sfrotationValue                       { $$ = OnStack(Vrml2FirstElement<SFRotation>(context, context.Own($1))); if (!$$) YYABORT; }
  | rotationElements number number number number
                                          { $$ = OnStack(Vrml2NextCombined<SFRotation>(context, context.Own($1), Vrml2Rotation(context, context.Own($2), context.Own($3), context.Own($4), context.Own($5)))); if (!$$) YYABORT; }
  | TOK_FLOAT_RUN                         { $$ = OnStack(Vrml2FirstRun<SFRotation>(scanner.TakeRun())); if (!$$) YYABORT; }
  | rotationElements TOK_FLOAT_RUN        { $$ = OnStack(Vrml2NextRun<SFRotation>(context.Own($1), scanner.TakeRun())); if (!$$) YYABORT; }
  ;

mfstringValue
  : sfstringValue                         { $$ = OnStack(Vrml2FirstElement<SFString>(context, context.Own($1))); if (!$$) YYABORT; }
  | "[" "]"                               { $$ = OnStack(Vrml2EmptyList<SFString>()); if (!$$) YYABORT; }
  | "[" stringElements "]"                { $$ = $2; }
  ;

stringElements
  : sfstringValue                         { $$ = OnStack(Vrml2FirstElement<SFString>(context, context.Own($1))); if (!$$) YYABORT; }
  | stringElements TOK_STRING             { $$ = OnStack(Vrml2NextElement<SFString>(context, context.Own($1), context.Own($2))); if (!$$) YYABORT; }
  ;

mfvec2fValue
  : sfvec2fValue                          { $$ = OnStack(Vrml2FirstElement<SFVec2f>(context, context.Own($1))); if (!$$) YYABORT; }
  | "[" "]"                               { $$ = OnStack(Vrml2EmptyList<SFVec2f>()); if (!$$) YYABORT; }
  | "[" vec2fElements "]"                 { $$ = $2; }
  ;

vec2fElements
  : sfvec2fValue                          { $$ = OnStack(Vrml2FirstElement<SFVec2f>(context, context.Own($1))); if (!$$) YYABORT; }
  | vec2fElements number number           { $$ = OnStack(Vrml2NextCombined<SFVec2f>(context, context.Own($1), Vrml2Vec2f(context, context.Own($2), context.Own($3)))); if (!$$) YYABORT; }
  | TOK_FLOAT_RUN                         { $$ = OnStack(Vrml2FirstRun<SFVec2f>(scanner.TakeRun())); if (!$$) YYABORT; }
  | vec2fElements TOK_FLOAT_RUN           { $$ = OnStack(Vrml2NextRun<SFVec2f>(context.Own($1), scanner.TakeRun())); if (!$$) YYABORT; }
  ;

mfvec3fValue
  : sfvec3fValue                          { $$ = OnStack(Vrml2FirstElement<SFVec3f>(context, context.Own($1))); if (!$$) YYABORT; }
  | "[" "]"                               { $$ = OnStack(Vrml2EmptyList<SFVec3f>()); if (!$$) YYABORT; }
  | "[" vec3fElements "]"                 { $$ = $2; }
  ;

vec3fElements
  : sfvec3fValue                          { $$ = OnStack(Vrml2FirstElement<SFVec3f>(context, context.Own($1))); if (!$$) YYABORT; }
  | vec3fElements number number number    { $$ = OnStack(Vrml2NextCombined<SFVec3f>(context, context.Own($1), Vrml2Vec3f(context, context.Own($2), context.Own($3), context.Own($4)))); if (!$$) YYABORT; }
  | TOK_FLOAT_RUN                         { $$ = OnStack(Vrml2FirstRun<SFVec3f>(scanner.TakeRun())); if (!$$) YYABORT; }
  | vec3fElements TOK_FLOAT_RUN           { $$ = OnStack(Vrml2NextRun<SFVec3f>(context.Own($1), scanner.TakeRun())); if (!$$) YYABORT; }
  ;

mfnodeValue
  : nodeStatement                         { $$ = OnStack(Vrml2FirstNode(context, context.Own($1))); if (!$$) YYABORT; }
  | "[" "]"                               { $$ = OnStack(Vrml2EmptyNodeList(context)); if (!$$) YYABORT; }
  | "[" nodeElements "]"                  { $$ = $2; }
  ;

nodeElements
  : nodeStatement                         { $$ = OnStack(Vrml2FirstNode(context, context.Own($1))); if (!$$) YYABORT; }
  | nodeElements nodeStatement            { $$ = OnStack(Vrml2NextNode(context, context.Own($1), context.Own($2))); if (!$$) YYABORT; }
  ;

%%
