// The new file is made beside the target, so that the rename that puts it in
// place stays in one file system, and exclusively (O_EXCL), with the mode an
// ordinary new file gets (0666 less the umask) or the one of the file it
// replaces. Writes go through a buffer of our own that keeps the first
// error; nothing is synced to the disk: whole-or-absent here is about the
// tool's own failures, not the machine's.
#include "OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

class OutputFile::Buffer final : public std::streambuf {
public:
  explicit Buffer(int fd) : fd_(fd), data_(std::size_t{1} << 16) { Reset(); }
  ~Buffer() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // 0, or the errno of the first failed write or of the close.
  int Close() {
    Drain();
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    return error_;
  }

protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    if (count <= epptr() - pptr()) {
      std::memcpy(pptr(), bytes, static_cast<std::size_t>(count));
      pbump(static_cast<int>(count));
      return count;
    }
    // A large block goes straight to the file.
    return Drain() && WriteAll(bytes, static_cast<std::size_t>(count)) ? count : 0;
  }
  int sync() override { return Drain() ? 0 : -1; }

private:
  void Reset() { setp(data_.data(), data_.data() + data_.size()); }
  bool Drain() {
    const std::size_t count = static_cast<std::size_t>(pptr() - pbase());
    Reset();
    return WriteAll(data_.data(), count);
  }
  bool WriteAll(const char* bytes, std::size_t count) {
    while (count > 0 && error_ == 0) {
      const ssize_t written = ::write(fd_, bytes, count);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        error_ = written < 0 ? errno : EIO;
        break;
      }
      bytes += written;
      count -= static_cast<std::size_t>(written);
    }
    return error_ == 0;
  }

  int fd_;
  std::vector<char> data_;
  int error_ = 0;
};

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Makes a name beside path's file that no other run uses, ".NAME.PID.N" +
// tail, with make(name), which fails with EEXIST when the name is taken.
template <typename Make>
bool MakeBeside(const std::string& path, const char* tail, std::string* name, Make make) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string stem = folder + "." + path.substr(folder.size()) + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = stem + std::to_string(attempt) + tail;
    if (make(*name)) return true;
    if (errno != EEXIST) break;
  }
  name->clear();
  return false;
}

}  // namespace

OutputFile::OutputFile(int fd, std::string target, std::string temporary)
    : buffer_(new Buffer(fd)), stream_(buffer_.get()), target_(std::move(target)), temporary_(std::move(temporary)) {}

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, std::string* why) {
  struct stat info;
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    // O_NONBLOCK: a FIFO without a reader fails with ENXIO instead of
    // waiting for one; the writes then block as usual.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      *why = errno == ENXIO && S_ISFIFO(info.st_mode) ? "no process reads the FIFO" : Reason(errno);
      return nullptr;
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
      ::close(fd);
      *why = "the file changed while it was opened";
      return nullptr;
    }
    // A reader that goes away makes a failed write, not the end of the tool.
    if (S_ISFIFO(opened.st_mode) || S_ISSOCK(opened.st_mode)) ::signal(SIGPIPE, SIG_IGN);
    return std::unique_ptr<OutputFile>(new OutputFile(fd, path, ""));
  }
  std::string target = path;
  struct stat link;
  if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    // Through a symbolic link, as an ordinary write goes: the link stays.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  if (exists && ::access(target.c_str(), W_OK) != 0) {
    *why = Reason(errno);
    return nullptr;
  }
  std::string temporary;
  int fd = -1;
  if (!MakeBeside(target, ".tmp", &temporary, [&fd](const std::string& name) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
      })) {
    *why = Reason(errno);
    return nullptr;
  }
  if (exists) ::fchmod(fd, info.st_mode & 07777);
  std::unique_ptr<OutputFile> file(new OutputFile(fd, target, temporary));
  file->targetExisted_ = exists;
  return file;
}

OutputFile::~OutputFile() {
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  if (!former_.empty()) ::unlink(former_.c_str());
}

bool OutputFile::Finish(std::string* why) {
  stream_.flush();
  const int error = buffer_->Close();
  if (error != 0) *why = Reason(error);
  return error == 0;
}

bool OutputFile::Commit(std::string* why, bool keepFormer) {
  if (!Finish(why)) return false;
  if (temporary_.empty()) {
    committed_ = true;
    return true;
  }
  if (keepFormer && targetExisted_) {
    // A second name for the former file; without one, Undo can only remove.
    MakeBeside(target_, ".former", &former_,
               [this](const std::string& name) { return ::link(target_.c_str(), name.c_str()) == 0; });
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    *why = Reason(errno);
    return false;
  }
  committed_ = true;
  return true;
}

void OutputFile::Undo() {
  if (!committed_ || temporary_.empty()) return;
  if (!former_.empty() && ::rename(former_.c_str(), target_.c_str()) == 0) {
    former_.clear();
  } else {
    ::unlink(target_.c_str());
  }
  committed_ = false;
}
