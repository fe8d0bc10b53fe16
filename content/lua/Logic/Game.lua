-- The game's start: the boot calls Game.OnInitOK once the content and the scripts are ready.
local Util = Harnwick.Util
local LuaHelper = Harnwick.LuaHelper

Game = {}

local function OpenShop()
  LuaHelper.GetPanelManager():CreatePanel("Shop", function(panel)
    local buy = panel.transform:Find("BtnBuy").gameObject
    panel:GetComponent("LuaBehaviour"):AddClick(buy, function(go)
      Util.Log("ShopPanel: " .. go.name .. " clicked")
      LuaHelper.GetTipsManager():ShowTips("购买成功")
    end)
    LuaHelper.GetPanelManager():ShowOpenEffect(panel, 1)
  end)
end

-- Reports the start, shows a rewarded video and submits a score through the host's services.
local function StartServices()
  local analytics = MyGameAnalyticsMgr.GetInstance()
  local start = JSONObject.New()
  start:AddField("event", "game_start")
  start:AddField("launch", 1)
  analytics:Dot(1, start)
  local ads = RewardedVideoMgr.getInstance()
  if not ads then return end
  ads:ShowRewardedVideo(function(rewarded)
    Util.Log("rewarded video over, rewarded: " .. tostring(rewarded))
    analytics:SetRank(rewarded and "100" or "0", "1")
  end)
end

function Game.OnInitOK()
  Util.Log("Game.OnInitOK")
  -- Reports are a side matter: a service that cannot be reached must not stop the game.
  local ok, err = pcall(StartServices)
  if not ok then Util.LogWarning("services: " .. tostring(err)) end
  local panels = LuaHelper.GetPanelManager()
  if not panels then return end  -- a start without the managers (the scripts alone)
  panels:CreatePanel("Main", function(panel)
    -- The main panel is the third child of the panel root, after its two fixed layers, so
    -- that any panel opened over it (the fourth child on) hides it from IsBeMainPanel.
    panel.transform:SetSiblingIndex(2)
    local shop = panel.transform:Find("BtnShop").gameObject
    panel:GetComponent("LuaBehaviour"):AddClick(shop, OpenShop)
  end)
end

return Game
