// Renders the text as the user types, a moment after the last key.
(function () {
  "use strict";
  var $ = function (id) { return document.getElementById(id); };
  var text = $("text"), language = $("language"), style = $("style"), classes = $("classes");
  var output = $("output"), detected = $("detected"), error = $("error"), busy = $("busy");
  var tokenField = document.querySelector('#controls input[name="pellam.csrf.Token"]');
  var timer = null, sequence = 0, refreshing = null;
  var pending = null;  // the request in flight: its body and its abort controller
  var shownBody = null;  // the body whose result is on screen
  var RELOAD = "The server no longer accepts this page's requests (it may have restarted). " +
    "Copy your text if you need it, then reload the page.";
  var SECURE = "The server refuses this page's requests even with a fresh token, so the browser " +
    "is not sending its cookie. When the server runs with --csrf-key the cookie is marked Secure, " +
    "and browsers send it only over HTTPS or to localhost: open the page over HTTPS or at " +
    "localhost, or run the server without --csrf-key.";
  var NONE = "No language recognised: choose one from the Language list.";

  function setBusy(on) {
    busy.hidden = !on;
    output.setAttribute("aria-busy", on ? "true" : "false");
  }

  // A result that failed must not leave an unrelated one on screen.
  function showError(message) {
    ++painting;
    shown = null;
    shownBody = null;
    output.replaceChildren();
    detected.textContent = "";
    error.textContent = message;
    error.hidden = false;
  }

  // A large result built in one go keeps the tab busy for seconds (most of
  // it the browser making and laying out a hundred thousand spans). So the
  // reply's <pre> gets one block per piece of its lines, each filled in its
  // own short slice of time and skipped by layout while off screen; a piece
  // that did not change since the last result is left as it is.
  var PIECE = 32 * 1024;  // bytes of markup per block, cut at a line end
  var SLICE = 8;          // milliseconds of filling before the page gets the thread back
  var painting = 0;       // the fill in progress; a newer one stops it
  var shown = null;       // the result on screen: {head, frame, pre, pieces, blocks}

  // The markup before the lines, the lines cut into pieces, and the rest.
  // Lines never share a span (a token is written one piece per line), so a
  // cut after a line break, and its span's end when it is inside one, leaves
  // every piece whole markup.
  function cut(html) {
    var start = html.indexOf("<pre");
    var open = start < 0 ? -1 : html.indexOf(">", start) + 1;
    var close = html.lastIndexOf("</pre>");
    if (open <= 0 || close < open) return null;
    var pieces = [];
    for (var at = open; at < close;) {
      var end = at + PIECE < close ? html.indexOf("\n", at + PIECE) : -1;
      if (end < 0 || end >= close) {
        end = close;
      } else {
        end += 1;
        if (html.startsWith("</span>", end)) end += 7;
      }
      pieces.push(html.slice(at, end));
      at = end;
    }
    return { head: html.slice(0, open), tail: html.slice(close), pieces: pieces };
  }

  function lineCount(markup) {
    var n = 0;
    for (var i = markup.indexOf("\n"); i >= 0; i = markup.indexOf("\n", i + 1)) n++;
    return markup.endsWith("\n") || markup.endsWith("\n</span>") ? n : n + 1;
  }

  function newBlock(doc, markup) {
    var block = doc.createElement("div");
    block.style.contentVisibility = "auto";
    // Its height before it is laid out, so that the scroll bar stays put.
    block.style.containIntrinsicBlockSize = "auto " + lineCount(markup) + "lh";
    return block;
  }

  // The pre of the result, made anew when the markup around the lines (style,
  // classes) changed; `then` gets it once it is in the page.
  function frameFor(parts, inFrame, then) {
    if (shown && shown.head === parts.head && shown.frame === inFrame && shown.pre.isConnected) {
      then(shown);
      return;
    }
    var made = { head: parts.head, frame: inFrame, pieces: [], blocks: [] };
    if (!inFrame) {
      output.innerHTML = parts.head + parts.tail;
      made.pre = output.querySelector("pre");
      then(made);
      return;
    }
    // A whole document with its style sheet: keep it apart from the page.
    var frame = document.createElement("iframe");
    frame.setAttribute("sandbox", "allow-same-origin");
    frame.title = "Highlighted code";
    var mine = painting;
    frame.addEventListener("load", function () {
      if (mine !== painting) return;
      made.pre = frame.contentDocument.querySelector("pre");
      then(made);
    }, { once: true });
    frame.srcdoc = parts.head + parts.tail;
    output.replaceChildren(frame);
  }

  // The blocks nearest the top of the visible part first.
  function visibleFirst(blocks, jobs, inFrame) {
    var top = inFrame ? 0 : output.getBoundingClientRect().top;
    var lo = 0, hi = blocks.length - 1;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (blocks[mid].getBoundingClientRect().bottom <= top) lo = mid + 1;
      else hi = mid;
    }
    return jobs.filter(function (i) { return i >= lo; }).concat(jobs.filter(function (i) { return i < lo; }));
  }

  function paint(html, inFrame, done) {
    var mine = ++painting;
    var parts = cut(html);
    if (!parts) {
      shown = null;
      if (inFrame) frameFor({ head: html, tail: "" }, true, function () { done(); });
      else { output.innerHTML = html; done(); }
      return;
    }
    frameFor(parts, inFrame, function (into) {
      if (mine !== painting) return;
      var doc = into.pre.ownerDocument, jobs = [];
      var n = parts.pieces.length;
      while (into.blocks.length > n) into.blocks.pop().remove();
      for (var i = 0; i < n; i++) {
        if (i >= into.blocks.length) {
          into.blocks.push(into.pre.appendChild(newBlock(doc, parts.pieces[i])));
          jobs.push(i);
        } else if (into.pieces[i] !== parts.pieces[i]) {
          into.blocks[i].style.containIntrinsicBlockSize = "auto " + lineCount(parts.pieces[i]) + "lh";
          jobs.push(i);
        }
      }
      into.pieces = parts.pieces;
      shown = into;
      jobs = visibleFirst(into.blocks, jobs, inFrame);
      var next = 0;
      (function step() {
        if (mine !== painting) return;
        var until = performance.now() + SLICE;
        while (next < jobs.length && performance.now() < until) {
          var k = jobs[next++];
          into.blocks[k].innerHTML = parts.pieces[k];
        }
        if (next < jobs.length) setTimeout(step, 0);
        else done();
      })();
    });
  }

  function show(reply, sent, done) {
    error.hidden = true;
    output.setAttribute("style", reply.background || "");
    if (reply.language) detected.textContent = "Language: " + reply.language;
    else detected.textContent = sent.language === "" && sent.text.trim() !== "" ? NONE : "";
    paint(reply.html || "", sent.classes, done);
  }

  // A restarted server signs with a new key, so the page's token no longer
  // verifies. The page fetched again brings a new cookie and its token.
  function refreshToken() {
    if (!refreshing) {
      refreshing = fetch("/", { credentials: "same-origin", cache: "no-store" })
        .then(function (res) {
          if (!res.ok) throw new Error(res.statusText);
          return res.text();
        })
        .then(function (html) {
          var page = new DOMParser().parseFromString(html, "text/html");
          var field = page.querySelector('input[name="pellam.csrf.Token"]');
          if (!field) throw new Error("the page has no token");
          tokenField.value = field.value;
        })
        .finally(function () { refreshing = null; });
    }
    return refreshing;
  }

  function post(body, signal) {
    return fetch("/api/render", {
      method: "POST",
      credentials: "same-origin",
      headers: { "Content-Type": "application/json", "X-CSRF-Token": tokenField.value },
      body: body,
      signal: signal
    });
  }

  function render() {
    clearTimeout(timer);
    var sent = {
      language: language.value, style: style.value, text: text.value, classes: classes.checked
    };
    var body = JSON.stringify(sent);
    // Nothing changed since the result on screen, or the one on its way.
    if (pending ? body === pending.body : body === shownBody) return;
    if (pending) pending.controller.abort();  // its reply would be dropped anyway
    var mine = ++sequence;
    var controller = new AbortController();
    pending = { body: body, controller: controller };
    setBusy(true);
    var finish = function () {
      if (mine !== sequence) return;
      pending = null;
      setBusy(false);
    };
    post(body, controller.signal).then(function (res) {
      if (res.status !== 403) return { res: res };
      // Once, with a fresh token; a second refusal is the user's to resolve.
      return refreshToken().then(function () {
        return post(body, controller.signal).then(function (again) { return { res: again, fresh: true }; });
      }, function () { return { res: res }; });
    }).then(function (got) {
      var res = got.res;
      if (res.status === 403) return { refused: true, fresh: got.fresh };
      if (!res.ok) {
        return res.text().then(function (b) { throw new Error(b.trim() || res.statusText); });
      }
      return res.json();
    }).then(function (reply) {
      if (mine !== sequence) return;  // a newer request is on its way
      if (reply.refused) {
        showError(reply.fresh ? SECURE : RELOAD);
      } else if (reply.error) {
        showError("Could not render: " + reply.error);
      } else {
        show(reply, sent, function () {
          shownBody = body;
          finish();
        });
        return;
      }
      finish();
    }).catch(function (e) {
      if (mine !== sequence) return;
      showError("Could not render: " + e.message);
      finish();
    });
  }

  function soon() {
    clearTimeout(timer);
    timer = setTimeout(render, 250);
  }

  text.addEventListener("input", soon);
  [language, style, classes].forEach(function (el) { el.addEventListener("change", render); });
  render();
})();
