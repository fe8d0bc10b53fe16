-- Script coroutines that wait for time, frames or physics steps. coroutine.start runs the
-- function at once until its first wait; each wait parks it on an engine routine of the
-- owner component, which resumes it (and which ends, with the coroutine, when the owner goes).
local create, resume, yield, running, status = coroutine.create, coroutine.resume,
  coroutine.yield, coroutine.running, coroutine.status
local traceback = debug.traceback
local stopped = setmetatable({}, {__mode = "k"})

local function report(co, err)
  local text = "Lua coroutine error: " .. traceback(co, tostring(err))
  if Debug and Debug.LogError then Debug.LogError(text) else print(text) end
end

function coroutine.start(f, ...)
  local co = create(f)
  local ok, err = resume(co, ...)
  if not ok then report(co, err) end
  return co
end

local function waiting(co)
  co = co or running()
  if not co then error("a wait outside a coroutine", 3) end
  return co
end

-- A stopped coroutine that waits is parked for good: nothing resumes it, so the code after
-- its wait never runs.
local function parked(co)
  if co == running() then yield() end
end

function coroutine.wait(seconds, co)
  co = waiting(co)
  if stopped[co] then return parked(co) end
  WaitForSeconds(seconds, co)
  return yield()
end

function coroutine.step(frames, co)
  co = waiting(co)
  for _ = 1, frames or 1 do
    if stopped[co] then return parked(co) end
    Yield(nil, co)
    yield()
  end
end

function coroutine.waitforfixedupdate(co)
  co = waiting(co)
  if stopped[co] then return parked(co) end
  WaitForFixedUpdate(co)
  return yield()
end

function coroutine.waitforendofframe(co)
  co = waiting(co)
  if stopped[co] then return parked(co) end
  WaitForEndOfFrame(co)
  return yield()
end

function coroutine.waituntil(condition, co)
  co = waiting(co)
  if stopped[co] then return parked(co) end
  Yield(condition, co)
  return yield()
end

function coroutine.stop(co)
  if co == nil then return end
  stopped[co] = true
  StopCoroutine(co)
end

function coroutine.isstopped(co) return stopped[co] == true or status(co) == "dead" end
