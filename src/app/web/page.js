// The page around the game's canvas: loading progress, saved progress in IndexedDB, the
// device's tilt and safe area, full screen, and sound started on the first touch.
'use strict';

(function () {
  const SAVE_DIR = '/save';        // the game's data folder, kept in IndexedDB
  const TRACE_FILE = '/tmp/trace.jsonl';
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const params = new URLSearchParams(location.search);

  // Saved progress: the game writes its settings file into SAVE_DIR and asks for a copy to
  // IndexedDB after each commit; copies never overlap, and one more follows if asked meanwhile.
  let syncing = false;
  let syncAgain = false;
  let whenSynced = [];  // callbacks waiting for the copies to be done
  function persist() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn('gridfire: saving progress failed:', error);
      if (syncAgain) { syncAgain = false; persist(); return; }
      const waiting = whenSynced;
      whenSynced = [];
      waiting.forEach((resolve) => resolve());
    });
  }
  // Resolves once every change asked for so far is in IndexedDB.
  function saved() {
    return syncing ? new Promise((resolve) => whenSynced.push(resolve)) : Promise.resolve();
  }

  // The device's tilt as an accelerometer would read it, in units of gravity, in the axes of
  // the screen as it is turned: x to the right, y up, z out of the screen (face up: 0, 0, -1).
  function onOrientation(event) {
    if (event.beta === null || event.gamma === null) return;
    const beta = event.beta * Math.PI / 180;
    const gamma = event.gamma * Math.PI / 180;
    const x = Math.sin(gamma) * Math.cos(beta);
    const y = -Math.sin(beta);
    const z = -Math.cos(beta) * Math.cos(gamma);
    const angle = ((screen.orientation && screen.orientation.angle) || window.orientation || 0) * Math.PI / 180;
    Module.gridfire.tilt = [x * Math.cos(angle) + y * Math.sin(angle), y * Math.cos(angle) - x * Math.sin(angle), z];
  }

  // Insets of the safe area (notches, rounded corners) in device pixels: left, bottom, right, top.
  const probe = document.getElementById('safe-area-probe');
  function measureSafeArea() {
    const style = getComputedStyle(probe);
    const ratio = window.devicePixelRatio || 1;
    Module.gridfire.safeArea = ['Left', 'Bottom', 'Right', 'Top'].map((side) => (parseFloat(style['padding' + side]) || 0) * ratio);
  }

  // Browsers start sound, and on some phones tilt, only from a user's gesture.
  const audioContexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = function (...args) {
      const context = new Original(...args);
      audioContexts.push(context);
      return context;
    };
    window[name].prototype = Original.prototype;
  }
  function onFirstGesture() {
    for (const context of audioContexts) if (context.state === 'suspended') context.resume();
    if (window.DeviceOrientationEvent && typeof DeviceOrientationEvent.requestPermission === 'function') {
      DeviceOrientationEvent.requestPermission().catch(() => {});
    }
  }
  for (const type of ['touchend', 'pointerup', 'keydown']) window.addEventListener(type, onFirstGesture, { capture: true });

  document.getElementById('fullscreen').addEventListener('click', () => {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(root, { navigationUI: 'hide' }))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {})
      .finally(() => canvas.focus());
  });

  function showProgress(text) {
    const match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (match) document.getElementById('loading-fill').style.width = (100 * match[1] / match[2]) + '%';
    if (text) document.getElementById('loading-text').textContent = text.replace(/\(.*\)/, '').trim() || 'Loading…';
  }

  function fail(message) {
    loading.style.display = '';
    loading.classList.add('failed');
    document.getElementById('loading-text').textContent = message;
  }

  // --no-ads: the offline ad networks deliver their events from threads of their own, which
  // this single-threaded build does not have.
  const args = ['--no-ads', '--data-dir', SAVE_DIR,
    '--width', String(window.innerWidth), '--height', String(window.innerHeight)];
  if (params.has('trace')) args.push('--trace', TRACE_FILE, '--trace-every', '0.25');
  // Phones get the low drawing quality unless the address asks for another (?quality=medium).
  const quality = params.get('quality');
  args.push('--quality', ['low', 'medium', 'high'].includes(quality) ? quality : 'low');

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (line) => console.log(line),
    // The game's own warnings start with "warning:", its errors with "error:".
    printErr: (line) => (line.startsWith('error:') ? console.error : console.warn)(line),
    setStatus: showProgress,
    preRun: [() => {
      Module.FS.mkdir(SAVE_DIR);
      Module.FS.mount(Module.IDBFS, {}, SAVE_DIR);
      Module.addRunDependency('saved-progress');
      Module.FS.syncfs(true, (error) => {
        if (error) console.warn('gridfire: saved progress cannot be read:', error);
        Module.removeRunDependency('saved-progress');
      });
    }],
    onRuntimeInitialized: () => {
      loading.style.display = 'none';
      canvas.focus();
      measureSafeArea();
    },
    onAbort: (what) => fail('The game stopped: ' + what),
    gridfire: {
      tilt: null,
      safeArea: null,
      persist: persist,
      saved: saved,
      onExit: (code) => { if (code !== 0) fail('The game ended with code ' + code); },
      session: 0,
      // Where a finger would tap the game's visible button `name`, in CSS pixels of the page, or null.
      buttonAt: (name) => {
        const session = Module.gridfire.session;
        if (!session) return null;
        const at = (axis) => Module.ccall('gf_browser_button_point', 'number', ['number', 'string', 'number'], [session, name, axis]);
        const x = at(0);
        const y = at(1);
        if (x < 0 || y < 0) return null;
        const box = canvas.getBoundingClientRect();
        return { x: box.left + x * box.width, y: box.top + y * box.height };
      },
      // Whether the races started from now on drive themselves.
      setAutopilot: (on) => {
        if (Module.gridfire.session) Module.ccall('gf_browser_set_autopilot', null, ['number', 'number'], [Module.gridfire.session, on ? 1 : 0]);
      },
      // The last line the game wrote to its trace file (with ?trace): one JSON object, or ''.
      // Only the file's end is read, however long the run.
      lastTraceLine: () => {
        let stream;
        try {
          stream = Module.FS.open(TRACE_FILE, 'r');
          const size = Module.FS.stat(TRACE_FILE).size;
          const length = Math.min(size, 1 << 18);
          const bytes = new Uint8Array(length);
          Module.FS.read(stream, bytes, 0, length, size - length);
          const lines = new TextDecoder().decode(bytes).split('\n').filter((line) => line.trim());
          return lines.length ? lines[lines.length - 1] : '';
        } catch (e) {
          return '';
        } finally {
          if (stream) Module.FS.close(stream);
        }
      },
    },
  };

  window.addEventListener('deviceorientation', onOrientation);
  window.addEventListener('resize', measureSafeArea);
  window.addEventListener('pagehide', persist);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') persist(); });
  window.addEventListener('error', (event) => fail('The game could not start: ' + event.message));
})();
