// The page in a real headless browser while the service asks it to wait
// and while the user types: an edit or a style taken back during a wait
// sends nothing and keeps the wait; a wait longer than a timer can hold is
// waited out; neither the busy ring, the language note nor the banner moves
// the panes, at 1280 and at 390 px; and a message with a very long word
// wraps inside the banner, which stays readable by keyboard and axe-core.
// Usage: node browser_steady_test.cjs <tinteld> <folder for the screenshots>
"use strict";
const path = require("path");
const { fail, sleep, waitFor, serve, launch, axeFindings, idle, paste, run } = require("./browser_support.cjs");

const WIDE = { width: 1280, height: 720 };
const NARROW = { width: 390, height: 844 };
const DAY = 24 * 3600 * 1000;
const NONE = "No language recognised: choose one from the Language list.";

// A page of its own, with the render calls and probes it makes counted.
async function open(browser, base, viewport, clock) {
  const page = await browser.newPage({ viewport, deviceScaleFactor: 1 });
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.renders = [];
  page.probes = [];
  page.on("request", (r) => {
    const at = new URL(r.url()).pathname;
    if (at === "/api/render") page.renders.push(Date.now());
    if (at === "/static/favicon.svg") page.probes.push(Date.now());
  });
  if (clock) await page.clock.install();
  await page.goto(base + "/");
  await idle(page);
  return page;
}

async function close(page, what) {
  if (page.errors.length) fail(`${what}: script errors: ` + page.errors.join("; "));
  await page.close();
}

const shows = (page, needle) =>
  page.frameLocator("#output iframe").locator("pre", { hasText: needle }).waitFor({ timeout: 10000 });

const banner = (page) => page.$eval("#error", (el) => (el.hidden ? null : el.textContent));
const bannerShown = (page) => page.locator("#error:not([hidden])").waitFor({ timeout: 10000 });

// A refusal that passes, as a proxy's rate limit or the service short of memory gives it.
const refusal = (status, retryAfter, message) => (route) =>
  route.fulfill({
    status,
    headers: retryAfter === null ? {} : { "Retry-After": retryAfter },
    contentType: status === 503 ? "application/json" : "text/html",
    body: status === 503 ? JSON.stringify({ error: message || "not enough memory to render this text now" })
      : "<html><head><title>429 Too Many Requests</title></head></html>",
  });

// Types a first text and waits for its result: the one an edit is taken back to.
async function rendered(page, text) {
  await page.click("#text");
  await page.keyboard.type(text);
  await shows(page, text.trim());
  await idle(page);
  page.renders.length = 0;
  page.probes.length = 0;
}

// A change taken back during a Retry-After leaves the text as its result
// on screen shows it: nothing to send, and the service still refuses, so
// the wait, its probe and its banner stay.
async function takenBack(browser, base) {
  const ways = {
    "an edit": [(page) => page.keyboard.type("x"), (page) => page.keyboard.press("Backspace")],
    "a style": [(page) => page.selectOption("#style", "monokai"), (page) => page.selectOption("#style", "monokailight")],
  };
  for (const [status, way] of [[429, "an edit"], [503, "an edit"], [429, "a style"], [503, "a style"]]) {
    const what = `${way} taken back during a ${status} that asked for 60 s`;
    const [change, back] = ways[way];
    const page = await open(browser, base, WIDE);
    await rendered(page, "a = 1\n");
    await page.route("**/api/render", refusal(status, "60"));
    await change(page);
    await bannerShown(page);
    // Past the editor's pause before it renders, each time.
    for (let i = 0; i < 2; i++) {
      await back(page);
      await sleep(600);
      await change(page);
      await sleep(600);
    }
    if (page.renders.length !== 1 || page.probes.length)
      fail(`${what}: ${page.renders.length} renders and ${page.probes.length} probes, not the first render alone`);
    const said = await banner(page);
    if (!said || !said.includes("tries again in 60 seconds")) fail(`${what}: the banner reads ${JSON.stringify(said)}`);
    await close(page, what);
  }
}

