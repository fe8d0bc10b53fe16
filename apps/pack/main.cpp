// vuzozez-pack CONTENT OUT: builds the application package from the content sources.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/app_settings_error.h"
#include "engine/core/scene_file.h"
#include "pack_error.h"
#include "package_builder.h"

// Reads the two folders and the optional signing key from the command line, then hands the whole
// job to PackageBuilder. Success prints a summary and returns 0. Bad arguments and the content,
// settings, scene and file system errors caught here print their message and return 2.
int main(int argc, char** argv) {
  CLI::App app{"Builds the VuzOzez application package from the content sources"};
  std::string content, out;
  app.add_option("CONTENT", content, "content folder")->required();
  app.add_option("OUT", out, "package folder to write")->required();
  std::string signKey;
  app.add_option("--sign-key", signKey,
                 "Ed25519 private key (PEM) to sign files.txt with, into files.txt.sig")
      ->check(CLI::ExistingFile);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string line = e.what();
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cerr << line << "\n";
    return 2;
  }
  try {
    vuz::pack::PackageBuilder builder(content, out);
    // Must come before Build, which signs the file list only when a key is set; without one, no
    // files.txt.sig is written.
    if (!signKey.empty()) builder.SetSignKey(signKey);
    vuz::pack::PackSummary done = builder.Build();
    std::cout << "vuzozez-pack: wrote " << done.out.string() << ": " << done.bundles << " bundles, "
              << done.files << " files\n";
  } catch (const vuz::pack::PackError& e) {
    // By the time an error from Build arrives here, Build has already tried to remove its staging
    // folder, so the handlers only report it.
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const vuz::AppSettingsError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const engine::SceneFileError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const std::filesystem::filesystem_error& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  return 0;
}
