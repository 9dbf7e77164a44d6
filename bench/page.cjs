// Times the page as a user meets it in Chromium: the longest main-thread task
// while a 1 MB text of many lines and one of a single line are rendered and
// after a key press in them, and, for large pastes, when the reply has
// arrived, when the first screen of the result shows, when the page is idle
// again, its longest task and what the renderer process holds at the end;
// then, with the result scrolled to its end, what one key press at the
// start of the text costs: the time until the page is idle, its long tasks,
// the time from the key to the next frame, and the frame's elements before
// and after.
//
//     node bench/page.cjs TINTELD [--static DIR] [--sizes 5,20] [--skip-1mb] [--no-key]
//
// --static DIR serves the page's script and style sheet from DIR instead of
// the program's own, so that two versions of the page are timed against the
// same server. Needs playwright-core and chromium (scripts/deps test).
"use strict";
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const playwright = require("playwright-core");
const { freePort, sleep, paste } = require("../cmd/tinteld/browser_support.cjs");

const args = process.argv.slice(2);
const binary = args[0];
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  return i < 0 ? dflt : args[i + 1];
};
const staticDir = opt("--static", null);
const sizes = opt("--sizes", "5,20").split(",").filter(Boolean).map(Number);
const skip1mb = args.includes("--skip-1mb");
const noKey = args.includes("--no-key");

function manyLines(bytes) {
  const unit = "def greet(name, count=N):\n    \"\"\"Say hello.\"\"\"\n    return {'name': name, 'n': count}  # done\n\n";
  const parts = [];
  let n = 0;
  for (let i = 0; n < bytes; i++) {
    const u = unit.replace("N", i);
    parts.push(u);
    n += u.length;
  }
  return parts.join("");
}

function oneLineJS(bytes) {
  const parts = [];
  let n = 0;
  for (let i = 0; n < bytes; i++) {
    const u = `var a${i}=function(b,c){return b+c*0x1f||"s${i}";};`;
    parts.push(u);
    n += u.length;
  }
  return parts.join("") + "\n";
}

function oneLineJSON(bytes) {
  const parts = [];
  let n = 0;
  for (let i = 0; n < bytes; i++) {
    const u = `"k${i}":[1,2.5,"str",true,null],`;
    parts.push(u);
    n += u.length;
  }
  return "{" + parts.join("") + '"end":0}\n';
}

