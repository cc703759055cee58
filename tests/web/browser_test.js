// The browser build in a real browser: Debian's chromium, headless, phone-sized (412 x 915 CSS
// pixels at 2.625 device pixels each, touch). It serves build/web on 127.0.0.1 and:
//  - opens the page the first time over a phone's network (10 Mbit/s, 100 ms round trips, the
//    CPU four times slower): the front page within 4 s and 6 MB, the rest of the data in the
//    background after it, then the offline copy made from the browser's cache;
//  - checks the front page's screenshot, runs a game script through the page, plays a new game
//    by touch into the main screen, types into an input field through the phone keyboard path
//    and closes that panel with the back button;
//  - closes the tab and visits again over the same network: at most 100 KB and 1 s to the
//    front page; continues the game from the save list;
//  - cuts the network and opens the page once more: the whole game still comes up, offline.
// Prints the figures it measured (bytes and times of each visit, frame time).
//
//   node tests/web/browser_test.js [--web DIR] [--shots DIR] [--url URL]
// --url tests a page served already (scripts/web --serve) instead of serving DIR itself.
// Exit status: 0 passed, 1 failed, 77 skipped (no browser build or no chromium). The times are
// goals printed beside their figures ("goal" met, "MISS" missed), not checks: they depend on the
// machine's load. Bytes are checked.
'use strict';
const fs = require('fs');
const path = require('path');
const {serve} = require('../../scripts/serve.js');

const SKIP = 77;
const args = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : dflt;
};
const root = path.resolve(__dirname, '..', '..');
const webDir = path.resolve(opt('--web', path.join(root, 'build', 'web')));
const shots = path.resolve(opt('--shots', path.join(root, 'build', 'web-test')));
const givenUrl = opt('--url', '');
const chromiumPath = process.env.HF_CHROMIUM || '/usr/bin/chromium';

function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(SKIP);
}
if (!fs.existsSync(path.join(webDir, 'index.html'))) skip(`no browser build in ${webDir} (scripts/web makes it)`);
if (!fs.existsSync(chromiumPath)) skip(`no ${chromiumPath} (scripts/setup --web installs chromium)`);
let chromium;
try {
  ({chromium} = require('playwright-core'));
} catch {
  skip('playwright-core is not installed (scripts/web installs it: npm ci in tests/web)');
}

const phone = {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};
let failures = 0;
// What the game logged about resources it could not use (a sound that cannot be decoded, a
// template or picture missing from the packed data).
const missing = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

// A phone on a good mobile network: 10 Mbit/s down, 100 ms round trips, a CPU four times slower.
const phoneNetwork = {offline: false, latency: 100, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8};

async function throttle(context, page, on) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', on ? phoneNetwork : {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: on ? 4 : 1});
  return cdp;
}

// A goal of speed: printed with its figure, never failed on (a loaded machine is slower; the
// figures are for people to read, as a benchmark's are).
function goal(ok, what) {
  console.log(`${ok ? 'goal' : 'MISS'} ${what}`);
}

async function openGame(context, url, {throttled = false} = {}) {
  const page = await context.newPage();
  if (throttled) await throttle(context, page, true);
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') console.log(`console: ${m.text()}`);
    if (/plays nothing|not found|cannot be read|cannot be decoded/.test(m.text())) missing.push(m.text());
  });
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.hourfall, null, {timeout: 60000});
  await page.evaluate(() => window.hourfall.ready);
  // Interactive: the first script line runs against the front page.
  const r = await runScript(page, 'expect-exists 新建游戏');
  // The page's own clock: from the start of the navigation to the frame that drew the front
  // page (the test's own round trips to the page are not the player's wait).
  const shownMs = await page.evaluate(() => Math.round(performance.getEntriesByName('hf-front-page')[0].startTime));
  return {page, loadMs: Date.now() - t0, shownMs, ready: r.status === 0, t0};
}

