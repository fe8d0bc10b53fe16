-- The main menu panel: play, shop, cards, the sound and music toggles (kept in the stored
-- settings across runs) and the leaderboard. The shop, the cards screen and the leaderboard
-- open as panels over it; each is made once and shown again later, and the back key
-- closes the one that is open.
local Util = Harnwick.Util
local Juice = require("Logic/Juice")

Menu = Menu or {}

local kSoundKey, kMusicKey = "VuzOzez_SoundEffect", "VuzOzez_BackSound"
local kFireCost = 50

-- Transform.Find reaches inactive children too (the closed panels).
local LuaHelper = Harnwick.LuaHelper

local function Label(panel, path) return panel.transform:Find(path).gameObject:GetComponent("Text") end
local function Alive(go) return go ~= nil and not Object.IsNull(go) end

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
  if not Alive(p) then return end
  Label(p, "Box/Sound/Label").text = "Sound: " .. (Menu.IsOn(kSoundKey) and "on" or "off")
  Label(p, "Box/Music/Label").text = "Music: " .. (Menu.IsOn(kMusicKey) and "on" or "off")
  Label(p, "Box/Best").text = "Best " .. Level.Score(StoredSettings.GetInt("VuzOzez_Best", 0)) ..
    "   ·   Coins " .. StoredSettings.GetInt("VuzOzez_Coins", 0)
end

-- The main panel comes from the "main" bundle through the panel manager, once; later it is
-- shown and hidden.
function Menu.Show()
  Audio.Music(Menu.IsOn(kMusicKey))
  if Alive(Menu.panel) then
    Menu.panel:SetActive(true)
    Menu.Refresh()
    LuaHelper.GetPanelManager():ShowOpenEffect(Menu.panel, 1)
    -- The top list is fetched again after every finished game.
    if Menu.boardGames ~= (Game.games or 0) then
      Menu.boardGames = Game.games or 0
      Menu.RefreshBoard()
    end
    return
  end
  LuaHelper.GetPanelManager():CreatePanel("Main", function(panel)
    Menu.panel = panel
    Menu.boardGames = Game.games or 0
    -- The main panel is the third child of the panel root, after its two fixed layers.
    panel.transform:SetSiblingIndex(2)
    Wire(panel, "Box/Play", "OnPlay")
    Wire(panel, "Box/Shop", "OnShop")
    Wire(panel, "Box/Sound", "OnSound")
    Wire(panel, "Box/Music", "OnMusic")
    Wire(panel, "Box/Leaderboard", "OnLeaderboard")
    Wire(panel, "Box/Cards", "OnCards")
    Menu.Refresh()
    LuaHelper.GetPanelManager():ShowOpenEffect(panel, 1)
    Util.Log("Menu: main panel open")
  end)
end

function Menu.Hide()
  Menu.CloseOpenPanel()
  if Alive(Menu.panel) then Menu.panel:SetActive(false) end
end

function Menu.OnPlay()
  Util.Log("Menu: play")
  Game.StartLevel(false)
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

-- The panels over the menu: the shop, the cards screen and the leaderboard.
local function Board() return GameObject.Find("Canvas/UIRoot").transform:Find("Board").gameObject end

function Menu.OpenPanel()
  if Alive(Menu.shop) and Menu.shop.activeSelf then return Menu.shop end
  if Alive(Menu.cards) and Menu.cards.activeSelf then return Menu.cards end
  if Board().activeSelf then return Board() end
  return nil
end

function Menu.PanelOpen() return Menu.OpenPanel() ~= nil end

-- Closes the open panel; false when none was open.
function Menu.CloseOpenPanel()
  local open = Menu.OpenPanel()
  if not open then return false end
  open:SetActive(false)
  Util.Log("Menu: " .. open.name .. " closed")
  Menu.Refresh()
  return true
end

-- The shop card: faster fire, its level, its price and the balance.
function Menu.RefreshShop()
  local p = Menu.shop
  if not Alive(p) then return end
  local level = StoredSettings.GetInt("VuzOzez_FireLevel", 0)
  local coins = StoredSettings.GetInt("VuzOzez_Coins", 0)
  Label(p, "Title").text = "SHOP"
  Label(p, "Item").text = "Faster fire"
  Label(p, "Level").text = "Level " .. level .. "  →  " .. (level + 1)
  Label(p, "Price").text = "Price " .. kFireCost .. " coins"
  Label(p, "Balance").text = "You have " .. coins .. " coins"
  local affordable = coins >= kFireCost
  Label(p, "BtnBuy/Text").text = affordable and "BUY" or "NOT ENOUGH"
  -- Greyed when the wallet is short; a press still says how many coins are missing.
  p.transform:Find("BtnBuy").gameObject:GetComponent("Image").color =
    affordable and Color.New(1, 0.78, 0.3, 1) or Color.New(0.55, 0.55, 0.6, 1)
