// End-to-end in a real headless browser: opens the page of a running
// tinteld, types code, picks a style and checks the highlighted result in
// both modes, which look alike, drawn as it would be without the blocks'
// containment; long lines scrolled to their ends; the keyboard's way
// through the page; then its notes, busy state and failures, large texts of
// many lines and of one and what a key press in them fills again, the page
// while the server is away and after its restart, behind a proxy whose
// service is down or a service short of memory, its refusal banners (one
// from a real server reached under a host name), its narrow layout, and
// axe-core's checks on a short and a long result.
// Usage: node browser_test.cjs <tinteld> <folder for the screenshot>
"use strict";
const os = require("os");
const path = require("path");
const { fail, sleep, waitFor, serve, launch, axeFindings, idle, paste, run } = require("./browser_support.cjs");

// Text of the result, which has a frame of its own in either mode.
const resultText = (page) =>
  page.evaluate(() => {
    const frame = document.querySelector("#output iframe");
    const pre = frame && frame.contentDocument && frame.contentDocument.querySelector("pre");
    return pre ? pre.textContent : "";
  });

// Scrolls the result until the last character of `needle` is in view and
// checks that it is painted there, not clipped: the element under its middle
// is the one that holds it. Gives what went wrong, or "".
const reach = (page, needle) =>
  page.evaluate(async (needle) => {
    const frame = document.querySelector("#output iframe");
    if (!frame) return "there is no result";
    const doc = frame.contentDocument;
    const pane = doc.scrollingElement;
    const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    // The far part of a large result is filled once it is scrolled to.
    let node = null;
    for (let round = 0; !node && round < 5; round++) {
      const walker = doc.createTreeWalker(doc.querySelector("pre"), NodeFilter.SHOW_TEXT);
      for (let n; (n = walker.nextNode()); ) if (n.data.includes(needle)) node = n;
      if (!node) {
        pane.scrollTop = pane.scrollHeight;
        await frames();
      }
    }
    if (!node) return "no text holds " + JSON.stringify(needle);
    const at = node.data.lastIndexOf(needle) + needle.length - 1;
    const range = doc.createRange();
    range.setStart(node, at);
    range.setEnd(node, at + 1);
    let seen = "";
    // Blocks out of sight have estimated sizes until they are laid out, so
    // the place of the character may move as the pane scrolls towards it.
    for (let round = 0; round < 20; round++) {
      const view = { left: 0, top: 0, right: pane.clientWidth, bottom: pane.clientHeight };
      const r = range.getBoundingClientRect();
      if (r.left >= view.left && r.right <= view.right && r.top >= view.top && r.bottom <= view.bottom) {
        const hit = doc.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        if (hit === node.parentElement) return "";
        seen = "the element under it is " + (hit ? hit.tagName : "none");
      } else {
        seen = `at ${JSON.stringify(r.toJSON())}, outside the visible ${JSON.stringify(view)} of a pane ` +
          `${pane.scrollWidth} wide, scrolled to ${pane.scrollLeft}`;
      }
      pane.scrollLeft += r.right - view.right + 40;
      pane.scrollTop += r.top - view.top - 40;
      await frames();
    }
    return "the end of " + JSON.stringify(needle) + " cannot be scrolled into view: " + seen;
  }, needle);

// Where the first token of the result sits inside the pane, and its type size.
const firstToken = (page) =>
  page.evaluate(() => {
    const out = document.getElementById("output").getBoundingClientRect();
    const frame = document.querySelector("#output iframe");
    const shift = frame.getBoundingClientRect();
    const span = frame.contentDocument.querySelector("pre span");
    const r = span.getBoundingClientRect();
    return { x: r.left + shift.left - out.left, y: r.top + shift.top - out.top, size: getComputedStyle(span).fontSize };
  });

// The blocks and segments of the result, and the frame's elements.
const frameParts = (page) =>
  page.evaluate(() => {
    const doc = document.querySelector("#output iframe").contentDocument;
    const parts = [];
    for (const div of doc.querySelector("pre").children) {
      const row = div.firstElementChild && div.firstElementChild.style.display === "inline-block";
      parts.push(...(row ? div.children : [div]));
    }
    window.resultParts = parts;
    return { elements: doc.getElementsByTagName("*").length, filled: parts.filter((p) => p.firstChild).length, parts: parts.length };
  });

