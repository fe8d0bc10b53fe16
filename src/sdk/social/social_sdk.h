#pragma once
// Stand-in for the social SDK: start-up only, counted so tests can read it.
namespace vuz {

class SocialSdk {
 public:
  static void Init();
  static int InitCount();
  static void ResetRecord();
};

}  // namespace vuz