// When the page reached each of its steps (platform/web: the game's code running, compiled,
// started with its first data, the front page on screen), in ms since it was opened.
async function steps(page) {
  const m = await page.evaluate(() => performance.getEntriesByType('mark').map((e) => [e.name, Math.round(e.startTime)]));
  return m.map(([n, t]) => `${n.replace(/^hf-/, '')} ${t}`).join(', ');
}

// Bytes the page had received (headers included, as the browser counts them) by the time the
// front page was drawn: a server cannot tell, its socket takes more than a slow link delivers.
async function bytesBeforeFrontPage(page) {
  return page.evaluate(() => {
    const shown = performance.getEntriesByName('hf-front-page')[0].startTime;
    const nav = performance.getEntriesByType('navigation')[0];
    let n = nav ? nav.transferSize : 0;
    for (const r of performance.getEntriesByType('resource')) if (r.responseEnd <= shown) n += r.transferSize;
    return n;
  });
}

async function runScript(page, text) {
  return page.evaluate((t) => window.hourfall.runScript(t + '\n'), text);
}

async function expectScript(page, text, what) {
  const r = await runScript(page, text);
  check(r.status === 0, what + (r.status === 0 ? '' : `: ${r.output.trim()}`));
  return r.status === 0;
}

// The centre of a control on the page, in CSS pixels, or null.
async function locate(page, name) {
  const s = await page.evaluate((n) => Module.ccall('hf_locate', 'string', ['string'], [n]), name);
  if (!s) return null;
  const [x, y, w, h] = s.split(' ').map(Number);
  return {x: x + w / 2, y: y + h / 2, w, h};
}

async function tap(page, name) {
  const at = await locate(page, name);
  if (!check(at !== null, `"${name}" is on screen to touch`)) return false;
  await page.touchscreen.tap(at.x, at.y);
  await settle(page);
  return true;
}

// A few of the page's own frames (panels open on a later frame).
async function settle(page, frames = 12) {
  await page.evaluate((n) => new Promise((done) => {
    let left = n;
    (function step() { if (--left <= 0) done(); else requestAnimationFrame(step); })();
  }), frames);
}

// Pixels of the screenshot that differ from the game's background, counted in the browser
// (it decodes PNG by itself), per region given in fractions of the page.
async function inkOf(page, png, regions, bg = [0x16, 0x18, 0x1b]) {
  return page.evaluate(async ({b64, regions, bg}) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return regions.map(([x, y, w, h]) => {
      const px = g.getImageData(Math.round(x * img.width), Math.round(y * img.height),
                                Math.round(w * img.width), Math.round(h * img.height)).data;
      let n = 0;
      for (let i = 0; i < px.length; i += 4) {
        const d = Math.abs(px[i] - bg[0]) + Math.abs(px[i + 1] - bg[1]) + Math.abs(px[i + 2] - bg[2]);
        if (d > 40) n++;
      }
      return n / (px.length / 4);
    });
  }, {b64: png.toString('base64'), regions, bg});
}

const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
const kb = (n) => (n / 1024).toFixed(1) + ' KB';

// ---- The phone player's checks, each in its own function ----

// Touch after a real mouse: a touch laptop or a tablet with a trackpad uses both, and neither
// may lock the other out. On the main screen: the mouse opens the settings, a finger closes
// them, the mouse wanders, a finger opens them again, a mouse click closes them.
async function touchAfterMouse(page) {
  const open = await locate(page, '设置');
  if (!check(open !== null, 'the settings button is on the main screen')) return;
  await page.mouse.move(open.x + 30, open.y - 30);
  await page.mouse.click(open.x, open.y);
  await settle(page);
  await expectScript(page, 'expect-exists 关闭按钮', 'a mouse click opens the settings');
  await tap(page, '关闭按钮');
  await expectScript(page, 'expect-exists 关闭按钮 false', 'a touch after the mouse closes them');
  await page.mouse.move(10, 10);
  await tap(page, '设置');
  await expectScript(page, 'expect-exists 关闭按钮', 'a touch after another mouse move opens them');
  const close = await locate(page, '关闭按钮');
  await page.mouse.click(close.x, close.y);
  await settle(page);
  await expectScript(page, 'expect-exists 关闭按钮 false', 'and the mouse still works after the touch');
  // A script's press (the driver's own pointer) between touches.
  await expectScript(page, 'press 设置\nframes 2\nexpect-exists 关闭按钮', 'a script presses between touches');
  await tap(page, '关闭按钮');
  await expectScript(page, 'expect-exists 关闭按钮 false', 'a touch after the script\'s press still lands');
}

