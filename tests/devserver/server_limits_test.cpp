// What one client can make the devserver hold: bodies over 1 MiB answer 413, request heads
// over 16 KiB answer 431, and a client that sends its headers slowly is cut off, so that many
// of them do not keep a normal request from its answer.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/dev_server_process.h"

namespace {

using webtest::DevServerProcess;
using Clock = std::chrono::steady_clock;

// A plain TCP connection to the server, for requests no HTTP library would send.
class RawClient {
 public:
  explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawClient() { ::close(fd_); }
  bool Send(const std::string& bytes) {
    return connected_ && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                             static_cast<ssize_t>(bytes.size());
  }
  // Everything until the server closes, or until `limit`; `closed` says which.
  std::string ReadAll(std::chrono::milliseconds limit, bool* closed = nullptr) {
    std::string got;
    auto until = Clock::now() + limit;
    for (;;) {
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, left) <= 0) {
        if (closed) *closed = false;
        return got;
      }
      char buf[4096];
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        if (closed) *closed = true;
        return got;
      }
      got.append(buf, size_t(n));
    }
  }

 private:
  int fd_;
  bool connected_ = false;
};

long Post(const std::string& url, const std::string& body, bool chunked) {
  CURL* e = curl_easy_init();
  // Not a form (curl's default type), which the library caps at 8 KiB by itself.
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
  if (chunked) headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
  auto discard = +[](char*, size_t one, size_t n, void*) { return one * n; };
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.data());
  if (!chunked) curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, 10L);
  curl_easy_perform(e);
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(e);
  curl_slist_free_all(headers);
  return status;
}

std::string StatusLine(const std::string& answer) {
  return answer.substr(0, answer.find("\r\n"));
}

TEST(ServerLimits, BodiesOverOneMebibyteAnswer413) {
  DevServerProcess server({});
  std::string url = server.Url("/version/info?");
  for (bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "with a length");
    EXPECT_EQ(Post(url, std::string(1024 * 1024 + 1, 'x'), chunked), 413);
    EXPECT_EQ(Post(url, std::string(8 * 1024 * 1024, 'x'), chunked), 413);
    // At the limit the route answers as it does to any POST it has none for. (Chunked bodies
    // are counted as they travel, framing included, so theirs is a little lower.)
    EXPECT_EQ(Post(url, std::string(chunked ? 1000 * 1000 : 1024 * 1024, 'x'), chunked), 404);
  }
}

TEST(ServerLimits, RequestHeadsOver16KiBAnswer431) {
  DevServerProcess server({});
  auto head = [](size_t lines) {
    std::string h = "GET /version/info? HTTP/1.1\r\nHost: x\r\n";
    for (size_t i = 0; i < lines; ++i)
      h += "X-Filler-" + std::to_string(i) + ": " + std::string(80, 'a') + "\r\n";
    return h + "\r\n";
  };
  RawClient small(server.Port());
  ASSERT_TRUE(small.Send(head(150)));  // about 14 KiB
  EXPECT_EQ(StatusLine(small.ReadAll(std::chrono::seconds(5))), "HTTP/1.1 200 OK");
  // A client that never stops sending header lines is cut off after 16 KiB.
  RawClient endless(server.Port());
  ASSERT_TRUE(endless.Send(head(200)));
  endless.Send(head(20000));
  EXPECT_EQ(StatusLine(endless.ReadAll(std::chrono::seconds(5))),
            "HTTP/1.1 431 Request Header Fields Too Large");
}

TEST(ServerLimits, SlowHeadersAreCutOffAndDoNotStarveOtherRequests) {
  DevServerProcess server({"--header-timeout-ms", "600", "--read-timeout-ms", "300"});
  // Forty clients that send one header line now and then, never finishing.
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<RawClient>(server.Port()));
    ASSERT_TRUE(slow.back()->Send("GET /version/info? HTTP/1.1\r\n"));
  }
  auto begin = Clock::now();
  RawClient normal(server.Port());
  ASSERT_TRUE(normal.Send("GET /version/info? HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(StatusLine(normal.ReadAll(std::chrono::seconds(5))), "HTTP/1.1 200 OK");
  EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(1500));

  // Each slow one is closed once its headers have taken too long, lines or no lines.
  for (int round = 0; round < 3; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (auto& c : slow) c->Send("X-More: a\r\n");
  }
  bool closed = false;
  slow.front()->ReadAll(std::chrono::seconds(3), &closed);
  EXPECT_TRUE(closed);
  // A client that stops in the middle of its body is closed after the read time-out.
  RawClient stalled(server.Port());
  ASSERT_TRUE(
      stalled.Send("POST /version/info? HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nabc"));
  auto sent = Clock::now();
  stalled.ReadAll(std::chrono::seconds(3), &closed);
  EXPECT_TRUE(closed);
  EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(2000));
}

}  // namespace
