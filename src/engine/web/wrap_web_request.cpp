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

RequestRef Get(const std::string& url, lua::LuaFunction onDone, std::optional<double> timeout) {
  WebRequest::Completion done;
  if (onDone) {
    done = [onDone](WebRequest& r) {
      // A failing handler must not stop the frame that delivers the answer.
      try {
        onDone.Invoke(r.shared_from_this());
      } catch (const std::exception& e) {
        engine::Log::Error("WebRequest: the completion of " + r.Url() + " failed: " + e.what());
      }
    };
  }
  return WebRequest::Get(url, timeout.value_or(0), std::move(done));
}

}  // namespace

VUZ_LUA_BINDING(WebRequest) {
  lua::Class<WebRequest>("WebRequest")
      .NoEq()
      .Static("Get", &Get)
      .Params({"url", "onDone", "timeoutSeconds"})
      .ReadOnly("url", &WebRequest::Url)
      .ReadOnly("isDone", &WebRequest::IsDone)
      .ReadOnly("responseCode", [](WebRequest& r) { return double(r.Status()); })
      .ReadOnly("text", &WebRequest::Text)
      .ReadOnly("bytes", &WebRequest::Bytes)
      .ReadOnly("error",
                [](WebRequest& r) -> std::optional<std::string> {
                  if (!r.HasError()) return std::nullopt;
                  return r.Error();
                })
      .Method("Abort", &WebRequest::Abort);
}
