/*
 * Holds the analytics page as one string with its styles and script inside, so the server needs no
 * files on disk to show it. The script fetches the events and then the leaderboard as JSON,
 * rebuilds both table bodies and does so again on a timer or when the type filter changes. Event
 * types join the filter list as they are first seen. A failed fetch only changes the status line,
 * and the next timer tick tries again.
 */
#include "analytics_page.h"

namespace devserver {

// Returns the same string on each call, so callers may keep the reference.
const std::string& AnalyticsPage() {
  // The filter works in the browser: the script asks for /api/events without a type, so it chooses
  // among the newest 200 that the server sends by default. Option value 0 means all, because a
  // zero type skips the filter. Received times arrive in seconds and are multiplied by 1000 for
  // Date. Cells are filled through textContent, so markup inside an envelope shows as plain text.
  static const std::string page = R"HTML(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>vuzozez-devserver: analytics</title>
<style>
  body { font-family: sans-serif; margin: 1.5em; color: #222; }
  h1 { font-size: 1.3em; }
  h2 { font-size: 1.1em; margin-top: 1.5em; }
  table { border-collapse: collapse; width: 100%; }
  th, td { border-bottom: 1px solid #ddd; padding: 4px 8px; text-align: left; vertical-align: top; }
  th { background: #f3f3f3; }
  pre { margin: 0; white-space: pre-wrap; word-break: break-all; font-size: 0.85em; }
  #status { color: #777; font-size: 0.9em; }
</style>
</head>
<body>
<h1>Analytics received by this devserver</h1>
<p id="status">loading…</p>
<h2>Events</h2>
<label>Type: <select id="type">
  <option value="0">all</option>
</select></label>
<table id="events">
  <thead><tr><th>#</th><th>type</th><th>event</th><th>received</th><th>envelope</th></tr></thead>
  <tbody></tbody>
</table>
<h2>Leaderboard</h2>
<table id="leaderboard">
  <thead><tr><th>rank</th><th>player</th><th>score</th><th>level</th></tr></thead>
  <tbody></tbody>
</table>
<script>
"use strict";
const typeSelect = document.getElementById("type");
const known = new Set();

function cell(row, text, pre) {
  const td = document.createElement("td");
  if (pre) {
    const p = document.createElement("pre");
    p.textContent = text;
    td.appendChild(p);
  } else {
    td.textContent = text;
  }
  row.appendChild(td);
}

function noteType(type) {
  if (known.has(type)) return;
  known.add(type);
  const option = document.createElement("option");
  option.value = String(type);
  option.textContent = String(type);
  typeSelect.appendChild(option);
}

async function refresh() {
  try {
    const all = await (await fetch("/api/events")).json();
    all.forEach(e => e.envelope && noteType(e.envelope._type));
    const type = Number(typeSelect.value);
    const events = type ? all.filter(e => e.envelope && e.envelope._type === type) : all;
    const body = document.querySelector("#events tbody");
    body.replaceChildren();
    for (const e of events) {
      const row = document.createElement("tr");
      row.className = "event";
      const env = e.envelope || {};
      const param = env._param || {};
      cell(row, String(e.id));
      cell(row, String(env._type));
      cell(row, typeof param.event === "string" ? param.event : "");
      cell(row, new Date(e.received * 1000).toISOString());
      cell(row, JSON.stringify(env, null, 1), true);
      body.appendChild(row);
    }
    const board = await (await fetch("/api/leaderboard")).json();
    const lb = document.querySelector("#leaderboard tbody");
    lb.replaceChildren();
    for (const s of board) {
      const row = document.createElement("tr");
      row.className = "score";
      cell(row, String(s.rank));
      cell(row, s.uid);
      cell(row, s.score);
      cell(row, s.level);
      lb.appendChild(row);
    }
    document.getElementById("status").textContent =
      all.length + " events, " + board.length + " players; updated " + new Date().toISOString();
  } catch (err) {
    document.getElementById("status").textContent = "cannot reach the devserver: " + err;
  }
}

typeSelect.addEventListener("change", refresh);
refresh();
setInterval(refresh, 2000);
</script>
</body>
</html>
)HTML";
  return page;
}

}  // namespace devserver
