/*
 * Holds the dashboard as one string of markup, styles and script, which in the browser fills
 * itself from the JSON endpoints. The script builds its charts, loads everything once, then loops
 * in follow(): it asks /api/changes with the last version it saw and refreshes when the answer
 * differs. The refresh functions share the `state` object, which holds that version, the event
 * page being shown and the profile reports kept so far. A failed request in the loop shows a
 * message and is tried again after 2 seconds.
 */
#include "dashboard_page.h"

namespace devserver {

// The string is built on the first call and lives until the program ends; C++ makes that
// initialization happen once even when several worker threads arrive together. Callers share it by
// const reference, so nothing about a single request can be put into it. Everything that varies
// has to come through the endpoints the script calls: /api/stats, /api/events, /api/leaderboard,
// /api/profile and /api/changes. A field renamed in their JSON must be renamed in the script too,
// since the compiler checks nothing inside the string.
const std::string& DashboardPage() {
  // In this raw string quotes and backslashes need no escaping, but the closing parenthesis, HTML
  // and a quote in a row would end it. PHASES and COLORS are matched by index, 13 each, and the
  // budget line is the dataset after them, so a new phase needs a color too. makeCharts runs
  // before the first refresh; without Chart.js `charts` stays empty, and the refresh functions
  // skip drawing but still fill the tables and filters. Reported values enter the page through
  // textContent, so markup in a player id shows as plain text; keep it that way.
  static const std::string page = R"HTML(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>vuzozez-devserver: dashboard</title>
<style>
  body { font-family: sans-serif; margin: 1.2em 1.5em; color: #222; background: #fafafa; }
  h1 { font-size: 1.3em; margin: 0 0 .2em; }
  h2 { font-size: 1.05em; margin: 1.4em 0 .5em; }
  #status { color: #666; font-size: .9em; }
  .grid { display: grid; grid-template-columns: repeat(auto-fit, minmax(420px, 1fr)); gap: 1em; }
  .card { background: #fff; border: 1px solid #ddd; border-radius: 6px; padding: .7em; }
  .card canvas { width: 100%; height: 240px; }
  .wide canvas { height: 280px; }
  table { border-collapse: collapse; width: 100%; background: #fff; font-size: .9em; }
  th, td { border-bottom: 1px solid #e4e4e4; padding: 3px 8px; text-align: left; vertical-align: top; }
  th { background: #f0f0f0; }
  tr.event { cursor: pointer; }
  tr.event:hover { background: #f4f8ff; }
  tr.detail pre { margin: 0; white-space: pre-wrap; word-break: break-all; font-size: .85em; }
  .note { color: #777; font-size: .9em; }
  .bar { margin: .5em 0; display: flex; gap: .8em; align-items: center; flex-wrap: wrap; }
  .mono { font-family: monospace; }
</style>
</head>
<body>
<h1>VuzOzez dashboard</h1>
<p id="status">loading…</p>
<p id="nocharts" class="note" hidden>No charts: Chart.js is not installed (Debian's libjs-chart.js).</p>

<h2>Frame profile</h2>
<p id="profile-note" class="note">No profile reports yet: run the game with
  <span class="mono">--profile http://HOST:PORT/profile</span> (<span class="mono">make run</span> does).</p>
<div class="grid">
  <div class="card wide"><canvas id="profile-chart"></canvas></div>
  <div class="card">
    <div id="profile-latest" class="note"></div>
    <table id="slowest">
      <thead><tr><th>second</th><th>slowest frame</th><th>total ms</th><th>largest phases</th></tr></thead>
      <tbody></tbody>
    </table>
    <table id="objects">
      <thead><tr><th>live objects</th><th>now</th><th>change in 10 s</th></tr></thead>
      <tbody></tbody>
    </table>
  </div>
</div>

<h2>Traffic</h2>
<div class="grid">
  <div class="card"><canvas id="per-minute"></canvas></div>
  <div class="card"><canvas id="scores-chart"></canvas></div>
  <div class="card"><canvas id="names-chart"></canvas></div>
  <div class="card"><canvas id="players-chart"></canvas></div>
</div>

<h2>Events</h2>
<div class="bar">
  <label>Type <select id="type"><option value="">all</option></select></label>
  <label>Event <select id="name"><option value="">all</option></select></label>
  <label>Player <select id="player"><option value="">all</option></select></label>
  <button id="newest">Newest</button>
  <button id="older">Older ›</button>
  <span id="page" class="note"></span>
</div>
<table id="events">
  <thead><tr><th>#</th><th>received</th><th>type</th><th>event</th><th>player</th><th>parameters</th></tr></thead>
  <tbody></tbody>
</table>

<h2>Leaderboard</h2>
<table id="leaderboard">
  <thead><tr><th>rank</th><th>player</th><th>score</th><th>level</th></tr></thead>
  <tbody></tbody>
</table>

<script src="/static/chart.js"></script>
<script>
"use strict";
const $ = id => document.getElementById(id);
const PAGE = 200;
const PHASES = ["input", "fixed", "queue", "update", "routines", "tweens", "late", "gui",
                "render", "end", "destroy", "gc", "present"];
const COLORS = ["#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f", "#edc948", "#b07aa1",
                "#ff9da7", "#9c755f", "#bab0ac", "#86bcb6", "#d37295", "#8cd17d"];
const charts = {};
const state = { version: 0, before: 0, pageIds: [], profileSince: 0, reports: [] };

function clock(seconds) { return new Date(seconds * 1000).toLocaleTimeString(); }
function shortId(id) { return id.length > 10 ? id.slice(0, 8) + "…" : id; }
function cell(row, text, title) {
  const td = document.createElement("td");
  td.textContent = text;
  if (title) td.title = title;
  row.appendChild(td);
  return td;
}
function shortParams(param) {
  const parts = [];
  for (const [k, v] of Object.entries(param || {}))
    if (k !== "event") parts.push(k + "=" + (typeof v === "object" ? JSON.stringify(v) : v));
  const text = parts.join(" ");
  return text.length > 90 ? text.slice(0, 89) + "…" : text;
}
function fillSelect(select, values, label) {
  const chosen = select.value;
  const have = new Set(Array.from(select.options).map(o => o.value));
  for (const v of values) {
    const key = String(v);
    if (have.has(key)) continue;
    const o = document.createElement("option");
    o.value = key;
    o.textContent = label ? label(key) : key;
    select.appendChild(o);
  }
  select.value = chosen;
}

function makeCharts() {
  if (typeof Chart === "undefined") { $("nocharts").hidden = false; return; }
  Chart.defaults.animation = false;
  Chart.defaults.maintainAspectRatio = false;
  const title = text => ({ title: { display: true, text } });
  charts.profile = new Chart($("profile-chart"), {
    type: "bar",
    data: { labels: [], datasets: PHASES.map((p, i) => ({ label: p, data: [], backgroundColor: COLORS[i], stack: "frame" }))
      .concat([{ type: "line", label: "16.7 ms budget", data: [], borderColor: "#c00", borderDash: [6, 4],
                 pointRadius: 0, stack: "budget" }]) },
    options: { plugins: title("time per frame by phase (mean of each second, ms)"),
               scales: { x: { stacked: true }, y: { stacked: true, beginAtZero: true } } }
  });
  charts.perMinute = new Chart($("per-minute"), {
    type: "bar", data: { labels: [], datasets: [] },
    options: { plugins: title("events per minute by type"),
               scales: { x: { stacked: true }, y: { stacked: true, beginAtZero: true } } }
  });
  charts.scores = new Chart($("scores-chart"), {
    type: "line",
    data: { labels: [], datasets: [{ label: "score", data: [], borderColor: "#4e79a7", backgroundColor: "#4e79a7",
                                     showLine: false, pointRadius: 3 }] },
    options: { plugins: title("scores over time"), scales: { y: { beginAtZero: true } } }
  });
  charts.names = new Chart($("names-chart"), {
    type: "bar", data: { labels: [], datasets: [{ label: "events", data: [], backgroundColor: "#59a14f" }] },
    options: { indexAxis: "y", plugins: title("events per name") }
  });
  charts.players = new Chart($("players-chart"), {
    type: "bar", data: { labels: [], datasets: [{ label: "events", data: [], backgroundColor: "#f28e2b" }] },
    options: { indexAxis: "y", plugins: title("events per player") }
  });
}

async function getJson(url) {
  const res = await fetch(url);
  if (!res.ok) throw new Error(url + ": " + res.status);
  return res.json();
}

async function refreshStats() {
  const s = await getJson("/api/stats");
  $("status").textContent = s.events + " events, " + s.players + " players; updated " + new Date().toLocaleTimeString();
  fillSelect($("type"), [...new Set(s.perMinute.map(r => r.type))].sort((a, b) => a - b));
  fillSelect($("name"), s.names.map(n => n.name).filter(n => n));
  fillSelect($("player"), s.byPlayer.map(p => p.uid).filter(u => u), shortId);
  if (!charts.perMinute) return;
  const minutes = [...new Set(s.perMinute.map(r => r.minute))].sort((a, b) => a - b);
  const types = [...new Set(s.perMinute.map(r => r.type))].sort((a, b) => a - b);
  charts.perMinute.data.labels = minutes.map(m => new Date(m * 60000).toLocaleTimeString([], { hour: "2-digit", minute: "2-digit" }));
  charts.perMinute.data.datasets = types.map((t, i) => ({
    label: "type " + t, backgroundColor: COLORS[i % COLORS.length],
    data: minutes.map(m => (s.perMinute.find(r => r.minute === m && r.type === t) || { count: 0 }).count)
  }));
  charts.perMinute.update();
  charts.scores.data.labels = s.scores.map(r => clock(r.received));
  charts.scores.data.datasets[0].data = s.scores.map(r => Number(r.score));
  charts.scores.update();
  charts.names.data.labels = s.names.map(n => n.name || "(none)");
  charts.names.data.datasets[0].data = s.names.map(n => n.count);
  charts.names.update();
  charts.players.data.labels = s.byPlayer.map(p => shortId(p.uid || "(none)"));
  charts.players.data.datasets[0].data = s.byPlayer.map(p => p.count);
  charts.players.update();
}

async function refreshEvents() {
  const q = new URLSearchParams({ limit: String(PAGE) });
  for (const f of ["type", "name", "player"]) if ($(f).value) q.set(f, $(f).value);
  if (state.before) q.set("before", String(state.before));
  const events = await getJson("/api/events?" + q);
  const body = document.querySelector("#events tbody");
  body.replaceChildren();
  for (const e of events) {
    const env = e.envelope || {};
    const param = env._param || {};
    const user = env._user || {};
    const row = document.createElement("tr");
    row.className = "event";
    cell(row, String(e.id));
    cell(row, clock(e.received));
    cell(row, String(env._type));
    cell(row, typeof param.event === "string" ? param.event : "");
    cell(row, shortId(String(user.uid || "")), user.uid);
    cell(row, shortParams(param));
    row.addEventListener("click", () => {
      const next = row.nextElementSibling;
      if (next && next.className === "detail") { next.remove(); return; }
      const detail = document.createElement("tr");
      detail.className = "detail";
      const td = document.createElement("td");
      td.colSpan = 6;
      const pre = document.createElement("pre");
      pre.textContent = JSON.stringify(env, null, 1);
      td.appendChild(pre);
      detail.appendChild(td);
      row.after(detail);
    });
    body.appendChild(row);
  }
  state.pageIds = events.map(e => e.id);
  $("older").disabled = events.length < PAGE;
  $("newest").disabled = !state.before;
  $("page").textContent = events.length
    ? (state.before ? "older events " : "newest events ") + "#" + events[events.length - 1].id + "–#" + events[0].id
    : "no events match";
}

async function refreshBoard() {
  const board = await getJson("/api/leaderboard");
  const body = document.querySelector("#leaderboard tbody");
  body.replaceChildren();
  for (const s of board) {
    const row = document.createElement("tr");
    row.className = "score";
    cell(row, String(s.rank));
    cell(row, shortId(s.uid), s.uid);
    cell(row, s.score);
    cell(row, s.level);
    body.appendChild(row);
  }
}

async function refreshProfile() {
  const fresh = await getJson("/api/profile?since=" + state.profileSince);
  if (!fresh.length) return;
  state.profileSince = fresh[fresh.length - 1].seq;
  state.reports = state.reports.concat(fresh).slice(-120);
  const reports = state.reports;
  const last = reports[reports.length - 1].report;
  $("profile-note").hidden = true;
  $("profile-latest").textContent = "last second: " + last.frames + " frames, median " + last.total.median +
    " ms, p99 " + last.total.p99 + " ms, max " + last.total.max + " ms; Lua " + Math.round(last.luaKiB) + " KiB";
  if (charts.profile) {
    charts.profile.data.labels = reports.map(r => String(Math.round(r.report.time)) + " s");
    PHASES.forEach((p, i) => {
      charts.profile.data.datasets[i].data = reports.map(r => (r.report.phases[p] || { mean: 0 }).mean);
    });
    charts.profile.data.datasets[PHASES.length].data = reports.map(() => 16.7);
    charts.profile.update();
  }
  const slow = document.querySelector("#slowest tbody");
  slow.replaceChildren();
  for (const r of reports.slice(-8).reverse()) {
    const s = r.report.slowest;
    const top = Object.entries(s.phases).sort((a, b) => b[1] - a[1]).slice(0, 3)
      .map(([name, ms]) => name + " " + ms.toFixed(2));
    const row = document.createElement("tr");
    cell(row, String(Math.round(r.report.time)) + " s");
    cell(row, "#" + s.frame);
    cell(row, s.total.toFixed(2));
    cell(row, top.join(", "));
    slow.appendChild(row);
  }
  const earlier = reports.length > 10 ? reports[reports.length - 11].report.objects : null;
  const before = earlier ? Object.fromEntries(earlier) : null;
  const objects = document.querySelector("#objects tbody");
  objects.replaceChildren();
  for (const [name, count] of (last.objects || []).slice(0, 12)) {
    const row = document.createElement("tr");
    cell(row, name);
    cell(row, String(count));
    const delta = before ? count - (before[name] || 0) : 0;
    cell(row, before ? (delta > 0 ? "+" : "") + delta : "");
    objects.appendChild(row);
  }
}

async function refreshAll() {
  await Promise.all([refreshStats(), refreshBoard(), refreshProfile(),
                     state.before ? Promise.resolve() : refreshEvents()]);
}

async function follow() {
  for (;;) {
    try {
      const change = await getJson("/api/changes?since=" + state.version);
      if (change.version !== state.version) {
        state.version = change.version;
        await refreshAll();
      }
    } catch (err) {
      $("status").textContent = "cannot reach the devserver: " + err;
      await new Promise(done => setTimeout(done, 2000));
    }
  }
}

for (const f of ["type", "name", "player"])
  $(f).addEventListener("change", () => { state.before = 0; refreshEvents(); });
$("older").addEventListener("click", () => {
  if (!state.pageIds.length) return;
  state.before = state.pageIds[state.pageIds.length - 1];
  refreshEvents();
});
$("newest").addEventListener("click", () => { state.before = 0; refreshEvents(); });

makeCharts();
refreshAll().catch(err => { $("status").textContent = "cannot reach the devserver: " + err; })
  .finally(follow);
</script>
</body>
</html>
)HTML";
  // How the script pages and compares: `before` = 0 means the newest events, and Older sets it to
  // the smallest id shown, so a page of #450 to #251 is followed by ids below 251. While an older
  // page is open, live refreshes leave the event table alone so that it does not move under the
  // reader. The last 120 profile reports are kept; the object table compares the newest with the
  // one ten before it, so of 25 reports it takes indexes 24 and 14, and with fewer than 11 the
  // change column stays blank.
  return page;
}

}  // namespace devserver
