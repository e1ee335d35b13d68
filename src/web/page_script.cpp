#include "web/page_script.h"

namespace trafo::web {

// Plain script, no build step and no library. It adds a box "design as the fields change" to the
// form's buttons; ticked, each change of a field (after a short pause, the request before it
// abandoned, which the server notices and cancels) posts the form as the Design button would
// and puts the answer's results in place of the page's. The buttons and the downloads stay the
// form's own.
std::string_view PageScript() {
  return R"(
(function () {
  "use strict";
  var form = document.querySelector("form.inputs");
  var actions = form && form.querySelector(".actions");
  if (!form || !actions || !window.fetch || !window.DOMParser || !window.FormData) return;
  var english = document.documentElement.lang === "en";
  var box = document.createElement("label");
  box.className = "choice live";
  box.title = english ? "Design again a moment after each change, without pressing Design"
                      : "Рассчитывать заново через миг после каждого изменения, без кнопки";
  var tick = document.createElement("input");
  tick.type = "checkbox";
  tick.id = "live";
  box.appendChild(tick);
  box.appendChild(document.createTextNode(
      english ? " design as the fields change" : " рассчитывать при изменении"));
  actions.insertBefore(box, actions.children[1] || null);
  var timer = null, running = null;
  function design() {
    timer = null;
    if (running) running.abort();
    running = new AbortController();
    var data = new FormData(form);
    data.set("action", "design");
    data.delete("datafile");
    var results = document.getElementById("results");
    results.setAttribute("aria-busy", "true");
    // The form's buttons are named action, which hides form.action: its attribute says where.
    fetch(form.getAttribute("action") || "/", {method: "POST", body: data, signal: running.signal})
      .then(function (answer) { return answer.text(); })
      .then(function (text) {
        var page = new DOMParser().parseFromString(text, "text/html");
        var fresh = page.getElementById("results");
        if (fresh) results.replaceWith(fresh);
      })
      .catch(function () { /* abandoned for a newer change, or the server gone */ })
      .finally(function () {
        var now = document.getElementById("results");
        if (now) now.removeAttribute("aria-busy");
      });
  }
  function changed(event) {
    if (!tick.checked || event.target === tick || event.target.type === "file") return;
    if (timer) clearTimeout(timer);
    timer = setTimeout(design, 600);
  }
  form.addEventListener("input", changed);
  form.addEventListener("change", changed);
  tick.addEventListener("change", function () { if (tick.checked) design(); });
})();
)";
}

}  // namespace trafo::web