// Marks what each block or segment holds; `refilled` then tells how many of
// them hold something else.
const markParts = (page) =>
  frameParts(page).then(() => page.evaluate(() => window.resultParts.forEach((p) => p.firstChild && (p.firstChild.kept = true))));
const refilled = (page) =>
  frameParts(page).then(() => page.evaluate(() => window.resultParts.filter((p) => p.firstChild && !p.firstChild.kept).length));

// How many pixels of two screenshots differ (-1: not of one size).
const differingPixels = (page, a, b) =>
  a.equals(b) ? 0 : page.evaluate(async ([a, b]) => {
    const pixels = async (png) => {
      const image = await createImageBitmap(await (await fetch("data:image/png;base64," + png)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      canvas.getContext("2d").drawImage(image, 0, 0);
      return canvas.getContext("2d").getImageData(0, 0, image.width, image.height).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.length !== q.length) return -1;
    let n = 0;
    for (let i = 0; i < p.length; i += 4) if (p[i] !== q[i] || p[i + 1] !== q[i + 1] || p[i + 2] !== q[i + 2]) n++;
    return n;
  }, [a.toString("base64"), b.toString("base64")]);

// Screenshots of the result pane with the blocks' containment and without
// it; gives how many pixels differ, or a note when there is no containment.
async function containmentChanges(page, file) {
  const pane = page.locator("#output");
  const contained = await pane.screenshot({ path: file });
  const switched = await page.evaluate(() => {
    const doc = document.querySelector("#output iframe").contentDocument;
    const all = [...doc.querySelectorAll("pre *")].filter((el) => getComputedStyle(el).contentVisibility === "auto");
    all.forEach((el) => (el.style.contentVisibility = "visible"));
    window.uncontained = all;
    return all.length;
  });
  if (!switched) return "the result has no blocks skipped while out of sight";
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const open = await pane.screenshot({ path: file.replace(/\.png$/, "-uncontained.png") });
  await page.evaluate(() => window.uncontained.forEach((el) => (el.style.contentVisibility = "auto")));
  const n = await differingPixels(page, contained, open);
  return n ? n + " pixels differ from the result drawn without containment" : "";
}

// Types a character at the start of the text and gives the longest
// main-thread task (window.longTasks, from a PerformanceObserver) until the
// result is drawn again.
async function keyPressLongestTask(page) {
  await page.evaluate(() => (window.longTasks = []));
  await page.click("#text");
  await page.keyboard.press("Control+Home");
  await page.keyboard.type("z");
  await page.waitForFunction(() => !document.getElementById("busy").hidden);
  await idle(page, 120000);
  await sleep(500);
  return page.evaluate(() => Math.max(0, ...window.longTasks));
}

// Deletes some 100 KB of the editor's text with one key, as a user deletes
// a selection, from and to the first `start` after each of two places (so
// that the text after it is lexed as before), and gives how many blocks or
// segments of the result were filled again.
async function deleteSelection(page, start) {
  await markParts(page);
  await page.evaluate((start) => {
    const el = document.getElementById("text");
    el.focus();
    el.setSelectionRange(el.value.indexOf(start, 300000), el.value.indexOf(start, 400000));
  }, start);
  await page.keyboard.press("Delete");
  await page.waitForFunction(() => !document.getElementById("busy").hidden);
  await idle(page, 120000);
  return refilled(page);
}

async function main() {
  const [binary, outDir] = process.argv.slice(2);
  const { base, start } = await serve(binary);
  let server = start();
  // A second server with a CSRF key, reached over plain HTTP under a host name.
  const keyedServer = await serve(binary, "--csrf-key", "a test key");
  const keyedPort = keyedServer.port;
  const keyed = keyedServer.start();
  const browser = await launch(["--host-resolver-rules=MAP tinteld.test 127.0.0.1"]);
  try {
    await waitFor(base + "/");
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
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
    const result = page.frameLocator("#output iframe");
    const keyword = result.locator("pre span", { hasText: "def" }).first();
    await keyword.waitFor({ timeout: 10000 });
    const colour = await keyword.evaluate((el) => getComputedStyle(el).color);
    if (colour !== "rgb(102, 217, 239)") fail("keyword colour is " + colour);
    const background = await page.$eval("#output", (el) => getComputedStyle(el).backgroundColor);
    if (background !== "rgb(39, 40, 34)") fail("output background is " + background);
    await page.waitForFunction(() => document.getElementById("detected").textContent === "Language: Python");
    const spans = await result.locator("pre span").count();
    if (spans < 5) fail("only " + spans + " highlighted spans");
    await page.screenshot({ path: path.join(outDir, "tinteld-inline.png"), fullPage: true });
    const inlineToken = await firstToken(page);
    const shortFindings = await axeFindings(page);
    if (shortFindings.length) fail("axe-core on a short result: " + shortFindings.join("; "));

    // At 1x an underscore reaches below its line: on a block's last line,
    // and on every segment of a long line, it is drawn all the same.
    const under = Array.from({ length: 4000 }, (_, i) => `under_score_${i} = ${i}`);
    for (const [name, code, needle] of [
      ["three lines", under.slice(1, 4).join("\n") + "\n", "under_score_3"],
      ["one long line", under.join("; ") + "\n", "under_score_3999"],
    ]) {
      await paste(page, code);
      await result.locator("pre", { hasText: needle }).waitFor({ timeout: 10000 });
      await idle(page);
      const changes = await containmentChanges(page, path.join(outDir, `tinteld-underscores-${name.replace(/ /g, "-")}.png`));
      if (changes) fail(`underscores on ${name} at 1x: ${changes}`);
    }
    await paste(page, "def greet(name):\n    return 'hello ' + name\n\nprint(greet(42))\n");
    await result.locator("pre", { hasText: "print" }).waitFor({ timeout: 10000 });
    await idle(page);

    await page.check("#classes");
    // The frame comes with the reply, which a loaded machine may take a while to send.
    await page.locator("#output iframe").first().waitFor({ timeout: 10000 }).catch(() => {});
    if ((await page.locator('#output iframe[title="Highlighted code"]').count()) !== 1) fail("the frame has no title");
    await result.locator("pre span.k").first().waitFor({ timeout: 10000 });
    const sheets = await result.locator("body").evaluate((b) => b.ownerDocument.styleSheets.length);
    if (sheets < 1) fail("the classes document has no style sheet");
    const classColour = await result.locator("pre span.k").first().evaluate((el) => getComputedStyle(el).color);
    if (classColour !== "rgb(102, 217, 239)") fail("keyword colour with classes is " + classColour);
    await page.screenshot({ path: path.join(outDir, "tinteld-classes.png"), fullPage: true });
    // Classes change the markup, not the look: the code sits where it did, in the same size.
    await idle(page);
    const classesToken = await firstToken(page);
    if (Math.abs(classesToken.x - inlineToken.x) > 0.5 || Math.abs(classesToken.y - inlineToken.y) > 0.5 ||
        classesToken.size !== inlineToken.size)
      fail("the first token sits at " + JSON.stringify(classesToken) + " with classes, " + JSON.stringify(inlineToken) + " without");

    const hidden = await page.$eval("#error", (el) => el.hidden);
    if (!hidden) fail("an error is shown: " + (await page.textContent("#error")));

    // Every character of a long line can be scrolled to, with classes and
    // without; the result, long now, scrolls and so takes the keyboard's focus.
    const longLine = "x = [" + Array.from({ length: 60 }, (_, i) => `'item${i}'`).join(", ") + "]  # END\n";
    let longText = "";
    for (let i = 0; i < 300; i++) longText += `def f${i}(a):\n    return a * ${i}\n` + (i === 150 ? longLine : "");
    await paste(page, longText);
    await result.locator("pre", { hasText: "# END" }).waitFor({ timeout: 10000 });
    await idle(page);
    let unreached = await reach(page, "# END");
    if (unreached) fail("with classes, " + unreached);
    await page.screenshot({ path: path.join(outDir, "tinteld-long-line-classes.png") });
    await page.uncheck("#classes");
    await result.locator("pre", { hasText: "# END" }).waitFor({ timeout: 10000 });
    await idle(page);
    unreached = await reach(page, "# END");
    if (unreached) fail("without classes, " + unreached);
    await page.screenshot({ path: path.join(outDir, "tinteld-long-line.png") });
    await page.focus("#text");
    await page.keyboard.press("Tab");
    const scrolledBefore = await result.locator("html").evaluate((h) => h.ownerDocument.scrollingElement.scrollTop);
    await page.keyboard.press("PageDown");
    await sleep(300);
    const focusShown = await page.evaluate(() => document.activeElement.tagName + " " +
      getComputedStyle(document.getElementById("output")).outlineStyle);
    const scrolledAfter = await result.locator("html").evaluate((h) => h.ownerDocument.scrollingElement.scrollTop);
    if (focusShown !== "IFRAME solid" || !(scrolledAfter > scrolledBefore))
      fail("the result reached by keyboard: " + focusShown + ", scrolled from " + scrolledBefore + " to " + scrolledAfter);
    await page.screenshot({ path: path.join(outDir, "tinteld-focus.png") });
    // From the frame, Tab goes on in the page's order: out of the page, as
    // at its end, and then to the first control, not into the frame again.
    const tabs = [];
    for (let i = 0; i < 3 && tabs[tabs.length - 1] !== "SELECT#language"; i++) {
      await page.keyboard.press("Tab");
      tabs.push(await page.evaluate(() => {
        const el = document.activeElement;
        return document.hasFocus() ? el.tagName + (el.id ? "#" + el.id : "") : "(outside the page)";
      }));
    }
    if (tabs.join(", ") !== "(outside the page), SELECT#language" && tabs.join(", ") !== "SELECT#language")
      fail("Tab from the frame goes to " + tabs.join(", "));
    const longFindings = await axeFindings(page);
    if (longFindings.length) fail("axe-core on a long result: " + longFindings.join("; "));
    await paste(page, "def greet(name):\n    return 'hello ' + name\n");
    await result.locator("pre", { hasText: "hello" }).waitFor({ timeout: 10000 });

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
    await result.locator("pre", { hasText: "fast" }).waitFor({ timeout: 10000 });
    await idle(page);
    await sleep(2500);
    const after = await resultText(page);
    if (!after.includes("fast") || after.includes("slow")) fail("the result after two edits is " + JSON.stringify(after));
    if (await page.$eval("#output", (el) => el.getAttribute("aria-busy")) !== "false") fail("the result is still marked busy");
    await page.unroute("**/api/render");

    // A failed render clears the result that belonged to the text before.
    await page.selectOption("#language", "Racket");
    await paste(page, Array.from({ length: 30000 }, (_, i) => "#<<" + i + "\n").join(""));
    await page.locator("#error:not([hidden])").waitFor({ timeout: 120000 });
    const failure = await page.textContent("#error");
    if (!/^Could not render: lexing "Racket" stopped: .*: choose another language, or shorten the text$/.test(failure))
      fail("the failure reads: " + failure);
    if ((await page.locator("#output *").count()) !== 0) fail("the result of the text before is still shown");
    if ((await note()) !== "") fail("the note after a failure is " + JSON.stringify(await note()));
    await idle(page);
    await page.screenshot({ path: path.join(outDir, "tinteld-failed.png") });
    // The banner was about the text before: it goes as soon as the next render starts.
    await page.route("**/api/render", async (route) => {
      await sleep(1500);
      await route.continue().catch(() => {});
    });
    await page.selectOption("#language", "Python");
    await page.waitForFunction(() => !document.getElementById("busy").hidden);
    if (!(await page.$eval("#error", (el) => el.hidden))) fail("the banner of the failure stays while the next render runs");
    await idle(page, 60000);
    await page.unroute("**/api/render");

    // A 1 MB text: a key press keeps the tab responsive while its result is
    // fetched and built (the longest main-thread task, which was over a second).
    // A task's duration is wall time: on one CPU it holds the time the
    // browser's other processes and the service ran in it as well.
    const taskLimit = os.availableParallelism() >= 2 ? 900 : 1800;
    const unit = "def greet(name, count=N):\n    \"\"\"Say hello.\"\"\"\n    return {'name': name, 'n': count}  # done\n\n";
    let big = "";
    for (let i = 0; big.length < 1e6; i++) big += unit.replace("N", i);
    await paste(page, big);
    await page.waitForFunction(() => document.getElementById("error").hidden && !!document.querySelector("#output iframe"));
    await idle(page, 120000);
    await page.evaluate(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push(e.duration);
      }).observe({ type: "longtask" });
    });
    const longest = await keyPressLongestTask(page);
    console.log("1 MB text: longest task after a key press " + Math.round(longest) + " ms");
    if (longest > taskLimit) fail("a key press in a 1 MB text blocked the tab for " + Math.round(longest) + " ms");
    const bigResult = await resultText(page);
    if (!bigResult.startsWith("zdef greet(name, count=0)") || bigResult.length !== big.length + 1)
      fail("the 1 MB result is " + bigResult.length + " characters and begins " + JSON.stringify(bigResult.slice(0, 30)));
    await page.screenshot({ path: path.join(outDir, "tinteld-large.png") });
    // A selection deleted with one key: only the block it was in is filled
    // again; those after it, though each is now where another was, keep
    // their elements.
    const blocksFilledAgain = await deleteSelection(page, "\ndef ");
    if (blocksFilledAgain > 2) fail("a selection deleted in a 1 MB text filled " + blocksFilledAgain + " blocks again");
    if ((await resultText(page)) !== (await page.$eval("#text", (el) => el.value)))
      fail("after a selection deleted in a 1 MB text the result is not the text");

    // 4 MB: the far part of its result is made into elements when it is
    // scrolled to. (Each line differs from the text before, so no block is kept.)
    const other = big.replace(/greet/g, "hello");
    await paste(page, other + other + other + other + "theVeryEnd = 1\n");
    await page.waitForFunction(() => !document.getElementById("busy").hidden);
    await idle(page, 120000);
    if ((await resultText(page)).includes("theVeryEnd")) fail("the far end of a 4 MB result was filled before it was scrolled to");
    const farEnd = await reach(page, "theVeryEnd");
    if (farEnd) fail("at the end of a 4 MB result, " + farEnd);
    await page.screenshot({ path: path.join(outDir, "tinteld-far-end.png") });
    // The blocks that wait to be filled keep their height when the browser
    // lays them out, as it does once they come near: with none, the next
    // one would come near, and the next, each in a frame of its own, for
    // minutes.
    await frameParts(page);
    const collapsed = await page.evaluate(() => {
      const waiting = window.resultParts.filter((p) => !p.firstChild);
      waiting.forEach((p) => (p.style.contentVisibility = "visible"));
      const flat = waiting.filter((p) => p.getBoundingClientRect().height === 0).length;
      waiting.forEach((p) => (p.style.contentVisibility = "auto"));
      return waiting.length ? flat : -1;
    });
    if (collapsed < 0) fail("no block of a 4 MB result waits to be filled");
    else if (collapsed) fail(collapsed + " blocks of a 4 MB result waiting to be filled have no height");
    // A key at its start, the result still at its end: the block the key
    // changed is filled again, or left to be filled when it is scrolled to,
    // and no more of the rest than before.
    const heldBefore = await frameParts(page);
    const farLongest = await keyPressLongestTask(page);
    const heldAfter = await frameParts(page);
    console.log(`4 MB text scrolled to its end: longest task after a key press ${Math.round(farLongest)} ms; ` +
      `${heldBefore.elements} elements in the frame before, ${heldAfter.elements} after`);
    if (heldAfter.elements > heldBefore.elements || heldAfter.filled > heldBefore.filled)
      fail("a key press after a 4 MB paste made the result hold more: " + JSON.stringify([heldBefore, heldAfter]));
    const farEndAgain = await reach(page, "theVeryEnd");
    if (farEndAgain) fail("after a key press at the start of a 4 MB result, " + farEndAgain);

    // 1 MB of minified code on one line: filled in pieces too, and its end can be scrolled to.
    await page.selectOption("#language", "JavaScript");
    let line = "";
    for (let i = 0; line.length < 1e6; i++) line += `var a${i}=function(b,c){return b+c*0x1f||"s${i}";};`;
    line += "var theLastOne=1;\n";
    await paste(page, line);
    await page.waitForFunction(() => !document.getElementById("busy").hidden);
    await idle(page, 120000);
    const longestOnOneLine = await keyPressLongestTask(page);
    console.log("1 MB line: longest task after a key press " + Math.round(longestOnOneLine) + " ms");
    if (longestOnOneLine > taskLimit) fail("a key press on a 1 MB line blocked the tab for " + Math.round(longestOnOneLine) + " ms");
    const lineResult = await resultText(page);
    if (lineResult !== "z" + line) fail("the 1 MB line's result is " + lineResult.length + " characters");
    const lineEnd = await reach(page, "theLastOne");
    if (lineEnd) fail("on the 1 MB line, " + lineEnd);
    await page.screenshot({ path: path.join(outDir, "tinteld-line-end.png") });
    const segmentsFilledAgain = await deleteSelection(page, "var a");
    if (segmentsFilledAgain > 2) fail("a selection deleted in a 1 MB line filled " + segmentsFilledAgain + " segments again");
    if ((await resultText(page)) !== (await page.$eval("#text", (el) => el.value)))
      fail("after a selection deleted in a 1 MB line the result is not the text");
    await page.selectOption("#language", "Python");
    await paste(page, "def greet(name):\n    return name\n");
    await result.locator("pre", { hasText: "return name" }).waitFor({ timeout: 10000 });

    // While the server is away the page says so, keeps the last result and
    // tries again by itself, no more than once every few seconds.
    server.kill("SIGTERM");
    await new Promise((r) => server.once("exit", r));
    const attempts = [];
    const onRequest = (r) => {
      if (["/api/render", "/static/favicon.svg"].includes(new URL(r.url()).pathname)) attempts.push(Date.now());
    };
    page.on("request", onRequest);
    const loadsBefore = pageLoads.length;
    await page.click("#text");
    await page.keyboard.type("restarted = True\n");
    await page.waitForFunction(() => !document.getElementById("error").hidden, null, { timeout: 10000 });
    const away = await page.textContent("#error");
    const awaySince = Date.now();
    if (!/^The service cannot be reached\./.test(away)) fail("with the server away the banner reads: " + away);
    if (!(await resultText(page)).includes("return name")) fail("the last result went with the server");
    await page.screenshot({ path: path.join(outDir, "tinteld-unreachable.png") });
    await sleep(4500);
    // A restart makes a new CSRF key: the page fetches a fresh token and goes on.
    const backSince = Date.now();
    server = start();
    await waitFor(base + "/static/tinteld.css");
    await result.locator("pre", { hasText: "restarted" }).waitFor({ timeout: 20000 });
    page.off("request", onRequest);
    const tries = attempts.filter((t) => t > awaySince && t < backSince);
    if (!tries.length) fail("no try while the server was away");
    for (let i = 0, last = awaySince; i < tries.length; last = tries[i++])
      if (tries[i] - last < 2500) fail("tries while the server was away: " + tries.map((t) => t - awaySince).join(", ") + " ms");
    if (pageLoads.length !== loadsBefore + 1) fail("token fetched " + (pageLoads.length - loadsBefore) + " times");
    if (!(await page.$eval("#error", (el) => el.hidden))) fail("error after the restart: " + (await page.textContent("#error")));

    // Behind a proxy whose service is down, the proxy's page is not shown:
    // the banner says so in words, the last result stays, and the page
    // probes and renders again once the service is back.
    const standIns = new Set();  // the replies of the stand-in routes, not failures of the page's
    const proxyPage = (status, reason) => async (route) => {
      standIns.add(status + " " + route.request().url());
      await route.fulfill({
        status, contentType: "text/html",
        body: `<html>\r\n<head><title>${status} ${reason}</title></head>\r\n<body>\r\n<center><h1>${status} ${reason}</h1></center>\r\n</body>\r\n</html>\r\n`,
      });
    };
    const bannerText = () => page.textContent("#error");
    const bannerShown = () => page.locator("#error:not([hidden])").waitFor({ timeout: 10000 });
    const probes = [];
    const onProbe = (r) => {
      if (new URL(r.url()).pathname === "/static/favicon.svg") probes.push(Date.now());
    };
    page.on("request", onProbe);
    // Types `typed`; the banner then reads as `reads` tells, and the result
    // that holds `kept` stays.
    const keptThrough = async (what, typed, reads, kept) => {
      await page.keyboard.type(typed);
      await bannerShown();
      const said = await bannerText();
      if (!reads(said) || said.includes("<")) fail(`with ${what} the banner reads: ` + said);
      if (!(await resultText(page)).includes(kept)) fail(`the last result went with ${what}`);
    };
    await page.route("**/api/render", proxyPage(502, "Bad Gateway"));
    await page.route("**/static/favicon.svg", proxyPage(502, "Bad Gateway"));
    await page.click("#text");
    await keptThrough("the proxy's service down", "proxied = 1\n", (said) => said ===
      "The service cannot be reached (the answer was 502 Bad Gateway). The result shown is the last one " +
      "it sent; the page tries again in 3 seconds and renders your text once the service answers.", "restarted");
    await page.screenshot({ path: path.join(outDir, "tinteld-proxy-down.png") });
    for (let i = 0; i < 100 && !probes.length; i++) await sleep(100);
    if (!probes.length) fail("no probe while the proxy answers 502");
    await page.unroute("**/api/render");
    await page.unroute("**/static/favicon.svg");
    await result.locator("pre", { hasText: "proxied" }).waitFor({ timeout: 20000 });
    if (!(await page.$eval("#error", (el) => el.hidden))) fail("the banner stays once the proxy's service is back: " + (await bannerText()));

    // A gateway's time-out and an unavailable service read alike.
    for (const [status, reason] of [[504, "Gateway Timeout"], [503, "Service Unavailable"]]) {
      await page.route("**/api/render", proxyPage(status, reason));
      await keptThrough(`a ${status}`, `down${status} = 1\n`,
        (said) => said.startsWith(`The service cannot be reached (the answer was ${status} ${reason}).`), "proxied");
      await page.unroute("**/api/render");
      await page.keyboard.press("Enter");
      await result.locator("pre", { hasText: `down${status}` }).waitFor({ timeout: 20000 });
    }

    // A rate limit on the way passes too: the result stays, the banner says
    // so, and the page renders again by itself once the time asked for has
    // passed, not before.
    const renders = [];
    let limited = 0;
    await page.route("**/api/render", async (route) => {
      renders.push(Date.now());
      if (limited++) return route.continue().catch(() => {});
      standIns.add("429 " + route.request().url());
      await route.fulfill({
        status: 429, contentType: "text/html", headers: { "Retry-After": "3" },
        body: "<html><head><title>429 Too Many Requests</title></head><body><h1>429 Too Many Requests</h1></body></html>",
      });
    });
    probes.length = 0;
    await keptThrough("a rate limit", "limited = 1\n", (said) => said ===
      "The service asks the page to wait before it renders again (the answer was 429 Too Many Requests). The result " +
      "shown is the last one it sent; the page tries again in 3 seconds, as the service asked, and renders your text " +
      "once the service answers.", "down503");
    const limitedAt = renders[0];
    await result.locator("pre", { hasText: "limited" }).waitFor({ timeout: 20000 });
    const tooSoon = [...renders.slice(1), ...probes].filter((t) => t - limitedAt < 2900);
    if (tooSoon.length) fail("requests " + tooSoon.map((t) => t - limitedAt).join(", ") + " ms after a 429 that asked for 3 s");
    if (renders.length !== 2) fail(renders.length + " renders for one edit through a rate limit");
    if (!(await page.$eval("#error", (el) => el.hidden))) fail("the banner stays after the rate limit: " + (await bannerText()));
    await page.unroute("**/api/render");

    // The service short of memory asks for time: its message is shown. The
    // user's next edit is tried at once all the same; refused again, the
    // page waits the new time, and an edit meanwhile sends nothing.
    let shortOfMemory = 0;
    renders.length = 0;
    await page.route("**/api/render", async (route) => {
      renders.push(Date.now());
      if (shortOfMemory++ > 1) return route.continue().catch(() => {});
      standIns.add("503 " + route.request().url());
      await route.fulfill({
        status: 503, contentType: "application/json", headers: { "Retry-After": "4" },
        body: JSON.stringify({ error: "not enough memory to render this text now" }),
      });
    });
    probes.length = 0;
    await keptThrough("the service short of memory", "memory = 1\n", (said) => said ===
      "The service cannot render now: not enough memory to render this text now. The result shown is the last one " +
      "it sent; the page tries again in 4 seconds, as the service asked, and renders your text once the service answers.",
      "limited");
    await page.screenshot({ path: path.join(outDir, "tinteld-short-of-memory.png") });
    await sleep(1000);
    const editedAt = Date.now();
    await page.keyboard.type("edited = 2\n");
    for (let i = 0; i < 40 && renders.length < 2; i++) await sleep(50);
    if (renders.length < 2 || renders[1] - editedAt > 1500)
      fail("an edit 1 s into a wait of 4 s went out " + (renders.length < 2 ? "not at all" : renders[1] - editedAt + " ms later"));
    const refusedAt = renders[1] || editedAt;
    await sleep(1000);
    await page.keyboard.type("again = 3\n");
    await result.locator("pre", { hasText: "again" }).waitFor({ timeout: 20000 });
    const early = [...renders.slice(2), ...probes].filter((t) => t - refusedAt < 3900);
    if (early.length) fail("requests " + early.map((t) => t - refusedAt).join(", ") + " ms after a second 503 that asked for 4 s");
    if (!(await page.$eval("#error", (el) => el.hidden))) fail("the banner stays once the service has memory: " + (await bannerText()));
    await page.unroute("**/api/render");
    page.off("request", onProbe);

    // Any other status is said as status and reason; the reply's markup is not shown.
    for (const [status, reason, contentType, body, expected] of [
      [500, "Internal Server Error", "text/html", "<html><body><h1>500 Internal Server Error</h1></body></html>",
        "Could not render: the answer was 500 Internal Server Error."],
      [404, "Not Found", "text/html", "<html><body>404 Not Found</body></html>", "Could not render: the answer was 404 Not Found."],
      [200, "OK", "text/html", "<html><head><title>Sign in</title></head></html>", "Could not render: the answer was not the service's JSON."],
    ]) {
      await page.route("**/api/render", (route) => {
        if (status >= 400) standIns.add(status + " " + route.request().url());
        return route.fulfill({ status, contentType, body });
      });
      await page.keyboard.type(`status${status} = 1\n`);
      // The banner of the case before goes when this render starts.
      await page.waitForFunction((t) => document.getElementById("error").textContent === t, expected, { timeout: 10000 })
        .catch(() => {});
      const said = await bannerText();
      if (said !== expected) fail(`with a ${status} ${reason} the banner reads: ` + said);
      await page.unroute("**/api/render");
      await idle(page);
    }
    await page.keyboard.type("back = 1\n");
    await result.locator("pre", { hasText: "back" }).waitFor({ timeout: 20000 });

    // Refused again after a fresh token: the banner says what to do, over
    // the top of the result; the editor stays in sight and the panes in place.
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
    if (err.left < textBox.right - 0.5) fail("the banner covers the editor");
    if (Math.abs(err.top - outputBox.top) > 0.5 || Math.abs(err.left - outputBox.left) > 0.5 || Math.abs(err.right - outputBox.right) > 0.5)
      fail("the banner is not over the top of the result: " + JSON.stringify([err, outputBox]));
    if (textBox.top !== outputBox.top || textBox.right > outputBox.left + 0.5) fail("the panes are no longer side by side");
    if (JSON.stringify([textBefore, outputBefore]) !== JSON.stringify([textBox, outputBox]))
      fail("the banner moved the panes: " + JSON.stringify([textBefore, textBox, outputBefore, outputBox]));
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
    // The banner goes when the render starts; the ring when it ends.
    await idle(page);
    const [narrowText, narrowOutput] = [await box("#text"), await box("#output")];
    if (narrowOutput.top < narrowText.bottom - 0.5) fail("the panes are not stacked at 390 px");
    if (narrowText.width < 389 || narrowOutput.width < 389) fail("stacked panes are " + narrowText.width + " and " + narrowOutput.width + " wide");
    if (narrowOutput.height < 150) fail("the preview is " + narrowOutput.height + " px high");
    const scrollWidth = await page.evaluate(() => document.documentElement.scrollWidth);
    if (scrollWidth > 390) fail("the page is " + scrollWidth + " px wide at 390");
    await page.screenshot({ path: path.join(outDir, "tinteld-narrow.png") });
    await paste(page, longLine);
    await result.locator("pre", { hasText: "# END" }).waitFor({ timeout: 10000 });
    await idle(page);
    unreached = await reach(page, "# END");
    if (unreached) fail("at 390 px, " + unreached);
    await page.screenshot({ path: path.join(outDir, "tinteld-narrow-line-end.png") });

    if (pageErrors.length) fail("script errors: " + pageErrors.join("; "));
    // The 403s above came from the stand-in route; any other failure is the page's.
    const unexpected = failed.filter((f) => !f.startsWith("403 " + base + "/api/render") && f !== "503 " + base + "/" &&
      !standIns.has(f));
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

run(main);