// The settings' save file: exported as a download, a broken file refused with nothing lost,
// the exported one imported back, which leaves the player on the front page.
async function saveFileRoundTrip(page) {
  await tap(page, '设置');
  // The save card is the last one: the cards scroll up to it on a screen this size.
  await runScript(page, 'pointer down 540 500\npointer move 540 900\npointer move 540 1300\npointer move 540 1700\npointer up 540 1700\nseconds 1');
  await expectScript(page, 'expect-exists 存档卡', 'the browser build\'s settings offer the save file');
  const toast = async () => (await runScript(page, 'dump')).output;
  let download = null;
  await Promise.all([page.waitForEvent('download', {timeout: 10000}).then((d) => { download = d; }),
                     tap(page, '导出存档')]);
  const file = download && await download.path();
  const bytes = file ? fs.readFileSync(file) : Buffer.alloc(0);
  check(bytes.length > 100 && bytes[0] === 0 && bytes[1] === 1,
        `导出存档 downloads the save file (${download ? download.suggestedFilename() : 'none'}, ${bytes.length} bytes)`);
  check((await toast()).includes('存档已导出'), 'and says so');
  fs.writeFileSync(path.join(shots, 'exported-save.txt'), bytes);

  // The picker is handed to the test once a listener is there; a press opens it, a file is
  // given to it.
  let chooser = null;
  const onChooser = (c) => { chooser = c; };
  page.on('filechooser', onChooser);
  await settle(page);
  const pick = async (file) => {
    chooser = null;
    await tap(page, '导入存档');
    for (let i = 0; i < 100 && !chooser; i++) await page.waitForTimeout(100);
    if (!chooser) return false;
    await chooser.setFiles(file);
    await settle(page);
    return true;
  };
  const bad = path.join(shots, 'not-a-save.txt');
  fs.writeFileSync(bad, 'this is not a save file');
  await runScript(page, 'seconds 3');  // the toasts before go
  if (!check(await pick(bad), '导入存档 opens the file picker')) return;
  check((await toast()).includes('这不是有效的存档文件'), 'a file that is not a save is refused with a toast');
  await expectScript(page, 'expect-exists 主城页面\nexpect-exists 存档卡', 'and the game goes on where it was');
  await page.screenshot({path: path.join(shots, 'settings_save_card.png')});

  await runScript(page, 'seconds 3');
  const picked = await pick(path.join(shots, 'exported-save.txt'));
  page.off('filechooser', onChooser);
  check(picked && (await toast()).includes('已导入1个存档'), 'the exported file imports back');
  await expectScript(page, 'expect-exists 首页\nexpect-exists 主城页面 false', 'and the front page shows with its slots');
}

