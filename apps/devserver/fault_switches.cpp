/*
 * Binds the fault fields to command-line options and tells which paths they cover; parsing writes
 * straight into this object, so it must stay in place until then.
 */
#include "fault_switches.h"

#include <CLI/CLI.hpp>

namespace devserver {

void FaultSwitches::AddOptions(CLI::App& app) {
  app.add_flag("--not-found", notFound, "update server: answer 404");
  app.add_flag("--cut-short", cutShort, "update server: close the connection after half the body");
  app.add_flag("--no-size", noSize, "update server: chunked answers without Content-Length");
  app.add_option("--delay-ms", delayMs, "update server: pause before every chunk")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--chunk-bytes", chunkBytes, "update server: bytes per chunk")
      ->check(CLI::PositiveNumber);
  app.add_option("--fault-file", onlyFile,
                 "update server: apply the switches to this relative path only");
}

// Compares whole strings: with onlyFile "a/b.txt", neither "b.txt" nor "a/B.txt" matches.
bool FaultSwitches::AppliesTo(const std::string& relativePath) const {
  return onlyFile.empty() || onlyFile == relativePath;
}

}  // namespace devserver
