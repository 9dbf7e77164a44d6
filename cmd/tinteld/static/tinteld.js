// Renders the text as the user types, a moment after the last key.
(function () {
  "use strict";
  var $ = function (id) { return document.getElementById(id); };
  var text = $("text"), language = $("language"), style = $("style"), classes = $("classes");
  var output = $("output"), detected = $("detected"), error = $("error");
  var tokenField = document.querySelector('#controls input[name="pellam.csrf.Token"]');
  var timer = null, sequence = 0, refreshing = null;
  var RELOAD = "The server no longer accepts this page's requests (it may have restarted). " +
    "Copy your text if you need it, then reload the page.";

  function showError(message) {
    error.textContent = message;
    error.hidden = false;
  }

  function show(reply) {
    error.hidden = true;
    output.setAttribute("style", reply.background || "");
    detected.textContent = reply.language ? "Language: " + reply.language : "";
    if (classes.checked) {
      // A whole document with its style sheet: keep it apart from the page.
      var frame = document.createElement("iframe");
      frame.setAttribute("sandbox", "allow-same-origin");
      frame.srcdoc = reply.html || "";
      output.replaceChildren(frame);
    } else {
      output.innerHTML = reply.html || "";
    }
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

  function post(body) {
    return fetch("/api/render", {
      method: "POST",
      credentials: "same-origin",
      headers: { "Content-Type": "application/json", "X-CSRF-Token": tokenField.value },
      body: body
    });
  }

  function render() {
    var mine = ++sequence;
    var body = JSON.stringify({
      language: language.value, style: style.value, text: text.value, classes: classes.checked
    });
    post(body).then(function (res) {
      if (res.status !== 403) return res;
      // Once, with a fresh token; a second refusal is the user's to resolve.
      return refreshToken().then(function () { return post(body); }, function () { return res; });
    }).then(function (res) {
      if (res.status === 403) return { reload: true };
      if (!res.ok) {
        return res.text().then(function (b) { throw new Error(b.trim() || res.statusText); });
      }
      return res.json();
    }).then(function (reply) {
      if (mine !== sequence) return;  // a newer request is on its way
      if (reply.reload) showError(RELOAD);
      else if (reply.error) showError("Could not render: " + reply.error);
      else show(reply);
    }).catch(function (e) {
      if (mine === sequence) showError("Could not render: " + e.message);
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
