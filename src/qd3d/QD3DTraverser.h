// QD3DTraverser: walks one node tree into the host's display group and light
// group. QD3DTraverser.cpp owns the walk, the group stack and the matrices;
// the other node kinds' handlers live in QD3DInline, QD3DLights,
// QD3DPrimitives, QD3DLineSets, QD3DFaceSets and the geometries built as
// face sets (QD3DElevationGrid, QD3DExtrusion). Files are read by the
// InlineReader; passes over threads go to the read's ThreadPool, and the
// geometry of small shapes is built side by side as ShapeJobs.
#ifndef TESSARO_QD3DTRAVERSER_H
#define TESSARO_QD3DTRAVERSER_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "DiscardedNodes.h"
#include "MFBaseRef.h"
#include "QD3D.h"
#include "QD3DRef.h"
#include "QD3DShapeLook.h"
#include "SFNode.h"
#include "SFNodeBase.h"
#include "ShapeJobs.h"

class FontCache;
class InlineReader;
class PartMaterials;
struct FaceSetInput;
struct FileView;
struct SurfaceTexture;
class TextureCache;
class ThreadPool;

// What visiting one node counts as built against the read's amplification
// limit (MemoryBudget), whether or not it builds anything.
constexpr std::uint64_t kNodeVisitCost = 64;
// The face set builder's arrays, kept from one face set to the next (QD3DFaceSets.h).
struct FaceSetScratch;
struct FaceSetScratchDeleter {
  void operator()(FaceSetScratch* scratch) const;
};

// Raised for a state the walk cannot continue from; reported as an internal error.
class QD3DTRAVERSE_UNEXPECTED_EXCEPTION {};
// Reported as insufficient memory.
class QD3DTRAVERSE_OUTOFMEMORY_EXCEPTION {};

// Where an object the layer could not create (for want of memory: it refuses
// nothing else that the builders give it) leaves part of the scene out. The
// traversal in progress reports "Insufficient memory" once, at its end.
void NoteSceneLostToMemory();
// Q3Group_AddObject into a group of the traversal, which accepts what the
// builders make: a refusal is for want of memory. While the thread's work is
// held (ShapeJobs), both are held, to be placed at their turn.
void AddToGroup(TQ3GroupObject group, TQ3Object object);

class QD3DTraverser {
public:
  // Neither root nor reader nor pool is owned; the pool outlives the
  // traverser. A null reader builds nothing for inline nodes.
  QD3DTraverser(SFNodeBase* root, InlineReader* reader, ThreadPool& pool);
  // Releases no QuickDraw 3D object. The tree may hold references to the two
  // default nodes, so it must be destroyed first.
  virtual ~QD3DTraverser();
  QD3DTraverser(const QD3DTraverser&) = delete;
  QD3DTraverser& operator=(const QD3DTraverser&) = delete;

  // Empties both groups and builds the tree into them. Every failure is
  // reported to the error list; nothing is thrown. May be called again once
  // it has returned (an inline file's tree, once for each instance).
  void Traverse(TQ3GroupObject* displayGroup, TQ3GroupObject* lightGroup);

  // The read's threads, for the builders' passes.
  ThreadPool& Pool() const { return pool; }

  // Where the traversals record the file's viewpoint, background and
  // headlight (QD3DView.h); null, the default, records nothing. Not owned.
  void RecordViewInto(FileView* target) { view = target; }

private:
  friend class ShapeJobs;

  // One level of display group nesting. world is the product of every matrix
  // pushed so far at this level and below, kept as it grows so that placing a
  // light does not cost the depth of the tree.
  struct GroupEntry {
    TQ3GroupObject group;  // not owned: the host's, or held by its parent group
    TQ3Matrix4x4 world;
  };
  // The walk's own stack instead of recursion per tree level: either the
  // children of a node still to visit, up to (not including) limit, or
  // (children null) a group to pop once the children pushed above it are
  // done, or (restoresFile) the file reports name to go back to then.
  struct PendingWork {
    MFNode* children;
    std::uint32_t next;
    std::uint32_t limit;
    bool restoresFile = false;
    const std::string* reportFile = nullptr;
  };

  void WalkAndPlace();
  void Walk();
  void TraverseNode(SFNodeBase* node);
  // An instance of an EXTERNPROTO is its file's: reports about it and what
  // is under it name that file until its subtree is done.
  void NameFileOf(const SFNodeBase& node);
  // Schedules the node's children; they are visited before anything
  // scheduled earlier.
  void TraverseChildren(SFNodeBase* node);
  // Schedules the one element index of list; nothing when it has none.
  void TraverseOneChild(MFNode* list, std::int32_t index);
  void SchedulePopGroup();

  void PushGroup();
  void PopGroup();
  TQ3GroupObject CurrentGroup() const;
  void PushMatrix(const TQ3Matrix4x4& matrix);
  void CurrentMatrix(TQ3Matrix4x4* result) const;
  // Adds a transform object that QuickDraw 3D created (null is skipped) and
  // records its matrix; true when it was added.
  bool AddTransform(TQ3TransformObject transform);

