// The node runs of the browser build (tests): SDL's JavaScript expects a browser's navigator,
// and the program sees the shell's environment (SDL_AUDIODRIVER=dummy and the like), as a
// desktop program would.
if (typeof navigator === 'undefined') globalThis.navigator = {userAgent: 'node', languages: []};
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    for (var name in process.env) ENV[name] = process.env[name];
});
