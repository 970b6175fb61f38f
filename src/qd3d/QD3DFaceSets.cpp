// The face set builder: the jobs run in turn on one input, and the
// traverser's entry points that reach it.
#include "QD3DFaceSets.h"

#include <new>

#include "QD3DAppearance.h"
#include "QD3DTraverser.h"

void FaceSetScratch::Recycle() noexcept {
  source.Recycle(kKeptElements);
  faces.Recycle(kKeptElements);
  normals.Recycle(kKeptElements);
  polygons.Recycle(kKeptElements);
}

void FaceSetScratchDeleter::operator()(FaceSetScratch* scratch) const { delete scratch; }

void BuildFaceSet(const FaceSetInput& input, const QD3DRef& material, TQ3GroupObject group,
                  FaceSetScratch& scratch, ThreadPool& pool) {
  try {
    MadeFaces& faces = scratch.faces;
    // The room the faces' corners and edges take comes before the first
    // face: a set too large for it adds nothing.
    if (!faces.MakeRoom(input)) {
      NoteSceneLostToMemory();
      return;
    }
    faces.Make(input, pool);
    // The made faces hold their own corners. With no values bound to faces
    // or corners the input's faces are not read again, and their arrays go
    // back before the normals and polygons take room.
    if (!input.lookValues.IsBound() && !input.normalValues.IsBound()) {
      scratch.source.RecycleFaces(kKeptElements);
    }
    // Given normals that serve every corner need no smoothing at all.
    const bool smooth = !EveryCornerGiven(input, faces);
    scratch.normals.Compute(input, faces, smooth, pool);
    faces.RecycleEdges(kKeptElements);
    PolygonMaker(input, faces, scratch.normals, smooth, group, scratch.polygons, pool).MakeAll(material);
  } catch (const std::bad_alloc&) {
    // Stops here; the polygons already added stay.
    NoteSceneLostToMemory();
  }
}

bool QD3DTraverser::HasFaceSetScratch() {
  if (!faceSetScratch) {
    faceSetScratch.reset(new (std::nothrow) FaceSetScratch);
    if (!faceSetScratch) NoteSceneLostToMemory();
  }
  return faceSetScratch != nullptr;
}

// With the traverser's scratch, emptied on every way out: it may hold the
// last polygon's corner sets.
void QD3DTraverser::BuildFaceSet(const FaceSetInput& input, SFNodeBase* appearance) {
  struct Emptied {
    FaceSetScratch& scratch;
    ~Emptied() { scratch.Recycle(); }
  } emptied{*faceSetScratch};
  ::BuildFaceSet(input, MakeAppearanceAttributes(appearance, false), CurrentGroup(), emptied.scratch, pool);
}

void QD3DTraverser::BuildIndexedFaceSet(SFNodeBase* faceSet, SFNodeBase* appearance) {
  if (!HasFaceSetScratch()) return;
  FaceSetInput input;
  const FaceSetRead read = ReadIndexedFaceSet(faceSet, appearance, pool, faceSetScratch->source, input);
  if (read == FaceSetRead::Ready) {
    BuildFaceSet(input, appearance);
    return;
  }
  faceSetScratch->Recycle();
  if (read == FaceSetRead::OutOfMemory) NoteSceneLostToMemory();
}
