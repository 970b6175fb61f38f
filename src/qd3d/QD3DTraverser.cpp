// The traverser core: Traverse with its failure handling, the dispatch by
// node type, the walk over children without recursion per tree level, the
// group stack with its matrices, and the Transform, MatrixTransform and
// grouping handlers (Group and its kin, Switch, LOD). Lights, shapes, the
// view and inline files are handled in their own files.
#include "QD3DTraverser.h"

#include <exception>
#include <new>
#include <string_view>

#include "ErrorManager.h"
#include "FontCache.h"
#include "InlineReader.h"
#include "MemoryBudget.h"
#include "ProtoRegistry.h"
#include "QD3DFieldAccess.h"
#include "QD3DRef.h"
#include "SceneGuard.h"
#include "TextureCache.h"

namespace {

// Reporting must not let a second failure escape Traverse.
void ReportTraversalFailure(bool outOfMemory) noexcept {
  try {
    if (outOfMemory) {
      ReportOutOfMemory();
    } else {
      ReportInternalError();
    }
  } catch (...) {
    // Nothing left to report with.
  }
}

// The read's amplification limit cut it: said once per read, by the
// traversal that meets it first.
void ReportBuildCutOnce() noexcept {
  if (!TheMemoryBudget().TakeCutReport()) return;
  AddLineReport(ReportKind::Fatal, 0, LoadMessage(kMsgBuildLimit));
}

// A created object, or the loss of its part of the scene.
template <class Object>
Object Created(Object object) {
  if (object == nullptr) NoteSceneLostToMemory();
  return object;
}

void CheckGroup(TQ3GroupObject* group, TQ3ObjectType type) {
  if (group == nullptr || *group == nullptr || Q3Group_GetType(*group) != type) {
    throw QD3DTRAVERSE_UNEXPECTED_EXCEPTION();
  }
}

void EmptyGroup(TQ3GroupObject group) {
  TQ3Uns32 count = 0;
  Q3Group_CountObjects(group, &count);
  if (count != 0) {
    Q3Group_EmptyObjects(group);
  }
}

TQ3Vector3D VectorOf(const SFTripleBase& value, float factor) {
  TQ3Vector3D vector;
  Q3Vector3D_Set(&vector, value.GetComponent(0) * factor, value.GetComponent(1) * factor,
                 value.GetComponent(2) * factor);
  return vector;
}

TQ3TransformObject NewTranslate(const SFVec3f& translation, float factor) {
  const TQ3Vector3D vector = VectorOf(translation, factor);
  return Q3TranslateTransform_New(&vector);
}

TQ3TransformObject NewRotate(const SFVec3f& axis, float radians) {
  TQ3RotateAboutAxisTransformData data;
  Q3Point3D_Set(&data.origin, 0.0f, 0.0f, 0.0f);
  data.orientation = VectorOf(axis, 1.0f);
  data.radians = radians;
  return Q3RotateAboutAxisTransform_New(&data);
}

constexpr std::uint32_t kAllChildren = 0xFFFFFFFFu;

// The list a Switch or LOD chooses from: its own field of that name, else
// its own "children" (the name later versions use), else none.
MFNode* ChoiceList(SFNodeBase* node, std::string_view name) {
  MFNode* list = nullptr;
  FieldCollection* own = node->GetFields();
  if (own->GetField(name, list) || own->GetField("children", list)) {
    return list;
  }
  return nullptr;
}

}  // namespace

// Outside a traversal there is no scene to lose.
void NoteSceneLostToMemory() {
  if (HeldWork* held = CurrentHeldWork()) held->NoteLost();
}

void AddToGroup(TQ3GroupObject group, TQ3Object object) {
  if (!HoldAddition(group, object) && Q3Group_AddObject(group, object) == nullptr) NoteSceneLostToMemory();
}

QD3DTraverser::QD3DTraverser(SFNodeBase* rootNode, InlineReader* inlineReader, ThreadPool& threadPool)
    : root(rootNode),
      defaultAppearance(NodeTypeId::Appearance),
      defaultMaterial(NodeTypeId::Material),
      unlitNodes(replaced),
      reader(inlineReader),
      pool(threadPool),
      textures(inlineReader != nullptr ? inlineReader->Textures() : nullptr),
      fonts(inlineReader != nullptr ? inlineReader->Fonts() : nullptr),
      jobs(*this, threadPool) {
  if (textures == nullptr) {
    ownTextures = std::make_unique<TextureCache>();
    textures = ownTextures.get();
  }
}

