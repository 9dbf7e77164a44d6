// End-to-end in a real headless browser: opens the page of a running
// tinteld, types code, picks a style and checks the highlighted result; then
// its notes, busy state and failures, a large text, the page across a server
// restart, its refusal banners (one from a real server reached under a host
// name) and its narrow layout.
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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Text of the result, whether inline or in the classes frame.
const resultText = (page) =>
  page.evaluate(() => {
    const frame = document.querySelector("#output iframe");
    const doc = frame ? frame.contentDocument : document;
    const pre = doc && doc.querySelector(frame ? "pre" : "#output pre");
    return pre ? pre.textContent : "";
  });

const idle = (page, timeout) =>
  page.waitForFunction(() => document.getElementById("busy").hidden, null, { timeout: timeout || 30000 });

// Sets the editor's text as a paste would: one input event.
const paste = (page, text) =>
  page.evaluate((t) => {
    const el = document.getElementById("text");
    el.value = t;
    el.dispatchEvent(new Event("input"));
  }, text);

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
  // A second server with a CSRF key, reached over plain HTTP under a host name.
  const keyedPort = await freePort();
  const keyed = spawn(binary, ["--bind", `127.0.0.1:${keyedPort}`, "--csrf-key", "a test key"], {
    stdio: ["ignore", "inherit", "inherit"],
  });
  const browser = await playwright.chromium.launch({
    executablePath: chromiumPath,
    args: [
      "--host-resolver-rules=MAP tinteld.test 127.0.0.1",
      ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
    ],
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

    // Each part of the page has a name for assistive technology.
    if ((await page.getByRole("textbox", { name: "Code to highlight" }).count()) !== 1) fail("the editor has no name");
    if ((await page.getByRole("region", { name: "Highlighted code" }).count()) !== 1) fail("the result has no name");

    // "(automatic)": a text no analyser recognises says so and points at the
    // list; a shell script is recognised by its first line.
    const note = () => page.textContent("#detected");
    await page.fill("#text", "def greet(name):\n    return name\n");
    await page.waitForFunction(() => document.getElementById("detected").textContent !== "");
    await idle(page);
    if ((await note()) !== "No language recognised: choose one from the Language list.")
      fail("the note for an unrecognised text is " + JSON.stringify(await note()));
    if (!(await resultText(page)).includes("return name")) fail("the unrecognised text is not shown");
    await page.screenshot({ path: path.join(outDir, "tinteld-unrecognised.png") });
    await page.fill("#text", "#!/bin/bash\necho hi\n");
    await page.waitForFunction(() => document.getElementById("detected").textContent === "Language: Bash");
    await page.fill("#text", "");
    await page.waitForFunction(() => document.getElementById("detected").textContent === "").catch(() => {});
    if ((await note()) !== "") fail("an empty text has the note " + JSON.stringify(await note()));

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
    // The frame comes with the reply, which a loaded machine may take a while to send.
    await page.locator("#output iframe").first().waitFor({ timeout: 10000 }).catch(() => {});
    if ((await page.locator('#output iframe[title="Highlighted code"]').count()) !== 1) fail("the frame has no title");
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

    // A slow reply shows that work is under way; an edit made meanwhile wins,
    // though the older reply would arrive after the newer one.
    let held = 0;
    await page.route("**/api/render", async (route) => {
      if (held++ === 0) await sleep(2000);
      await route.continue().catch(() => {});  // the page may have given up on it
    });
    await page.fill("#text", "slow = 1\n");
    await page.waitForFunction(
      () => !document.getElementById("busy").hidden && document.getElementById("output").getAttribute("aria-busy") === "true"
    );
    await page.screenshot({ path: path.join(outDir, "tinteld-busy.png") });
    await page.fill("#text", "fast = 2\n");
    await page.locator("#output pre", { hasText: "fast" }).waitFor({ timeout: 10000 });
    await idle(page);
    await sleep(2500);
    const after = await resultText(page);
    if (!after.includes("fast") || after.includes("slow")) fail("the result after two edits is " + JSON.stringify(after));
    if (await page.$eval("#output", (el) => el.getAttribute("aria-busy")) !== "false") fail("the result is still marked busy");
    await page.unroute("**/api/render");

    // A failed render clears the result that belonged to the text before.
    await page.selectOption("#language", "reStructuredText");
    await paste(page, "\n".repeat(200000));
    await page.locator("#error:not([hidden])").waitFor({ timeout: 120000 });
    const failure = await page.textContent("#error");
    if (!/^Could not render: lexing "reStructuredText" stopped/.test(failure)) fail("the failure reads: " + failure);
    if ((await page.locator("#output *").count()) !== 0) fail("the result of the text before is still shown");
    if ((await note()) !== "") fail("the note after a failure is " + JSON.stringify(await note()));
    await idle(page);
    await page.screenshot({ path: path.join(outDir, "tinteld-failed.png") });
    await page.selectOption("#language", "Python");

    // A 1 MB text: a key press keeps the tab responsive while its result is
    // fetched and built (the longest main-thread task, which was over a second).
    const unit = "def greet(name, count=N):\n    \"\"\"Say hello.\"\"\"\n    return {'name': name, 'n': count}  # done\n\n";
    let big = "";
    for (let i = 0; big.length < 1e6; i++) big += unit.replace("N", i);
    await paste(page, big);
    await page.waitForFunction(() => document.getElementById("error").hidden && !!document.querySelector("#output pre"));
    await idle(page, 120000);
    await page.evaluate(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push(e.duration);
      }).observe({ type: "longtask" });
    });
    await page.click("#text");
    await page.keyboard.press("Control+Home");
    await page.keyboard.type("z");
    await page.waitForFunction(() => !document.getElementById("busy").hidden);
    await idle(page, 120000);
    await sleep(500);
    const longest = await page.evaluate(() => Math.max(0, ...window.longTasks));
    console.log("1 MB text: longest task after a key press " + Math.round(longest) + " ms");
    if (longest > 900) fail("a key press in a 1 MB text blocked the tab for " + Math.round(longest) + " ms");
    const bigResult = await resultText(page);
    if (!bigResult.startsWith("zdef greet(name, count=0)") || bigResult.length !== big.length + 1)
      fail("the 1 MB result is " + bigResult.length + " characters and begins " + JSON.stringify(bigResult.slice(0, 30)));
    await page.screenshot({ path: path.join(outDir, "tinteld-large.png") });
    await paste(page, "def greet(name):\n    return name\n");
    await page.locator("#output pre", { hasText: "return name" }).waitFor({ timeout: 10000 });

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

    // Refused again after a fresh token: the banner says what to do, above both panes.
    await page.route("**/api/render", (route) =>
      route.fulfill({ status: 403, contentType: "text/plain", body: "Forbidden - CSRF token invalid\n" })
    );
    const box = (sel) => page.$eval(sel, (el) => el.getBoundingClientRect().toJSON());
    const [textBefore, outputBefore] = [await box("#text"), await box("#output")];
    await page.selectOption("#style", "monokailight");
    await page.locator("#error:not([hidden])").waitFor({ timeout: 10000 });
    const banner = await page.textContent("#error");
    if (!/cookie is marked Secure.*only over HTTPS or to localhost/.test(banner)) fail("the refusal banner reads: " + banner);
    const [err, textBox, outputBox] = [await box("#error"), await box("#text"), await box("#output")];
    if (err.bottom > textBox.top + 0.5 || err.bottom > outputBox.top + 0.5) fail("the banner overlaps the panes");
    if (err.left > textBox.left + 0.5 || err.right < outputBox.right - 0.5) fail("the banner does not span both panes");
    if (textBox.top !== outputBox.top || textBox.right > outputBox.left + 0.5) fail("the panes are no longer side by side");
    if (Math.abs(textBox.width - textBefore.width) > 0.5 || Math.abs(outputBox.left - outputBefore.left) > 0.5)
      fail("the banner changed the pane columns: " + JSON.stringify([textBefore, textBox, outputBefore, outputBox]));
    await page.screenshot({ path: path.join(outDir, "tinteld-error.png") });

    // No fresh token to be had: reloading later is the way out.
    await page.route(base + "/", (route) => route.fulfill({ status: 503, contentType: "text/plain", body: "down\n" }));
    await page.selectOption("#style", "monokai");
    await page.waitForFunction(() => /reload the page/.test(document.getElementById("error").textContent));
    await page.unroute(base + "/");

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
    const unexpected = failed.filter((f) => !f.startsWith("403 " + base + "/api/render") && f !== "503 " + base + "/");
    if (unexpected.length) fail("failed requests: " + unexpected.join("; "));

    // The keyed server's Secure cookie is not kept over plain HTTP under a
    // host name, so every call is refused: the banner says why.
    const keyedBase = `http://tinteld.test:${keyedPort}`;
    await waitFor(`http://127.0.0.1:${keyedPort}/`);
    const remote = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    const refusals = [];
    remote.on("response", (r) => {
      if (r.status() === 403) refusals.push(r.url());
    });
    await remote.goto(keyedBase + "/");
    await remote.fill("#text", "x = 1\n");
    await remote.locator("#error:not([hidden])").waitFor({ timeout: 10000 });
    const remoteBanner = await remote.textContent("#error");
    if (!/--csrf-key the cookie is marked Secure.*HTTPS or to localhost/.test(remoteBanner))
      fail("the banner behind plain HTTP reads: " + remoteBanner);
    if (refusals.length < 2 || refusals.some((u) => u !== keyedBase + "/api/render"))
      fail("refusals behind plain HTTP: " + refusals.join("; "));
    await remote.screenshot({ path: path.join(outDir, "tinteld-secure.png") });
  } finally {
    await browser.close();
    server.kill("SIGTERM");
    keyed.kill("SIGTERM");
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
