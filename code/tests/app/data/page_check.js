// Shared by the browser test pages: counted checks, reported in #result as
// "N passed, N failed" with the failures below, and input driven through
// the runtime's canvas at points of the game screen.
var pageCheck = (function () {
  var passed = 0, failures = [];

  // A screen point as the window sees it (the screen is fitted into the
  // window keeping its proportions).
  function client(x, y) {
    var w = quolvex.screenWidth(), h = quolvex.screenHeight();
    var s = Math.min(innerWidth / w, innerHeight / h);
    return { clientX: Math.floor((innerWidth - w * s) / 2) + (x + 0.5) * s,
             clientY: Math.floor((innerHeight - h * s) / 2) + (y + 0.5) * s };
  }

  function wait(ms) { return new Promise(function (r) { setTimeout(r, ms); }); }

  return {
    check: function (name, ok, detail) {
      if (ok) passed++;
      else failures.push(name + (detail === undefined ? "" : ": " + JSON.stringify(detail)));
    },
    wait: wait,
    // Waits until test() holds, at most ms milliseconds; returns test().
    until: async function (test, ms) {
      for (var t = 0; t < ms && !test(); t += 50) await wait(50);
      return test();
    },
    pointer: function (type, x, y) {
      var p = client(x, y);
      document.querySelector("canvas").dispatchEvent(new PointerEvent(type, {
        clientX: p.clientX, clientY: p.clientY, pointerId: 1, bubbles: true, isPrimary: true }));
    },
    key: function (type, k) {
      window.dispatchEvent(new KeyboardEvent(type, { key: k, code: k, bubbles: true }));
    },
    // Runs the async checks and writes the report into #result and, through
    // the data command, into the project's "WebFile/report/<page>.txt",
    // where the test that opened the page waits for it.
    report: function (run) {
      run().catch(function (e) { failures.push("threw: " + e); }).then(function () {
        var text = passed + " passed, " + failures.length + " failed\n" + failures.join("\n");
        document.getElementById("result").textContent = text;
        var page = location.pathname.slice(location.pathname.lastIndexOf("/") + 1);
        return quolvex.writeFile("report/" + page + ".txt", text);
      });
    }
  };
})();
