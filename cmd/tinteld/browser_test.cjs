// End-to-end in a real headless browser: opens the page of a running
// tinteld, types code, picks a style and checks the highlighted result; then
// the page across a server restart, its error banner and its narrow layout.
// Usage: node browser_test.cjs <tinteld> <folder for the screenshot>
"use strict";
const { spawn, execFileSync } = require("child_process");
const net = require("net");
const path = require("path");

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

async function main() {
  const [binary, outDir] = process.argv.slice(2);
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

  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const start = () => spawn(binary, ["--bind", `127.0.0.1:${port}`], { stdio: ["ignore", "inherit", "inherit"] });
  let server = start();
  const browser = await playwright.chromium.launch({
    executablePath: chromiumPath,
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  try {
    await waitFor(base + "/");
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    const pageErrors = [], failed = [], pageLoads = [];
    page.on("pageerror", (e) => pageErrors.push(e.message));
    page.on("response", (r) => {
      if (r.status() >= 400) failed.push(r.status() + " " + r.url());
    });
    page.on("request", (r) => {
      if (r.method() === "GET" && new URL(r.url()).pathname === "/") pageLoads.push(r.url());
    });
    await page.goto(base + "/");

    // The page names its icon, which the static box holds: no 404 for /favicon.ico.
    const icon = await page.$eval('link[rel="icon"]', (l) => l.href);
    const iconReply = await page.evaluate((u) => fetch(u).then((r) => r.status + " " + r.headers.get("Content-Type")), icon);
    if (iconReply !== "200 image/svg+xml") fail("icon " + icon + ": " + iconReply);

    const selected = await page.$eval("#style", (s) => s.value);
    if (selected !== "monokailight") fail("preselected style is " + selected);

    await page.selectOption("#language", "Python");
    await page.selectOption("#style", "monokai");
    await page.click("#text");
    await page.keyboard.type("def greet(name):\n    return 'hello ' + name\n\nprint(greet(42))\n");

    // monokai: keywords #66d9ef, background #272822.
    const keyword = page.locator("#output pre span", { hasText: "def" }).first();
    await keyword.waitFor({ timeout: 10000 });
    const colour = await keyword.evaluate((el) => getComputedStyle(el).color);
    if (colour !== "rgb(102, 217, 239)") fail("keyword colour is " + colour);
    const background = await page.$eval("#output", (el) => getComputedStyle(el).backgroundColor);
    if (background !== "rgb(39, 40, 34)") fail("output background is " + background);
    await page.waitForFunction(() => document.getElementById("detected").textContent === "Language: Python");
    const spans = await page.locator("#output pre span").count();
    if (spans < 5) fail("only " + spans + " highlighted spans");
    await page.screenshot({ path: path.join(outDir, "tinteld-inline.png"), fullPage: true });

    await page.check("#classes");
    const frame = page.frameLocator("#output iframe");
    await frame.locator("pre span.k").first().waitFor({ timeout: 10000 });
    const sheets = await frame.locator("body").evaluate((b) => b.ownerDocument.styleSheets.length);
    if (sheets < 1) fail("the classes document has no style sheet");
    const classColour = await frame.locator("pre span.k").first().evaluate((el) => getComputedStyle(el).color);
    if (classColour !== "rgb(102, 217, 239)") fail("keyword colour with classes is " + classColour);
    await page.screenshot({ path: path.join(outDir, "tinteld-classes.png"), fullPage: true });

    const hidden = await page.$eval("#error", (el) => el.hidden);
    if (!hidden) fail("an error is shown: " + (await page.textContent("#error")));
    await page.uncheck("#classes");
    await page.locator("#output pre span").first().waitFor({ timeout: 10000 });

    // A restart makes a new CSRF key: the page fetches a fresh token and goes on.
    server.kill("SIGTERM");
    await new Promise((r) => server.once("exit", r));
    server = start();
    await waitFor(base + "/static/tinteld.css");
    const loadsBefore = pageLoads.length;
    await page.click("#text");
    await page.keyboard.type("restarted = True\n");
    await page.locator("#output pre", { hasText: "restarted" }).waitFor({ timeout: 10000 });
    if (pageLoads.length !== loadsBefore + 1) fail("token fetched " + (pageLoads.length - loadsBefore) + " times");
    if (!(await page.$eval("#error", (el) => el.hidden))) fail("error after the restart: " + (await page.textContent("#error")));

    // Refused again after the fresh token: the banner says what to do, above both panes.
    await page.route("**/api/render", (route) =>
      route.fulfill({ status: 403, contentType: "text/plain", body: "Forbidden - CSRF token invalid\n" })
    );
    const box = (sel) => page.$eval(sel, (el) => el.getBoundingClientRect().toJSON());
    const [textBefore, outputBefore] = [await box("#text"), await box("#output")];
    await page.selectOption("#style", "monokailight");
    await page.locator("#error:not([hidden])").waitFor({ timeout: 10000 });
    const banner = await page.textContent("#error");
    if (!/reload the page/i.test(banner)) fail("the refusal banner reads: " + banner);
    const [err, textBox, outputBox] = [await box("#error"), await box("#text"), await box("#output")];
    if (err.bottom > textBox.top + 0.5 || err.bottom > outputBox.top + 0.5) fail("the banner overlaps the panes");
    if (err.left > textBox.left + 0.5 || err.right < outputBox.right - 0.5) fail("the banner does not span both panes");
    if (textBox.top !== outputBox.top || textBox.right > outputBox.left + 0.5) fail("the panes are no longer side by side");
    if (Math.abs(textBox.width - textBefore.width) > 0.5 || Math.abs(outputBox.left - outputBefore.left) > 0.5)
      fail("the banner changed the pane columns: " + JSON.stringify([textBefore, textBox, outputBefore, outputBox]));
    await page.screenshot({ path: path.join(outDir, "tinteld-error.png") });

    // 390 px wide: the editor above the preview, each the whole width, nothing wider than the screen.
    await page.setViewportSize({ width: 390, height: 844 });
    await page.unroute("**/api/render");
    await page.selectOption("#style", "monokai");
    await page.waitForFunction(() => document.getElementById("error").hidden);
    const [narrowText, narrowOutput] = [await box("#text"), await box("#output")];
    if (narrowOutput.top < narrowText.bottom - 0.5) fail("the panes are not stacked at 390 px");
    if (narrowText.width < 389 || narrowOutput.width < 389) fail("stacked panes are " + narrowText.width + " and " + narrowOutput.width + " wide");
    if (narrowOutput.height < 150) fail("the preview is " + narrowOutput.height + " px high");
    const scrollWidth = await page.evaluate(() => document.documentElement.scrollWidth);
    if (scrollWidth > 390) fail("the page is " + scrollWidth + " px wide at 390");
    await page.screenshot({ path: path.join(outDir, "tinteld-narrow.png") });

    if (pageErrors.length) fail("script errors: " + pageErrors.join("; "));
    // The 403s above came from the stand-in route; any other failure is the page's.
    const unexpected = failed.filter((f) => !f.startsWith("403 " + base + "/api/render"));
    if (unexpected.length) fail("failed requests: " + unexpected.join("; "));
  } finally {
    await browser.close();
    server.kill("SIGTERM");
  }
}

main().then(
  () => {
    if (!process.exitCode) console.log("ok");
  },
  (e) => {
    fail(e.message);
  }
);