QD3DTraverser::~QD3DTraverser() = default;

FontCache& QD3DTraverser::Fonts() {
  if (fonts == nullptr) {
    ownFonts = std::make_unique<FontCache>();
    fonts = ownFonts.get();
  }
  return *fonts;
}

void QD3DTraverser::Traverse(TQ3GroupObject* displayGroup, TQ3GroupObject* lightGroupHandle) {
  SceneGuardSection section;
  // A walk that stops inside an EXTERNPROTO instance leaves its file named.
  const std::string* reportFile = TheErrorManager().ReportFile();
  // What the walk loses to memory is its own: an inline file's traversal
  // runs inside its parent's and reports its own.
  HeldWork lost;
  const LossRecordScope noted(lost);
  enum class Failure { None, OutOfMemory, Internal } failure = Failure::None;
  try {
    CheckGroup(displayGroup, kQ3GroupTypeDisplay);
    CheckGroup(lightGroupHandle, kQ3GroupTypeLight);
    EmptyGroup(*displayGroup);
    EmptyGroup(*lightGroupHandle);
    lightGroup = *lightGroupHandle;
    GroupEntry bottom;
    bottom.group = *displayGroup;
    Q3Matrix4x4_SetIdentity(&bottom.world);
    groupStack.push_back(bottom);
    WalkAndPlace();
  } catch (const QD3DTRAVERSE_OUTOFMEMORY_EXCEPTION&) {
    failure = Failure::OutOfMemory;
  } catch (const std::bad_alloc&) {
    failure = Failure::OutOfMemory;
  } catch (...) {
    failure = Failure::Internal;
  }
  TheErrorManager().SetReportFile(reportFile);
  if (lost.Lost() && failure == Failure::None) failure = Failure::OutOfMemory;
  // Past the cut, what the walk lost is the cut's, which is reported instead.
  if (TheMemoryBudget().Cut()) {
    ReportBuildCutOnce();
  } else if (failure != Failure::None) {
    ReportTraversalFailure(failure == Failure::OutOfMemory);
  }
  // A failure stops the walk where it was; what it added stays in the groups.
  pending.clear();
  groupStack.clear();
}

// The jobs held when the walk stopped came before the stop in the file: they
// are built and placed first, and the first failure in the file's order is
// the one that stands.
void QD3DTraverser::WalkAndPlace() {
  try {
    Walk();
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    jobs.Flush();
    std::rethrow_exception(failure);
  }
  jobs.Flush();
}

void QD3DTraverser::Walk() {
  TraverseNode(root);
  // Once the amplification limit cut the read, nothing more is built.
  while (!pending.empty() && !TheMemoryBudget().Cut()) {
    PendingWork& top = pending.back();
    if (top.restoresFile) {
      TheErrorManager().SetReportFile(top.reportFile);
      pending.pop_back();
    } else if (top.children == nullptr) {
      pending.pop_back();
      PopGroup();
    } else if (top.next < top.children->Count() && top.next < top.limit) {
      // The count is read again for every child; top is not used after the
      // visit, which may grow the stack.
      SFNodeBase* child = top.children->Get(top.next);
      ++top.next;
      TraverseNode(child);
    } else {
      pending.pop_back();
    }
  }
}

void QD3DTraverser::TraverseNode(SFNodeBase* node) {
  if (node == nullptr) {
    throw QD3DTRAVERSE_UNEXPECTED_EXCEPTION();
  }
  // Visiting costs even where nothing is built (a chain of instances of an
  // empty group), so the walk too stays within the amplification limit.
  jobs.BeforeStep();
  TheMemoryBudget().AddBuilt(kNodeVisitCost);
  NameFileOf(*node);
  switch (node->GetType()) {
    case NodeTypeId::Transform:
      TraverseTransform(node);
      break;
    case NodeTypeId::PointLight:
      TraversePointLight(node);
      break;
    case NodeTypeId::DirectionalLight:
      TraverseDirectionalLight(node);
      break;
    case NodeTypeId::SpotLight:
      TraverseSpotLight(node);
      break;
    case NodeTypeId::Shape:
      TraverseShape(node);
      break;
    case NodeTypeId::Group:
    case NodeTypeId::Collision:
    case NodeTypeId::Billboard:  // seen from no particular place: not turned
    case NodeTypeId::Anchor:     // its link is nothing to build
      TraverseGroup(node);
      break;
    case NodeTypeId::Switch:
      TraverseSwitch(node);
      break;
    case NodeTypeId::LOD:
      TraverseLOD(node);
      break;
    case NodeTypeId::Inline:
      // An inline file is read and reports at its turn.
      jobs.Flush();
      TraverseInline(node);
      break;
    case NodeTypeId::MatrixTransform:
      TraverseMatrixTransform(node);
      break;
    case NodeTypeId::Viewpoint:
    case NodeTypeId::PerspectiveCamera:
    case NodeTypeId::OrthographicCamera:
      TraverseViewpoint(node);
      break;
    case NodeTypeId::Background:
      TraverseBackground(node);
      break;
    case NodeTypeId::NavigationInfo:
      TraverseNavigationInfo(node);
      break;
    default:
      // Geometry outside a Shape, properties, unsupported nodes: nothing.
      break;
  }
}