// A Retry-After longer than a timer can hold (2^31 ms, some 25 days), in
// seconds or as a date: the page waits for it, then probes once.
async function longWaits(browser, base) {
  for (const [status, wait, asDate] of [[429, 2147484000, false], [503, 3000000000, false], [429, 30 * DAY, true]]) {
    const page = await open(browser, base, WIDE, true);
    await rendered(page, "b = 2\n");
    // A date counts from now: made just before it is sent.
    const retryAfter = asDate ? new Date(Date.now() + wait).toUTCString() : String(wait / 1000);
    const what = `a ${status} with Retry-After: ${retryAfter}`;
    await page.route("**/api/render", refusal(status, retryAfter));
    await page.keyboard.type("x");
    await bannerShown(page);
    // A timer that fires at once probes within a few milliseconds, and again after each refusal.
    await sleep(500);
    await page.clock.runFor(wait - 60000);
    await sleep(300);
    if (page.renders.length !== 1 || page.probes.length)
      fail(`${what}: ${page.renders.length} renders and ${page.probes.length} probes a minute before the wait ends`);
    await page.clock.runFor(120000);
    for (let i = 0; i < 100 && page.renders.length < 2; i++) await sleep(50);
    await sleep(300);
    if (page.probes.length !== 1 || page.renders.length !== 2)
      fail(`${what}: ${page.probes.length} probes and ${page.renders.length - 1} renders once the wait is over, not one each`);
    if (!(await banner(page))) fail(`${what}: no banner while the service still refuses`);
    await close(page, what);
  }
}

// Records, each frame, where the panes are, and whether the ring and the banner showed.
const watchPanes = (page) =>
  page.evaluate(() => {
    const seen = (window.seen = { places: new Set(), busy: false, banner: false, on: true });
    const place = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return `${id} ${r.width}×${r.height} at ${r.left},${r.top}`;
    };
    (function frame() {
      seen.places.add(place("text") + ", " + place("output"));
      seen.busy = seen.busy || !document.getElementById("busy").hidden;
      seen.banner = seen.banner || !document.getElementById("error").hidden;
      if (seen.on) requestAnimationFrame(frame);
    })();
  });
const panesSeen = (page) =>
  page.evaluate(() => {
    window.seen.on = false;
    return { places: [...window.seen.places], busy: window.seen.busy, banner: window.seen.banner };
  });

// Typing with "(automatic)" and a text no analyser knows: renders that take
// a while, notes that come and go, and a rate limit without Retry-After,
// which the page meets with each edit. The panes stay where they are.
async function stillPanes(browser, base, outDir) {
  for (const viewport of [WIDE, NARROW]) {
    const what = `at ${viewport.width} px`;
    const page = await open(browser, base, viewport);
    await rendered(page, "hello there\n");
    await watchPanes(page);
    await page.route("**/api/render", async (route) => {
      await sleep(300);
      await route.continue().catch(() => {});
    });
    for (let i = 0; i < 3; i++) {
      await page.keyboard.type("ab");
      await sleep(700);
    }
    await idle(page);
    for (const [text, note] of [["#!/bin/bash\necho hi\n", "Language: Bash"], ["", ""], ["hello again\n", NONE]]) {
      await paste(page, text);
      await page.waitForFunction((n) => document.getElementById("detected").textContent === n &&
        document.getElementById("busy").hidden, note);
    }
    await page.unroute("**/api/render");
    await page.route("**/api/render", refusal(429, null));
    await page.click("#text");
    for (let i = 0; i < 3; i++) {
      await page.keyboard.type("cd");
      await sleep(700);
    }
    await bannerShown(page);
    await idle(page);
    const seen = await panesSeen(page);
    if (!seen.busy || !seen.banner) fail(`${what}: the ring or the banner never showed: ` + JSON.stringify(seen));
    if (seen.places.length !== 1) fail(`${what}: the panes moved while the user typed: ` + seen.places.join("; "));
    const [err, editor] = await Promise.all(["#error", "#text"].map((sel) => page.$eval(sel, (el) => el.getBoundingClientRect().toJSON())));
    const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
      Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
    if (overlap(err, editor)) fail(`${what}: the banner covers the editor`);
    // The result kept while the service is away is in sight.
    const first = await page.evaluate(() => {
      const frame = document.querySelector("#output iframe"), at = frame.getBoundingClientRect();
      const r = frame.contentDocument.querySelector("pre").getBoundingClientRect();
      return { left: at.left + r.left, right: at.left + r.right, top: at.top + r.top, bottom: at.top + r.top + 20 };
    });
    if (overlap(err, first)) fail(`${what}: the banner covers the result kept while the service is away`);
    await page.screenshot({ path: path.join(outDir, `tinteld-steady-${viewport.width}.png`) });
    // The banner is read out and passed over by Tab, which goes from the editor to the result.
    const findings = await axeFindings(page);
    if (findings.length) fail(`${what}, axe-core with the banner shown: ` + findings.join("; "));
    await page.focus("#text");
    await page.keyboard.press("Tab");
    const next = await page.evaluate(() => document.activeElement.tagName);
    if (next !== "IFRAME") fail(`${what}: Tab from the editor goes to ${next} with the banner shown`);
    await close(page, what);
  }
}

