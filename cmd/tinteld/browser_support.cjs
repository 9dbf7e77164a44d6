// What the browser tests share: tinteld on a free port, Debian's chromium
// driven by playwright-core, and a few looks at the page.
"use strict";
const { spawn, execFileSync } = require("child_process");
const net = require("net");

function fail(message) {
  console.error("FAIL: " + message);
  process.exitCode = 1;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, "127.0.0.1", () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
    s.on("error", reject);
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(url) {
  for (let i = 0; i < 200; i++) {
    try {
      const res = await fetch(url);
      if (res.ok) return;
    } catch (e) {}
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error("tinteld did not start at " + url);
}

// A tinteld with the given options on a port of its own.
async function serve(binary, ...options) {
  const port = await freePort();
  const start = () => spawn(binary, ["--bind", `127.0.0.1:${port}`, ...options], { stdio: ["ignore", "inherit", "inherit"] });
  return { port, base: `http://127.0.0.1:${port}`, start };
}

function launch(args) {
  let playwright;
  try {
    playwright = require("playwright-core");
  } catch (e) {
    throw new Error("playwright-core is not installed (scripts/deps test installs it)");
  }
  let chromiumPath;
  try {
    chromiumPath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  } catch (e) {
    throw new Error("chromium is not on PATH (scripts/deps test installs it)");
  }
  return playwright.chromium.launch({
    executablePath: chromiumPath,
    args: [...(args || []), ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [])],
  });
}

// axe-core's serious and critical findings on the page, but for the
// contrast of the tokens' colours, which are the styles' own.
async function axeFindings(page) {
  await page.addScriptTag({ content: require("axe-core").source });
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    const found = [];
    for (const v of result.violations) {
      if (v.impact !== "serious" && v.impact !== "critical") continue;
      const nodes = v.nodes.filter((n) => {
        if (v.id !== "color-contrast") return true;
        const el = document.querySelector(n.target[0]);
        return !(el && el.closest("#output"));
      });
      if (nodes.length) found.push(v.id + " (" + v.impact + ") at " + nodes.map((n) => n.target.join(" ")).join(", "));
    }
    return found;
  });
}

const idle = (page, timeout) =>
  page.waitForFunction(() => document.getElementById("busy").hidden, null, { timeout: timeout || 30000 });

// Sets the editor's text as a paste would: one input event.
const paste = (page, text) =>
  page.evaluate((t) => {
    const el = document.getElementById("text");
    el.value = t;
    el.dispatchEvent(new Event("input"));
  }, text);

// Runs `main` and reports how the test ended.
function run(main) {
  main().then(
    () => {
      if (!process.exitCode) console.log("ok");
    },
    (e) => {
      fail(e.message);
    }
  );
}

module.exports = { fail, freePort, sleep, waitFor, serve, launch, axeFindings, idle, paste, run };
