#pragma once
// The optional payload of a facade message: none, a text, a number, or any other value with
// a text form of its own (a socket message, a record of the file worker).
#include <any>
#include <functional>
#include <string>
#include <type_traits>

namespace vuz {

class MessageBody {
 public:
  MessageBody() = default;  // none
  MessageBody(std::string text);
  MessageBody(const char* text) : MessageBody(std::string(text)) {}
  template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
  MessageBody(T number) : value_(number), text_(&NumberText<T>) {}

  // A value of any copyable type, shown by `text` (called with a const T&) in ToString.
  template <class T, class F>
  static MessageBody Of(T value, F text) {
    MessageBody b;
    b.value_ = std::move(value);
    // Held as it is: a text function without captures costs no allocation per message.
    b.text_ = [text = std::move(text)](const std::any& v) { return text(*std::any_cast<T>(&v)); };
    return b;
  }

  bool HasValue() const { return value_.has_value(); }
  // The value as a T, or nullptr when the body is none or of another type.
  template <class T>
  const T* As() const {
    return std::any_cast<T>(&value_);
  }
  // The body's own text form; "null" when there is none.
  std::string ToString() const;

 private:
  template <class T>
  static std::string NumberText(const std::any& v) {
    T n = *std::any_cast<T>(&v);
    if constexpr (std::is_same_v<T, bool>) {
      return n ? "True" : "False";
    } else {
      return std::to_string(n);
    }
  }

  std::any value_;
  std::function<std::string(const std::any&)> text_;
};

}  // namespace vuz
