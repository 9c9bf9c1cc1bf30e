// The browser build played in Debian's chromium, headless, the way a phone player would:
// served from 127.0.0.1, the terms tapped through (their link opens the terms page), a
// fight started with a touch, its result waited for and tapped away, the page reloaded, and
// the profile checked to have survived the reload; on the way, the browser checked as the
// game's platform (its language, vibration, a hidden page, the address's choices).
// Screenshots and results go to the output folder. Exit code 0 when every check held.
//
//   node tools/web/browser_test.mjs [build-web] [output folder]
//
// Needs playwright-core (npm) in build-web/node (tools/web/test.sh installs it) and
// /usr/bin/chromium; playwright's own browser download is not used.
import {createRequire} from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const root = path.resolve(process.argv[2] || 'build-web');
const out = path.resolve(process.argv[3] || path.join(root, 'browser-test'));
const require = createRequire(path.join(root, 'node', 'package.json'));
const {chromium} = require('playwright-core');
fs.mkdirSync(out, {recursive: true});

const results = {checks: [], figures: {}};
let failed = 0;
function check(ok, what, detail = '') {
    results.checks.push({ok: !!ok, what, detail});
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
    if (!ok) failed++;
    return ok;
}

// ---- a static server, compressing as a web server would, with a cache lifetime --------------
const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
// Compressed once before the run, as a server would keep them, so no request waits on it.
const pageFiles = ['kordan.html', 'kordan.js', 'kordan.wasm', 'kordan.data'];
const compressed = new Map(pageFiles.map(f => [path.join(root, f), zlib.brotliCompressSync(fs.readFileSync(path.join(root, f)))]));
const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'kordan.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404);
        res.end('not found');
        return;
    }
    const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                     'Cache-Control': 'max-age=3600'};
    let body = fs.readFileSync(file);
    if (compressed.has(file) && /\bbr\b/.test(req.headers['accept-encoding'] || '')) {
        body = compressed.get(file);
        headers['Content-Encoding'] = 'br';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(body);
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

// ---- the browser ---------------------------------------------------------------------------
const browser = await chromium.launch({
    executablePath: process.env.KORDAN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // No autoplay switch: sound must wait for the first tap, as on a phone.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const context = await browser.newContext({viewport: {width: 1280, height: 720}, hasTouch: true, locale: 'en-US'});
const page = await context.newPage();
const log = fs.createWriteStream(path.join(out, 'console.log'));
page.on('console', m => log.write(`[${m.type()}] ${m.text()}\n`));
page.on('pageerror', e => log.write(`[pageerror] ${e.message}\n`));

const sleep = ms => new Promise(r => setTimeout(r, ms));
const call = (fn, ...args) => page.evaluate(([fn, args]) => {
    if (!window.Module || !Module.calledRun) return null;
    return Module.ccall(fn, 'string', args.map(() => 'string'), args);
}, [fn, args]);
async function waitFor(what, pred, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
        const v = await pred();
        if (v) return v;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await sleep(100);
    }
}
const scene = () => call('kordan_scene');
// Taps the named control with a finger once it can be tapped, where it is on the canvas.
async function tap(name, seconds = 30) {
    const at = await waitFor(`${name} to be tappable`, () => call('kordan_tap_point', name), seconds);
    const [fx, fy] = at.split(' ').map(Number);
    const box = await page.locator('#canvas').boundingBox();
    await page.touchscreen.tap(box.x + fx * box.width, box.y + fy * box.height);
}
const shot = name => page.screenshot({path: path.join(out, name)});
const audioState = () => page.evaluate(() => {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    return ctx ? ctx.state : 'none';
});
const lobbyAt = () => page.evaluate(() => window.kordanPage && kordanPage.lobbyAt);
// Waits until every write has been copied to the browser's storage.
const storageSettled = () => page.evaluate(() => {
    const s = Module.kordanStorage;
    return s && s.ready && !s.busy && !s.again && s.syncs > 0;
});

try {
    // ---- first visit: a new player -----------------------------------------------------------
    await page.goto(base + 'kordan.html');
    await waitFor('the terms', () => call('kordan_tap_point', 'Accept'), 60);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'),
          'no turn-your-phone note in landscape');
    const size = await page.evaluate(() => [canvas.width, canvas.height, innerWidth, innerHeight]);
    check(size[0] === size[2] && size[1] === size[3], 'the canvas fills the window', size.join(' '));
    await shot('1-terms.png');
    check((await audioState()) !== 'running', 'no sound before the first tap', await audioState());

    const popup = context.waitForEvent('page', {timeout: 10000}).catch(() => null);
    await tap('TermsLink');
    const terms = await popup;
    check(terms, 'the terms link opens a page', terms ? terms.url() : 'no page opened');
    if (terms) await terms.close();

    await tap('Accept');
    await waitFor('the lobby', async () => (await scene()) === 'Lobby', 30);
    const firstProfile = await call('kordan_profile');
    check(/^new profile/.test(firstProfile), 'a new profile on the first visit', firstProfile);
    await sleep(500);
    check((await audioState()) === 'running', 'sound runs after the taps', await audioState());
    await shot('2-lobby.png');

    // ---- the browser as the game's platform ----------------------------------------------------
    const platform = async () => Object.fromEntries((await call('kordan_platform')).split(' ').map(f => f.split('=')));
    const p = await platform();
    check(p.languages === 'en_US', "the device language is the browser's", `languages=${p.languages}`);
    check(p.background === '0' && p.video === '1', 'in the foreground, a stand-in video on offer',
          `background=${p.background} video=${p.video}`);
    const pulses = await page.evaluate(() => {
        window.kordanPulses = [];
        navigator.vibrate = ms => { kordanPulses.push(ms); return true; };
    }).then(() => call('kordan_pulse', 'Heavy')).then(() => call('kordan_pulse', 'Light'))
      .then(() => page.evaluate(() => kordanPulses.join(' ')));
    check(pulses === '60 20', 'haptic pulses vibrate the phone', pulses);
    // The tab sent behind another: the page says it is hidden, the game goes to the background
    // at once (no animation frame comes to tell it) and copies its folder to storage.
    const setHidden = hidden => page.evaluate(hidden => {
        if (hidden) {
            Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
            Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
        } else {
            delete document.hidden;
            delete document.visibilityState;
        }
        const before = Module.kordanStorage.syncs + (Module.kordanStorage.busy ? 1 : 0);
        document.dispatchEvent(new Event('visibilitychange'));
        return before;
    }, hidden);
    const syncsBefore = await setHidden(true);
    const hiddenState = (await platform()).background;
    await waitFor('the copy on hiding', () => page.evaluate(n => Module.kordanStorage.syncs > n && !Module.kordanStorage.busy, syncsBefore), 10)
        .catch(() => null);
    const syncsAfter = await page.evaluate(() => Module.kordanStorage.syncs);
    check(hiddenState === '1' && syncsAfter > syncsBefore, 'a hidden page puts the game in the background and saves it',
          `background=${hiddenState}, storage copies ${syncsBefore} -> ${syncsAfter}`);
    await setHidden(false);
    check((await platform()).background === '0', 'a page shown again brings the game back');

    // ---- a fight, started with a finger ------------------------------------------------------
    await tap('PlayButton');
    await waitFor('the combat', async () => (await scene()) === 'Combat', 30);
    await sleep(3000);  // the cars meet
    await call('kordan_frame_stats');
    await sleep(10000);
    const [frames, meanMs, maxMs] = (await call('kordan_frame_stats')).split(' ').map(Number);
    results.figures.combatFrameMs = {frames, mean: meanMs, max: maxMs};
    check(frames > 60, 'the combat runs', `${frames} frames in 10 s, ${meanMs.toFixed(2)} ms mean, ${maxMs.toFixed(2)} ms max`);
    await shot('3-combat.png');
    await tap('OKButton', 300);
    await shot('4-result.png');
    await waitFor('the lobby after the fight', async () => (await scene()) === 'Lobby', 30);
    await sleep(1000);
    const afterFight = await call('kordan_profile');
    check(/ 1 combats/.test(afterFight), 'the fight is counted', afterFight);
    await shot('5-lobby-after-fight.png');
    await waitFor('the storage copy', storageSettled, 10);
    const boxes = await call('kordan_boxes');
    check(boxes.split(';').filter(Boolean).length >= 2, 'the won box is in a slot', boxes);
    const savedKeys = ['DefaultStatsSaveKey_cr', 'CarBPProviderSaveKey_cr'];
    const saved = {};
    for (const k of savedKeys) saved[k] = await call('kordan_saved', k);

    // ---- portrait: the note ------------------------------------------------------------------
    await page.setViewportSize({width: 720, height: 1280});
    await sleep(300);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none'),
          'a turn-your-phone note in portrait');
    await shot('6-portrait.png');
    await page.setViewportSize({width: 1280, height: 720});
    await sleep(300);

    // ---- reload: the same player, straight to the lobby --------------------------------------
    await page.reload();
    const warm = await waitFor('the lobby after the reload', lobbyAt, 30);
    const runtime = await page.evaluate(() => kordanPage.runtimeAt);
    results.figures.lobbyMsWarm = warm;
    results.figures.runtimeReadyMsWarm = runtime;
    check(warm < 3000, 'the lobby within 3 s of a warm reload',
          `${warm.toFixed(0)} ms (files loaded and compiled at ${runtime.toFixed(0)} ms)`);
    const reloaded = await call('kordan_profile');
    check(reloaded === afterFight, 'the profile survived the reload', reloaded);
    for (const k of savedKeys) {
        const v = await call('kordan_saved', k);
        check(v && v === saved[k], `${k} survived the reload`, `${v.length} characters`);
    }
    const boxesAfter = await call('kordan_boxes');
    check(boxesAfter === boxes, 'the loot boxes and their timers survived the reload', boxesAfter);
    check(!(await call('kordan_tap_point', 'Accept')), 'no terms again after the reload');
    await sleep(500);
    await shot('7-lobby-after-reload.png');

    // A fresh tab in the same browser profile: cached files, the same saved player.
    // It is opened with the address asking for no videos, as --ads none does on the desktop.
    const again = await context.newPage();
    await again.goto(base + 'kordan.html?ads=none');
    const warmTab = await waitFor('the lobby in a new tab', () => again.evaluate(() => window.kordanPage && kordanPage.lobbyAt), 30);
    results.figures.lobbyMsNewTab = warmTab;
    // The lobby opened its sound without a tap in this tab; a tap on the top left corner,
    // where the lobby has nothing to press, must leave it running.
    await sleep(500);
    const tabAudio = () => again.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
    const before = await tabAudio();
    const box = await again.locator('#canvas').boundingBox();
    await again.touchscreen.tap(box.x + 3, box.y + 3);
    await sleep(300);
    check((await tabAudio()) === 'running', 'in a new tab, sound runs after the first tap', `${before} -> ${await tabAudio()}`);
    const tabPlatform = await again.evaluate(() => Module.ccall('kordan_platform', 'string', [], []));
    check(/ video=0 /.test(tabPlatform), "the address's ads=none leaves no video on offer", tabPlatform);
    await again.close();
} catch (e) {
    check(false, 'the run', e.message);
    await shot('failure.png').catch(() => {});
}

results.figures.files = Object.fromEntries(pageFiles.map(f => {
    const body = fs.readFileSync(path.join(root, f));
    return [f, {bytes: body.length, brotli: compressed.get(path.join(root, f)).length, gzip: zlib.gzipSync(body, {level: 9}).length}];
}));
const total = k => Object.values(results.figures.files).reduce((a, f) => a + f[k], 0);
results.figures.downloadBytes = {raw: total('bytes'), brotli: total('brotli'), gzip: total('gzip')};
fs.writeFileSync(path.join(out, 'results.json'), JSON.stringify(results, null, 2));
console.log(`download: ${(total('brotli') / 1e6).toFixed(2)} MB brotli, ${(total('gzip') / 1e6).toFixed(2)} MB gzip, ` +
            `${(total('bytes') / 1e6).toFixed(2)} MB raw`);
if (results.figures.lobbyMsWarm) console.log(`lobby after a warm reload: ${results.figures.lobbyMsWarm.toFixed(0)} ms`);

await browser.close();
server.close();
log.end();
console.log(failed ? `${failed} check(s) failed; see ${out}` : `all checks held; screenshots in ${out}`);
process.exit(failed ? 1 : 0);
