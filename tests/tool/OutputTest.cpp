// What `tessaro render` and `tessaro export` leave in the output's folder.
// When the input cannot be read or the output cannot be written (a full
// device, a file-size limit, a FIFO that nothing reads, a folder that cannot
// be written), the files the output names stay as they were or absent,
// nothing is left beside them, and one line says what failed. When all goes
// well, a file is replaced whole (its mode kept, a symbolic link followed),
// and devices are written in place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "EnvironmentVariable.h"
#include "FifoGuard.h"
#include "ScratchDir.h"
#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

// The render's child inherits it (the sanitizer build reads it; others ignore it).
const EnvironmentVariable kLeakOptions("LSAN_OPTIONS", TESSARO_LSAN_OPTIONS);

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

enum class Target {
  kAbsent,        // nothing of that name
  kExisting,      // the output's files hold "old NAME"
  kLinkToFull,    // the output is a symbolic link to /dev/full
  kFifo,          // the output is a FIFO that nothing reads
  kFolder,        // the output names a folder
};

enum class Child {
  kPlain,
  kFileSizeLimit,  // no file may grow past 1 KiB (SIGXFSZ ignored: writes fail with EFBIG)
  kUnprivileged,   // not root, so that a folder's mode binds
};

// The child runs under a watchdog: a tool that blocks is killed, and fails
// its row, instead of hanging the test.
void SetUpChild(Child child) {
  ::alarm(60);
  if (child == Child::kFileSizeLimit) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  } else if (child == Child::kUnprivileged && ::geteuid() == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(126);
  }
}

// Every entry of a folder, with its contents when it is a regular file
// ("<link>", "<fifo>", "<folder>" otherwise).
std::map<std::string, std::string> Listing(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      entries[name] = "<link>";
    } else if (entry.is_fifo()) {
      entries[name] = "<fifo>";
    } else if (entry.is_directory()) {
      entries[name] = "<folder>";
    } else {
      entries[name] = ReadWhole(entry.path().string());
    }
  }
  return entries;
}

// The output's files: OUT, and OUT.bin beside an OUT.gltf.
std::vector<std::string> FilesOf(const std::string& output) {
  const std::string extension = ".gltf";
  if (output.size() < extension.size() || output.compare(output.size() - extension.size(), extension.size(), extension) != 0) {
    return {output};
  }
  return {output, output.substr(0, output.size() - extension.size()) + ".bin"};
}

