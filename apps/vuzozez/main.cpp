#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/log/log.h"
#include "engine/log/repeat_folding_sink.h"
#include "game_app.h"
#include "run_options.h"
#include "stop_signals.h"

namespace {

// The package beside the executable (a `make dist` folder, wherever it was copied to), else
// the build's, found from the executable too (apps/vuzozez/ in the build folder).
std::string DefaultPackage() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "package";
  fs::path dir = exe.parent_path();
  for (const fs::path& candidate : {dir / "package", dir / ".." / ".." / "package"})
    if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
  return (dir / "package").string();
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = vuz::ParseRunOptions(argc, argv, DefaultPackage());
  if (parsed.exitCode) {
    std::cout << parsed.help;
    if (!parsed.error.empty()) std::cerr << parsed.error << '\n';
    return *parsed.exitCode;
  }
  // A script error every frame is one line and a count now and then, not a line a frame.
  auto out = std::make_shared<engine::RepeatFoldingSink>(std::make_shared<engine::StdoutSink>());
  engine::Log::AddSink(out);
  engine::Log::SetMinimumLevel(parsed.options.logLevel);
  vuz::InstallStopSignals();

  vuz::GameApp app(parsed.options);
  if (!app.Start()) {
    // Bad input, in the command line's style: one plain line on standard error.
    std::cerr << app.StartFailureText() << '\n';
    return 2;
  }
  int code = app.Run(vuz::StopRequested);
  out->Flush();
  return code;
}
