-- Web requests with completion functions, polled requests, failures and aborts.
local function fails(pattern, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected an error like " .. pattern)
  assert(tostring(err):find(pattern), err)
end

local url = folderUrl .. "/motd.txt"
heard = {}
local request = WebRequest.Get(url, function(r) heard.ok = r end)
assert(request.url == url and not request.isDone, "done on a later frame")
WebRequest.Get(folderUrl .. "/missing.txt", function(r) heard.missing = r end)
-- A completion that fails is logged; the others are still heard.
WebRequest.Get(url, function() error("handler broke") end)
polled = WebRequest.Get(url, nil, 5)
aborted = WebRequest.Get(url, function() heard.aborted = true end)
aborted:Abort()
assert(aborted.isDone and aborted.error == "aborted")

fails("WebRequest.Get.*string", WebRequest.Get, {})
fails("WebRequest.Get.*function", WebRequest.Get, url, 5)
fails("WebRequest.Get.*number", WebRequest.Get, url, nil, "soon")

function finished()
  return heard.ok ~= nil and heard.missing ~= nil and polled.isDone
end

function CheckAnswers()
  local ok = heard.ok
  assert(ok.isDone and ok.error == nil and ok.text == "hello web" and ok.bytes == "hello web")
  assert(ok.responseCode == 0, "a local file has no HTTP status")
  assert(polled.text == "hello web")
  local missing = heard.missing
  assert(missing.isDone and missing.error ~= nil and missing.text == "", tostring(missing.error))
  assert(heard.aborted == nil, "an aborted request calls nothing")
end
