-- Art and sound from bundles on disk and from the built-in resources, as a game loads them.
local function fails(pattern, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected an error like " .. pattern)
  assert(tostring(err):find(pattern), err)
end

art = AssetBundle.LoadFromFile(folder .. "/art.zbund")
assert(art and art.name:find("art.zbund"), "the bundle loads")
local names = art:GetAllAssetNames()
assert(#names == 2, "two assets, got " .. #names)
assert(art:Contains("Hero") and art:Contains("hero", "Texture2D"))
assert(not art:Contains("Hero", "AudioClip") and not art:Contains("Villain"))

-- A texture from the bundle drawn by an image through a sprite made for it.
hero = art:LoadAsset("Hero", "Texture2D")
assert(hero.width > 0 and hero.height > 0 and hero.name:find("Hero"))
heroSprite = Sprite.Create(hero)
assert(heroSprite.texture == hero and Sprite.Create(hero) == heroSprite, "one sprite per texture")
icon = GameObject.New("Icon"):AddComponent("Image")
icon.sprite = heroSprite
assert(icon.sprite == heroSprite)
-- Without a type, the class the bundle holds under the name.
assert(art:LoadAsset("Notes").text == "hello notes")
assert(art:LoadAsset("Villain") == nil)

-- Built-in resources by path, typed or not.
local builtin = Resources.Load("Texture/RO_lv0", "Texture2D")
assert(builtin and builtin.width == hero.width, "built-in texture")
assert(Sprite.Load("Texture/RO_lv0").texture == builtin)
assert(Resources.Load("Texture/RO_lv0.png") == builtin, "the extension tells the class")

-- Wrong arguments name the class, the member and what was expected.
fails("AssetBundle.LoadAsset.*unknown asset type 'Texture3D'", art.LoadAsset, art, "Hero", "Texture3D")
fails("AssetBundle.LoadFromFile.*string", AssetBundle.LoadFromFile, {})
fails("Sprite.Create.*Texture2D", Sprite.Create, "Hero")
fails("Resources.Load.*unknown asset type", Resources.Load, "Texture/RO_lv0", "Picture")
assert(AssetBundle.LoadFromFile(folder .. "/missing.zbund") == nil, "a missing bundle is none")

-- Loads that finish on a later frame.
function StartAsyncLoads()
  soundLoad = AssetBundle.LoadFromFileAsync(folder .. "/sound.zbund")
  notesLoad = art:LoadAssetAsync("Notes", "TextAsset")
  assert(not soundLoad.isDone and soundLoad.assetBundle == nil and soundLoad.progress == 0)
  assert(not notesLoad.isDone and notesLoad.asset == nil)
end

function FinishAsyncLoads()
  assert(soundLoad.isDone and soundLoad.progress == 1)
  sound = soundLoad.assetBundle
  assert(sound and soundLoad.assetBundle == sound, "the request keeps answering the same bundle")
  assert(notesLoad.isDone and notesLoad.asset.text == "hello notes")
  shot = sound:LoadAsset("Shot", "AudioClip")
  assert(shot.length > 0.49 and shot.length < 0.51)
  speaker = GameObject.New("Speaker"):AddComponent("AudioSource")
  speaker.clip = shot
  speaker.loop = true
  speaker:Play()
  assert(speaker.isPlaying and speaker.clip == shot)
end

-- Unloading with the assets destroys them; without, they live on. Either way the bundle's
-- handle reads as destroyed.
function UnloadAll()
  art:Unload(true)
  assert(Object.IsNull(art) and Object.IsNull(hero), "the bundle and its texture are gone")
  assert(heroSprite.texture == nil, "a sprite of a gone texture draws nothing")
  fails("AssetBundle.LoadAsset.*destroyed", art.LoadAsset, art, "Hero")
  sound:Unload(false)
  assert(Object.IsNull(sound) and not Object.IsNull(shot) and shot.length > 0.49)
end
