// Runs inside the game's module before it starts: where the game finds its data and keeps its
// saves, the screen size it draws at, and the page's handling of touch and sound.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The data, art, sounds (preloaded into /quillmoor) and the saves' folder.
  ENV.QUILLMOOR_ASSETS = "/quillmoor";
  ENV.QUILLMOOR_DATA_DIR = "/saves";
  // The saves live in IndexedDB; the game starts only once they are read back.
  FS.mkdir("/saves");
  FS.mount(IDBFS, {}, "/saves");
  addRunDependency("qm-saves");
  FS.syncfs(true, function (err) {
    if (err) console.error("saves: reading IndexedDB failed: " + err);
    Module.qmSavesLoaded = true;
    removeRunDependency("qm-saves");
  });
});

// The game draws at the screen's own pixels in portrait (the canvas then fills the screen);
// a page address like index.html?size=540x960 asks for a size of its own, and
// index.html?level=Block/5 opens that level straight away, as --level does.
(function () {
  var query = new URLSearchParams(window.location.search);
  var asked = query.get("size");
  var level = query.get("level");
  if (level) Module.arguments = (Module.arguments || []).concat(["--level", level]);
  var size = asked;
  if (!size) {
    var ratio = window.devicePixelRatio || 1;
    var w = Math.round(window.innerWidth * ratio), h = Math.round(window.innerHeight * ratio);
    // A landscape desktop window still gets a portrait phone screen, as tall as it can be.
    if (w > h) w = Math.round(h * 9 / 16);
    size = Math.max(w, 270) + "x" + Math.max(h, 480);
  }
  Module.arguments = (Module.arguments || []).concat(["--size", size]);
  var canvas = Module.canvas;
  var parts = size.split("x");
  canvas.style.aspectRatio = parts[0] + " / " + parts[1];
  canvas.style.width = "100vw";
  canvas.style.height = "auto";
  if (window.innerWidth / window.innerHeight > parts[0] / parts[1]) {
    canvas.style.width = "auto";
    canvas.style.height = "100vh";
  }
})();

// Browsers start sound suspended until the player touches the page. SDL's audio asks the
// runtime for this helper when it opens the device (newer emscripten runtimes carry it).
function autoResumeAudioContext(ctx, elements) {
  if (!elements) elements = [document, document.getElementById("canvas")];
  ["keydown", "mousedown", "touchstart", "touchend"].forEach(function (event) {
    elements.forEach(function (element) {
      if (element) {
        element.addEventListener(event, function () {
          if (ctx.state === "suspended") ctx.resume();
        }, { once: true });
      }
    });
  });
}

// Touches never scroll or zoom the page.
["touchstart", "touchmove", "gesturestart"].forEach(function (e) {
  document.addEventListener(e, function (ev) { if (ev.cancelable) ev.preventDefault(); }, { passive: false });
});
