-- Frame events: listeners added with Add(func, self) and removed with Remove(func, self).
-- Changes made while the event runs take effect from the next run; an error in one
-- listener is logged and the others still run.
local traceback, xpcall = debug.traceback, xpcall

local Event = {}
Event.__index = Event

function Event.New(name)
  return setmetatable({name = name, list = {}, adding = {}, running = false}, Event)
end

local function same(a, func, obj) return a.func == func and a.obj == obj end

function Event:Add(func, obj)
  if type(func) ~= "function" then error(self.name .. ":Add expects a function", 2) end
  for _, l in ipairs(self.list) do
    if same(l, func, obj) and not l.removed then return end
  end
  local entry = {func = func, obj = obj}
  if self.running then table.insert(self.adding, entry) else table.insert(self.list, entry) end
end

function Event:Remove(func, obj)
  for i, l in ipairs(self.list) do
    if same(l, func, obj) and not l.removed then
      l.removed = true
      if not self.running then table.remove(self.list, i) end
      return
    end
  end
  for i, l in ipairs(self.adding) do
    if same(l, func, obj) then table.remove(self.adding, i) return end
  end
end

function Event:Count()
  local n = 0
  for _, l in ipairs(self.list) do if not l.removed then n = n + 1 end end
  return n + #self.adding
end

local function report(err) return traceback(err, 2) end

function Event:Call(...)
  self.running = true
  local list = self.list
  for i = 1, #list do
    local l = list[i]
    if not l.removed then
      local ok, err
      if l.obj ~= nil then
        ok, err = xpcall(l.func, report, l.obj, ...)
      else
        ok, err = xpcall(l.func, report, ...)
      end
      if not ok then
        if Debug and Debug.LogError then Debug.LogError(self.name .. ": " .. tostring(err))
        else print(self.name .. ": " .. tostring(err)) end
      end
    end
  end
  self.running = false
  local kept = {}
  for _, l in ipairs(list) do if not l.removed then kept[#kept + 1] = l end end
  for _, l in ipairs(self.adding) do kept[#kept + 1] = l end
  self.list, self.adding = kept, {}
end

Event.__call = Event.Call

EventObject = Event
UpdateBeat = Event.New("UpdateBeat")
LateUpdateBeat = Event.New("LateUpdateBeat")
FixedUpdateBeat = Event.New("FixedUpdateBeat")
