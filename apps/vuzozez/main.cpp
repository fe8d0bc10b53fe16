/*
 * Reads the command line, then boots and runs the game and returns its result as the exit code;
 * the log sink is added before Start so that boot errors are written.
 */
#include <iostream>
#include <memory>

#include "engine/log/log.h"
#include "game_app.h"
#include "run_options.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
  auto parsed = vuz::ParseRunOptions(argc, argv, VUZOZEZ_DEFAULT_PACKAGE);
  if (parsed.exitCode) {
    std::cout << parsed.help;
    if (!parsed.error.empty()) std::cerr << parsed.error << '\n';
    return *parsed.exitCode;
  }
  engine::Log::AddSink(std::make_shared<engine::StdoutSink>());
  engine::Log::SetMinimumLevel(parsed.options.logLevel);
  vuz::InstallStopSignals();

  vuz::GameApp app(parsed.options);
  if (!app.Start()) return 2;
  return app.Run(vuz::StopRequested);
}
