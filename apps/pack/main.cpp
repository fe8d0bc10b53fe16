// vuzozez-pack CONTENT OUT: builds the application package from the content sources.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "pack_error.h"
#include "package_builder.h"

int main(int argc, char** argv) {
  CLI::App app{"Builds the VuzOzez application package from the content sources"};
  std::string content, out;
  app.add_option("CONTENT", content, "content folder")->required();
  app.add_option("OUT", out, "package folder to write")->required();
  CLI11_PARSE(app, argc, argv);
  try {
    vuz::pack::PackageBuilder(content, out).Build();
  } catch (const vuz::pack::PackError& e) {
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const std::filesystem::filesystem_error& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  return 0;
}