// Resident memory of the browser's renderer processes, in MB.
function rendererMB(browserPid) {
  const children = {};
  for (const d of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      (children[ppid] = children[ppid] || []).push(Number(d));
    } catch (e) {}
  }
  let most = 0;
  const walk = (pid) => {
    for (const c of children[pid] || []) {
      try {
        const cmd = fs.readFileSync(`/proc/${c}/cmdline`, "utf8");
        if (cmd.includes("--type=renderer")) {
          const rss = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${c}/status`, "utf8"));
          if (rss) most = Math.max(most, Number(rss[1]) / 1024);
        }
      } catch (e) {}
      walk(c);
    }
  };
  walk(browserPid);
  return Math.round(most);
}

const watchLongTasks = (page) =>
  page.evaluate(() => {
    window.longTasks = [];
    window.longTaskEnd = 0;
    if (window.longTaskObserver) window.longTaskObserver.disconnect();
    window.longTaskObserver = new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        window.longTasks.push(e.duration);
        window.longTaskEnd = Math.max(window.longTaskEnd, e.startTime + e.duration);
      }
    });
    window.longTaskObserver.observe({ type: "longtask" });
  });
const longest = (page) => page.evaluate(() => Math.round(Math.max(0, ...window.longTasks)));
const idle = (page, ms) =>
  page.waitForFunction(() => document.getElementById("busy").hidden, null, { timeout: ms, polling: 100 });

// Waits until the busy ring is gone and no long task has ended for `quiet`
// ms; gives the page's clock at the end of the last of them (or when the
// ring went, if that was later).
async function settled(page, quiet, ms) {
  const limit = Date.now() + ms;
  let ringGone = null;
  while (Date.now() < limit) {
    const s = await page.evaluate(() => ({ now: performance.now(), end: window.longTaskEnd || 0,
      busy: !document.getElementById("busy").hidden }));
    if (s.busy) ringGone = null;
    else if (ringGone === null) ringGone = s.now;
    if (ringGone !== null && s.now - Math.max(s.end, ringGone) >= quiet) return Math.max(s.end, ringGone);
    await sleep(100);
  }
  return null;
}

// The elements of the result's frame and the blocks or segments that hold some.
const frameElements = (page) =>
  page.evaluate(() => {
    const doc = document.querySelector("#output iframe").contentDocument;
    const pre = doc.querySelector("pre");
    let units = 0, filled = 0;
    for (const div of pre.children) {
      // A row of a long line's segments, or a block of lines.
      const row = div.firstElementChild && div.firstElementChild.style.display === "inline-block";
      for (const el of row ? div.children : [div]) {
        units++;
        if (el.firstChild) filled++;
      }
    }
    return { elements: doc.getElementsByTagName("*").length, units, filled };
  });

// Scrolls the result to its end and waits until its last part is filled.
const scrollToEnd = (page) =>
  page.evaluate(async () => {
    const doc = document.querySelector("#output iframe").contentDocument;
    const pane = doc.scrollingElement;
    const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    for (let round = 0; round < 50; round++) {
      pane.scrollTop = pane.scrollHeight;
      await frames();
      const last = doc.querySelector("pre").lastElementChild;
      if (last && last.firstChild && pane.scrollTop + pane.clientHeight >= pane.scrollHeight - 1) return true;
    }
    return false;
  });

// One key at the start of a large text whose result is scrolled to its end.
async function keyAfterScroll(page, name) {
  if (!(await scrollToEnd(page))) console.log(`${name}: the end of the result was not filled`);
  await watchLongTasks(page);
  await settled(page, 1000, 120000);
  const before = await frameElements(page);
  await watchLongTasks(page);
  await page.evaluate(() => {
    const text = document.getElementById("text");
    text.focus();
    text.setSelectionRange(0, 0);
    window.keyFrame = null;
    text.addEventListener("keydown", () => {
      const at = performance.now();
      window.keyAt = at;
      requestAnimationFrame(() => (window.keyFrame = performance.now() - at));
    }, { once: true });
  });
  await page.keyboard.type("z");
  await page.waitForFunction(() => !document.getElementById("busy").hidden, null, { polling: 50, timeout: 10000 })
    .catch(() => {});
  const end = await settled(page, 2000, 300000);
  const tasks = await page.evaluate(() => window.longTasks);
  const after = await frameElements(page);
  const { keyAt, keyFrame } = await page.evaluate(() => ({ keyAt: window.keyAt, keyFrame: window.keyFrame }));
  const sum = tasks.reduce((a, b) => a + b, 0);
  const fmt = (f) => `${f.elements} elements, ${f.filled} of ${f.units} parts filled`;
  console.log(`${name}, scrolled to its end, one key at the start: idle after ` +
    (end === null ? "never" : ((end - keyAt) / 1000).toFixed(1) + " s") +
    `, ${tasks.length} long tasks summing ${(sum / 1000).toFixed(1)} s (longest ${Math.round(Math.max(0, ...tasks))} ms), ` +
    `key to frame ${keyFrame === null ? "never" : Math.round(keyFrame) + " ms"}; before ${fmt(before)}, after ${fmt(after)}`);
}

// Whether the text under the top left corner of the result is painted.
const firstScreen = () => {
  const out = document.getElementById("output");
  const r = out.getBoundingClientRect();
  const frame = out.querySelector("iframe");
  const doc = frame ? frame.contentDocument : document;
  const el = frame ? doc.elementFromPoint(30, 25) : document.elementFromPoint(r.left + 30, r.top + 25);
  if (!el || !el.closest("pre") || el.tagName === "PRE") return false;
  return el.textContent.length > 0;
};

async function main() {
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const server = spawn(binary, ["--bind", `127.0.0.1:${port}`], { stdio: ["ignore", "ignore", "inherit"] });
  const chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const browser = await playwright.chromium.launch({
    executablePath: chromium,
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  try {
    for (let i = 0; i < 200; i++) {
      try {
        if ((await fetch(base + "/")).ok) break;
      } catch (e) {}
      await sleep(50);
    }
    const newPage = async () => {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
      const page = await context.newPage();
      page.on("pageerror", (e) => console.log("script error on the page: " + e.message));
      if (staticDir) {
        for (const f of ["tinteld.js", "tinteld.css"]) {
          await page.route(`**/static/${f}*`, (route) =>
            route.fulfill({ body: fs.readFileSync(path.join(staticDir, f)), contentType: f.endsWith(".js") ? "text/javascript" : "text/css" })
          );
        }
      }
      await page.goto(base + "/");
      return page;
    };

    if (!skip1mb) {
      for (const [name, language, text] of [
        ["1 MB, many lines", "Python", manyLines(1e6)],
        ["1 MB, one line of JavaScript", "JavaScript", oneLineJS(1e6)],
        ["1 MB, one line of JSON", "JSON", oneLineJSON(1e6)],
      ]) {
        const page = await newPage();
        await page.selectOption("#language", language);
        await idle(page, 60000);
        await watchLongTasks(page);
        const t0 = Date.now();
        await paste(page, text);
        await page.waitForFunction(() => !document.getElementById("busy").hidden, null, { polling: 50 });
        await idle(page, 300000);
        const pasteMs = Date.now() - t0;
        const pasteLongest = await longest(page);
        await sleep(300);
        await watchLongTasks(page);
        await page.click("#text");
        await page.keyboard.press("Control+Home");
        await page.keyboard.type("z");
        await page.waitForFunction(() => !document.getElementById("busy").hidden, null, { polling: 50 });
        await idle(page, 300000);
        await sleep(500);
        console.log(`${name}: paste to idle ${pasteMs} ms, longest task ${pasteLongest} ms; ` +
          `after a key press longest task ${await longest(page)} ms`);
        await page.context().close();
      }
    }

    for (const mb of sizes) {
      const page = await newPage();
      await page.selectOption("#language", "Python");
      await idle(page, 60000);
      let replied = null;
      page.on("requestfinished", (r) => {
        if (r.url().endsWith("/api/render") && replied === null) replied = Date.now();
      });
      const text = manyLines(mb * 1e6);
      await watchLongTasks(page);
      const t0 = Date.now();
      await paste(page, text);
      let first = null, done = null, note = "";
      const limit = t0 + 240000;
      while (Date.now() < limit) {
        const state = await page
          .evaluate(
            (f) => ({ painted: f && eval(f)(), busy: !document.getElementById("busy").hidden,
              error: document.getElementById("error").hidden ? "" : document.getElementById("error").textContent }),
            // Once the first screen showed, only the busy state is asked for.
            first === null ? "(" + firstScreen.toString() + ")" : ""
          )
          .catch((e) => ({ failed: e.message }));
        if (state.failed) {
          note = "page failed: " + state.failed;
          break;
        }
        if (replied && first === null && state.painted) first = Date.now();
        if (replied && !state.busy) {
          done = Date.now();
          note = state.error;
          break;
        }
        await sleep(100);
      }
      const s = (t) => (t === null ? "never" : ((t - t0) / 1000).toFixed(1) + " s");
      console.log(`${mb} MB paste: reply at ${s(replied)}, first screen at ${s(first)}` +
        ` (${first && replied ? ((first - replied) / 1000).toFixed(1) + " s after the reply" : "-"}), idle at ${s(done)}` +
        `, longest task ${await longest(page)} ms` + (note ? `; banner: ${note}` : "") + `; renderer ${rendererMB(process.pid)} MB`);
      if (!noKey && done !== null && !note) await keyAfterScroll(page, `${mb} MB`);
      await page.context().close();
    }
  } finally {
    await browser.close();
    server.kill("SIGTERM");
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
