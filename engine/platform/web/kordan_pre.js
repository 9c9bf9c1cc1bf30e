// Runs in the page before the game's main: mounts the data folder on the browser's lasting
// storage (IndexedDB) and fills it from there, so a reload finds the saved profile; copies it
// back when the game asks (after each frame that saved) and when the page is hidden or left.
(function () {
    var dir = '/kordan';  // Engine::Web::PersistentDir
    var state = {ready: false, busy: false, again: false, syncs: 0, error: null, readFailed: false};
    Module['kordanStorage'] = state;

    function persist() {
        // A folder that could not be read must not overwrite what the browser still holds.
        if (!state.ready || state.readFailed) return;
        if (state.busy) {
            state.again = true;
            return;
        }
        state.busy = true;
        FS.syncfs(false, function (err) {
            state.busy = false;
            state.syncs++;
            if (err) {
                state.error = String(err);
                console.error('Kordan: the game could not be saved to browser storage: ' + err);
            }
            if (state.again) {
                state.again = false;
                persist();
            }
        });
    }
    Module['kordanPersist'] = persist;

    if (!Module['preRun']) Module['preRun'] = [];
    else if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
    Module['preRun'].push(function () {
        FS.mkdir(dir);
        FS.mount(IDBFS, {}, dir);
        addRunDependency('kordan-storage');
        FS.syncfs(true, function (err) {
            if (err) {
                state.readFailed = true;
                console.error('Kordan: the saved game could not be read from browser storage (' + err +
                              '); playing without saving this time');
            }
            state.ready = true;
            removeRunDependency('kordan-storage');
        });
    });

    // Browsers keep sound off until the player's first gesture. SDL resumes its audio context
    // on the first touchstart, which a phone's browser does not count as one (touchend and
    // click are): resume on those as well, until it runs.
    function resumeAudio() {
        var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
        if (ctx && ctx.state !== 'running') ctx.resume();
    }

    if (typeof document !== 'undefined') {
        ['touchend', 'mouseup', 'click', 'keydown'].forEach(function (name) {
            document.addEventListener(name, resumeAudio, true);
        });
        document.addEventListener('visibilitychange', function () {
            if (document.visibilityState === 'hidden') persist();
        });
        window.addEventListener('pagehide', persist);
    }
})();
