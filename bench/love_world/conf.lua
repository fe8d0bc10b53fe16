-- No window, picture or sound: only the physics, timer and event modules run.
function love.conf(t)
  t.window = false
  for _, m in ipairs({"audio", "sound", "graphics", "window", "image", "font", "joystick",
                      "keyboard", "mouse", "touch", "video", "thread", "system"}) do
    t.modules[m] = false
  end
end
