// Script face of web requests: WebRequest.Get(url [, onDone [, timeoutSeconds]]) starts a GET;
// the request is done on a later frame, when onDone (if given) hears it.
#include <memory>
#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/web/web_request.h"
#include "lua/class_builder.h"
#include "lua/lua_function.h"

namespace {

using engine::WebRequest;
using RequestRef = std::shared_ptr<WebRequest>;

// Wraps the script function in a C++ completion. Without one, `done` stays empty and Complete
// skips the call, so a script can also just poll isDone.
RequestRef Get(const std::string& url, lua::LuaFunction onDone, std::optional<double> timeout) {
  WebRequest::Completion done;
  if (onDone) {
    // Captures the function by copy, because the completion runs on a later frame, long after this
    // parameter is gone.
    done = [onDone](WebRequest& r) {
      // A failing handler must not stop the frame that delivers the answer.
      try {
        // Hands the script a shared reference rather than the bare one, so it may keep the request
        // after the handler returns.
        onDone.Invoke(r.shared_from_this());
      } catch (const std::exception& e) {
        engine::Log::Error("WebRequest: the completion of " + r.Url() + " failed: " + e.what());
      }
    };
  }
  return WebRequest::Get(url, timeout.value_or(0), std::move(done));
}

}  // namespace

// The properties read the request's current state. While it is pending, text is empty,
// responseCode is 0 and error is nil, just as after a local read of an empty file, so scripts must
// check isDone first. Each read of text builds a new string from the bytes.
VUZ_LUA_BINDING(WebRequest) {
  lua::Class<WebRequest>("WebRequest")
      .Doc(
          "An HTTP(S) GET run on the background thread; shipped content (jar:file://) is read "
          "from the package.")
      .NoEq()
      .Static("Get", &Get)
      .Params({"url", "onDone", "timeoutSeconds"})
      .Doc(
          "Starts a GET of `url` and returns the request; `onDone(request)` is called on the main "
          "thread once it has finished, well or not (an error in it is logged). timeoutSeconds 0 "
          "or nil: the default limit.")
      .TypeOf("onDone", "fun(request: WebRequest)|nil")
      .ReadOnly("url", &WebRequest::Url)
      .Doc("The address asked for.")
      .ReadOnly("isDone", &WebRequest::IsDone)
      .Doc("True once finished, well or not.")
      .ReadOnly("responseCode", [](WebRequest& r) { return double(r.Status()); })
      .Doc("The HTTP status (0 before an answer or when none came).")
      .ReadOnly("text", &WebRequest::Text)
      .Doc("The body as text.")
      .ReadOnly("bytes", &WebRequest::Bytes)
      .Doc("The body as a byte string.")
      .ReadOnly("error",
                [](WebRequest& r) -> std::optional<std::string> {
                  // An empty string counts as true in Lua, so success has to be nil for `if
                  // request.error` to work.
                  if (!r.HasError()) return std::nullopt;
                  return r.Error();
                })
      .Doc("nil on success; else what went wrong (a network error or an HTTP error status).")
      .Method("Abort", &WebRequest::Abort)
      .Doc("Stops the request; onDone is still called, with an error.");
}