  void TraverseTransform(SFNodeBase* node);
  void TraverseMatrixTransform(SFNodeBase* node);
  void TraverseGroup(SFNodeBase* node);
  void TraverseSwitch(SFNodeBase* node);
  void TraverseLOD(SFNodeBase* node);

  void TraverseInline(SFNodeBase* node);
  void PlaceInlineLights(TQ3GroupObject inlineLights);

  void TraversePointLight(SFNodeBase* node);
  void TraverseDirectionalLight(SFNodeBase* node);
  void TraverseSpotLight(SFNodeBase* node);
  void AddLight(TQ3LightObject light);

  void TraverseViewpoint(SFNodeBase* node);
  void TraverseBackground(SFNodeBase* node);
  void TraverseNavigationInfo(SFNodeBase* node);

  void TraverseShape(SFNodeBase* shape);
  SFNodeBase* AppearanceOrDefault(SFNodeBase* shape);
  SFNodeBase* AppearanceOrUnlit(SFNodeBase* shape);
  void AddShapeLook(const ShapeLook& look);
  void BuildGeometry(SFNodeBase* geometry, SFNodeBase* appearance);
  void BuildOrDefer(SFNodeBase* geometry, SFNodeBase* appearance);
  // For ShapeJobs: a traverser of the same read that builds jobs only, with
  // arrays of its own; and the build of one job's geometry into group, as
  // BuildGeometry would build it there.
  std::unique_ptr<QD3DTraverser> NewJobBuilder() const;
  void BuildJob(SFNodeBase* geometry, SFNodeBase* appearance, TQ3GroupObject group);
  void BuildBox(SFNodeBase* box, SFNodeBase* appearance);
  void BuildSphere(SFNodeBase* sphere, SFNodeBase* appearance);
  void BuildCone(SFNodeBase* cone, SFNodeBase* appearance);
  void BuildCylinder(SFNodeBase* cylinder, SFNodeBase* appearance);
  // With parts, the disk is that part of a solid that binds its parts'
  // materials (QD3DPartMaterials.h).
  void BuildDisk(const TQ3DiskData& data, SFNodeBase* appearance, const PartMaterials* parts = nullptr, int part = 0);
  // Adds a geometry (or a shader or style) that QuickDraw 3D created to the
  // current group, taking over the reference; null is the part lost to memory.
  void AddGeometry(TQ3Object geometry);
  // A surface's set: the material's, with the appearance's texture
  // (QD3DTextures), which texture receives when given.
  QD3DRef MakeSurfaceAttributes(SFNodeBase* appearance, SurfaceTexture* texture = nullptr);
  // The same over a set made otherwise (a part's material).
  QD3DRef WithSurfaceTexture(QD3DRef set, SFNodeBase* appearance, SurfaceTexture* texture = nullptr);

  void BuildPointSet(SFNodeBase* pointSet, SFNodeBase* appearance);
  void BuildIndexedLineSet(SFNodeBase* lineSet, SFNodeBase* appearance);
  void BuildIndexedFaceSet(SFNodeBase* faceSet, SFNodeBase* appearance);
  // The face set builder's scratch, made on first use; false (reported)
  // when memory ran out.
  bool HasFaceSetScratch();
  // Builds input's polygons into the current group with the appearance's
  // material; the scratch must exist. The passes go to the read's pool.
  void BuildFaceSet(const FaceSetInput& input, SFNodeBase* appearance);
  void BuildElevationGrid(SFNodeBase* grid, SFNodeBase* appearance);
  void BuildExtrusion(SFNodeBase* extrusion, SFNodeBase* appearance);
  FontCache& Fonts();

  // What the defaults replaced in the tree (a field's node of the wrong
  // type): kept as long as the tree, since a DEF name may still refer to it.
  // Declared before the tree's default nodes, so that it goes after them.
  DiscardedNodes replaced;
  SFNodeBase* root;
  TQ3GroupObject lightGroup = nullptr;  // the host's; no reference taken
  std::vector<GroupEntry> groupStack;
  SFNode defaultAppearance;
  SFNode defaultMaterial;
  UnlitNodes unlitNodes;
  InlineReader* reader;
  ThreadPool& pool;
  // The read's textures (the reader's), or this traverser's own without one.
  std::unique_ptr<TextureCache> ownTextures;
  TextureCache* textures;
  // The read's fonts (the reader's), or this traverser's own, made on first
  // use, without one.
  std::unique_ptr<FontCache> ownFonts;
  FontCache* fonts;
  std::vector<PendingWork> pending;
  std::unique_ptr<FaceSetScratch, FaceSetScratchDeleter> faceSetScratch;
  // Inline nodes of this tree that read no file, with the reader's state
  // then: the node's further instances in that state (USE, or this file
  // inlined again from the same place) fail at once and say nothing new.
  std::unordered_map<const SFNodeBase*, std::uint64_t> failedInlines;
  FileView* view = nullptr;
  ShapeJobs jobs;
};

#endif
