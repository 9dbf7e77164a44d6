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
  var UNREACHABLE = "The service cannot be reached.";
  var CLOSED = "The service ended the connection without a reply while rendering this text. " +
    "Edit the text or choose another language to try again.";

  // Reason phrases for a reply that brings none (HTTP/2 has no place for one).
  var REASONS = {
    400: "Bad Request", 401: "Unauthorized", 404: "Not Found", 405: "Method Not Allowed",
    408: "Request Timeout", 413: "Content Too Large", 429: "Too Many Requests",
    500: "Internal Server Error", 501: "Not Implemented", 502: "Bad Gateway",
    503: "Service Unavailable", 504: "Gateway Timeout"
  };

  function statusLine(res) {
    return (res.status + " " + (res.statusText || REASONS[res.status] || "")).trim();
  }

  // A proxy whose service is down (502, 504), a service that cannot take
  // the text now (503), or a rate limit on the way (429): each passes, so it
  // is kept apart from a reply about the text itself.
  function away(res) {
    return res.status === 429 || res.status === 502 || res.status === 503 || res.status === 504;
  }

  // Milliseconds that the reply asks the page to wait, or null.
  function retryAfter(res) {
    var value = (res.headers.get("Retry-After") || "").trim();
    if (/^\d+$/.test(value)) return Number(value) * 1000;
    var at = value ? Date.parse(value) : NaN;
    return isNaN(at) ? null : Math.max(0, at - Date.now());
  }

  // What the banner says of a reply that passes; when the page tries again
  // follows it.
  function awayText(got) {
    if (got.message) return "The service cannot render now: " + got.message.replace(/\.$/, "") + ".";
    if (got.limited) return "The service asks the page to wait before it renders again (the answer was " + got.status + ").";
    return "The service cannot be reached (the answer was " + got.status + ").";
  }

  function retryText(what, delay, asked) {
    var n = Math.max(1, Math.round(delay / 1000));
    return what + " The result shown is the last one it sent; the page tries again in " + n +
      (n === 1 ? " second" : " seconds") + (asked ? ", as the service asked," : "") +
      " and renders your text once the service answers.";
  }

  function setBusy(on) {
    busy.hidden = !on;
    output.setAttribute("aria-busy", on ? "true" : "false");
  }

  // A long message scrolls inside the banner, and the keyboard must be
  // able to reach it then.
  function reachable() {
    if (error.scrollHeight > error.clientHeight) error.tabIndex = 0;
    else error.removeAttribute("tabindex");
  }
  new ResizeObserver(reachable).observe(error);

  // The banner lies over the result pane: at its top when the message
  // takes the result's place, at its foot while the last result stays
  // (`away`), so that the result is seen.
  function say(message, away) {
    error.textContent = message;
    error.classList.toggle("away", away);
    error.hidden = false;
    reachable();
  }

  // A result that failed must not leave an unrelated one on screen.
  function showError(message) {
    ++painting;
    shown = null;
    shownBody = null;
    output.replaceChildren();
    output.classList.remove("focused");
    detected.textContent = "";
    say(message, false);
  }

  // A large result built in one go keeps the tab busy for seconds (most of
  // it the browser making and laying out a hundred thousand spans). So the
  // reply's <pre> gets one block per piece of its lines, each filled in its
  // own short slice of time and skipped by layout while off screen; a piece
  // that did not change since the last result is left as it is. A line too
  // long for one block (minified code, JSON on one line) gets a row of its
  // own, cut at the ends of its tokens into segments that sit side by side
  // and are skipped the same way while scrolled out of sight.
  var PIECE = 32 * 1024;  // bytes of markup per block or segment
  var SLICE = 8;          // milliseconds of filling before the page gets the thread back
  var LONGEST_SLICE = 200;
  var painting = 0;       // the fill in progress; a newer one stops it
  var shown = null;       // the result on screen: {head, pre, units}

  // Skipped content is clipped to its box, so a block is as wide as its
  // longest line, or the end of that line could not be scrolled to; the
  // padding keeps that end off the edge of the pane. What is drawn is
  // clipped to the box as well, and a glyph may reach past its line (at 1x
  // an underscore on a block's last line falls below it): the clip's margin
  // lets it show as it would with no containment.
  var WIDE = "box-sizing:border-box;width:max-content;min-width:100%;padding-inline-end:1em";
  var SKIPPED = "content-visibility:auto;overflow-clip-margin:0.5em";
  var BLOCK = SKIPPED + ";" + WIDE;
  var ROW = WIDE;
  var SEGMENT = "display:inline-block;vertical-align:top;" + SKIPPED;

  // Lines never share a span (a token is written one piece per line), so
  // the place after a line break, and after its span's end when it is
  // inside one, leaves whole markup on both sides.
  function afterBreak(html, i) {
    return html.startsWith("</span>", i + 1) ? i + 8 : i + 1;
  }

  // Whether a block may end at `p`: just after a line's break.
  function lineEdge(html, p) {
    return html.startsWith("\n</span>", p - 8) || (html[p - 1] === "\n" && !html.startsWith("</span>", p));
  }

  // Whether a segment may end at `p`: just before a span or after one.
  function tagEdge(html, p) {
    if (html[p] === "<") return html[p + 1] !== "/";
    return html[p - 1] === ">" && html.startsWith("</", html.lastIndexOf("<", p - 1));
  }

  // How much of the markup from `at` to `end` begins and ends with pieces
  // of the last result (`old`, their markup), each of them still where a
  // cut may fall. Cut afresh, the pieces after an edit would all move by
  // its length, and every one of them would have to be filled again.
  function kept(html, at, end, old, edge) {
    var first = 0, last = old.length;
    while (first < last && at + old[first].length <= end && html.startsWith(old[first], at) &&
           (at + old[first].length === end || edge(html, at + old[first].length))) {
      at += old[first++].length;
    }
    while (last > first && end - old[last - 1].length >= at &&
           html.startsWith(old[last - 1], end - old[last - 1].length) &&
           (end - old[last - 1].length === at || edge(html, end - old[last - 1].length))) {
      end -= old[--last].length;
    }
    return { first: first, last: last, at: at, end: end };
  }

  // The markup of the pieces `old` again, taken from the new result from
  // `at` on, so that the old result's text can go.
  function again(html, at, old, into) {
    for (var i = 0; i < old.length; i++) into.push(html.slice(at, at += old[i].length));
    return at;
  }

  // A long line's markup from `at` to `end`, cut after a span or before one;
  // `old` is the markup of the segments of the line it replaces. The list
  // keeps its first `first` and, from the old list's `last` on, its last
  // segments from the old line.
  function segments(html, at, end, old) {
    var keep = kept(html, at, end, old, tagEdge), segs = [];
    again(html, at, old.slice(0, keep.first), segs);
    for (at = keep.at; keep.end - at > PIECE;) {
      var lt = html.indexOf("<", at + PIECE);
      var cut = lt < 0 || lt >= keep.end ? keep.end : html.startsWith("</", lt) ? html.indexOf(">", lt) + 1 : lt;
      if (cut >= keep.end) break;  // the rest is one token
      segs.push(html.slice(at, cut));
      at = cut;
    }
    if (at < keep.end) segs.push(html.slice(at, keep.end));
    again(html, keep.end, old.slice(keep.last), segs);
    segs.first = keep.first;
    segs.last = keep.last;
    return segs;
  }

  function wants(records) {
    return records.map(function (r) { return r.want; });
  }

  // A unit of the last result, `r`, kept: its markup, taken from the new
  // result from `at` on. Gives where it ends.
  function keepUnit(html, at, r, units) {
    var segs = null;
    if (r.segs) {
      segs = [];
      again(html, at, wants(r.segs), segs);
      segs.first = segs.last = segs.length;
    }
    units.push({ markup: html.slice(at, at + r.want.length), segs: segs });
    return at + r.want.length;
  }

  // The markup before the lines, the lines cut into units (a block of whole
  // lines, or a row of one long line's segments), each {markup, segs}, and
  // the rest. `old`, the result on screen, gives the units that the new one
  // keeps: its first `units.first` and, from the old list's `units.last`
  // on, its last units. Each unit between takes the place of the old one
  // at its index, where there is one.
  function cut(html, old) {
    var start = html.indexOf("<pre");
    var open = start < 0 ? -1 : html.indexOf(">", start) + 1;
    var close = html.lastIndexOf("</pre>");
    if (open <= 0 || close < open) return null;
    var head = html.slice(0, open);
    old = old && old.head === head ? old.units : [];
    var keep = kept(html, open, close, wants(old), lineEdge), units = [], i, at;
    for (i = 0, at = open; i < keep.first; i++) at = keepUnit(html, at, old[i], units);
    for (at = keep.at; at < keep.end;) {
      var end = keep.end;
      if (at + PIECE < keep.end) {
        var nl = html.indexOf("\n", at + PIECE);
        if (nl >= 0 && nl < keep.end) end = afterBreak(html, nl);
      }
      if (end - at > 2 * PIECE) {
        // A line of more than a piece ends there: the lines before it make a block.
        var before = html.lastIndexOf("\n", at + PIECE);
        var line = before < at ? at : afterBreak(html, before);
        if (line > at) units.push({ markup: html.slice(at, line), segs: null });
        var o = units.length < keep.last ? old[units.length] : null;
        units.push({ markup: html.slice(line, end), segs: segments(html, line, end, o && o.segs ? wants(o.segs) : []) });
      } else {
        units.push({ markup: html.slice(at, end), segs: null });
      }
      at = end;
    }
    for (i = keep.last, at = keep.end; i < old.length; i++) at = keepUnit(html, at, old[i], units);
    units.first = keep.first;
    units.last = keep.last;
    return { head: head, tail: html.slice(close), units: units };
  }

  function lineCount(markup) {
    var n = 0;
    for (var i = markup.indexOf("\n"); i >= 0; i = markup.indexOf("\n", i + 1)) n++;
    return markup.endsWith("\n") || markup.endsWith("\n</span>") ? n : n + 1;
  }

  // Characters of markup outside its tags: the width of a segment before it
  // is laid out, in a monospaced font.
  function textLength(markup) {
    var n = 0;
    for (var i = 0; i < markup.length;) {
      var lt = markup.indexOf("<", i);
      if (lt < 0) return n + markup.length - i;
      n += lt - i;
      i = markup.indexOf(">", lt) + 1;
      if (i === 0) break;
    }
    return n;
  }

  function element(doc, tag, css) {
    var el = doc.createElement(tag);
    el.style.cssText = css;
    return el;
  }

  // The result lives in a document of its own, in either mode. In the page's
  // document each new block would cost the browser a look at the editor's
  // caret, which, at the end of a large text, takes time in proportion to the
  // text: seconds for a few megabytes. So the frame's document gets the
  // page's look of the result.
  var FRAME_CSS = "html,body{margin:0}body{padding:1em;font-size:14px}" +
    "pre{margin:0;font-family:ui-monospace,monospace;font-size:14px}";

  // The pre of the result, made anew when the markup around the lines (style,
  // classes) changed; `then` gets it once it is in the page.
  function frameFor(parts, then) {
    if (shown && shown.head === parts.head && shown.pre.isConnected) {
      then(shown);
      return;
    }
    var made = { head: parts.head, units: [] };
    // A whole document with its style sheet, or a fragment: kept apart from the page.
    var frame = document.createElement("iframe");
    frame.setAttribute("sandbox", "allow-same-origin");
    frame.title = "Highlighted code";
    var mine = painting;
    frame.addEventListener("load", function () {
      // The frame's element shows no focus of its own while its document has it.
      var win = frame.contentWindow;
      win.addEventListener("focus", function () { output.classList.add("focused"); });
      // Tab out of the frame leaves the page, which ends there; yet the
      // browser keeps the frame as the one with the keyboard, so the next
      // Tab would go into the frame again, not to the page's start. Focus
      // given to the page's body for a moment makes it the page's again.
      var tabbed = false;
      win.addEventListener("keydown", function (e) { tabbed = e.key === "Tab" && !e.shiftKey; });
      win.addEventListener("blur", function () {
        output.classList.remove("focused");
        if (tabbed && !document.hasFocus()) {
          document.body.tabIndex = -1;
          document.body.focus({ preventScroll: true });
          document.body.removeAttribute("tabindex");
        }
        tabbed = false;
      });
      win.addEventListener("scroll", function () { if (made.near) made.near(); });
      if (mine !== painting) return;
      made.pre = frame.contentDocument.querySelector("pre");
      then(made);
    }, { once: true });
    // Before the document's own sheet, which wins where both say something.
    frame.srcdoc = "<style>" + FRAME_CSS + "</style>" + parts.head + parts.tail;
    output.replaceChildren(frame);
    output.classList.remove("focused");
  }

  // Lines up the records on screen, `old` (each {el, want, markup}: the
  // markup it is to show and the markup it holds), with the new pieces
  // `list`: the records of the pieces kept stay, and each piece between
  // takes the record of the old one at its index where `fits` lets it, or
  // a new one from `make`.
  function arrange(parent, old, list, fits, make) {
    var end = list.length - (old.length - list.last);
    var before = list.last < old.length ? old[list.last].el : null;
    var now = old.slice(0, list.first);
    for (var t = list.first; t < end; t++) {
      var o = t < list.last ? old[t] : null;
      if (!o || !fits(o, list[t])) {
        var made = make(list[t]);
        if (o) o.el.replaceWith(made.el);
        else parent.insertBefore(made.el, before);
        o = made;
      }
      now.push(o);
    }
    for (t = end; t < list.last; t++) old[t].el.remove();
    return now.concat(old.slice(list.last));
  }

  // Gives the new units their records and elements; gives the fills to be
  // done (each the unit's index and the record of a block or segment whose
  // element does not hold its markup yet) and how much markup the others
  // hold. A fill that a newer result cut short is done by the next one.
  function place(into, units) {
    var doc = into.pre.ownerDocument, jobs = [], held = 0;
    var record = function (tag, css) {
      return { el: element(doc, tag, css), want: null, markup: null, width: null, height: null };
    };
    var unitRecord = function (u) {
      var r = record("div", u.segs ? ROW : BLOCK);
      r.segs = u.segs ? [] : null;
      return r;
    };
    // A piece kept holds what it held, the same markup taken from the new
    // result, so that the old one can go.
    var settle = function (i, r, markup, keptPiece, estimate) {
      if (keptPiece) {
        if (r.markup === r.want) r.markup = markup;
      } else if (r.want !== markup) {
        estimate();
        if (r.markup === null) hold(r, true);
      }
      r.want = markup;
      if (r.markup === markup) held += markup.length;
      else jobs.push({ unit: i, into: r });
    };
    var had = into.units.length;
    into.units = arrange(into.pre, into.units, units, function (o, u) { return !o.segs === !u.segs; }, unitRecord);
    into.units.forEach(function (r, i) {
      var u = units[i], keptUnit = i < units.first || i >= units.length - (had - units.last);
      if (!u.segs) {
        // Its height before it is laid out, so that the scroll bar stays put.
        settle(i, r, u.markup, keptUnit, function () {
          r.height = lineCount(u.markup) + "lh";
          r.el.style.containIntrinsicBlockSize = "auto " + r.height;
        });
        return;
      }
      r.want = u.markup;
      var hadSegs = r.segs.length;
      r.segs = arrange(r.el, r.segs, u.segs, function () { return true; }, function () { return record("span", SEGMENT); });
      r.segs.forEach(function (s, k) {
        var keptSeg = k < u.segs.first || k >= u.segs.length - (hadSegs - u.segs.last);
        settle(i, s, u.segs[k], keptSeg, function () {
          s.width = textLength(u.segs[k]) + "ch";
          s.height = "1lh";
          s.el.style.containIntrinsicSize = "auto " + s.width + " auto " + s.height;
        });
      });
    });
    return { jobs: jobs, held: held };
  }

  // An element that does not hold its markup keeps the size the markup
  // will give it (a block its height, a segment its width too). Empty near
  // the view it would have none: what comes after it would move up, the
  // next one would come near, and so on, one layout of the whole result
  // after another.
  function hold(r, on) {
    if (r.width) r.el.style.width = on ? r.width : "";
    r.el.style.height = on ? r.height : "";
  }

  function fill(job) {
    job.into.el.innerHTML = job.into.want;
    job.into.markup = job.into.want;
    hold(job.into, false);
  }

  // The first unit that ends below `y` (in the frame's viewport).
  function firstEndingBelow(units, y) {
    var lo = 0, hi = units.length - 1;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (units[mid].el.getBoundingClientRect().bottom <= y) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }

  // The units nearest the top of the visible part first.
  function visibleFirst(units, jobs) {
    var lo = firstEndingBelow(units, 0);
    return jobs.filter(function (j) { return j.unit >= lo; }).concat(jobs.filter(function (j) { return j.unit < lo; }));
  }

  // Past the first EAGER bytes of markup (a few megabytes of text), the
  // blocks are filled only once they are scrolled near: a whole 20 MB result
  // made into elements holds gigabytes and takes minutes.
  var EAGER = 16 * 1024 * 1024;

  // The fills that wait for their part of the result to come near the view.
  function fillNear(into, waiting) {
    var root = into.pre.ownerDocument.documentElement;
    var h = root.clientHeight, w = root.clientWidth;
    var lo = firstEndingBelow(into.units, -h), hi = firstEndingBelow(into.units, 2 * h);
    return waiting.filter(function (job) {
      if (job.unit < lo || job.unit > hi) return true;
      var r = job.into.el.getBoundingClientRect();
      if (r.right < -w || r.left > 2 * w) return true;
      fill(job);
      return false;
    });
  }

  function paint(html, done) {
    var mine = ++painting;
    var parts = cut(html, shown && shown.pre.isConnected ? shown : null);
    if (!parts) {
      shown = null;
      frameFor({ head: html, tail: "" }, function () { done(); });
      return;
    }
    frameFor(parts, function (into) {
      if (mine !== painting) return;
      var work = place(into, parts.units);
      var jobs = visibleFirst(into.units, work.jobs);
      shown = into;
      into.near = null;
      // What the result holds already counts: a key press after a large
      // paste fills what it changed, not the next part of the rest.
      var next = 0, eager = EAGER - work.held, left = null;
      (function step() {
        if (mine !== painting) return;
        // A slice lasts as long as the page took to come back to it, up
        // to a limit: with megabytes in the editor every frame takes some
        // hundred milliseconds, and slices of a few would make the fill
        // last a frame each.
        var now = performance.now();
        var until = now + (left === null ? SLICE : Math.min(Math.max(SLICE, now - left), LONGEST_SLICE));
        while (next < jobs.length && performance.now() < until && jobs[next].into.want.length <= eager) {
          eager -= jobs[next].into.want.length;
          fill(jobs[next++]);
        }
        if (next < jobs.length && jobs[next].into.want.length <= eager) {
          left = performance.now();
          setTimeout(step, 0);
          return;
        }
        // The view may have moved while the rest was filled. What waits
        // shows nothing of an older result meanwhile.
        var waiting = fillNear(into, jobs.slice(next));
        waiting.forEach(function (job) {
          if (job.into.markup === null) return;
          job.into.el.replaceChildren();
          job.into.markup = null;
          hold(job.into, true);
        });
        if (waiting.length) {
          into.near = function () {
            if (mine === painting) waiting = fillNear(into, waiting);
          };
        }
        done();
      })();
    });
  }

  function show(reply, sent, done) {
    error.hidden = true;
    output.setAttribute("style", reply.background || "");
    if (reply.language) detected.textContent = "Language: " + reply.language;
    else detected.textContent = sent.language === "" && sent.text.trim() !== "" ? NONE : "";
    paint(reply.html || "", done);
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

  // A request that got no answer: the service is down or out of reach.
  function unanswered(e) {
    if (e.name !== "AbortError") e.unanswered = true;
    throw e;
  }

  function post(body, signal) {
    return fetch("/api/render", {
      method: "POST",
      credentials: "same-origin",
      headers: { "Content-Type": "application/json", "X-CSRF-Token": tokenField.value },
      body: body,
      signal: signal
    }).catch(unanswered);
  }

  // While the service cannot be reached the page asks it for a small file,
  // less and less often, or once the time it asked for has passed, and
  // renders again once it answers; the banner says when (`what` is its
  // first sentence, kept from the last call when none is given). Until the
  // time asked for has passed, the user's first change is tried at once,
  // and the ones after it wait for that time, or for the next one asked.
  var retry = { timer: null, delay: 0, until: 0, tried: false, what: "" };
  var FIRST_TRY = 3000, LAST_TRY = 30000, SHORTEST_WAIT = 1000;
  // A timer set for 2^31 ms or more (some 25 days) fires at once, so a
  // longer wait, which a Retry-After may ask for, is waited out in steps.
  var LONGEST_TIMER = 0x7fffffff;

  function afterWait(delay, then) {
    retry.timer = delay > LONGEST_TIMER
      ? setTimeout(afterWait, LONGEST_TIMER, delay - LONGEST_TIMER, then)
      : setTimeout(then, delay);
  }

  function stopRetrying() {
    clearTimeout(retry.timer);
    retry.delay = 0;
    retry.until = 0;
    retry.tried = false;
  }

  function retryLater(wait, what) {
    if (what) retry.what = what;
    var asked = wait !== null && wait !== undefined;
    if (!asked) {
      retry.delay = Math.min(retry.delay ? retry.delay * 2 : FIRST_TRY, LAST_TRY);
      retry.until = 0;
    } else {
      retry.delay = Math.max(wait, SHORTEST_WAIT);
      retry.until = Date.now() + retry.delay;
    }
    say(retryText(retry.what, retry.delay, asked), true);
    clearTimeout(retry.timer);
    afterWait(retry.delay, function () {
      retry.until = 0;
      retry.tried = false;
      fetch("/static/favicon.svg", { cache: "no-store" }).then(function (res) {
        if (away(res)) retryLater(retryAfter(res));
        else if (!pending) render(true);
      }, function () { retryLater(); });
    });
  }

  function render(afterProbe) {
    clearTimeout(timer);
    if (!afterProbe && Date.now() < retry.until) {
      if (retry.tried) return;
      retry.tried = true;
    }
    var sent = {
      language: language.value, style: style.value, text: text.value, classes: classes.checked
    };
    var body = JSON.stringify(sent);
    // Nothing changed since the result on screen, or the one on its way.
    // An edit taken back while the service is away leaves it away: only
    // the probe's answer says it is back, and the result is this text's.
    if (pending ? body === pending.body : body === shownBody) {
      if (afterProbe) {
        stopRetrying();
        error.hidden = true;
      }
      return;
    }
    if (pending) pending.controller.abort();  // its reply would be dropped anyway
    var mine = ++sequence;
    var controller = new AbortController();
    pending = { body: body, controller: controller };
    // A failure was about an earlier text; that the service is away still holds.
    if (!retry.delay) error.hidden = true;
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
      // What the reply holds may be a proxy's page: its status says enough.
      if (!away(res) && !res.ok) throw new Error("the answer was " + statusLine(res) + ".");
      if (!res.ok) {
        var gone = { status: statusLine(res), wait: retryAfter(res), message: "", limited: res.status === 429 };
        return res.text().then(function (b) {
          try {
            var said = JSON.parse(b).error;
            if (res.status === 503 && typeof said === "string") gone.message = said;
          } catch (e) {}
          return { away: gone };
        }, function () { return { away: gone }; });
      }
      return res.json().catch(function (e) {
        if (e.name === "SyntaxError") throw new Error("the answer was not the service's JSON.");
        unanswered(e);  // the reply was cut off
      });
    }).then(function (reply) {
      if (mine !== sequence) return;  // a newer request is on its way
      if (reply.away) {
        // As for a service out of reach, but said in words.
        retryLater(reply.away.wait, awayText(reply.away));
        finish();
        return;
      }
      stopRetrying();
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
      if (!e.unanswered) {
        stopRetrying();
        showError("Could not render: " + e.message);
      } else if (afterProbe) {
        // The service is there but gave this text no reply.
        stopRetrying();
        showError(CLOSED);
      } else {
        // The last result stays: it is still of use while the service is away.
        retryLater(null, UNREACHABLE);
      }
      finish();
    });
  }

  function soon() {
    clearTimeout(timer);
    timer = setTimeout(render, 250);
  }

  text.addEventListener("input", soon);
  [language, style, classes].forEach(function (el) {
    el.addEventListener("change", function () { render(); });
  });
  render();
})();
