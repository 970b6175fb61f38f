// The one SFImage builder, its report from the message table.
#include "ImageValue.h"

#include <new>

#include "ErrorManager.h"
#include "MessageIds.h"

Owned<SFImage> MakeImage(const MFInt32& integers, std::int32_t line) {
  Owned<SFImage> image(new (std::nothrow) SFImage());
  if (image == nullptr) {
    ReportOutOfMemory();
    return nullptr;
  }
  const auto unsignedAt = [&integers](std::uint32_t index) {
    return static_cast<std::uint32_t>(integers.At(index).Get());
  };
  const std::uint32_t count = integers.Count();
  if (count < 3 || !image->Init(unsignedAt(0), unsignedAt(1), unsignedAt(2))) {
    try {
      AddLineReport(ReportKind::Syntax, line, LoadMessage(kMsgBadlyFormedImage));
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
    }
    return image;
  }
  for (std::uint32_t i = 3; i < count; ++i) image->SetPixel(i - 3, unsignedAt(i));
  return image;
}
