-- The main menu panel: play, shop, the sound and music toggles (kept in the stored
-- settings across runs) and the leaderboard's top list.
local Util = Harnwick.Util

Menu = Menu or {}

local kSoundKey, kMusicKey = "VuzOzez_SoundEffect", "VuzOzez_BackSound"

-- Transform.Find reaches inactive children too (the closed panels).
local LuaHelper = Harnwick.LuaHelper

local function Label(panel, path) return panel.transform:Find(path).gameObject:GetComponent("Text") end

-- The listener calls through the table, so a reload takes effect.
local function Wire(panel, path, handler)
  local go = panel.transform:Find(path).gameObject
  go:GetComponent("Button"):AddListener(function() Menu.Click(handler) end)
end

function Menu.Click(handler)
  Audio.Play("click")
  Menu[handler]()
end

function Menu.IsOn(key) return StoredSettings.GetInt(key, 1) == 1 end

function Menu.Refresh()
  local p = Menu.panel
  if not p or Object.IsNull(p) then return end
  Label(p, "Box/Sound/Label").text = "Sound: " .. (Menu.IsOn(kSoundKey) and "on" or "off")
  Label(p, "Box/Music/Label").text = "Music: " .. (Menu.IsOn(kMusicKey) and "on" or "off")
  Label(p, "Box/Best").text = "Best " .. StoredSettings.GetInt("VuzOzez_Best", 0)
end

-- The main panel comes from the "main" bundle through the panel manager, once; later it is
-- shown and hidden.
function Menu.Show()
  Audio.Music(Menu.IsOn(kMusicKey))
  if Menu.panel and not Object.IsNull(Menu.panel) then
    Menu.panel:SetActive(true)
    Menu.Refresh()
    LuaHelper.GetPanelManager():ShowOpenEffect(Menu.panel, 1)
    return
  end
  LuaHelper.GetPanelManager():CreatePanel("Main", function(panel)
    Menu.panel = panel
    -- The main panel is the third child of the panel root, after its two fixed layers.
    panel.transform:SetSiblingIndex(2)
    Wire(panel, "Box/Play", "OnPlay")
    Wire(panel, "Box/Shop", "OnShop")
    Wire(panel, "Box/Sound", "OnSound")
    Wire(panel, "Box/Music", "OnMusic")
    Wire(panel, "Box/Leaderboard", "OnLeaderboard")
    Menu.Refresh()
    LuaHelper.GetPanelManager():ShowOpenEffect(panel, 1)
    Util.Log("Menu: main panel open")
  end)
end

function Menu.Hide()
  if Menu.panel and not Object.IsNull(Menu.panel) then Menu.panel:SetActive(false) end
end

function Menu.OnPlay()
  Util.Log("Menu: play")
  Game.StartLevel()
end

function Menu.OnSound()
  StoredSettings.SetInt(kSoundKey, Menu.IsOn(kSoundKey) and 0 or 1)
  StoredSettings.Save()
  Menu.Refresh()
end

function Menu.OnMusic()
  StoredSettings.SetInt(kMusicKey, Menu.IsOn(kMusicKey) and 0 or 1)
  StoredSettings.Save()
  Menu.Refresh()
  Audio.Music(Menu.IsOn(kMusicKey))
end

-- The shop panel from the "shop" bundle: buying faster fire for 50 coins.
function Menu.OnShop()
  LuaHelper.GetPanelManager():CreatePanel("Shop", function(panel)
    local buy = panel.transform:Find("BtnBuy").gameObject
    panel:GetComponent("LuaBehaviour"):AddClick(buy, function() Menu.OnBuy() end)
    LuaHelper.GetPanelManager():ShowOpenEffect(panel, 1)
  end)
end

function Menu.OnBuy()
  local coins = StoredSettings.GetInt("VuzOzez_Coins", 0)
  if coins >= 50 then
    StoredSettings.SetInt("VuzOzez_Coins", coins - 50)
    StoredSettings.SetInt("VuzOzez_FireLevel", StoredSettings.GetInt("VuzOzez_FireLevel", 0) + 1)
    StoredSettings.Save()
    Tips.Show("购买成功: faster fire")
  else
    Tips.Show("Faster fire costs 50 coins; you have " .. coins)
  end
end

function Menu.OnLeaderboard()
  local top = Label(Menu.panel, "Box/Top")
  top.text = "Top: asking the leaderboard..."
  Services.TopList(function(line)
    top.text = line
    Util.Log("Menu: " .. line)
  end)
end

return Menu
