-- Web requests with completion functions, polled requests, failures and aborts, against
-- `baseUrl` (a folder on disk or a server on loopback); `okStatus` and `missingStatus` are the
-- answers' HTTP statuses (0 for files).
local function fails(pattern, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected an error like " .. pattern)
  assert(tostring(err):find(pattern), err)
end

local url = baseUrl .. "/motd.txt"
heard = {}
local request = WebRequest.Get(url, function(r) heard.ok = r end)
assert(request.url == url and not request.isDone, "done on a later frame")
WebRequest.Get(baseUrl .. "/missing.txt", function(r) heard.missing = r end)
-- A completion that fails is logged; the others are still heard.
WebRequest.Get(url, function()
  heard.broke = true
  error("handler broke")
end)
polled = WebRequest.Get(url, nil, 5)
aborted = WebRequest.Get(url, function() heard.aborted = true end)
aborted:Abort()
assert(aborted.isDone and aborted.error == "aborted")

fails("WebRequest.Get.*string", WebRequest.Get, {})
fails("WebRequest.Get.*function", WebRequest.Get, url, 5)
fails("WebRequest.Get.*number", WebRequest.Get, url, nil, "soon")

function finished()
  -- Answers over separate connections come in any order.
  return heard.ok ~= nil and heard.missing ~= nil and heard.broke and polled.isDone
end

function CheckAnswers()
  local ok = heard.ok
  assert(ok.isDone and ok.error == nil and ok.text == "hello web" and ok.bytes == "hello web")
  assert(ok.responseCode == okStatus, "status " .. ok.responseCode)
  assert(polled.text == "hello web")
  local missing = heard.missing
  assert(missing.isDone and missing.error ~= nil and missing.responseCode == missingStatus,
         tostring(missing.error) .. " " .. missing.responseCode)
  assert(heard.aborted == nil, "an aborted request calls nothing")
end
