#pragma once
// A quick reader for the common shape of JSON files a person writes: the same document
// nlohmann's parser makes (the same value types, the last of repeated keys), about a third of
// its instructions. Whatever it does not take on (escapes in strings, a number out of range,
// nesting deeper than kMaxDepth, any fault) it leaves to nlohmann's parser by returning
// nothing, so that faults are reported in one way only.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class PlainJsonReader {
 public:
  static constexpr int kMaxDepth = 256;

  // The document, or nothing when the text is not of the shape this reader takes.
  static std::optional<nlohmann::json> Read(std::string_view text);
  // nlohmann's json::parse(text, nullptr, false): the document, or a discarded value.
  static nlohmann::json ParseOrDiscarded(std::string_view text);

 private:
  explicit PlainJsonReader(std::string_view text) : text_(text) {}
  bool Value(nlohmann::json& out, int depth);
  bool String(std::string& out);
  bool Number(nlohmann::json& out);
  bool Literal(std::string_view word);
  void SkipSpace();
  bool At(char c) const { return at_ < text_.size() && text_[at_] == c; }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace engine