// Small and odd screens: the smallest common phone at full size, a phone turned sideways asks to
// be turned back, and a desktop window of any shape shows a column on the game's background.
async function screenShapes(page, url) {
  const targets = ['新建游戏', '继续游戏', '开发人员'];
  const sizes = async () => {
    const out = [];
    for (const n of targets) {
      const at = await locate(page, n);
      if (at) out.push(`${n} ${at.w.toFixed(0)}x${at.h.toFixed(0)}`);
    }
    return out;
  };
  // What a browser tab cannot do is not offered: quitting, and a group this build has no link for.
  await expectScript(page, 'expect-exists 首页\nexpect-exists 退出游戏 false\nexpect-exists 一键加群 false',
                     'the front page offers no 退出游戏 in a tab and no 一键加群 without a group link');
  await page.setViewportSize({width: 360, height: 640});
  await settle(page);
  const small = await page.screenshot({path: path.join(shots, 'front_page_360x640.png')});
  const at = await locate(page, '新建游戏');
  check(at && at.h >= 44, `at 360 x 640 the buttons keep their size: ${(await sizes()).join(', ')} CSS px`);
  const [buttons] = await inkOf(page, small, [[0.05, 0.5, 0.9, 0.4]]);
  check(buttons > 0.2, `at 360 x 640 the button column is on screen (${(buttons * 100).toFixed(1)}% ink)`);

  // A notch and a home bar: the game stays clear of both (the browser's own inset emulation).
  const cdp = await page.context().newCDPSession(page);
  const insets = await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 32, bottom: 24}})
    .then(() => true, () => false);
  if (insets) {
    await settle(page);
    const box = await page.evaluate(() => {
      const c = document.getElementById('canvas').getBoundingClientRect();
      return {top: c.top, bottom: innerHeight - c.bottom, h: c.height};
    });
    check(box.top === 32 && box.bottom === 24, `the game keeps out of the safe-area insets (${box.top} px above, ${box.bottom} px below)`);
    await page.screenshot({path: path.join(shots, 'front_page_notch.png')});
    await expectScript(page, 'expect-exists 新建游戏', 'and plays on inside them');
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {}});
    await settle(page);
  } else {
    console.log('note: this chromium cannot emulate safe-area insets; not checked');
  }
  await cdp.detach();

  await page.setViewportSize({width: 915, height: 412});
  await settle(page);
  await page.screenshot({path: path.join(shots, 'landscape_phone.png')});
  const hint = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
  check(hint === 'flex', 'a phone held sideways is asked to turn upright');
  await page.setViewportSize(phone.viewport);
  await settle(page);

  // A desktop browser window, wide: a column with bars of the game's background beside it.
  const desk = await page.context().browser().newContext({viewport: {width: 1280, height: 720}});
  const {page: d} = await openGame(desk, url);
  const shot = await d.screenshot({path: path.join(shots, 'desktop_wide.png')});
  const hidden = await d.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
  const [left, right] = await inkOf(d, shot, [[0, 0, 0.05, 1], [0.95, 0, 0.05, 1]]);
  check(hidden === 'none' && left < 0.01 && right < 0.01,
        `a wide desktop window shows no hint and bars of the background (${(left * 100).toFixed(1)}% / ${(right * 100).toFixed(1)}% ink)`);
  await desk.close();
}

