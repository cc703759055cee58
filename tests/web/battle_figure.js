// Runs the browser build's battle benchmark (bench/web_battle.cpp, built by
// `scripts/web --bench` into build/web-bench/) in headless chromium and prints its figure.
//   node tests/web/battle_figure.js [DIR]
'use strict';
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {serve} = require('../../scripts/serve.js');

const dir = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web-bench'));
fs.writeFileSync(path.join(dir, 'index.html'), `<!doctype html><meta charset="utf-8">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}#canvas{width:100vw;height:100vh;display:block}</style>
<canvas id="canvas"></canvas>
<script>window.lines=[];var Module={canvas:document.getElementById('canvas'),
print:function(t){lines.push(t);},printErr:function(t){console.warn(t);}};</script>
<script src="web_battle_bench.js"></script>`);

(async () => {
  const server = await serve(dir, 0);
  const browser = await chromium.launch({
    executablePath: process.env.HF_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  try {
    const page = await (await browser.newContext({viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625,
                                                   isMobile: true, hasTouch: true})).newPage();
    page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.lines.includes('done'), null, {timeout: 240000});
    for (const l of await page.evaluate(() => window.lines)) if (l !== 'done') console.log(l);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
