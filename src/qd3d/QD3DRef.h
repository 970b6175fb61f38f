// QD3DRef: the one owner of a QuickDraw 3D reference inside the importer.
// Adopt takes over a reference the caller holds (a `_New`, a Duplicate, a
// getter that hands out a new reference); Retain takes one of its own. The
// destructor releases it, so no path can forget a Q3Object_Dispose.
#ifndef TESSARO_QD3DREF_H
#define TESSARO_QD3DREF_H

#include "QD3D.h"

class QD3DRef {
public:
  QD3DRef() noexcept = default;
  ~QD3DRef() { Reset(); }

  QD3DRef(const QD3DRef&) = delete;
  QD3DRef& operator=(const QD3DRef&) = delete;
  QD3DRef(QD3DRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  QD3DRef& operator=(QD3DRef&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = other.object_;
      other.object_ = nullptr;
    }
    return *this;
  }

  // Takes over the caller's reference (null stays null).
  static QD3DRef Adopt(TQ3Object object) noexcept { return QD3DRef(object); }
  // Takes a reference of its own; the caller keeps whatever it held.
  static QD3DRef Retain(TQ3Object object) noexcept {
    return QD3DRef(object != nullptr ? Q3Shared_GetReference(object) : nullptr);
  }

  // For a getter that hands out a new reference through a pointer:
  // releases what is held, then adopts what the call stores.
  TQ3Object* AdoptOut() noexcept {
    Reset();
    return &object_;
  }

  TQ3Object Get() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

  void Reset() noexcept {
    if (object_ != nullptr) {
      Q3Object_Dispose(object_);
      object_ = nullptr;
    }
  }

private:
  explicit QD3DRef(TQ3Object object) noexcept : object_(object) {}

  TQ3Object object_ = nullptr;
};

#endif