void QD3DTraverser::NameFileOf(const SFNodeBase& node) {
  // Only an instance (or a USE of one) carries its declaration.
  const auto* declaration = static_cast<const ProtoDeclaration*>(node.GetExtension());
  if (declaration == nullptr || !declaration->external || declaration->resolved == nullptr) return;
  const ProtoRegistry* file = declaration->resolved->owner;
  if (file == nullptr) return;
  // Pushed before what the node schedules, so done after it.
  pending.push_back(PendingWork{nullptr, 0, 0, true, TheErrorManager().ReportFile()});
  TheErrorManager().SetReportFile(&file->ReportName());
}

void QD3DTraverser::TraverseChildren(SFNodeBase* node) {
  MFNode* children = FindFieldValue<MFNode>(node, "children");
  if (children != nullptr) {
    pending.push_back(PendingWork{children, 0, kAllChildren});
  }
}

void QD3DTraverser::TraverseOneChild(MFNode* list, std::int32_t index) {
  if (list != nullptr && index >= 0 && static_cast<std::uint32_t>(index) < list->Count()) {
    const auto at = static_cast<std::uint32_t>(index);
    pending.push_back(PendingWork{list, at, at + 1});
  }
}

void QD3DTraverser::SchedulePopGroup() { pending.push_back(PendingWork{nullptr, 0, 0}); }

void QD3DTraverser::PushGroup() {
  TQ3GroupObject parent = CurrentGroup();
  if (parent == nullptr) {
    throw QD3DTRAVERSE_UNEXPECTED_EXCEPTION();
  }
  // The parent is a display group: only memory can refuse a new one in it.
  QD3DRef group = QD3DRef::Adopt(Q3DisplayGroup_New());
  if (!group) {
    throw QD3DTRAVERSE_OUTOFMEMORY_EXCEPTION();
  }
  // A held addition keeps the group alive until it is placed.
  if (!HoldAddition(parent, group.Get()) && Q3Group_AddObject(parent, group.Get()) == nullptr) {
    throw QD3DTRAVERSE_OUTOFMEMORY_EXCEPTION();
  }
  GroupEntry entry;
  entry.group = group.Get();  // alive in its parent once our reference goes
  entry.world = groupStack.back().world;
  groupStack.push_back(entry);
}

void QD3DTraverser::PopGroup() {
  if (groupStack.empty()) {
    throw QD3DTRAVERSE_UNEXPECTED_EXCEPTION();
  }
  groupStack.pop_back();
}

TQ3GroupObject QD3DTraverser::CurrentGroup() const {
  return groupStack.empty() ? nullptr : groupStack.back().group;
}

void QD3DTraverser::PushMatrix(const TQ3Matrix4x4& matrix) {
  if (groupStack.empty()) {
    throw QD3DTRAVERSE_UNEXPECTED_EXCEPTION();
  }
  // The same products, in the same order, as multiplying every pushed matrix
  // onto the identity from the bottom of the stack up: E times M each time.
  TQ3Matrix4x4& world = groupStack.back().world;
  Q3Matrix4x4_Multiply(&matrix, &world, &world);
}

void QD3DTraverser::CurrentMatrix(TQ3Matrix4x4* result) const {
  if (groupStack.empty()) {
    Q3Matrix4x4_SetIdentity(result);
  } else {
    *result = groupStack.back().world;
  }
}

