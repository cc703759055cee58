// Runs the browser build's save benchmark (bench/web_save.cpp, built by `scripts/web --bench`
// into build/web-bench/) in headless chromium and prints its figures, with the longest call
// the page made into IndexedDB while mirroring the save file (the browser copies the bytes
// there, on the main thread too).
//   node tests/web/save_figure.js [DIR]
'use strict';
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {serve} = require('../../scripts/serve.js');

const dir = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web-bench'));
fs.writeFileSync(path.join(dir, 'save.html'), `<!doctype html><meta charset="utf-8">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}#canvas{width:100vw;height:100vh;display:block}</style>
<canvas id="canvas"></canvas>
<script>window.lines=[];window.puts=[];
var put=IDBObjectStore.prototype.put;
IDBObjectStore.prototype.put=function(){var t=performance.now();try{return put.apply(this,arguments);}
finally{puts.push(performance.now()-t);}};
var Module={canvas:document.getElementById('canvas'),
print:function(t){lines.push(t);},printErr:function(t){console.warn(t);}};</script>
<script src="web_save_bench.js"></script>`);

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
    await page.goto(`http://127.0.0.1:${server.address().port}/save.html`);
    await page.waitForFunction(() => window.lines.includes('done'), null, {timeout: 240000});
    await page.evaluate(() => Module.hfPersisted());
    for (const l of await page.evaluate(() => window.lines)) if (l !== 'done') console.log(l);
    const puts = await page.evaluate(() => window.puts);
    console.log(`IndexedDB writes while mirroring: ${puts.length}, longest ${Math.max(0, ...puts).toFixed(2)} ms`);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
