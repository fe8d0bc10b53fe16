-- A burst where a block breaks and a sound with a floating score, made from code: one
-- particle system bursts at any point, and a clip plays once with a volume and a pitch.
steps = {}

function steps.Build()
  local fx = GameObject.New("Sparks")
  sparks = fx:AddComponent("ParticleSystem")
  assert(sparks.isPlaying, "playOnAwake: a system added to an active object starts at once")
  sparks:Stop(true)
  sparks.startLifetime = 0.3
  sparks.maxParticles = 50
  assert(sparks.particleCount == 0 and not sparks.isPlaying)
  sparks:Emit(8)
  assert(sparks.particleCount == 8, "Emit works without Play: " .. sparks.particleCount)
  sparks:Emit(10, Vector3.New(300, -200, 0))
  assert(sparks.particleCount == 18)
  sparks:Emit(1000, Vector3.New(0, 0, 0))
  assert(sparks.particleCount == 50, "no more than maxParticles live")
  sparks:Emit(-3)
  assert(sparks.particleCount == 50)
  sparks.maxParticles = 2000000000
  sparks:Emit(2000000000)
  assert(sparks.particleCount == 10000, "a script's maxParticles cannot lift the engine's bound")
  sparks:Clear()
  assert(fx.transform.position.x == 0, "a burst elsewhere leaves the system where it is")

  local bundle = AssetBundle.LoadFromFile(folder .. "/sound.zbund")
  local clip = bundle:LoadAsset("Shot.wav", "AudioClip")
  assert(clip and clip.length > 0.4)
  local speaker = GameObject.New("Speaker"):AddComponent("AudioSource")
  speaker.pitch = 2
  speaker.volume = 0.8
  speaker:PlayOneShot(clip, 0.5)
  assert(not speaker.isPlaying, "a one-shot leaves the source's own clip alone")
  AudioSource.PlayClipAtPoint(clip, Vector3.New(1, 2, 0), 0.25, 0.5)
  local ok, err = pcall(speaker.PlayOneShot, speaker, clip, "loud")
  assert(not ok and err:find("PlayOneShot", 1, true), err)
end

function steps.AfterLifetime()
  assert(sparks.particleCount == 0, "particles live startLifetime seconds")
end
