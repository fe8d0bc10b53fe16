#pragma once
// What every start runs on the data folder before anything reads it: a switch cut off by a
// kill is completed from its journal, the staging folder of an update that never reached its
// switch is removed, and so is every temporary file that an interrupted extraction, download
// or replacement left (the names of TemporaryNames). One line in the log says what it removed.
#include <string>

namespace vuz {

class LeftoverSweep {
 public:
  struct Result {
    bool completedSwitch = false;  // a journal was found and its moves completed
    bool damaged = false;  // a journal could not be completed: the content is not to be trusted
    int removed = 0;       // temporary files and folders removed
  };
  // `dataDir` ends in "/"; a missing folder is nothing to sweep.
  static Result Run(const std::string& dataDir);
};

}  // namespace vuz
