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
        // The extraction never reads a shipped digest; an update's is what a download is
        // checked against.
        if (mode == FileList::Mode::Update) FUZZ_CHECK(FileList::IsDigest(e.md5));
        FUZZ_CHECK(e.line >= 1);
      }
    } catch (const vuz::FileListError&) {
    }
  }
  return 0;
}
