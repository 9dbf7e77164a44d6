// The page in a real headless browser while the service asks it to wait:
// an edit or a style taken back during a wait sends nothing and keeps the
// wait; a wait longer than a timer can hold is waited out.
// Usage: node browser_steady_test.cjs <tinteld> <folder for the screenshots>
"use strict";
const { fail, sleep, waitFor, serve, launch, idle, run } = require("./browser_support.cjs");

const WIDE = { width: 1280, height: 720 };
const DAY = 24 * 3600 * 1000;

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
  const month = new Date(Date.now() + 30 * DAY).toUTCString();
  for (const [status, retryAfter, wait] of [
    [429, "2147484", 2147484000], [503, "3000000", 3000000000], [429, month, 30 * DAY],
  ]) {
    const what = `a ${status} with Retry-After: ${retryAfter}`;
    const page = await open(browser, base, WIDE, true);
    await rendered(page, "b = 2\n");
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

async function main() {
  const [binary, outDir] = process.argv.slice(2);
  const { base, start } = await serve(binary);
  const server = start();
  const browser = await launch();
  try {
    await waitFor(base + "/");
    // Each on pages of its own, side by side: most of the time goes in waits.
    await Promise.all([takenBack, longWaits].map((group) => group(browser, base, outDir)));
  } finally {
    await browser.close();
    server.kill("SIGTERM");
  }
}

run(main);