(async () => {
  fs.mkdirSync(shots, {recursive: true});
  const server = givenUrl ? null : await serve(webDir, 0);
  const url = givenUrl || `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  try {
    const context = await browser.newContext(phone);
    const stats = server ? server.stats : null;
    const sent = () => (stats ? stats.bytes : NaN);

    // The first visit, over a phone's network: the front page, then the rest of the data in
    // the background, then the offline copy.
    let before = sent();
    let {page, loadMs, shownMs, ready, t0} = await openGame(context, url, {throttled: true});
    const first = {ms: shownMs, bytes: await bytesBeforeFrontPage(page), steps: await steps(page)};
    check(ready, `front page interactive on the first visit (a script answered ${loadMs} ms after the page was opened)`);
    goal(first.ms <= 4000, `first visit: the front page within 4 s over 10 Mbit/s at a 4x slower CPU (${first.ms} ms)`);
    check(first.bytes <= 6 * 1048576, `first visit: at most 6 MB before the front page (${mb(first.bytes)})`);
    await page.evaluate(() => window.hourfall.dataComplete);
    first.restMs = Date.now() - t0 - loadMs;
    first.allBytes = sent() - before;
    await page.evaluate(() => window.hourfall.offlineReady);
    first.offlineBytes = sent() - before - first.allBytes;
    const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
    check(controlled, 'the offline copy is in place after the first visit');
    if (stats) check(first.offlineBytes <= 1048576, `the offline copy came from the browser's cache (${kb(first.offlineBytes)} more over the network)`);
    await throttle(context, page, false);
    const dataMissing = await page.evaluate(() => {
      const missing = [];
      for (const part of Module.hfParts)
        for (const f of part.files) if (!FS.analyzePath('/' + f[0]).exists) missing.push(f[0]);
      return missing;
    });
    check(dataMissing.length === 0, `every file of every part is in the game's file system${dataMissing.length ? ': ' + dataMissing.slice(0, 5).join(', ') : ''}`);

    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio,
              scrollable: document.scrollingElement.scrollHeight > innerHeight};
    });
    check(size.cw === 412 && size.ch === 915, `the canvas covers the screen (${size.cw} x ${size.ch} CSS px)`);
    check(Math.abs(size.w - size.cw * size.dpr) <= 1 && Math.abs(size.h - size.ch * size.dpr) <= 1,
          `the canvas draws at the screen's density (${size.w} x ${size.h} pixels at ${size.dpr})`);
    check(!size.scrollable, 'the page does not scroll');
    const front = await page.screenshot({path: path.join(shots, 'front_page.png')});
    // Title at the top, the button column below, the lower-right version label; the design is
    // letterboxed, so the fractions are of the page.
    const [title, buttons] = await inkOf(page, front, [[0.15, 0.12, 0.7, 0.12], [0.1, 0.57, 0.8, 0.28]]);
    // Whatever the design leaves of the screen has the game's background, never black.
    const [band] = await inkOf(page, front, [[0, 0, 1, 0.005]]);
    check(title > 0.05, `front page title drawn (${(title * 100).toFixed(1)}% ink)`);
    check(buttons > 0.2, `front page buttons drawn (${(buttons * 100).toFixed(1)}% ink)`);
    check(band < 0.01, 'the edge of the screen has the game\'s background');

    // A script through the page.
    await expectScript(page, ['expect-exists 首页', 'expect-text 新建游戏 新建游戏', 'frames 2'].join('\n'),
                       'a script runs through the page');

    // A new game by touch, into the main screen.
    await tap(page, '新建游戏');
    await expectScript(page, 'expect-exists 创建角色页面', 'touching 新建游戏 opens the new-game screen');
    await tap(page, '开始');
    await expectScript(page, 'expect-exists 主城页面', 'touching 开始 starts the game on the main screen');
    await page.screenshot({path: path.join(shots, 'main_screen.png')});

    // The main screen's frame time: single frames, each stepped and drawn inside one script
    // call; the median, since the software GL of a headless browser stalls now and then.
    const frames = 120;
    const times = await page.evaluate((n) => {
      const t = [];
      for (let i = 0; i < n; i++) {
        const t0 = performance.now();
        window.hourfall.runScript('frames 1\n');
        t.push(performance.now() - t0);
      }
      return t.sort((a, b) => a - b);
    }, frames);
    const frameMs = times[frames >> 1];

    // Typing through the phone keyboard path: the gift-code field of the settings.
    await tap(page, '设置');
    await tap(page, '礼包码输入框');
    const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
    check(focused === 'hf-keyboard', 'touching an input field focuses the page field that brings up the keyboard');
    await page.keyboard.type('NOPEX');
    await page.keyboard.press('Backspace');
    await settle(page);
    await expectScript(page, 'expect-text 礼包码输入框 NOPE', 'typed text and Backspace reach the input field');
    // The phone's back button closes the panel (and the page stays).
    await page.goBack({waitUntil: 'commit'}).catch(() => {});
    await settle(page);
    check(page.url() === url, 'back stays on the page');
    await expectScript(page, 'expect-exists 礼包码输入框 false\nexpect-exists 主城页面', 'back closes the settings panel');

    // The phone player's checks: mouse and touch together, the save file out and back in (ends
    // on the front page), small and odd screens.
    await touchAfterMouse(page);
    await saveFileRoundTrip(page);
    await screenShapes(page, url);

    // Closing the tab and visiting again over the same network: the game comes from the
    // offline copy, and the slot is still there.
    await page.evaluate(() => window.hourfall.persisted());
    await page.close();
    before = sent();
    ({page, loadMs, shownMs, ready} = await openGame(context, url, {throttled: true}));
    const second = {ms: shownMs, bytes: sent() - before, steps: await steps(page)};
    check(ready, `front page interactive again after reopening (a script answered after ${loadMs} ms)`);
    goal(second.ms <= 1000, `second visit: the front page within 1 s (${second.ms} ms)`);
    if (stats) check(second.bytes <= 100 * 1024, `second visit: at most 100 KB over the network (${kb(second.bytes)})`);
    await throttle(context, page, false);
    await tap(page, '继续游戏');
    await expectScript(page, 'expect-exists 继续游戏', 'the save list opens');
    await tap(page, '继续按钮');
    await expectScript(page, 'expect-exists 主城页面', 'the saved game continues on the main screen');
    await page.screenshot({path: path.join(shots, 'continued.png')});
    await page.evaluate(() => window.hourfall.persisted());
    await page.close();

    // No network at all: the offline copy starts the whole game.
    let offline = null;
    if (server) {
      await server.cut();
      ({page, loadMs, shownMs, ready} = await openGame(context, url));
      offline = {ms: shownMs};
      check(ready, `offline: the front page comes up with the network gone (${offline.ms} ms)`);
      await page.evaluate(() => window.hourfall.dataComplete);
      await tap(page, '继续游戏');
      await tap(page, '继续按钮');
      await expectScript(page, 'expect-exists 主城页面', 'offline: the saved game continues on the main screen');
      await page.close();
    }

    check(missing.length === 0, 'every resource the run used was in the packed data' +
          (missing.length ? `:\n  ${missing.join('\n  ')}` : ''));

    const onDisk = (name) => {
      const f = path.join(webDir, name);
      return fs.existsSync(f + '.br') ? fs.statSync(f + '.br').size : fs.statSync(f).size;
    };
    const files = fs.readdirSync(webDir).filter((f) => /\.(js|wasm|pack)$/.test(f) && f !== 'sw.js');
    const total = files.reduce((n, f) => n + onDisk(f), 0);
    const raw = files.reduce((n, f) => n + fs.statSync(path.join(webDir, f)).size, 0);
    console.log('figures:');
    console.log(`  the game's files, brotli: ${mb(total)} (unpacked ${mb(raw)}; ${files.join(', ')})`);
    console.log(`  first visit (10 Mbit/s, 100 ms RTT, CPU x4): front page on screen after ${first.ms} ms and ` +
                `${mb(first.bytes)}; the rest of the data ${first.restMs} ms after that (${mb(first.allBytes)} in all); ` +
                `the offline copy ${kb(first.offlineBytes)} more (ms: ${first.steps})`);
    console.log(`  second visit (same network): front page after ${second.ms} ms and ${kb(second.bytes)} (ms: ${second.steps})`);
    if (offline) console.log(`  offline visit: front page after ${offline.ms} ms`);
    console.log(`  main screen frame time: median ${frameMs.toFixed(2)} ms, 90th percentile ` +
                `${times[Math.floor(frames * 0.9)].toFixed(2)} ms (${frames} frames, SwiftShader software GL)`);
  } catch (e) {
    check(false, `the browser run: ${e.stack || e}`);
  } finally {
    await browser.close();
    if (server) await server.cut();
  }
  console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
  process.exit(failures ? 1 : 0);
})();
