// ShapeJobs: which geometry is a job and what it may take, the jobs built
// over the pool's threads, and the held work handed over in order.
#include "ShapeJobs.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <unordered_map>

#include "MemoryBudget.h"
#include "Parallel.h"
#include "QD3DFieldAccess.h"
#include "QD3DTraverser.h"
#include "ThreadPool.h"

namespace {

// Where the calling thread's additions, reports and losses go. A thread's
// own, as the error list's report hold it is bound with: the builders that
// add and note losses (the attribute sets, the polygon and text makers, the
// geometries) are free functions and helper objects that the walk and the
// jobs' threads share, and handing them all the binding would change every
// builder's signature for what a thread-local slot says once per job.
thread_local HeldWork* heldWork = nullptr;

// A geometry is a job only when it is small: its passes then run in place,
// and many of them make a batch worth spreading. Larger ones are built in
// place over the pool's threads, pass by pass.
constexpr std::uint64_t kJobCorners = 4096;
// A batch is built once it holds this many jobs or corners, so that what is
// held stays bounded; below that, the fewer batches the better, as the
// threads wait for the slowest of them at the end of each.
constexpr std::size_t kBatchJobs = std::size_t{1} << 16;
constexpr std::uint64_t kBatchCorners = std::uint64_t{1} << 24;
// Upper bounds of the bytes charged for a job: its arrays and host objects
// per corner (a polygon's share, the corner's set, the builder's arrays),
// per point of the list it reads (the numbering by point, once per thread),
// and for the job itself (the material's set, a primitive, the arrays'
// least room); for each object the walk held (its group's list entry); for
// one step of the walk with the builders of the threads (a group with its
// transforms, a light, a builder's own nodes); and the pieces of the budget
// the threads take at a time (BatchedHostCharges), for as many threads as
// there may be.
constexpr std::uint64_t kBytesPerCorner = 1024;
constexpr std::uint64_t kBytesPerPoint = 16;
constexpr std::uint64_t kBytesPerJob = 16 * 1024;
constexpr std::uint64_t kBytesPerHeldObject = 64;
constexpr std::uint64_t kPieceBytes = 64 * 1024;
constexpr std::uint64_t kStepBytes = 1024 * 1024 + kMaxReadThreads * kPieceBytes;

struct JobSize {
  std::uint64_t corners = 0;
  std::uint64_t points = 0;
};

template <class List>
std::uint64_t CountOf(const List* list) {
  return list != nullptr ? list->Count() : 0;
}

std::uint64_t PointsOf(SFNodeBase* shape) {
  SFNodeBase* coord = FindNodeField(shape, "coord");
  return IsNodeOfType(coord, NodeTypeId::Coordinate) ? CountOf(FindFieldValue<MFVec3f>(coord, "point")) : 0;
}

// The size of the geometry's job; false for a geometry built in place.
bool SizeOfJob(SFNodeBase* geometry, JobSize& size) {
  switch (geometry->GetType()) {
    case NodeTypeId::Box:
    case NodeTypeId::Sphere:
    case NodeTypeId::Cone:
    case NodeTypeId::Cylinder:
      return true;
    case NodeTypeId::IndexedFaceSet:
    case NodeTypeId::IndexedLineSet:
      size.corners = CountOf(FindFieldValue<MFInt32>(geometry, "coordIndex"));
      size.points = PointsOf(geometry);
      break;
    case NodeTypeId::PointSet:
      size.points = PointsOf(geometry);
      size.corners = size.points;
      break;
    case NodeTypeId::ElevationGrid: {
      const SFInt32* x = FindFieldValue<SFInt32>(geometry, "xDimension");
      const SFInt32* z = FindFieldValue<SFInt32>(geometry, "zDimension");
      if (x == nullptr || z == nullptr || x->Get() < 0 || z->Get() < 0 || x->Get() > 4096 || z->Get() > 4096) {
        return false;
      }
      size.points = std::uint64_t(x->Get()) * std::uint64_t(z->Get());
      size.corners = 4 * size.points;
      break;
    }
    case NodeTypeId::Extrusion: {
      const std::uint64_t spine = CountOf(FindFieldValue<MFVec3f>(geometry, "spine"));
      const std::uint64_t section = CountOf(FindFieldValue<MFVec2f>(geometry, "crossSection"));
      if (spine > kJobCorners || section > kJobCorners) return false;
      size.points = spine * section;
      size.corners = 4 * size.points + 2 * section;
      break;
    }
    default:
      return false;
  }
  return size.corners < kJobCorners && size.points <= kJobCorners * 64;
}

// Whether the shape's objects share none with another shape's: a texture's
// objects may be shared between the shapes that use it, and a reference
// count is one thread's at a time, so a textured shape is built in place.
bool OwnsItsLook(SFNodeBase* appearance) {
  if (appearance == nullptr) return true;
  SFNodeBase* texture = FindNodeField(appearance, "texture");
  return texture == nullptr || IsNodeOfType(texture, NodeTypeId::Null);
}

}  // namespace

