-- The game's start: the boot calls Game.OnInitOK once the content and the scripts are ready.
local Util = Harnwick.Util

Game = {}

function Game.OnInitOK()
  Util.Log("Game.OnInitOK")
end

return Game
