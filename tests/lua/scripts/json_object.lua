-- JSON objects parsed, read back, changed and printed, members in their own order.
local function fails(pattern, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected an error like " .. pattern)
  assert(tostring(err):find(pattern), err)
end

local text = '{"name":"vuz","level":3,"ok":true,"tags":["a","b"],"none":null,"z":1,"a":2}'
local o = JSONObject.Parse(text)
assert(o.IsObject and o.Count == 7)
assert(table.concat(o.keys, ",") == "name,level,ok,tags,none,z,a", "parsed order is kept")
assert(o:ToString() == text)
assert(o:GetField("name").str == "vuz" and o:GetField("level").n == 3)
assert(o:GetField("ok").b == true and o:GetField("none").IsNull)
assert(o:GetField("level").str == nil and o:GetField("name").n == nil, "another kind reads nil")
assert(o:GetField("missing") == nil and not o:HasField("missing"))
local tags = o:GetField("tags")
assert(tags.IsArray and #tags.list == 2 and tags.list[2].str == "b" and #tags.keys == 0)
-- A field read is a copy: changing it leaves the object alone.
tags:Add("c")
assert(#o:GetField("tags").list == 2 and tags:ToString() == '["a","b","c"]')

-- A changed member keeps its place; new members go last.
o:SetField("level", 4)
o:RemoveField("none")
o:AddField("pos", {x = 1, y = 2})
o:AddField("child", JSONObject.Parse('{"k":[1,2]}'))
assert(o:ToString() ==
       '{"name":"vuz","level":4,"ok":true,"tags":["a","b"],"z":1,"a":2,"pos":{"x":1,"y":2},' ..
       '"child":{"k":[1,2]}}', o:ToString())
assert(JSONObject.Parse(o:ToString()):ToString() == o:ToString(), "print and parse round trip")

-- Bad text and bad values.
assert(JSONObject.Parse("{oops") == nil)
local list = JSONObject.Parse("[1,2]")
fails("JSONObject.SetField.*no object", list.SetField, list, "x", 1)
assert(list:ToString() == "[1,2]", "a refused member loses nothing")
fails("JSONObject.Add.*members", o.Add, o, 1)
fails("JSONObject.AddField", o.AddField, o, "f", print)
fails("JSONObject.GetField.*string", o.GetField, o, {})