// A message with a word longer than the pane is wide: the banner breaks it,
// the page is no wider than the screen, and a banner taller than the pane
// scrolls and can be reached by keyboard.
async function longWords(browser, base, outDir) {
  const word = "y".repeat(400);
  for (const viewport of [WIDE, NARROW]) {
    const page = await open(browser, base, viewport);
    await rendered(page, "c = 3\n");
    for (const [what, reply, needle] of [
      ["a render's error of 3000 letters", (route) => route.fulfill({ contentType: "application/json", body: JSON.stringify({ error: "x".repeat(3000) }) }),
        "x".repeat(3000)],
      ["a 503's message with a word of 400 letters", refusal(503, "5", "not enough memory for " + word), word],
    ]) {
      const at = `${what} at ${viewport.width} px`;
      await page.route("**/api/render", reply);
      await page.keyboard.type("z");
      await page.waitForFunction((n) => document.getElementById("error").textContent.includes(n), needle, { timeout: 10000 })
        .catch(() => {});
      const look = await page.evaluate(() => {
        const el = document.getElementById("error"), r = el.getBoundingClientRect();
        return {
          page: document.documentElement.scrollWidth, view: innerWidth, right: r.right, bottom: r.bottom, height: innerHeight,
          wide: el.scrollWidth > el.clientWidth, scrolls: el.scrollHeight > el.clientHeight, tab: el.tabIndex, text: el.textContent,
        };
      });
      if (!look.text.includes(needle)) fail(`${at}: the banner reads ${JSON.stringify(look.text.slice(0, 80))}…`);
      if (look.page > look.view || look.right > look.view + 0.5 || look.wide)
        fail(`${at}: the page is ${look.page} px wide, the banner ends at ${look.right} px` + (look.wide ? " and its text overflows it" : ""));
      if (look.bottom > look.height + 0.5) fail(`${at}: the banner reaches ${look.bottom} px, below the screen`);
      if (look.scrolls && look.tab !== 0) fail(`${at}: the banner scrolls but the keyboard cannot reach it`);
      const findings = await axeFindings(page);
      if (findings.length) fail(`${at}, axe-core: ` + findings.join("; "));
      await page.screenshot({ path: path.join(outDir, `tinteld-long-word-${viewport.width}-${needle.length}.png`) });
      await page.unroute("**/api/render");
    }
    await close(page, `long words at ${viewport.width} px`);
  }
}

async function main() {
  const [binary, outDir] = process.argv.slice(2);
  const { base, start } = await serve(binary);
  const server = start();
  const browser = await launch();
  try {
    await waitFor(base + "/");
    // Each on pages of its own, side by side: most of the time goes in waits.
    await Promise.all([takenBack, longWaits, stillPanes, longWords].map((group) => group(browser, base, outDir)));
  } finally {
    await browser.close();
    server.kill("SIGTERM");
  }
}

run(main);
