/*
 * Answers one GET route with a 302 whose Location is the decoded `to` parameter, or with 400 when
 * it is absent.
 */
#include "redirect_service.h"

#include <httplib.h>

namespace devserver {

void RedirectService::Mount(httplib::Server& server) {
  server.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
    if (!req.has_param("to")) {
      res.status = 400;
      res.set_content("missing ?to=", "text/plain");
      return;
    }
    res.set_redirect(req.get_param_value("to"), 302);
  });
}

}  // namespace devserver
