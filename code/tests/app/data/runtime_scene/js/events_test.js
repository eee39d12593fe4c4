// Drives the runtime through the page: pointer and key events on its canvas,
// timers, files, sounds and the API, and writes "N passed, N failed" (with
// the failures below it) into #result and "WebFile/report/events.html.txt",
// and the API's functions with their parameter counts into
// "WebFile/report/api.json".
(function () {
  var calls = [];
  var check = pageCheck.check, wait = pageCheck.wait, pointer = pageCheck.pointer, key = pageCheck.key;
  function record(name) {
    return function () { calls.push({ name: name, args: Array.prototype.slice.call(arguments) }); };
  }
  function called(name) { return calls.filter(function (c) { return c.name === name; }); }

  var face = quolvex_face;
  ["mousedown_2", "mouseup_2", "mousemove_2", "mousedown_1", "mousedown", "mouseup", "mousemove", "keydown", "keyup", "ontimer_4"]
    .forEach(function (n) { face[n] = record(n); });

  function ids(list) { return list.map(function (s) { return s.id(); }); }

  async function run() {
    var q = quolvex;
    // The scene as the data script describes it.
    check("find by ID", q.spirit(2).name() === "Pic");
    check("find by name", q.spiritByName("Box").id() === 5);
    check("unknown ID", q.spirit(99) === null && q.spiritByName("nobody") === null);
    check("all spirits in drawing order", JSON.stringify(ids(q.spirits())) === JSON.stringify([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]), ids(q.spirits()));
    check("layer and group members", ids(q.layerSpirits(2)).length === 8 && JSON.stringify(ids(q.groupSpirits(1))) === "[2,15]");
    check("kinds", [1, 3, 4, 5, 8, 10, 12].map(function (i) { return q.spirit(i).kind(); }).join() ===
      "image,multiframe,number,ninegrid,panel,text,imagetext");
    check("screen and options", q.screenWidth() === 320 && q.screenHeight() === 240 && q.option("tag") === 7 &&
      q.spirit(2).option("tag") === 2 && q.spirit(2).data() === "data of Pic");
    check("hidden spirit", q.spirit(6).visible() === false && q.spirit(2).visible() === true);

    // Positions relative to another spirit follow it, as in the designer:
    // Follow hangs 2 pixels below Anim's bottom centre.
    var anim = q.spirit(3), follow = q.spirit(13);
    check("relative start", follow.x() === 82 && follow.y() === 34, [follow.x(), follow.y()]);
    anim.setPos(100, 50);
    check("follows a move", follow.x() === 102 && follow.y() === 76, [follow.x(), follow.y()]);
    anim.setSize(30, 30);
    check("follows a resize", anim.x() === 100 && follow.x() === 105 && follow.y() === 82, [anim.x(), follow.x(), follow.y()]);
    follow.setPos(0, 0);
    anim.moveBy(10, 0);
    check("keeps its own new offset", follow.x() === 10 && follow.y() === 0, [follow.x(), follow.y()]);
    anim.setPos(80, 8);
    anim.setSize(24, 24);

    // Frames, texts, order.
    check("frame", anim.frame() === 6 && anim.frameCount() === 8);
    anim.setFrame(2);
    check("set frame", anim.frame() === 2);
    var title = q.spirit(12), w = title.width();
    title.setText("A much longer title");
    check("auto-size text grows", title.text() === "A much longer title" && title.width() > w, [w, title.width()]);
    q.spirit(4).setText("7");
    // A number strip keeps the width of each character: 48 / 4 for one.
    check("number text", q.spirit(4).text() === "7" && q.spirit(4).width() === 12, q.spirit(4).width());
    var front = q.spirit(15);
    check("order", front.order() === 8);
    front.sendToBack();
    check("send to back", front.order() === 1 && q.spirits()[7] === front);
    front.bringToFront();
    check("bring to front", front.order() === 8 && q.spirits()[14] === front);

    // Presses go to the topmost shown spirit that takes clicks, and run the
    // handler its event row names.
    calls = [];
    pointer("pointerdown", 40, 20);
    pointer("pointermove", 41, 21);
    pointer("pointerup", 41, 21);
    var down = called("mousedown_2");
    check("spirit press", down.length === 1 && down[0].args[0] === 40 && down[0].args[1] === 20 && down[0].args[2] === q.spirit(2), down);
    check("spirit move and release", called("mousemove_2").length === 1 && called("mouseup_2").length === 1);
    check("project press after the spirit's", calls.map(function (c) { return c.name; }).indexOf("mousedown") === 1 &&
      called("mousedown")[0].args[2] === q.spirit(2));
    calls = [];
    pointer("pointerdown", 65, 35);
    pointer("pointerup", 65, 35);
    down = called("mousedown_2");
    check("event row naming another spirit", down.length === 1 && down[0].args[2] === front, down.length);
    calls = [];
    pointer("pointerdown", 10, 10);
    pointer("pointerup", 10, 10);
    check("a spirit that takes no clicks", called("mousedown_1").length === 0 && called("mousedown")[0].args[2] === null);
    calls = [];
    pointer("pointerdown", 12, 105);
    pointer("pointerup", 12, 105);
    check("a hidden spirit takes no clicks", called("mousedown")[0].args[2] === null);
    check("pointer position", q.mouseX() === 12 && q.mouseY() === 105, [q.mouseX(), q.mouseY()]);
    face.mousedown_2 = function () { throw new Error("a faulty handler"); };
    calls = [];
    pointer("pointerdown", 40, 20);
    pointer("pointerup", 40, 20);
    check("a failing handler does not stop the others", called("mousedown").length === 1 && called("mouseup_2").length === 1);

    key("keydown", "ArrowLeft");
    check("key down", called("keydown").length === 1 && called("keydown")[0].args[0] === "ArrowLeft" && q.isKeyDown("ArrowLeft"));
    key("keyup", "ArrowLeft");
    check("key up", called("keyup").length === 1 && !q.isKeyDown("ArrowLeft"));
    key("keydown", "A");
    check("letters in any case", q.isKeyDown("a"));
    key("keyup", "a");

    // Timers: the spirit's own, once after a delay, every frame.
    calls = [];
    var once = 0, frames = 0, lastDt = -1;
    q.after(30, function () { once++; });
    var every = q.everyFrame(function (dt) { frames++; lastDt = dt; });
    // Frames come as the browser draws them, timers as time passes: wait
    // for a few of each.
    await pageCheck.until(function () { return frames >= 3 && called("ontimer_4").length >= 3 && once === 1; }, 5000);
    check("spirit timer", called("ontimer_4").length >= 3 && called("ontimer_4")[0].args[0] === q.spirit(4), called("ontimer_4").length);
    check("after", once === 1);
    check("every frame", frames >= 3 && lastDt > 0, [frames, lastDt]);
    check("cancel", q.cancel(every) === true && q.cancel(every) === false);
    var n = frames;
    await wait(100);
    check("cancelled", frames === n);
    q.spirit(4).setTimer(0);
    n = called("ontimer_4").length;
    await wait(150);
    check("timer stopped", called("ontimer_4").length === n);

    // Composed bitmaps (texts, panels, nine-grids, number strips) share a
    // bounded store; a large text changing every frame fills it, everything
    // is composed again, and the screen looks as it did.
    var canvas = document.querySelector("canvas");
    function screenPixels() { return canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data; }
    async function afterFrames(count) {
      var seen = 0, h = q.everyFrame(function () { seen++; });
      await pageCheck.until(function () { return seen >= count; }, 5000);
      q.cancel(h);
    }
    await afterFrames(2);
    var before = screenPixels();
    var label = q.spirit(10), labelText = label.text(), lw = label.width(), lh = label.height();
    for (var i = 0; i < 40; i++) {
      label.setText("filler " + i);
      label.setSize(600, 600);
      await afterFrames(1);
    }
    label.setText(labelText);
    label.setSize(lw, lh);
    await afterFrames(2);
    var after = screenPixels(), differ = 0;
    for (var p = 0; p < before.length; p++) if (before[p] !== after[p]) differ++;
    check("the screen after the bitmap store filled up", before.length === after.length && differ === 0, differ);

    // Files through the server's data command.
    await q.writeFile("test/a.txt", "x y\nz");
    check("read back", (await q.readFile("test/a.txt")) === "x y\nz");
    check("missing file reads empty", (await q.readFile("test/none.txt")) === "");
    var got = await new Promise(function (r) { q.readFile("test/a.txt", function (text, error) { r([text, error]); }); });
    check("callback", got[0] === "x y\nz" && got[1] === null);
    var refused = await q.readFile("../outside.txt").then(function () { return false; }, function () { return true; });
    check("a file outside WebFile is refused", refused);

    // Sounds.
    check("play", q.playSound(1) === true && q.isSoundPlaying(1));
    q.stopSound(1);
    check("stop", !q.isSoundPlaying(1));
    check("unknown sound", q.playSound(9) === false);
  }

  function listApi() {
    var out = { quolvex: {}, Spirit: {} };
    Object.keys(quolvex).forEach(function (k) { if (typeof quolvex[k] === "function") out.quolvex[k] = quolvex[k].length; });
    Object.getOwnPropertyNames(quolvex.Spirit).forEach(function (k) {
      if (k !== "constructor" && k[0] !== "_" && typeof quolvex.Spirit[k] === "function") out.Spirit[k] = quolvex.Spirit[k].length;
    });
    quolvex.writeFile("report/api.json", JSON.stringify(out));
  }

  face.onstart = function () {
    listApi();
    pageCheck.report(run);
  };
})();
