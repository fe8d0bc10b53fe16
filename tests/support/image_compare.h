#pragma once
// Screenshots against stored PNGs: a pixel matches when each channel is within `tolerance`;
// a failed comparison writes the actual image and a difference image (mismatches red over a
// faded copy) into the build's screenshot output folder and says where.
#include <string>

namespace testsupport {

struct ImageComparison {
  bool matches = false;
  std::string message;  // what differs and where the actual and difference images went
};

// `name` names the output files; with VUZ_UPDATE_SCREENSHOTS=1 in the environment the stored
// image is replaced by the actual one instead (and the comparison passes).
ImageComparison CompareWithStored(const std::string& actualPng, const std::string& storedPng,
                                  const std::string& name, int tolerance = 16,
                                  double allowedShare = 0.002);

}  // namespace testsupport
