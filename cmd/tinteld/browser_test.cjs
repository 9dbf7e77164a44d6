// End-to-end in a real headless browser: opens the page of a running
// tinteld, types code, picks a style and checks the highlighted result.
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
    throw new Error("playwright-core is not installed (scripts/deps installs it)");
  }
  let chromiumPath;
  try {
    chromiumPath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  } catch (e) {
    throw new Error("chromium is not on PATH (scripts/deps installs it)");
  }

  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const server = spawn(binary, ["--bind", `127.0.0.1:${port}`], { stdio: ["ignore", "inherit", "inherit"] });
  const browser = await playwright.chromium.launch({
    executablePath: chromiumPath,
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  try {
    await waitFor(base + "/");
    const page = await browser.newPage();
    const pageErrors = [];
    page.on("pageerror", (e) => pageErrors.push(e.message));
    await page.goto(base + "/");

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
    if (pageErrors.length) fail("script errors: " + pageErrors.join("; "));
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