bool QD3DTraverser::AddTransform(TQ3TransformObject transform) {
  QD3DRef object = QD3DRef::Adopt(Created(transform));
  if (!object) {
    return false;
  }
  AddToGroup(CurrentGroup(), object.Get());
  TQ3Matrix4x4 matrix;
  Q3Matrix4x4_SetIdentity(&matrix);
  Q3Transform_GetMatrix(object.Get(), &matrix);
  PushMatrix(matrix);
  return true;
}

void QD3DTraverser::TraverseGroup(SFNodeBase* node) { TraverseChildren(node); }

// Only the chosen child is built; -1 or an index past the end builds nothing.
// The others stay in the tree, so names defined in them can still be used.
void QD3DTraverser::TraverseSwitch(SFNodeBase* node) {
  const SFInt32* which = FindFieldValue<SFInt32>(node, "whichChoice");
  TraverseOneChild(ChoiceList(node, "choice"), which != nullptr ? which->Get() : -1);
}

// The most detailed level: an import is seen from close up.
void QD3DTraverser::TraverseLOD(SFNodeBase* node) { TraverseOneChild(ChoiceList(node, "level"), 0); }

void QD3DTraverser::TraverseTransform(SFNodeBase* node) {
  PushGroup();
  const SFVec3f translation = ReadTriple(node, "translation", SFVec3f(0.0f, 0.0f, 0.0f));
  const SFVec3f scale = ReadTriple(node, "scale", SFVec3f(1.0f, 1.0f, 1.0f));
  const SFVec3f center = ReadTriple(node, "center", SFVec3f(0.0f, 0.0f, 0.0f));
  const SFRotation* rotationField = FindFieldValue<SFRotation>(node, "rotation");
  const SFRotation* orientationField = FindFieldValue<SFRotation>(node, "scaleOrientation");
  const SFRotation rotation = rotationField != nullptr ? *rotationField : SFRotation(0, 0, 1, 0);
  const SFRotation orientation =
      orientationField != nullptr ? *orientationField : SFRotation(0, 0, 1, 0);

  const SFVec3f zero(0.0f, 0.0f, 0.0f);
  const SFRotation noRotation(0.0f, 0.0f, 1.0f, 0.0f);
  // The first transform of a group is the outermost: T, C, R, O, S, -O, -C.
  if (translation != zero) {
    AddTransform(NewTranslate(translation, 1.0f));
  }
  bool centered = false;
  if (center != zero) {
    centered = AddTransform(NewTranslate(center, 1.0f));
  }
  const SFVec3f rotationAxis(rotation.GetComponent(0), rotation.GetComponent(1),
                             rotation.GetComponent(2));
  if (rotation != noRotation && rotationAxis != zero) {
    AddTransform(NewRotate(rotation.GetAxis(), rotation.GetAngle().Get()));
  }
  // A zero scaleOrientation axis is not skipped: it normalises to (1, 0, 0).
  bool oriented = false;
  const SFVec3f orientationAxis = orientation.GetAxis();
  const float orientationAngle = orientation.GetAngle().Get();
  if (orientation != noRotation) {
    oriented = AddTransform(NewRotate(orientationAxis, orientationAngle));
  }
  if (scale != SFVec3f(1.0f, 1.0f, 1.0f)) {
    const TQ3Vector3D vector = VectorOf(scale, 1.0f);
    AddTransform(Q3ScaleTransform_New(&vector));
  }
  if (oriented) {
    AddTransform(NewRotate(orientationAxis, orientationAngle * -1.0f));
  }
  if (centered) {
    AddTransform(NewTranslate(center, -1.0f));
  }
  SchedulePopGroup();
  TraverseChildren(node);
}

void QD3DTraverser::TraverseMatrixTransform(SFNodeBase* node) {
  PushGroup();
  const MFFloat* values = FindFieldValue<MFFloat>(node, "matrix");
  if (values == nullptr || values->Count() != 16) {
    // The group stays, empty; the children are not built.
    PopGroup();
    return;
  }
  TQ3Matrix4x4 matrix;
  for (std::uint32_t i = 0; i < 16; ++i) {
    matrix.value[i / 4][i % 4] = values->At(i).Get();
  }
  QD3DRef transform = QD3DRef::Adopt(Created(Q3MatrixTransform_New(&matrix)));
  if (transform) {
    AddToGroup(CurrentGroup(), transform.Get());
    PushMatrix(matrix);
  }
  SchedulePopGroup();
  TraverseChildren(node);
}