struct ShapeJobs::Job {
  SFNodeBase* geometry;
  SFNodeBase* appearance;
  TQ3GroupObject group;
  HeldWork made;
  std::exception_ptr failure;
};

void HeldWork::Hold(const ErrorReport& report) noexcept {
  try {
    Entry entry;
    entry.report.reset(new ErrorReport(report));
    entry.reportFile = fileNamed_ ? reportFile_ : TheErrorManager().ReportFile();
    entries_.push_back(std::move(entry));
  } catch (...) {
    HoldOutOfMemory();
  }
}

void HeldWork::HoldOutOfMemory() noexcept {
  try {
    Entry entry;
    entry.outOfMemory = true;
    entries_.push_back(std::move(entry));
  } catch (...) {
    // Said at the end of the walk all the same.
    lost_ = true;
  }
}

bool HeldWork::Holds(TQ3GroupObject group) const {
  return heldGroups_ != nullptr ? heldGroups_->count(group) != 0 : holdsObjects_;
}

void HeldWork::HoldObject(TQ3GroupObject group, TQ3Object object) noexcept {
  try {
    Entry entry;
    entry.group = group;
    entry.object = QD3DRef::Retain(object);
    entries_.push_back(std::move(entry));
  } catch (...) {
    lost_ = true;  // as a group that could not take it
  }
}

void HeldWork::HoldJob(std::size_t job) {
  Entry entry;
  entry.job = job;
  entries_.push_back(std::move(entry));
}

void HeldWork::Clear() noexcept {
  entries_.clear();
  lost_ = false;
  holdsObjects_ = true;
}

HeldWorkScope::HeldWorkScope(HeldWork* held) noexcept : previous_(heldWork), reports_(held) { heldWork = held; }

HeldWorkScope::~HeldWorkScope() { heldWork = previous_; }

LossRecordScope::LossRecordScope(HeldWork& lost) noexcept : previous_(heldWork) {
  lost.HoldNoObject();
  heldWork = &lost;
}

LossRecordScope::~LossRecordScope() { heldWork = previous_; }

HeldWork* CurrentHeldWork() noexcept { return heldWork; }

bool HoldAddition(TQ3GroupObject group, TQ3Object object) noexcept {
  if (heldWork == nullptr || !heldWork->Holds(group)) return false;
  heldWork->HoldObject(group, object);
  return true;
}

ShapeJobs::ShapeJobs(QD3DTraverser& traverser, ThreadPool& pool) noexcept : traverser_(traverser), pool_(pool) {
  walk_.HoldFor(&jobGroups_);
}

ShapeJobs::~ShapeJobs() { Drop(); }

// Twice the bound, as a thread's charges and its check are two steps.
bool ShapeJobs::Fits(std::uint64_t bound) const noexcept {
  return bound <= TheMemoryBudget().RoomToBuild() / 2 && 2 * bound + kStepBytes <= TheMemoryBudget().RoomToBuild();
}

// The numbering by point is one array a thread, as long as the longest list:
// counted for as many threads as there may be, whatever their number here.
std::uint64_t ShapeJobs::PendingBound() const noexcept {
  const std::uint64_t threads = std::min<std::uint64_t>(jobs_.size(), kMaxReadThreads);
  return jobsBound_ + mostPoints_ * kBytesPerPoint * threads + kBytesPerHeldObject * walk_.Entries().size();
}

bool ShapeJobs::Defer(SFNodeBase* geometry, SFNodeBase* appearance, TQ3GroupObject group) {
  JobSize size;
  if (Q3Debug_IsCreationFailureArmed() || !SizeOfJob(geometry, size) || !OwnsItsLook(appearance)) {
    Flush();
    return false;
  }
  if (jobs_.size() >= kBatchJobs || jobCorners_ >= kBatchCorners) Flush();
  const std::uint64_t bound = kBytesPerJob + kBytesPerCorner * size.corners;
  const auto boundWith = [&] {
    const std::uint64_t points = std::max(mostPoints_, size.points);
    const std::uint64_t threads = std::min<std::uint64_t>(jobs_.size() + 1, kMaxReadThreads);
    return jobsBound_ + bound + points * kBytesPerPoint * threads + kBytesPerHeldObject * walk_.Entries().size();
  };
  if (!Fits(boundWith())) {
    Flush();
    if (!Fits(boundWith())) return false;
  }
  try {
    if (!walkScope_) walkScope_.reset(new HeldWorkScope(&walk_));
    jobGroups_.insert(group);  // left there should the job not be held, it only holds more
    jobs_.push_back(Job{geometry, appearance, group, HeldWork(), nullptr});
    jobs_.back().made.NameReportsOf(TheErrorManager().ReportFile());
    try {
      walk_.HoldJob(jobs_.size() - 1);
    } catch (...) {
      jobs_.pop_back();
      throw;
    }
  } catch (const std::bad_alloc&) {
    Flush();
    return false;
  }
  jobsBound_ += bound;
  mostPoints_ = std::max(mostPoints_, size.points);
  jobCorners_ += size.corners;
  return true;
}

