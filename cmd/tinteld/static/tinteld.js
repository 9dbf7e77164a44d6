// Renders the text as the user types, a moment after the last key.
(function () {
  "use strict";
  var $ = function (id) { return document.getElementById(id); };
  var text = $("text"), language = $("language"), style = $("style"), classes = $("classes");
  var output = $("output"), detected = $("detected"), error = $("error");
  var token = document.querySelector('#controls input[name="pellam.csrf.Token"]').value;
  var timer = null, sequence = 0;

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

  function render() {
    var mine = ++sequence;
    fetch("/api/render", {
      method: "POST",
      credentials: "same-origin",
      headers: { "Content-Type": "application/json", "X-CSRF-Token": token },
      body: JSON.stringify({
        language: language.value, style: style.value, text: text.value, classes: classes.checked
      })
    }).then(function (res) {
      if (!res.ok) {
        return res.text().then(function (body) { throw new Error(body.trim() || res.statusText); });
      }
      return res.json();
    }).then(function (reply) {
      if (mine !== sequence) return;  // a newer request is on its way
      if (reply.error) showError("Could not render: " + reply.error);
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