TEST(ToolOutput, FailuresLeaveTheOutputAsItWasAndSayWhatFailedInOneLine) {
  const struct {
    const char* arguments;  // OUT stands for the output's path
    const char* output;     // in the scratch folder
    Target target;
    Child child;
    const char* line;       // the last line on standard error; OUT as above
  } cases[] = {
      {"render missing.wrl -o OUT", "old.png", Target::kExisting, Child::kPlain,
       "tessaro: render: 'missing.wrl' could not be read; nothing was written"},
      {"export plain.txt -o OUT", "old.gltf", Target::kExisting, Child::kPlain,
       "tessaro: export: 'plain.txt' could not be read; nothing was written"},
      {"render box.wrl -o OUT", "full.png", Target::kLinkToFull, Child::kPlain,
       "tessaro: render: cannot write 'OUT': No space left on device"},
      {"export box.wrl -o OUT", "full.glb", Target::kLinkToFull, Child::kPlain,
       "tessaro: export: cannot write 'OUT': No space left on device"},
      {"render box.wrl --size 400x300 -o OUT", "old.png", Target::kExisting, Child::kFileSizeLimit,
       "tessaro: render: cannot write 'OUT': File too large"},
      {"export box.wrl -o OUT", "old.glb", Target::kExisting, Child::kFileSizeLimit,
       "tessaro: export: cannot write 'OUT': File too large"},
      // The buffer (864 bytes) fits, the document does not: neither is kept.
      {"export box.wrl -o OUT", "new.gltf", Target::kAbsent, Child::kFileSizeLimit,
       "tessaro: export: cannot write 'OUT': File too large"},
      {"export box.wrl -o OUT", "old.gltf", Target::kExisting, Child::kFileSizeLimit,
       "tessaro: export: cannot write 'OUT': File too large"},
      {"render box.wrl -o OUT", "fifo.png", Target::kFifo, Child::kPlain,
       "tessaro: render: cannot write 'OUT': no process reads the FIFO"},
      {"export box.wrl -o OUT", "fifo.glb", Target::kFifo, Child::kPlain,
       "tessaro: export: cannot write 'OUT': no process reads the FIFO"},
      {"render box.wrl -o OUT", "locked/x.png", Target::kAbsent, Child::kUnprivileged,
       "tessaro: render: cannot write 'OUT': Permission denied"},
      {"export box.wrl -o OUT", "locked/x.gltf", Target::kAbsent, Child::kUnprivileged,
       "tessaro: export: cannot write 'OUT': Permission denied"},
      {"render box.wrl -o OUT", "missing/x.png", Target::kAbsent, Child::kPlain,
       "tessaro: render: cannot write 'OUT': No such file or directory"},
      {"export box.wrl -o OUT", "missing/x.glb", Target::kAbsent, Child::kPlain,
       "tessaro: export: cannot write 'OUT': No such file or directory"},
      {"render box.wrl -o OUT", "folder.png", Target::kFolder, Child::kPlain,
       "tessaro: render: cannot write 'OUT': Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arguments) + " with " + c.output);
    const ScratchDir scratch;
    const std::string out = (scratch.Path() / c.output).string();
    const fs::path folder = fs::path(out).parent_path();
    if (folder.filename() == "locked") {
      fs::create_directory(folder);
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    const fs::path listed = fs::exists(folder) ? folder : scratch.Path();
    for (const std::string& file : FilesOf(out)) {
      switch (c.target) {
        case Target::kAbsent: break;
        case Target::kExisting: scratch.Write(fs::path(file).filename().string(), "old " + file); break;
        case Target::kLinkToFull: fs::create_symlink("/dev/full", file); break;
        case Target::kFifo: MakeFifo(scratch, fs::path(file).filename().string()); break;
        case Target::kFolder: fs::create_directory(file); break;
      }
      if (c.target != Target::kExisting) break;  // the first file decides the case
    }
    const auto before = Listing(listed);

    std::string arguments = c.arguments;
    arguments.replace(arguments.find("OUT"), 3, Quoted(out));
    const ToolRun run = RunTool(arguments, [&c] { SetUpChild(c.child); });

    EXPECT_EQ(run.status, 1) << run.err;
    std::string line = c.line;
    if (line.find("OUT") != std::string::npos) line.replace(line.find("OUT"), 3, out);
    if (std::string(c.arguments).find("box.wrl") != std::string::npos) {
      EXPECT_EQ(run.err, line + "\n") << "one line, no usage text";
    } else {
      // The read's own report comes first.
      ASSERT_GE(run.err.size(), line.size() + 1);
      EXPECT_EQ(run.err.substr(run.err.size() - line.size() - 1), line + "\n") << run.err;
    }
    EXPECT_EQ(Listing(listed), before) << "the output's folder is as it was";
    fs::permissions(listed, fs::perms::owner_all);
  }
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t ModeOf(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(ToolOutput, ReplacesWholeKeepingModeAndLinks) {
  const ScratchDir scratch;
  const std::string old = scratch.Write("old.png", "old");
  ::chmod(old.c_str(), 0640);
  const std::string real = scratch.Write("real.glb", "old");
  const std::string link = (scratch.Path() / "link.glb").string();
  fs::create_symlink("real.glb", link);
  const std::string fresh = (scratch.Path() / "new.gltf").string();

  const struct {
    std::string arguments;
    std::string written;  // the file that receives the output
    std::string starts;   // its first bytes
    mode_t mode;
  } cases[] = {
      {"render box.wrl --size 16x8 -o " + Quoted(old), old, kPngSignature, 0640},
      {"export box.wrl -o " + Quoted(link), real, "glTF", 0666 & ~CurrentUmask()},
      {"export box.wrl -o " + Quoted(fresh), fresh, "{", 0666 & ~CurrentUmask()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadWhole(c.written).rfind(c.starts, 0), 0u);
    EXPECT_EQ(ModeOf(c.written), c.mode);
  }
  EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
  const std::map<std::string, std::string> listing = Listing(scratch.Path());
  std::vector<std::string> names;
  for (const auto& entry : listing) names.push_back(entry.first);
  EXPECT_EQ(names, (std::vector<std::string>{"link.glb", "new.bin", "new.gltf", "old.png", "real.glb"}))
      << "nothing else is left beside";
}

TEST(ToolOutput, DevicesAreWrittenInPlace) {
  const struct {
    const char* output;
    int status;
    const char* err;
    const char* out;  // the beginning of standard output
  } cases[] = {
      {"/dev/null", 0, "", ""},
      {"/dev/stdout", 0, "", kPngSignature},
      {"/dev/full", 1, "tessaro: render: cannot write '/dev/full': No space left on device\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const ToolRun run = RunTool(std::string("render box.wrl --size 16x8 -o ") + c.output);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u);
    EXPECT_EQ(run.out.empty(), std::string(c.out).empty());
  }
}

}  // namespace