void ShapeJobs::BeforeStep() {
  if (!jobs_.empty() && !Fits(PendingBound())) Flush();
}

void ShapeJobs::Flush() {
  walkScope_.reset();  // from here the walk's additions go in place
  if (jobs_.empty()) {
    Drop();
    return;
  }
  struct Dropped {
    ShapeJobs& jobs;
    ~Dropped() { jobs.Drop(); }
  } dropped{*this};
  LetSoleJobsPlace();
  Build();
  Place(walk_);
}

// A job whose group takes nothing else held (no other job, nothing the walk
// added after it) adds its objects to the group itself, as it makes them:
// no other thread touches that group meanwhile, and what the group held
// before came before the job.
void ShapeJobs::LetSoleJobsPlace() {
  std::unordered_map<TQ3GroupObject, std::size_t> held;
  for (const HeldWork::Entry& entry : walk_.Entries()) {
    ++held[entry.job != HeldWork::kNoJob ? jobs_[entry.job].group : entry.group];
  }
  for (Job& job : jobs_) {
    if (held[job.group] == 1) job.made.HoldNoObject();
  }
}

void ShapeJobs::Drop() noexcept {
  walkScope_.reset();
  jobs_.clear();
  jobGroups_.clear();
  walk_.Clear();
  jobsBound_ = 0;
  mostPoints_ = 0;
  jobCorners_ = 0;
}

// Each thread takes the next job not taken, with a builder of its own (its
// arrays are its own); the builders go when the batch is built, so what
// stays charged afterwards does not depend on how many there were.
void ShapeJobs::Build() {
  const std::size_t threads = std::min<std::size_t>(pool_.Threads(), jobs_.size());
  std::vector<std::unique_ptr<QD3DTraverser>> builders;
  builders.reserve(threads);
  for (std::size_t t = 0; t < threads; ++t) builders.emplace_back(traverser_.NewJobBuilder());
  std::atomic<std::size_t> next{0};
  const auto work = [this, &builders, &next](std::size_t begin, std::size_t end) {
    // The jobs are too small to make their polygons over threads, which
    // would take pieces of their own.
    const BatchedHostCharges charges(TheMemoryBudget(), kPieceBytes);
    for (std::size_t b = begin; b < end; ++b) {
      for (std::size_t j = next.fetch_add(1); j < jobs_.size(); j = next.fetch_add(1)) {
        Job& job = jobs_[j];
        const HeldWorkScope scope(&job.made);
        try {
          builders[b]->BuildJob(job.geometry, job.appearance, job.group);
        } catch (...) {
          job.failure = std::current_exception();
        }
      }
    }
  };
  pool_.RunInChunks(builders.size(), 1, std::cref(work));
}

// On the calling thread, with nothing held: the objects go into their
// groups, the reports to the list, in order.
void ShapeJobs::Place(HeldWork& held) {
  for (HeldWork::Entry& entry : held.Entries()) {
    if (entry.job != HeldWork::kNoJob) {
      Job& job = jobs_[entry.job];
      Place(job.made);
      if (job.failure) std::rethrow_exception(job.failure);
    } else if (entry.object) {
      AddToGroup(entry.group, entry.object.Get());
      entry.object.Reset();
    } else if (entry.report) {
      ErrorManager& list = TheErrorManager();
      const std::string* bound = list.ReportFile();
      list.SetReportFile(entry.reportFile);
      list.AddReport(*entry.report);
      list.SetReportFile(bound);
    } else if (entry.outOfMemory) {
      TheErrorManager().AddOutOfMemoryReport();
    }
  }
  if (held.Lost()) NoteSceneLostToMemory();
}

std::unique_ptr<QD3DTraverser> QD3DTraverser::NewJobBuilder() const {
  return std::unique_ptr<QD3DTraverser>(new QD3DTraverser(nullptr, nullptr, pool));
}

// Geometry is placed by no matrix: the group's alone.
void QD3DTraverser::BuildJob(SFNodeBase* geometry, SFNodeBase* appearance, TQ3GroupObject group) {
  GroupEntry entry;
  entry.group = group;
  Q3Matrix4x4_SetIdentity(&entry.world);
  groupStack.assign(1, entry);
  BuildGeometry(geometry, appearance);
}