end

-- The shop panel from the "shop" bundle, made on the first open and shown again later.
function Menu.OnShop()
  if Alive(Menu.shop) then
    Menu.RefreshShop()
    Juice.Open(Menu.shop)
    return
  end
  if Menu.shopLoading then return end
  Menu.shopLoading = true
  LuaHelper.GetPanelManager():CreatePanel("Shop", function(panel)
    Menu.shopLoading = false
    Menu.shop = panel
    local buy = panel.transform:Find("BtnBuy").gameObject
    panel:GetComponent("LuaBehaviour"):AddClick(buy, function() Menu.OnBuy() end)
    Menu.RefreshShop()
    LuaHelper.GetPanelManager():ShowOpenEffect(panel, 1)
    Util.Log("Menu: shop open")
  end)
end

function Menu.OnBuy()
  local coins = StoredSettings.GetInt("VuzOzez_Coins", 0)
  if coins >= kFireCost then
    StoredSettings.SetInt("VuzOzez_Coins", coins - kFireCost)
    StoredSettings.SetInt("VuzOzez_FireLevel", StoredSettings.GetInt("VuzOzez_FireLevel", 0) + 1)
    StoredSettings.Save()
    Audio.Play("reward")
    Tips.Show("Bought: faster fire, level " .. StoredSettings.GetInt("VuzOzez_FireLevel", 0))
  else
    Tips.Show("Faster fire costs " .. kFireCost .. " coins; you have " .. coins)
  end
  Menu.RefreshShop()
  Menu.Refresh()
end

-- The cards screen from the "cards" bundle: drag a card onto a slot.
function Menu.OnCards()
  if Alive(Menu.cards) then
    Juice.Open(Menu.cards)
    return
  end
  if Menu.cardsLoading then return end
  Menu.cardsLoading = true
  LuaHelper.GetPanelManager():CreatePanel("Cards", function(panel)
    Menu.cardsLoading = false
    Menu.cards = panel
    local close = panel.transform:Find("BtnClose")
    if close then
      close.gameObject:GetComponent("Button"):AddListener(function() Menu.CloseOpenPanel() end)
    end
    LuaHelper.GetPanelManager():ShowOpenEffect(panel, 1)
    Util.Log("Menu: cards open")
  end)
end

-- The leaderboard panel: rank, a short player id, score and level of the best five.
local kRows = 5

local function ShortId(id)
  id = tostring(id or "?")
  if #id <= 8 then return id end
  return id:sub(1, 4) .. "…" .. id:sub(-3)
end

function Menu.ShowBoard(rows, line)
  local board = Board()
  for i = 1, kRows do
    local r = rows and rows[i]
    local text = r and string.format("%d.  %s    %s  (level %s)", r.rank, ShortId(r.id),
      tonumber(r.score) and Level.Score(tonumber(r.score)) or tostring(r.score), r.level) or ""
    if i == 1 and not rows then text = line end
    if i == 1 and rows and #rows == 0 then text = "no scores yet" end
    board.transform:Find("Row" .. i).gameObject:GetComponent("Text").text = text
  end
end

function Menu.RefreshBoard()
  Services.TopList(function(rows, line)
    if Alive(Menu.panel) then Label(Menu.panel, "Box/Top").text = line end
    Menu.ShowBoard(rows, line)
    Util.Log("Menu: " .. line)
  end)
end

function Menu.OnLeaderboard()
  local board = Board()
  if not Menu.boardWired then
    Menu.boardWired = true
    board.transform:Find("BtnClose").gameObject:GetComponent("Button"):AddListener(function()
      Menu.CloseOpenPanel()
    end)
  end
  Label(Menu.panel, "Box/Top").text = "Top: asking the leaderboard..."
  board.transform:SetAsLastSibling()
  Juice.Open(board)
  Menu.RefreshBoard()
end

return Menu
