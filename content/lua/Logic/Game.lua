-- The game's start: the boot calls Game.OnInitOK once the content and the scripts are ready.
local Util = Harnwick.Util
local Level = require("Logic/Level")

Game = {}

function Game.OnInitOK()
  Util.Log("Game.OnInitOK")
  Level.Start()
end

return Game
