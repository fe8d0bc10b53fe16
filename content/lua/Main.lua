-- Entry of the game scripts: the host runs this file, then calls Main once.
local Util = Harnwick.Util

-- Frames seen since Main ran; the host's looper raises UpdateBeat once per frame.
local frames = 0

local function OnUpdate(deltaTime, unscaledDeltaTime)
  frames = frames + 1
  if frames == 1 then
    Util.Log("Main: first frame, dt " .. tostring(deltaTime) .. " unscaled " ..
             tostring(unscaledDeltaTime))
  end
end

function FrameCount()
  return frames
end

function Main()
  Util.Log("Main")
  UpdateBeat:Add(OnUpdate)
end
