/*
 * Checks what callers of asset bundles can rely on: opening from a file or from memory, loading by
 * name and class, asynchronous loads, and what unloading or destroying a bundle does to the assets
 * it handed out. The cases build archives with the BundleTest fixture, act on them, then look at
 * both the returned pointer and the captured log, since a failure must give null and a single log
 * line. Requests come to their end while the engine runs a frame, so the place of each RunFrame
 * call between request and check is part of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/bundle_fixture.h"
#include "engine/assets/bundle_writer.h"
#include "engine/assets/loose_assets.h"
#include "engine/assets/material.h"
#include "engine/assets/template_asset.h"
#include "engine/assets/texture_2d.h"
#include "engine/assets/zip_archive.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/weak_ref.h"
#include "engine/loop/time.h"
#include "engine/web/web_client.h"

using namespace engine;
namespace fs = std::filesystem;

// Runs the routines of the tests below.
class AssetLoadOwner : public Component {};
VUZ_REGISTER_COMPONENT(AssetLoadOwner, Component) {}

namespace assettest {
namespace {

// The names asked for take several forms: with the extension (Bullet.json), without it (Red for
// Red.mat), and in another case (icon for Icon.png). All must find their asset, from a file bundle
// and from a memory bundle alike.
TEST_F(BundleTest, FileAndMemoryBundlesDecodeEveryKind) {
  fs::path path = WriteSampleBundle("sample.zbund");
  std::vector<std::unique_ptr<AssetBundle>> bundles;
  bundles.push_back(AssetBundle::LoadFromFile(path.string()));
  bundles.push_back(AssetBundle::LoadFromMemory(ReadAll(path), "sample"));
  for (auto& b : bundles) {
    ASSERT_TRUE(b);
    SCOPED_TRACE(b->Label());
    EXPECT_EQ(b->AssetNames().size(), 5u);

    auto* tpl = b->LoadAsset<TemplateAsset>("Bullet.json", AssetClass::Template);
    ASSERT_TRUE(tpl);
    EXPECT_EQ(tpl->Root().Name(), "Bullet");
    ASSERT_EQ(tpl->Root().Children().size(), 1u);
    EXPECT_EQ(tpl->Root().Children()[0]->Name(), "Trail");

    auto* mat = b->LoadAsset<Material>("Red", AssetClass::Material);
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->Shader(), "Sprites/Default");

    auto* tex = b->LoadAsset<Texture2D>("icon", AssetClass::Texture);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 3);
    EXPECT_EQ(tex->Height(), 2);
    // Pixel (2, 1) of an image 3 wide, four bytes a pixel: (1 * 3 + 2) * 4 = 20, the last pixel of
    // the 24 bytes. PngBytes stores (x, y, 7, 255), so 2, 1, 7, 255 here shows that rows are
    // neither flipped nor swapped with columns.
    const uint8_t* px = &tex->Pixels()[(1 * 3 + 2) * 4];
    EXPECT_EQ(std::vector<uint8_t>(px, px + 4), (std::vector<uint8_t>{2, 1, 7, 255}));

    auto* clip = b->LoadAsset<AudioClip>("Shot", AssetClass::AudioClip);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Format(), AudioFormat::Wav);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);

    auto* text = b->LoadAsset<TextAsset>("Game.lua.bytes", AssetClass::TextAsset);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "Game = {}\n");
    // Loaded once, then shared.
    EXPECT_EQ(b->LoadAsset("GAME.LUA.BYTES", AssetClass::TextAsset), text);
  }
  // Holds for both bundles together: none of the successful opens and loads above may write to the
  // log.
  EXPECT_EQ(log->Entries().size(), 0u);
}

// An asset that exists under another class counts as missing: "Bullet" is a template, so asking
// for a texture of that name gives null. Contains answers the same question without logging, which
// is why three failed lookups leave two lines.
TEST_F(BundleTest, MissingAssetOrWrongClassIsNoneWithOneLogLine) {
  auto b = AssetBundle::LoadFromFile(WriteSampleBundle("sample.zbund").string());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->LoadAsset("Nope", AssetClass::Template), nullptr);
  EXPECT_EQ(b->LoadAsset("Bullet", AssetClass::Texture), nullptr);
  EXPECT_FALSE(b->Contains("Bullet", AssetClass::Texture));
  EXPECT_EQ(log->Count("no Template \"Nope\""), 1);
  EXPECT_EQ(log->Count("no Texture \"Bullet\""), 1);
  EXPECT_EQ(log->Entries().size(), 2u);
}

// Instantiate must build a new object under the given parent, with "(Clone)" added to the name.
// The template's own root stays without a parent, so it is not drawn into the scene by being
// copied.
TEST_F(BundleTest, TemplateCopiesComeFromInstantiate) {
  auto b = AssetBundle::LoadFromFile(WriteSampleBundle("sample.zbund").string());
  auto* tpl = b->LoadAsset<TemplateAsset>("Bullet", AssetClass::Template);
  ASSERT_TRUE(tpl);
  SceneObject* parent = SceneObject::Create("Field");
  SceneObject* copy = tpl->Instantiate(&parent->GetTransform());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, &tpl->Root());
  EXPECT_EQ(copy->Name(), "Bullet(Clone)");
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_FALSE(tpl->Root().Parent());
}

// The name is taken by value because the routine is suspended at co_await and goes on after the
// caller's argument has gone. The bundle and the two result pointers are not kept alive by the
// routine, so the test's locals must outlive it.
Routine AwaitAsset(AssetBundle* b, std::string name, Asset** out, int64_t* frame) {
  *out = co_await b->LoadAssetAsync(name, AssetClass::Template);
  *frame = Time::FrameCount();
}

TEST_F(BundleTest, AsyncAssetLoadCompletesOnALaterFrame) {
  auto b = AssetBundle::LoadFromFile(WriteSampleBundle("sample.zbund").string());
  engine.RunFrames(2);
  const int64_t start = Time::FrameCount();

  AssetBundleRequest polled = b->LoadAssetAsync("Bullet", AssetClass::Template);
  // A request for an absent asset is accepted like any other; it finishes with a null asset on the
  // same frame as the good one, and its one log line is checked at the end.
  AssetBundleRequest missing = b->LoadAssetAsync("Nope", AssetClass::Template);
  EXPECT_FALSE(polled.IsDone());
  Asset* awaited = nullptr;
  int64_t awaitedFrame = -1;
  auto* owner = SceneObject::Create("Owner")->AddComponent<AssetLoadOwner>();
  owner->StartRoutine(AwaitAsset(b.get(), "Bullet", &awaited, &awaitedFrame));
  // Starting a routine that waits for the same asset must not finish the earlier request early.
  EXPECT_FALSE(polled.IsDone());
  EXPECT_EQ(awaited, nullptr);

  engine.RunFrame();
  EXPECT_TRUE(polled.IsDone());
  ASSERT_TRUE(polled.Get<TemplateAsset>());
  // Two requests for one asset end with the same object, not with two decoded copies.
  EXPECT_EQ(awaited, polled.asset());
  // The routine goes on within the frame that completes its request; a resume one frame later
  // would give start + 2.
  EXPECT_EQ(awaitedFrame, start + 1);
  EXPECT_TRUE(missing.IsDone());
  EXPECT_EQ(missing.asset(), nullptr);
  EXPECT_EQ(log->Count("no Template \"Nope\""), 1);
}

// Here the request is made in the middle of a frame, not between frames. It must still be pending
// when that frame ends, so callers see the same delay wherever they ask from.
TEST_F(BundleTest, AsyncLoadFromAPhysicsStepStillWaitsForTheNextFrame) {
  auto b = AssetBundle::LoadFromFile(WriteSampleBundle("sample.zbund").string());
  std::optional<AssetBundleRequest> request;
  int64_t askedAt = -1;
  int hook = engine.AddHook(Phase::PhysicsStep, [&] {
    // A frame may run several physics steps; only the first one makes a request. The loop below
    // covers the opposite case, frames that run no step at all.
    if (request) return;
    request = b->LoadAssetAsync("Bullet", AssetClass::Template);
    askedAt = Time::FrameCount();
  });
  while (!request) engine.RunFrame();
  EXPECT_FALSE(request->IsDone()) << "done on frame " << askedAt;
  engine.RunFrame();
  EXPECT_TRUE(request->IsDone());
  // The hook holds references to this test's locals, while the engine belongs to the fixture and
  // outlives them, so it must be removed before they go.
  engine.RemoveHook(hook);
}

// A template asked for asynchronously is read on the engine's worker: its faults are the same
// one log line as a load in the frame, and what happens to the bundle meanwhile holds.
TEST_F(BundleTest, AnAsyncTemplateReadOnTheWorkerFailsAndEndsLikeALoadInTheFrame) {
  // Both entries are listed properly in the index, so the bundle opens and the fault shows only
  // when the template itself is read.
  fs::path broken = WriteZip(
      "tpl.zbund", {{"index.json", R"({"assets": [{"name": "A", "class": "Template", "entry": "t"},
                                                  {"name": "B", "class": "Template", "entry": "u"}]})"},
                    {"t", "{\"name\": "},
                    {"u", "{\"name\": \"B\", \"nope\": 1}"}});
  for (const char* name : {"A", "B"}) {  // not JSON; JSON but not a template
    SCOPED_TRACE(name);
    auto b = AssetBundle::LoadFromFile(broken.string());
    log->Clear();
    EXPECT_EQ(b->LoadAsset(name, AssetClass::Template), nullptr);
    ASSERT_EQ(log->Entries().size(), 1u);
    // The text logged by the direct load becomes the expectation for the asynchronous one, so the
    // two paths must report a fault in the same words.
    const std::string inFrame = log->Entries()[0].text;
    // A freshly opened bundle, so the asynchronous load starts from the same state as the direct
    // one did.
    b = AssetBundle::LoadFromFile(broken.string());
    log->Clear();
    AssetBundleRequest request = b->LoadAssetAsync(name, AssetClass::Template);
    // Waiting for the worker first makes the single frame below enough; otherwise the outcome
    // would hang on thread timing.
    ASSERT_TRUE(WebClient::Current().WaitForLocalJobs(5));  // as a frame's end does
    engine.RunFrame();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.asset(), nullptr);
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].text, inFrame);
  }

  fs::path sample = WriteSampleBundle("sample.zbund");
  // Three bundles over one file, each with a request pending when something happens to it: a
  // direct load of the same asset, an unload, and destruction. All three events come before the
  // wait for the worker, so its result arrives at a bundle that has already changed.
  auto loaded = AssetBundle::LoadFromFile(sample.string());
  auto unloaded = AssetBundle::LoadFromFile(sample.string());
  auto destroyed = AssetBundle::LoadFromFile(sample.string());
  AssetBundleRequest meanwhileLoaded = loaded->LoadAssetAsync("Bullet", AssetClass::Template);
  AssetBundleRequest meanwhileUnloaded = unloaded->LoadAssetAsync("Bullet", AssetClass::Template);
  AssetBundleRequest meanwhileDestroyed = destroyed->LoadAssetAsync("Bullet", AssetClass::Template);
  Asset* direct = loaded->LoadAsset("Bullet", AssetClass::Template);
  unloaded->Unload(true);
  destroyed.reset();
  ASSERT_TRUE(WebClient::Current().WaitForLocalJobs(5));
  engine.RunFrame();
  // The direct load wins: the request hands out that same object and not a second template made
  // from the worker's read.
  EXPECT_EQ(meanwhileLoaded.asset(), direct);
  // With the bundle unloaded or gone, the request still finishes, so a routine waiting on it would
  // not hang; it just has no asset.
  for (AssetBundleRequest* r : {&meanwhileUnloaded, &meanwhileDestroyed}) {
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->asset(), nullptr);
  }
}

// Unload(true) destroys the loaded assets, Unload(false) lets them live on. Weak references are
// used since they turn false when their asset is destroyed, where a plain pointer would dangle.
TEST_F(BundleTest, UnloadWithAndWithoutAssets) {
  fs::path path = WriteSampleBundle("sample.zbund");
  for (bool all : {true, false}) {
    SCOPED_TRACE(all);
    auto b = AssetBundle::LoadFromFile(path.string());
    WeakRef<Asset> tpl = b->LoadAsset("Bullet", AssetClass::Template);
    WeakRef<Asset> text = b->LoadAsset("Game.lua", AssetClass::TextAsset);
    ASSERT_TRUE(tpl && text);
    b->Unload(all);
    EXPECT_EQ(static_cast<bool>(tpl), !all);
    EXPECT_EQ(static_cast<bool>(text), !all);
    EXPECT_TRUE(b->IsUnloaded());
    EXPECT_EQ(b->LoadAsset("Bullet", AssetClass::Template), nullptr);
    b.reset();  // destroying an unloaded bundle keeps the assets it let go
    EXPECT_EQ(static_cast<bool>(tpl), !all);
    if (!all) {
      // The text is read after the bundle object has been destroyed, so a released asset must not
      // depend on its bundle's memory.
      EXPECT_EQ(dynamic_cast<TextAsset*>(text.Get())->Text(), "Game = {}\n");
      // Released assets are held by LooseAssets until DestroyAll, which returns how many it
      // destroyed: the template and the text, 2.
      EXPECT_EQ(LooseAssets::DestroyAll(), 2u);
      EXPECT_FALSE(tpl);
    }
  }
}

TEST_F(BundleTest, DestroyingABundleDestroysItsAssets) {
  auto b = AssetBundle::LoadFromFile(WriteSampleBundle("sample.zbund").string());
  WeakRef<Asset> tex = b->LoadAsset("Icon", AssetClass::Texture);
  // The icon is already loaded when this request is made. Even so the request does not keep it
  // alive: once the bundle goes, it completes with null instead of a dangling pointer.
  AssetBundleRequest late = b->LoadAssetAsync("Icon", AssetClass::Texture);
  b.reset();
  EXPECT_FALSE(tex);
  engine.RunFrame();
  EXPECT_TRUE(late.IsDone());
  EXPECT_EQ(late.asset(), nullptr);
}

TEST_F(BundleTest, CorruptedEntryIsNoAssetWithOneLogLine) {
  std::string payload;
  for (int i = 0; i < 200; ++i) payload += char('a' + (i * 7) % 26);
  auto bytes = ReadAll(WriteZip(
      "crc.zbund",
      {{"index.json", R"({"assets": [{"name": "A", "class": "TextAsset", "entry": "assets/A"}]})"},
       {"assets/A", payload}}));
  const std::string name = "assets/A";
  // A zip entry starts with a local header of 30 fixed bytes followed by its name, so 30 bytes
  // before the name is where the header begins.
  size_t header = static_cast<size_t>(
      std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) - bytes.begin() - 30);
  // Bytes 28 and 29 of that header give the length of the extra field, low byte first; the entry's
  // data follows the name and that field.
  size_t extra = bytes[header + 28] | bytes[header + 29] << 8;
  // Changes the fifth byte of the entry's data. Header and directory stay as they were, so the
  // archive and its index still open and only reading this entry fails.
  bytes[header + 30 + name.size() + extra + 4] ^= 0x5a;

  auto zip = ZipArchive::OpenMemory(bytes);
  ASSERT_TRUE(zip);
  EXPECT_FALSE(zip->Read(name));
  auto b = AssetBundle::LoadFromMemory(bytes, "crc");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->LoadAsset("A", AssetClass::TextAsset), nullptr);
  ASSERT_EQ(log->Entries().size(), 1u);
  EXPECT_NE(log->Entries()[0].text.find("entry assets/A unreadable"), std::string::npos);
}

TEST_F(BundleTest, DamagedBundlesGiveNoBundleOrNoAssetAndOneLogLine) {
  const std::string okIndex =
      R"({"assets": [{"name": "A", "class": "TextAsset", "entry": "assets/A"}]})";
  fs::path good = WriteSampleBundle("good.zbund");
  std::vector<uint8_t> goodBytes = ReadAll(good);
  struct Case {
    const char* what;
    // Called when its case runs. The lambdas refer to okIndex, goodBytes and the fixture's folder,
    // so these must stay in place until the loop is done.
    std::function<std::vector<uint8_t>()> bytes;
    bool bundle;  // opens, but asset "A" is none
    const char* logged;
  } cases[] = {
      {"not a zip", [] { return Bytes("just some text, certainly no archive"); }, false,
       "not a bundle"},
      {"empty", [] { return std::vector<uint8_t>{}; }, false, "not a bundle"},
      {"truncated",
       [&] {
         // A zip keeps its directory at the end, so the first half alone cannot be opened as an
         // archive.
         return std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + goodBytes.size() / 2);
       },
       false, "not a bundle"},
      {"no index",
       [&] {
         return ReadAll(WriteZip("noindex.zbund", {{"assets/A", "a"}}));
       },
       false, "no index"},
      {"malformed index",
       [&] {
         return ReadAll(WriteZip("badjson.zbund", {{"index.json", "{\"assets\": [ "}}));
       },
       false, "index is not JSON"},
      {"index record without entry",
       [&] {
         // Faults in the index refuse the whole bundle at opening; they are not put off until the
         // asset is asked for.
         return ReadAll(
             WriteZip("noentry.zbund",
                      {{"index.json", R"({"assets": [{"name": "A", "class": "TextAsset"}]})"}}));
       },
       false, "lacks a name, class or entry"},
      {"unknown class",
       [&] {
         return ReadAll(WriteZip(
             "cls.zbund",
             {{"index.json", R"({"assets": [{"name": "A", "class": "Mesh", "entry": "A"}]})"}}));
       },
       false, "unknown class Mesh"},
      {"unsafe entry",
       [&] {
         return ReadAll(
             WriteZip("unsafe.zbund",
                      {{"index.json",
                        R"({"assets": [{"name": "A", "class": "TextAsset", "entry": "../x"}]})"}}));
       },
       false, "unsafe entry ../x"},
      {"index names a missing entry",
       [&] {
         // The index is well formed, so the bundle opens; that the entry is absent comes out only
         // when "A" is loaded.
         return ReadAll(WriteZip("missing.zbund", {{"index.json", okIndex}}));
       },
       true, "entry assets/A unreadable"},
      {"undecodable template",
       [&] {
         return ReadAll(WriteZip(
             "tpl.zbund",
             {{"index.json", R"({"assets": [{"name": "A", "class": "Template", "entry": "t"}]})"},
              {"t", "{\"name\": "}}));
       },
       true, "Template \"A\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log->Clear();
    std::vector<uint8_t> bytes = c.bytes();
    WriteAll(dir / "case.zbund", bytes);
    // Pass 0 opens the file, pass 1 the same bytes from memory; both must fail alike.
    for (int from = 0; from < 2; ++from) {
      log->Clear();
      auto b = from == 0 ? AssetBundle::LoadFromFile((dir / "case.zbund").string())
                         : AssetBundle::LoadFromMemory(bytes, "case");
      ASSERT_EQ(static_cast<bool>(b), c.bundle);
      if (b) {
        // The class has to match the index: asking for the template as a TextAsset would log a
        // missing asset, not the decoding fault this case is about.
        AssetClass cls = std::string(c.what) == "undecodable template" ? AssetClass::Template
                                                                       : AssetClass::TextAsset;
        EXPECT_EQ(b->LoadAsset("A", cls), nullptr);
      }
      // Counts opening and loading together, so a bundle that opens must log nothing until the
      // load fails.
      ASSERT_EQ(log->Entries().size(), 1u);
      EXPECT_NE(log->Entries()[0].text.find(c.logged), std::string::npos) << log->Entries()[0].text;
    }
  }
}

TEST_F(BundleTest, MissingFileIsNoBundle) {
  EXPECT_EQ(AssetBundle::LoadFromFile((dir / "absent.zbund").string()), nullptr);
  EXPECT_EQ(log->Count("absent.zbund"), 1);
}

TEST_F(BundleTest, AsyncBundleLoadsCompleteOnALaterFrame) {
  fs::path path = WriteSampleBundle("sample.zbund");
  AssetBundleCreateRequest fromFile = AssetBundle::LoadFromFileAsync(path.string());
  // The vector is a temporary, so the request cannot count on the caller keeping the bytes until
  // the next frame.
  AssetBundleCreateRequest fromMemory = AssetBundle::LoadFromMemoryAsync(ReadAll(path));
  AssetBundleCreateRequest broken = AssetBundle::LoadFromFileAsync((dir / "nope").string());
  EXPECT_FALSE(fromFile.IsDone() || fromMemory.IsDone() || broken.IsDone());
  engine.RunFrame();
  ASSERT_TRUE(fromFile.IsDone() && fromMemory.IsDone() && broken.IsDone());
  EXPECT_TRUE(fromFile.assetBundle());
  // Ownership moves to the caller, after which the request itself has no bundle to show.
  auto owned = fromMemory.TakeResult();
  ASSERT_TRUE(owned);
  EXPECT_EQ(fromMemory.assetBundle(), nullptr);
  EXPECT_TRUE(owned->LoadAsset("Bullet", AssetClass::Template));
  EXPECT_EQ(broken.assetBundle(), nullptr);
  EXPECT_EQ(log->Entries().size(), 1u);
}

}  // namespace
}  // namespace assettest
