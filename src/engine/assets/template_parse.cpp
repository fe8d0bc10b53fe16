/*
 * Parses a template's JSON in a job of the web client and hands the result to a waiting thread.
 * Start queues Run, Run publishes under the mutex, and Wait reports when Document and Error may be
 * read, since those two take no lock.
 */
#include "engine/assets/template_parse.h"

#include <chrono>
#include <string_view>

#include "engine/core/scene_file.h"
#include "engine/loop/engine.h"
#include "engine/web/web_client.h"

namespace engine {

std::shared_ptr<TemplateParse> TemplateParse::Start(std::vector<uint8_t> text,
                                                    std::string fileName) {
  if (!Engine::HasCurrent()) return nullptr;
  auto parse = std::make_shared<TemplateParse>();
  // The job holds its own reference, so the parse outlives a caller that drops it early.
  WebClient::Current().RunLocal([parse, text = std::move(text), fileName = std::move(fileName)](
                                    LocalReader&) { parse->Run(text, fileName); });
  return parse;
}

void TemplateParse::Run(const std::vector<uint8_t>& text, const std::string& fileName) {
  std::optional<nlohmann::json> document;
  std::string error;
  try {
    document = SceneFile::ReadDocument(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), fileName);
  } catch (const SceneFileError& e) {
    error = e.what();
  } catch (const std::exception& e) {
    error = std::string("template does not parse: ") + e.what();
  }
  // Locked only after parsing, so Wait(0) is not held up by a long document.
  std::lock_guard lock(mutex_);
  document_ = std::move(document);
  error_ = std::move(error);
  finished_ = true;
  done_.notify_all();
}

bool TemplateParse::Wait(double maxSeconds) {
  std::unique_lock lock(mutex_);
  // The predicate also covers a result that arrived before the wait began.
  return done_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                        [this] { return finished_; });
}

}  // namespace engine
