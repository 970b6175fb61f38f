// A file the tool writes (a picture, an export), whole or not at all. A
// regular file, or a name not taken yet, is written as a new file beside it
// that takes the name only once every write and the close succeeded, and is
// removed otherwise: a failed run leaves what the name held as it was. A name
// that opens something else (a character device such as /dev/null or
// /dev/stdout, a FIFO that a process reads) cannot be replaced, and is
// written in place with every write checked. Opening never blocks: a FIFO
// that nothing reads is refused. POSIX only, like the commands that use it.
#ifndef TESSARO_TOOL_OUTPUTFILE_H
#define TESSARO_TOOL_OUTPUTFILE_H

#include <memory>
#include <ostream>
#include <string>

class OutputFile {
public:
  // Null, with the reason in *why, when path cannot be written.
  static std::unique_ptr<OutputFile> Open(const std::string& path, std::string* why);
  // What was not committed is removed; a kept former file is dropped.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Where the bytes go; a failed write sets its bad bit.
  std::ostream& stream() { return stream_; }

  // Writes out what is buffered and closes; false, with the reason of the
  // first failure in *why, when a write or the close failed.
  bool Finish(std::string* why);
  // Finish, then the new file takes its name. With keepFormer, the file the
  // name held is kept aside (while this object lives) so that Undo can put
  // it back: for two files that must change together.
  bool Commit(std::string* why, bool keepFormer = false);
  // After a Commit with keepFormer: the name holds what it held before
  // (nothing, if it was not taken). Written-in-place outputs stay written.
  void Undo();

private:
  class Buffer;
  OutputFile(int fd, std::string target, std::string temporary);

  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_;
  std::string target_;
  std::string temporary_;  // empty when written in place
  std::string former_;     // the former file, kept aside by Commit
  bool committed_ = false;
  bool targetExisted_ = false;
};

#endif
