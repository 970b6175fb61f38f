// PROTO instances read through the whole importer: a file with instances
// puts into the host's groups exactly what the same file with each body
// written out in place puts there, and reports what it should.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "HostFixture.h"
#include "SceneDump.h"
#include "ScratchDir.h"

namespace {

std::string Vrml2(const std::string& body) { return "#VRML V2.0 utf8\n" + body + "\n"; }

const char kRedBox[] =
    "PROTO RedBox [ field SFVec3f size 2 2 2 field SFColor c 1 0 0 ] {\n"
    "  Shape { appearance Appearance { material Material { diffuseColor IS c } } geometry Box { size IS size } }\n"
    "}\n";

std::string Shape(const std::string& size, const std::string& color) {
  return "Shape { appearance Appearance { material Material { diffuseColor " + color + " } } geometry Box { size " +
         size + " } }";
}

}  // namespace

// Further files beside scene.wrl (VRML 2 unless their text starts with "#"),
// for both reads.
using Files = std::vector<std::pair<std::string, std::string>>;

struct ProtoCase {
  const char* name;
  std::string withProtos;
  std::string writtenOut;
  std::string reports;
  Files files = {};
};
void PrintTo(const ProtoCase& c, std::ostream* out) { *out << c.name; }

class ProtoReadTest : public HostFixture, public testing::WithParamInterface<ProtoCase> {
protected:
  std::string Read(const std::string& text, const Files& files = {}) {
    ScratchDir dir;
    for (const auto& [name, content] : files) dir.Write(name, content.rfind('#', 0) == 0 ? content : Vrml2(content));
    VRMLRead(dir.Write("scene.wrl", Vrml2(text)).c_str(), scene_, lights_);
    std::ostringstream dump;
    DumpGroup(scene_, dump);
    DumpGroup(lights_, dump);
    return dump.str();
  }
};

