#pragma once
// Replacing a file so that a crash or a power cut leaves either the old or the new content,
// never an empty or partial file: the bytes go to a temporary file beside it, which is flushed
// to disk, renamed over the target, and then the folder's entry is flushed too.
#include <string>
#include <string_view>

namespace vuz {

// False (with `error` set) when any step fails; the target is then as it was.
bool ReplaceFileDurably(const std::string& path, std::string_view bytes, std::string* error);

// Flushes a file's content, or a folder's entries, to disk (fsync). False with `error` set.
bool SyncToDisk(const std::string& path, std::string* error);

}  // namespace vuz
