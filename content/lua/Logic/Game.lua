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

function Game.OnInitOK()
  Util.Log("Game.OnInitOK")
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
