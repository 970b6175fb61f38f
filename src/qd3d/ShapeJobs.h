// ShapeJobs: the geometry of a scene's shapes built side by side on the
// read's pool, and placed into the host's groups in the file's order. The
// walk hands a Shape's geometry over as a job instead of building it, and
// holds what it adds to groups (and reports) meanwhile; Flush builds the
// jobs, each into entries of its own, then hands everything held over in
// the order the walk met it. How each geometry is built is the builders'.
#ifndef TESSARO_SHAPEJOBS_H
#define TESSARO_SHAPEJOBS_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "ErrorManager.h"
#include "QD3D.h"
#include "QD3DRef.h"
#include "SFNodeBase.h"

class QD3DTraverser;
class ThreadPool;

// What one thread did ahead of its turn, in order: objects for groups,
// reports, the loss of part of the scene, and (for the walk) where each
// job's own entries go. While a HeldWorkScope binds it to a thread,
// AddToGroup, NoteSceneLostToMemory and the error list come here.
class HeldWork final : public ReportHold {
public:
  static constexpr std::size_t kNoJob = static_cast<std::size_t>(-1);
  struct Entry {
    TQ3GroupObject group = nullptr;  // object is added to it
    QD3DRef object;
    std::unique_ptr<ErrorReport> report;
    const std::string* reportFile = nullptr;  // the file the report names (the list's binding)
    bool outOfMemory = false;
    std::size_t job = kNoJob;  // the job's entries, at this place
  };

  void Hold(const ErrorReport& report) noexcept override;
  void HoldOutOfMemory() noexcept override;
  // Whether an object for group is held, or added to it in place: only the
  // groups that something held goes to need to keep their order.
  bool Holds(TQ3GroupObject group) const;
  void HoldObject(TQ3GroupObject group, TQ3Object object) noexcept;
  // May throw std::bad_alloc.
  void HoldJob(std::size_t job);
  void NoteLost() noexcept { lost_ = true; }

  const std::vector<Entry>& Entries() const { return entries_; }
  std::vector<Entry>& Entries() { return entries_; }
  bool Lost() const { return lost_; }
  void Clear() noexcept;

  // Objects for these groups are held, and no others; null: every object.
  void HoldFor(const std::unordered_set<TQ3GroupObject>* groups) { heldGroups_ = groups; }
  // No object is held: they all go into their groups in place.
  void HoldNoObject() { holdsObjects_ = false; }
  // The reports held name this file (null: the main file), whatever the
  // list's binding is when they are made: a job's are made away from its turn.
  void NameReportsOf(const std::string* file) {
    fileNamed_ = true;
    reportFile_ = file;
  }

private:
  std::vector<Entry> entries_;
  bool lost_ = false;
  const std::unordered_set<TQ3GroupObject>* heldGroups_ = nullptr;
  bool holdsObjects_ = true;
  bool fileNamed_ = false;
  const std::string* reportFile_ = nullptr;
};

// For its lifetime the constructing thread's work goes to held (null: in
// place); the binding before it comes back afterwards.
class HeldWorkScope {
public:
  explicit HeldWorkScope(HeldWork* held) noexcept;
  ~HeldWorkScope();
  HeldWorkScope(const HeldWorkScope&) = delete;
  HeldWorkScope& operator=(const HeldWorkScope&) = delete;

private:
  HeldWork* previous_;
  ReportHoldScope reports_;
};

// For its lifetime the parts that the constructing thread's builders lose to
// memory are noted in lost, a traversal's own record, which holds nothing
// (reports go to the list, objects into their groups); the binding before
// it comes back afterwards.
class LossRecordScope {
public:
  explicit LossRecordScope(HeldWork& lost) noexcept;
  ~LossRecordScope();
  LossRecordScope(const LossRecordScope&) = delete;
  LossRecordScope& operator=(const LossRecordScope&) = delete;

private:
  HeldWork* previous_;
};

// The calling thread's held work (or its traversal's record), or null.
HeldWork* CurrentHeldWork() noexcept;
// Holds the addition of object to group when the calling thread's work is
// held and that group's additions are; false: it is to be made in place.
bool HoldAddition(TQ3GroupObject group, TQ3Object object) noexcept;

// The jobs of one traverser. Whether a geometry becomes a job, and when the
// jobs are built, depends on the file and the read's budget alone, never on
// the thread count, and one thread builds them the same way: so the memory
// each job takes, and what stays charged after a flush, is the same on any
// count. The limits must fall at the same object as they would in place:
// a job is taken only while the room left to build is well above what every
// job held and the walk's next step could take, and the jobs are built
// before it comes near that, so that no charge is refused and no cut made
// while work is held; with the layer's creation-failure hook armed (which
// counts creations in the order they come) nothing is held at all.
class ShapeJobs {
public:
  ShapeJobs(QD3DTraverser& traverser, ThreadPool& pool) noexcept;
  ~ShapeJobs();
  ShapeJobs(const ShapeJobs&) = delete;
  ShapeJobs& operator=(const ShapeJobs&) = delete;

  // Takes the geometry as a job, to be built into group at Flush with the
  // appearance; false when it is to be built in place now (every job held
  // before it has then been built and placed).
  bool Defer(SFNodeBase* geometry, SFNodeBase* appearance, TQ3GroupObject group);
  // Before each step of the walk: builds the jobs when the room left comes
  // near what they may take.
  void BeforeStep();
  // Builds the jobs held and places everything held, in the order the walk
  // met it. A job whose build threw rethrows here, at its place, once what
  // it made before is placed; what came after it is dropped, as a walk
  // that stops there would not have made it.
  void Flush();

private:
  struct Job;

  // Forgets every job and everything held, placing nothing.
  void Drop() noexcept;
  bool Fits(std::uint64_t bound) const noexcept;
  std::uint64_t PendingBound() const noexcept;
  void LetSoleJobsPlace();
  void Build();
  void Place(HeldWork& held);

  QD3DTraverser& traverser_;
  ThreadPool& pool_;
  std::vector<Job> jobs_;
  HeldWork walk_;  // what the walk added and reported while jobs were held
  std::unique_ptr<HeldWorkScope> walkScope_;
  std::unordered_set<TQ3GroupObject> jobGroups_;  // the groups a job held goes into
  std::uint64_t jobsBound_ = 0;    // what the jobs' objects and arrays may take
  std::uint64_t mostPoints_ = 0;   // the longest point list a job reads
  std::uint64_t jobCorners_ = 0;
};

#endif