TEST_P(ProtoReadTest, BuildsWhatTheBodyWrittenOutBuilds) {
  const std::string expected = Read(GetParam().writtenOut, GetParam().files);
  VRMLClearErrors();
  EXPECT_EQ(Read(GetParam().withProtos, GetParam().files), expected);
  EXPECT_EQ(ReportText(), GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(
    Instances, ProtoReadTest,
    testing::Values(
        ProtoCase{"ValuesAndDefaults", std::string(kRedBox) + "RedBox { size 1 2 3 }\nRedBox { c 0 0 1 }",
                  Shape("1 2 3", "1 0 0") + "\n" + Shape("2 2 2", "0 0 1"), ""},
        ProtoCase{"BodyStartingWithATransform",
                  "PROTO Moved [ field SFVec3f at 0 0 0 field MFNode kids [ ] ] "
                  "{ Transform { translation IS at children IS kids } Box { } }\n"
                  "Moved { at 1 2 3 kids [ Shape { geometry Sphere { } } ] }",
                  "Transform { translation 1 2 3 children [ Shape { geometry Sphere { } } ] }", ""},
        ProtoCase{"NestedInstances",
                  std::string(kRedBox) +
                      "PROTO Pair [ field SFColor c 0 1 0 ] { Group { children [ RedBox { c IS c } "
                      "Transform { translation 3 0 0 children RedBox { c IS c size 1 1 1 } } ] } }\n"
                      "Pair { c 1 1 0 }\nPair { }",
                  "Group { children [ " + Shape("2 2 2", "1 1 0") + " Transform { translation 3 0 0 children " +
                      Shape("1 1 1", "1 1 0") + " } ] }\n" + "Group { children [ " + Shape("2 2 2", "0 1 0") +
                      " Transform { translation 3 0 0 children " + Shape("1 1 1", "0 1 0") + " } ] }",
                  ""},
        ProtoCase{"InstanceUsedThroughUse",
                  std::string(kRedBox) + "DEF A RedBox { size 1 1 1 }\nTransform { translation 2 0 0 children USE A }",
                  "DEF A " + Shape("1 1 1", "1 0 0") + "\nTransform { translation 2 0 0 children USE A }", ""},
        ProtoCase{"BodyNamesAreEachInstancesOwn",
                  "PROTO Twin [ field SFFloat r 1 ] { Group { children [ DEF S Shape { geometry Sphere { radius IS r } } "
                  "Transform { translation 5 0 0 children USE S } ] } }\nTwin { r 2 }\nTwin { r 3 }",
                  "Group { children [ DEF S Shape { geometry Sphere { radius 2 } } Transform { translation 5 0 0 "
                  "children USE S } ] }\nGroup { children [ DEF T Shape { geometry Sphere { radius 3 } } Transform { "
                  "translation 5 0 0 children USE T } ] }",
                  ""},
        ProtoCase{"SelfInstantiationStops",
                  "PROTO Loop [ ] { Group { children [ Shape { geometry Box { } } Loop { } ] } }\nLoop { }",
                  "Group { children [ Shape { geometry Box { } } ] }",
                  "Line 2:  An instance of PROTO 'Loop' instantiates itself, nests too deeply or expands too far.  It "
                  "has been ignored.\n"},
        ProtoCase{"ExternProtoNotFoundIsUnsupported",
                  "EXTERNPROTO Far [ field SFFloat f ] \"missing.wrl#Far\"\nFar { f 1 }\nShape { geometry Cone { } }",
                  "Shape { geometry Cone { } }",
                  "Line 3:  Could not read a PROTO from EXTERNPROTO url 'missing.wrl#Far'.  It has been ignored.\n"
                  "Line 3:  Nodes of type 'Far' are not supported and have been ignored.\n"}),
    CaseName());

namespace {

const char kRbDeclaration[] = "EXTERNPROTO RB [ field SFVec3f size field SFColor c ] \"lib.wrl#RedBox\"\n";

// lib.wrl: a first PROTO, then RedBox.
const std::pair<std::string, std::string> kLib{
    "lib.wrl", "PROTO Ball [ field SFFloat r 1 ] { Shape { geometry Sphere { radius IS r } } }\n" + std::string(kRedBox)};

// The line prefix, naming the file for a file other than the main one.
std::string LineOf(int line, const std::string& file) {
  return "Line " + std::to_string(line) + (file.empty() ? "" : " of '" + file + "'") + ":  ";
}

std::string Unsupported(int line, const std::string& type, const std::string& file = "") {
  return LineOf(line, file) + "Nodes of type '" + type + "' are not supported and have been ignored.\n";
}

std::string Unresolved(int line, const std::string& url) {
  return LineOf(line, "") + "Could not read a PROTO from EXTERNPROTO url '" + url + "'.  It has been ignored.\n";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    ExternProtos, ProtoReadTest,
    testing::Values(
        ProtoCase{"NamedProtoWithDefaultsFromItsFile", std::string(kRbDeclaration) + "RB { size 1 2 3 }\nRB { c 0 0 1 }",
                  Shape("1 2 3", "1 0 0") + "\n" + Shape("2 2 2", "0 0 1"), "", {kLib}},
        ProtoCase{"WithoutANameTheFirstProto",
                  "EXTERNPROTO B [ field SFFloat r ] [ \"missing.wrl\" \"file:lib.wrl\" ]\nB { r 4 }\nB { }",
                  "Shape { geometry Sphere { radius 4 } }\nShape { geometry Sphere { radius 1 } }", "", {kLib}},
        ProtoCase{"InstancesInABodyAndAsItsFirstNode",
                  std::string(kRbDeclaration) +
                      "PROTO Local [ field SFColor c 0 1 0 ] { Group { children RB { c IS c } } }\n"
                      "PROTO Wrap [ ] { RB { size 3 3 3 } }\nLocal { c 1 1 0 }\nLocal { }\nWrap { }",
                  "Group { children " + Shape("2 2 2", "1 1 0") + " }\nGroup { children " + Shape("2 2 2", "0 1 0") +
                      " }\n" + Shape("3 3 3", "1 0 0"),
                  "", {kLib}},
        ProtoCase{"UsedThroughUse", std::string(kRbDeclaration) + "DEF A RB { }\nTransform { translation 2 0 0 children USE A }",
                  "DEF A " + Shape("2 2 2", "1 0 0") + "\nTransform { translation 2 0 0 children USE A }", "", {kLib}},
        ProtoCase{"InstancePassedIntoAnInstanceOfTheSamePROTO",
                  "EXTERNPROTO M [ field SFVec3f at field MFNode kids ] \"move.wrl\"\n"
                  "M { at 1 0 0 kids [ M { at 0 2 0 kids Shape { geometry Box { } } } ] }",
                  "Transform { translation 1 0 0 children [ Transform { translation 0 2 0 children Shape { geometry Box { } "
                  "} } ] }",
                  "",
                  {{"move.wrl",
                    "PROTO Moved [ field SFVec3f at 0 0 0 field MFNode kids [ ] ] { Transform { translation IS at "
                    "children IS kids } }"}}},
        // The inline's url and its EXTERNPROTO's are relative to the inline
        // file: sub/lib.wrl is found before the lib.wrl beside the main file.
        ProtoCase{"BesideTheDeclaringInlineFile", "Inline { url \"sub/part.wrl\" }", "Inline { url \"sub/out.wrl\" }", "",
                  {kLib,
                   {"sub/part.wrl", std::string(kRbDeclaration) + "RB { }"},
                   {"sub/lib.wrl", "PROTO RedBox [ field SFVec3f size 5 5 5 ] { Shape { geometry Box { size IS size } } }"},
                   {"sub/out.wrl", "Shape { geometry Box { size 5 5 5 } }"}}},
        ProtoCase{"AnExternalFilesOwnExternProtoIsRelativeToIt", "EXTERNPROTO O [ ] \"sub/outer.wrl#Outer\"\nO { }",
                  "Transform { translation 1 0 0 children Shape { geometry Cone { } } }", "",
                  {{"sub/outer.wrl",
                    "EXTERNPROTO Inner [ ] \"inner.wrl\"\nPROTO Outer [ ] { Transform { translation 1 0 0 children "
                    "Inner { } } }"},
                   {"sub/inner.wrl", "PROTO In [ ] { Shape { geometry Cone { } } }"}}},
        // lib.wrl reports its unknown node once: it is parsed once.
        ProtoCase{"OneFileForTwoDeclarations",
                  "EXTERNPROTO A [ ] \"lib.wrl#Ball\"\nEXTERNPROTO B [ ] \"lib.wrl#RedBox\"\nA { }\nB { }",
                  "Shape { geometry Sphere { radius 1 } }\n" + Shape("2 2 2", "1 0 0"), Unsupported(2, "Foo", "lib.wrl"),
                  {{"lib.wrl", "Foo { }\nPROTO Ball [ field SFFloat r 1 ] { Shape { geometry Sphere { radius IS r } } "
                               "}\n" + std::string(kRedBox)}}},
        ProtoCase{"NoProtoOfThatName",
                  "EXTERNPROTO N [ field SFFloat f ] \"lib.wrl#Nope\"\nGroup { children N { f 1 } }\nShape { geometry "
                  "Cone { } }",
                  "Group { }\nShape { geometry Cone { } }", Unresolved(3, "lib.wrl#Nope") + Unsupported(3, "N"), {kLib}},
        ProtoCase{"NotAVrml2File", "EXTERNPROTO V [ ] \"old.wrl\"\nV { }\nV { }", "",
                  Unresolved(3, "old.wrl") + Unsupported(3, "V") + Unsupported(4, "V"),
                  {{"old.wrl", "#VRML V1.0 ascii\nSeparator { Cube { } }\n"}}},
        // Each url that led nowhere is named, a directory too.
        ProtoCase{"NoUrlResolves", "EXTERNPROTO D [ ] [ \"sub\" \"missing.wrl#D\" \"lib.wrl#D\" ]\nD { }", "",
                  Unresolved(3, "sub") + Unresolved(3, "missing.wrl#D") + Unresolved(3, "lib.wrl#D") + Unsupported(3, "D"),
                  {kLib, {"sub/x.wrl", ""}}},
        // A file that failed to open is not tried again: the second
        // declaration's instance says nothing new of it.
        ProtoCase{"AMissingFileFailsOncePerRead",
                  "EXTERNPROTO A [ ] \"missing.wrl#A\"\nEXTERNPROTO B [ ] \"missing.wrl#B\"\nA { }\nB { }\n"
                  "Inline { url \"part.wrl\" }",
                  "Inline { url \"empty.wrl\" }",
                  Unresolved(4, "missing.wrl#A") + Unsupported(4, "A") + Unsupported(5, "B") + Unsupported(3, "C", "part.wrl"),
                  {{"part.wrl", "EXTERNPROTO C [ ] \"missing.wrl\"\nC { }"}, {"empty.wrl", ""}}},
        ProtoCase{"FilesWhosePROTOsUseEachOther", "EXTERNPROTO A [ ] \"a.wrl\"\nA { }",
                  "Group { children [ Shape { geometry Box { } } Group { children [ Shape { geometry Sphere { } } ] } ] }",
                  "Line 3 of 'b.wrl':  An instance of PROTO 'A' instantiates itself, nests too deeply or expands too "
                  "far.  It has been ignored.\n",
                  {{"a.wrl", "EXTERNPROTO B [ ] \"b.wrl\"\nPROTO A [ ] { Group { children [ Shape { geometry Box { } } "
                             "B { } ] } }"},
                   {"b.wrl", "EXTERNPROTO A [ ] \"a.wrl\"\nPROTO B [ ] { Group { children [ Shape { geometry Sphere { "
                             "} } A { } ] } }"}}}),
    CaseName());

#ifndef _WIN32
// Opening a FIFO or a device for its PROTO would block the read: neither is
// a file that gives one.
TEST_F(HostFixture, ExternProtoOfAFifoOrADeviceGivesNoProto) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir.Path() / "pipe.wrl").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.Path() / "zero.wrl");
  VRMLRead(dir.Write("scene.wrl", Vrml2("EXTERNPROTO P [ ] [ \"pipe.wrl#P\" \"zero.wrl\" ]\nP { }")).c_str(), scene_,
           lights_);
  EXPECT_EQ(ReportText(), Unresolved(3, "pipe.wrl#P") + Unresolved(3, "zero.wrl") + Unsupported(3, "P"));
}
#endif

// Instances nest at most 32 PROTOs deep: the 33rd level is reported and left out.
TEST_F(HostFixture, NestingPastTheLimitStops) {
  std::string text = "PROTO L0 [ ] { Shape { geometry Box { } } }\n";
  for (int i = 1; i <= 33; ++i) {
    text += "PROTO L" + std::to_string(i) + " [ ] { Group { children L" + std::to_string(i - 1) + " { } } }\n";
  }
  ScratchDir dir;
  VRMLRead(dir.Write("deep.wrl", Vrml2(text + "L31 { }\nL33 { }")).c_str(), scene_, lights_);
  std::ostringstream dump;
  DumpGroup(scene_, dump);
  EXPECT_NE(dump.str().find("box"), std::string::npos);
  EXPECT_EQ(ReportText(),
            "Line 35:  An instance of PROTO 'L32' instantiates itself, nests too deeply or expands too far.  It has "
            "been ignored.\n");
}
