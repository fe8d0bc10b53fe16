// The file list in both forms: refused with its own error, or every accepted path is one
// that may be used inside the data directory.
#include "delivery/file_list.h"
#include "fuzz_support.h"

using vuz::FileList;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = fuzz::Text(data, size);
  for (FileList::Mode mode : {FileList::Mode::Shipped, FileList::Mode::Update}) {
    try {
      for (const vuz::FileListEntry& e : FileList::Parse(text, mode)) {
        FUZZ_CHECK(!FileList::PathProblem(e.path));
        FUZZ_CHECK(e.path.find('\n') == std::string::npos);
        // An update line has a digest to check its download against, or the reason it has
        // none; a shipped digest is never read, and kept only when well-formed.
        if (mode == FileList::Mode::Update) {
          FUZZ_CHECK(e.problem.empty() == FileList::IsDigest(e.md5));
          if (!e.problem.empty())
            FUZZ_CHECK(e.problem.rfind("files.txt line " + std::to_string(e.line) + ": ", 0) == 0);
        } else {
          FUZZ_CHECK(e.md5.empty() || FileList::IsDigest(e.md5));
        }
        FUZZ_CHECK(e.line >= 1);
      }
    } catch (const vuz::FileListError&) {
    }
  }
  return 0;
}
